#pragma once
// The answer to one HTTP request. A transport failure (no connection, time-out, TLS error,
// refused address, answer too large) has status 0 and an error text; any answer from the
// server has its status, whatever it is.
#include <cstdint>
#include <string>
#include <vector>

struct HttpResponse
{
    uint64_t requestId = 0;
    long status = 0;
    std::vector<uint8_t> body;
    std::string error;

    bool isTransportFailure() const { return status == 0; }
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};
