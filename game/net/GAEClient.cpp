/*
 * Sends each request as an enciphered POST and passes its deciphered answer to the request's
 * callback. The list inFlight_ ties the steps together: send adds the request, and onComplete acts
 * only on a request still listed, removing it after the callback. Refused requests reach the same
 * onComplete through the scheduler, with status 0.
 */
#include "game/net/GAEClient.h"

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"

#include <algorithm>

namespace {

constexpr long kStatusOk = 200;

} // namespace

GAEClient& GAEClient::getInstance()
{
    static GAEClient instance;
    return instance;
}

GAEClient::GAEClient() : clientKey_(AppSettings::getInstance().clientKey()) {}

std::string GAEClient::createBody(const DataModelPtr& param) const
{
    if (!param) {
        return std::string();
    }
    return DataEncryption::encryptWithBase64(param->serialize(false), clientKey_);
}

DataModelPtr GAEClient::parseAnswer(long status, const std::string& body) const
{
    if (status != kStatusOk) {
        return nullptr;
    }
    return DataModel::createWithJson(DataEncryption::decrypt(body, clientKey_));
}

void GAEClient::send(const GAERequestDataPtr& request)
{
    if (!request || request->getUrl().empty()) {
        return;
    }
    // Listed before the HTTP call, since onComplete ignores a request it does not find here.
    inFlight_.push_back(request);

    std::string body = createBody(request->getParam());
    const AppSettings& settings = AppSettings::getInstance();
    HttpRequest http;
    http.url = request->getUrl();
    http.method = "POST";
    http.body.assign(body.begin(), body.end());
    http.connectTimeoutMs = settings.rankingConnectTimeoutMs();
    http.timeoutMs = settings.rankingTimeoutMs();
    // Capturing the shared pointer keeps the request alive until its answer, even if the caller
    // lets go of it.
    http.onComplete = [this, request](const HttpResponse& response) {
        onComplete(request, response.status, response.bodyText());
    };
    if (HttpClient::getInstance().send(std::move(http)) != 0) {
        return;
    }
    // The HTTP client refuses addresses it must not fetch (not http or https) without ever
    // answering; the caller still hears of the failure, on the next frame like any answer.
    Director::getInstance().getScheduler().schedule(
        [this, request](float) { onComplete(request, 0, std::string()); }, request.get(),
        "GAEClient.refused", 0, 0, 0);
}

void GAEClient::onComplete(const GAERequestDataPtr& request, long status, const std::string& body)
{
    DataModelPtr answer = parseAnswer(status, body);
    if (std::find(inFlight_.begin(), inFlight_.end(), request) == inFlight_.end()) {
        return;
    }
    request->setResponse(answer);
    if (const auto& callback = request->getCallback()) {
        // A copy: the callback may replace itself or send further requests.
        GAERequestData::Callback call = callback;
        // The request still counts as in flight while its callback runs.
        call(request);
    }
    // Searched afresh because a callback that sends another request grows inFlight_, which can
    // invalidate earlier iterators. Only one entry is erased, so a request sent twice stays listed
    // for its second answer.
    auto it = std::find(inFlight_.begin(), inFlight_.end(), request);
    if (it != inFlight_.end()) {
        inFlight_.erase(it);
    }
}
