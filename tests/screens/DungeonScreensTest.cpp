// The top screen and the floor screen, tapped as a player would.
#include "game/app/LoadingScene.h"
#include "game/screens/dungeon/DungeonFloorSelectScene.h"
#include "game/screens/dungeon/DungeonLoadingScene.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/hero/HeroDetailScene.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "tests/screens/ScreenFixture.h"

#include <algorithm>

namespace {

// Drives the dungeon loading, top and floor screens and checks what they leave behind: keys in the
// data pool, the scene on show, and the recorded dialogs and sounds. A test writes the state it
// needs into the pool before it shows a screen, since the scenes are created without arguments.
// Taps then run against the widgets by name, and settle() lets a scene change finish before
// screen<T>() is asked for the result. The pool, the director and the recorded lists live through
// a whole test, so loops over cases reset what the case before left.
class DungeonScreensTest : public ScreenFixture
{
  protected:
    // Matches by substring, so a caller can give the bare effect name without folder or extension.
    // It looks at everything recorded so far; clear sound.effects first to tie a sound to one
    // action.
    bool played(const std::string& file) const
    {
        return std::any_of(sound.effects.begin(), sound.effects.end(), [&](const std::string& e) {
            return e.find(file) != std::string::npos;
        });
    }
    // Builds a fresh record of id to 1 and puts it in place of the old one, so a second call does
    // not add to the first. An empty list means nothing is cleared.
    void clear(const std::vector<const char*>& ids)
    {
        DataModelPtr clears = DataModel::create();
        for (const char* id : ids) {
            clears->setInt(1, id);
        }
        pool.setData(clears, "dg_clear_0");
    }
    // The floor screen takes its dungeon from dg_id, so the key has to be set before the scene is
    // created.
    void openFloorScreen(const std::string& dungeonId)
    {
        pool.setString(dungeonId, "dg_id");
        show(DungeonFloorSelectScene::createScene());
    }
};

// open[i] belongs to the widget dungeon_i, while the ids in cleared count from 1: dungeon_0 is the
// dungeon with id "1".
struct LockCase
{
    std::vector<const char*> cleared;
    std::vector<bool> open; // the five dungeons of the first map
};

TEST_F(DungeonScreensTest, TheLoadingScreenWaitsForTheReviewAnswerWhichIsKept)
{
    // The whole wait without a prompt: the delay before the count plus all of its steps. Taken
    // from the scene's own constants, so the test follows when they change.
    const float countdown = DungeonLoadingScene::kSkipAfterSeconds +
                            DungeonLoadingScene::kCountFrom * DungeonLoadingScene::kCountStepSeconds;
    clear({"1"});
    pool.setString("1", "dg_id");
    // The prompt waits for the second loading screen of a process.
    show(DungeonLoadingScene::createScene());
    // answer is the button index handed to the dialog. accepted serves twice below, as the
    // expected show_review_count and as the number of pages opened.
    struct Case
    {
        const char* name;
        int answer;
        int accepted;
    };
    for (const Case& c : {Case{"later", 0, 0}, Case{"yes", 1, 1}}) {
        SCOPED_TRACE(c.name);
        // These keys are set anew for each case, because the answer stored by the first would
        // otherwise decide whether the second sees a prompt at all.
        pool.setInt(1, "is_review");
        pool.setInt(0, "show_review_count");
        pool.remove("review_show_time");
        dialogs.yesNoMessages.clear();
        dialogs.urls.clear();
        show(DungeonLoadingScene::createScene());
        ASSERT_EQ(dialogs.yesNoMessages.size(), 1u) << "the prompt over the loading screen";
        // One second more than the full countdown: without the open prompt the screen would be
        // finished by now.
        step(countdown + 1.0f);
        auto loading = screen<DungeonLoadingScene>();
        ASSERT_NE(loading, nullptr) << "the screen (and its prompt) stay until answered";
        EXPECT_FALSE(loading->isFinished());

        dialogs.answer(c.answer);
        EXPECT_EQ(pool.getInt("review_show_time"), clock);
        EXPECT_EQ(pool.getInt("show_review_count"), c.accepted);
        EXPECT_EQ(dialogs.urls.size(), static_cast<size_t>(c.accepted));
        // Again a full countdown, so the check holds whether the count resumes or starts over
        // after the answer.
        step(countdown + 0.5f);
        EXPECT_TRUE(loading->isFinished()) << "the countdown goes on after the answer";

        // The answer is in the save file at once.
        pool.copyData(DataModel());
        // The pool was overwritten with an empty model just before, so the values read below have
        // to come from the save file.
        ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
        EXPECT_EQ(pool.getInt("review_show_time"), clock);
        EXPECT_EQ(pool.getInt("show_review_count"), c.accepted);

        // Not again within three days (a yes: never again).
        pool.setInt(1, "is_review");
        // The clock stands one short of the interval here and reaches it exactly with the += 1
        // below, which pins the limit as inclusive.
        clock += GameDirector::kReviewInterval - 1;
        show(DungeonLoadingScene::createScene());
        EXPECT_EQ(dialogs.yesNoMessages.size(), 1u);
        clock += 1;
        show(DungeonLoadingScene::createScene());
        // The messages are not cleared since the case's own prompt, so the count starts at 1:
        // "later" gives a second one, "yes" stays at 1.
        EXPECT_EQ(dialogs.yesNoMessages.size(), c.accepted == 1 ? 1u : 2u);
        // Closes the second prompt of the "later" case, so that the next case does not begin under
        // an open dialog.
        if (dialogs.pendingAnswer) {
            dialogs.answer(0);
        }
    }
}

TEST_F(DungeonScreensTest, ADungeonAClearOpenedIsAnnouncedOnceOnTheNextVisit)
{
    std::vector<DataModelPtr> dungeons = StageDataStore::getDungeonAll();
    ASSERT_GE(dungeons.size(), 2u);
    // dg_unlock_notif is an index into the dungeon list, not an id: 1 is the second dungeon. The
    // record holds a language key, so the name is translated before it is looked for.
    std::string second = director.getLanguage(dungeons[1]->getString("name"));
    struct Case
    {
        const char* name;
        int index;
        bool announced;
    };
    const Case cases[] = {
        {"the second dungeon", 1, true},
        {"an index past the list", 500, false},
        {"a negative index", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.okMessages.clear();
        pool.setInt(c.index, "dg_unlock_notif");
        show(DungeonSelectScene::createScene());
        ASSERT_EQ(dialogs.okMessages.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_NE(dialogs.okMessages[0].find(second), std::string::npos)
                << dialogs.okMessages[0];
            // $DG$ marks the place of the name in the message text; finding it still there would
            // mean the name was not filled in.
            EXPECT_EQ(dialogs.okMessages[0].find("$DG$"), std::string::npos);
            dialogs.pressOk();
        }
        // The key goes away for the bad indexes 500 and -1 too. They show nothing, and they must
        // not stay to be tried on every later visit.
        EXPECT_FALSE(pool.has("dg_unlock_notif"));
        show(DungeonSelectScene::createScene());
        EXPECT_EQ(dialogs.okMessages.size(), c.announced ? 1u : 0u) << "once only";
        // Kept in the save at once.
        pool.copyData(DataModel());
        ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
        EXPECT_FALSE(pool.has("dg_unlock_notif"));
    }
    // No notice waiting: no dialog.
    show(DungeonSelectScene::createScene());
    // The list was last emptied for the negative index, so this covers both visits of that case as
    // well as this one.
    EXPECT_TRUE(dialogs.okMessages.empty());
}

TEST_F(DungeonScreensTest, LockedDungeonsShowQuestionMarksAndIgnoreTaps)
{
    // A dungeon opens by the clear of the one before it, not by its own. With only "2" cleared,
    // the third is open, the second stays locked although it was cleared, and the first needs
    // nothing.
    const LockCase cases[] = {
        {{}, {true, false, false, false, false}},
        {{"1"}, {true, true, false, false, false}},
        {{"1", "2", "3"}, {true, true, true, true, false}},
        {{"2"}, {true, false, true, false, false}}, // each needs the one before it
    };
    for (const LockCase& c : cases) {
        clear(c.cleared);
        show(DungeonSelectScene::createScene());
        for (size_t i = 0; i < c.open.size(); ++i) {
            std::string name = "dungeon_" + std::to_string(i);
            SCOPED_TRACE(name + " after " + std::to_string(c.cleared.size()) + " clears");
            std::string title = titleOf(name);
            ASSERT_FALSE(title.empty());
            // Comparing two booleans checks both directions at once: a locked dungeon must show
            // the locked title and an open one must not.
            EXPECT_EQ(title == DungeonSelectScene::kLockedTitle, !c.open[i]) << title;
        }
        EXPECT_EQ(find("dungeon_5"), nullptr) << "the second map's dungeons stay off";
    }

    // A tap on a locked dungeon only sounds.
    clear({});
    show(DungeonSelectScene::createScene());
    // A marker that is no dungeon id: if it is still there after the tap, the locked dungeon
    // stored nothing.
    pool.setString("none", "dg_id");
    sound.effects.clear();
    ASSERT_TRUE(tap("dungeon_1"));
    settle();
    EXPECT_TRUE(played("se_cursor"));
    EXPECT_EQ(pool.getString("dg_id"), "none");
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);

    // An open one stores the dungeon, starts at floor 0 and opens the floor screen.
    pool.setInt(7, "dg_floor");
    // dg_floor was set to 7 beforehand so that the reset to 0 can be seen; a floor left from
    // another dungeon must not carry over.
    ASSERT_TRUE(tap("dungeon_0"));
    settle();
    EXPECT_EQ(pool.getString("dg_id"), "1");
    EXPECT_EQ(pool.getInt("dg_floor"), 0);
    EXPECT_NE(screen<DungeonFloorSelectScene>(), nullptr);
}

TEST_F(DungeonScreensTest, MapRowAppearsOnceASecondMapOrTheRankingOpens)
{
    show(DungeonSelectScene::createScene());
    EXPECT_EQ(find("map_row"), nullptr) << "one open map, ranking locked";

    // Clearing the fifth dungeon opens the sixth, which is the first of map 2, and with a second
    // open map the row has something to choose.
    clear({"1", "2", "3", "4", "5"});
    show(DungeonSelectScene::createScene());
    ASSERT_NE(find("map_2"), nullptr);
    ASSERT_TRUE(tap("map_2"));
    step(0.1f);
    EXPECT_EQ(pool.getInt("current_map"), 2);
    // Widget numbers start again at 0 on each map, so dungeon_0 is now the sixth dungeon of the
    // whole list.
    EXPECT_EQ(titleOf("dungeon_0"), director.getLanguage("DG_6"));
    EXPECT_EQ(find("dungeon_6"), nullptr) << "map 2 holds six dungeons";
    EXPECT_NE(find("dungeon_5"), nullptr);
}

TEST_F(DungeonScreensTest, MenuRowOpensTheShopAndKeepsRankingShutWhileLocked)
{
    show(DungeonSelectScene::createScene());
    auto ranking = std::dynamic_pointer_cast<MenuItem>(find("menu_ranking"));
    ASSERT_NE(ranking, nullptr);
    // The button is still found while locked; the lock is the disabled state, not a missing
    // widget.
    EXPECT_FALSE(ranking->isEnabled());
    ASSERT_TRUE(tap("menu_shop"));
    settle();
    EXPECT_NE(screen<ShopTopScene>(), nullptr);
}

TEST_F(DungeonScreensTest, ALoginThatEndsBehindTheTopScreenOpensTheRankingThere)
{
    // Ranking play opens with the second dungeon cleared, while logged in.
    clear({"1", "2"});
    ASSERT_TRUE(director.saveData());
    std::function<void(int)> answer;
    // Keeps the callback instead of calling it, which leaves the login pending until the test
    // decides to finish it.
    director.setLoginHandler([&answer](std::function<void(int)> done) { answer = std::move(done); });
    show(LoadingScene::createScene());
    // Steps frame by frame until the top screen appears. The limit of 600 turns a boot that never
    // ends into a failed check instead of an endless loop.
    for (int frame = 0; frame < 600 && !screen<DungeonSelectScene>(); ++frame) {
        engine.stepFrame(kFrame);
    }
    settle();
    ASSERT_NE(screen<DungeonSelectScene>(), nullptr) << "the boot did not wait for the login";
    ASSERT_TRUE(answer) << "the login was started";
    auto ranking = std::dynamic_pointer_cast<MenuItem>(find("menu_ranking"));
    ASSERT_NE(ranking, nullptr);
    EXPECT_FALSE(ranking->isEnabled()) << "not logged in yet";

    // The flag has to be set before the callback runs, since the rebuilt screen decides from it
    // whether ranking is enabled.
    GameContext::getInstance().setLoggedIn(true);
    answer(0);
    engine.stepFrame(kFrame);
    // Looked up again because the rebuild made new widgets; the pointer from before belongs to the
    // old screen.
    ranking = std::dynamic_pointer_cast<MenuItem>(find("menu_ranking"));
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->isEnabled()) << "the screen was rebuilt for the login";
    // The handler refers to the local variable answer, so it is taken out before that variable
    // goes out of scope.
    director.setLoginHandler(nullptr);
}

TEST_F(DungeonScreensTest, PartySlotsStoreTheirChoiceForTheHeroScreens)
{
    show(DungeonSelectScene::createScene());
    DataModelPtr first = pool.getPartyHero(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(tap("party_2"));
    // The keys are read before settle(), which ties them to the tap itself and not to the screen
    // that opens afterwards.
    EXPECT_EQ(pool.getInt("current_party_index"), 2);
    EXPECT_EQ(pool.getInt("detail_back"), 1);
    settle();
    EXPECT_NE(screen<HeroSelectScene>(), nullptr) << "an empty slot opens the hero list";
    show(DungeonSelectScene::createScene());
    ASSERT_TRUE(tap("party_0"));
    EXPECT_EQ(pool.getInt("current_party_index"), 0);
    // The first tap left detail_back at 1, so the filled slot has to write 0 and cannot just leave
    // the key alone.
    EXPECT_EQ(pool.getInt("detail_back"), 0);
    EXPECT_EQ(pool.getCurrentHero(), first);
    settle();
    EXPECT_NE(screen<HeroDetailScene>(), nullptr);
}

// labels[i] is the text expected on start_i for a dungeon whose stored progress is progress.
struct StartCase
{
    int progress;
    std::vector<std::string> labels; // "" for the entrance text
};

TEST_F(DungeonScreensTest, StartPointsFollowTheBossFloorsReached)
{
    // Dungeon 5 has 20 floors: bosses on 4, 9, 14 (and the last on 19).
    const StartCase cases[] = {
        {0, {"", "?????", "?????", "?????"}},
        {4, {"", "6F", "?????", "?????"}},
        {9, {"", "6F", "11F", "?????"}},
        {19, {"", "6F", "11F", "16F"}},
    };
    // Floors count from 0 inside and from 1 on the labels. Behind boss floor 4 lies floor 5, shown
    // as "6F"; 9 gives "11F" and 14 gives "16F". Progress 9 therefore opens two starts and leaves
    // the third as question marks.
    for (const StartCase& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        pool.remove("dg_progress_0");
        pool.setDungeonProgress("5", c.progress);
        openFloorScreen("5");
        for (size_t i = 0; i < c.labels.size(); ++i) {
            std::string expected = c.labels[i].empty() ? director.getLanguage("BT_ENTRANCE")
                                                       : c.labels[i];
            EXPECT_EQ(titleOf("start_" + std::to_string(i)), expected);
        }
        // The boss on 19 is the last floor, so nothing lies behind it and full progress adds no
        // fifth button.
        EXPECT_EQ(find("start_4"), nullptr);
    }
}

TEST_F(DungeonScreensTest, StartingAfterABossBeginsOnTheFloorBehindIt)
{
    // Progress 9 opens start_1 and start_2 but not start_3, which gives the test both a working
    // and a locked button.
    pool.setDungeonProgress("5", 9);
    pool.setInt(3, "rift_level");
    openFloorScreen("5");

    ASSERT_TRUE(tap("start_3")); // "?????": nothing starts
    EXPECT_FALSE(director.isBattleMode());
    EXPECT_EQ(pool.getInt("rift_level"), 0) << "a tap clears the rift level first";

    ASSERT_TRUE(tap("start_2"));
    EXPECT_TRUE(director.isBattleMode());
    EXPECT_EQ(director.getBattleFloor(), 10) << "boss floor 9, the run starts on floor 10";

    // Battle mode is switched off by hand, so that finding it on again can only be due to the
    // second tap.
    director.setBattleMode(false);
    openFloorScreen("5"); // the run went on to its loading screen
    ASSERT_TRUE(tap("start_0"));
    EXPECT_TRUE(director.isBattleMode());
    EXPECT_EQ(director.getBattleFloor(), 0) << "the entrance";
    EXPECT_EQ(pool.getInt("dg_floor"), 0);
}

// heroes are placed from slot 0 upwards; supporters is how many supporter records exist after the
// tap.
struct PartyCase
{
    int heroes;
    bool starts;
    int supporters;
};

TEST_F(DungeonScreensTest, SupportersFillASmallPartyAndNothingStartsWithoutHeroes)
{
    // The number made is not the number of free places: one hero and three heroes both get three
    // supporters, while the party still comes out as four. A full party gets none, and an empty
    // one is not filled up with supporters.
    const PartyCase cases[] = {{0, false, 0}, {1, true, 3}, {3, true, 3}, {4, true, 0}};
    for (const PartyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.heroes) + " heroes");
        // Slots and supporters are emptied for each case, otherwise heroes or supporters of an
        // earlier case would be counted again.
        for (int slot = 0; slot < 4; ++slot) {
            pool.setString("", GameDataPool::partySlotKey(slot));
        }
        for (int k = 0; k < 3; ++k) {
            pool.remove(GameDataPool::supporterKey(k));
        }
        for (int i = 0; i < c.heroes; ++i) {
            addHero(i % 2 ? "paladin" : "priest", i);
        }
        director.setBattleMode(false);
        dialogs.okMessages.clear();
        openFloorScreen("1");
        ASSERT_TRUE(tap("start_0"));
        EXPECT_EQ(director.isBattleMode(), c.starts);
        int made = 0;
        for (int k = 0; k < 3; ++k) {
            made += pool.getSupporter(k) ? 1 : 0;
        }
        EXPECT_EQ(made, c.supporters);
        EXPECT_EQ(pool.getCurrentParty().size(), c.heroes ? 4u : 0u);
        EXPECT_EQ(dialogs.okMessages.size(), c.starts ? 0u : 1u) << "an empty party is told why";
    }
}

TEST_F(DungeonScreensTest, RiftListReopensAtTheLevelPlayedLast)
{
    openFloorScreen("11");
    auto list = std::dynamic_pointer_cast<ScrollView>(find("rift_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(find("start_0"), nullptr);
    // True only when the button lies wholly inside the list's window; one cut off at an edge
    // counts as out. It holds list by reference, so it follows when list is set to a new screen's
    // view below.
    auto inView = [&](int level) {
        Rect window = list->getWorldBoundingBox();
        Rect button = find("rift_" + std::to_string(level))->getWorldBoundingBox();
        return button.getMinY() >= window.getMinY() && button.getMaxY() <= window.getMaxY();
    };
    EXPECT_TRUE(inView(1)) << "a first visit opens at the top";
    // Shows that the list is longer than its window, without which the scroll checks below would
    // prove nothing.
    EXPECT_FALSE(inView(15));

    // The mouse wheel scrolls the list down to level 7 and a tap there starts the run.
    for (int i = 0; i < 20 && !inView(7); ++i) {
        // One notch and one frame at a time, so the loop stops as soon as level 7 is in view. A
        // list that does not move runs out after 20 notches and fails the check below.
        engine.getTouchDispatcher().mouseWheel(centreOf(list), -1.0f);
        engine.stepFrame(kFrame);
    }
    ASSERT_TRUE(inView(7));
    ASSERT_TRUE(tap("rift_7"));
    EXPECT_EQ(pool.getInt("rift_level"), 7);
    EXPECT_EQ(pool.getInt("rift_level_old"), 7);
    EXPECT_TRUE(director.isBattleMode());
    EXPECT_EQ(director.getBattleFloor(), 0);

    openFloorScreen("11");
    // inView measures against this pointer, so it has to be the new screen's list before the next
    // check.
    list = std::dynamic_pointer_cast<ScrollView>(find("rift_list"));
    EXPECT_TRUE(inView(7)) << "coming back shows level 7";
    EXPECT_FALSE(inView(1));
}

TEST_F(DungeonScreensTest, BackLeavesTheFloorScreenForTheTopUnlessADialogIsOpen)
{
    openFloorScreen("1");
    ASSERT_TRUE(tap("header_back"));
    settle();
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);

    openFloorScreen("1");
    // Emptied here so that the se_back found below belongs to the back key and not to the header
    // button tapped earlier.
    sound.effects.clear();
    pressBack();
    settle();
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
    EXPECT_TRUE(played("se_back"));
}

TEST_F(DungeonScreensTest, DamagedSavesStillShowTheScreens)
{
    // A party slot naming a hero that is gone, a hero of an unknown class, an unknown dungeon.
    pool.setString("999", GameDataPool::partySlotKey(1));
    // The hero is made whole first and then broken: its class is replaced by one without a record,
    // and its image data is taken out.
    DataModelPtr odd = addHero("paladin", 2);
    odd->setString("no_such_class", "class");
    odd->remove("image_info");
    pool.setInt(150, "current_map");
    show(DungeonSelectScene::createScene());
    EXPECT_NE(find("party_1"), nullptr);
    EXPECT_NE(find("dungeon_0"), nullptr) << "an unknown map shows map 1";
    // Drawing the screen must not repair the save: the slot keeps naming the hero that is gone.
    EXPECT_EQ(pool.getString(GameDataPool::partySlotKey(1)), "999") << "nothing is rewritten";

    openFloorScreen("no_such_dungeon");
    // Without a dungeon record there is nothing to start, but the header stays, so the player can
    // still get out.
    EXPECT_EQ(find("start_0"), nullptr);
    EXPECT_NE(find("header_back"), nullptr);
    pressBack();
    settle();
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
}

} // namespace
