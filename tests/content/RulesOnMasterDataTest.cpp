// The rule classes on the real master data: every class makes a hero with starting gear, the
// supporters come equipped, every floor fields enemies, every gacha and drop roll finds an item,
// and the expected hit counts stay in the band the dungeons are tuned for.
//
// With SABLECREST_BALANCE_REPORT set the balance test prints its table (used for the figures in
// docs/content.md).
#include "engine/base/Random.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/PoolRuleHooks.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

DataModelPtr loadMasterData()
{
    // Binary mode keeps the enciphered bytes as they are on disk. If the file can't be opened
    // nothing is copied, so the empty check below returns null and the fixture can skip.
    std::ifstream in(std::string(SABLECREST_BUILD_DIR) + "/res/data/data", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (bytes.str().empty())
        return nullptr;
    // The raw file bytes go straight to decrypt, with no Base64 step, so the compiled file must
    // hold the cipher text itself.
    return DataSerializer::parseJson(
        DataEncryption::decrypt(bytes.str(), AppSettings::getInstance().masterDataKey()));
}

class RulesOnMasterData : public ::testing::Test
{
  protected:
    // Each test loads its own model, so the stores are initialised with it again each time rather
    // than left with the one from the test before. A skip here returns at once: the test body does
    // not run, but TearDown still does.
    void SetUp() override
    {
        auto master = loadMasterData();
        if (!master)
            GTEST_SKIP() << "no compiled master data";
        GameContext::getInstance().setMasterData(master);
        PoolRuleHooks::install();
        CharacterDataStore::initData(master);
        ItemDataStore::initData(master);
        StageDataStore::resetDungeonList();
        // Reseeding before each test makes rolls from this generator repeat, whichever tests run
        // and in whatever order.
        Random::getInstance().seed(20261223);
    }
    // The context is a singleton that outlives the fixture, so the model is taken out of it here.
    void TearDown() override { GameContext::getInstance().setMasterData(nullptr); }

    // A hero of the class at the level wearing a rolled item of the rarity in every slot the
    // class can fill.
    static DataModelPtr equippedHero(const std::string& cls, int level, int rarity)
    {
        auto hero = CharacterDataStore::createClass(cls, level);
        auto categories = CharacterDataStore::getEquipCategory(cls);
        for (int type : ItemDataStore::getEquipTypes()) {
            // A null item is passed over, so a hero may come back with some slots unfilled.
            // Callers get no signal of that.
            auto item = ItemDataStore::itemCreateDetail(level, rarity, type, categories);
            if (item)
                CharacterDataStore::equipItem(hero, item);
        }
        return hero;
    }
    // Expected damage of a 100 % hit: the band of the hit rule is 7/8 to 9/8 of the
    // difference, less one.
    static double meanHit(int attack, int armor)
    {
        // Both divisions are on integers and drop their fraction before the subtraction. Attack
        // 101 against armor 50 gives 50 - 12 = 38, a mean of 37. Attack 10 against armor 40 gives
        // -5, which the floor of 1 below turns into one point of damage and which also keeps
        // hitsToKill from dividing by zero or a negative number.
        int diff = attack / 2 - armor / 4;
        return std::max(1.0, diff - 1.0);
    }
    // The result is an average and is not rounded up: 100 hit points against a mean of 37 give
    // about 2.7, though a real fight needs three hits. Bounds in the tests are meant for this
    // fractional figure.
    static double hitsToKill(const DataModelPtr& attacker, const DataModelPtr& defender)
    {
        return CharacterDataStore::getMaxHP(defender) /
               meanHit(CharacterDataStore::getAttack(attacker),
                       CharacterDataStore::getArmor(defender));
    }
};

TEST_F(RulesOnMasterData, EveryClassMakesANamedHeroWithWeaponAndArmor)
{
    for (const auto& cls : CharacterDataStore::getClassIdList()) {
        auto hero = CharacterDataStore::createClass(cls, 1);
        // This one asserts because the lines below dereference the hero; the other checks let the
        // loop go on, so one run lists the failures of several classes.
        ASSERT_TRUE(hero) << cls;
        EXPECT_EQ(hero->getString("name").find("None"), std::string::npos) << cls;
        EXPECT_FALSE(hero->getString("name").empty()) << cls;
        // Starting gear is put on by this separate call, so it has to come before the slot checks.
        // Slot 0 is the weapon and slot 1 the armor.
        CharacterDataStore::createCharacterEquip(hero, 0, false);
        EXPECT_TRUE(CharacterDataStore::getEquipItemAtType(hero, 0)) << cls << " weapon";
        EXPECT_TRUE(CharacterDataStore::getEquipItemAtType(hero, 1)) << cls << " armor";
        EXPECT_EQ(CharacterDataStore::getClassImageList(cls).size(), 3u) << cls;
    }
}

TEST_F(RulesOnMasterData, SupportersComeEquippedWithSkillsOfTheirClass)
{
    auto npcs = GameContext::getInstance().getMasterData()->getData("CharacterData.NPC");
    ASSERT_TRUE(npcs);
    for (const auto& key : npcs->allKeys()) {
        auto npc = CharacterDataStore::createNPC(5, npcs->getData(key));
        ASSERT_TRUE(npc) << key;
        EXPECT_TRUE(CharacterDataStore::getEquipItemAtType(npc, 0)) << key;
        // The id stored in each slot is looked up under the supporter's own class, so an id that
        // can't be found there fails even if another class has it.
        for (const char* slot : {"skill.primary", "skill.super_0", "skill.passive_0"})
            EXPECT_TRUE(SkillDataStoreV2::getSkill(npc->getString("class"), npc->getString(slot)))
                << key << " " << slot;
    }
}

TEST_F(RulesOnMasterData, EveryFloorFieldsEnemiesAndBossFloorsLeadWithTheBoss)
{
    for (const auto& dungeon : StageDataStore::getDungeonAll()) {
        auto bossFloors = StageDataStore::getBossFloor(dungeon);
        // Floors count from zero here and in the boss floor list, so the two compare directly.
        for (int floor = 0; floor < dungeon->getInt("floor"); ++floor) {
            auto roster = StageDataStore::getEnemy(dungeon, floor);
            // An empty roster has no front, so the test must stop before the boss check.
            ASSERT_FALSE(roster.empty()) << dungeon->getString("id") << " floor " << floor;
            bool bossFloor =
                std::find(bossFloors.begin(), bossFloors.end(), floor) != bossFloors.end();
            // The equality works both ways: a boss floor must start with a boss and an ordinary
            // floor must not. Bosses further back in the roster are not looked at.
            EXPECT_EQ(CharUtil::isBoss(roster.front()), bossFloor)
                << dungeon->getString("id") << " floor " << floor;
        }
    }
}

TEST_F(RulesOnMasterData, EveryGachaAndDropRollFindsAnItem)
{
    // Rolls are random, so one success proves little. Each level gets 2 x 60 rolls by table and 4
    // x 30 by drop tier, 240 in all.
    for (int level : {1, 10, 29, 30, 60, 99}) {
        for (int table : {0, 1})
            for (int i = 0; i < 60; ++i)
                EXPECT_TRUE(ItemDataStore::itemCreate(level, -1, -1, 0, table)) << level;
        for (int tier = 1; tier <= 4; ++tier)
            for (int i = 0; i < 30; ++i)
                EXPECT_TRUE(ItemDataStore::itemCreateWithDrop(level, 0, tier))
                    << level << " " << tier;
    }
}

TEST_F(RulesOnMasterData, HitCountsStayInTheTunedBand)
{
    bool report = std::getenv("SABLECREST_BALANCE_REPORT") != nullptr;
    if (report)
        std::printf("dungeon lv  hero(atk/def/hp)  enemy(atk/def/hp)  hits:kill enemy  "
                    "hits:kill hero  boss hits  gold/kill\n");
    for (const auto& dungeon : StageDataStore::getDungeonAll()) {
        if (dungeon->getInt("map") >= 100)
            continue;
        int level = dungeon->getInt("lv_max");
        auto hero = equippedHero("paladin", level, 1);
        // With ten floors the last index is 9 for the boss and 8 for the ordinary floor, so a
        // dungeon needs at least two floors for this to work.
        int last = dungeon->getInt("floor") - 1;
        auto roster = StageDataStore::getEnemy(dungeon, last - 1); // an ordinary floor
        auto bossRoster = StageDataStore::getEnemy(dungeon, last);
        ASSERT_FALSE(roster.empty());
        double toKill = 0, toDie = 0, gold = 0;
        for (const auto& enemy : roster) {
            toKill += hitsToKill(hero, enemy);
            toDie += hitsToKill(enemy, hero);
            gold += CharacterDataStore::getEnemyGold(enemy, dungeon);
        }
        // These become averages per enemy; the assertion above keeps the divisor from being zero.
        // The report prints the stats of the first enemy only, beside averages over the whole
        // roster.
        toKill /= roster.size();
        toDie /= roster.size();
        gold /= roster.size();
        double bossHits = hitsToKill(hero, bossRoster.front());
        if (report)
            std::printf(
                "%7s %3d  %5d/%4d/%5d  %5d/%4d/%6d  %15.1f  %14.1f  %9.1f  %9.1f\n",
                dungeon->getString("id").c_str(), level, CharacterDataStore::getAttack(hero),
                CharacterDataStore::getArmor(hero), CharacterDataStore::getMaxHP(hero),
                CharacterDataStore::getAttack(roster[0]), CharacterDataStore::getArmor(roster[0]),
                CharacterDataStore::getMaxHP(roster[0]), toKill, toDie, bossHits, gold);
        EXPECT_GE(toKill, 1.5) << dungeon->getString("id");
        EXPECT_LE(toKill, 12.0) << dungeon->getString("id");
        EXPECT_GE(toDie, 4.0) << dungeon->getString("id");
        // The boss bound moves with the ordinary enemies: if those take 4 hits on average, the
        // boss must take at least 12.
        EXPECT_GE(bossHits, 3 * toKill) << dungeon->getString("id");
    }
}

TEST_F(RulesOnMasterData, ANewPaladinCanBeatTheFirstFloors)
{
    auto dungeon = StageDataStore::getDungeonInfo("1");
    ASSERT_TRUE(dungeon);
    auto hero = CharacterDataStore::createClass("paladin", 1);
    CharacterDataStore::createCharacterEquip(hero, 0, false);
    // The bounds hold for each enemy alone, not for an average. At most 4 hits to kill against at
    // least 8 to die leaves the hero a twofold margin in a duel.
    for (const auto& enemy : StageDataStore::getEnemy(dungeon, 0)) {
        EXPECT_LE(hitsToKill(hero, enemy), 4.0);
        EXPECT_GE(hitsToKill(enemy, hero), 8.0);
    }
}

} // namespace

namespace {

// Every template a skill or an item effect reaches is filled in completely: a "$" left in a
// shown text means a placeholder the rules do not fill for that record.
TEST_F(RulesOnMasterData, SkillAndEffectTextsLeaveNoPlaceholder)
{
    for (int language : {GameContext::kLanguageJapanese, GameContext::kLanguageEnglish}) {
        // The text calls below take no language argument, so the language is set in the shared
        // pool before they run.
        GameDataPool::getInstance().setInt(language, "language");
        for (const auto& cls : CharacterDataStore::getClassIdList()) {
            auto hero = equippedHero(cls, 30, 0);
            auto table = GameContext::getInstance().getMasterData()->getData("SkillData." + cls);
            for (const auto& id : table->allKeys()) {
                auto skill = table->getData(id);
                if (skill->getInt("type") == 3)
                    continue;
                // Fresh vectors for each skill keep lines of an earlier skill from being checked
                // or reported under this id.
                std::vector<std::string> lines;
                std::vector<SkillDataStoreV2::TextColor> colours;
                SkillDataStoreV2::getSkillTextV2(hero, skill, lines, colours);
                if (std::getenv("SABLECREST_TEXT_REPORT") && skill->getInt("level") == 1)
                    for (const auto& line : lines)
                        std::printf("%s | %s\n", id.c_str(), line.c_str());
                for (const auto& line : lines) {
                    EXPECT_EQ(line.find('$'), std::string::npos) << id << ": " << line;
                    EXPECT_EQ(line.find("None"), std::string::npos) << id << ": " << line;
                }
            }
        }
        // An empty text fails too, so each id from 1 to 89 must yield some text in both languages.
        for (int id = 1; id <= 89; ++id) {
            std::string text = ItemDataStore::getValueString(12.5f, id);
            EXPECT_EQ(text.find('$'), std::string::npos) << id << ": " << text;
            EXPECT_FALSE(text.empty()) << id;
        }
    }
}

} // namespace

namespace {

// One pass through the first three dungeons pays for a second hero, before any item is sold.
TEST_F(RulesOnMasterData, TheFirstThreeDungeonsPayForANewHero)
{
    auto master = GameContext::getInstance().getMasterData();
    // The sum starts with the gold a new game gives, then adds each enemy of each floor once and
    // the act reward once per dungeon.
    double gold = master->getDouble("BalanceData.GameBalance.START_GOLD.value");
    for (const char* id : {"1", "2", "3"}) {
        auto dungeon = StageDataStore::getDungeonInfo(id);
        ASSERT_TRUE(dungeon) << id;
        for (int floor = 0; floor < dungeon->getInt("floor"); ++floor)
            for (const auto& enemy : StageDataStore::getEnemy(dungeon, floor))
                gold += CharacterDataStore::getEnemyGold(enemy, dungeon);
        gold += master->getInt("BalanceData.Reward.ACT.gold");
    }
    int cost = master->getInt("BalanceData.Shop.add_hero.cost");
    EXPECT_GE(gold, cost);
    // The window is relative to the price: at a cost of 1000 the total must lie between 1000 and
    // 4000, so changing either the price or the rewards can break it.
    EXPECT_LE(gold, 4 * cost) << "a new hero should still be a goal, not pocket money";
    if (std::getenv("SABLECREST_BALANCE_REPORT"))
        std::printf("gold after dungeons 1-3: %.0f (a new hero costs %d)\n", gold, cost);
}

} // namespace
