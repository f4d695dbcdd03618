#pragma once
// Asynchronous HTTP: over libcurl on the desktop (HttpClient.cpp), over the browser's fetch in
// the browser build (HttpClientFetch.cpp), with the same calls and failure reports. With
// libcurl, requests run on one background thread (libcurl's multi
// interface, several at once); their completions are queued and handed out on the main thread
// by dispatchCompletions, which the director's scheduler runs once per frame. A completion is
// called exactly once per accepted request, in the order the answers arrived.
//
// Only http and https addresses are accepted; TLS certificates and host names are verified;
// redirects are not followed; answers larger than 16 MiB fail instead of filling memory.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

class HttpClient
{
  public:
    static constexpr size_t kMaxResponseBytes = 16u << 20;

    static HttpClient& getInstance();

    // Starts the request; returns its id, or 0 when it is refused at once (empty or non-http
    // address, unknown method): then no completion comes.
    uint64_t send(HttpRequest request);
    // Calls the completions of every finished request (main thread); returns how many.
    size_t dispatchCompletions();
    // Requests sent whose completion has not been called yet.
    size_t getPendingCount() const { return pending_.load(); }
    // Blocks until a finished request waits to be handed out, nothing is pending, or maxMs
    // have passed; true when a completion is ready. A headless app calls it before each
    // frame, so an exchange takes no simulated time however long the network takes (the
    // requests' own time-outs bound the wait).
    bool waitForCompletions(long maxMs);
    // True once getInstance() was called (apps that never use HTTP never start libcurl).
    static bool isCreated() { return created_.load(); }
    // Stops the worker; requests in flight are abandoned without completion (shutdown).
    void shutdown();

    // Internal: one request on the worker thread (or in the browser).
    struct Job;
#if defined(__EMSCRIPTEN__)
    // Internal: the browser's answer to job (status 0: none), queued for dispatchCompletions.
    void finish(Job* job, unsigned short status, const char* data, size_t bytes,
                const char* statusText);
#endif

  private:
    HttpClient();
    ~HttpClient() = default;
    void run();
    void ensureWorker();

    static std::atomic<bool> created_;
    std::mutex mutex_;
    std::condition_variable finishedReady_;
    std::vector<std::unique_ptr<Job>> incoming_;
    std::deque<std::pair<std::function<void(const HttpResponse&)>, HttpResponse>> finished_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> pending_{0};
    void* multi_ = nullptr;
    uint64_t nextId_ = 1;
};
