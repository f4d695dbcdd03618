#pragma once
// The transport to the ranking server. A request's parameters travel as one POST body: the
// compact JSON text, AES-128-ECB enciphered under the client key with zero padding, in
// Base64 (an empty body when there are no parameters). The server answers status 200 with the
// raw enciphered bytes of a JSON object; anything else is a failure.
//
// The callback of every request that was sent is called exactly once, on the main thread (the
// engine's HTTP client hands completions out in the frame update), with the decoded answer as
// the request's response, or with a null response when the exchange failed: no connection, a
// status other than 200, a body that does not decipher to a JSON object, or a time-out. Every
// exchange is bounded by the connect and total time-outs of the settings
// ("ranking_connect_timeout_ms", "ranking_timeout_ms"), so a server that accepts and never
// answers cannot hold a caller for ever. TLS certificates and host names are verified.
//
// A request with an empty url is dropped: no callback comes. Answers may arrive in any
// order; each is matched to its own request. Nothing is retried or logged here; what a
// failure means is the caller's business (the login, ranking and score calls).
#include "game/net/GAERequestData.h"

#include <string>
#include <vector>

class GAEClient
{
  public:
    static GAEClient& getInstance();

    // The 16-byte ASCII key of the server traffic (set at start-up from the settings).
    void setClientKey(std::string key) { clientKey_ = std::move(key); }
    const std::string& getClientKey() const { return clientKey_; }

    void send(const GAERequestDataPtr& request);

    // The POST body of a parameter model: "" for null, else Base64 of the enciphered compact
    // JSON under the client key.
    std::string createBody(const DataModelPtr& param) const;
    // The answer of a finished exchange: the model of a status-200 body that deciphers to a
    // JSON object, else null.
    DataModelPtr parseAnswer(long status, const std::string& body) const;

    // Requests sent and not yet answered, oldest first.
    const std::vector<GAERequestDataPtr>& getRequestsInFlight() const { return inFlight_; }

  private:
    GAEClient();

    void onComplete(const GAERequestDataPtr& request, long status, const std::string& body);

    std::string clientKey_;
    std::vector<GAERequestDataPtr> inFlight_;
};
