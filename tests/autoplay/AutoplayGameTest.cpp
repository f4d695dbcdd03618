// The real game played by the autoplay run, headless, against our own ranking server in a
// season chosen by the test: the whole acceptance run on each ranking map, and the run killed
// at random moments (every kill leaves a save the next start
// loads with the player's gold, heroes and items).
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataModel.h"
#include "tests/autoplay/GameProcess.h"
#include "tests/server/WireClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string makeTempDir(const std::string& tag)
{
    std::string pattern = "/tmp/sc_" + tag + "_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    return made ? made : "";
}

// The save document in a file, or null when it does not decode.
DataModelPtr decodeSave(const std::string& path)
{
    std::string text = readTextFile(path);
    if (text.empty()) {
        return nullptr;
    }
    std::string plain =
        DataEncryption::decryptWithBase64(text, AppSettings::getInstance().saveKey());
    DataModelPtr document = plain.empty() ? nullptr : DataModel::createWithJson(plain);
    return document && document->count() > 0 ? document : nullptr;
}

// What the player owns in a save: gold, the heroes' uids and the items' uids.
std::string possessions(const DataModelPtr& save)
{
    std::string text = "gold " + std::to_string(save->getInt("gold")) + " heroes";
    if (DataModelPtr heroes = save->getData("heros")) {
        for (const std::string& key : heroes->allKeys()) {
            text += " " + key;
        }
    }
    text += " items";
    if (DataModelPtr items = save->getData("item_data")) {
        for (const std::string& key : items->allKeys()) {
            text += " " + key;
        }
    }
    return text;
}

// The points the server holds for the user in one period's ranking document, or -1 when the
// user is not in it.
double scoreOnTheServer(const RankingServer& server, const PinnedSeason& pinned,
                        const std::string& userId)
{
    std::string text = runServerCommand({"--db", server.database(), "admin", "ranking",
                                         std::to_string(pinned.season),
                                         std::to_string(pinned.period)});
    DataModelPtr document = DataModel::createWithJson(text);
    if (!document) {
        return -1;
    }
    for (const DataValuePtr& entry : document->getArray("ranking_data")) {
        if (entry && entry->isModel() && entry->modelValue()->getString("uid") == userId) {
            return entry->modelValue()->getDouble("score");
        }
    }
    return -1;
}

// Three other players with scores of their own, so that the player's row is one of several on
// the ranking screen (the autoplay checks that the highlighted row is the one of its own uid).
void addOtherPlayers(const std::string& url)
{
    WireClient client(url);
    int64_t scoreId = 1;
    for (int64_t points : {1, 40, 9000}) {
        WireReply login = client.login();
        ASSERT_EQ(login.resultCode(), 0) << login.body;
        WireReply score = client.score(login.json->getString("key"), points, scoreId++);
        ASSERT_EQ(score.resultCode(), 0) << score.body;
    }
}

// The acceptance run once per ranking map, each against a server of its own whose clock is
// moved into a season that plays that map: the run must score there, the server must hold the
// score under the player's own id, and the ranking screen must light that row among others.
class AcceptanceRunTest : public ::testing::TestWithParam<int>
{
};

TEST_P(AcceptanceRunTest, PlaysEveryStepHeadlessAndTheServerHoldsTheScore)
{
    const int map = GetParam();
    PinnedSeason pinned = pinSeasonForRankingMap(map);
    ASSERT_TRUE(pinned.ok) << "the server's calendar gave no season for map " << map;
    std::string data = makeTempDir("autoplay");
    std::string name = "autoplay-map" + std::to_string(map);
    fs::path shots = fs::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / name;
    fs::remove_all(shots);
    std::string log = data + "/out.txt";
    RankingServer server(data + "/ranking", pinned.clockOffset);
    ASSERT_FALSE(server.url().empty()) << "the ranking server did not start";
    addOtherPlayers(server.url());
    setenv("SABLECREST_RANKING_SERVER_URL", server.url().c_str(), 1);
    GameProcess game({"--headless", "--autoplay", "--seed", "7", "--data-dir", data,
                      "--screenshot", shots.string()},
                     log);
    int status = game.wait(900);
    unsetenv("SABLECREST_RANKING_SERVER_URL");
    server.stop();
    std::string out = readTextFile(log);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("steps done"), std::string::npos) << out;
    // The boot no longer waits on the loading screen for the login, so the top screen may be
    // the first picture.
    EXPECT_TRUE(fs::exists(shots / "001-DungeonSelectScene.png") ||
                fs::exists(shots / "002-DungeonSelectScene.png"))
        << out;

    DataModelPtr save = decodeSave(data + "/data");
    ASSERT_NE(save, nullptr) << out;
    EXPECT_EQ(100 + save->getInt("current_season") % 4, map) << "the run played another map";
    std::string userId = save->getString("userid");
    ASSERT_FALSE(userId.empty()) << "the game never logged in\n" << out;
    EXPECT_GT(scoreOnTheServer(server, pinned, userId), 0)
        << "the server holds no points of the run for " << userId << "\n" << out;
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(EveryRankingMap, AcceptanceRunTest, ::testing::Values(100, 101, 102, 103),
                         [](const auto& info) { return "map" + std::to_string(info.param); });

TEST(AutoplayGameTest, KilledAtRandomMomentsTheGameRestartsFromAGoodSave)
{
    std::string data = makeTempDir("kill");
    // A server of its own in a pinned season, so that no run depends on the date or on
    // whatever listens at the default address.
    PinnedSeason pinned = pinSeasonForRankingMap(100);
    ASSERT_TRUE(pinned.ok);
    RankingServer server(data + "/ranking", pinned.clockOffset);
    ASSERT_FALSE(server.url().empty()) << "the ranking server did not start";
    setenv("SABLECREST_RANKING_SERVER_URL", server.url().c_str(), 1);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> moment(50, 1500); // milliseconds into the run
    int withSave = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            GameProcess game({"--headless", "--autoplay", "--seed", std::to_string(round),
                              "--data-dir", data},
                             data + "/run.txt");
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
            game.killNow();
        }
        DataModelPtr current = decodeSave(data + "/data");
        DataModelPtr previous = decodeSave(data + "/data.prev");
        bool anySave = fs::exists(data + "/data") || fs::exists(data + "/data.prev");
        if (!anySave) {
            continue; // killed before the first save: the next start is a new game
        }
        DataModelPtr loads = current ? current : previous;
        ASSERT_NE(loads, nullptr) << "neither save file decodes after the kill";
        ++withSave;
        std::string owned = possessions(loads);

        // A plain start loads it, and its own save at the end holds the same possessions.
        GameProcess boot({"--headless", "--frames", "420", "--data-dir", data},
                         data + "/boot.txt");
        ASSERT_EQ(boot.wait(120), 0) << readTextFile(data + "/boot.txt");
        DataModelPtr after = decodeSave(data + "/data");
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(possessions(after), owned);
    }
    unsetenv("SABLECREST_RANKING_SERVER_URL");
    EXPECT_GT(withSave, 25) << "most kills should land after the first save";
    fs::remove_all(data);
}

} // namespace
