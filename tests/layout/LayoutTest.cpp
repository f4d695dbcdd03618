// Every screen at every window size in both languages, read off the scene tree: each visible
// label's ink inside its frame and the screen, no two labels over each other, no two tappable
// widgets over each other or over a fighter, no tappable widget across the screen edge. One
// test case per window size and language (they run in parallel); each writes its pictures to
// build/layout/<size>_<language>/ and a contact sheet of them to build/layout/.
#include "engine/ui/MenuItem.h"
#include "game/ads/AdManager.h"
#include "game/ads/HouseAdContent.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleViewPresenter.h"
#include "game/data/BaseUtility.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/screens/dungeon/DungeonAutoContinueScene.h"
#include "game/screens/dungeon/DungeonFloorSelectScene.h"
#include "game/screens/dungeon/DungeonLoadingScene.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/equip/ItemEquipSelectScene.h"
#include "game/screens/hero/HeroCreateScene.h"
#include "game/screens/hero/HeroDetailScene.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/screens/ranking/RankingScene.h"
#include "game/screens/setting/SettingScene.h"
#include "game/screens/shop/ShopAutoSettingScene.h"
#include "game/screens/shop/ShopGachaScene.h"
#include "game/screens/shop/ShopItemSelectScene.h"
#include "game/screens/shop/ShopSellScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "game/screens/skill/SkillCustomV2Scene.h"
#include "game/state/GameContext.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/TutorialLayer.h"
#include "game/ui/UIUtil.h"
#include "tests/layout/ContactSheet.h"
#include "tests/layout/LayoutChecker.h"
#include "platform/DesktopAdPlatform.h"
#include "tests/screens/ScreenFixture.h"

#include <filesystem>
#include <functional>

namespace {

struct Window
{
    int width;
    int height;
    bool japanese;
};

std::string windowName(const Window& w)
{
    // Gives for example "405x720_en". The name serves as test case suffix, picture folder and
    // sheet name, so it must differ for each window, and googletest accepts only letters, digits
    // and underscores in it.
    return std::to_string(w.width) + "x" + std::to_string(w.height) + (w.japanese ? "_ja" : "_en");
}

// One fixture serves all the screens of a window size: the pool, the ad platform and the window
// live through the whole table of cases. The engine, AdManager and BattlePresenter are given
// things that belong to this object or this test, and TearDown takes them back.
class LayoutTest : public ScreenFixture, public ::testing::WithParamInterface<Window>
{
  public:
    // For the table of screens below.
    using ScreenFixture::director;
    using ScreenFixture::pool;
    using ScreenFixture::screen;
    using ScreenFixture::step;
    using ScreenFixture::tapAt;
    using ScreenFixture::running;
    using ScreenFixture::centreOf;

    void SetUp() override
    {
        ScreenFixture::SetUp();
        // A skip in the base class leaves everything below undone, and googletest still calls
        // TearDown, which therefore has to cope with a window that was never made.
        if (IsSkipped()) {
            return;
        }
        const Window& w = GetParam();
        // A desktop window: the whole play area shows, whatever the shape.
        engine.getScreenLayout().setPolicy(ScreenLayout::Policy::ShowAll);
        engine.setClearColor(GameDirector::baseBGColor4B());
        useWindow();
        // The language is stored before fillState() and before any case builds its screen.
        pool.setInt(w.japanese ? GameContext::kLanguageJapanese : GameContext::kLanguageEnglish,
                    "language");
        director.setDialogPresenter(&sceneDialogs);
        // The factory is set for the class as a whole, not for one scene, so it would stay in
        // force for later tests if TearDown did not clear it.
        BattlePresenter::setFactory(
            [](BattleScene& scene) { return std::make_unique<BattleViewPresenter>(&scene); });
        // Ids 0 to 39 are marked as done before any screen opens. The tutorial case still gets its
        // layer, because it creates the one with id 0 directly.
        for (int n = 0; n < 40; ++n) {
            director.tutorialDone(n);
        }
        // A rewarded video is ready: the header shows its button.
        AdManager::getInstance().setPlatform(&ads_);
        AdManager::getInstance().loadRewardVideoAny();
        // The platform's time moves only when update() is called; the extra 0.1 carries it clearly
        // past the loading time, so the video requested one line above has arrived.
        ads_.update(DesktopAdPlatform::kLoadSeconds + 0.1f);
        fillState();
    }
    void TearDown() override
    {
        // The engine lets go of the renderer before window_ frees it; the other way round it could
        // hold a pointer to a dead object.
        engine.setRenderer(nullptr);
        window_.reset();
        // AdManager is a singleton that outlives this fixture and was given the address of ads_.
        AdManager::getInstance().reset();
        BattlePresenter::setFactory(nullptr);
        engine.getScreenLayout().setPolicy(ScreenLayout::Policy::FillAndCrop);
        // Comes last, since the lines above still use the engine that the base class set up.
        ScreenFixture::TearDown();
    }

  protected:
    // Labels choose their font for the screen they are made on: the window is set first.
    // Frames are drawn only for the pictures (drawing every stepped frame of a large window
    // would take most of the test's time).
    void useWindow()
    {
        const Window& w = GetParam();
        // Detaches any renderer first, because the assignment to window_ below destroys the old
        // one.
        engine.setRenderer(nullptr);
        engine.getScreenLayout().setPixelSize(w.width, w.height);
        window_ = Renderer::createOffscreen(w.width, w.height, RenderBackend::Software);
        window_->setLayout(&engine.getScreenLayout());
    }
    Image picture()
    {
        engine.setRenderer(window_.get());
        // Drawing needs a step, so the scene moves on by one frame here. The test inspects the
        // scene after this call with no further step, which is why the boxes it reports match the
        // saved picture.
        engine.stepFrame(kFrame);
        Image image = window_->readPixels();
        // The pixels are read by now; from here on, stepped frames are again not drawn.
        engine.setRenderer(nullptr);
        return image;
    }

    // A player some way into the game: three heroes, gold, dia, a full bag, the first maps
    // cleared (the map row shows), a stored ranking.
    void fillState()
    {
        pool.addGold(1'234'567);
        pool.addDia(7890);
        // Expects the base SetUp to have left a hero in party slot 0, who then becomes the current
        // hero.
        DataModelPtr hero = pool.getPartyHero(0);
        hero->setInt(21, "level");
        addHero("mage", 1);
        addHero("priest", 2);
        addHero("ranger", 3);
        addHero("warrior", -1);
        // Cases open their screens directly instead of tapping their way there, so the choices
        // about hero, skill slot, equipment type and new class are stored beforehand.
        pool.setCurrentHero(hero->getInt("uid"));
        pool.setString("skill.super_0", "select_skill_slot");
        pool.setInt(0, "current_equip_type");
        pool.setInt(0, "create_mode");
        pool.setString("ranger", "create_hero");
        pool.setInt(0, "current_party_index");
        for (int i = 0; i < 12; ++i) {
            // The remainders vary the items: the second argument runs through 0..3 and the third
            // through 0..6. An item that could not be made is left out, so the bag may hold fewer
            // than twelve.
            if (DataModelPtr item = ItemDataStore::itemCreate(10 + i, i % 4, i % 7, 0, 0)) {
                // Marks the items for i = 0, 3, 6 and 9 as new, so the bag has both kinds.
                item->setInt(i % 3 == 0 ? 1 : 0, "is_new");
                pool.addItem(item);
            }
        }
        DataModelPtr clears = DataModel::create();
        for (const char* id : {"1", "2", "3", "4", "5"}) {
            clears->setInt(1, id);
        }
        pool.setData(clears, "dg_clear_0");
        pool.setDungeonProgress("5", 9);
        // A starting value only: several cases choose another dungeon and leave it set.
        pool.setString("1", "dg_id");
        storeRankings();
    }
    void storeRankings()
    {
        DataModelPtr answer = DataModel::create();
        // The key "ranking_6_2" below repeats this season and period; change all three together.
        answer->setInt(6, "season");
        answer->setInt(2, "period");
        DataModelPtr current = DataModel::create();
        current->setInt(1766577300, "create_date");
        DataArray all;
        for (const DataModelPtr& entry : RankingScene::createDummy()) {
            // The array holds DataValues, so each model is wrapped before it is added.
            all.push_back(DataValue::createModel(entry));
        }
        current->setArray(all, "ranking_data");
        answer->setData(current, "ranking_6_2");
        pool.setRankingData(answer);
        pool.setString("dummy_1", "userid");
    }

  public:
    // The wait lets a screen settle before it is photographed; cases pass a longer or shorter time
    // where half a second does not suit.
    void open(const ScenePtr& scene, float seconds = 0.5f)
    {
        show(scene);
        step(seconds);
    }
    // The house banner in its strip, as the app adds it to every scene.
    void addHouseAds()
    {
        ScenePtr scene = running();
        // Calling this twice for one scene does nothing the second time. housePage() relies on
        // that: the test calls addHouseAds() again after each case, and without this early return
        // the page just opened would be closed before its picture is taken.
        if (!scene || scene->getChildByName("house_ads")) {
            return;
        }
        // A page left open by the case before is closed.
        if (ads_.getOverlay() == DesktopAdPlatform::Overlay::RewardVideo) {
            ads_.pressSkip();
        } else if (ads_.getOverlay() == DesktopAdPlatform::Overlay::Interstitial) {
            ads_.pressClose();
        }
        ads_.createNendBannerBottom("api-key", "spot", false);
        // The strip reads the same ads_ object that the cases drive, so a refresh is enough to
        // make it follow a change there.
        auto overlay = DesktopAdOverlay::create(ads_, director.bannerContentRect(),
                                                HouseAdContent::create());
        scene->addChild(overlay, DesktopAdOverlay::kZOrder, "house_ads");
        overlay->refresh();
    }
    // A house page over the top screen: the interstitial or the rewarded video.
    void housePage(bool video)
    {
        open(DungeonSelectScene::createScene(), 0.2f);
        // Has to come before the ad is loaded and played: it closes a page left from an earlier
        // case and adds the strip that is refreshed below.
        addHouseAds();
        if (video) {
            ads_.loadAdMobRewardAd("id");
        } else {
            ads_.loadAdMobInterstitial("id");
        }
        // Carries the platform past its loading time, so that there is an ad to play.
        ads_.update(DesktopAdPlatform::kLoadSeconds + 0.1f);
        if (video) {
            ads_.playAdMobRewardVideo();
        } else {
            ads_.playAdMobInterstitial();
        }
        // Goes one second into the page, whose time does not move with the engine's steps here.
        ads_.update(1.0f);
        if (auto overlay = std::dynamic_pointer_cast<DesktopAdOverlay>(
                running()->getChildByName("house_ads"))) {
            // The state of ads_ was changed by hand, so the strip is told to take it over before
            // the engine steps.
            overlay->refresh();
        }
        step(0.1f);
    }
    // Taps the middle of the named node and lets the answer show.
    void press(const std::string& name, float seconds = 0.6f)
    {
        // A failed ASSERT leaves only this helper, and the rest of the case still runs. The test
        // stops afterwards, when it asks for HasFatalFailure().
        ASSERT_TRUE(tap(name)) << name;
        step(seconds);
    }
    // Taps the first button inside the named node (a panel's own button).
    void pressInside(const std::string& name)
    {
        NodePtr panel = find(name);
        ASSERT_NE(panel, nullptr) << name;
        // A std::function, because the lambda has to call itself by name.
        std::function<NodePtr(const NodePtr&)> firstButton = [&](const NodePtr& node) -> NodePtr {
            // Looks at the node before its children and at the children in their order, so "first"
            // means first in the tree. The panel itself is returned if it is a button.
            if (dynamic_cast<MenuItem*>(node.get())) {
                return node;
            }
            for (const NodePtr& child : node->getChildren()) {
                if (NodePtr found = firstButton(child)) {
                    return found;
                }
            }
            return nullptr;
        };
        NodePtr button = firstButton(panel);
        ASSERT_NE(button, nullptr) << "no button in " << name;
        tapAt(centreOf(button));
        step(0.6f);
    }
    void dialog(const DialogLayer::Ptr& layer)
    {
        // The caller has already created the layer by the time this scene opens; it is shown only
        // once the scene runs, and then given time to finish appearing.
        open(DungeonSelectScene::createScene(), 0.2f);
        layer->show(nullptr);
        step(0.6f);
    }
    // A battle of the first dungeon, until its fighters have stood a while on the field.
    void battle()
    {
        // Set again each time, because the floor selection cases leave "5" or "11" here.
        pool.setString("1", "dg_id");
        show(DungeonSelectScene::createScene());
        director.startBattle(true, 0);
        // The limit of 1200 frames keeps a battle that never starts from hanging the test.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            auto running = BattleScene::fromScene(engine.getRunningScene());
            // All three are needed: the scene may be a battle already while the transition still
            // covers it, and early in the battle the fighters may not be in place.
            if (running && !engine.isInTransition() && running->getBattleTime() > 1.5) {
                return;
            }
            engine.stepFrame(kFrame);
        }
        FAIL() << "no battle running";
    }
    // An item of the bag (a rare one when there is one).
    DataModelPtr bagItem() const
    {
        DataModelPtr bag = pool.getItemAll();
        DataModelPtr found;
        // Without a bag the loop gets an empty list and the method falls through to the empty
        // model.
        for (const std::string& key : bag ? bag->allKeys() : std::vector<std::string>{}) {
            DataModelPtr item = bag->getData(key);
            // The first item is taken as a fallback and each later one with rarity 1 replaces it,
            // so of several rare items the last is returned.
            if (item && (!found || item->getInt("rarity") == 1)) {
                found = item;
            }
        }
        // Never null, so the dialog case can pass the result on unchecked.
        return found ? found : DataModel::create();
    }
    // The cases test the result before using it: when battle() fails, it returns only from itself
    // and the case goes on.
    std::shared_ptr<BattleScene> runningBattle() const
    {
        return BattleScene::fromScene(engine.getRunningScene());
    }

  private:
    // Owned here; the engine borrows it only while picture() runs.
    std::unique_ptr<Renderer> window_;
    DesktopAdPlatform ads_;
};

// The name goes into the failure text and is also the file name of the picture, so two cases with
// the same name would overwrite each other's. open must leave the screen to be checked as the
// running scene.
struct ScreenCase
{
    const char* name;
    std::function<void(LayoutTest&)> open;
};

// Every screen, in the state it is checked in.
const std::vector<ScreenCase>& screenCases()
{
    // Built once and run from top to bottom on one fixture. The pool is not reset in between, so
    // what a case stores there holds for all that follow; a case that depends on a value should
    // set it itself.
    static const std::vector<ScreenCase> cases = {
        {"top", [](LayoutTest& t) { t.open(DungeonSelectScene::createScene()); }},
        {"floor_select",
         [](LayoutTest& t) {
             // The dungeon for which fillState() stored progress 9.
             t.pool.setString("5", "dg_id");
             t.open(DungeonFloorSelectScene::createScene());
         }},
        {"floor_select_rift",
         [](LayoutTest& t) {
             t.pool.setString("11", "dg_id");
             t.open(DungeonFloorSelectScene::createScene());
         }},
        {"loading",
         [](LayoutTest& t) {
             // Two heroes and two supporters: the screen then shows its tip about them.
             for (int slot : {3, 2}) {
                 // Counts on the heroes that fillState() added with 2 and 3.
                 t.pool.setPartyHero(t.pool.getPartyHero(slot)->getString("uid"), slot);
             }
             CharacterDataStore::createNPCParty();
             t.pool.setString("1", "dg_id");
             // Caught early, 0.3 seconds after opening.
             t.open(DungeonLoadingScene::createScene(), 0.3f);
         }},
        {"battle", [](LayoutTest& t) { t.battle(); }},
        {"battle_paused",
         [](LayoutTest& t) {
             t.battle();
             if (auto battle = t.runningBattle()) {
                 battle->onMenuPause();
             }
             t.step(0.3f);
         }},
        // The battle's result: the banner of a won floor and of a cleared dungeon, the dim of a
        // lost floor, the first-clear reward and the retreat question.
        {"battle_victory",
         [](LayoutTest& t) {
             t.battle();
             if (auto battle = t.runningBattle()) {
                 // The effect is started directly, so the case need not fight a battle to its end.
                 // The waits after the three results differ, each choosing the moment of the
                 // effect that is photographed.
                 battle->getEngine().setWinEffect(nullptr);
             }
             t.step(1.0f);
         }},
        {"battle_clear",
         [](LayoutTest& t) {
             t.battle();
             if (auto battle = t.runningBattle()) {
                 battle->getEngine().setClearEffect(nullptr);
             }
             t.step(1.2f);
         }},
        {"battle_lost",
         [](LayoutTest& t) {
             t.battle();
             if (auto battle = t.runningBattle()) {
                 battle->getEngine().setLoseEffect(nullptr);
             }
             t.step(0.3f);
         }},
        {"battle_reward",
         [](LayoutTest& t) {
             t.battle();
             t.director.addRewardNormal(t.pool.getCurrentDungeon(), nullptr);
             t.step(0.6f);
         }},
        {"battle_retreat",
         [](LayoutTest& t) {
             t.battle();
             if (auto battle = t.runningBattle()) {
                 battle->onMenuPause();
                 // The retreat question is asked from the pause state, so the order of the two
                 // calls matters.
                 battle->onMenuExit();
             }
             t.step(0.6f);
         }},
        {"auto_continue", [](LayoutTest& t) { t.open(DungeonAutoContinueScene::createScene()); }},
        {"shop_top", [](LayoutTest& t) { t.open(ShopTopScene::createScene()); }},
        {"gacha_gold",
         [](LayoutTest& t) {
             t.open(ShopGachaScene::createScene(0));
             t.press("gacha_1");
         }},
        {"gacha_dia",
         [](LayoutTest& t) {
             t.open(ShopGachaScene::createScene(1));
             t.press("gacha_1");
         }},
        // A draw sold at once: the note over the item.
        {"gacha_auto_sold",
         [](LayoutTest& t) {
             // Selling has to be switched on before the draw, with all three rarities set.
             t.pool.setAutoSellEnable(true);
             t.pool.setAutoSellRarity(true, true, true);
             t.open(ShopGachaScene::createScene(0));
             t.press("gacha_1");
             // Switched off again for the cases that follow. This runs even if the tap failed,
             // since the ASSERT in press() leaves only press().
             t.pool.setAutoSellEnable(false);
         }},
        {"sell", [](LayoutTest& t) { t.open(ShopSellScene::createScene()); }},
        {"sell_all_dialog",
         [](LayoutTest& t) {
             t.open(ShopSellScene::createScene());
             t.press("sell_2");
         }},
        {"item_select", [](LayoutTest& t) { t.open(ShopItemSelectScene::createScene()); }},
        {"auto_sell",
         [](LayoutTest& t) {
             // Stays on for the rest of the table. No case below makes a draw; one added there
             // would have to switch it off first.
             t.pool.setAutoSellEnable(true);
             t.pool.setAutoSellRarity(true, false, true);
             t.open(ShopAutoSettingScene::createScene());
         }},
        {"hero_list", [](LayoutTest& t) { t.open(HeroSelectScene::createScene(0)); }},
        {"class_choice", [](LayoutTest& t) { t.open(HeroSelectScene::createScene(2)); }},
        {"hero_create", [](LayoutTest& t) { t.open(HeroCreateScene::createScene()); }},
        {"hero_detail", [](LayoutTest& t) { t.open(HeroDetailScene::createScene()); }},
        {"stats_dialog",
         [](LayoutTest& t) {
             t.open(HeroDetailScene::createScene());
             t.pressInside("info");
         }},
        {"equip_select", [](LayoutTest& t) { t.open(ItemEquipSelectScene::createScene()); }},
        {"skill_screen", [](LayoutTest& t) { t.open(SkillCustomV2Scene::createScene()); }},
        {"settings", [](LayoutTest& t) { t.open(SettingScene::createScene()); }},
        {"credits",
         [](LayoutTest& t) {
             t.open(SettingScene::createScene());
             if (auto settings = t.screen<SettingScene>()) {
                 // Calls the screen's handler directly instead of tapping a button for it.
                 settings->onCredit();
             }
             t.step(0.6f);
         }},
        {"ranking", [](LayoutTest& t) { t.open(RankingScene::createScene(), 1.0f); }},
        {"dialog_ok",
         [](LayoutTest& t) {
             t.dialog(DialogLayer::createOkDialog(t.director.getLanguage("DL_COST"), nullptr));
         }},
        {"dialog_large",
         [](LayoutTest& t) {
             t.dialog(DialogLayer::createOkDialogLarge(t.director.getLanguage("DL_REWARD"),
                                                       nullptr));
         }},
        {"dialog_yes_no",
         [](LayoutTest& t) {
             t.dialog(DialogLayer::createYesNoDialog(t.director.getLanguage("DL_REWARD"),
                                                     t.director.getLanguage("BT_YES"),
                                                     t.director.getLanguage("BT_CANCEL"),
                                                     nullptr));
         }},
        {"dialog_item",
         [](LayoutTest& t) {
             t.dialog(DialogLayer::createItemDialog(t.bagItem(), nullptr));
         }},
        // The longest notice: a ranking run's rewards and points.
        {"dialog_ranking_reward",
         [](LayoutTest& t) {
             std::string text = t.director.getLanguage("DL_SSDG_REWARD") + "\n\n" +
                                t.director.getLanguage("DL_SSNR_REWARD") + "\n\n" +
                                t.director.getLanguage("DL_RANK_P");
             // Only the first pair spells out its type; the braces after it take the same one. The
             // values are ready-made texts, so "$GOLD$" becomes "30,000" with its comma.
             for (const auto& [key, value] : {std::pair<const char*, const char*>{"$SS$", "7"},
                                              {"$GOLD$", "30,000"},
                                              {"$DIA$", "50"},
                                              {"$POINT$", "1,234,567"}}) {
                 text = BaseUtility::replace(text, key, value);
             }
             t.dialog(DialogLayer::createOkDialog(text, nullptr));
         }},
        {"progress",
         [](LayoutTest& t) {
             t.open(RankingScene::createScene(), 0.3f);
             // Opened over the ranking screen, which has had 0.3 seconds to appear.
             UIUtil::showProgress(t.director.getLanguage("LB_CONNECT"));
             t.step(0.3f);
         }},
        {"tip",
         [](LayoutTest& t) {
             t.open(HeroSelectScene::createScene(0));
             MenuPtr tips = UIUtil::addTips(t.running(), t.director.getLanguage("TIPS_PARTY"),
                                            t.director.centerPoint());
             ASSERT_NE(tips, nullptr);
             // Guards front() below, which must not be called on an empty list. A failure here
             // ends this case's function.
             ASSERT_FALSE(tips->getChildren().empty());
             t.tapAt(LayoutTest::centreOf(tips->getChildren().front()));
             t.step(0.5f);
         }},
        {"house_interstitial", [](LayoutTest& t) { t.housePage(false); }},
        {"house_video", [](LayoutTest& t) { t.housePage(true); }},
        {"tutorial",
         [](LayoutTest& t) {
             t.open(DungeonSelectScene::createScene(), 0.2f);
             TutorialLayer::createWithTutorialID(0)->show(nullptr);
             // The longest fixed wait in the table: the tutorial is photographed 2.2 seconds after
             // it is shown.
             t.step(2.2f);
         }},
    };
    return cases;
}

TEST_P(LayoutTest, EveryScreenFitsTheWindow)
{
    const std::string window = windowName(GetParam());
    std::filesystem::path dir =
        std::filesystem::path(SABLECREST_RES_DIR).parent_path() / "layout";
    // Also creates the parent folder that takes the sheets, and does not mind a folder that exists
    // already, as it will when several windows run in parallel.
    std::filesystem::create_directories(dir / window);
    // Upright windows get taller cells than wide ones. A 1080x1920 picture shrinks to 360x640, so
    // eight columns make a sheet 8 + 8 * (360 + 8) = 2952 pixels wide; a 1280x720 one becomes
    // 711x400.
    ContactSheet sheet(GetParam().height > GetParam().width ? 640 : 400, 8);
    for (const ScreenCase& c : screenCases()) {
        // Adds the case's name to failures raised inside the helpers, which do not know which case
        // called them.
        SCOPED_TRACE(std::string(c.name) + " at " + window);
        c.open(*this);
        // A case that could not reach its screen ends the whole window: the remaining screens are
        // not checked and no contact sheet is written.
        if (HasFatalFailure()) {
            return;
        }
        // Added before the picture and the inspection, so the strip's own labels and buttons are
        // checked against the screen's as well.
        addHouseAds();
        Image shot = picture();
        shot.savePng((dir / window / (std::string(c.name) + ".png")).string());
        sheet.add(shot);
        for (const LayoutChecker::Problem& problem :
             LayoutChecker::inspect(running(), engine.getVisibleRect())) {
            // Does not stop the test, so one run lists the problems of all screens.
            ADD_FAILURE() << c.name << " at " << window << ": "
                          << LayoutChecker::describe(problem);
        }
    }
    EXPECT_TRUE(sheet.save((dir / ("sheet_" + window + ".png")).string()));
}

// Five window sizes in two languages make ten test cases. Only 1280x720 is wider than it is high,
// so it alone gets the lower cells on its sheet.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         ::testing::Values(Window{405, 720, false}, Window{405, 720, true},
                                           Window{540, 960, false}, Window{540, 960, true},
                                           Window{640, 1136, false}, Window{640, 1136, true},
                                           Window{1080, 1920, false}, Window{1080, 1920, true},
                                           Window{1280, 720, false}, Window{1280, 720, true}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return windowName(info.param);
                         });

} // namespace
