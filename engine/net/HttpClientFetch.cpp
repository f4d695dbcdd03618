// HttpClient in a browser: the same calls over the browser's own HTTP (emscripten's Fetch API,
// which drives an XMLHttpRequest). Requests run in the browser while frames go on; each answer
// is queued when it arrives and handed out by dispatchCompletions on the main thread, exactly
// once per accepted request, as with libcurl.
//
// What the browser decides for us: a cross-origin address needs the server's consent (CORS;
// without it the answer is a transport failure) and certificates are the browser's to check.
// A page cannot see its connection being made, so the connect time-out here counts until the
// answer's headers arrive: a server that accepts and stays silent fails at the connect
// deadline (the request is aborted, which closes the connection), one that has begun its
// answer has the whole time-out. Answers larger than kMaxResponseBytes fail as with libcurl.
#include "engine/net/HttpClient.h"

#include <emscripten/em_js.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/Director.h"

// Aborts the XMLHttpRequest behind a fetch (emscripten 3.1's Fetch keeps it at
// Fetch.xhrs[id - 1]; its emscripten_fetch_close only forgets it, and the request would go on
// writing into the closed fetch). False when there is no such request to abort.
EM_JS(int, sablecrest_abort_fetch, (unsigned id), {
    var xhr = typeof Fetch === 'object' && Fetch.xhrs ? Fetch.xhrs[id - 1] : null;
    if (!xhr) {
        return 0;
    }
    xhr.abort();
    return 1;
});

struct HttpClient::Job
{
    HttpClient* client = nullptr;
    HttpRequest request;
    uint64_t id = 0;
    std::vector<std::string> headerText; // name, value, name, value... kept for the fetch
    std::vector<const char*> headers;
    emscripten_fetch_t* fetch = nullptr;
    long connectTimer = 0; // the browser's timer for the connect deadline; 0 when none
    bool answerBegan = false; // the answer's headers arrived
    bool starting = false;    // inside emscripten_fetch, which may end the request at once
    bool endedAtOnce = false;
};

namespace {

bool isHttpAddress(const std::string& url)
{
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// "Name: value" into the fetch's name and value list; lines with a line break are dropped
// (as the curl backend does), as is "Expect", which browsers refuse to send.
void addHeader(HttpClient::Job& job, const std::string& line)
{
    size_t colon = line.find(':');
    if (colon == std::string::npos || line.find_first_of("\r\n") != std::string::npos) {
        return;
    }
    std::string name = line.substr(0, colon);
    std::string value = line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                                        ? line.size()
                                        : line.find_first_not_of(' ', colon + 1));
    if (name.empty() || name == "Expect") {
        return;
    }
    job.headerText.push_back(name);
    job.headerText.push_back(value);
}

} // namespace

std::atomic<bool> HttpClient::created_{false};

HttpClient& HttpClient::getInstance()
{
    static HttpClient* instance = new HttpClient();
    created_ = true;
    return *instance;
}

HttpClient::HttpClient()
{
    Director::getInstance().getScheduler().schedule([this](float) { dispatchCompletions(); }, this,
                                                    "http completions",
                                                    Scheduler::kSystemPriority + 1);
}

// The browser runs the requests: no worker thread.
void HttpClient::ensureWorker() {}
void HttpClient::run() {}

namespace {

constexpr unsigned short kHeadersReceived = 2, kDone = 4; // XMLHttpRequest's readyState

void finished(emscripten_fetch_t* fetch)
{
    auto* job = static_cast<HttpClient::Job*>(fetch->userData);
    if (!job) {
        emscripten_fetch_close(fetch); // already answered at its connect deadline
        return;
    }
    if (job->starting) {
        job->endedAtOnce = true; // send() finishes it once emscripten_fetch has returned
        return;
    }
    if (job->connectTimer) {
        emscripten_clear_timeout(job->connectTimer);
    }
    job->client->finish(job, fetch->status, fetch->data, static_cast<size_t>(fetch->numBytes),
                        fetch->statusText);
    emscripten_fetch_close(fetch);
}

void stateChanged(emscripten_fetch_t* fetch)
{
    auto* job = static_cast<HttpClient::Job*>(fetch->userData);
    if (job && fetch->readyState >= kHeadersReceived) {
        job->answerBegan = true;
    }
}

// The connect deadline: without the answer's headers by now, the request fails as libcurl's
// does when its connect time-out passes, and is aborted.
void connectDeadline(void* data)
{
    auto* job = static_cast<HttpClient::Job*>(data);
    job->connectTimer = 0;
    if (job->answerBegan) {
        return; // the whole time-out goes on
    }
    emscripten_fetch_t* fetch = job->fetch;
    fetch->userData = nullptr;
    job->client->finish(job, 0, nullptr, 0, "Timeout was reached"); // deletes job
    if (sablecrest_abort_fetch(fetch->id)) {
        fetch->readyState = kDone; // over: closing it calls no handler
        emscripten_fetch_close(fetch);
    }
    // Otherwise the request ends at its whole time-out, and finished() only closes it.
}

} // namespace

uint64_t HttpClient::send(HttpRequest request)
{
    if (request.url.empty() || !isHttpAddress(request.url) ||
        (request.method != "POST" && request.method != "GET") || stop_) {
        return 0;
    }
    auto job = std::make_unique<Job>();
    job->client = this;
    job->id = nextId_++;
    job->request = std::move(request);
    for (const std::string& line : job->request.headers) {
        addHeader(*job, line);
    }
    for (const std::string& text : job->headerText) {
        job->headers.push_back(text.c_str());
    }
    job->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, job->request.method.c_str(), sizeof attr.requestMethod - 1);
    // REPLACE: straight to the network, without first looking in emscripten's IndexedDB cache
    // of downloaded files (nothing of ours is ever kept there).
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, job->request.timeoutMs));
    attr.requestHeaders = job->headers.data();
    if (job->request.method == "POST") {
        attr.requestData = reinterpret_cast<const char*>(job->request.body.data());
        attr.requestDataSize = job->request.body.size();
    }
    attr.userData = job.get();
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.onreadystatechange = stateChanged;
    uint64_t id = job->id;
    ++pending_;
    Job* running = job.release(); // finish() takes it back
    running->starting = true;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, running->request.url.c_str());
    running->starting = false;
    if (!fetch) {
        --pending_;
        delete running;
        return 0;
    }
    running->fetch = fetch;
    if (running->endedAtOnce) {
        finished(fetch);
        return id;
    }
    const long connectMs = running->request.connectTimeoutMs;
    if (connectMs > 0 && (attr.timeoutMSecs == 0 || connectMs < running->request.timeoutMs)) {
        running->connectTimer = emscripten_set_timeout(connectDeadline, connectMs, running);
    }
    return id;
}

void HttpClient::finish(Job* job, unsigned short status, const char* data, size_t bytes,
                        const char* statusText)
{
    std::unique_ptr<Job> owned(job);
    HttpResponse response;
    response.requestId = job->id;
    if (stop_) {
        --pending_;
        return; // abandoned at shutdown: no completion
    }
    if (status == 0) {
        // No answer: refused, unreachable, timed out, or kept from the page by CORS.
        response.error = statusText && *statusText ? statusText : "no answer from the server";
    } else if (bytes > kMaxResponseBytes) {
        response.error = "answer too large";
    } else {
        response.status = status;
        response.body.assign(data, data + bytes);
    }
    finished_.emplace_back(std::move(job->request.onComplete), std::move(response));
}

size_t HttpClient::dispatchCompletions()
{
    std::deque<std::pair<std::function<void(const HttpResponse&)>, HttpResponse>> ready;
    ready.swap(finished_);
    for (auto& [fn, response] : ready) {
        --pending_;
        if (fn) {
            fn(response);
        }
    }
    return ready.size();
}

// Nothing can block in a browser: answers arrive between frames.
bool HttpClient::waitForCompletions(long)
{
    return !finished_.empty();
}

void HttpClient::shutdown()
{
    stop_ = true;
    finished_.clear();
    pending_ = 0;
}
