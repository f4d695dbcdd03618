#pragma once
// One HTTP request as the server's transport hands it to the ranking service, and the answer
// the service gives back. The transport knows nothing of the ranking; the service nothing of
// sockets.
#include <functional>
#include <string>

struct HttpRequestView
{
    std::string method;
    std::string target; // path and query as sent
    std::string body;
    std::string remote; // the peer's address, for the log
};

struct HttpAnswer
{
    unsigned status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::string allow; // the Allow header of a 405 answer
    std::string note;  // what the log line adds ("result=0 uid=..."); never a key or a score
    bool quiet = false; // no log line: a refusal already logged for this peer this minute
};

// Hands the answer of one request back to the transport: called once, from any thread.
using HttpReply = std::function<void(HttpAnswer)>;
