// The skill bar's charges and their carry-over, firing by a press or by itself, time warps,
// summons and the action list's repeat cap.
#include "game/rules/skills/SkillDataStore.h"
#include "tests/battle/BattleHarness.h"

namespace {

// Checks skill rules on battles built from hand-made heroes, enemies and skills, mostly by setting
// a value and calling one battle method directly. BattleEngineTestAccess fills the skill bar with
// skills and owners paired by position. A skill's charge is stored in its own record as
// bt_prog_cooldown, while a character's gauge is bt_active on the character. What passes from
// floor to floor goes through the pool, under battle_cooldown and battle_minion.
class SkillsInBattleTest : public BattleHarness
{
  protected:
    static DataModelPtr superSkill(double cooldown)
    {
        // The charge is written into the skill record itself, so a bar with several positions
        // needs one record from here for each; a shared record would mean a shared charge.
        DataModelPtr skill = action(0, 100);
        skill->setString("fx_super", "id");
        skill->setString("fx_super", "name");
        skill->setInt(2, "type");
        skill->setInt(1, "level");
        skill->setDouble(cooldown, "cooldown");
        return skill;
    }
};

TEST_F(SkillsInBattleTest, ChargesAreHalfOnTheFirstFloorAndCarriedLaterWhenAboveZero)
{
    struct Case
    {
        bool first;
        bool carried;
        double expected0;
        double expected1;
    };
    // Position 0 carries 3 s, position 1 carries 0 (so it starts from 0 on a later floor).
    const Case cases[] = {{true, false, 5.0, 2.0}, {false, true, 3.0, 0.0}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first ? "first floor" : (c.carried ? "carried" : "nothing carried"));
        // The pool outlives a case, so the charges carried in the one before must be dropped
        // first.
        pool.remove("battle_cooldown");
        if (c.carried) {
            DataModelPtr carried = DataModel::create();
            // The keys are the positions in the skill bar, written as text.
            carried->setDouble(3.0, "0");
            carried->setDouble(0.0, "1");
            pool.setData(carried, "battle_cooldown");
        }
        DataModelPtr a = hero();
        DataModelPtr b = hero();
        BattleEngine battleEngine;
        BattleEngine* battle = &battleEngine;
        // Floor kind and skills must be in place before startBattle, which works out the starting
        // charges from them.
        BattleEngineTestAccess::setFirstBattle(*battle, c.first);
        BattleEngineTestAccess::setSkills(*battle, {superSkill(10), superSkill(4)}, {a, b});
        battle->startBattle({a, b}, {enemy()});
        EXPECT_DOUBLE_EQ(battle->getSkillList()[0]->getDouble("bt_prog_cooldown"), c.expected0);
        EXPECT_DOUBLE_EQ(battle->getSkillList()[1]->getDouble("bt_prog_cooldown"), c.expected1);
        EXPECT_DOUBLE_EQ(battle->getSkillList()[0]->getDouble("bt_max_cooldown"), 10.0);
    }
}

TEST_F(SkillsInBattleTest, ASecondPressFindsTheOwnerQueuedAndIsRefused)
{
    DataModelPtr a = hero();
    DataModelPtr b = hero();
    auto battle = start({a, b}, {enemy()});
    DataModelPtr skill = superSkill(10);
    // b is pressed first and becomes the head, a queues behind it, and a's second press changes
    // nothing: the queue stays at two.
    battle->onUseSkillButton(b, skill);
    battle->onUseSkillButton(a, skill);
    battle->onUseSkillButton(a, skill);
    // A reference to the live queue, so the last size check sees the state after the press for the
    // dead owner.
    const BattleActionQueue& queue = battle->getActionQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.at(0), b);
    EXPECT_EQ(queue.at(1), a) << "behind the head, never in front of it";
    EXPECT_EQ(a->getInt("bt_action"), BattleScene::kActionSkill);
    // Dead owners and presses outside the running state are ignored too.
    DataModelPtr c = hero();
    c->setInt(0, "hp");
    battle->onUseSkillButton(c, skill);
    EXPECT_EQ(queue.size(), 2u);
}

TEST_F(SkillsInBattleTest, ASuperSkillCostsItsChargeButNotTheGauge)
{
    DataModelPtr a = hero(1000, 10);
    auto battle = start({a}, {enemy(100000, 1)});
    DataModelPtr skill = superSkill(10);
    BattleEngineTestAccess::setSkills(*battle, {skill}, {a});
    // The skill is fully charged, the owner's gauge stands at a value easy to recognize, and the
    // foes are set so far back that none of them gets a turn while the action runs.
    skill->setDouble(10.0, "bt_prog_cooldown");
    a->setDouble(42.0, "bt_active");
    for (const DataModelPtr& c : battle->getEnemies()) {
        c->setDouble(-1000.0, "bt_active");
    }
    battle->onUseSkillButton(a, skill);
    ASSERT_TRUE(stepUntil([&] { return battle->isInAction(); }, 1.0f));
    ASSERT_TRUE(stepUntil([&] { return !battle->isInAction(); }, 5.0f));
    // Not exactly 0, because the spent charge begins to fill again in the frames stepped after the
    // action.
    EXPECT_LT(skill->getDouble("bt_prog_cooldown"), 0.1);
    // Had the skill used up the gauge as well, it would have fallen below 42 instead of growing
    // on.
    EXPECT_GT(a->getDouble("bt_active"), 42.0) << "the gauge went on from where it was";
}

TEST_F(SkillsInBattleTest, ARaisedPotionFiresByItselfBelowHalfHpWithItsItemEffect)
{
    // A potion skill of three levels in the paladin's table; the player raised it to level 3.
    DataModelPtr table = GameContext::getInstance().getMasterData()->getData("SkillData.paladin");
    for (int level = 1; level <= 3; ++level) {
        DataModelPtr record = superSkill(5);
        // Level 1 has the bare id and the higher levels add their number, as in h_postion_3, while
        // all three share one name. That leaves the level-3 record to be looked up by its own id.
        std::string id = level == 1 ? "h_postion" : "h_postion_" + std::to_string(level);
        record->setString(id, "id");
        record->setString("h_postion", "name");
        record->setInt(level, "level");
        table->setData(record, id);
    }
    DataModelPtr raised = SkillDataStoreV2::getSkill("paladin", "h_postion_3");
    ASSERT_TRUE(raised);

    DataModelPtr user = hero(1000);
    pool.addHero(user);
    user->setInt(77, "uid");
    pool.addHero(user);
    pool.setCurrentHero(77);
    ASSERT_EQ(pool.getCurrentHero(), user);

    struct Case
    {
        bool itemEffect;
        int hp;
        bool fires;
    };
    // The user has 1000 hp at most, so half is 500: 499 fires and exactly 500 does not. Without
    // the item's effect even 100 hp is not enough.
    const Case cases[] = {{true, 499, true}, {true, 500, false}, {false, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + (c.itemEffect ? " with" : " without"));
        // The same user serves every case, so the item of the case before has to come off.
        user->remove("slot_6");
        if (c.itemEffect) {
            user->setData(item(6, {{13, 1}}), "slot_6");
        }
        user->setInt(c.hp, "hp");
        EXPECT_EQ(BattleScene::isAutoSkill(user, raised), c.fires);
    }
}

TEST_F(SkillsInBattleTest, TimeWarpCapsAlliesAt100AndPushesFoesBelowZero)
{
    DataModelPtr mage = hero();
    DataModelPtr ally = hero();
    DataModelPtr foe = enemy();
    auto battle = start({mage, ally}, {foe});
    DataModelPtr warp = action(16, 30, 3);
    ally->setDouble(90.0, "bt_active");
    foe->setDouble(10.0, "bt_active");
    // The warp's value is 30. The ally goes from 90 to 120 and is held at 100; the foe goes from
    // 10 to -20, with no stop at 0, so it has to make up the loss before it can act.
    battle->performTimeWarp(mage, ally, warp);
    battle->performTimeWarp(mage, foe, warp);
    EXPECT_EQ(ally->getDouble("bt_active"), 100.0);
    EXPECT_EQ(foe->getDouble("bt_active"), -20.0);

    // The bar part: half the value to every other living owner's charge, never for enemies.
    DataModelPtr mine = superSkill(100);
    DataModelPtr theirs = superSkill(100);
    BattleEngineTestAccess::setSkills(*battle, {mine, theirs}, {mage, ally});
    // The foe's call comes first, while both charges are still 0, so any charge it gave by mistake
    // would show.
    battle->performTimeWarpSkill(foe, warp);
    EXPECT_EQ(theirs->getDouble("bt_prog_cooldown"), 0.0);
    battle->performTimeWarpSkill(mage, warp);
    EXPECT_EQ(mine->getDouble("bt_prog_cooldown"), 0.0);
    // Half of 30. The caster's own skill stays at 0, so a warp cannot charge itself.
    EXPECT_EQ(theirs->getDouble("bt_prog_cooldown"), 15.0);
}

TEST_F(SkillsInBattleTest, ASummonWithEveryPlayerSlotTakenAddsNobodyAndGoesOn)
{
    std::vector<DataModelPtr> players;
    for (int i = 0; i < 14; ++i) {
        players.push_back(hero());
    }
    auto battle = start(players, {enemy()}, false, true);
    DataModelPtr minion = CharacterDataStore::createMinion("m_skeleton", 1);
    ASSERT_TRUE(minion);
    BattleEngineTestAccess::summonQueue(*battle).push_back(minion);
    // Read after the start, since setting up the 14 players may already have counted.
    int placed = log->placed;
    bool done = false;
    // With no free slot the method must still call its continuation; otherwise the battle would
    // wait forever for a summon that cannot appear.
    battle->performAddMinion([&] { done = true; });
    EXPECT_TRUE(done) << "at once";
    EXPECT_EQ(battle->getPlayers().size(), 14u);
    EXPECT_EQ(log->placed, placed);
    for (int id : log->effects) {
        EXPECT_NE(id, 25);
    }
}

TEST_F(SkillsInBattleTest, AWonFloorCarriesChargesAndOnlyLivingMinions)
{
    DataModelPtr a = hero();
    DataModelPtr living = CharacterDataStore::createMinion("m_skeleton", 1);
    DataModelPtr fallen = CharacterDataStore::createMinion("m_skeleton", 1);
    ASSERT_TRUE(living && fallen);
    auto battle = start({a, living, fallen}, {enemy()});
    BattleEngineTestAccess::setSkills(*battle, {superSkill(10), superSkill(10)}, {a, a});
    battle->getSkillList()[0]->setDouble(2.5, "bt_prog_cooldown");
    // The minion falls only after the battle has begun, as in a real fight, so it is still among
    // the players when the carry-over is collected.
    fallen->setInt(0, "hp");
    battle->setNextBattleData();
    DataModelPtr charges = pool.getData("battle_cooldown");
    ASSERT_TRUE(charges);
    // Both positions are stored, also the one whose charge was not set here, so the positions on
    // the next floor still match.
    EXPECT_EQ(charges->count(), 2);
    EXPECT_DOUBLE_EQ(charges->getDouble("0"), 2.5);
    DataModelPtr minions = pool.getData("battle_minion");
    ASSERT_TRUE(minions);
    EXPECT_EQ(minions->count(), 1);
    // Stored under the minion's bt_identify, and the very same record: the pointers are compared,
    // not the contents.
    EXPECT_EQ(minions->getData(living->getString("bt_identify")), living);
}

TEST_F(SkillsInBattleTest, HeroesWithoutASuperSkillEachChargeTheirOwnPlaceholder)
{
    newGameInFirstDungeon();
    DataModelPtr other = CharacterDataStore::createClass("paladin", 1);
    pool.addHero(other);
    pool.setPartyHero(other->getString("uid"), 1);
    for (int slot = 0; slot < 2; ++slot) {
        pool.getPartyHero(slot)->remove("skill");
    }
    auto battle = BattleScene::fromScene(BattleScene::createScene(true));
    ASSERT_GE(battle->getSkillList().size(), 2u);
    // Two heroes falling back to one shared record would fill and spend the same charge.
    EXPECT_NE(battle->getSkillList()[0], battle->getSkillList()[1]);
    EXPECT_EQ(battle->getSkillList()[0]->getString("id"), "empty");
    // The battle writes bt_max_cooldown into the skills on its bar. The key's absence here shows
    // that each placeholder is separate from the record in the master data.
    EXPECT_FALSE(SkillDataStoreV2::getSkill("basic", "empty")->has("bt_max_cooldown"))
        << "the master data is left alone";
}

TEST_F(SkillsInBattleTest, AnActionCountFromATypoIsCappedAt99)
{
    DataModelPtr record = action(0, 10);
    for (int count : {0, 3, 99, 100, 2000000000}) {
        record->setInt(count, "count");
        // Counts are held between 1 and 99: 0 still gives one action, 3 and 99 stay, and 100 and
        // two billion both give 99. The largest value still fits an int, and building that many
        // entries before cutting the list would use up the memory.
        size_t expected = static_cast<size_t>(std::clamp(count, 1, 99));
        EXPECT_EQ(SkillDataStoreV2::getBattleActionList(hero(), record).size(), expected)
            << "count " << count;
    }
}

} // namespace
