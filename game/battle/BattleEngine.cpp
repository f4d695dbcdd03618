// Building and starting a battle, the frame with the active-time model, speed, pause and exit.
#include "game/battle/BattleEngine.h"

#include "engine/base/Random.h"
#include "game/battle/BattleHost.h"
#include "game/battle/BattlePresenter.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/BattleLogicHelper.h"
#include "game/rules/characters/BuffData.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>
#include <cstdio>

namespace {

// A fighter with this buff type gains no gauge in updateStatus, but its buff timers still run
// there, so a timed freeze can wear off.
constexpr int kFreezeBuff = 4;
constexpr int kLaunchBase = 80;
constexpr int kLaunchStep = 6;
constexpr int kStartHeal = 9999;
constexpr int kFirstFloorHeal = 99999;

// One BattlePresenter is shared by all engines without views. It is built on first use and lives
// until the program ends, so the pointer an engine keeps to it stays valid.
BattlePresenter& nullPresenter()
{
    static BattlePresenter none;
    return none;
}

} // namespace

BattleEngine::BattleEngine() : presenter_(&nullPresenter()) {}

BattleEngine::~BattleEngine() = default;

void BattleEngine::setPresenter(BattlePresenter* presenter)
{
    // Null is never stored, so the rest of the engine calls presenter_ without a check.
    presenter_ = presenter ? presenter : &nullPresenter();
}

BattleHost& BattleEngine::host() const
{
    return BattleHost::get();
}

// Fills the skill bar from the party alone, then adds the carried minions to the same list and
// hands everybody to startBattle. The order matters: a minion added before the skill loop would
// get a button too.
void BattleEngine::init(bool firstBattle)
{
    GameDataPool& pool = GameDataPool::getInstance();
    firstBattle_ = firstBattle;
    buffInterval_ =
        GameContext::getInstance().getStValue("BalanceData.BattleBalance.BUFF_INTERVAL.value");
    pool.clearAutoSellItem();
    // performV2Start plays this skill for an actor that has no "use_skill" of its own.
    normalAttack_ = SkillDataStoreV2::getSkill("basic", "normal_attack");

    std::vector<DataModelPtr> players = pool.getCurrentParty();
    for (const DataModelPtr& hero : players) {
        std::vector<DataModelPtr> super = SkillDataStoreV2::getActiveSuperSkill(hero);
        DataModelPtr skill = super.empty() ? SkillDataStoreV2::getSkill("basic", "empty")
                                           : super.front();
        // Each button keeps its charge on a record of its own: the placeholder is a copy (the
        // master data's record is shared by every hero without a super skill), and without
        // even the placeholder an empty record stands in (it acts as a plain attack).
        if (super.empty()) {
            skill = skill ? skill->clone() : DataModel::create();
        }
        // The two lists run in parallel: skillOwners_[i] is the hero whose button holds
        // skillList_[i], so both must grow together.
        skillList_.push_back(skill);
        skillOwners_.push_back(hero);
    }
    initSkillList();

    if (DataModelPtr minions = pool.getData("battle_minion")) {
        minions->forEach([&players](const auto& key, const DataValuePtr& value) {
            if (value && value->isModel() && value->modelValue()) {
                players.push_back(value->modelValue());
            }
        });
    }
    startBattle(players, StageDataStore::getEnemyWithCurrentDungeon());
    updateView();
}

// A fighter enters its side's list only once it has a slot, so all later walks over players_ and
// enemies_ meet fighters with a view only.
void BattleEngine::placeFighter(const DataModelPtr& fighter, bool playerSide)
{
    int slot = slots_.take(fighter, playerSide);
    if (slot < 0) {
        return;
    }
    (playerSide ? players_ : enemies_).push_back(fighter);
    presenter_->onFighterPlaced(fighter, playerSide, slot);
}

// The order in which a side is gathered decides who gets the slots: party, carried minions, then
// extra minions. With 4 heroes, 9 carried and 3 extra minions, 16 in all, the last two extra
// minions stay out.
void BattleEngine::startBattle(const std::vector<DataModelPtr>& players,
                              const std::vector<DataModelPtr>& enemies)
{
    speed_ = getSavedSpeed();
    std::vector<DataModelPtr> side;
    for (const DataModelPtr& player : players) {
        if (player) {
            side.push_back(player);
        }
    }
    if (firstBattle_) {
        // Walks players and not side, because push_back may move side's storage and break a loop
        // running over it.
        for (const DataModelPtr& player : players) {
            for (const DataModelPtr& minion : CharacterDataStore::getExtraSamonMinion(player)) {
                if (minion) {
                    side.push_back(minion);
                }
            }
        }
    }
    // A fighter beyond the 14th of its side finds no slot and takes no part: a fighter without
    // a view could neither step nor be shown hit.
    players_.clear();
    enemies_.clear();
    for (const DataModelPtr& player : side) {
        placeFighter(player, true);
    }
    for (const DataModelPtr& enemy : enemies) {
        if (enemy) {
            placeFighter(enemy, false);
        }
    }
    // Needs the filled lists, so it comes after the placing. The state changes to running only
    // after it, when gauges, keys and passives are ready.
    initBattleStatus();
    battleState_ = kStateRunning;
}

// The order counts: the setup of each fighter zeroes its gauge, and setLaunchActiveTime then
// writes the starting value over that zero. The passives follow, and the first battle's large heal
// comes after they are committed.
void BattleEngine::initBattleStatus()
{
    for (const DataModelPtr& player : players_) {
        initBattleStatusCharacter(player, 0);
    }
    for (const DataModelPtr& enemy : enemies_) {
        initBattleStatusCharacter(enemy, 1);
    }
    setLaunchActiveTime();
    checkPassiveBuff();
    commitPassiveBuff();
    if (!firstBattle_) {
        return;
    }
    for (const DataModelPtr& player : players_) {
        CharUtil::heal(player, kFirstFloorHeal);
    }
    for (const DataModelPtr& enemy : enemies_) {
        CharUtil::heal(enemy, kFirstFloorHeal);
    }
    for (const DataModelPtr& skill : skillList_) {
        // On the first battle each button starts half charged: a "bt_max_cooldown" of 30 gives a
        // charge of 15. Later battles skip this step.
        skill->setDouble(skill->getDouble("bt_max_cooldown") * 0.5, "bt_prog_cooldown");
    }
}

// The records outlive a battle, so a skill readied earlier is removed first; initActiveTime may
// then ready a new one, which a later removal would lose. Buffs are emptied only on the first
// battle, so otherwise a fighter keeps those already on its record.
void BattleEngine::initBattleStatusCharacter(const DataModelPtr& fighter, int isEnemy)
{
    fighter->remove("use_skill");
    fighter->setString(createTempKey(), "bt_identify");
    fighter->setInt(isEnemy, "is_enemy");
    initActiveTime(fighter);
    if (firstBattle_) {
        fighter->setData(DataModel::create(), "buff");
        CharUtil::heal(fighter, kStartHeal);
    }
}

// Empties the gauge and, for a fighter that is not a play hero, rolls whether its next turn uses a
// skill. It runs at battle start and again in releaseActor after a turn, so each turn gets a fresh
// roll.
void BattleEngine::initActiveTime(const DataModelPtr& fighter)
{
    fighter->setDouble(0.0, "bt_active");
    if (CharUtil::isPlayHero(fighter)) {
        return;
    }
    DataModelPtr skill = CharacterDataStore::getEnemyUseSkill(fighter);
    if (!skill) {
        return;
    }
    char path[96];
    std::snprintf(path, sizeof(path), "BalanceData.BattleBalance.SKILL_USE_RATE_%d.value",
                  skill->getInt("use_rate"));
    float percent = GameContext::getInstance().getStValue(path);
    // The rate is a percentage, scaled to parts of 10000 so that two decimals survive the cast to
    // int: 12.5 becomes 1250 out of 10000.
    if (BaseUtility::randomChallenge(static_cast<int>(percent * 100), 10000)) {
        fighter->setData(skill, "use_skill");
    }
}

// Draws the fighters of both sides in random order, without repeats, and gives each a lower start
// than the one before: 80, 74, 68 and so on, plus its own bonus. The 15th drawn starts from -4,
// which only means a longer wait. A start of 100 or more queues the fighter at the first update,
// unless it is dead.
void BattleEngine::setLaunchActiveTime()
{
    std::vector<DataModelPtr> pool = players_;
    pool.insert(pool.end(), enemies_.begin(), enemies_.end());
    int base = kLaunchBase;
    Random& random = Random::getInstance();
    while (!pool.empty()) {
        int index = random.nextInt(0, static_cast<int>(pool.size()) - 1);
        DataModelPtr fighter = pool[index];
        // Erasing works on the local copy, so the order of players_ and enemies_ stays as placed.
        pool.erase(pool.begin() + index);
        fighter->setDouble(
            static_cast<double>(CharacterDataStore::getFirstAttackBonus(fighter) + base),
            "bt_active");
        base -= kLaunchStep;
    }
}

// The counter goes up before use, so the first key is "battle_char_1". Keys are unique within one
// engine only, as each engine counts from zero.
std::string BattleEngine::createTempKey()
{
    ++charCounter_;
    char key[32];
    std::snprintf(key, sizeof(key), "battle_char_%d", charCounter_);
    return key;
}

float BattleEngine::getSavedSpeed()
{
    return GameDataPool::getInstance().getInt(kSpeedKey, 1) == 2 ? 2.0f : 1.0f;
}

void BattleEngine::toggleSpeed()
{
    GameDataPool::getInstance().setInt(getSavedSpeed() == 2.0f ? 1 : 2, kSpeedKey);
    // Read back from the store, so the running speed and the saved choice cannot differ.
    speed_ = getSavedSpeed();
}

// While held, advanceBattleTime still moves the timeline and refreshes the views, but gauges, buff
// timers and new actions stand still.
void BattleEngine::holdForTutorial()
{
    battleState_ = kStateTutorial;
}

void BattleEngine::releaseTutorial()
{
    // Only a held battle goes back to running; otherwise a late release could restart one that has
    // ended.
    if (battleState_ == kStateTutorial) {
        battleState_ = kStateRunning;
    }
}

void BattleEngine::advance(float dt)
{
    advanceBattleTime(dt * speed_);
}

void BattleEngine::advanceBattleTime(float dt)
{
    if (paused_) {
        return;
    }
    // The steps' chains first, then the gauges: the order the frame has always had.
    timeline_.advance(dt);
    // The limit applies after the speed factor and not to the timeline: at x2 a real frame of 0.08
    // seconds moves the timeline by 0.16 but the gauges by 0.1.
    dt = std::min(dt, kMaxFrameSeconds);
    // In the end-skills state the gauges stay still, yet performAction must go on running to empty
    // the queue that checkBattleEndSkill filled.
    if (battleState_ == kStateRunning || battleState_ == kStateEndSkills) {
        battleTime_ += dt;
        if (battleState_ == kStateRunning) {
            updateStatus(dt, false);
        }
        if (!inAction_) {
            performAction();
        }
    }
    updateView();
}

int BattleEngine::getActionQueueCount(const DataModelPtr& fighter) const
{
    return actionQueue_.getCount(fighter);
}

void BattleEngine::updateStatus(float dt, bool flag)
{
    float interval = buffInterval_;
    // Decided once before the walk, so all fighters visited in this frame get their interval buffs
    // or none do. The timer is reset only after both sides are done.
    bool tick = intervalTimer_ > interval;
    bool anyGain = false;
    for (const std::vector<DataModelPtr>* side : {&players_, &enemies_}) {
        // A copy: a fighter's regeneration never changes the lists, but setActionAttack may
        // read them.
        for (const DataModelPtr& fighter : *side) {
            // A queued or acting fighter is skipped whole: it gains no gauge, and its buffs do not
            // count down either. This also keeps it from being queued twice.
            if (CharUtil::isDead(fighter) || getActionQueueCount(fighter) >= 1) {
                continue;
            }
            float gain = 0.0f;
            if (!BuffData::enableBuff(fighter, kFreezeBuff)) {
                float speed = static_cast<float>(CharacterDataStore::getSpeed(fighter));
                // Speed 100 fills 38 points per battle second, so an empty gauge takes about 2.6
                // seconds; a step of 0.1 seconds adds 3.8.
                gain = static_cast<float>(static_cast<double>(speed) * 0.38) * dt;
            }
            anyGain = anyGain || gain > 0.0f;
            if (tick) {
                // The number's jump is drawn whether or not anybody shows it, so battles with
                // and without views draw the same random sequence.
                BattleLogicHelper::updateTimeIntervalBuff(
                    fighter, dt, [this, fighter](int amount, bool heal) {
                        auto jumpX =
                            static_cast<float>(-30.0 + 60.0 * Random::getInstance().nextReal());
                        presenter_->onDamageNumber(fighter, amount, heal ? 1 : 0, jumpX);
                    });
            }
            double active = fighter->getDouble("bt_active") + gain;
            fighter->setDouble(active, "bt_active");
            if (active >= 100.0) {
                actionQueue_.append(fighter);
                // What goes beyond 100 is dropped, so a fighter reaching 103.8 has no head start
                // on its next turn.
                fighter->setDouble(100.0, "bt_active");
                setActionAttack(fighter);
            }
            if (DataModelPtr buffs = fighter->getData("buff")) {
                runBuffTimers(*buffs, dt);
            }
        }
    }
    updateSkillTime(dt);
    sinceActionStart_ += dt;
    if (intervalTimer_ > interval) {
        intervalTimer_ = 0.0f;
    }
    intervalTimer_ += dt;
    trackStall(dt, anyGain);
}

void BattleEngine::runBuffTimers(DataModel& buffs, float dt)
{
    // Timed buffs count down; a buff whose time runs out goes (one without a time stays).
    // The ones that go are removed after the walk, which must not change the map.
    expiredBuffs_.clear();
    buffs.forEach([this, dt](std::string_view key, const DataValuePtr& value) {
        const DataModelPtr& buff = value->modelValue();
        double left = buff ? buff->getDouble("limit_time") : 0.0;
        if (left <= 0.0) {
            return;
        }
        left -= dt;
        if (left > 0.0) {
            buff->setDouble(left, "limit_time");
        } else {
            // Stores a string of its own, since the key passed in is only a view and the removal
            // below happens after the walk.
            expiredBuffs_.emplace_back(key);
        }
    });
    for (const std::string& key : expiredBuffs_) {
        buffs.remove(key);
    }
}

// Counts battle seconds in which no gauge moved and nothing was queued or playing; a single gain
// by anyone starts the count again. As a step is at most 0.1 seconds, reaching the limit takes at
// least about 600 updates.
void BattleEngine::trackStall(float dt, bool anyGain)
{
    if (anyGain || inAction_ || !actionQueue_.empty()) {
        stallTime_ = 0.0f;
        return;
    }
    stallTime_ += dt;
    if (stallTime_ < kStallLimitSeconds) {
        return;
    }
    // Nobody can ever act again: the player side has not won, so the floor is lost.
    battleResult_ = 0;
    battleState_ = kStateEnded;
    actionQueue_.clear();
    setNextBattle();
}

// Chooses by priority: a skill already readied, then the primary skill, then a plain attack if a
// foe is alive. If a primary skill's id finds no record, the plain attack is tried.
void BattleEngine::setActionAttack(const DataModelPtr& fighter)
{
    if (fighter->has("use_skill")) {
        return;
    }
    std::string primary = fighter->getString("skill.primary");
    if (!primary.empty()) {
        if (DataModelPtr skill = SkillDataStoreV2::getSkill(fighter->getString("class"), primary)) {
            fighter->setInt(kActionSkill, "bt_action");
            fighter->setData(skill, "use_skill");
            return;
        }
    }
    // The result is only tested for null; the real targets are picked by selectTarget when the
    // action plays.
    if (CharUtil::getAliveSelect(foesOf(fighter), CharUtil::kSelectRandom)) {
        fighter->setInt(kActionAttack, "bt_action");
    }
}

const std::vector<DataModelPtr>& BattleEngine::friendsOf(const DataModelPtr& fighter) const
{
    return CharUtil::isEnemy(fighter) ? enemies_ : players_;
}

// Sides are relative to the fighter: for an enemy, the foes are players_. The reference is to the
// live list, so a caller that changes the sides while walking it needs a copy.
const std::vector<DataModelPtr>& BattleEngine::foesOf(const DataModelPtr& fighter) const
{
    return CharUtil::isEnemy(fighter) ? players_ : enemies_;
}

void BattleEngine::updateView()
{
    presenter_->onUpdateView();
}

// The keys sit on records that outlive the turn. A "use_skill" left behind would make
// setActionAttack return early and repeat the old skill.
void BattleEngine::stripActionKeys(const DataModelPtr& fighter) const
{
    for (const char* key : {"use_skill", "bt_action", "target_type", "target_obj", "bt_targets"}) {
        fighter->remove(key);
    }
}

// --- exit ------------------------------------------------------------------------------------

void BattleEngine::requestExit()
{
    std::weak_ptr<int> alive = alive_;
    host().confirmExit([this, alive](bool leave) {
        // The weak pointer is tested first because ended_ is a member and may be read only while
        // the engine exists. ended_ covers a battle that finished while the question was open.
        if (!alive.lock() || !leave || ended_) {
            return;
        }
        if (requireSendScore()) {
            sendRankingScore(nullptr);
        } else {
            this->leave();
        }
    });
}

void BattleEngine::leave()
{
    if (ended_) {
        return;
    }
    // Set before the host is called, so a call that comes back into leave does nothing.
    ended_ = true;
    host().endBattle(2);
}
