// Buff records, attaching them, their judgement and amounts, the interval step of
// regeneration and poison, and the character predicates.
#include "tests/characters/CharacterFixture.h"

#include "game/rules/characters/BattleLogicHelper.h"
#include "game/rules/characters/BuffData.h"
#include "game/rules/characters/CharUtil.h"

namespace {

using Store = CharacterDataStore;

// Checks buffs on plain character records: a template becomes a buff record, CharUtil attaches it
// under the character's "buff" entry with the numeric type as key, and the judgement, amount and
// interval functions read it back from there. The fixture supplies the master data and the
// makeCharacter and makeBuff helpers, so a test can set the few fields it needs. Records are
// handled through shared pointers, and several checks compare pointers to tell a shared record
// from a copy. The random source is shared too, which is why the judgement test seeds it before
// use.
class BuffTest : public CharacterFixture
{
};

TEST_F(BuffTest, BuffFromTemplate)
{
    // Zero for the value or the time means "take the template's": slow then gets 20 and 5 s. The
    // call with 45 and 2 below overrides both.
    DataModelPtr slow = BuffData::getBuffData("slow", 0, 0);
    ASSERT_NE(slow, nullptr);
    EXPECT_DOUBLE_EQ(slow->getDouble("value"), 20);
    EXPECT_DOUBLE_EQ(slow->getDouble("limit_time"), 5);
    EXPECT_DOUBLE_EQ(slow->getDouble("limit_max"), 5);

    DataModelPtr strong = BuffData::getBuffData("slow", 45, 2);
    EXPECT_DOUBLE_EQ(strong->getDouble("value"), 45);
    EXPECT_DOUBLE_EQ(strong->getDouble("limit_max"), 2);
    strong->setDouble(99, "value");
    EXPECT_DOUBLE_EQ(master_->getDouble("SkillData.buff.slow.value"), 20); // a copy

    DataModelPtr lasting = BuffData::getBuffData("atkup", 0, 0);
    // A buff without a time carries no limit_max key at all, so code must test for the key and not
    // for a zero.
    EXPECT_FALSE(lasting->has("limit_max"));

    EXPECT_EQ(BuffData::getBuffData("", 1, 1), nullptr);
    EXPECT_EQ(BuffData::getBuffData("unknown", 1, 1), nullptr);
}

// The type is the storage key, so a second buff of type 5 replaces the first instead of adding to
// it. Its strength is not compared.
TEST_F(BuffTest, OneBuffPerTypeTheNewestWins)
{
    DataModelPtr c = makeCharacter(100, 10, 10);
    DataModelPtr first = makeBuff(5, 10);
    DataModelPtr second = makeBuff(5, 20);
    CharUtil::addBuff(c, 5, first);
    CharUtil::addBuff(c, 5, second);
    EXPECT_EQ(CharUtil::getAllBuff(c).size(), 1u);
    EXPECT_EQ(CharUtil::getBuff(c, 5), second);
    EXPECT_TRUE(BuffData::enableBuff(c, 5));
    EXPECT_FALSE(BuffData::enableBuff(c, 6));
}

// Type 2 acts at once and leaves no record: its value is taken off bt_active, 50 - 30 = 20. The
// second one gives -10, so the stored gauge has no floor at 0.
TEST_F(BuffTest, GaugeBuffIsNeverStored)
{
    DataModelPtr c = makeCharacter(100, 10, 10);
    c->setDouble(50, "bt_active");
    CharUtil::addBuff(c, 2, makeBuff(2, 30));
    EXPECT_DOUBLE_EQ(c->getDouble("bt_active"), 20);
    EXPECT_FALSE(c->has("buff.2"));
    CharUtil::addBuff(c, 2, makeBuff(2, 30));
    EXPECT_DOUBLE_EQ(c->getDouble("bt_active"), -10);
}

// Code 3 reaches the whole allied side including the owner, 1 the foes and 4 the owner alone.
// Codes 0 and 2 attach the buff to nobody.
TEST_F(BuffTest, SideBuffsByTargetCode)
{
    DataModelPtr owner = makeCharacter(100, 10, 10);
    DataModelPtr ally = makeCharacter(100, 10, 10);
    DataModelPtr foe = makeCharacter(100, 10, 10);
    std::vector<DataModelPtr> allies = {owner, ally};
    std::vector<DataModelPtr> foes = {foe};
    struct Case
    {
        int target;
        bool owner;
        bool ally;
        bool foe;
    };
    const Case cases[] = {
        {3, true, true, false},   {1, false, false, true},  {4, true, false, false},
        {0, false, false, false}, {2, false, false, false},
    };
    for (const Case& c : cases) {
        for (const DataModelPtr& ch : {owner, ally, foe}) {
            // Without this, a buff from the row before would make a character look hit by the
            // present code.
            ch->remove("buff");
        }
        DataModelPtr buff = makeBuff(6, 10);
        BuffData::addBuff(buff, c.target, owner, allies, foes);
        EXPECT_EQ(CharUtil::getBuff(owner, 6) != nullptr, c.owner) << c.target;
        EXPECT_EQ(CharUtil::getBuff(ally, 6) != nullptr, c.ally) << c.target;
        EXPECT_EQ(CharUtil::getBuff(foe, 6) != nullptr, c.foe) << c.target;
    }
    // Since both allies hold the same record, a change to it made through one of them, such as to
    // its remaining time, shows on the other.
    BuffData::addBuff(makeBuff(6, 10), 3, owner, allies, foes);
    EXPECT_EQ(CharUtil::getBuff(owner, 6), CharUtil::getBuff(ally, 6)); // shared, not copied
}

TEST_F(BuffTest, JudgementOfABuff)
{
    DataModelPtr actor = makeCharacter(100, 10, 10);
    DataModelPtr target = makeCharacter(100, 10, 10);
    DataModelPtr boss = makeCharacter(100, 10, 10);
    // Option 1 marks the target as a boss.
    boss->setInt(1, "option");

    // A success rate of 0 means that no roll is needed, not that the buff fails. This is why it
    // holds on a boss, whereas a rate of 100 is refused there.
    DataModelPtr always = makeBuff(10, 0);
    EXPECT_TRUE(BattleLogicHelper::judgeBuff(actor, boss, always)); // rate 0 even on a boss

    DataModelPtr death = makeBuff(10, 0);
    death->setDouble(100, "success_rate");
    EXPECT_FALSE(BattleLogicHelper::judgeBuff(actor, boss, death));

    // 50 % succeeds exactly when the drawn integer is at most 4999: compare with the draws.
    DataModelPtr half = makeBuff(4, 0);
    half->setDouble(50, "success_rate");
    // The same seed is set twice: first to record 2000 draws, then to let judgeBuff consume the
    // same sequence. This works because each judgement takes one number from 1 to 10000; a further
    // draw inside judgeBuff would put the two runs out of step.
    Random::getInstance().seed(5);
    std::vector<int> draws;
    for (int i = 0; i < 2000; ++i) {
        draws.push_back(Random::getInstance().nextInt(1, 10000));
    }
    Random::getInstance().seed(5);
    for (int draw : draws) {
        EXPECT_EQ(BattleLogicHelper::judgeBuff(actor, target, half), draw <= 4999);
    }
}

// Value type 2 is a percentage of the character's HP, 10 % of 350 = 35, and type 1 a fixed amount.
// Type 0 and a missing buff both give 0.
TEST_F(BuffTest, BuffAmountByValueType)
{
    DataModelPtr c = makeCharacter(350, 10, 10);
    EXPECT_FLOAT_EQ(BattleLogicHelper::getBuffValue(c, makeBuff(11, 10, 2)), 35.0f);
    EXPECT_FLOAT_EQ(BattleLogicHelper::getBuffValue(c, makeBuff(11, 12.5, 1)), 12.5f);
    EXPECT_FLOAT_EQ(BattleLogicHelper::getBuffValue(c, makeBuff(11, 12.5, 0)), 0.0f);
    EXPECT_FLOAT_EQ(BattleLogicHelper::getBuffValue(c, nullptr), 0.0f);
}

TEST_F(BuffTest, PoisonNeverKillsAndRegenerationStopsAtTheMaximum)
{
    DataModelPtr c = makeCharacter(400, 10, 10);
    c->setInt(300, "hp");
    CharUtil::addBuff(c, 15, BuffData::getBuffData("poison", 0, 0));
    std::vector<std::pair<int, bool>> shown;
    auto view = [&shown](int amount, bool heal) { shown.push_back({amount, heal}); };
    // A freshly attached buff acts on the first step, even one as short as 0.016 s.
    BattleLogicHelper::updateTimeIntervalBuff(c, 0.016f, view);
    EXPECT_EQ(c->getInt("hp"), 1);
    // The callback gets the full 500, although the character lost only 299 points on the way from
    // 300 to 1.
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{500, false}}));

    // The poison must go first, or it would act in the same step as the regeneration.
    c->remove("buff");
    CharUtil::addBuff(c, 11, BuffData::getBuffData("regene", 0, 0)); // 10 % of 400
    // 390 + 40 would be 430, so HP stops at 400. The 40 reported also shows that the percentage is
    // of the maximum HP, since 10 % of 390 would be 39.
    c->setInt(390, "hp");
    shown.clear();
    BattleLogicHelper::updateTimeIntervalBuff(c, 0.016f, view);
    EXPECT_EQ(c->getInt("hp"), 400);
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{40, true}}));
    // The step also runs without a view callback.
    BattleLogicHelper::updateTimeIntervalBuff(c, 0.016f, nullptr);
    EXPECT_EQ(c->getInt("hp"), 400);
}

TEST_F(BuffTest, HealAndReset)
{
    DataModelPtr c = makeCharacter(200, 10, 10);
    c->setInt(0, "hp");
    // heal has no check for the dead: a character at 0 HP comes back to life with the healed
    // amount.
    CharUtil::heal(c, 50);
    EXPECT_EQ(c->getInt("hp"), 50);
    EXPECT_FALSE(CharUtil::isDead(c));
    CharUtil::heal(c, 1000);
    EXPECT_EQ(c->getInt("hp"), 200);

    CharUtil::addBuff(c, 4, makeBuff(4, 0));
    EXPECT_TRUE(CharUtil::isDebuffEnable(c));
    c->setInt(1, "hp");
    // resetBuffDead leaves this type 4 debuff in place, while resetAllBuff removes the whole
    // "buff" entry and also refills HP from 1 to 200.
    CharUtil::resetBuffDead(c);
    EXPECT_TRUE(CharUtil::isDebuffEnable(c));
    CharUtil::resetAllBuff(c);
    EXPECT_FALSE(c->has("buff"));
    EXPECT_EQ(c->getInt("hp"), 200);
}

TEST_F(BuffTest, ShieldCountAndTransformTime)
{
    DataModelPtr c = makeCharacter(100, 10, 10);
    // A character without buffs answers 0 to both questions, so callers need not look for the buff
    // first.
    EXPECT_EQ(BuffData::getShieldCount(c), 0);
    EXPECT_FLOAT_EQ(BuffData::getTransLimit(c), 0.0f);
    DataModelPtr barrier = makeBuff(0, 0);
    barrier->setInt(3, "count");
    CharUtil::addBuff(c, 0, barrier);
    DataModelPtr trans = makeBuff(1, 0);
    trans->setDouble(7.5, "limit_time");
    trans->setDouble(10, "limit_max");
    CharUtil::addBuff(c, 1, trans);
    EXPECT_EQ(BuffData::getShieldCount(c), 3);
    EXPECT_FLOAT_EQ(BuffData::getTransLimit(c), 7.5f);
    // The barrier has a count but no time limit, so it is left out of the list of timed buffs.
    EXPECT_EQ(CharUtil::getLimitTimeBuff(c), (std::vector<DataModelPtr>{trans}));
}

TEST_F(BuffTest, Predicates)
{
    // An empty record reads as 0 everywhere: no HP means dead, and without the NPC and is_minion
    // marks it counts as one of the player's heroes. The flags set below add up on this one
    // record, so the order of the checks matters.
    DataModelPtr c = DataModel::create();
    EXPECT_TRUE(CharUtil::isDead(c));
    EXPECT_TRUE(CharUtil::isMyHero(c));
    EXPECT_TRUE(CharUtil::isPlayHero(c));
    // The option value is a set of bits: 0x80 makes a boss, 0x02 does not.
    c->setInt(0x80, "option");
    EXPECT_TRUE(CharUtil::isBoss(c));
    c->setInt(0x02, "option");
    EXPECT_FALSE(CharUtil::isBoss(c));
    c->setInt(1, "is_minion");
    EXPECT_FALSE(CharUtil::isPlayHero(c));
    c->setInt(1, "NPC");
    EXPECT_FALSE(CharUtil::isMyHero(c));
    EXPECT_FALSE(CharUtil::isEnemy(nullptr));
    EXPECT_FALSE(CharUtil::isDead(nullptr));
    // The rate is a percentage, and a maximum of 0 gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(CharUtil::getHPRate(c), 0.0f); // maximum HP 0
    DataModelPtr half = makeCharacter(300, 1, 1);
    half->setInt(150, "hp");
    EXPECT_FLOAT_EQ(CharUtil::getHPRate(half), 50.0f);
}

// The second argument of getAliveSelect picks the rule: 0 takes a random living character, 1 the
// one with the lowest share of HP, and 2 finds nobody. Dead characters are passed over by both
// working rules.
TEST_F(BuffTest, PickingALivingCharacter)
{
    DataModelPtr a = makeCharacter(100, 1, 1);
    DataModelPtr b = makeCharacter(200, 1, 1);
    DataModelPtr dead = makeCharacter(100, 1, 1);
    dead->setInt(0, "hp");
    a->setInt(50, "hp");
    b->setInt(100, "hp");
    std::vector<DataModelPtr> list = {dead, a, b};

    EXPECT_EQ(CharUtil::getAliveSelect({dead}, 0), nullptr);
    EXPECT_EQ(CharUtil::getAliveSelect(list, 1), a); // same 50 %: the earlier one
    // b now has 99 / 200 = 49.5 % and beats a at 50 %, although a has fewer points. The share
    // counts, not the amount.
    b->setInt(99, "hp");
    EXPECT_EQ(CharUtil::getAliveSelect(list, 1), b);
    EXPECT_EQ(CharUtil::getAliveSelect(list, 2), nullptr);

    bool sawA = false;
    bool sawB = false;
    // A hundred picks between two living characters make it practically certain that each turns
    // up, while the dead one must not appear once.
    for (int i = 0; i < 100; ++i) {
        DataModelPtr pick = CharUtil::getAliveSelect(list, 0);
        EXPECT_NE(pick, dead);
        sawA = sawA || pick == a;
        sawB = sawB || pick == b;
    }
    EXPECT_TRUE(sawA && sawB);

    CharUtil::addBuff(b, 7, makeBuff(7, 0)); // taunt draws every single-target choice
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(CharUtil::getAliveSelect(list, 0), b);
    }
    EXPECT_EQ(CharUtil::getBuffCharacter(list, 7), (std::vector<DataModelPtr>{b}));
    // The dead are dropped and the others keep their order in the list.
    EXPECT_EQ(CharUtil::getAliveList(list), (std::vector<DataModelPtr>{a, b}));
}

TEST_F(BuffTest, PartyResetHealsAndClears)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr hero = Store::createClass("paladin", 5);
    // createClass does not store the hero, so it is added to the pool and then given a party place
    // by uid. resetAllBuffParty takes no argument and finds its characters through that party.
    pool.addHero(hero);
    pool.setPartyHero(hero->getString("uid"), 0);
    hero->setInt(1, "hp");
    CharUtil::addBuff(hero, 5, makeBuff(5, 10));
    CharUtil::resetAllBuffParty();
    EXPECT_FALSE(hero->has("buff"));
    EXPECT_EQ(hero->getInt("hp"), Store::getMaxHP(hero));
}

} // namespace
