/*
 * Writes one line per request to standard error, unless the answer is quiet or logging is off.
 * write() builds its line first and takes the mutex just for the output, so lines do not mix.
 * note() does not look at enabled_, so messages about the server appear even with the request
 * lines off.
 */
#include "server/RequestLog.h"

#include <cstdio>
#include <ctime>

namespace {

std::string nowText()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Several threads can be in here at once, as write() formats outside the lock; gmtime_r fills
    // the local instead of gmtime's shared buffer.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The path alone: a query could carry anything.
std::string pathOf(const std::string& target)
{
    std::string path = target.substr(0, target.find('?'));
    if (path.size() > 64) {
        path = path.substr(0, 64) + "...";
    }
    // Spaces, control bytes and bytes above 0x7e become '?', so the path stays one field of one
    // line: "/a b" is logged as "/a?b".
    for (char& c : path) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) {
            c = '?';
        }
    }
    return path.empty() ? "-" : path;
}

} // namespace

void RequestLog::write(const HttpRequestView& request, const HttpAnswer& answer,
                       size_t answerBytes, double millis)
{
    if (answer.quiet) {
        return;
    }
    if (!enabled_) {
        return;
    }
    std::string status = answer.status ? std::to_string(answer.status) : "-";
    std::string method = request.method.empty() ? "-" : request.method.substr(0, 16);
    char line[512];
    std::snprintf(line, sizeof line, "%s %s %s %s %s %zuB %.2fms %s\n", nowText().c_str(),
                  request.remote.c_str(), method.c_str(), pathOf(request.target).c_str(),
                  status.c_str(), answerBytes, millis, answer.note.c_str());
    std::lock_guard lock(mutex_);
    std::fputs(line, stderr);
}

void RequestLog::note(const std::string& text)
{
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "%s %s\n", nowText().c_str(), text.c_str());
}
