#pragma once
// Which web pages may call the server from a browser (cross-origin resource sharing). A page
// served from another origin (the game built for the browser, on its own static server) may
// read the server's answers only when its Origin is listed; "*" lists every origin.
//
// The transport asks two things of it:
// - for a preflight (OPTIONS with Origin and Access-Control-Request-Method), the whole answer:
//   204 with the allowed methods and headers when the origin and method are allowed, 403 with
//   a message otherwise (the browser then sends nothing more);
// - for any other request that carries an Origin, the headers to add to the answer: none when
//   the origin is not listed, so the browser keeps the answer from the page.
// With no origin listed (the default) nothing changes: no header is added, and preflights go
// to the service like any other request.
#include <string>
#include <utility>
#include <vector>

class CorsPolicy
{
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    CorsPolicy() = default;
    explicit CorsPolicy(std::vector<std::string> origins) : origins_(std::move(origins)) {}

    // Whether text is an origin as browsers send it ("http://127.0.0.1:8080": a scheme, a
    // host, an optional port, nothing after) or "*".
    static bool isOriginPattern(const std::string& text);

    bool enabled() const { return !origins_.empty(); }
    bool allows(const std::string& origin) const;
    bool isPreflight(const std::string& method, const std::string& origin,
                     const std::string& requestedMethod) const;

    struct Preflight
    {
        unsigned status = 204;
        std::string body;
        Headers headers;
    };
    Preflight preflight(const std::string& origin, const std::string& requestedMethod,
                        const std::string& requestedHeaders) const;
    // The headers added to an ordinary answer to a request from origin (empty origin: none).
    Headers answerHeaders(const std::string& origin) const;

  private:
    std::vector<std::string> origins_;
};
