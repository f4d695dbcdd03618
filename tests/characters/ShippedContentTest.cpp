// The character and stage rules over the game's own master data, when the build generated
// it: every class can be created and equipped at every level band, every floor of every
// dungeon fields enemies (its chapter boss in front on a boss floor), supporters can be made,
// and the experience curve rises.
#include "engine/base/Random.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/PoolRuleHooks.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Store = CharacterDataStore;
using Stage = StageDataStore;

// Decrypts the master data anew for each test, hands one DataModel to the context and both stores,
// then has the rules build heroes, floors and supporters from it. Much of the state sits in
// singletons, so SetUp fills them before a body runs, and TearDown empties the pool, its hooks and
// the context again. Without a data file the tests are skipped, not failed. The loops walk over
// the ids the stores report, so a new class or dungeon is covered without a change here.
class ShippedContentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string path = std::string(SABLECREST_RES_DIR) + "/data/data";
        // The skip leaves SetUp and keeps the test body from running, but GoogleTest still calls
        // TearDown, which therefore must not rely on master_ being set.
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << "no generated master data in " << SABLECREST_RES_DIR;
        }
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        master_ = DataModel::createWithJson(
            DataEncryption::decrypt(bytes, AppSettings::getInstance().masterDataKey()));
        // A fatal failure here keeps a null model from reaching the stores below and stops the
        // test body from running.
        ASSERT_NE(master_, nullptr);
        GameContext::getInstance().setMasterData(master_);
        Store::initData(master_);
        ItemDataStore::initData(master_);
        GameDataPool::getInstance().clear();
        PoolRuleHooks::install();
        // With a fixed seed the draws from this generator start alike in each test, so a failing
        // roll comes back on a rerun.
        Random::getInstance().seed(3);
    }

    void TearDown() override
    {
        GameDataPool::getInstance().clear();
        GameDataPool::getInstance().setRuleHooks({});
        GameContext::getInstance().setMasterData(nullptr);
    }

    DataModelPtr master_;
};

TEST_F(ShippedContentTest, EveryClassCanBeCreatedAndEquipped)
{
    ASSERT_FALSE(Store::getClassIdList().empty());
    EXPECT_NE(Store::getClassInfo("paladin"), nullptr);
    for (const std::string& id : Store::getClassIdList()) {
        for (int level : {1, 30, 99}) {
            DataModelPtr hero = Store::createClass(id, level);
            // Fatal, because the lines below dereference hero; the later checks are not, so one
            // bad class does not hide the others.
            ASSERT_NE(hero, nullptr) << id;
            EXPECT_FALSE(hero->getString("name").empty()) << id;
            EXPECT_EQ(hero->getString("name").find(" None"), std::string::npos) << id;
            Store::createCharacterEquip(hero, 0, false);
            EXPECT_NE(Store::getEquipItemAtType(hero, 0), nullptr) << id << " level " << level;
            EXPECT_NE(Store::getEquipItemAtType(hero, 1), nullptr) << id << " level " << level;
            EXPECT_GT(Store::getMaxHP(hero), 0) << id;
            EXPECT_GT(Store::getAttack(hero), 0) << id;
            EXPECT_GT(Store::getSpeed(hero), 0) << id;
            // Read after the equipment is on: if gear raises the maximum, the current hp must have
            // followed it.
            EXPECT_EQ(hero->getInt("hp"), Store::getMaxHP(hero)) << id;
        }
        for (const std::string& look : Store::getClassImageList(id)) {
            CharacterDataStore::ChipViewSpec spec;
            EXPECT_TRUE(Store::getChipViewSpec(look, spec)) << id << " look " << look;
        }
    }
}

TEST_F(ShippedContentTest, EveryFloorFieldsEnemies)
{
    std::vector<DataModelPtr> dungeons = Stage::getDungeonAll();
    ASSERT_FALSE(dungeons.empty());
    for (const DataModelPtr& dungeon : dungeons) {
        std::string id = dungeon->getString("id");
        std::vector<int> bossFloors = Stage::getBossFloor(dungeon);
        // Only dungeons with exactly four chapter entries must put a boss in front; the others
        // still have each floor checked for enemies.
        bool chapters = Stage::getChapterData(dungeon).size() == 4;
        // Floors count from 0, so a "floor" value of 10 means floors 0 to 9, and the numbers from
        // getBossFloor are compared on that same scale.
        for (int floor = 0; floor < dungeon->getInt("floor"); ++floor) {
            std::vector<DataModelPtr> roster = Stage::getEnemy(dungeon, floor);
            // Guards roster[0] below, which must not be read from an empty roster.
            ASSERT_FALSE(roster.empty()) << "dungeon " << id << " floor " << floor;
            bool bossFloor =
                std::find(bossFloors.begin(), bossFloors.end(), floor) != bossFloors.end();
            if (chapters && bossFloor) {
                EXPECT_TRUE(CharUtil::isBoss(roster[0])) << "dungeon " << id << " floor " << floor;
            }
            for (const DataModelPtr& enemy : roster) {
                EXPECT_GE(enemy->getInt("hp"), 1) << enemy->getString("id");
                EXPECT_GT(Store::getSpeed(enemy), 0) << enemy->getString("id");
            }
        }
    }
}

TEST_F(ShippedContentTest, SupportersAndExperience)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr hero = Store::createClass("paladin", 1);
    pool.addHero(hero);
    pool.setPartyHero(hero->getString("uid"), 0);
    pool.setString(Stage::getDungeonAll().front()->getString("id"), "dg_id");
    // Called without arguments, so the hero in party slot 0 and the current dungeon id are put in
    // the pool first.
    Store::createNPCParty();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(pool.getSupporter(k), nullptr) << k;
    }
    EXPECT_EQ(pool.getSupporter(0)->getString("class"), "priest");

    for (int level = 2; level <= 99; ++level) {
        // Neighbouring levels may be equal but never fall. With level 1 checked to be above 0,
        // this makes each value up to level 99 positive too.
        EXPECT_GE(Store::getExpTable(level), Store::getExpTable(level - 1)) << level;
    }
    EXPECT_GT(Store::getExpTable(1), 0);
}

} // namespace
