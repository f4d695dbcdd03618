#pragma once
// One keep-alive HTTP/1.1 connection of the load benchmark, on a plain blocking socket: sends
// a POST, reads the whole answer, and says how long it took. Kept this small on purpose, so
// that the benchmark's own cost per request is a few system calls and the same for every
// endpoint it compares.
#include <chrono>
#include <cstdint>
#include <string>

class LoadClient
{
  public:
    LoadClient(const std::string& host, uint16_t port);
    ~LoadClient();
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;

    // POSTs body to path; false when the connection failed or the status was not 200.
    // answer receives the answer's body.
    bool post(const std::string& path, const std::string& body, std::string& answer);

  private:
    bool connectNow();
    bool readAnswer(std::string& answer, int& status);

    std::string host_;
    uint16_t port_;
    int fd_ = -1;
    std::string buffer_;
};
