/*
 * Builds the game's parts, connects them and forwards calls to them. The constructor creates the
 * parts first and then installs the adapters through which the UI, the screens and the battle
 * reach the director. The parts get callbacks into the director rather than copies of its values,
 * so a clock set later reaches parts already built. Settings, master data, texts and the login
 * flag live in GameContext and the player's state in GameDataPool; the code here reads and changes
 * both. initSetting() comes before whatever needs master data, such as initAd() and the starting
 * gold.
 */
#include "game/app/GameDirector.h"

#include "engine/base/FileUtil.h"
#include "engine/core/Director.h"
#include "game/ads/AdManager.h"
#include "game/ads/GAManager.h"
#include "game/app/DirectorBattleHost.h"
#include "game/app/DirectorScreenServices.h"
#include "game/app/DirectorUiServices.h"
#include "game/app/GameNavigator.h"
#include "game/app/RankingFlow.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"
#include "game/net/RankingClient.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogPresenter.h"
#include "game/ui/HeaderLayer.h"
#include "game/ui/UIParts.h"

#include <ctime>

namespace {

// A visible height below this limit selects the tablet layout: 899 gives scale 0.82 and the 50
// unit banner, 900 gives scale 1 and the 100 unit banner.
constexpr float kTabletHeightLimit = 900.0f;
constexpr float kTabletScale = 0.82f;
constexpr float kBannerHeight = 100.0f;
constexpr float kTabletBannerHeight = 50.0f;

// Asks the rule hook for the clear flags. Without a hook the list is empty, so a caller checks for
// that before it reads an element.
std::vector<bool> clearStates(int level)
{
    const auto& hooks = GameDataPool::getInstance().getRuleHooks();
    return hooks.getClearState ? hooks.getClearState(level) : std::vector<bool>();
}

} // namespace

GameDirector& GameDirector::getInstance()
{
    static GameDirector instance;
    return instance;
}

// Runs while the static in getInstance() is still being initialised, so nothing called from here
// may call getInstance() again; callbacks that do so have to wait until construction is over.
GameDirector::GameDirector()
{
    buildParts();
    installMasterDecoder();
    registerUpdate();
    DirectorUiServices::install();
    DirectorBattleHost::install();
}

// Creates the parts at start and again for resetForTest(). The navigator comes before the ranking
// flow, which is constructed with a reference to it. The lambdas capture the director and look up
// the clock, the save store and the ranking flow when they run, so they keep working after a
// rebuild.
void GameDirector::buildParts()
{
    saves_ = std::make_unique<SaveStore>([this] { return now(); });
    adPacing_ = std::make_unique<AdPacing>([this] { return now(); });
    review_ =
        std::make_unique<ReviewPrompt>([this] { return now(); }, [this] { return saveData(); });
    navigator_ = std::make_unique<GameNavigator>(sound_);
    ranking_ = std::make_unique<RankingFlow>(*navigator_, [this] { return saveData(); });
    // Closes the loop between the two parts: the ranking flow knows the navigator, and the
    // navigator reaches the ranking flow only through this callback, set once both exist.
    navigator_->setRankingOpener([this](bool back, int seasonType, bool fetch) {
        ranking_->changeRankingScene(back, seasonType, fetch);
    });
    // On a rebuild the new parts have to be given the presenter again, as setDialogPresenter()
    // only reached the old ones.
    saves_->setDialogPresenter(dialogs_);
    review_->setDialogPresenter(dialogs_);
    ranking_->setDialogPresenter(dialogs_);
    // Installed on every build, because a rebuild destroys the navigator that the services were
    // given before.
    DirectorScreenServices::install(*navigator_);
}

// Defined here, where GameNavigator and RankingFlow are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
GameDirector::~GameDirector() = default;

// The pointer is not owned: the director never deletes it. Whoever destroys the presenter first
// passes null or another one here, which also updates the three parts that hold it.
void GameDirector::setDialogPresenter(DialogPresenter* presenter)
{
    dialogs_ = presenter;
    saves_->setDialogPresenter(presenter);
    review_->setDialogPresenter(presenter);
    ranking_->setDialogPresenter(presenter);
}

void GameDirector::registerUpdate()
{
    Director::getInstance().getScheduler().schedule([this](float dt) { update(dt); }, this,
                                                    "GameDirector.update", 0);
}

void GameDirector::installMasterDecoder()
{
    // The key is read at each decryption, not when the decoder is installed, so a later change of
    // the settings counts. The view carries an explicit length, so zero bytes inside the
    // enciphered data do not cut it short.
    masterDecoder_ = [](const std::vector<uint8_t>& bytes) {
        std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return DataEncryption::decrypt(raw, AppSettings::getInstance().masterDataKey());
    };
}

// The order matters where parts are rebuilt: the presenter and the clock are cleared before
// buildParts(), so the new parts start without a dialog and on system time. The scheduler entry
// and the UI and battle adapters are not installed again, since the director object itself stays
// the same. The documents in GameContext are not cleared here; only the login flag is.
void GameDirector::resetForTest()
{
    run_.reset();
    sound_.reset();
    sound_.setOutput(nullptr);
    installMasterDecoder();
    launchRules_ = {};
    setDialogPresenter(nullptr);
    clock_ = nullptr;
    masterListener_ = nullptr;
    rewardPaidListener_ = nullptr;
    imagePreloader_ = nullptr;
    buildParts();
    visibleOverride_ = false;
    GameContext::getInstance().setLoggedIn(false);
}

int64_t GameDirector::now() const
{
    return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
}

void GameDirector::update(float)
{
    sound_.updateSEList();
}

// Settings and master data

void GameDirector::initSetting()
{
    GameContext& context = GameContext::getInstance();
    // The two files are independent: without a readable setting file the master data is still
    // loaded, and a setting document stored earlier stays in place.
    if (DataModelPtr setting = DataSerializer::parseJsonFromFile("res/setting/setting.json")) {
        context.setSettingData(setting);
    }
    std::vector<uint8_t> bytes = FileUtil::getInstance().getDataFromFile("res/data/data");
    // From here on each early return leaves the stored master data as it was and the listener
    // uncalled.
    if (bytes.empty() || !masterDecoder_) {
        return;
    }
    DataModelPtr master = DataModel::createWithJson(masterDecoder_(bytes));
    if (!master) {
        return;
    }
    // Stored before the listener runs, so that rules built by the listener can already read the
    // new document through GameContext.
    context.setMasterData(master);
    if (masterListener_) {
        masterListener_(master);
    }
}

const DataModelPtr& GameDirector::getMasterData() const
{
    return GameContext::getInstance().getMasterData();
}

const DataModelPtr& GameDirector::getSettingData() const
{
    return GameContext::getInstance().getSettingData();
}

// Adds to whatever the pool holds and clears nothing itself; resetData() empties the pool first.
// Without a createClass rule no hero is made, but the gold is still paid and the save store still
// marked as loaded.
void GameDirector::setLaunchData()
{
    GameDataPool& pool = GameDataPool::getInstance();
    const std::vector<std::string> roster = {"paladin"};
    for (size_t i = 0; i < roster.size(); ++i) {
        DataModelPtr hero =
            launchRules_.createClass ? launchRules_.createClass(roster[i], 1) : nullptr;
        if (!hero) {
            continue;
        }
        // The hero joins the pool before the party slot is set, because the slot refers to it by
        // uid.
        pool.addHero(hero);
        // The roster index doubles as the party slot, and only the first two entries would get
        // one; the single paladin takes slot 0.
        if (i <= 1) {
            pool.setPartyHero(hero->getString("uid"), static_cast<int>(i));
        }
        if (launchRules_.createCharacterEquip) {
            launchRules_.createCharacterEquip(hero, 0, true);
        }
    }
    // The balance value is a float and the cast drops its fraction: 100.9 would pay 100. Without
    // master data the value is zero.
    pool.addGold(static_cast<int>(getGameBalanceValue("START_GOLD")));
    saves_->setDataLoaded();
}

void GameDirector::resetData()
{
    GameDataPool::getInstance().clear();
    setLaunchData();
}

// Texts and balance values

std::string GameDirector::getLanguage(const std::string& key) const
{
    return GameContext::getInstance().getLanguage(key);
}

int GameDirector::getCurrentLanguage() const
{
    return GameContext::getInstance().getCurrentLanguage();
}

void GameDirector::changeLanguage()
{
    GameContext::getInstance().changeLanguage();
}

float GameDirector::getStValue(const std::string& path) const
{
    return GameContext::getInstance().getStValue(path);
}

float GameDirector::getGameBalanceValue(const std::string& name) const
{
    return GameContext::getInstance().getGameBalanceValue(name);
}

// Tutorials

bool GameDirector::isTutorialDone(int n) const
{
    return GameContext::getInstance().isTutorialDone(n);
}

void GameDirector::tutorialDone(int n)
{
    GameContext::getInstance().tutorialDone(n);
}

// True while tutorial 1 is open and the player can afford another hero. The gold may equal the
// price: at a cost of 500, 499 gold gives false and 500 gives true. The price comes from the shop
// rule if one is installed, otherwise straight from the master data.
bool GameDirector::isTutorialPartyIn() const
{
    if (isTutorialDone(1)) {
        return false;
    }
    int cost = launchRules_.getShopCost
                   ? launchRules_.getShopCost("add_hero")
                   : static_cast<int>(getStValue("BalanceData.Shop.add_hero.cost"));
    return GameDataPool::getInstance().getGold() >= cost;
}

// Not a plain query: it marks tutorial 3 as done when it finds the first dungeon cleared. While
// the party tutorial applies it returns false before looking at the clear flags, so the two hints
// are not active together and nothing is marked yet.
bool GameDirector::isTutorialDungeonIn()
{
    if (isTutorialDone(3) || isTutorialPartyIn()) {
        return false;
    }
    std::vector<bool> cleared = clearStates(-1);
    // An empty list, as when no clear-state hook is installed, counts as nothing cleared, and the
    // tutorial stays active.
    if (!cleared.empty() && cleared[0]) {
        tutorialDone(3);
        return false;
    }
    return true;
}

// Review prompt and addresses

bool GameDirector::showReviewDialog(Node* parent, std::function<void()> onAnswered)
{
    return review_->show(parent, std::move(onAnswered));
}

std::string GameDirector::getReviewURL() const
{
    return ReviewPrompt::reviewUrl();
}

std::string GameDirector::getFormURL() const
{
    // Every language other than Japanese gets the English form.
    bool japanese = getCurrentLanguage() == GameContext::kLanguageJapanese;
    return AppSettings::getInstance().get(japanese ? "form_url_jp" : "form_url_en");
}

// Ads

void GameDirector::initAd()
{
    AdManager& ads = AdManager::getInstance();
    // Master data may be null here; the ad manager then gets no ad configuration. For the ids to
    // arrive, initSetting() has to have run before.
    const DataModelPtr& master = getMasterData();
    ads.setIsRelease(true);
    ads.initAdManager(master ? master->getData("Resources.ad") : nullptr);
    // The dia is paid first and does not depend on the dialog, so a reward without a presenter is
    // still credited. The header is refreshed after the payment so that it shows the new amount,
    // and the next video is requested last.
    ads.setRewardCallback([this] {
        GameDataPool::getInstance().addDia(1);
        if (dialogs_) {
            dialogs_->showOkDialog(nullptr, getLanguage("DL_REWARD2"), nullptr);
        }
        HeaderLayer::updateCurrentHeader();
        if (rewardPaidListener_) {
            rewardPaidListener_();
        }
        AdManager::getInstance().loadRewardVideoAny();
    });
}

bool GameDirector::isInterstitialAdPermit() const
{
    return adPacing_->isInterstitialAdPermit();
}

void GameDirector::onShowInterstitialAd()
{
    adPacing_->onShowInterstitialAd();
}

void GameDirector::showInterstitial()
{
    adPacing_->showInterstitial();
}

// Analytics

void GameDirector::sendDungeonEvent(const DataModelPtr& dungeon, const char* action)
{
    // Without a dungeon the event goes out under "Dg_0".
    int id = dungeon ? dungeon->getInt("id") : 0;
    GAManager::getInstance().send("Dg_" + std::to_string(id), action, "",
                                  GameDataPool::getInstance().getMyPartyAvgLevel());
}

void GameDirector::sendAnalyticsDungeonClear(const DataModelPtr& dungeon)
{
    sendDungeonEvent(dungeon, "Clear");
}

void GameDirector::sendAnalyticsDungeonExit(const DataModelPtr& dungeon)
{
    sendDungeonEvent(dungeon, "Exit");
}

// Sends one event for the dungeon, with the party's classes joined by underscores in party order
// and the average level as its value, and then one event per hero with the skills and that hero's
// own level. An empty party sends only the first.
void GameDirector::sendAnalyticsDungeonIn(const DataModelPtr& dungeon)
{
    GameDataPool& pool = GameDataPool::getInstance();
    std::vector<DataModelPtr> party = pool.getMyParty();
    std::string classes;
    for (const DataModelPtr& hero : party) {
        // The separator goes before each name but the first, so a single paladin reads "paladin"
        // with no trailing underscore.
        if (!classes.empty()) {
            classes += '_';
        }
        classes += hero->getString("class");
    }
    int id = dungeon ? dungeon->getInt("id") : 0;
    GAManager& analytics = GAManager::getInstance();
    analytics.send("Dg_" + std::to_string(id), "In", classes, pool.getMyPartyAvgLevel());

    // Empty skill slots are written as "none", so the action text has the same four fields for
    // every hero: a hero with only a primary skill S gives "pri=S,sup=none,pas1=none,pas2=none".
    auto skillOrNone = [](const DataModelPtr& hero, const char* path) {
        std::string skill = hero->getString(path);
        return skill.empty() ? std::string("none") : skill;
    };
    for (const DataModelPtr& hero : party) {
        std::string action = "pri=" + skillOrNone(hero, "skill.primary") +
                             ",sup=" + skillOrNone(hero, "skill.super_0") +
                             ",pas1=" + skillOrNone(hero, "skill.passive_0") +
                             ",pas2=" + skillOrNone(hero, "skill.passive_1");
        analytics.send("Class_" + hero->getString("class"), action, "", hero->getInt("level"));
    }
}

// Ranking state

bool GameDirector::isLoggedIn() const
{
    return GameContext::getInstance().isLoggedIn();
}

void GameDirector::setLoggedIn(bool loggedIn)
{
    GameContext::getInstance().setLoggedIn(loggedIn);
}

int GameDirector::getNowRankMapID() const
{
    return GameDataPool::getInstance().getNowRankMapID();
}

// Save and load, forwarded to the save store

void GameDirector::setSaveCodec(SaveCodec codec)
{
    saves_->setCodec(std::move(codec));
}
void GameDirector::setSaveSink(SaveSink sink)
{
    saves_->setSink(std::move(sink));
}
std::string GameDirector::saveFilePath() const
{
    return saves_->saveFilePath();
}
std::string GameDirector::previousSaveFilePath() const
{
    return saves_->previousSaveFilePath();
}
std::string GameDirector::saveLocationProblem() const
{
    return saves_->saveLocationProblem();
}
int GameDirector::loadData()
{
    return saves_->load();
}
int GameDirector::loadPreviousData()
{
    return saves_->loadPrevious();
}
std::string GameDirector::decodeSaveText(const std::string& fileText) const
{
    return saves_->decodeSaveText(fileText);
}
int GameDirector::loadSaveDocument(const std::string& json)
{
    return saves_->loadDocument(json);
}
std::vector<std::string> GameDirector::moveSavesAside()
{
    return saves_->moveSavesAside();
}
bool GameDirector::saveData()
{
    return saves_->save();
}
bool GameDirector::isDataLoaded() const
{
    return saves_->isDataLoaded();
}

// Ranking, forwarded to the ranking flow

std::string GameDirector::getLoginURL() const
{
    return RankingClient::urlOf("login");
}
std::string GameDirector::getRankingURL() const
{
    return RankingClient::urlOf("ranking");
}
std::string GameDirector::getScoreURL() const
{
    return RankingClient::urlOf("score");
}
void GameDirector::callLogin(std::function<void(int)> done)
{
    ranking_->callLogin(std::move(done));
}
void GameDirector::callRanking(std::function<void(int)> done)
{
    ranking_->callRanking(std::move(done));
}
void GameDirector::callScore(int score, std::function<void(int)> done)
{
    ranking_->callScore(score, std::move(done));
}
int GameDirector::checkRankingAchievement()
{
    return ranking_->checkRankingAchievement();
}
void GameDirector::setLoginHandler(std::function<void(std::function<void(int)>)> handler)
{
    ranking_->setLoginHandler(std::move(handler));
}

// Returns the points of this one enemy, not the total: with 120 points in the run, a defeat worth
// 30 returns 30 and leaves 150 in the run.
int GameDirector::addRankPoint(const DataModelPtr& enemy, const DataModelPtr& dungeon)
{
    int points = CharacterDataStore::getEnemyScore(enemy, dungeon);
    run_.addRankPoints(points);
    return points;
}

// Scenes, forwarded to the navigator

TransitionScenePtr GameDirector::createTransitionMenu(const ScenePtr& scene, bool back) const
{
    return navigator_->createTransitionMenu(scene, back);
}
TransitionScenePtr GameDirector::createTransitionDungeon(const ScenePtr& scene, bool white) const
{
    return navigator_->createTransitionDungeon(scene, white);
}
ScenePtr GameDirector::getLaunchScene() const
{
    return navigator_->getLaunchScene();
}
ScenePtr GameDirector::getTopScene() const
{
    return navigator_->getTopScene();
}
void GameDirector::setTopSceneFactory(std::function<ScenePtr()> factory)
{
    navigator_->setTopSceneFactory(std::move(factory));
}
void GameDirector::runLaunchScene()
{
    navigator_->runLaunchScene();
}
void GameDirector::changeTopScene(bool back)
{
    navigator_->changeTopScene(back);
}
void GameDirector::changeFloorSelectScene(bool back)
{
    navigator_->changeFloorSelectScene(back);
}
void GameDirector::changeShopTopScene(bool back)
{
    navigator_->changeShopTopScene(back);
}
void GameDirector::changeShopGachaScene(int kind, bool back)
{
    navigator_->changeShopGachaScene(kind, back);
}
void GameDirector::changeShopSellScene(bool back)
{
    navigator_->changeShopSellScene(back);
}
void GameDirector::changeShopSellSelectScene(bool back)
{
    navigator_->changeShopSellSelectScene(back);
}
void GameDirector::changeShopAutoSettingScene(bool back)
{
    navigator_->changeShopAutoSettingScene(back);
}
void GameDirector::changeHeroScene(bool back, int mode)
{
    navigator_->changeHeroScene(back, mode);
}
void GameDirector::changeHeroCreateScene(bool back)
{
    navigator_->changeHeroCreateScene(back);
}
void GameDirector::changeHeroDetailScene(bool back)
{
    navigator_->changeHeroDetailScene(back);
}
void GameDirector::changeEquipSelectScene(bool back)
{
    navigator_->changeEquipSelectScene(back);
}
void GameDirector::changeSkillCustomV2Scene(bool back)
{
    navigator_->changeSkillCustomV2Scene(back);
}
void GameDirector::changeSettingScene(bool back)
{
    navigator_->changeSettingScene(back);
}
// Goes to the ranking flow and not to the navigator like the other scene changes; the navigator's
// own ranking opener ends in the same method.
void GameDirector::changeRankingScene(bool back, int seasonType, bool fetch)
{
    ranking_->changeRankingScene(back, seasonType, fetch);
}
bool GameDirector::isBackScene() const
{
    return navigator_->isBackScene();
}
void GameDirector::replaceScene(const ScenePtr& scene, const ScenePtr& shown)
{
    navigator_->replaceScene(scene, shown);
}
void GameDirector::setSceneDecorator(std::function<void(const ScenePtr&)> decorator)
{
    navigator_->setSceneDecorator(std::move(decorator));
}

void GameDirector::preloadImage()
{
    if (imagePreloader_) {
        imagePreloader_();
    }
}

// Geometry

Color3B GameDirector::baseBGColor()
{
    return UIParts::kMenuBackground;
}
Color4B GameDirector::baseBGColor4B()
{
    return Color4B(UIParts::kMenuBackground);
}

// From this call on the engine's visible area is ignored, and everything derived below follows the
// given rectangle, until resetForTest() drops the override.
void GameDirector::setVisibleArea(const Rect& visible)
{
    visibleOverride_ = true;
    visible_ = visible;
}

Rect GameDirector::visibleRect() const
{
    return visibleOverride_ ? visible_ : Director::getInstance().getVisibleRect();
}

// The origin counts, since the visible area need not start at zero: origin (0, 20) with size 640 x
// 960 gives (320, 500).
Vec2 GameDirector::centerPoint() const
{
    Rect visible = visibleRect();
    return Vec2(visible.origin.x + visible.size.width * 0.5f,
                visible.origin.y + visible.size.height * 0.5f);
}

// Also decides isTabletResolution(), which tests for a scale below 1, and through it the banner
// height. Changing the limit or the scale therefore moves the banner and main areas too.
float GameDirector::getContentsScale() const
{
    return visibleRect().size.height < kTabletHeightLimit ? kTabletScale : 1.0f;
}

// The strip along the bottom edge of the visible area, over its full width.
Rect GameDirector::bannerContentRect() const
{
    Rect visible = visibleRect();
    float height = isTabletResolution() ? kTabletBannerHeight : kBannerHeight;
    return Rect(visible.origin.x, visible.origin.y, visible.size.width, height);
}

// What remains above the banner, so the two rectangles share an edge and together fill the visible
// area. At 640 x 1136 from the origin the banner takes 100 and this starts at y 100 with height
// 1036; at 640 x 853 the banner takes 50 and 803 remain.
Rect GameDirector::mainContentRect() const
{
    Rect visible = visibleRect();
    float banner = bannerContentRect().size.height;
    return Rect(visible.origin.x, visible.origin.y + banner, visible.size.width,
                visible.size.height - banner);
}
