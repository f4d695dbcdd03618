#pragma once
// One automatic battle on one dungeon floor, without a screen: the player side (the current
// party, then carried, extra and summoned minions) against one enemy group. Every fighter fills
// an active-time gauge at a rate given by its speed and joins the action queue when it is full;
// the queue head acts (a normal attack, its primary skill, a readied enemy skill or a super
// skill fired from the skill bar). An action is a chain of timed steps on the battle's own
// timeline; the logic moves on only in their continuations, so at most one action is in
// progress (inAction).
//
// The engine keeps its own time: advance(dt) moves the timeline, the gauges, buff timers and
// skill charges by dt times its speed (x1 or x2); paused, it does not move at all. Views hear
// what happened through a BattlePresenter (the null presenter, BattlePresenter itself, when
// none is set) and never call back; what the battle needs from the app (sounds, texts, the
// run's points, the hand-over of the result, rewards) comes through the installed BattleHost.
// Every random draw, also those only a view shows, is made here in the same order with or
// without views, so a seeded battle ends the same way on screen, in a test and in the
// simulator. "Has a view" in the rules below means "was given a field slot": each side has 14
// slots; a fighter beyond the 14th of its side takes no part in the battle.
//
// Fighters are the character records themselves, shared with the save document: hit points,
// buffs and experience change the saved heroes in place. Transient keys written on them:
// "bt_active" (gauge), "bt_identify", "is_enemy", "use_skill", "bt_action" (and "target_type",
// "target_obj", "bt_targets", only removed).
//
// battleState: 0 not started, 1 running, 2 ended, 3 held by the first tutorial, 4 end-of-battle
// skills playing. One thread.
#include "game/battle/AttackResult.h"
#include "game/battle/BattleActionQueue.h"
#include "game/battle/BattleFieldSlots.h"
#include "game/battle/BattleTimeline.h"
#include "game/data/DataModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattleHost;
class BattlePresenter;

class BattleEngine
{
  public:
    static constexpr uint32_t kStateIdle = 0;
    static constexpr uint32_t kStateRunning = 1;
    static constexpr uint32_t kStateEnded = 2;
    static constexpr uint32_t kStateTutorial = 3;
    static constexpr uint32_t kStateEndSkills = 4;

    static constexpr int kActionAttack = 0;
    static constexpr int kActionSkill = 2;

    // A battle where no fighter gains any gauge (everybody frozen, speed 0, or nobody left who
    // can act) for this long, with nobody queued or acting, can never move again: it ends as a
    // loss instead of hanging the run. Freezes last seconds, so a real battle never reaches it.
    static constexpr float kStallLimitSeconds = 60.0f;
    // A frame longer than this (the app coming back from the background) counts as this long
    // for gauges and buff timers, so they do not leap.
    static constexpr float kMaxFrameSeconds = 0.1f;

    // The save-document key of the battle speed: 2 plays battles twice as fast; absent (older
    // saves) or any other value is normal speed.
    static constexpr const char* kSpeedKey = "battle_speed";
    static float getSavedSpeed();

    BattleEngine();
    ~BattleEngine();
    BattleEngine(const BattleEngine&) = delete;
    BattleEngine& operator=(const BattleEngine&) = delete;

    // The views; null restores the null presenter. Set before init to see the fighters placed.
    void setPresenter(BattlePresenter* presenter);
    BattlePresenter& presenter() const { return *presenter_; }

    // Builds the battle of the current floor (party, carried minions, the floor's enemies) and
    // starts it (battleState 1).
    void init(bool firstBattle);
    // Takes the two sides, places them and starts the battle (init does it; tests call it).
    void startBattle(const std::vector<DataModelPtr>& players,
                     const std::vector<DataModelPtr>& enemies);

    // Moves the battle on by dt real seconds at its speed. advanceBattleTime takes battle
    // seconds (the screen's clock already runs at the battle's speed).
    void advance(float dt);
    void advanceBattleTime(float dt);

    // --- speed and pause -----------------------------------------------------------------------
    float getSpeed() const { return speed_; }
    // The speed button: switches between x1 and x2 and keeps the choice in the save document.
    void toggleSpeed();
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    // The first tutorial holds a running battle until it is closed.
    void holdForTutorial();
    void releaseTutorial();
    // The exit button: asks the host, then leaves (or sends the ranking score first).
    void requestExit();

    // --- the active-time model (BattleEngine.cpp) ----------------------------------------------
    void updateStatus(float dt, bool flag);
    int getActionQueueCount(const DataModelPtr& fighter) const;
    void setActionAttack(const DataModelPtr& fighter);
    std::string createTempKey();
    void initBattleStatus();
    void initBattleStatusCharacter(const DataModelPtr& fighter, int isEnemy);
    void initActiveTime(const DataModelPtr& fighter);
    void setLaunchActiveTime();
    void updateView();

    // --- actions (BattleEngineAction.cpp) ------------------------------------------------------
    void performAction();
    void performV2Start();
    void performV2ActionOne();
    void performV2ActionOneEnd();
    std::vector<DataModelPtr> selectTarget(const DataModelPtr& actor, const DataModelPtr& record);
    void finishAction();
    void doFinishActions();
    void checkBattleEnd();
    void checkBattleEndSkill();

    // --- hits (BattleEngineAttack.cpp) ---------------------------------------------------------
    void performV2Attack(const DataModelPtr& attacker, const DataModelPtr& defender,
                         const DataModelPtr& record, std::function<void()> done);
    // The damage of one hit; writes the defender's "hp" and barrier charge. Needs no battle.
    static AttackResult commitAttackV2(const DataModelPtr& attacker, const DataModelPtr& defender,
                                       const DataModelPtr& record, int base);
    void playDamageEffect(const DataModelPtr& attacker, const DataModelPtr& defender,
                          AttackResult result, int damageEffect, bool critical,
                          const std::string& playSound, const std::string& damageSound,
                          std::function<void()> done);
    void performExecSkill(const DataModelPtr& attacker, const DataModelPtr& defender,
                          const DataModelPtr& record);

    // --- skills (BattleEngineSkills.cpp) -------------------------------------------------------
    void initSkillList();
    void updateSkillTime(float dt);
    static bool isAutoSkill(const DataModelPtr& user, const DataModelPtr& skill);
    void onUseSkillButton(const DataModelPtr& owner, const DataModelPtr& skill);
    void useSkillAction(const DataModelPtr& owner, const DataModelPtr& skill);
    void checkPassiveBuff();
    void commitPassiveBuff();
    void performTimeWarp(const DataModelPtr& actor, const DataModelPtr& target,
                         const DataModelPtr& record);
    void performTimeWarpSkill(const DataModelPtr& actor, const DataModelPtr& record);
    void performAddMinion(std::function<void()> done);
    void setNextBattleData();

    // --- the run (BattleEngineRun.cpp) ---------------------------------------------------------
    void defeatEnemy(const DataModelPtr& enemy);
    void addTreasureAction(const DataModelPtr& enemy, int rarity, const DataModelPtr& item);
    void setNextBattle();
    void setWinEffect(std::function<void()> done);
    void setClearEffect(std::function<void()> done);
    void setLoseEffect(std::function<void()> done);
    // Hands the result to the host, once.
    void endBattle();
    bool requireSendScore() const;
    void sendRankingScore(std::function<void()> done);

    // --- state, for views, the scene, the director and tests ----------------------------------
    bool isFirstBattle() const { return firstBattle_; }
    const std::vector<DataModelPtr>& getPlayers() const { return players_; }
    const std::vector<DataModelPtr>& getEnemies() const { return enemies_; }
    uint32_t getBattleState() const { return battleState_; }
    bool isInAction() const { return inAction_; }
    const BattleActionQueue& getActionQueue() const { return actionQueue_; }
    uint32_t getBattleResult() const { return battleResult_; }
    const std::vector<DataModelPtr>& getSkillList() const { return skillList_; }
    const std::vector<DataModelPtr>& getSkillOwners() const { return skillOwners_; }
    const BattleFieldSlots& getFieldSlots() const { return slots_; }
    bool hasView(const DataModelPtr& fighter) const { return slots_.hasView(fighter); }
    // Battle seconds since the battle started running (gauges moving or actions playing).
    double getBattleTime() const { return battleTime_; }
    bool isEnded() const { return ended_; }
    const BattleTimeline& getTimeline() const { return timeline_; }

  private:
    friend class BattleEngineTestAccess;

    void runSequence(std::vector<BattleTimeline::Step> steps) { timeline_.add(std::move(steps)); }
    BattleHost& host() const;
    const std::vector<DataModelPtr>& friendsOf(const DataModelPtr& fighter) const;
    const std::vector<DataModelPtr>& foesOf(const DataModelPtr& fighter) const;
    void placeFighter(const DataModelPtr& fighter, bool playerSide);
    void dispatchRecord(const DataModelPtr& actor, const DataModelPtr& record,
                        const std::vector<DataModelPtr>& targets);
    void dispatchTarget(const DataModelPtr& actor, const DataModelPtr& record,
                        const DataModelPtr& target, size_t index);
    void performHeal(const DataModelPtr& actor, const DataModelPtr& record,
                     const DataModelPtr& target, std::function<void()> done);
    void showHeal(const DataModelPtr& fighter, int value, bool silent, std::function<void()> done);
    void payActionTally();
    void releaseActor();
    void showResult();
    void walkOut();
    void trackStall(float dt, bool anyGain);
    void runBuffTimers(DataModel& buffs, float dt);
    // isAutoSkill for a button of the bar, with the level-1 id looked up once.
    bool isAutoSkillOnBar(const DataModelPtr& user, const DataModelPtr& skill);
    static bool firesByItself(const DataModelPtr& user, const std::string& levelOneId);
    void stripActionKeys(const DataModelPtr& fighter) const;
    // Leaves the battle with result 2 (left), once.
    void leave();

    // In the declared order of the battle's state.
    bool firstBattle_ = false;
    std::vector<DataModelPtr> players_;
    std::vector<DataModelPtr> enemies_;
    uint32_t battleState_ = kStateIdle;
    float intervalTimer_ = 0.0f;
    bool inAction_ = false;
    BattleActionQueue actionQueue_;
    int32_t finishStep_ = 0;
    std::vector<DataModelPtr> actionList_;
    std::vector<DataModelPtr> summonQueue_;
    float buffInterval_ = 0.0f;
    uint32_t battleResult_ = 0;
    int32_t actionExp_ = 0;
    uint32_t actionGold_ = 0;
    std::vector<DataModelPtr> skillList_;
    std::vector<DataModelPtr> skillOwners_;
    int32_t charCounter_ = 0;
    float sinceActionStart_ = 0.0f;
    std::vector<DataModelPtr> playerPassives_;
    std::vector<DataModelPtr> enemyPassives_;

    // Beyond the battle's state: the field slots, the views, the clock and the guards.
    BattleFieldSlots slots_;
    BattlePresenter* presenter_;
    BattleTimeline timeline_;
    DataModelPtr normalAttack_;
    float speed_ = 1.0f;
    bool paused_ = false;
    bool ended_ = false;
    float stallTime_ = 0.0f;
    double battleTime_ = 0.0;
    // Continuations handed to the host (rewards, the exit question) may come back after the
    // engine is gone; they hold this weakly and do nothing then.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<std::string> expiredBuffs_; // kept between frames to spare the allocation
    struct LevelOneId
    {
        DataModelPtr skill; // the button's record and the user it was looked up for
        DataModelPtr user;
        std::string id;
    };
    std::vector<LevelOneId> levelOneIds_;
};
