/*
 * Sends test requests through one libcurl handle and turns the answers into WireReply values.
 * login(), score() and ranking() build JSON text and hand it to call(), which enciphers it for
 * raw(); raw() does the transfer and deciphers a 200 answer with the same key. Extra headers and
 * the certificate file are kept in the client and applied again on each request. The handle is
 * used without locking, so concurrent requests need a client each.
 */
#include "WireClient.h"

#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"

#include <curl/curl.h>

#include <cctype>

namespace {

// libcurl may call this several times for one answer, hence the append. A return value other than
// the byte count would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

std::string WireReply::header(const std::string& name) const
{
    auto lower = [](std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    // With the colon included, asking for "Content" does not match "Content-Type: ...".
    std::string wanted = lower(name) + ":";
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) {
            end = headers.size();
        }
        std::string line = headers.substr(start, end - start);
        if (lower(line.substr(0, wanted.size())) == wanted) {
            std::string value = line.substr(wanted.size());
            // For a value of blanks only, the search gives npos and erase then empties the string.
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
        start = end + 2;
    }
    return "";
}

WireClient::WireClient(std::string baseUrl, std::string key)
    : base_(std::move(baseUrl)), key_(key.empty() ? AppSettings::getInstance().clientKey() : key)
{
    curl_ = curl_easy_init();
}

WireClient::~WireClient()
{
    curl_easy_cleanup(static_cast<CURL*>(curl_));
}

WireReply WireClient::raw(const std::string& path, const std::string& body,
                          const std::string& method)
{
    CURL* curl = static_cast<CURL*>(curl_);
    // Clears the options of the previous request but keeps open connections, so everything needed
    // is set again below.
    curl_easy_reset(curl);
    std::string url = base_ + path;
    WireReply reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // libcurl keeps only the pointer, so body must stay alive until the transfer ends. The
    // explicit size lets it hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    curl_slist* lines = nullptr;
    for (const std::string& line : headerLines_) {
        lines = curl_slist_append(lines, line.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!caFile_.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    }
    CURLcode done = curl_easy_perform(curl);
    curl_slist_free_all(lines);
    if (done != CURLE_OK) {
        // The status stays 0 and json null here, though body may already hold part of an answer.
        return reply;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    if (reply.status == 200) {
        reply.json = DataModel::createWithJson(DataEncryption::decrypt(reply.body, key_));
    }
    return reply;
}

WireReply WireClient::call(const std::string& path, const std::string& json)
{
    return raw(path, DataEncryption::encryptWithBase64(json, key_));
}

WireReply WireClient::login(const std::string& userKey)
{
    return call("login", userKey.empty() ? "{}" : "{\"key\":\"" + userKey + "\"}");
}

WireReply WireClient::score(const std::string& userKey, int64_t points, int64_t scoreId,
                            const std::string& partyJson)
{
    // Nothing is escaped: the key must need no escaping, and partyJson must itself be valid JSON.
    return call("score", "{\"key\":\"" + userKey + "\",\"score\":" + std::to_string(points) +
                             ",\"score_id\":" + std::to_string(scoreId) +
                             ",\"party\":" + partyJson + "}");
}

WireReply WireClient::ranking(const std::string& userKey)
{
    return call("ranking", "{\"key\":\"" + userKey +
                               "\",\"season\":0,\"period\":0,\"prev_season\":0,\"prev_period\":0}");
}
