/*
 * Exercises the game director through its public answers: texts, balance values, tutorial flags,
 * review prompts, ads, analytics and screen geometry. DirectorFixture supplies the shared state:
 * the director, the data pool, recorded dialogs and sounds, and a clock that moves when a test
 * changes it. Tests put values into the pool or the context, ask the director, then check both its
 * answer and what it wrote back. The ad tests put a recording platform under AdManager, and the
 * last group drops the prepared master data so that initSetting has to read real files.
 */
#include "game/ui/UiServices.h"
#include "platform/TestAdPlatform.h"
#include "tests/app/DirectorFixture.h"

namespace {

using GameDirectorTest = DirectorFixture;

TEST_F(GameDirectorTest, TextsFallBackVisibly)
{
    // A key that is found gives its text, and an unknown key gives a marker built from the
    // language, the key and "None", so a gap shows on screen. JP_ONLY comes back empty rather than
    // as the marker.
    EXPECT_EQ(director.getLanguage("DL_DATA_ERROR"), "Data error");
    EXPECT_EQ(director.getLanguage("DL_NOT_THERE"), "en:DL_NOT_THERE None");
    EXPECT_EQ(director.getLanguage("JP_ONLY"), "");
    // Without master data the key that resolved a moment ago turns into the marker, and numbers
    // become 0, so callers still get a usable value.
    GameContext::getInstance().setMasterData(nullptr);
    EXPECT_EQ(director.getLanguage("DL_DATA_ERROR"), "en:DL_DATA_ERROR None");
    EXPECT_EQ(director.getGameBalanceValue("START_GOLD"), 0.0f);
}

TEST_F(GameDirectorTest, LanguageFollowsTheDeviceUntilChanged)
{
    // The pool holds no language yet, so the device decides; 9 stands for Japanese.
    GameContext::getInstance().setDeviceLanguageJapanese(true);
    EXPECT_EQ(director.getCurrentLanguage(), 9);
    EXPECT_EQ(director.getLanguage("DL_DATA_ERROR"), "JP error");
    // Each change is stored in the pool and then overrides the device: 9 becomes 0, and the next
    // call turns 0 back into 9.
    director.changeLanguage();
    EXPECT_EQ(pool.getInt("language"), 0);
    director.changeLanguage();
    EXPECT_EQ(pool.getInt("language"), 9);
    pool.setInt(3, "language"); // anything but 9 is English
    EXPECT_EQ(director.getCurrentLanguage(), 0);
}

TEST_F(GameDirectorTest, BalanceValues)
{
    // An empty name and an unknown name both give 0, so a caller cannot tell a missing row from a
    // row that holds 0.
    EXPECT_EQ(director.getGameBalanceValue(""), 0.0f);
    EXPECT_EQ(director.getGameBalanceValue("START_GOLD"), 500.0f);
    EXPECT_EQ(director.getGameBalanceValue("NOPE"), 0.0f);
    // Unlike getGameBalanceValue, which takes just the row's name, getStValue takes the whole
    // dotted path down to the column.
    EXPECT_EQ(director.getStValue("BalanceData.Shop.add_hero.cost"), 1000.0f);
}

TEST_F(GameDirectorTest, TutorialFlags)
{
    EXPECT_FALSE(director.isTutorialDone(3));
    director.tutorialDone(3);
    EXPECT_TRUE(director.isTutorialDone(3));
    // The flag is an ordinary pool value under "tutorial." plus the number, so it travels with the
    // rest of the pool.
    EXPECT_EQ(pool.getInt("tutorial.3"), 1);
}

TEST_F(GameDirectorTest, DungeonTutorialWaitsForThePartyTutorial)
{
    std::vector<bool> cleared = {false};
    GameDataPool::RuleHooks hooks;
    // Captured by reference: assigning to cleared later changes what the rule reports without
    // installing the hooks again.
    hooks.getClearState = [&cleared](int) { return cleared; };
    pool.setRuleHooks(hooks);

    pool.setInt(1000, "gold"); // enough for a new hero: the party tutorial applies
    EXPECT_TRUE(director.isTutorialPartyIn());
    EXPECT_FALSE(director.isTutorialDungeonIn());

    // One gold short of the hero's price of 1000, so the party tutorial steps aside and the
    // dungeon tutorial may start.
    pool.setInt(999, "gold");
    EXPECT_FALSE(director.isTutorialPartyIn());
    EXPECT_TRUE(director.isTutorialDungeonIn());

    // With the first dungeon cleared there is nothing left to teach. Flag 3 then reads as done
    // although this test never calls tutorialDone(3).
    cleared = {true};
    EXPECT_FALSE(director.isTutorialDungeonIn());
    EXPECT_TRUE(director.isTutorialDone(3));

    // Flag 1 belongs to the party tutorial; once it is set, 5000 gold no longer brings the
    // tutorial back.
    director.tutorialDone(1);
    pool.setInt(5000, "gold");
    EXPECT_FALSE(director.isTutorialPartyIn());
}

TEST_F(GameDirectorTest, ReviewPromptEveryThreeDaysUntilAccepted)
{
    GameDataPool::RuleHooks hooks;
    // A cleared first dungeon is one of the conditions for the prompt, so it is met here to leave
    // "is_review" and the clock as the things under test.
    hooks.getClearState = [](int) { return std::vector<bool>{true}; };
    pool.setRuleHooks(hooks);
    EXPECT_FALSE(director.showReviewDialog(nullptr)); // "is_review" not set
    pool.setInt(1, "is_review");

    ASSERT_TRUE(director.showReviewDialog(nullptr));
    EXPECT_EQ(dialogs.yesNoMessages.back(), "Review?|Yes|Later");
    // 0 is the "Later" button. The time of the prompt is kept in the pool and the next wait is
    // measured from it.
    dialogs.answer(0);
    EXPECT_EQ(pool.getInt("review_show_time"), clock);

    // Both sides of the limit: one unit before the interval ends the prompt is refused, and
    // exactly at the interval it returns.
    clock += GameDirector::kReviewInterval - 1;
    EXPECT_FALSE(director.showReviewDialog(nullptr));
    clock += 1;
    ASSERT_TRUE(director.showReviewDialog(nullptr));
    dialogs.answer(1);
    EXPECT_EQ(pool.getInt("show_review_count"), 1);
    // A single address in the list also proves that the earlier "Later" opened nothing.
    EXPECT_EQ(dialogs.urls, (std::vector<std::string>{director.getReviewURL()}));

    // Acceptance is final: even ten intervals later there is no further prompt.
    clock += 10 * GameDirector::kReviewInterval;
    EXPECT_FALSE(director.showReviewDialog(nullptr));
}

TEST_F(GameDirectorTest, ReviewNeedsTheFirstDungeonCleared)
{
    pool.setInt(1, "is_review");
    EXPECT_FALSE(director.showReviewDialog(nullptr)); // no dungeon list
    GameDataPool::RuleHooks hooks;
    // The second dungeon is cleared but the first is not, so a rule that accepted just any cleared
    // dungeon would fail here.
    hooks.getClearState = [](int) { return std::vector<bool>{false, true}; };
    pool.setRuleHooks(hooks);
    EXPECT_FALSE(director.showReviewDialog(nullptr));
}

TEST_F(GameDirectorTest, FormAddressFollowsTheLanguage)
{
    AppSettings& settings = AppSettings::getInstance();
    // The expected address is read from the settings, so the test checks which entry is chosen and
    // survives a change of address.
    EXPECT_EQ(director.getFormURL(), settings.get("form_url_en"));
    pool.setInt(9, "language");
    EXPECT_EQ(director.getFormURL(), settings.get("form_url_jp"));
}

// Adds a recording ad platform to the director's fixture and brings AdManager to a known network,
// so that interstitials can be counted by the name of one platform call.
class AdPacingTest : public DirectorFixture
{
  protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        AdManager& ads = AdManager::getInstance();
        // AdManager is shared by the whole process, so whatever an earlier test left in it is
        // dropped before this platform goes in.
        ads.reset();
        ads.setPlatform(&platform);
        platform.adMobInterstitialReady = true;
        // Loading may settle on another network, and shown() counts AdMob calls alone. The loop
        // repeats the load until AdMob is the current network; otherwise a correct display could
        // count as zero.
        while (ads.getInterstitialNetwork() != AdManager::kInterAdMob) {
            ads.loadInterstitialAd();
        }
    }
    int shown() const
    {
        return static_cast<int>(
            std::count(platform.calls.begin(), platform.calls.end(), "playAdMobInterstitial"));
    }
    TestAdPlatform platform;
};

TEST_F(AdPacingTest, OneInterstitialPerThreeMinutes)
{
    struct Case
    {
        // Seconds between the two requests; shown is the total number of ads expected from both.
        int gap;
        int shown;
    };
    // The limit is 180 seconds. After 179 the second request is dropped and the total stays 1;
    // after 180 it is served and the total is 2.
    for (const Case& c : {Case{179, 1}, Case{180, 2}}) {
        SCOPED_TRACE(c.gap);
        platform.calls.clear();
        // A jump far beyond 180 seconds frees the first request of this case from the pause
        // started by the previous one.
        clock += 10000;
        director.showInterstitial();
        clock += c.gap;
        director.showInterstitial();
        EXPECT_EQ(shown(), c.shown);
    }
    // The clock permits an ad here, so the count of 0 is due to none being ready.
    platform.adMobInterstitialReady = false;
    clock += 10000;
    platform.calls.clear();
    director.showInterstitial();
    EXPECT_EQ(shown(), 0);
}

TEST_F(AdPacingTest, RewardPaysOneDiaAndAsksForTheNextVideo)
{
    int refreshed = 0;
    director.setRewardPaidListener([&refreshed] { ++refreshed; });
    director.initAd();
    EXPECT_TRUE(AdManager::getInstance().isRelease());
    // Cleared after initAd, so that loads requested during the set-up are not taken for the reload
    // that must follow the video.
    platform.calls.clear();
    platform.finishAdMobVideo(1);
    // One finished video gives one dia, one message and one call of the listener.
    EXPECT_EQ(pool.getDia(), 1);
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{"Reward"}));
    EXPECT_EQ(refreshed, 1);
    ASSERT_FALSE(platform.calls.empty());
    // The first call after the video has to be a request for the next one. Either network may be
    // picked, and rfind with position 0 tests only the start of the entry, since arguments may
    // follow the name.
    const std::string& reload = platform.calls.front();
    EXPECT_TRUE(reload.rfind("loadAdMobRewardAd", 0) == 0 || reload.rfind("maioStart", 0) == 0)
        << reload;
}

TEST_F(GameDirectorTest, AnalyticsDescribeTheDungeonAndTheParty)
{
    TestAdPlatform platform;
    GAManager::getInstance().setPlatform(&platform);
    GAManager::getInstance().setTrackingId("UA-T");
    // Builds a hero with the fields the analytics read. The guard skill sits at "passive_1", which
    // is counted from 0 and so is reported as pas2.
    auto hero = [this](int uid, const char* heroClass, int level, const char* primary) {
        DataModelPtr h = DataModel::create();
        h->setInt(uid, "uid");
        h->setString(heroClass, "class");
        h->setInt(level, "level");
        DataModelPtr skill = DataModel::create();
        skill->setString(primary, "primary");
        skill->setString("guard", "passive_1");
        h->setData(skill, "skill");
        pool.addHero(h);
    };
    hero(1, "paladin", 10, "slash");
    // An empty primary skill must be reported as "none", just like a slot that was never set.
    hero(2, "mage", 21, "");
    // The party order is the reverse of the order in which the heroes were added, so
    // "mage_paladin" below can come only from the party slots.
    pool.setPartyHero("2", 0);
    pool.setPartyHero("1", 1);
    DataModelPtr dungeon = DataModel::create();
    dungeon->setString("12", "id");

    director.sendAnalyticsDungeonIn(dungeon);
    director.sendAnalyticsDungeonClear(dungeon);
    director.sendAnalyticsDungeonExit(dungeon);
    using Event = AnalyticsSink::Event;
    // Dungeon events carry the party's average level without its fraction: (21 + 10) / 2 = 15.5
    // gives 15. Class events carry the hero's own level and accompany "In" alone, not "Clear" or
    // "Exit".
    std::vector<Event> expected = {
        {"Dg_12", "In", "mage_paladin", 15},
        {"Class_mage", "pri=none,sup=none,pas1=none,pas2=guard", "", 21},
        {"Class_paladin", "pri=slash,sup=none,pas1=none,pas2=guard", "", 10},
        {"Dg_12", "Clear", "", 15},
        {"Dg_12", "Exit", "", 15},
    };
    std::vector<Event> events(platform.analytics.events().begin(),
                              platform.analytics.events().end());
    EXPECT_EQ(events, expected);
}

TEST_F(GameDirectorTest, GeometryOfTallAndShortScreens)
{
    director.setVisibleArea(Rect(0.0f, 0.0f, 640.0f, 1136.0f));
    EXPECT_EQ(director.getContentsScale(), 1.0f);
    EXPECT_EQ(director.bannerContentRect().size.height, 100.0f);
    EXPECT_EQ(director.centerPoint().x, 320.0f);

    // An area of 853 centred in a height of 1136 starts at (1136 - 853) / 2 = 141.5.
    director.setVisibleArea(Rect(0.0f, 141.5f, 640.0f, 853.0f));
    EXPECT_FLOAT_EQ(director.getContentsScale(), 0.82f);
    EXPECT_TRUE(director.isTabletResolution());
    Rect banner = director.bannerContentRect();
    Rect main = director.mainContentRect();
    // The banner shrinks from 100 to 50 and sits at the bottom of the visible area. The main area
    // starts on top of it at 141.5 + 50 = 191.5 and keeps 853 - 50 = 803.
    EXPECT_EQ(banner.size.height, 50.0f);
    EXPECT_EQ(banner.origin.y, 141.5f);
    EXPECT_EQ(main.origin.y, 191.5f);
    EXPECT_EQ(main.size.height, 803.0f);
    EXPECT_FLOAT_EQ(director.centerPoint().y, 141.5f + 426.5f);
}

// The UI toolkit reaches the director only through UiServices: what it sees there must be the
// director's own answers (a missing install would leave it the neutral defaults).
TEST_F(GameDirectorTest, TheUiSeesTheDirectorsTextsGeometryAndTutorials)
{
    GameContext::getInstance().setDeviceLanguageJapanese(true);
    EXPECT_EQ(UiServices::texts().getLanguage("DL_DATA_ERROR"), "JP error");
    EXPECT_EQ(UiServices::texts().getCurrentLanguage(), 9);

    director.setVisibleArea(Rect(0.0f, 141.5f, 640.0f, 853.0f));
    const UiServices::Geometry& geometry = UiServices::geometry();
    EXPECT_FLOAT_EQ(geometry.getContentsScale(), 0.82f);
    EXPECT_TRUE(geometry.isTabletResolution());
    EXPECT_EQ(geometry.visibleRect().origin.y, 141.5f);
    EXPECT_FLOAT_EQ(geometry.centerPoint().y, 141.5f + 426.5f);
    EXPECT_EQ(geometry.bannerContentRect().size.height, 50.0f);
    EXPECT_EQ(geometry.mainContentRect().origin.y, 191.5f);

    // The other direction: a flag set through the interface must reach the director's own state.
    UiServices::tutorials().tutorialDone(2);
    EXPECT_TRUE(director.isTutorialDone(2));
}

TEST_F(GameDirectorTest, UpdateAdvancesTheEffectHistory)
{
    // Builds Resources.SE.skill.file, the entry by which playSE2 finds the sound for "skill".
    GameContext::getInstance().getMasterData()->setData(
        model({{"SE", sub(model({{"skill", sub(model({{"file", text("s.wav")}}))}}))}}),
        "Resources");
    for (int i = 0; i < 10; ++i) {
        director.playSE2("skill");
    }
    // The burst of ten in one frame counts as a single sound. Once update has moved the history on
    // by its full length the same name may sound again, which makes 2 in total.
    for (int frame = 0; frame < GameSound::kHistoryFrames; ++frame) {
        director.update(1.0f / 60);
    }
    director.playSE2("skill");
    EXPECT_EQ(sound.effects.size(), 2u);
}

} // namespace

namespace {

// Lets initSetting read real files from a temporary folder. Master data starts as null, so a value
// seen afterwards must have come from those files.
class InitSettingTest : public DirectorFixture
{
  protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        GameContext::getInstance().setMasterData(nullptr);
        // The search paths belong to a process-wide object; TearDown puts them back so that later
        // tests find their own resources.
        savedPaths = FileUtil::getInstance().getSearchPaths();
        std::filesystem::create_directories(dir + "/res/data");
        std::filesystem::create_directories(dir + "/res/setting");
        FileUtil::getInstance().setSearchPaths({dir + "/"});
        // Counts how often the director announces new master data, which should happen only after
        // a successful read.
        director.setMasterDataListener([this](const DataModelPtr&) { ++tablesBuilt; });
    }
    void TearDown() override
    {
        FileUtil::getInstance().setSearchPaths(savedPaths);
        DirectorFixture::TearDown();
    }
    void writeResource(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps enciphered bytes from being altered by newline translation. The
        // folders must exist already, because a stream does not create them.
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }

    std::vector<std::string> savedPaths;
    int tablesBuilt = 0;
};

TEST_F(InitSettingTest, ReadsTheEncipheredMasterData)
{
    writeResource("res/setting/setting.json", R"({"version":1})");
    // The settings file is plain JSON while the master data is enciphered under the key from
    // AppSettings.
    writeResource(
        "res/data/data",
        DataEncryption::encrypt(R"({"BalanceData":{"GameBalance":{"START_GOLD":{"value":7}}}})",
                                AppSettings::getInstance().masterDataKey()));
    director.initSetting();
    EXPECT_EQ(director.getGameBalanceValue("START_GOLD"), 7.0f);
    ASSERT_NE(director.getSettingData(), nullptr);
    EXPECT_EQ(director.getSettingData()->getInt("version"), 1);
    EXPECT_EQ(tablesBuilt, 1);
}

TEST_F(InitSettingTest, MissingOrDamagedMasterDataLeavesFallbacks)
{
    struct Case
    {
        const char* name;
        std::string bytes; // empty: no file
    };
    const Case cases[] = {
        {"missing", ""},
        {"wrong key", DataEncryption::encrypt(R"({"a":1})", "0123456789abcdef")},
        {"not enciphered", std::string(R"({"a":1})")},
        {"truncated", DataEncryption::encrypt(std::string(100, 'x'), "k").substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, without which "missing" and the other cases could read
        // old bytes.
        std::filesystem::remove(dir + "/res/data/data");
        if (!c.bytes.empty()) {
            writeResource("res/data/data", c.bytes);
        }
        director.initSetting();
        EXPECT_EQ(director.getMasterData(), nullptr);
        EXPECT_EQ(director.getLanguage("DL_DATA_ERROR"), "en:DL_DATA_ERROR None");
    }
    // No failed read may reach the listener, or tables would be built from data that is not there.
    EXPECT_EQ(tablesBuilt, 0);
}

} // namespace
