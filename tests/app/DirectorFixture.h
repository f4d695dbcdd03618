#pragma once
// A director with a private writable folder, a small fixture master data, hero rules that
// make plain records, and recorders for dialogs and sound.
#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"
#include "game/ads/AdManager.h"
#include "game/ads/GAManager.h"
#include "game/app/GameDirector.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "tests/app/RecordingDialogs.h"
#include "tests/app/RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

class DirectorFixture : public ::testing::Test
{
  protected:
    // Goes into the master data as START_GOLD, so tests of a new game can compare the gold with
    // this constant.
    static constexpr int kStartGold = 500;

    void SetUp() override
    {
        char pattern[] = "/tmp/sc_director_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, which is why the pattern is a
        // local array and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        FileUtil::getInstance().setWritablePath(dir + "/");
        FileUtil::getInstance().setBeforeRenameHook(nullptr);

        director.resetForTest();
        pool.copyData(DataModel());
        pool.clearAutoSellItem();
        pool.setRuleHooks({});
        GameContext::getInstance().setDeviceLanguageJapanese(false);
        GameContext::getInstance().setMasterData(makeMaster());
        director.setDialogPresenter(&dialogs);
        // The lambda reads the member on each call, so adding to clock is enough to move the
        // director's time forward.
        director.setClock([this] { return clock; });
        director.sound().setOutput(&sound);
        director.setLaunchRules(makeLaunchRules());
        // No ranking server here: the boot's login fails at once.
        director.setLoginHandler([](std::function<void(int)> done) { done(1); });
        // A fixed seed makes random choices repeat from run to run.
        Random::getInstance().seed(3);
    }

    void TearDown() override
    {
        FileUtil::getInstance().setBeforeRenameHook(nullptr);
        director.resetForTest();
        pool.copyData(DataModel());
        pool.setRuleHooks({});
        GameContext::getInstance().setMasterData(nullptr);
        AdManager::getInstance().reset();
        GAManager::getInstance().reset();
        // Removes the folder with all that the test wrote, including the save file.
        std::filesystem::remove_all(dir);
    }

    // Note the argument order: pairs are written key first, while setValue takes the value first.
    static DataModelPtr model(std::initializer_list<std::pair<const char*, DataValuePtr>> members)
    {
        DataModelPtr m = DataModel::create();
        for (const auto& [key, value] : members) {
            m->setValue(value, key);
        }
        return m;
    }
    static DataValuePtr text(std::string s) { return DataValue::createString(std::move(s)); }
    static DataValuePtr number(int n) { return DataValue::createInt(n); }
    static DataValuePtr sub(DataModelPtr m) { return DataValue::createModel(std::move(m)); }

    // Texts sit under Language.data.KEY.en or .jp, balance values under
    // BalanceData.GameBalance.KEY.value, and the hero price under BalanceData.Shop.add_hero.cost.
    // JP_ONLY has no English text on purpose, and BT_RETRY and BT_NEW_GAME are absent, so tests
    // can watch the fallbacks.
    static DataModelPtr makeMaster()
    {
        auto texts = model({
            {"DL_DATA_ERROR", sub(model({{"en", text("Data error")}, {"jp", text("JP error")}}))},
            {"DL_REWARD2", sub(model({{"en", text("Reward")}}))},
            {"DL_REVIEW", sub(model({{"en", text("Review?")}}))},
            {"BT_REVIEW", sub(model({{"en", text("Yes")}}))},
            {"BT_LATER", sub(model({{"en", text("Later")}}))},
            {"JP_ONLY", sub(model({{"jp", text("only")}}))},
        });
        auto balance = model({{"START_GOLD", sub(model({{"value", number(kStartGold)}}))}});
        auto shop = model({{"add_hero", sub(model({{"cost", number(1000)}}))}});
        return model({
            {"Language", sub(model({{"data", sub(texts)}}))},
            {"BalanceData", sub(model({{"GameBalance", sub(balance)}, {"Shop", sub(shop)}}))},
        });
    }

    // Hero ids come from the pool's own counter, so the first hero after the pool is emptied gets
    // id 1. Equipping only notes whether it was the initial call; no item is made.
    static GameDirector::LaunchRules makeLaunchRules()
    {
        GameDirector::LaunchRules rules;
        rules.createClass = [](const std::string& heroClass, int level) {
            DataModelPtr hero = DataModel::create();
            hero->setInt(GameDataPool::getInstance().getUniqueHeroID(), "uid");
            hero->setString(heroClass, "class");
            hero->setInt(level, "level");
            return hero;
        };
        rules.createCharacterEquip = [](const DataModelPtr& hero, int type, bool initial) {
            hero->setInt(initial ? 1 : 0, "equipped");
        };
        return rules;
    }

    std::string savePath() const { return director.saveFilePath(); }
    // Writes the bytes as given and replaces the whole file, so a test can plant a damaged save.
    // Text meant to load goes through encodeSave first.
    void writeSave(const std::string& content) const
    {
        std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
        out << content;
    }
    // A missing file reads as an empty string, so a non-empty result also shows that the file
    // exists.
    std::string readSave() const
    {
        std::ifstream in(savePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Uses the key from the app settings, so the director can read the result as one of its own
    // saves.
    static std::string encodeSave(const std::string& plain)
    {
        return DataEncryption::encryptWithBase64(plain, AppSettings::getInstance().saveKey());
    }

    GameDirector& director = GameDirector::getInstance();
    GameDataPool& pool = GameDataPool::getInstance();
    RecordingDialogs dialogs;
    RecordingSoundOutput sound;
    // Counted in seconds: the ad tests treat a gap of 180 as three minutes.
    int64_t clock = 1'000'000;
    std::string dir;
};
