/*
 * Sends one POST at a time over a kept-open TCP socket and cuts the answer out of the byte stream
 * by its Content-Length. The connection is made by the first post that needs it. A failed send or
 * receive closes the socket and sets fd_ to -1, so the next post connects again, while a status
 * other than 200 keeps it open.
 */
#include "LoadClient.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

LoadClient::LoadClient(const std::string& host, uint16_t port) : host_(host), port_(port) {}

LoadClient::~LoadClient()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool LoadClient::connectNow()
{
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    inet_pton(AF_INET, host_.c_str(), &address.sin_addr);
    int one = 1;
    // Without this, Nagle's algorithm could hold back a small segment until an acknowledgement
    // arrives and distort the latency.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    // Bytes left from a broken connection would otherwise be read as the start of the next answer.
    buffer_.clear();
    return true;
}

bool LoadClient::post(const std::string& path, const std::string& body, std::string& answer)
{
    if (fd_ < 0 && !connectNow()) {
        return false;
    }
    std::string request = "POST /" + path + " HTTP/1.1\r\nHost: " + host_ +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                          body;
    size_t sent = 0;
    while (sent < request.size()) {
        // send may take only part of the request, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error instead of SIGPIPE.
        ssize_t n = send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            close(fd_);
            fd_ = -1;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    int status = 0;
    if (!readAnswer(answer, status)) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    return status == 200;
}

bool LoadClient::readAnswer(std::string& answer, int& status)
{
    auto fill = [this] {
        char chunk[16384];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    };
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill()) {
            return false;
        }
    }
    std::string head = buffer_.substr(0, end);
    // For "HTTP/1.1 200 OK", atoi starts after the first space and stops at the second, giving
    // 200.
    status = std::atoi(head.c_str() + head.find(' ') + 1);
    size_t length = 0;
    for (const char* name : {"Content-Length: ", "content-length: "}) {
        size_t at = head.find(name);
        if (at != std::string::npos) {
            length = std::strtoul(head.c_str() + at + std::strlen(name), nullptr, 10);
        }
    }
    // With end at 100 and a length of 20, the body starts at 104 and the loop waits for 124 bytes.
    size_t start = end + 4;
    while (buffer_.size() < start + length) {
        if (!fill()) {
            return false;
        }
    }
    answer.assign(buffer_, start, length);
    buffer_.erase(0, start + length);
    return true;
}
