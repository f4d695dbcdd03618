#pragma once
// The application core: a façade over the game's parts, each built with what it needs and
// owned here: the save file (SaveStore), the scene changes (GameNavigator, the screens'
// SceneNavigator), the ranking server's flow (RankingFlow), the dungeon run (DungeonRun), the
// review prompt (ReviewPrompt), interstitial pacing (AdPacing) and the sound (GameSound).
// Beside them it keeps the master data and the setting document (in GameContext so the rules
// can read them without the engine), texts and balance values, tutorials, analytics events and
// screen geometry. The
// screens reach it only through the interfaces it installs (UiServices, ScreenServices); new
// code takes the part it needs by reference.
//
// A process-wide singleton; the app calls update(dt) once per frame.
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/math/Color3B.h"
#include "engine/math/Color4B.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "game/app/AdPacing.h"
#include "game/app/DungeonRun.h"
#include "game/app/GameSound.h"
#include "game/app/ReviewPrompt.h"
#include "game/app/SaveStore.h"
#include "game/data/DataModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattleScene;
class DialogPresenter;
class GameNavigator;
class Node;
class RankingFlow;

class GameDirector
{
  public:
    // loadData results (SaveStore's).
    static constexpr int kLoadOk = SaveStore::kLoadOk;
    static constexpr int kLoadNoFile = SaveStore::kLoadNoFile;
    static constexpr int kLoadUndecodable = SaveStore::kLoadUndecodable;
    static constexpr int kLoadNotADocument = SaveStore::kLoadNotADocument;
    static constexpr int kLoadUnreadable = SaveStore::kLoadUnreadable;

    static constexpr int kInterstitialInterval = AdPacing::kInterstitialInterval;
    static constexpr int kReviewInterval = ReviewPrompt::kReviewInterval;

    // The cipher of the save file (SaveStore::Codec).
    using SaveCodec = SaveStore::Codec;
    // The hero rules a new game needs (connected by RuleWiring; tests may use fixtures).
    struct LaunchRules
    {
        std::function<DataModelPtr(const std::string& heroClass, int level)> createClass;
        std::function<void(const DataModelPtr& hero, int rarity, bool addToInventory)>
            createCharacterEquip;
        // Price of a shop entry ("add_hero").
        std::function<int(const std::string& entry)> getShopCost;
    };

    static GameDirector& getInstance();

    void setSaveCodec(SaveCodec codec);
    void setLaunchRules(LaunchRules rules) { launchRules_ = std::move(rules); }
    // The dialogs of the director and of its parts.
    void setDialogPresenter(DialogPresenter* presenter);
    DialogPresenter* getDialogPresenter() const { return dialogs_; }
    // Seconds since the epoch; tests step their own clock.
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
    int64_t now() const;

    // Per-frame work: the sound-effect request history. Registered with the engine's
    // scheduler when the director is created; registerUpdate() registers it again after the
    // engine dropped its schedules.
    void update(float dt);
    void registerUpdate();

    // Settings and master data: reads "res/setting/setting.json" and "res/data/data"
    // (enciphered with the master-data key). A missing or damaged file leaves that document
    // null; the game then runs with fallback texts and zero balance values.
    void initSetting();
    void setMasterDecoder(std::function<std::string(const std::vector<uint8_t>&)> decoder)
    {
        masterDecoder_ = std::move(decoder);
    }
    // Called with the master data after initSetting read it (the rule tables build from it).
    void setMasterDataListener(std::function<void(const DataModelPtr&)> listener)
    {
        masterListener_ = std::move(listener);
    }
    const DataModelPtr& getMasterData() const;
    const DataModelPtr& getSettingData() const;

    // Save and load, forwarded to the save store (SaveStore says what each does). The
    // location problem is checked before the game starts, so progress is never played and
    // then silently dropped. The simulator keeps its runs in memory through the sink.
    SaveStore& saves() { return *saves_; }
    std::string saveFilePath() const;
    std::string previousSaveFilePath() const;
    std::string saveLocationProblem() const;
    int loadData();
    std::string decodeSaveText(const std::string& fileText) const;
    int loadSaveDocument(const std::string& json);
    using SaveSink = SaveStore::Sink;
    void setSaveSink(SaveSink sink);
    int loadPreviousData();
    std::vector<std::string> moveSavesAside();
    bool saveData();
    bool isDataLoaded() const;
    // A new game: one paladin in party slot 0 with starting equipment, START_GOLD gold.
    void setLaunchData();
    // Empties the player state and starts a new game.
    void resetData();

    // Texts and balance values (forwarded to GameContext).
    std::string getLanguage(const std::string& key) const;
    int getCurrentLanguage() const;
    void changeLanguage();
    float getStValue(const std::string& path) const;
    float getGameBalanceValue(const std::string& name) const;

    // Tutorials.
    bool isTutorialDone(int n) const;
    void tutorialDone(int n);
    bool isTutorialPartyIn() const;
    // Marks tutorial 3 done once the first dungeon is cleared.
    bool isTutorialDungeonIn();

    // The store-review prompt (ReviewPrompt says when it is offered and what the answer keeps).
    bool showReviewDialog(Node* parent, std::function<void()> onAnswered = nullptr);
    std::string getReviewURL() const;
    std::string getFormURL() const;

    // Ads and analytics.
    // Configures the ads (release ids) and installs the reward: 1 dia, the "DL_REWARD2"
    // notice, a refresh of the running scene's header bar and the next video. The listener
    // below hears of every payment.
    void initAd();
    void setRewardPaidListener(std::function<void()> listener)
    {
        rewardPaidListener_ = std::move(listener);
    }
    // Interstitial pacing, forwarded to AdPacing.
    bool isInterstitialAdPermit() const;
    void onShowInterstitialAd();
    void showInterstitial();
    void sendAnalyticsDungeonIn(const DataModelPtr& dungeon);
    void sendAnalyticsDungeonClear(const DataModelPtr& dungeon);
    void sendAnalyticsDungeonExit(const DataModelPtr& dungeon);

    // Ranking state owned here for the other layers.
    bool isLoggedIn() const;
    void setLoggedIn(bool loggedIn);
    // 100 + (current season remainder 4), the remainder taking the sign of the season.
    int getNowRankMapID() const;

    // The ranking server's calls, forwarded to the ranking flow (RankingFlow says what each
    // does and saves). The addresses are the server's base address (the "ranking_server_url"
    // setting) followed by "login", "ranking" or "score".
    RankingFlow& ranking() { return *ranking_; }
    std::string getLoginURL() const;
    std::string getRankingURL() const;
    std::string getScoreURL() const;
    void callLogin(std::function<void(int)> done);
    void callRanking(std::function<void(int)> done);
    void callScore(int score, std::function<void(int)> done);
    int checkRankingAchievement();
    void changeRankingScene(bool back, int seasonType, bool fetch);
    // Tests replace the login (booting without a server); empty: the real login.
    void setLoginHandler(std::function<void(std::function<void(int)>)> handler);

    // Screen geometry in design units: the engine's visible area, unless a test set one.
    void setVisibleArea(const Rect& visible);
    Rect visibleRect() const;
    Vec2 visibleOrigin() const { return visibleRect().origin; }
    Vec2 centerPoint() const;
    float getContentsScale() const;
    bool isTabletResolution() const { return getContentsScale() < 1.0f; }
    Rect bannerContentRect() const;
    Rect mainContentRect() const;
    // The grey behind every menu screen (UIParts::kMenuBackground).
    static Color3B baseBGColor();
    static Color4B baseBGColor4B();

    // Scenes, forwarded to the navigator (GameNavigator and SceneNavigator say what each
    // does). Every scene change goes through replaceScene, which hands the new scene to the
    // decorator (the app adds the banner strip and the ad overlays there).
    GameNavigator& navigator() { return *navigator_; }
    TransitionScenePtr createTransitionMenu(const ScenePtr& scene, bool back) const;
    TransitionScenePtr createTransitionDungeon(const ScenePtr& scene, bool white) const;
    ScenePtr getLaunchScene() const;
    ScenePtr getTopScene() const;
    void setTopSceneFactory(std::function<ScenePtr()> factory);
    void runLaunchScene();
    void changeTopScene(bool back);
    void changeFloorSelectScene(bool back);
    void changeShopTopScene(bool back);
    void changeShopGachaScene(int kind, bool back);
    void changeShopSellScene(bool back);
    void changeShopSellSelectScene(bool back);
    void changeShopAutoSettingScene(bool back);
    void changeHeroScene(bool back, int mode);
    void changeHeroCreateScene(bool back);
    void changeHeroDetailScene(bool back);
    void changeEquipSelectScene(bool back);
    void changeSkillCustomV2Scene(bool back);
    void changeSettingScene(bool back);
    bool isBackScene() const;
    void replaceScene(const ScenePtr& scene, const ScenePtr& shown);
    void setSceneDecorator(std::function<void(const ScenePtr&)> decorator);
    // Effect images for the battle; installed by the UI toolkit, nothing until then.
    void preloadImage();
    void setImagePreloader(std::function<void()> preloader)
    {
        imagePreloader_ = std::move(preloader);
    }

    // Sound.
    GameSound& sound() { return sound_; }
    void playBGM(const std::string& key) { sound_.playBGM(key); }
    void playMenuBGM() { sound_.playMenuBGM(); }
    void playSE2(const std::string& name) { sound_.playSE2(name); }
    void playSE(const std::string& file) { sound_.playSE(file); }
    void playSE(int n) { sound_.playSE(n); }
    void playButtonSE() { sound_.playButtonSE(); }
    void playBackSE() { sound_.playBackSE(); }
    void playHealSE() { sound_.playHealSE(); }
    void playLevelUpSE() { sound_.playLevelUpSE(); }
    void preloadSound() { sound_.preloadSound(); }
    void updateSEList() { sound_.updateSEList(); }

    // The dungeon run being played (its start, floor and points); the members below forward.
    DungeonRun& getRun() { return run_; }
    bool isBattleMode() const { return run_.isFirstBattle(); }
    void setBattleMode(bool on) { run_.setFirstBattle(on); }
    int getBattleFloor() const { return run_.getFloor(); }
    void setBattleFloor(int floor) { run_.setFloor(floor); }
    int getRankPoint() const { return run_.getRankPoints(); }
    void addRankPoint(int points) { run_.addRankPoints(points); }
    // Adds the ranking points of a defeated enemy in the dungeon and returns them.
    int addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon);
    void clearRankPoint() { run_.clearRankPoints(); }

    // --- The dungeon run (GameDirectorBattle.cpp) ---------------------------------------------
    // Starts a run (firstBattle, from the floor screens) or the next floor. floor -1 keeps
    // "dg_floor". A run, and a floor right after a boss floor ("is_review" 1), opens with the
    // dungeon loading screen, which calls endBattleLoading once; other floors start at once.
    void startBattle(bool firstBattle, int floor);
    // The rules of startBattle without its screens: notes the run's floor and whether it is
    // the first battle, sets "is_review", and answers whether the floor opens with the
    // loading screen.
    bool prepareBattle(bool firstBattle, int floor);
    // The rules of endBattleLoading without its screens: stores the floor and clears the
    // carried state when a run starts. Returns the floor ("dg_floor").
    int openFloor();
    // Stores the floor, clears the carried state when a run starts, opens a fresh battle scene
    // through a 1 s fade from black and plays the floor's music.
    void endBattleLoading();
    // The result of a floor: type 1 won (next floor, or the clear with its unlock notice),
    // 0 lost (auto-continue screen, or the top screen for a ranking dungeon), 2 left. Saves.
    void endBattle(BattleScene* battle, int type);
    // What follows a floor's result, and the screen that shows it.
    enum class FloorNext { kNextFloor, kTopScreen, kAutoContinue, kStay };
    // The rules of endBattle without its screens and its save: the dungeon progress, the next
    // floor or the clear flags and unlock notice, buffs reset at the end of a run.
    FloorNext settleFloor(int type);
    // Restarts a lost run with everybody healed from the floor after the last boss passed.
    void endAutoContinue();
    // The rules of endAutoContinue without its screens: heals everybody and sets the restart.
    void prepareRestart();
    // The restart floor after a loss on `floor`: the floor after the greatest checkpoint
    // (entrance or a chapter boss before the last) below it, or 0.
    static int getRestartFloor(const DataModelPtr& dungeon, int floor);
    // Drops "battle_cooldown" and "battle_minion" and zeroes the rank points.
    void clearBattleInfo();
    // The one-time clear reward of an ordinary dungeon ("BalanceData.Reward.ACT") with its
    // notice; done runs when it is closed, or at once when it was paid before. A missing
    // reward stops the flow (done is not called).
    void addRewardNormal(const DataModelPtr& dungeon, std::function<void()> done);
    // Sends the run's points; on success pays the season's clear and norm rewards once and
    // shows the points (RankingFlow::submitRun). done runs when the notice is closed, or at
    // once when sending failed.
    void addRewardLadder(const DataModelPtr& dungeon, bool cleared, std::function<void()> done);
    // The auto-continue screen after a lost floor.
    void changeAutoContinueScene();

    // Back to the state at process start (tests): the save store, navigator and ranking flow
    // built afresh; the clock, hooks, master-data cipher, run and sound reset.
    void resetForTest();

  private:
    GameDirector();
    ~GameDirector();

    void installMasterDecoder();
    // Builds the parts afresh (at start and for tests).
    void buildParts();
    void sendDungeonEvent(const DataModelPtr& dungeon, const char* action);

    DungeonRun run_;

    GameSound sound_;
    std::unique_ptr<SaveStore> saves_;
    std::unique_ptr<AdPacing> adPacing_;
    std::unique_ptr<ReviewPrompt> review_;
    std::unique_ptr<GameNavigator> navigator_;
    std::unique_ptr<RankingFlow> ranking_;
    LaunchRules launchRules_;
    DialogPresenter* dialogs_ = nullptr;

    std::function<int64_t()> clock_;
    std::function<std::string(const std::vector<uint8_t>&)> masterDecoder_;
    std::function<void(const DataModelPtr&)> masterListener_;
    std::function<void()> rewardPaidListener_;
    std::function<void()> imagePreloader_;
    bool visibleOverride_ = false;
    Rect visible_;
};
