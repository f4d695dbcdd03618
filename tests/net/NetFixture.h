#pragma once
// A director with a private writable folder (DirectorFixture), the engine stepped frame by
// frame so that HTTP completions are handed out, and helpers to speak the ranking server's
// cipher: request bodies are Base64 of AES under the client key, answers raw AES bytes.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/net/GAEClient.h"
#include "tests/app/DirectorFixture.h"

#include <chrono>
#include <thread>

class NetFixture : public DirectorFixture
{
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        DirectorFixture::SetUp();
        engine.reset();
        engine.setDesignSize(Size(640, 1136));
        engine.runWithScene(Scene::create());
        director.registerUpdate();
        director.setLoginHandler(nullptr); // the real login
        GAEClient::getInstance().setClientKey(AppSettings::getInstance().clientKey());
    }
    void TearDown() override
    {
        // Nothing of this test may answer into the next one.
        EXPECT_TRUE(stepUntil([] { return GAEClient::getInstance().getRequestsInFlight().empty(); }))
            << "requests still in flight";
        AppSettings::getInstance().clearOverrides();
        engine.reset();
        DirectorFixture::TearDown();
    }

    void useServer(const std::string& baseUrl)
    {
        AppSettings::getInstance().set("ranking_server_url", baseUrl);
    }
    // Short limits for the cases that wait for a time-out.
    static void useShortTimeouts(int totalMs = 400)
    {
        AppSettings::getInstance().set("ranking_connect_timeout_ms", "300");
        AppSettings::getInstance().set("ranking_timeout_ms", std::to_string(totalMs));
    }

    // Steps frames (a little real time between them, for the HTTP worker) until pred holds;
    // false when it still does not after wallMs of real time.
    template <typename Pred> bool stepUntil(Pred pred, int wallMs = 10000)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMs);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            engine.stepFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine.stepFrame(kFrame);
        }
    }
    // Steps until every request has been answered.
    bool settle() { return stepUntil([] { return GAEClient::getInstance().getRequestsInFlight().empty(); }); }

  public:
    static std::string clientKey() { return AppSettings::getInstance().clientKey(); }
    // The raw enciphered bytes of an answer, as the server sends them.
    static std::string answerBytes(const std::string& json)
    {
        return DataEncryption::encrypt(json, clientKey());
    }
    // The parameters of a request body (null when it does not decode).
    static DataModelPtr params(const std::string& body)
    {
        return DataModel::createWithJson(DataEncryption::decryptWithBase64(body, clientKey()));
    }

  protected:
    Director& engine = Director::getInstance();
};
