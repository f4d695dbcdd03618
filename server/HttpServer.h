#pragma once
// The server's HTTP transport, on Boost.Beast: a thread pool running one I/O context, plain
// HTTP or HTTPS (a certificate chain and key in PEM files), keep-alive, and hard limits so
// that no client can hold a thread or a connection for ever:
// - a request's headers and body must have arrived within the request time-out of the
//   connection's start; on a kept-alive connection the next request must have arrived within
//   the idle time-out plus the request time-out of the previous answer. The deadline covers
//   the whole request, not each read, so a client that sends a byte a second is cut off all
//   the same; writing an answer has the request time-out too;
// - headers are limited to 8 KB (431), bodies to the body limit (413, refused from the
//   Content-Length before any of the body is read);
// - a malformed request gets 400 and the connection is closed.
// Pages of other origins listed in the CorsPolicy may call it from a browser: the transport
// answers their preflights itself and adds the Access-Control headers to every answer.
// The handler is called on the I/O threads, several at once, and must not block: work that
// may wait (the database) goes to threads of its own and answers through the HttpReply, from
// any thread. Each connection is served in order.
#include "server/CorsPolicy.h"
#include "server/HttpExchange.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct HttpServerLimits
{
    size_t maxBodyBytes = 64 * 1024;
    std::chrono::seconds requestTimeout{10};
    std::chrono::seconds idleTimeout{5};
    // Open connections in all and from one address (0: no limit); one over is closed at once,
    // with a log line once a minute per address.
    int maxConnections = 0;
    int maxConnectionsPerAddress = 0;
};

class HttpServer
{
  public:
    using Handler = std::function<void(HttpRequestView, HttpReply)>;
    // Called for each answer (or a connection cut off before one) with its size and the time
    // the request took.
    using Logger = std::function<void(const HttpRequestView&, const HttpAnswer&,
                                      size_t answerBytes, double millis)>;

    HttpServer(HttpServerLimits limits, Handler handler, Logger logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves HTTPS with these PEM files; false with a message when they cannot be used.
    bool useTls(const std::string& certFile, const std::string& keyFile, std::string& error);
    // Opens the listening socket (port 0: any free port); false with a message.
    bool bind(const std::string& host, uint16_t port, std::string& error);
    // The web pages that may call the server from a browser; none unless called.
    void allowOrigins(CorsPolicy policy);
    uint16_t port() const;
    // Serves on `threads` threads until stop(), SIGINT or SIGTERM.
    void run(int threads);
    void stop();

    struct Impl; // the Beast side, defined in HttpServer.cpp

  private:
    std::unique_ptr<Impl> impl_;
};
