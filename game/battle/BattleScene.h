#pragma once
// The battle screen: one BattleEngine (the battle itself, see there) under the scene graph.
// The scene forwards the engine's clock and the player's taps, owns the presenter that shows
// the battle (when the app installed a factory), the skill bar, the pause and speed buttons and
// the pause overlay, and holds keep-awake and the time scale while it is on screen. The
// members below that carry the battle's names are one-line forwarders to the engine.
//
// The scene's clock already runs at the battle's speed (the engine's time scale follows it, so
// views stay in step), so each frame gives the engine battle seconds. Main thread only.
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleEngine.h"

#include <memory>

class BattlePresenter;
class BattleScreenHold;
class BattleSkillLayer;
class Menu;
class MenuItemSprite;

class BattleScene : public Layer
{
  public:
    static constexpr uint32_t kStateIdle = BattleEngine::kStateIdle;
    static constexpr uint32_t kStateRunning = BattleEngine::kStateRunning;
    static constexpr uint32_t kStateEnded = BattleEngine::kStateEnded;
    static constexpr uint32_t kStateTutorial = BattleEngine::kStateTutorial;
    static constexpr uint32_t kStateEndSkills = BattleEngine::kStateEndSkills;
    static constexpr int kActionAttack = BattleEngine::kActionAttack;
    static constexpr int kActionSkill = BattleEngine::kActionSkill;
    static constexpr float kStallLimitSeconds = BattleEngine::kStallLimitSeconds;
    static constexpr float kMaxFrameSeconds = BattleEngine::kMaxFrameSeconds;
    static constexpr const char* kSpeedKey = BattleEngine::kSpeedKey;

    // A scene holding a new battle built by init (firstBattle).
    static ScenePtr createScene(bool firstBattle);
    // The battle inside a scene made by createScene; null for another scene.
    static std::shared_ptr<BattleScene> fromScene(const ScenePtr& scene);

    BattleScene();
    ~BattleScene() override;

    // Builds the presenter (when a factory is installed), the battle of the current floor and
    // the furniture. The frame loop begins when the entry transition has finished.
    bool init(bool firstBattle);

    BattleEngine& getEngine() { return engine_; }
    const BattleEngine& getEngine() const { return engine_; }
    BattlePresenter* getPresenter() const { return presenter_.get(); }
    // Replaces the presenter (tests): the engine reports to the new one from now on.
    void setPresenter(std::unique_ptr<BattlePresenter> presenter);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void update(float dt) override;

    // --- the player's taps -------------------------------------------------------------------
    // The speed button: switches between x1 and x2, keeps the choice in the save document and
    // applies it at once (the engine's time scale).
    void onSpeedButton();
    void onMenuPause();
    void onMenuResume();
    void onMenuExit();
    bool isPausedByMenu() const { return engine_.isPaused(); }
    static float getBattleSpeed() { return BattleEngine::getSavedSpeed(); }

    // --- forwarders to the engine --------------------------------------------------------------
    void startBattle(const std::vector<DataModelPtr>& players,
                     const std::vector<DataModelPtr>& enemies)
    {
        engine_.startBattle(players, enemies);
    }
    void updateStatus(float dt, bool flag) { engine_.updateStatus(dt, flag); }
    int getActionQueueCount(const DataModelPtr& f) const { return engine_.getActionQueueCount(f); }
    void setActionAttack(const DataModelPtr& fighter) { engine_.setActionAttack(fighter); }
    std::string createTempKey() { return engine_.createTempKey(); }
    void initActiveTime(const DataModelPtr& fighter) { engine_.initActiveTime(fighter); }
    void checkBattleEnd() { engine_.checkBattleEnd(); }
    void performV2Attack(const DataModelPtr& attacker, const DataModelPtr& defender,
                         const DataModelPtr& record, std::function<void()> done)
    {
        engine_.performV2Attack(attacker, defender, record, std::move(done));
    }
    static AttackResult commitAttackV2(const DataModelPtr& attacker, const DataModelPtr& defender,
                                       const DataModelPtr& record, int base)
    {
        return BattleEngine::commitAttackV2(attacker, defender, record, base);
    }
    static bool isAutoSkill(const DataModelPtr& user, const DataModelPtr& skill)
    {
        return BattleEngine::isAutoSkill(user, skill);
    }
    void onUseSkillButton(const DataModelPtr& owner, const DataModelPtr& skill)
    {
        engine_.onUseSkillButton(owner, skill);
    }
    void performTimeWarp(const DataModelPtr& actor, const DataModelPtr& target,
                         const DataModelPtr& record)
    {
        engine_.performTimeWarp(actor, target, record);
    }
    void performTimeWarpSkill(const DataModelPtr& actor, const DataModelPtr& record)
    {
        engine_.performTimeWarpSkill(actor, record);
    }
    void performAddMinion(std::function<void()> done) { engine_.performAddMinion(std::move(done)); }
    void setNextBattleData() { engine_.setNextBattleData(); }
    void defeatEnemy(const DataModelPtr& enemy) { engine_.defeatEnemy(enemy); }
    bool requireSendScore() const { return engine_.requireSendScore(); }

    bool isFirstBattle() const { return engine_.isFirstBattle(); }
    const std::vector<DataModelPtr>& getPlayers() const { return engine_.getPlayers(); }
    const std::vector<DataModelPtr>& getEnemies() const { return engine_.getEnemies(); }
    uint32_t getBattleState() const { return engine_.getBattleState(); }
    bool isInAction() const { return engine_.isInAction(); }
    const BattleActionQueue& getActionQueue() const { return engine_.getActionQueue(); }
    uint32_t getBattleResult() const { return engine_.getBattleResult(); }
    const std::vector<DataModelPtr>& getSkillList() const { return engine_.getSkillList(); }
    const std::vector<DataModelPtr>& getSkillOwners() const { return engine_.getSkillOwners(); }
    const BattleFieldSlots& getFieldSlots() const { return engine_.getFieldSlots(); }
    bool hasView(const DataModelPtr& fighter) const { return engine_.hasView(fighter); }
    double getBattleTime() const { return engine_.getBattleTime(); }
    bool isEnded() const { return engine_.isEnded(); }

  private:
    void buildFurniture();
    void buildPauseMenu();
    // Keep-awake and the time scale, held from init until the battle leaves the screen.
    BattleScreenHold& screenHold();
    void applySpeed();
    void releaseSpeed();
    // The pause and exit buttons go when the battle is decided.
    void disableMenusWhenOver();

    BattleEngine engine_;
    std::unique_ptr<BattlePresenter> presenter_;
    std::unique_ptr<BattleScreenHold> screenHold_;
    std::shared_ptr<BattleSkillLayer> skillLayer_;
    std::shared_ptr<Menu> pauseMenu_;
    std::shared_ptr<Menu> resumeMenu_;
    std::shared_ptr<MenuItemSprite> speedButton_;
    NodePtr pauseOverlay_;
    bool updateScheduled_ = false;
    bool menusDisabled_ = false;
};
