// The real game played by the autoplay run, headless, against our own ranking server: the whole
// acceptance run, and the run killed at random moments (every kill leaves a save the next start
// loads with the player's gold, heroes and items).
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataModel.h"
#include "tests/autoplay/GameProcess.h"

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

TEST(AutoplayGameTest, TheAcceptanceRunPlaysEveryStepHeadless)
{
    std::string data = makeTempDir("autoplay");
    fs::path shots = fs::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / "autoplay";
    fs::remove_all(shots);
    std::string log = data + "/out.txt";
    // The ranking server of our own on a free loopback port, for the ranking steps.
    RankingServer server(data + "/ranking");
    ASSERT_FALSE(server.url().empty()) << "the ranking server did not start";
    setenv("SABLECREST_RANKING_SERVER_URL", server.url().c_str(), 1);
    GameProcess game({"--headless", "--autoplay", "--seed", "7", "--data-dir", data,
                      "--screenshot", shots.string()},
                     log);
    int status = game.wait(900);
    std::string out = readTextFile(log);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("steps done"), std::string::npos) << out;
    unsetenv("SABLECREST_RANKING_SERVER_URL");
    EXPECT_TRUE(fs::exists(shots / "002-DungeonSelectScene.png")) << out;
    fs::remove_all(data);
}

TEST(AutoplayGameTest, KilledAtRandomMomentsTheGameRestartsFromAGoodSave)
{
    std::string data = makeTempDir("kill");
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
    EXPECT_GT(withSave, 25) << "most kills should land after the first save";
    fs::remove_all(data);
}

} // namespace
