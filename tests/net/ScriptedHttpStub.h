/*
 * Listens on a loopback port picked by the system and answers each connection as a function
 * supplied by the test decides. One thread accepts, and every accepted socket gets a thread of its
 * own that reads the request, records it, asks the script for a reply, waits until that reply may
 * go out, then writes it and closes. The recorded requests and the opened gates share one mutex,
 * and a condition variable wakes the waiting replies. Opening gates by name sets the order of the
 * answers; destruction releases the replies still held.
 */
#pragma once
// A tiny HTTP/1.1 server on loopback for the answers a real ranking server never gives: a
// status other than 200, a body that is not enciphered JSON, answers held back so that a later
// request is answered first, a connection accepted and never answered. Every request is
// recorded (path and body); the script decides each answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedHttpStub
{
  public:
    struct Received
    {
        std::string path;
        std::string body;
    };
    struct Reply
    {
        int status = 200;
        std::string body;
        // Tested before holdUntil, so with both set no gate releases the reply.
        bool never = false;   // keep the connection open without answering
        std::string holdUntil; // answer only after this gate was opened
    };
    using Script = std::function<Reply(const Received& request, int index)>;

    explicit ScriptedHttpStub(Script script) : script_(std::move(script))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        // The port stays 0 in the zeroed address, which asks the system for a free one;
        // getsockname reads back the choice for baseUrl().
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedHttpStub()
    {
        // Replies still held wake, find the flag set and close their connections unanswered.
        stop_ = true;
        gates_.notify_all();
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // Only the acceptor appends to handlers_, so it has to end before the loop walks them.
        acceptor_.join();
        for (auto& t : handlers_) {
            t.join();
        }
    }

    // The base address, ending in "/".
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // A gate stays open: its name is kept, so a reply that asks for it later goes out at once.
    void openGate(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.push_back(name);
        gates_.notify_all();
    }
    // A copy made under the lock, since connection threads may be appending. Element i is the
    // request the script saw with index i.
    std::vector<Received> received() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // Requests whose answer has been written out.
    int answered() const { return answered_.load(); }

  private:
    void acceptLoop()
    {
        while (!stop_) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            handlers_.emplace_back([this, client] { handle(client); });
        }
    }

    // One recv may bring any part of a request, so bytes are gathered up to the blank line and
    // then until the body is whole. False means the peer closed or recv failed first. Without a
    // Content-Length the body counts as empty.
    static bool readRequest(int client, Received& out)
    {
        std::string data;
        char buf[4096];
        size_t bodyStart = std::string::npos;
        size_t length = 0;
        while (bodyStart == std::string::npos || data.size() < bodyStart + length) {
            ssize_t n = ::recv(client, buf, sizeof(buf), 0);
            if (n <= 0) {
                return false;
            }
            data.append(buf, static_cast<size_t>(n));
            if (bodyStart == std::string::npos) {
                size_t end = data.find("\r\n\r\n");
                if (end == std::string::npos) {
                    continue;
                }
                bodyStart = end + 4;
                for (const char* name : {"Content-Length: ", "content-length: "}) {
                    size_t at = data.find(name);
                    // A match behind the blank line belongs to the body and is no header.
                    if (at != std::string::npos && at < end) {
                        // Both spellings are 16 characters long with the colon and the space;
                        // stoul stops at the line end.
                        length = std::stoul(data.substr(at + 16));
                    }
                }
            }
        }
        // "POST /score HTTP/1.1" loses everything up to the first space, then everything from the
        // next one, which leaves "/score".
        std::string path = data.substr(data.find(' ') + 1);
        out.path = path.substr(0, path.find(' '));
        out.body = data.substr(bodyStart, length);
        return true;
    }

    void handle(int client)
    {
        Received request;
        if (!readRequest(client, request)) {
            ::close(client);
            return;
        }
        int index;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Taken under the same lock as the append, so requests arriving together get different
            // numbers, counted from 0.
            index = static_cast<int>(received_.size());
            received_.push_back(request);
        }
        // Runs on the connection's thread without the mutex, so calls can overlap and a script has
        // to guard the state it shares.
        Reply reply = script_(request, index);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            gates_.wait(lock, [&] {
                if (stop_) {
                    return true;
                }
                if (reply.never) {
                    return false;
                }
                return reply.holdUntil.empty() ||
                       std::find(open_.begin(), open_.end(), reply.holdUntil) != open_.end();
            });
        }
        if (!stop_) {
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                               " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n\r\n";
            // MSG_NOSIGNAL keeps a client that has hung up from ending the test process with
            // SIGPIPE.
            std::string all = head + reply.body;
            ::send(client, all.data(), all.size(), MSG_NOSIGNAL);
            ++answered_;
        }
        ::close(client);
    }

    Script script_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    // Guards open_ and received_; mutable so that the const received() can lock it.
    mutable std::mutex mutex_;
    std::condition_variable gates_;
    std::vector<std::string> open_;
    std::vector<Received> received_;
    std::thread acceptor_;
    std::vector<std::thread> handlers_;
};
