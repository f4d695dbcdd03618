#pragma once
// One HTTP exchange to make: address, method, body bytes, extra headers, time limits, and the
// function that receives the answer (on the main thread).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpResponse.h"

struct HttpRequest
{
    std::string url;
    std::string method = "POST"; // POST or GET
    std::vector<uint8_t> body;
    // "Name: value" lines; none are added by default beyond what libcurl sends.
    std::vector<std::string> headers;
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;
    std::function<void(const HttpResponse&)> onComplete;
};
