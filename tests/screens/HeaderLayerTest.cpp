// The header bar: what each type shows, its buttons, the reward button's life, the item count
// at the limit, the season line, the refresh of the running scene's header, and a picture of
// every type in both languages.
#include <cstdlib>
#include <ctime>

#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/ui/HeaderLayer.h"

#include "tests/screens/SharedScreenFixture.h"

namespace {

// Drives the header bar through a shared test scene: each test seeds the data pool or the fake ad
// networks, builds a header of some type, runs a frame, then reads child nodes, labels or pixels.
// A header takes its texts from the pool when it is built, so data goes in first, and a later
// change shows only after a rebuild. Gold, dia, dungeon, hero and season come from SetUp, and the
// expected strings in the tests depend on those values. The reward tests also need a video loaded
// through the ad manager before the header is built.
class HeaderLayerTest : public ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be checked
        // here before the pool is touched.
        if (IsSkipped()) {
            return;
        }
        GameDataPool& pool = GameDataPool::getInstance();
        pool.addGold(1234567);
        pool.addDia(42);
        pool.setString("1", "dg_id");
        // Floors are stored from 0, so 4 is the floor the battle line prints as "5F".
        pool.setInt(4, "dg_floor");
        DataModelPtr hero = DataModel::create();
        hero->setInt(1, "uid");
        hero->setString("Aldric", "name");
        hero->setInt(7, "skill_point");
        pool.addHero(hero);
        pool.setCurrentHero(1);
        // Stored from 0 as well: season 2 is shown as "Season 3".
        pool.setInt(2, "current_season");
        pool.setInt(123456, "ranking_score");
        DataModelPtr ranking = DataModel::create();
        ranking->setInt(2, "season");
        pool.setData(ranking, "ranking_data");
        pool.setInt(1798789800, "season_end_date"); // 2027-01-01 07:50 UTC
        // The season end is printed as local time, so the zone is pinned; tzset makes the C
        // library take up the new value. In another zone "07:50" would come out differently.
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // Takes away the header of an earlier call first, so a loop over types keeps one header in the
    // scene and a lookup by name can't hit an old one.
    HeaderLayerPtr showHeader(int type)
    {
        scene->removeChildByName(HeaderLayer::kName);
        HeaderLayerPtr header = HeaderLayer::create(type);
        scene->addChild(header, HeaderLayer::kZOrder);
        step();
        return header;
    }
    static std::string labelText(const HeaderLayerPtr& header, const char* name)
    {
        auto label = std::dynamic_pointer_cast<Label>(header->findChildByName(name));
        return label ? label->getString() : "<none>";
    }
    // Uids run from 1000 + from, so from must be the number added so far or uids repeat:
    // addItems(149, 1) adds just "1149".
    static void addItems(int from, int count)
    {
        for (int i = from; i < from + count; ++i) {
            DataModelPtr item = DataModel::create();
            item->setString(std::to_string(1000 + i), "uid");
            GameDataPool::getInstance().addItem(item);
        }
    }
};

TEST_F(HeaderLayerTest, EachTypeShowsItsButtonsAndInformation)
{
    struct Case
    {
        int type;
        int height;
        bool back;
        bool second;
        bool social;
        // An empty list means that no text is checked for the type, not that the header shows
        // none.
        std::vector<std::pair<const char*, std::string>> texts;
    };
    const Case cases[] = {
        {0, 50, false, false, false, {}},
        {1, 50, false, false, false, {{HeaderLayer::kGoldName, "1,234,567"}}},
        {2, 88, true, false, false, {}},
        {3, 88, true, false, false, {}},
        {4, 88, true, false, false, {}},
        {6, 88, true, false, false, {{HeaderLayer::kTitleName, "Aldric SP 7"}}},
        {8, 88, true, false, false,
         {{HeaderLayer::kGoldName, "1,234,567"},
          {HeaderLayer::kDiaName, "42"},
          {HeaderLayer::kItemCountName, "0/150"}}},
        {9, 88, false, false, false, {{HeaderLayer::kGoldName, "1,234,567"}}},
        {11, 88, true, false, false,
         {{HeaderLayer::kSeasonName, "Season 3 123,456P"},
          {HeaderLayer::kSeasonEndName, "Until 01 Jan 2027 at 07:50"}}},
        {12, 88, true, true, false, {}},
        {13, 88, true, false, true, {}},
    };
    Rect visible = Director::getInstance().getVisibleRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        HeaderLayerPtr header = showHeader(c.type);
        EXPECT_EQ(header->getHeaderHeight(), c.height);
        EXPECT_EQ(header->getName(), "HeaderLayer");
        NodePtr band = header->getChildByName("band");
        ASSERT_NE(band, nullptr);
        // The band's upper edge must meet the top of the visible area whatever its height, 50 or
        // 88.
        EXPECT_EQ(band->getWorldBoundingBox().getMaxY(), visible.getMaxY());
        EXPECT_EQ(band->getContentSize().height, c.height);
        EXPECT_EQ(header->findChildByName(HeaderLayer::kBackName) != nullptr, c.back);
        EXPECT_EQ(header->findChildByName(HeaderLayer::kSecondName) != nullptr, c.second);
        EXPECT_EQ(header->findChildByName(HeaderLayer::kSocialName) != nullptr, c.social);
        for (const auto& [name, value] : c.texts) {
            EXPECT_EQ(labelText(header, name), value) << name;
        }
    }
    // The battle line names the dungeon and the floor counted from 1.
    std::string battle = labelText(showHeader(1), HeaderLayer::kTitleName);
    EXPECT_NE(battle.find(" 5F"), std::string::npos) << battle;
    EXPECT_EQ(battle.find("None"), std::string::npos) << battle;
}

TEST_F(HeaderLayerTest, ButtonsCallWhatTheScreenSet)
{
    HeaderLayerPtr header = showHeader(12);
    // The early tap must also not be remembered: the back count below is 1, from the one tap made
    // after the callback was set.
    tapNamed(header, HeaderLayer::kBackName); // nothing set yet: nothing happens
    int back = 0;
    int second = 0;
    // The lambdas hold references to the local counters, so the buttons must not be tapped once
    // this test body has ended. Different tap counts, 1 and 2, would expose callbacks that were
    // swapped.
    header->setBackCallback([&back] { ++back; });
    header->setSecondCallback([&second] { ++second; });
    tapNamed(header, HeaderLayer::kBackName);
    tapNamed(header, HeaderLayer::kSecondName);
    tapNamed(header, HeaderLayer::kSecondName);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(second, 2);
    NodePtr backButton = header->findChildByName(HeaderLayer::kBackName);
    EXPECT_LT(backButton->getWorldBoundingBox().getMinX(), 40.0f) << "at the left edge";
}

TEST_F(HeaderLayerTest, RewardButtonOnlyWhileAVideoIsReady)
{
    GameDirector& director = GameDirector::getInstance();
    director.initAd(); // the reward the director pays
    AdManager::getInstance().loadRewardVideoAny();
    // Both networks have to be off, because a ready video on either one could bring the button.
    ads.adMobRewardReady = false;
    ads.maioReady = false;
    EXPECT_EQ(showHeader(9)->findChildByName(HeaderLayer::kRewardName), nullptr);

    ads.adMobRewardReady = true;
    ads.maioReady = true;
    HeaderLayerPtr header = showHeader(9);
    NodePtr reward = header->findChildByName(HeaderLayer::kRewardName);
    ASSERT_NE(reward, nullptr);
    // Both start outside the expected range of 1.0 to 1.1, so the first sample replaces them.
    // Scale is read once per frame, which can miss the exact turning points; hence the tolerance
    // of 0.02.
    float smallest = 2, largest = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        smallest = std::min(smallest, reward->getScale());
        largest = std::max(largest, reward->getScale());
    }
    EXPECT_NEAR(smallest, 1.0f, 0.02f) << "it pulses";
    EXPECT_NEAR(largest, 1.1f, 0.02f);

    // Yes plays the video; its end pays one dia, says so and rebuilds the header, which has no
    // reward button until the next video is ready and the header is built again.
    tap(centreOf(*reward));
    DialogLayerPtr ask = openDialog();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getMessage(), director.getLanguage("DL_REWARD"));
    // Cleared just before Yes, so calls[0] is the first ad call that the answer causes. Which
    // network plays is left to the ad manager, and both names are accepted.
    ads.calls.clear();
    tapNamed(ask, DialogLayer::kYesName);
    ASSERT_FALSE(ads.calls.empty());
    EXPECT_TRUE(ads.calls[0] == "playAdMobRewardVideo" || ads.calls[0] == "maioShow")
        << ads.calls[0];
    // Must come before the finish call: the header is rebuilt as the video ends, and with a
    // network still ready the button would be back.
    ads.adMobRewardReady = false;
    ads.maioReady = false;
    if (ads.calls[0] == "maioShow") {
        ads.finishMaioVideo(false);
    } else {
        ads.finishAdMobVideo(1);
    }
    EXPECT_EQ(GameDataPool::getInstance().getDia(), 43);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(openDialog()->getMessage(), director.getLanguage("DL_REWARD2"));
    // The same header object is still in use, but its children were replaced, so the label and the
    // button are looked up again by name; the older reward pointer no longer tells anything about
    // the header.
    EXPECT_EQ(labelText(header, HeaderLayer::kDiaName), "43");
    EXPECT_EQ(header->findChildByName(HeaderLayer::kRewardName), nullptr);
}

TEST_F(HeaderLayerTest, TopScreensRewardButtonGoesAfterAReward)
{
    GameDirector::getInstance().initAd();
    AdManager::getInstance().loadRewardVideoAny();
    ads.adMobRewardReady = true;
    ads.maioReady = true;
    Director::getInstance().replaceScene(DungeonSelectScene::createScene());
    settle(70);
    ScenePtr top = Director::getInstance().getRunningScene();
    ASSERT_NE(top->findChildByName(HeaderLayer::kRewardName), nullptr);
    ads.adMobRewardReady = false;
    // Switched off before the videos end, for the rebuild that follows looks at readiness again.
    ads.maioReady = false;
    // The video ends (whichever network played it): one dia, the notice, a rebuilt header.
    ads.finishAdMobVideo(1);
    ads.finishMaioVideo(false);
    // Both finish calls are made, so the test fixes only the lower bound, 42 + 1, and compares the
    // label below with whatever the pool now holds.
    EXPECT_GE(GameDataPool::getInstance().getDia(), 43);
    EXPECT_EQ(top->findChildByName(HeaderLayer::kRewardName), nullptr);
    auto dia = std::dynamic_pointer_cast<Label>(top->findChildByName(HeaderLayer::kDiaName));
    ASSERT_NE(dia, nullptr);
    EXPECT_EQ(dia->getString(), std::to_string(GameDataPool::getInstance().getDia()));
}

TEST_F(HeaderLayerTest, ItemCountTurnsRedAtTheLimit)
{
    struct Case
    {
        int items;
        bool red;
    };
    int owned = 0;
    // The cases build on each other: 149 items are added, then one, then one more. The text turns
    // red on reaching 150, not on passing it, and the pool still takes item 151, shown as
    // "151/150".
    for (const Case& c : {Case{149, false}, Case{150, true}, Case{151, true}}) {
        SCOPED_TRACE(c.items);
        addItems(owned, c.items - owned);
        owned = c.items;
        HeaderLayerPtr header = showHeader(8);
        NodePtr count = header->findChildByName(HeaderLayer::kItemCountName);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(labelText(header, HeaderLayer::kItemCountName),
                  std::to_string(c.items) + "/150");
        EXPECT_EQ(count->getColor(), c.red ? Color3B(255, 0, 0) : Color3B(0, 0, 0));
    }
}

TEST_F(HeaderLayerTest, SeasonEndInBothFormats)
{
    struct Case
    {
        int64_t time;
        bool japanese;
        const char* text;
    };
    // The July case shows that day, hour and minute are padded to two digits. A time of zero or
    // below means no end date and gives an empty text in either language.
    const Case cases[] = {
        {1798789800, true, "2027/01/01 07:50まで"},
        {1798789800, false, "Until 01 Jan 2027 at 07:50"},
        {1815016800, false, "Until 08 Jul 2027 at 03:20"},
        {0, false, ""},
        {-5, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(HeaderLayer::getSeasonEndText(c.time, c.japanese), c.text);
    }
}

TEST_F(HeaderLayerTest, UpdateCurrentHeaderRebuildsTheRunningScenesHeader)
{
    HeaderLayer::updateCurrentHeader(); // none: nothing happens
    // A screen may keep its header inside one of its layers.
    NodePtr layer = Node::create();
    scene->addChild(layer);
    HeaderLayerPtr header = HeaderLayer::create(8);
    layer->addChild(header);
    GameDataPool::getInstance().addGold(1000);
    // The header doesn't follow the pool by itself; it keeps the old sum until the update call
    // rebuilds it in place.
    EXPECT_EQ(labelText(header, HeaderLayer::kGoldName), "1,234,567");
    HeaderLayer::updateCurrentHeader();
    EXPECT_EQ(labelText(header, HeaderLayer::kGoldName), "1,235,567");
}

TEST_F(HeaderLayerTest, PictureOfEveryType)
{
    const int types[] = {1, 2, 6, 8, 9, 11, 12, 13};
    ads.adMobRewardReady = true;
    ads.maioReady = true;
    AdManager::getInstance().loadRewardVideoAny();
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        setJapanese(japanese);
        // Every header drawn at the top, copied one under the other into one picture.
        Image sheet(640, 100 * static_cast<int>(std::size(types)), Color4B(255, 0, 255, 255));
        int row = 0;
        for (int type : types) {
            SCOPED_TRACE(type);
            // Clears the background of the previous round too; the grey layer goes in before the
            // header so that the header is drawn over it.
            scene->removeAllChildren();
            scene->addChild(LayerColor::create(Color4B(48, 48, 48, 255)));
            HeaderLayerPtr header = showHeader(type);
            Image image = drawScene();
            int height = header->getHeaderHeight();
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 640; ++x) {
                    // getPixel counts rows from the top of the image, whereas at() below counts
                    // from the bottom. Row 0 here is the same edge as y = 1135 there.
                    sheet.setPixel(x, row * 100 + y, image.getPixel(x, y));
                }
            }
            // White band, grey line at its lower edge, grey screen below.
            EXPECT_EQ(at(image, 320, 1136 - height / 2 - 3), Color4B(255, 255, 255, 255))
                << "band";
            EXPECT_EQ(at(image, 3, 1136 - height), Color4B(150, 150, 150, 255)) << "line";
            EXPECT_EQ(at(image, 320, 1136 - height - 4), Color4B(48, 48, 48, 255)) << "below";
            // Something dark (a text) on the band for every type that shows any.
            bool dark = false;
            // The scan starts 2 above the line and must stay inside the band: the screen below is
            // (48, 48, 48), which would itself count as dark and make the check pass without any
            // text.
            for (int y = 1136 - height + 2; y < 1136 && !dark; ++y) {
                for (int x = 0; x < 640 && !dark; ++x) {
                    Color4B c = at(image, x, y);
                    dark = c.r < 80 && c.g < 80 && c.b < 80;
                }
            }
            EXPECT_TRUE(dark);
            ++row;
        }
        ASSERT_TRUE(sheet.savePng(shotPath(std::string("headers") + languageSuffix(japanese) +
                                           ".png")));
    }
}

} // namespace
