#pragma once
// One line per request on standard error:
//   2026-12-24T22:50:01Z 127.0.0.1 POST /score 200 34B 0.41ms result=0 uid=3f9a0c1d2e4b5a69
// Lines carry the call, the status, the answer's size, the time taken and the service's note
// (result code, user id); never a key, a score or a body. A connection cut off before an
// answer logs status "-" and why.
#include "server/HttpExchange.h"

#include <mutex>

class RequestLog
{
  public:
    explicit RequestLog(bool enabled) : enabled_(enabled) {}

    void write(const HttpRequestView& request, const HttpAnswer& answer, size_t answerBytes,
               double millis);
    // A line about the server itself (start, stop).
    void note(const std::string& text);

  private:
    bool enabled_;
    std::mutex mutex_;
};
