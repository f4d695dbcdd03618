// The HTTP client against a small server on loopback: answers reach their own completions on
// the main thread, in any order, with their status and bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Answers: /echo with the request body, /status/N with status N, /slow/MS after MS
// milliseconds with "slow", /hang never.
class LoopbackServer
{
  public:
    // Port 0 lets the system pick a free port, which `getsockname` then reads back for `url`. The
    // accept thread starts last, because it needs a socket that is already listening.
    LoopbackServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters. `stop_` releases handlers waiting in `/hang`, and shutting the socket
    // down wakes the blocked `accept`. The accept thread is joined before the loop over
    // `handlers_`, since until then it may still append to that vector.
    ~LoopbackServer()
    {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (auto& t : handlers_) {
            t.join();
        }
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void acceptLoop()
    {
        while (!stop_) {
            int client = ::accept(fd_, nullptr, nullptr);
            // A negative result is how the loop learns that the destructor has shut the socket
            // down.
            if (client < 0) {
                return;
            }
            // Each connection gets its own thread, so a slow answer does not hold up later ones.
            // `client` is captured by value because the variable ends with this pass of the loop.
            handlers_.emplace_back([this, client] { handle(client); });
        }
    }
    void handle(int client)
    {
        std::string data;
        char buf[4096];
        // `npos` means that the end of the header has not been seen yet.
        size_t bodyStart = std::string::npos;
        size_t length = 0;
        while (true) {
            ssize_t n = ::recv(client, buf, sizeof(buf), 0);
            if (n <= 0) {
                break;
            }
            data.append(buf, static_cast<size_t>(n));
            if (bodyStart == std::string::npos) {
                // The search covers all data so far, because the blank line may be split between
                // two reads.
                size_t end = data.find("\r\n\r\n");
                if (end == std::string::npos) {
                    continue;
                }
                bodyStart = end + 4;
                size_t cl = data.find("Content-Length: ");
                // A match beyond `end` would lie in the body and is ignored. Without the header
                // field, `length` stays 0 and the request counts as complete after its header.
                if (cl != std::string::npos && cl < end) {
                    length = std::stoul(data.substr(cl + 16));
                }
            }
            // Reading must stop here by count: the client keeps the connection open while it waits
            // for the reply, so another `recv` could block for good.
            if (data.size() >= bodyStart + length) {
                break;
            }
        }
        // The path lies between the first two spaces of the request line: `POST /slow/300
        // HTTP/1.1` gives `/slow/300`, whose text from position 6 is the 300 ms to wait.
        std::string path = data.substr(data.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        std::string body = bodyStart == std::string::npos ? "" : data.substr(bodyStart);
        int status = 200;
        if (path.rfind("/status/", 0) == 0) {
            status = std::stoi(path.substr(8));
            body = "status";
        } else if (path.rfind("/slow/", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(path.substr(6))));
            body = "slow";
        } else if (path == "/hang") {
            // The short sleeps let the handler notice `stop_` soon, so that the destructor can
            // join it.
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // The length counts bytes, so bodies with zero bytes survive. After `/hang` the client may
        // be long gone; `MSG_NOSIGNAL` turns that into a failed send instead of a signal that
        // would end the process.
        std::string reply = "HTTP/1.1 " + std::to_string(status) +
                            " X\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it while the accept and handler threads read it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> handlers_;
};

class HttpClientTest : public EngineTest
{
  protected:
    // Steps frames (which drain the completions) until none are pending.
    bool drain(int maxMs = 5000)
    {
        // The time limit turns a lost answer into a false result instead of an endless loop. Each
        // pass sleeps briefly to give the transfer time, then steps a frame to deliver what has
        // arrived.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (HttpClient::getInstance().getPendingCount() > 0) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        return true;
    }
    // Only builds the request, so a caller can still change fields such as `timeoutMs` before
    // sending it.
    static HttpRequest post(const std::string& url, const std::string& body,
                            std::function<void(const HttpResponse&)> done)
    {
        HttpRequest r;
        r.url = url;
        r.body.assign(body.begin(), body.end());
        r.onComplete = std::move(done);
        return r;
    }
    LoopbackServer server;
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadInAnyOrder)
{
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::map<std::string, HttpResponse> answers;
    auto record = [&](const std::string& name) {
        // `name` is copied because the parameter is gone by the time the answer arrives; the other
        // captures refer to locals of the test, which live through the drain.
        return [&, name](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(name);
            answers[name] = r;
        };
    };
    HttpClient& http = HttpClient::getInstance();
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: 3 bytes and the 7 of " binary" make 10.
    std::string bytes("\x00\x01\xff binary", 10);
    // The slow request goes first, so the order checked below can only come from the answers
    // overtaking each other.
    EXPECT_NE(http.send(post(server.url("/slow/300"), "first", record("slow"))), 0u);
    EXPECT_NE(http.send(post(server.url("/echo"), bytes, record("echo"))), 0u);
    ASSERT_TRUE(drain());
    ASSERT_EQ(order, (std::vector<std::string>{"echo", "slow"}));
    EXPECT_EQ(answers["echo"].status, 200);
    EXPECT_EQ(answers["echo"].bodyText(), bytes) << "the body goes and comes back as bytes";
    EXPECT_EQ(answers["slow"].bodyText(), "slow");
}

TEST_F(HttpClientTest, FailuresAreReportedNotThrown)
{
    HttpClient& http = HttpClient::getInstance();
    HttpResponse server500, refused, timedOut;
    int calls = 0;
    http.send(post(server.url("/status/500"), "", [&](const HttpResponse& r) {
        ++calls;
        server500 = r;
    }));
    // Nothing is expected to listen on port 1, so the connection itself fails.
    http.send(post("http://127.0.0.1:1/", "", [&](const HttpResponse& r) {
        ++calls;
        refused = r;
    }));
    HttpRequest slow = post(server.url("/hang"), "", [&](const HttpResponse& r) {
        ++calls;
        timedOut = r;
    });
    // 300 ms is far below the 5 s limit of `drain`, so the request times out before the test gives
    // up.
    slow.timeoutMs = 300;
    http.send(slow);
    ASSERT_TRUE(drain());
    EXPECT_EQ(calls, 3);
    // A status of 500 is still an answer from the server; only requests that got no reply count as
    // transport failures.
    EXPECT_EQ(server500.status, 500);
    EXPECT_TRUE(refused.isTransportFailure());
    EXPECT_FALSE(refused.error.empty());
    EXPECT_TRUE(timedOut.isTransportFailure());
}

TEST_F(HttpClientTest, RefusesAddressesItMustNotFetch)
{
    HttpClient& http = HttpClient::getInstance();
    int calls = 0;
    auto count = [&](const HttpResponse&) { ++calls; };
    EXPECT_EQ(http.send(post("", "", count)), 0u);
    EXPECT_EQ(http.send(post("file:///etc/passwd", "", count)), 0u);
    EXPECT_EQ(http.send(post("ftp://example.com/", "", count)), 0u);
    // A refused request returns 0 and never reports back; these frames would deliver a completion
    // that had been queued anyway.
    step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(http.getPendingCount(), 0u);
}

TEST_F(HttpClientTest, CompletionsWaitForTheNextFrame)
{
    HttpClient& http = HttpClient::getInstance();
    bool done = false;
    http.send(post(server.url("/echo"), "x", [&](const HttpResponse&) { done = true; }));
    // Long enough for the loopback reply to arrive, while no frame runs that could hand it out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "nothing is delivered between frames";
    ASSERT_TRUE(drain());
    EXPECT_TRUE(done);
}

TEST_F(HttpClientTest, WaitingForCompletionsReturnsOnceAnAnswerIsReady)
{
    HttpClient& http = HttpClient::getInstance();
    EXPECT_FALSE(http.waitForCompletions(5000)) << "nothing pending: no wait";
    bool done = false;
    http.send(post(server.url("/slow/200"), "", [&](const HttpResponse&) { done = true; }));
    EXPECT_TRUE(http.waitForCompletions(10000));
    EXPECT_FALSE(done) << "handed out by the next frame, not by the wait";
    // One frame is enough here, because the wait returned only once the answer was ready.
    step();
    EXPECT_TRUE(done);
}

} // namespace
