#pragma once
// A test client of the ranking server's wire format over libcurl: enciphers the parameters
// as the game does (compact JSON, AES-128-ECB, Base64), posts them, and deciphers the answer.
#include "game/data/DataModel.h"

#include <string>
#include <vector>

struct WireReply
{
    long status = 0;    // 0: no answer at all
    std::string body;   // raw answer bytes
    DataModelPtr json;  // the deciphered answer of a 200, null otherwise
    std::string headers; // the answer's header lines as received
    // The value of the named header (any case), empty when the answer has none.
    std::string header(const std::string& name) const;
    int resultCode() const { return json ? json->getInt("result_code", -1) : -1; }
};

class WireClient
{
  public:
    explicit WireClient(std::string baseUrl, std::string key = "");
    ~WireClient();
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    // POSTs the enciphered JSON text to base + path.
    WireReply call(const std::string& path, const std::string& json);
    // Sends body as it is, with method.
    WireReply raw(const std::string& path, const std::string& body,
                  const std::string& method = "POST");
    // Request headers sent with every call from now on ("Origin: http://...").
    void sendHeaders(std::vector<std::string> lines) { headerLines_ = std::move(lines); }
    // Trusts this PEM certificate (for HTTPS); peers are verified.
    void trust(const std::string& caFile) { caFile_ = caFile; }

    // login, then the key and uid of the answer.
    WireReply login(const std::string& userKey = "");
    WireReply score(const std::string& userKey, int64_t points, int64_t scoreId,
                    const std::string& partyJson = "[]");
    WireReply ranking(const std::string& userKey);

    const std::string& clientKey() const { return key_; }

  private:
    std::string base_;
    std::string key_;
    std::string caFile_;
    std::vector<std::string> headerLines_;
    void* curl_ = nullptr;
};
