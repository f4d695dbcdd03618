/*
 * Accepts connections, reads HTTP requests off them, passes these to a handler (preflights it
 * answers itself) and writes the answers back, with or without TLS. Impl counts the connections
 * and deals them out; a session then loops through readHeader, onHeader, readBody, serve and write
 * until an error, a refusal or a request without keep-alive leads to close(). Each callback holds
 * a shared_ptr to its session, which lives as long as one is pending. TLS and the allowed origins
 * must be set before run(), as the I/O threads read them without a lock.
 */
#include "server/HttpServer.h"

#include "server/RateLimiter.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

constexpr std::uint32_t kHeaderLimit = 8 * 1024;
// The most unparsed bytes a connection may hold. The parser consumes headers, chunk data and
// a Content-Length body as they arrive, so only a line it cannot finish yet stays in the
// buffer: a header over the header limit (431 first), or an endless chunk-size line, chunk
// extension or trailer section, which would otherwise be kept byte by byte without end.
constexpr std::size_t kReadBufferLimit = kHeaderLimit + 8 * 1024;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

struct HttpServer::Impl
{
    HttpServerLimits limits;
    Handler handler;
    Logger logger;
    // One I/O context per thread, each run by its thread alone: connections are handed out
    // round robin and never share a scheduler's lock. `io` also holds the acceptor.
    net::io_context io{1};
    std::vector<std::unique_ptr<net::io_context>> more;
    size_t nextContext = 0; // the accept handler's, on io's thread
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor{io};
    net::steady_timer retry{io};
    std::vector<std::thread> threads;
    CorsPolicy cors;

    // Guards connections and connectionsFrom: connections are admitted on io's thread, but a
    // session may end on another context's thread.
    std::mutex connectionsMutex;
    int connections = 0;
    std::unordered_map<std::string, int> connectionsFrom;
    RateLimiter refusalsLogged{1}; // allows one event per address a minute: the logged one

    void accept();
    net::any_io_executor nextExecutor();
    // Counts a new connection from remote; false (counting nothing) when it is over a limit.
    bool admit(const std::string& remote);
    void leave(const std::string& remote);
};

// A connection's place in the counts, given back when the session ends.
struct ConnectionSlot
{
    HttpServer::Impl& server;
    std::string remote;
    // Runs on whatever path ends the session, so no closing code has to remember the count. A copy
    // of a slot would give the place back twice.
    ~ConnectionSlot() { server.leave(remote); }
};

namespace {

// One connection from its first byte to its close, over a plain or a TLS stream. Its callbacks run
// on the one thread of the context its socket was given, so they never overlap. Requests are taken
// one at a time: the next header is read only after the answer to the last has been written.
template <class Stream> class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>>
{
  public:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // remote is copied into slot_ before it is moved into remote_, because members are initialised
    // in the order they are declared.
    template <class... Args>
    HttpSession(HttpServer::Impl& server, std::string remote, Args&&... args)
        : slot_{server, remote}, server_(server), stream_(std::forward<Args>(args)...),
          remote_(std::move(remote))
    {
    }

    void start()
    {
        // Covers the handshake, header and body together: no new deadline is set until write() or
        // close().
        deadline(server_.limits.requestTimeout);
        if constexpr (kTls) {
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) {
                                            self->cutOff("tls handshake failed");
                                            return;
                                        }
                                        self->readHeader();
                                    });
        } else {
            readHeader();
        }
    }

  private:
    void deadline(std::chrono::seconds after)
    {
        // The timer belongs to the TCP stream beneath any TLS layer. Setting it replaces the
        // earlier deadline; when it passes, the pending operation ends with beast::error::timeout.
        beast::get_lowest_layer(stream_).expires_after(after);
    }

    void readHeader()
    {
        // A parser takes one message only, so each request gets a new one. buffer_ is kept, as it
        // may already hold the start of the next request from a client that does not wait for
        // answers.
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(server_.limits.maxBodyBytes);
        started_ = Clock::now();
        // Cleared so that a refusal before the new header is read does not carry the previous
        // request's origin.
        corsHeaders_.clear();
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec, size_t) {
                                    self->onHeader(ec);
                                });
    }

    void onHeader(beast::error_code ec)
    {
        if (ec) {
            return onReadError(ec);
        }
        auto& header = parser_->get();
        // Set before the body is read, so a refusal during the body, such as a 413, has them too.
        corsHeaders_ = server_.cors.answerHeaders(std::string(header[http::field::origin]));
        // The client may hold its body back until it gets this interim answer; the final one still
        // comes from write(). cont is captured to stay alive until the sending has ended.
        if (beast::iequals(header[http::field::expect], "100-continue")) {
            auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                            11);
            http::async_write(stream_, *cont,
                              [self = this->shared_from_this(), cont](beast::error_code ec,
                                                                      size_t) {
                                  if (ec) {
                                      return self->cutOff("write failed");
                                  }
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody()
    {
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, size_t) {
                             if (ec) {
                                 return self->onReadError(ec);
                             }
                             self->serve();
                         });
    }

    void onReadError(beast::error_code ec)
    {
        if (ec == http::error::end_of_stream || ec == net::error::eof ||
            ec == net::ssl::error::stream_truncated) {
            return close();
        }
        if (ec == beast::error::timeout) {
            // A kept-alive connection that simply stays quiet is closed without a word.
            if (!parser_->got_some() && buffer_.size() == 0) {
                return close();
            }
            return cutOff("timed out");
        }
        if (ec == http::error::body_limit) {
            return refuse(413, "payload too large: at most " +
                                   std::to_string(server_.limits.maxBodyBytes) + " bytes");
        }
        if (ec == http::error::header_limit) {
            return refuse(431, "request header fields too large");
        }
        if (ec == http::error::buffer_overflow) {
            return refuse(413, "payload too large: a chunk line or the trailers run past " +
                                   std::to_string(kReadBufferLimit) + " bytes");
        }
        // The parser's errors share one category, so this matches whatever http error was not
        // picked out above; it has to stay the last of these tests.
        if (ec.category() == http::make_error_code(http::error::bad_method).category()) {
            return refuse(400, "bad request: " + ec.message());
        }
        cutOff(ec.message());
    }

    // The request view of what was read, for the handler and the log.
    HttpRequestView view(bool withBody)
    {
        HttpRequestView request;
        // There is no parser yet when the TLS handshake fails, so the log line then has only the
        // address.
        if (parser_) {
            auto& message = parser_->get();
            request.method = std::string(message.method_string());
            request.target = std::string(message.target());
            if (withBody) {
                request.body = std::move(message.body());
            }
        }
        request.remote = remote_;
        return request;
    }

    void serve()
    {
        bool keepAlive = parser_->get().keep_alive();
        HttpRequestView request = view(true);
        HttpAnswer answer;
        if (preflight(request, answer)) {
            request.body.clear();
            return write(std::move(request), std::move(answer), keepAlive);
        }
        // The answer may come from another thread: it is written on this connection's strand.
        HttpReply reply = [self = this->shared_from_this(), keepAlive](HttpAnswer answer) {
            // self keeps the session alive until the handler lets go of the reply. dispatch may
            // run the write at once when already on the connection's thread, and queues it
            // otherwise.
            auto executor = self->stream_.get_executor();
            net::dispatch(executor, [self, keepAlive, answer = std::move(answer)]() mutable {
                // The request was moved to the handler, so the log's view is made again from the
                // parser, which holds this request until the next readHeader().
                self->write(self->view(false), std::move(answer), keepAlive);
            });
        };
        try {
            server_.handler(std::move(request), reply);
        } catch (const std::exception& error) {
            HttpAnswer answer;
            answer.status = 500;
            answer.body = "internal error\n";
            answer.contentType = "text/plain; charset=utf-8";
            answer.note = error.what();
            reply(std::move(answer));
        }
    }

    // Answers a browser's cross-origin preflight itself; false for every other request.
    bool preflight(const HttpRequestView& request, HttpAnswer& answer)
    {
        auto& header = parser_->get();
        std::string origin(header[http::field::origin]);
        std::string method(header[http::field::access_control_request_method]);
        if (!server_.cors.isPreflight(request.method, origin, method)) {
            return false;
        }
        CorsPolicy::Preflight checked = server_.cors.preflight(
            origin, method, std::string(header[http::field::access_control_request_headers]));
        answer.status = checked.status;
        answer.body = std::move(checked.body);
        answer.contentType = "text/plain; charset=utf-8";
        answer.note = "preflight origin=" + origin;
        // Replaces what onHeader() set: the preflight's headers are complete in themselves, and a
        // refusal has no Access-Control header, even for a listed origin.
        corsHeaders_ = std::move(checked.headers);
        return true;
    }

    // Answers a request that could not be read to its end. Keep-alive is off because the parser
    // stopped midway, so where the next request begins is unknown.
    void refuse(unsigned status, std::string text)
    {
        HttpAnswer answer;
        answer.status = status;
        answer.body = std::move(text) + "\n";
        answer.contentType = "text/plain; charset=utf-8";
        write(view(false), std::move(answer), false);
    }

    void write(HttpRequestView request, HttpAnswer answer, bool keepAlive)
    {
        // Shared with the callback below, because async_write only refers to the response and does
        // not copy it. 11 stands for HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(answer.status), 11);
        response->set(http::field::server, "sablecrest-server");
        response->set(http::field::content_type, answer.contentType);
        if (!answer.allow.empty()) {
            response->set(http::field::allow, answer.allow);
        }
        for (const auto& [name, value] : corsHeaders_) {
            response->set(name, value);
        }
        response->keep_alive(keepAlive);
        response->body() = std::move(answer.body);
        // Sets Content-Length from the body, so it has to come after the body is in place.
        response->prepare_payload();
        // Logged before sending, so an answer whose write fails has its line too. answer.body has
        // been moved from by now, which is why the size comes from the response.
        server_.logger(request, answer, response->body().size(), millisSince(started_));
        deadline(server_.limits.requestTimeout);
        http::async_write(stream_, *response,
                          [self = this->shared_from_this(), response, keepAlive](
                              beast::error_code ec, size_t) {
                              if (ec || !keepAlive) {
                                  return self->close();
                              }
                              // With the default limits this is 5 + 10 = 15 seconds for the next
                              // request, from the quiet wait to the last byte of its body.
                              self->deadline(self->server_.limits.idleTimeout +
                                             self->server_.limits.requestTimeout);
                              self->readHeader();
                          });
    }

    // Logs why a connection ends without an answer, then closes it.
    void cutOff(const std::string& why)
    {
        HttpAnswer answer;
        answer.status = 0;
        answer.note = "connection closed: " + why;
        server_.logger(view(false), answer, 0, millisSince(started_));
        close();
    }

    void close()
    {
        beast::error_code ignored;
        if constexpr (kTls) {
            // TLS ends with a closing message each way; the one-second deadline ends the wait if
            // the peer's never comes.
            deadline(std::chrono::seconds(1));
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->stream_).socket().close(ignored);
            });
        } else {
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            stream_.socket().close(ignored);
        }
    }

    // Declared first so that it is destroyed last: the place is given back only after stream_ has
    // closed its socket.
    ConnectionSlot slot_;
    HttpServer::Impl& server_;
    Stream stream_;
    std::string remote_;
    beast::flat_buffer buffer_{kReadBufferLimit};
    std::optional<http::request_parser<http::string_body>> parser_;
    Clock::time_point started_ = Clock::now();
    CorsPolicy::Headers corsHeaders_; // what the answer adds for a page of another origin
};

} // namespace

void HttpServer::Impl::accept()
{
    // The new socket belongs to the chosen context, while this callback runs on io's thread, as
    // the acceptor does. Each outcome leads to one further accept(), directly or through the retry
    // timer, except an aborted one; a path that left it out would end all accepting.
    acceptor.async_accept(nextExecutor(), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted) {
            return;
        }
        if (ec) {
            // Out of file descriptors or memory: try again shortly instead of spinning.
            retry.expires_after(std::chrono::milliseconds(100));
            retry.async_wait([this](beast::error_code waited) {
                if (!waited) {
                    accept();
                }
            });
            return;
        }
        {
            beast::error_code ignored;
            std::string remote = socket.remote_endpoint(ignored).address().to_string();
            if (!admit(remote)) {
                socket.close(ignored);
                accept();
                return;
            }
            socket.set_option(tcp::no_delay(true), ignored);
            if (tls) {
                std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
                    *this, remote, std::move(socket), *tls)
                    ->start();
            } else {
                std::make_shared<HttpSession<beast::tcp_stream>>(*this, remote, std::move(socket))
                    ->start();
            }
        }
        accept();
    });
}

net::any_io_executor HttpServer::Impl::nextExecutor()
{
    // With three extra contexts the turns go 0, 1, 2, 3, 0: io, more[0], more[1], more[2], then io
    // again.
    size_t at = nextContext++ % (more.size() + 1);
    return at == 0 ? io.get_executor() : more[at - 1]->get_executor();
}

bool HttpServer::Impl::admit(const std::string& remote)
{
    std::string why;
    {
        std::lock_guard lock(connectionsMutex);
        // Creates an entry of 0 for a new address; a refusal removes it again below, or addresses
        // turned away would pile up in the map.
        int& fromRemote = connectionsFrom[remote];
        if (limits.maxConnections > 0 && connections >= limits.maxConnections) {
            why = std::to_string(connections) + " connections open, the most allowed";
        } else if (limits.maxConnectionsPerAddress > 0 &&
                   fromRemote >= limits.maxConnectionsPerAddress) {
            why = std::to_string(fromRemote) + " connections open from this address, the most "
                                               "allowed";
        } else {
            ++connections;
            ++fromRemote;
            return true;
        }
        if (fromRemote == 0) {
            connectionsFrom.erase(remote);
        }
    }
    // The lock has been released by now, so a slow logger does not hold up sessions that are
    // leaving.
    bool ignored = false;
    if (refusalsLogged.allow(remote, ignored)) { // once a minute per address
        HttpRequestView request;
        request.remote = remote;
        HttpAnswer answer;
        answer.status = 0;
        answer.note = "connection refused: " + why + " (further refusals this minute are not "
                                                      "logged)";
        logger(request, answer, 0, 0.0);
    }
    return false;
}

void HttpServer::Impl::leave(const std::string& remote)
{
    std::lock_guard lock(connectionsMutex);
    --connections;
    auto it = connectionsFrom.find(remote);
    if (it != connectionsFrom.end() && --it->second == 0) {
        connectionsFrom.erase(it);
    }
}

HttpServer::HttpServer(HttpServerLimits limits, Handler handler, Logger logger)
    : impl_(std::make_unique<Impl>())
{
    impl_->limits = limits;
    impl_->handler = std::move(handler);
    impl_->logger = std::move(logger);
}

HttpServer::~HttpServer()
{
    stop();
    for (auto& thread : impl_->threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

bool HttpServer::useTls(const std::string& certFile, const std::string& keyFile,
                        std::string& error)
{
    try {
        // Built as a local and installed only once both files were read, so a failure leaves
        // impl_->tls as it was.
        ssl::context context(ssl::context::tls_server);
        context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                            ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                            ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        context.use_certificate_chain_file(certFile);
        context.use_private_key_file(keyFile, ssl::context::pem);
        impl_->tls.emplace(std::move(context));
        return true;
    } catch (const std::exception& e) {
        error = "cannot use the TLS files " + certFile + " and " + keyFile + ": " + e.what();
        return false;
    }
}

bool HttpServer::bind(const std::string& host, uint16_t port, std::string& error)
{
    beast::error_code ec;
    auto address = net::ip::make_address(host, ec);
    if (ec) {
        error = "not an IP address: " + host;
        return false;
    }
    tcp::endpoint endpoint(address, port);
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        // Lets a restarted server take the port while connections of the last run are still
        // winding down. Each step runs only if the one before succeeded, so ec keeps the first
        // failure.
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    return true;
}

uint16_t HttpServer::port() const
{
    beast::error_code ignored;
    return impl_->acceptor.local_endpoint(ignored).port();
}

void HttpServer::allowOrigins(CorsPolicy policy)
{
    impl_->cors = std::move(policy);
}

void HttpServer::run(int threads)
{
    auto& impl = *impl_;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    // The caller's thread runs io, so 4 threads means 3 extra contexts. All of them exist before
    // accept() and the threads start, because nextExecutor() and the threads' lambdas refer to the
    // elements of more.
    for (int i = 1; i < threads; ++i) {
        impl.more.push_back(std::make_unique<net::io_context>(1));
        // Without a guard an extra context's run() would return at once if it had no connection
        // yet.
        keepRunning.push_back(net::make_work_guard(*impl.more.back()));
    }
    net::signal_set signals(impl.io, SIGINT, SIGTERM);
    signals.async_wait([this](beast::error_code ec, int) {
        if (!ec) {
            stop();
        }
    });
    impl.accept();
    for (auto& context : impl.more) {
        impl.threads.emplace_back([&context] { context->run(); });
    }
    impl.io.run();
    keepRunning.clear();
    for (auto& thread : impl.threads) {
        thread.join();
    }
    impl.threads.clear();
}

void HttpServer::stop()
{
    // Only asks the contexts to stop, which may be done from any thread; run() returns once the
    // callbacks in progress have ended. Requests still without an answer are not waited for.
    impl_->io.stop();
    for (auto& context : impl_->more) {
        context->stop();
    }
}
