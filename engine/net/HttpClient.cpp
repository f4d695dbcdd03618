/*
 * Runs HTTP requests on one worker thread and hands the results back through the director's
 * scheduler. send queues a job and wakes the worker; run moves it into a libcurl multi handle and
 * puts the outcome in finished_; dispatchCompletions then calls the callbacks. mutex_ guards both
 * queues, and pending_ counts requests from send until their dispatch. The worker starts with the
 * first accepted request and ends in shutdown.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <curl/curl.h>

#include "engine/core/Director.h"

// State of one transfer. libcurl keeps its address as write target and private pointer, so it
// lives on the heap and stays put when the owning vectors grow.
struct HttpClient::Job
{
    HttpRequest request;
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> received;
    bool tooLarge = false;
};

namespace {

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* job = static_cast<HttpClient::Job*>(user);
    size_t bytes = size * count;
    // Tested before appending, so the buffer does not pass the limit; a body of exactly the limit
    // is accepted.
    if (job->received.size() + bytes > HttpClient::kMaxResponseBytes) {
        job->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    job->received.insert(job->received.end(), data, data + bytes);
    return bytes;
}

bool isHttpAddress(const std::string& url)
{
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

} // namespace

std::atomic<bool> HttpClient::created_{false};

HttpClient& HttpClient::getInstance()
{
    // Allocated once and not deleted, so no destructor runs at program exit.
    static HttpClient* instance = new HttpClient();
    created_ = true;
    return *instance;
}

HttpClient::HttpClient()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Director::getInstance().getScheduler().schedule([this](float) { dispatchCompletions(); }, this,
                                                    "http completions",
                                                    Scheduler::kSystemPriority + 1);
}

// Called with mutex_ held. The multi handle must exist before the thread starts, because run reads
// it at once. After shutdown the thread is no longer joinable, so the next send builds both anew.
void HttpClient::ensureWorker()
{
    if (worker_.joinable()) {
        return;
    }
    multi_ = curl_multi_init();
    stop_ = false;
    worker_ = std::thread([this] { run(); });
}

uint64_t HttpClient::send(HttpRequest request)
{
    if (request.url.empty() || !isHttpAddress(request.url) ||
        (request.method != "POST" && request.method != "GET")) {
        // Zero means the request was refused and its callback will not be called. Methods are
        // compared by case, so "get" is refused.
        return 0;
    }
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    std::lock_guard<std::mutex> lock(mutex_);
    ensureWorker();
    job->id = nextId_++;
    uint64_t id = job->id;
    incoming_.push_back(std::move(job));
    ++pending_;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void HttpClient::run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Job>> active;
    while (!stop_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto& job : incoming_) {
                CURL* easy = curl_easy_init();
                job->easy = easy;
                const HttpRequest& r = job->request;
                curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
                curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
                // Redirects are not followed: a 302 comes back to the caller as the response
                // status.
                curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
                curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
                curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
                // Keeps libcurl from using signals for timeouts, which do not mix with several
                // threads.
                curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
                curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeoutMs);
                curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
                curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
                curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
                if (r.method == "POST") {
                    curl_easy_setopt(easy, CURLOPT_POST, 1L);
                    // The explicit size lets the body contain zero bytes. libcurl does not copy
                    // the data set below, so the string must stay unchanged in the job until the
                    // transfer ends.
                    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                     static_cast<curl_off_t>(r.body.size()));
                    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
                }
                // No "Expect: 100-continue" pause before larger bodies.
                job->headers = curl_slist_append(job->headers, "Expect:");
                for (const auto& h : r.headers) {
                    // A line break inside a header would split it into several header lines, so
                    // such an entry is left out.
                    if (h.find_first_of("\r\n") == std::string::npos) {
                        job->headers = curl_slist_append(job->headers, h.c_str());
                    }
                }
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);
                curl_multi_add_handle(multi, easy);
                active.push_back(std::move(job));
            }
            incoming_.clear();
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            Job* job = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
            HttpResponse response;
            response.requestId = job->id;
            // This tells only that the transfer worked: a 404 also lands here, with status 404 and
            // an empty error. Failed transfers keep the default status and fill error instead.
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
                response.status = status;
                response.body = std::move(job->received);
            } else {
                response.error =
                    job->tooLarge ? "answer too large" : curl_easy_strerror(msg->data.result);
            }
            curl_multi_remove_handle(multi, msg->easy_handle);
            curl_easy_cleanup(msg->easy_handle);
            // The list is freed after the easy handle because libcurl uses it without copying.
            curl_slist_free_all(job->headers);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.emplace_back(std::move(job->request.onComplete), std::move(response));
            }
            finishedReady_.notify_all();
            // The job is destroyed last; its callback has been moved out and its handles released
            // by now.
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [job](const auto& j) { return j.get() == job; }),
                         active.end());
        }
        // Sleeps until there is network activity, a wakeup from send or shutdown, or 100 ms have
        // passed.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Transfers cut off by the stop are released without a result, so their callbacks are not
    // called.
    for (auto& job : active) {
        curl_multi_remove_handle(multi, job->easy);
        curl_easy_cleanup(job->easy);
        curl_slist_free_all(job->headers);
    }
}

size_t HttpClient::dispatchCompletions()
{
    std::deque<std::pair<std::function<void(const HttpResponse&)>, HttpResponse>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping under the lock lets the callbacks run without it; a callback that calls send
        // would otherwise block on the same mutex.
        ready.swap(finished_);
    }
    for (auto& [fn, response] : ready) {
        --pending_;
        if (fn) {
            fn(response);
        }
    }
    return ready.size();
}

// Waits for results but does not deliver them; dispatchCompletions must follow. With nothing
// pending it returns false at once rather than using up maxMs.
bool HttpClient::waitForCompletions(long maxMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return finishedReady_.wait_for(lock, std::chrono::milliseconds(maxMs), [this] {
        return !finished_.empty() || pending_.load() == 0;
    }) && !finished_.empty();
}

void HttpClient::shutdown()
{
    if (!worker_.joinable()) {
        return;
    }
    stop_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The join must come before the cleanup, since the worker uses the multi handle until it
    // returns.
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    // Results not yet dispatched are dropped along with waiting requests, and the count restarts
    // at zero to match the empty queues.
    incoming_.clear();
    finished_.clear();
    pending_ = 0;
}
