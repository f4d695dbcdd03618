// The stage rules over the character tests' world: eight dungeon entries (the list stops at
// the missing eighth, so seven dungeons), four chapters, three normal and two ranking maps.
#include "tests/characters/CharacterFixture.h"

#include "game/rules/characters/CharUtil.h"

#include <algorithm>

namespace {

using Stage = StageDataStore;

// Shortcuts for tests that work on whole dungeon records and on the saved clear flags. The rules
// are called directly, while login, difficulty, floor and clear state reach them through the
// shared singletons.
class StageDataStoreTest : public CharacterFixture
{
  protected:
    static DataModelPtr dungeon(const char* id) { return Stage::getDungeonInfo(id); }

    // Writes a fresh flag document for one difficulty, with the value 1 under each given id. It
    // replaces the former document, so ids from an earlier call are gone: clear(0, {"1"}) after
    // clear(0, {"2"}) leaves dungeon 2 uncleared.
    static void clear(int level, const std::vector<std::string>& ids)
    {
        DataModelPtr flags = DataModel::create();
        for (const std::string& id : ids) {
            flags->setInt(1, id);
        }
        GameDataPool::getInstance().setData(flags, "dg_clear_" + std::to_string(level));
    }

    // Keeps the order of the records, so a comparison checks the sequence as well as the content.
    // The records must not be null.
    static std::vector<std::string> ids(const std::vector<DataModelPtr>& records)
    {
        std::vector<std::string> result;
        for (const DataModelPtr& r : records) {
            result.push_back(r->getString("id"));
        }
        return result;
    }
};

TEST_F(StageDataStoreTest, DungeonListStopsAtTheFirstGap)
{
    EXPECT_EQ(ids(Stage::getDungeonAll()),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(ids(Stage::getDungeonWithMap(1)),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(ids(Stage::getDungeonWithMap(2)), (std::vector<std::string>{"6"}));
    // Here -1 means no map filter. The total of 7 is the five dungeons of map 1, the one of map 2
    // and one that belongs to neither.
    EXPECT_EQ(Stage::getDungeonWithMap(-1).size(), 7u);
    EXPECT_EQ(dungeon("9"), nullptr);

    DataModelPtr first = dungeon("1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInt("lv_min"), 10);
    EXPECT_EQ(first->getInt("lv_max"), 19);
    EXPECT_EQ(first->getString("name_org"), "DG_1");
    first->setInt(99, "lv_min");
    EXPECT_EQ(master_->getInt("Stage.Stage.1.lv_min"), 0); // the list holds copies
    EXPECT_EQ(dungeon("1")->getInt("lv_min"), 99);         // ... kept for the process
}

TEST_F(StageDataStoreTest, BossFloorsAndChapters)
{
    // Floors count from 0 and a boss stands on the last floor of each quarter. With 20 floors a
    // quarter is 5 long, which gives 4, 9, 14 and 19.
    EXPECT_EQ(Stage::getBossFloor(dungeon("1")), (std::vector<int>{4, 9, 14, 19}));
    EXPECT_EQ(Stage::getBossFloor(dungeon("2")), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(Stage::getBossFloor(dungeon("3")), (std::vector<int>{0, 1, 2, 3}));

    struct Case
    {
        int floor;
        const char* chapter; // "" for none
    };
    // The cases sit on both sides of the chapter borders: floor 4 still belongs to the first
    // chapter, floor 5 opens the second, and floor 20 lies past the end.
    const Case cases[] = {{0, "CH_1"},  {4, "CH_1"},  {5, "CH_2"},
                          {15, "CH_4"}, {19, "CH_4"}, {20, ""}};
    for (const Case& c : cases) {
        DataModelPtr chapter = Stage::getCurrentChapter(dungeon("1"), c.floor);
        EXPECT_EQ(chapter ? chapter->getString("name") : "", c.chapter) << c.floor;
    }
    // Reading the chapters works with any number of them, but mapping a floor to a chapter needs
    // all four.
    EXPECT_EQ(Stage::getChapterData(dungeon("3")).size(), 3u);
    EXPECT_EQ(Stage::getCurrentChapter(dungeon("3"), 0), nullptr); // not four chapters
    EXPECT_EQ(Stage::getActChapterName(dungeon("1"))[1], "Halls");

    std::vector<DataModelPtr> bosses = Stage::getBossData(dungeon("1"));
    // Three bosses come from four chapters because the third chapter's boss has no record and is
    // left out. An index in this list is therefore not a chapter index: emperor is entry 2 but
    // belongs to the fourth chapter.
    EXPECT_EQ(ids(bosses), (std::vector<std::string>{"lord", "king", "emperor"}));
    // The plain boss record keeps level 1. The level for a floor is set when a roster is built, so
    // the same boss has level 12 on floor 4.
    EXPECT_EQ(bosses[0]->getInt("level"), 1);
}

TEST_F(StageDataStoreTest, FloorValuesClimbInEqualSteps)
{
    // Ten levels, 10 to 19, spread over twenty floors give two floors per level. Floor 4 works out
    // as 10 + 4 * 10 / 20 = 12.
    const int levels[] = {10, 10, 11, 11, 12};
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(Stage::getFloorValue(10, 19, f, 20), levels[f]) << f;
    }
    EXPECT_EQ(Stage::getFloorValue(10, 19, 19, 20), 19);
    EXPECT_EQ(Stage::getFloorValue(5, 5, 3, 4), 5);
    // A floor count of zero must give the minimum instead of a division by zero.
    EXPECT_EQ(Stage::getFloorValue(5, 5, 0, 0), 5); // a dungeon without floors
}

TEST_F(StageDataStoreTest, RosterCountsAndBosses)
{
    int fewest = 100;
    int most = 0;
    // Roster sizes are random, so many fixed seeds are tried and the extremes recorded. Both
    // bounds are compared exactly, which means that each must really occur. Floor 18 is not a boss
    // floor.
    for (int seed = 0; seed < 200; ++seed) {
        Random::getInstance().seed(seed);
        std::vector<DataModelPtr> roster = Stage::getEnemy(dungeon("1"), 18);
        fewest = std::min(fewest, static_cast<int>(roster.size()));
        most = std::max(most, static_cast<int>(roster.size()));
    }
    EXPECT_EQ(fewest, 2);
    EXPECT_EQ(most, 6);

    std::vector<DataModelPtr> bossFloor = Stage::getEnemy(dungeon("1"), 4);
    ASSERT_FALSE(bossFloor.empty());
    // The boss is put at the front of the roster, and callers can rely on index 0. Its level is
    // the floor value: 10 + 4 * 10 / 20 = 12.
    EXPECT_EQ(bossFloor[0]->getString("id"), "lord");
    EXPECT_EQ(bossFloor[0]->getInt("level"), 12);
    EXPECT_TRUE(CharUtil::isBoss(bossFloor[0]));

    // A floor beyond the last one builds the last floor: its boss at level 19.
    std::vector<DataModelPtr> beyond = Stage::getEnemy(dungeon("1"), 50);
    EXPECT_EQ(beyond[0]->getString("id"), "emperor");
    EXPECT_EQ(beyond[0]->getInt("level"), 19);
    // A negative floor is treated as floor 0, which gives the lowest level of the dungeon.
    EXPECT_EQ(Stage::getEnemy(dungeon("1"), -3)[0]->getInt("level"), 10);

    // Floor 14's chapter names a boss that does not exist: an ordinary floor.
    for (const DataModelPtr& e : Stage::getEnemy(dungeon("1"), 14)) {
        EXPECT_FALSE(CharUtil::isBoss(e));
    }
}

TEST_F(StageDataStoreTest, BigBossFloorDropsOneOrdinaryEnemy)
{
    // Dungeon 2 fields 11 to 13 ordinary enemies; with the boss the floor never passes 13.
    int fewest = 100;
    int most = 0;
    for (int seed = 0; seed < 60; ++seed) {
        Random::getInstance().seed(seed);
        // Floor 1 is the first boss floor of dungeon 2.
        std::vector<DataModelPtr> roster = Stage::getEnemy(dungeon("2"), 1);
        ASSERT_FALSE(roster.empty());
        EXPECT_EQ(roster[0]->getString("id"), "lord");
        EXPECT_EQ(std::count_if(roster.begin(), roster.end(), CharUtil::isBoss), 1);
        fewest = std::min(fewest, static_cast<int>(roster.size()));
        most = std::max(most, static_cast<int>(roster.size()));
    }
    // The minimum stays 11, not 12, because the boss takes the place of an ordinary enemy: 11 - 1
    // + 1 = 11.
    EXPECT_EQ(fewest, 11);
    EXPECT_EQ(most, 13);
}

TEST_F(StageDataStoreTest, ElitesOnlyInEliteChaptersWithoutBoss)
{
    // The rate is set high enough for an elite to be certain wherever one is allowed, so no seed
    // is needed. Even then a roster holds one elite, not more.
    setBalance("GameBalance", "ELITE_ENCOUNT_RATE", 10001);
    auto elites = [](const std::vector<DataModelPtr>& roster) {
        return std::count_if(roster.begin(), roster.end(), CharUtil::isElite);
    };
    EXPECT_EQ(elites(Stage::getEnemy(dungeon("1"), 0)), 1); // chapter 1 fields elites
    EXPECT_EQ(elites(Stage::getEnemy(dungeon("1"), 4)), 0); // ... but not beside its boss
    EXPECT_EQ(elites(Stage::getEnemy(dungeon("1"), 5)), 0); // chapter 2 does not
    EXPECT_EQ(elites(Stage::getEnemy(dungeon("3"), 0)), 0); // no chapters at all
}

TEST_F(StageDataStoreTest, CurrentDungeonRoster)
{
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setString("2", "dg_id");
    pool.setInt(0, "dg_floor");
    // Floor 0 comes before the first boss floor of dungeon 2, so the lower bound of 11 holds for
    // whatever the random generator gives.
    EXPECT_GE(Stage::getEnemyWithCurrentDungeon().size(), 11u);
    // Compares pointers: the pool hands out the very record of the dungeon list, not another copy.
    EXPECT_EQ(pool.getCurrentDungeon(), dungeon("2"));
    pool.setString("77", "dg_id");
    EXPECT_TRUE(Stage::getEnemyWithCurrentDungeon().empty());

    pool.setInt(19, "dg_floor");
    // The floor comes from the pool and the dungeon from the argument, so the unknown "dg_id" left
    // above does not matter.
    EXPECT_TRUE(Stage::isLastFloor(dungeon("1")));
    pool.setInt(18, "dg_floor");
    EXPECT_FALSE(Stage::isLastFloor(dungeon("1")));
}

TEST_F(StageDataStoreTest, ClearAndUnlockPerDifficulty)
{
    clear(0, {"1", "2"});
    EXPECT_EQ(Stage::getClearState(0),
              (std::vector<bool>{true, true, false, false, false, false, false}));
    // A level of -1 stands for the current difficulty, which is 0 at this point.
    EXPECT_EQ(Stage::getClearState(-1), Stage::getClearState(0));
    // A dungeon opens when the one before it is cleared, so clearing 1 and 2 opens 3. The first
    // and the seventh are open without any clear.
    EXPECT_EQ(Stage::getUnlockState(),
              (std::vector<bool>{true, true, true, false, false, false, true}));

    // Clear flags belong to one difficulty. Level 1 has none yet, so the progress made on level 0
    // opens nothing here.
    GameDataPool::getInstance().setLevel(1);
    EXPECT_EQ(Stage::getUnlockState(),
              (std::vector<bool>{true, false, false, false, false, false, true}));

    EXPECT_EQ(Stage::getLevelUnlockState(), (std::vector<bool>{true, false, false}));
    // Clearing dungeon 7, the last of the list, on one difficulty opens the next. The gaps between
    // 1 and 7 do not prevent it.
    clear(0, {"1", "7"});
    EXPECT_EQ(Stage::getLevelUnlockState(), (std::vector<bool>{true, true, false}));
    clear(1, {"7"});
    EXPECT_EQ(Stage::getLevelUnlockState(), (std::vector<bool>{true, true, true}));
}

TEST_F(StageDataStoreTest, MapsAndTheirUnlocks)
{
    EXPECT_EQ(ids(Stage::getNormalMapList()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Stage::getMapUnlockState(), (std::vector<int>{1, 0, 0}));
    // Dungeon 5 is the last one of map 1, and clearing it opens map 2 even though dungeons 1 to 4
    // carry no flag.
    clear(0, {"5"});
    EXPECT_EQ(Stage::getMapUnlockState(), (std::vector<int>{1, 1, 0}));
}

TEST_F(StageDataStoreTest, RankingMapOfTheSeason)
{
    GameDataPool& pool = GameDataPool::getInstance();
    clear(0, {"2"});
    DataModelPtr ranking = DataModel::create();
    ranking->setInt(5, "season");
    // The pool keeps this same object, so the later changes to its season take effect without
    // storing it again.
    pool.setData(ranking, "ranking_data");
    EXPECT_TRUE(Stage::getRadarMapList().empty()); // not logged in

    GameContext::getInstance().setLoggedIn(true);
    // The map id is 100 plus the season modulo 4: season 5 gives 101 and season 8 gives 100.
    EXPECT_EQ(ids(Stage::getRadarMapList()), (std::vector<std::string>{"101"}));
    ranking->setInt(8, "season");
    EXPECT_EQ(ids(Stage::getRadarMapList()), (std::vector<std::string>{"100"}));
    ranking->setInt(6, "season"); // map 102 does not exist
    EXPECT_TRUE(Stage::getRadarMapList().empty());
    clear(0, {"1"});
    ranking->setInt(5, "season");
    EXPECT_TRUE(Stage::getRadarMapList().empty()); // second dungeon not cleared
}

TEST_F(StageDataStoreTest, ListFollowsNewMasterData)
{
    EXPECT_EQ(Stage::getDungeonAll().size(), 7u);
    // Replacing the master data must drop the list built from the old one, or the seven dungeons
    // would still be returned.
    GameContext::getInstance().setMasterData(DataModel::create());
    EXPECT_TRUE(Stage::getDungeonAll().empty());
    EXPECT_TRUE(Stage::getNormalMapList().empty());
    // The three difficulty entries do not depend on the list; without a last dungeon only the
    // first is open.
    EXPECT_EQ(Stage::getLevelUnlockState(), (std::vector<bool>{true, false, false}));
}

} // namespace
