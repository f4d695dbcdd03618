/*
 * Checks how the director writes, reads and refuses save files, using real files in the fixture's
 * folder. A save passes from the pool through JSON and the cipher to an atomic write, and loading
 * takes the same path back. The rule behind many of the tests is that saveData refuses until a
 * load or a new game has succeeded, so a file that could not be read is not replaced.
 * setLaunchData makes that new game and therefore comes first wherever a save is expected to work.
 */
#include "tests/app/DirectorFixture.h"

namespace {

// The director ciphers the save with its default: AES under the save key, in Base64.
using SaveLoadTest = DirectorFixture;

// One unreadable save and the code loadData must return: 1 when there is nothing to read, 2 when
// the text cannot be decoded, 3 when the decoded result is no usable save document.
struct BadSaveCase
{
    const char* name;
    std::function<std::string()> content; // nullptr: no file at all
    int code;
};

TEST_F(SaveLoadTest, BadSavesGiveTheirCodesAndAreNeverOverwritten)
{
    const BadSaveCase cases[] = {
        {"missing file", nullptr, 1},
        {"empty file", [] { return std::string(); }, 1},
        {"only padding", [] { return std::string(64, '='); }, 2},
        {"outside the alphabet", [] { return std::string("!!!!\n\n$$$$"); }, 2},
        {"garbage text", [] { return std::string("this is not a save file at all"); }, 3},
        {"empty object", [] { return encodeSave("{}"); }, 3},
        {"array root", [] { return encodeSave("[1,2,3]"); }, 3},
        {"truncated document",
         [] { return encodeSave(R"({"gold":5,"heros":{"1":{"uid":1)").substr(0, 30); }, 3},
        {"binary noise",
         [] {
             // Covers the full byte range, including zero bytes, which is why two codes are
             // accepted for this case below.
             std::string noise(4096, '\0');
             for (char& c : noise) {
                 c = static_cast<char>(Random::getInstance().nextInt(0, 255));
             }
             return noise;
         },
         3},
    };
    for (const BadSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(savePath());
        std::string before;
        if (c.content) {
            before = c.content();
            writeSave(before);
        }
        // The marker stands for the state in memory; a refused load must leave it alone.
        pool.setInt(77, "marker");
        int code = director.loadData();
        // Decoding noise may stop at a zero byte (2) or fail to parse (3); both refuse it.
        if (std::string(c.name) == "binary noise") {
            EXPECT_TRUE(code == 2 || code == 3) << code;
        } else {
            EXPECT_EQ(code, c.code);
        }
        EXPECT_FALSE(director.isDataLoaded());
        EXPECT_EQ(pool.getInt("marker"), 77); // not adopted
        // Nothing was loaded, so saving is refused. The file keeps its bytes, and a missing file
        // is not created.
        EXPECT_FALSE(director.saveData());
        EXPECT_EQ(std::filesystem::exists(savePath()), static_cast<bool>(c.content));
        if (c.content) {
            EXPECT_EQ(readSave(), before);
        }
    }
}

TEST_F(SaveLoadTest, HundredMegabytesOfNoiseAreRefusedWithoutHarm)
{
    std::string noise(100u << 20, 'A');
    // 100 MB of 'A' with one random printable character every 4096 bytes: irregular enough to be
    // refused, yet quick to build.
    for (size_t i = 0; i < noise.size(); i += 4096) {
        noise[i] = static_cast<char>(Random::getInstance().nextInt(33, 126));
    }
    writeSave(noise);
    int code = director.loadData();
    EXPECT_NE(code, GameDirector::kLoadOk);
    EXPECT_FALSE(director.saveData());
    // Comparing the size avoids reading the whole file into memory again.
    EXPECT_EQ(std::filesystem::file_size(savePath()), noise.size());
}

TEST_F(SaveLoadTest, SaveAndLoadRoundTrip)
{
    // Besides filling the pool this marks the data as loaded, without which the save would be
    // refused.
    director.setLaunchData();
    pool.setInt(1234, "gold");
    ASSERT_TRUE(director.saveData());
    // Numbers come back as doubles, so compare with the document as read back.
    std::string document = DataModel::createWithJson(pool.serialize(false))->serialize(false);

    // Both the pool and the director are emptied, so whatever is found afterwards must come from
    // the file.
    pool.copyData(DataModel());
    director.resetForTest();
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_TRUE(director.isDataLoaded());
    EXPECT_EQ(pool.serialize(false), document);
    EXPECT_EQ(pool.getGold(), 1234);
}

// Battle-only keys on heroes, minions and skill records stay in memory and never reach the
// file; a save of an older build that holds them still loads.
TEST_F(SaveLoadTest, TransientBattleKeysNeverReachTheFile)
{
    director.setLaunchData();
    DataModelPtr hero = pool.getAllHero().front();
    DataModelPtr skill = DataModel::create();
    skill->setDouble(12.5, "bt_max_cooldown");
    skill->setDouble(3.0, "bt_prog_cooldown");
    skill->setString("fire", "id");
    hero->setDouble(55.0, "bt_active");
    hero->setString("battle_char_1", "bt_identify");
    // The value is 0 on purpose: the key must be dropped because of its name, whatever it holds.
    hero->setInt(0, "is_enemy");
    hero->setData(skill, "use_skill");
    hero->setInt(2, "bt_action");
    DataModelPtr minions = DataModel::create();
    DataModelPtr minion = DataModel::create();
    minion->setInt(1, "is_minion");
    minion->setString("battle_char_7", "bt_identify");
    // The same skill record hangs under the hero and, one level deeper, under a minion, so the
    // filter has to reach nested records.
    minion->setData(skill, "bt_skill_copy");
    // Here "battle_char_7" is the key of the record, which the file keeps, while the same text
    // under "bt_identify" is dropped.
    minions->setData(minion, "battle_char_7");
    pool.setData(minions, "battle_minion");
    pool.setInt(3, "bt_unrelated_top_level");
    ASSERT_TRUE(director.saveData());

    EXPECT_EQ(hero->getDouble("bt_active"), 55.0) << "memory keeps them";
    std::string file;
    ASSERT_EQ(FileUtil::getInstance().readFile(director.saveFilePath(), file),
              FileUtil::ReadStatus::Ok);
    std::string json = director.decodeSaveText(file);
    // Searching the whole text for "bt_" catches such a key at any depth, including the one at the
    // top level.
    for (const char* key : {"bt_", "is_enemy", "use_skill"}) {
        EXPECT_EQ(json.find(key), std::string::npos) << key << " in " << json;
    }
    EXPECT_NE(json.find("battle_char_7"), std::string::npos) << "minions are kept by their key";
    EXPECT_NE(json.find("is_minion"), std::string::npos);

    // An older build wrote them: such a file loads, keys and all.
    pool.copyData(DataModel());
    // Enciphered directly instead of through saveData, which would have removed the keys this file
    // is meant to hold.
    std::string old = DataEncryption::encryptWithBase64(
        R"({"gold":7,"hero":{"1":{"uid":1,"bt_active":40.0,"is_enemy":0,"use_skill":{}}}})",
        AppSettings::getInstance().saveKey());
    ASSERT_TRUE(FileUtil::getInstance().writeFileAtomic(director.saveFilePath(), old));
    ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getGold(), 7);
    EXPECT_EQ(pool.getData("hero.1")->getDouble("bt_active"), 40.0);
}

// With a sink the save goes there and no file is written.
TEST_F(SaveLoadTest, ASaveSinkTakesTheDocumentInsteadOfTheFile)
{
    director.setLaunchData();
    pool.getAllHero().front()->setDouble(1.0, "bt_active");
    std::vector<std::string> kept;
    // The sink receives plain JSON, and its return value of true lets saveData report success.
    director.setSaveSink([&kept](const std::string& json) {
        kept.push_back(json);
        return true;
    });
    ASSERT_TRUE(director.saveData());
    ASSERT_EQ(kept.size(), 1u);
    // The battle keys are filtered out before the sink is called, just as they are for the file.
    EXPECT_EQ(kept[0].find("bt_active"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(director.saveFilePath()));
    pool.copyData(DataModel());
    // Takes the plain document that the sink received, with no cipher in between.
    EXPECT_EQ(director.loadSaveDocument(kept[0]), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getAllHero().size(), 1u);
    EXPECT_EQ(director.loadSaveDocument("[1]"), GameDirector::kLoadNotADocument);
}

TEST_F(SaveLoadTest, NumbersFarBelowOneLoadWithoutHarm)
{
    // Fractions with hundreds of leading zeros, alone and with a negative exponent.
    const std::string zeros(400, '0');
    // The numbers are smaller than a double can hold: 100 zeros, a 1 and e-300 make 1e-401, and
    // 250 zeros, a 5 and E-100 make 5e-351. In the last text the same digits stand inside a string
    // and must stay unchanged.
    const std::string texts[] = {
        R"({"gold":1,"dia":0.)" + zeros + "}",
        R"({"gold":1,"dia":-0.)" + zeros + "1}",
        R"({"gold":1,"dia":0.)" + std::string(100, '0') + "1e-300}",
        R"({"gold":1,"dia":0.)" + std::string(250, '0') + "5E-100}",
        R"({"gold":1,"name":"0.)" + zeros + R"(","dia":0.25})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        writeSave(encodeSave(text));
        pool.copyData(DataModel());
        ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
        EXPECT_EQ(pool.getGold(), 1);
        EXPECT_LT(pool.getDouble("dia"), 0.5);
    }
    // The pool still holds the last text, so its name can be compared digit by digit.
    EXPECT_EQ(pool.getString("name"), "0." + zeros);
    EXPECT_EQ(pool.getDouble("dia"), 0.25);
}

TEST_F(SaveLoadTest, TrailingNewlineLoadsTheSame)
{
    writeSave(encodeSave(R"({"gold":9})") + "\n");
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getGold(), 9);
}

TEST_F(SaveLoadTest, InterruptedSaveLeavesThePreviousSaveLoadable)
{
    director.setLaunchData();
    pool.setInt(100, "gold");
    ASSERT_TRUE(director.saveData());
    std::string previous = readSave();

    pool.setInt(999, "gold");
    // The hook runs just before the new file is renamed over the old one; returning false stops
    // the save at that point.
    FileUtil::getInstance().setBeforeRenameHook([] { return false; });
    EXPECT_FALSE(director.saveData());
    // FileUtil is shared, so the hook is removed before anything else writes.
    FileUtil::getInstance().setBeforeRenameHook(nullptr);
    EXPECT_EQ(readSave(), previous);
    EXPECT_EQ(pool.getGold(), 999); // the state stays in memory

    // Loading replaces the unsaved 999 with the 100 from the last complete save.
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getGold(), 100);
}

TEST_F(SaveLoadTest, UnwritableFolderFailsTheSaveAndKeepsRunning)
{
    director.setLaunchData();
    // A folder that is a plain file: nothing can be created in it, not even by root.
    std::ofstream(dir + "/plain") << "x";
    FileUtil::getInstance().setWritablePath(dir + "/plain/");
    EXPECT_FALSE(director.saveData());
    // A failed write does not withdraw the loaded state, so play goes on with the data in memory.
    EXPECT_TRUE(director.isDataLoaded());
}

TEST_F(SaveLoadTest, NoCipherWritesNothing)
{
    director.setLaunchData();
    // An empty codec has no way to encipher, and the save is refused rather than written as plain
    // text.
    director.setSaveCodec({});
    EXPECT_FALSE(director.saveData());
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(SaveLoadTest, WrongKindsAtEveryKeyLoadAndDoNotCrash)
{
    // Every key of the save document holding a kind it never has.
    const char* keys[] = {"heros",
                          "hero_unique",
                          "current_hero_uid",
                          "party_select_hero_0",
                          "party_select_hero_1",
                          "npc_0",
                          "item_data",
                          "item_unique",
                          "inventory_count",
                          "gold",
                          "dia",
                          "dg_level",
                          "dg_progress_0",
                          "dg_id",
                          "dg_floor",
                          "current_map",
                          "reward",
                          "tutorial",
                          "language",
                          "is_review",
                          "show_review_count",
                          "review_show_time",
                          "bgm_volume",
                          "se_volume",
                          "auto_sell_flag",
                          "ranking_data",
                          "battle_cooldown"};
    std::string json = "{";
    for (size_t i = 0; i < std::size(keys); ++i) {
        json += std::string(i ? "," : "") + "\"" + keys[i] + "\":";
        // The kind follows the index: "heros" (0) gets a text, "hero_unique" (1) an array,
        // "current_hero_uid" (2) an object, and then the cycle repeats.
        json += (i % 3 == 0) ? "\"text\"" : (i % 3 == 1) ? "[1,{\"a\":2}]" : "{\"x\":[]}";
    }
    json += "}";
    writeSave(encodeSave(json));
    ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);

    // The results are ignored; returning at all is what counts. The setters are called too, since
    // they must cope with a wrong kind already at their key.
    pool.getCurrentHero();
    pool.getAllHero();
    pool.getCurrentParty();
    pool.getMyPartyAvgLevel();
    pool.getItemCount();
    pool.isDropStop();
    pool.getProgressFloor("1");
    pool.setDungeonProgress("1", 2);
    pool.isRewardFlag("n1");
    pool.getCurrentMap();
    pool.setPartyHero("1", 0);
    pool.addHero(DataModel::create());
    pool.addItem(DataModel::create());
    director.getLanguage("DL_DATA_ERROR");
    director.isTutorialPartyIn();
    director.isTutorialDungeonIn();
    director.showReviewDialog(nullptr);
    director.playMenuBGM();
    director.sound().getBGMVolume();
    // After those writes the mixed document must still save and load again.
    EXPECT_TRUE(director.saveData());
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
}

TEST_F(SaveLoadTest, NewGameHoldsOnePaladinAndStartingGold)
{
    director.setLaunchData();
    EXPECT_TRUE(director.isDataLoaded());
    EXPECT_EQ(pool.getInt("hero_unique"), 1);
    EXPECT_EQ(pool.getString("heros.1.class"), "paladin");
    EXPECT_EQ(pool.getInt("heros.1.equipped"), 1);
    EXPECT_EQ(pool.getString("party_select_hero_0"), "1");
    EXPECT_EQ(pool.getGold(), kStartGold);
}

TEST_F(SaveLoadTest, ResetEmptiesEverythingFirst)
{
    director.setLaunchData();
    pool.setInt(5, "dia");
    pool.setInt(50000, "gold");
    director.resetData();
    // The key itself is gone, not merely set to 0, which shows that the pool was emptied before
    // the new game was made.
    EXPECT_FALSE(pool.has("dia"));
    EXPECT_EQ(pool.getGold(), kStartGold);
    EXPECT_EQ(pool.getData("heros")->count(), 1);
    // The counter for hero numbers starts over as well, so the new paladin is number 1 again.
    EXPECT_EQ(pool.getInt("hero_unique"), 1);
}

} // namespace
