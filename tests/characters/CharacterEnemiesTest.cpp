// Enemies: base stats, one enemy record with its variants, floor rosters, what an enemy is
// worth, and the NPC supporters.
#include "tests/characters/CharacterFixture.h"

#include "game/rules/characters/CharUtil.h"

#include <map>

namespace {

using Store = CharacterDataStore;

// Builds enemies, rosters and NPC supporters from the fixture's master data and compares them with
// numbers worked out by hand. Enemies come either one at a time through enemy(), which passes
// elite and rift itself, or as rosters that take the rift level from GameDataPool. That pool is
// shared state: a rift level set there changes the results of later calls, so the tests set it
// after their plain checks. The NPC tests further down put heroes into the same pool, let
// createNPCParty() fill the supporter places and read them back.
class CharacterEnemiesTest : public CharacterFixture
{
  protected:
    // createEnemy() wants an index into the enemy table, so the id is looked up first and the
    // tests do not depend on the order of the rows. An id that is not in the table gives null.
    static DataModelPtr enemy(const std::string& id, int level, int elite = 0, int rift = 0)
    {
        const auto& table = Store::getEnemyTable();
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].id == id) {
                return Store::createEnemy(static_cast<int>(i), level, elite, rift);
            }
        }
        return nullptr;
    }

    // Returned by value so that callers can index the result directly; an id that never came up
    // then reads as 0.
    static std::map<std::string, int> countIds(const std::vector<DataModelPtr>& roster)
    {
        std::map<std::string, int> counts;
        for (const DataModelPtr& e : roster) {
            ++counts[e->getString("id")];
        }
        return counts;
    }
};

TEST_F(CharacterEnemiesTest, BaseStatsByTier)
{
    // 37.5 loses its fraction. With the flag set the result is 111, three times the whole 37;
    // three times 37.5 would give 112.
    EXPECT_EQ(Store::getStatsEnemyBaseHP(10, 1, false), 37); // (40 - 2.5) x 1.0
    EXPECT_EQ(Store::getStatsEnemyBaseHP(10, 1, true), 111);
    EXPECT_EQ(Store::getStatsEnemyBaseAttack(10, 1, false), 30);
    EXPECT_EQ(Store::getStatsEnemyBaseAttack(10, 1, true), 45);
    EXPECT_EQ(Store::getStatsEnemyBaseArmor(10, 1, true), 10);
    // Tiers outside 1 ... 4 use the nearest growth row.
    EXPECT_EQ(Store::getStatsEnemyBaseHP(10, 5, false), Store::getStatsEnemyBaseHP(10, 4, false));
    EXPECT_EQ(Store::getStatsEnemyBaseAttack(10, 0, false), 30);
    // The fraction is cut, not rounded: 4.875 gives 4.
    EXPECT_EQ(Store::getStatsEnemyBaseHP(1, 4, false), 4); // (4 - 0.75) x 1.5 = 4.875
    // Armor growth above the attack share would go negative: HP stays at least 1.
    master_->getData("BalanceData.GrowData.enemy_tier1")->setDouble(100, "dfup");
    EXPECT_EQ(Store::getStatsEnemyBaseHP(10, 1, false), 1);
}

TEST_F(CharacterEnemiesTest, EnemyRecordVariants)
{
    // One enemy to build and what its record must hold. An hp of 0 means that the row checks only
    // drops and the elite mark, as for the lord.
    struct Case
    {
        const char* id;
        int level;
        int elite;
        int rift;
        int hp;
        int attack;
        int armor;
        int drops;
    };
    // The two wolves differ only in the rift: 63 x 2 = 126 HP and 60 x 1.5 = 90 attack, with armor
    // left at 10. The lord's drops multiply out as 6 x 2.5 x 4 = 60.
    const Case cases[] = {
        {"slime", 10, 0, 0, 37, 30, 10, 1},
        {"wolf", 10, 0, 0, 63, 60, 10, 2},      // HP +50 %, attack x 1.5, armor x 0.5
        {"wolf", 10, 0, 2, 126, 90, 10, 2},     // rift 2: HP x 2, attack + 50 %, armor unchanged
        {"king", 10, 0, 0, 98, 50, 20, 3},      // great boss only: doubled HP, plain attack, drops
        {"emperor", 10, 0, 0, 480, 72, 30, 10}, // boss and great boss
        {"lord", 40, 1, 0, 0, 0, 0, 60},        // elite boss: (2 + 4) x 2.5 x 4 drops
        {"dragon", 10, 1, 0, 48, 60, 30, 20},   // tier 5: no elite HP row, tier-4 stats
        {"weak", 1, 0, 0, 1, 3, 1, 1},          // HP -300 % stops at 1
    };
    for (const Case& c : cases) {
        DataModelPtr e = enemy(c.id, c.level, c.elite, c.rift);
        // A missing record ends the test here, since the lines below read from it.
        ASSERT_NE(e, nullptr) << c.id;
        if (c.hp) {
            EXPECT_EQ(e->getInt("hp"), c.hp) << c.id;
            // An enemy starts at full health, so both keys hold the same number.
            EXPECT_EQ(e->getInt("maxhp"), c.hp) << c.id;
            EXPECT_EQ(e->getInt("base_attack"), c.attack) << c.id;
            EXPECT_EQ(e->getInt("base_armor"), c.armor) << c.id;
        }
        EXPECT_EQ(e->getInt("drop_count"), c.drops) << c.id;
        EXPECT_EQ(e->getInt("is_elite"), c.elite) << c.id;
    }
}

TEST_F(CharacterEnemiesTest, EnemyRecordKeysAndSkills)
{
    DataModelPtr slime = enemy("slime", 7);
    EXPECT_EQ(slime->getString("class"), "enemy");
    EXPECT_EQ(slime->getString("name"), "Slime");
    EXPECT_EQ(slime->getString("image_info"), "slime");
    EXPECT_EQ(slime->getInt("exp"), 7);
    EXPECT_EQ(slime->getInt("gold"), 7);
    EXPECT_EQ(slime->getString("skill.primary"), "en_hit");
    // Null, not an empty record, when the enemy has no skill of its own to use.
    EXPECT_EQ(Store::getEnemyUseSkill(slime), nullptr);

    // The ghost draws on two sources: its tribe fills in what it lacks, and its own entry wins
    // where it has one. The skill it uses is that own one.
    DataModelPtr ghost = enemy("ghost", 3);
    EXPECT_EQ(ghost->getString("skill.primary"), "en_bite"); // from the tribe
    EXPECT_EQ(ghost->getString("skill_s"), "en_own");        // its own wins
    EXPECT_EQ(ghost->getString("skill_p"), "en_cold");
    ASSERT_NE(Store::getEnemyUseSkill(ghost), nullptr);
    EXPECT_EQ(Store::getEnemyUseSkill(ghost)->getString("id"), "en_own");

    // Keys without a value are left out of the record, so has() tells them apart from empty ones.
    EXPECT_FALSE(enemy("emperor", 3)->has("name"));
    EXPECT_FALSE(enemy("golem", 3)->has("skill"));
    // An index past the end or below zero, an empty id and an unknown id each give null instead of
    // a default enemy.
    EXPECT_EQ(Store::createEnemy(99, 1, 0, 0), nullptr);
    EXPECT_EQ(Store::createEnemy(-1, 1, 0, 0), nullptr);
    EXPECT_EQ(Store::createEnemyWithID("", 1, 0), nullptr);
    EXPECT_EQ(Store::createEnemyWithID("nobody", 1, 0), nullptr);
    EXPECT_EQ(Store::getTribeData(""), nullptr);

    DataModelPtr minion = Store::createMinion("wolf", 10);
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->getInt("is_minion"), 1);
    EXPECT_EQ(minion->getInt("is_elite"), 0);
    GameDataPool::getInstance().setInt(3, "rift_level");
    // 63 is the wolf's HP without a rift in the variants above, although the pool now says level
    // 3.
    EXPECT_EQ(Store::createMinion("wolf", 10)->getInt("hp"), 63); // never rift-scaled
    EXPECT_EQ(Store::createMinion("nobody", 10), nullptr);
}

TEST_F(CharacterEnemiesTest, RewardsOfAnEnemy)
{
    DataModelPtr dungeon = DataModel::create();
    // Taken as it stands, 0.5 would halve the wolf's 30 gold to 15; the expected 30 shows the
    // lower limit of 1 at work.
    dungeon->setDouble(0.5, "gold_adj"); // raised to 1
    dungeon->setDouble(2.0, "score_adj");
    DataModelPtr wolf = enemy("wolf", 10);
    EXPECT_EQ(Store::getEnemyGold(wolf, dungeon), 30); // 10 x 2 x 1.5
    EXPECT_EQ(Store::getEnemyGold(enemy("devil", 10), nullptr), 105);
    EXPECT_EQ(Store::getEnemyGold(enemy("slime", 1), nullptr), 1);
    // The dungeon's score factor of 2 doubles the plain 20; without a dungeon no factor applies.
    EXPECT_EQ(Store::getEnemyScore(wolf, dungeon), 40);
    EXPECT_EQ(Store::getEnemyScore(wolf, nullptr), 20);
    EXPECT_EQ(Store::getEnemyExp(wolf, 50), 1);
    EXPECT_EQ(Store::getItemDropCount(wolf), 2);
    // A record without a drop count still counts as one drop.
    EXPECT_EQ(Store::getItemDropCount(DataModel::create()), 1);

    setBalance("GameBalance", "GOLD_RATE", 0.1);
    EXPECT_EQ(Store::getEnemyGold(enemy("slime", 1), nullptr), 1); // never below 1
    // The rate goes back to 1.5 because the rift checks below build on the wolf's 30 gold.
    setBalance("GameBalance", "GOLD_RATE", 1.5);

    // The rift is read from the pool at the time of the call: this wolf was made without one, yet
    // it now pays 30 x 1.2 = 36 gold and 40 x 2 = 80 score.
    GameDataPool::getInstance().setInt(2, "rift_level");
    EXPECT_EQ(Store::getEnemyGold(wolf, dungeon), 36);  // + 20 %
    EXPECT_EQ(Store::getEnemyScore(wolf, dungeon), 80); // + 100 %
}

TEST_F(CharacterEnemiesTest, RosterQuotaAndRetryBudget)
{
    // Group 64 holds the tier-4 titan and the tier-1 imp; below level 40 one titan is allowed.
    std::vector<DataModelPtr> small = Store::createEnemys(39, 4, 20, 64, 0);
    ASSERT_EQ(small.size(), 20u);
    EXPECT_EQ(countIds(small)["titan"], 1);

    // The 99 redraws are for the whole roster: once spent, titans come through.
    std::vector<DataModelPtr> large = Store::createEnemys(39, 4, 400, 64, 0);
    EXPECT_GT(countIds(large)["titan"], 50);

    // Only tier-4 candidates: the first is placed normally, the rest after the budget.
    std::vector<DataModelPtr> titans = Store::createEnemys(39, 4, 3, 32, 0);
    EXPECT_EQ(countIds(titans)["titan"], 3);

    // From level 75 three titans fit without redraws.
    EXPECT_LE(countIds(Store::createEnemys(80, 4, 20, 64, 0))["titan"], 3);
    EXPECT_GE(countIds(Store::createEnemys(80, 4, 40, 64, 0))["titan"], 3);
}

TEST_F(CharacterEnemiesTest, RosterCandidatesLevelsAndElites)
{
    // With no candidate in the group the roster is empty, not filled from elsewhere.
    EXPECT_TRUE(Store::createEnemys(10, 4, 5, 256, 0).empty());
    // Tier above the highest is never drawn (the tier-5 dragon in group 8).
    EXPECT_TRUE(Store::createEnemys(10, 4, 5, 8, 0).empty());

    // Enemies come at the given level or one below it. Sixty draws make it all but certain that
    // both turn up.
    std::map<int, int> levels;
    for (const DataModelPtr& e : Store::createEnemys(10, 1, 60, 1, 0)) {
        ++levels[e->getInt("level")];
        EXPECT_EQ(e->getString("id"), "slime");
    }
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_GT(levels[9], 0);
    EXPECT_GT(levels[10], 0);
    // At level 3 the step down does not happen, so every enemy has the level asked for.
    for (const DataModelPtr& e : Store::createEnemys(3, 1, 10, 1, 0)) {
        EXPECT_EQ(e->getInt("level"), 3);
    }

    // The rate is set so high that chance no longer decides; what holds the elites back is the
    // last argument, 1 of 6 here and none in the loop after it.
    setBalance("GameBalance", "ELITE_ENCOUNT_RATE", 10001);
    int elites = 0;
    for (const DataModelPtr& e : Store::createEnemys(10, 1, 6, 1, 1)) {
        elites += CharUtil::isElite(e) ? 1 : 0;
    }
    EXPECT_EQ(elites, 1);
    for (const DataModelPtr& e : Store::createEnemys(10, 1, 6, 1, 0)) {
        EXPECT_FALSE(CharUtil::isElite(e));
    }

    // Unlike createMinion(), a roster does take the pool's rift level, and so its HP are doubled.
    GameDataPool::getInstance().setInt(2, "rift_level");
    for (const DataModelPtr& e : Store::createEnemys(3, 1, 3, 1, 0)) {
        EXPECT_EQ(e->getInt("hp"), 22); // 11 doubled
    }
}

// Supporter tests work through the pool alone: SetUp names the dungeon, partyOf() places the
// heroes, createNPCParty() chooses, and supporterNames() reads the three places.
class NpcPartyTest : public CharacterFixture
{
  protected:
    void SetUp() override
    {
        CharacterFixture::SetUp();
        GameDataPool::getInstance().setString("1", "dg_id");
    }

    // Heroes take the party places from 0 on in the order given. A class without a matching level
    // gets level 1, so most tests can leave the levels out.
    void partyOf(const std::vector<std::string>& classes, const std::vector<int>& levels = {})
    {
        GameDataPool& pool = GameDataPool::getInstance();
        for (size_t i = 0; i < classes.size(); ++i) {
            DataModelPtr hero = Store::createClass(classes[i], i < levels.size() ? levels[i] : 1);
            // The hero is added first and then placed by its uid, which is how the party refers to
            // it.
            pool.addHero(hero);
            pool.setPartyHero(hero->getString("uid"), static_cast<int>(i));
        }
    }

    // The result has three entries whatever was chosen, with an empty text for a free place, so a
    // whole party can be compared at once.
    std::vector<std::string> supporterNames()
    {
        std::vector<std::string> names;
        for (int k = 0; k < 3; ++k) {
            DataModelPtr npc = GameDataPool::getInstance().getSupporter(k);
            names.push_back(npc ? npc->getString("name") : "");
        }
        return names;
    }
};

TEST_F(NpcPartyTest, APriestLeadsWhenThePartyHasNone)
{
    partyOf({"paladin"});
    // The choice among the others is random, hence ten rounds and checks that hold for any draw:
    // an allowed name, and no one twice.
    for (int round = 0; round < 10; ++round) {
        Store::createNPCParty();
        std::vector<std::string> names = supporterNames();
        EXPECT_EQ(names[0], "Eve"); // the last priest definition
        for (int k = 1; k < 3; ++k) {
            EXPECT_TRUE(names[k] == "Alan" || names[k] == "Bea" || names[k] == "Dan") << names[k];
        }
        EXPECT_NE(names[1], names[2]);
    }
    EXPECT_EQ(GameDataPool::getInstance().getSupporter(0)->getInt("NPC"), 1);
}

// Supporters never stand above the party's strongest hero nor above the dungeon's lowest
// level (10 in the fixture): a weak hero is not carried through a dungeon above it.
TEST_F(NpcPartyTest, SupportersComeAtTheLowerOfTheDungeonAndTheStrongestHero)
{
    struct Case
    {
        std::vector<int> levels;
        int supporters;
    };
    // Each row is the smaller of 10 and the highest hero level: {7, 3} gives 7, {25, 2} gives 10.
    const std::vector<Case> cases = {
        {{1}, 1},       // a new hero
        {{7, 3}, 7},    // the strongest hero counts
        {{10}, 10},     // at the dungeon's lowest level
        {{25, 2}, 10},  // never above the dungeon's lowest level
    };
    for (const Case& c : cases) {
        // Heroes of the row before would count as the strongest, so the pool is emptied. That also
        // drops the dungeon id, which has to be set again.
        GameDataPool::getInstance().clear();
        GameDataPool::getInstance().setString("1", "dg_id");
        partyOf(std::vector<std::string>(c.levels.size(), "paladin"), c.levels);
        Store::createNPCParty();
        for (int k = 0; k < 3; ++k) {
            DataModelPtr npc = GameDataPool::getInstance().getSupporter(k);
            ASSERT_NE(npc, nullptr) << k;
            EXPECT_EQ(npc->getInt("level"), c.supporters) << "party led at " << c.levels[0];
        }
    }
}

TEST_F(NpcPartyTest, APartyWithAPriestGetsNoPriest)
{
    partyOf({"priest", "mage"});
    Store::createNPCParty();
    std::vector<std::string> names = supporterNames();
    // The places are filled in random order; sorting leaves only the question of who came.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alan", "Bea", "Dan"}));
}

TEST_F(NpcPartyTest, AFullPartyNeedsNoSupporters)
{
    // Four heroes fill the party, so not even the first supporter place is taken.
    partyOf({"paladin", "paladin", "mage", "priest"});
    Store::createNPCParty();
    EXPECT_EQ(GameDataPool::getInstance().getSupporter(0), nullptr);
}

TEST_F(NpcPartyTest, FewDefinitionsLeaveTheOtherPlacesEmpty)
{
    partyOf({"priest"});
    DataModelPtr definitions = master_->getData("CharacterData.NPC");
    // The party has its priest, so no priest is drawn, and without these two definitions only Alan
    // is left to choose.
    definitions->remove("n2");
    definitions->remove("n4");
    // A supporter left in the third place from before must be removed, not kept where no new one
    // is found.
    GameDataPool::getInstance().setData(DataModel::create(), "npc_2");
    Store::createNPCParty();
    EXPECT_EQ(supporterNames(), (std::vector<std::string>{"Alan", "", ""}));
    EXPECT_FALSE(GameDataPool::getInstance().has("npc_2"));
}

TEST_F(NpcPartyTest, NpcHeroFromItsDefinition)
{
    DataModelPtr definition = master_->getData("CharacterData.NPC.n1");
    DataModelPtr npc = Store::createNPC(12, definition);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->getString("name"), "Alan");
    EXPECT_EQ(npc->getString("skill.primary"), "pa_slash_1");
    EXPECT_FALSE(npc->has("skill.super_0"));
    EXPECT_EQ(npc->getInt("NPC"), 1);
    EXPECT_FALSE(CharUtil::isMyHero(npc));
    EXPECT_EQ(Store::getEquipItemList(npc).size(), 2u);
    // The two items exist only on the supporter; the player's bag stays empty.
    EXPECT_EQ(GameDataPool::getInstance().getItemCount(), 0); // not put into the bag

    DataModelPtr bare = Store::createNPC(1, master_->getData("CharacterData.NPC.n2"));
    EXPECT_FALSE(bare->has("skill"));
    DataModelPtr unknown = DataModel::create();
    // A definition whose class does not exist gives no hero at all.
    unknown->setString("nobody", "class");
    EXPECT_EQ(Store::createNPC(1, unknown), nullptr);
}

} // namespace
