/*
 * Decides from a list of origins whether a browser page may read the server's answers, and builds
 * the response headers that tell the browser so. preflight() and answerHeaders() both rest on
 * allows(), so a preflight and the request that follows it are judged by the same rule. An empty
 * list switches the policy off. The calls on a policy keep no state between requests, so
 * connections can share one without a lock.
 */
#include "server/CorsPolicy.h"

#include <algorithm>
#include <cctype>

namespace {

// The methods the ranking calls use, and the one request header the game sets.
constexpr const char* kMethods = "GET, POST";
constexpr const char* kHeaders = "Content-Type";
// Seconds a browser may keep a preflight's answer.
constexpr const char* kMaxAge = "600";

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether every header of a comma-separated Access-Control-Request-Headers list is allowed.
bool headersAllowed(const std::string& requested)
{
    size_t start = 0;
    // With "content-type, x-foo" the first pass ends at the comma at 12 and matches; the second
    // starts at 13, trims to "x-foo" and returns false. An empty list, or one ending in a comma,
    // makes a pass with an empty name, which is skipped.
    while (start <= requested.size()) {
        size_t comma = requested.find(',', start);
        size_t end = comma == std::string::npos ? requested.size() : comma;
        std::string name = requested.substr(start, end - start);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty() && lower(name) != lower(kHeaders)) {
            return false;
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return true;
}

} // namespace

bool CorsPolicy::isOriginPattern(const std::string& text)
{
    if (text == "*") {
        return true;
    }
    size_t scheme = text.find("://");
    if (scheme == std::string::npos || scheme == 0) {
        return false;
    }
    for (size_t i = 0; i < scheme; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    std::string rest = text.substr(scheme + 3);
    if (rest.empty() || rest.front() == ':') {
        return false;
    }
    return std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

bool CorsPolicy::allows(const std::string& origin) const
{
    // Tested before the list, so that "*" does not match a request without an Origin.
    if (origin.empty()) {
        return false;
    }
    return std::any_of(origins_.begin(), origins_.end(), [&origin](const std::string& listed) {
        return listed == "*" || lower(listed) == lower(origin);
    });
}

bool CorsPolicy::isPreflight(const std::string& method, const std::string& origin,
                             const std::string& requestedMethod) const
{
    return enabled() && method == "OPTIONS" && !origin.empty() && !requestedMethod.empty();
}

CorsPolicy::Preflight CorsPolicy::preflight(const std::string& origin,
                                            const std::string& requestedMethod,
                                            const std::string& requestedHeaders) const
{
    Preflight answer;
    if (!allows(origin)) {
        answer.status = 403;
        answer.body = "origin not allowed: " + origin + "\n";
    } else if (requestedMethod != "POST" && requestedMethod != "GET") {
        answer.status = 403;
        answer.body = "method not allowed from a page: " + requestedMethod + "\n";
    } else if (!headersAllowed(requestedHeaders)) {
        answer.status = 403;
        answer.body = "request headers not allowed from a page: " + requestedHeaders + "\n";
    } else {
        answer.headers = answerHeaders(origin);
        answer.headers.emplace_back("Access-Control-Allow-Methods", kMethods);
        answer.headers.emplace_back("Access-Control-Allow-Headers", kHeaders);
        answer.headers.emplace_back("Access-Control-Max-Age", kMaxAge);
        // answerHeaders() has already added Vary, so this path leaves before the line below adds
        // it again.
        return answer;
    }
    // A refusal still names the origin rule's dependence on Origin for caches.
    answer.headers.emplace_back("Vary", "Origin");
    return answer;
}

CorsPolicy::Headers CorsPolicy::answerHeaders(const std::string& origin) const
{
    if (!enabled()) {
        return {};
    }
    Headers headers;
    if (allows(origin)) {
        // The caller's own origin is echoed, also when "*" is what matched.
        headers.emplace_back("Access-Control-Allow-Origin", origin);
    }
    // Whether the answer carries the header depends on Origin: caches must not share it.
    headers.emplace_back("Vary", "Origin");
    return headers;
}
