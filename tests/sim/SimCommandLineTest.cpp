// The balance simulator as its users call it: the program itself, run with its options, its
// refusals and its outputs (tables, JSON, CSV, chart). Each test plays into its own folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/FileUtil.h"
#include "game/app/GameDirector.h"
#include "game/app/RuleWiring.h"
#include "game/data/DataModel.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/state/GameDataPool.h"

namespace {

// The status stays -1 when the program could not be started or did not exit normally.
struct Output
{
    int status = -1;
    std::string out;
    std::string err;
};

class SimTest : public ::testing::Test
{
  protected:
    // Skips the test before any folder is made when the master data is absent, since the simulator
    // has nothing to play with then.
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(SABLECREST_RES_DIR) + "/data/data")) {
            GTEST_SKIP() << "no generated master data in " << SABLECREST_RES_DIR;
        }
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("sablecrest_sim_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw, neither on a failed removal nor on the
        // empty path left by a skipped setup.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes a save as the game does: a new game whose hero has played up to the level, in
    // the folder given (it makes "data" there).
    static void writeGameSave(const std::string& folder, int level)
    {
        FileUtil& files = FileUtil::getInstance();
        files.setSearchPaths({std::filesystem::path(SABLECREST_RES_DIR).parent_path().string()});
        files.setWritablePath(folder + "/");
        RuleWiring::install();
        GameDirector& director = GameDirector::getInstance();
        director.initSetting();
        director.setLaunchData();
        for (const DataModelPtr& hero : GameDataPool::getInstance().getAllHero()) {
            while (hero->getInt("level") < level) {
                CharacterDataStore::levelUp(hero, true);
            }
        }
        ASSERT_TRUE(director.saveData());
    }
    static std::string readBytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Runs the simulator with the arguments, its data folder inside the test's folder.
    Output sim(const std::string& args) const
    {
        // popen hands back only one stream, so stderr goes to a file and is read afterwards.
        std::string errFile = path("stderr.txt");
        // The shell splits args into words, so a caller quotes whatever must stay together. The
        // variable in front applies to this one command.
        std::string command = "SABLECREST_DATA_DIR='" + path("data") + "' '" SABLECREST_SIM "' " +
                              args + " 2>'" + errFile + "'";
        Output result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return result;
        }
        char chunk[4096];
        // fread returns 0 at the end of the output, which ends the loop; the bytes are appended by
        // count, so a zero byte would survive.
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
            result.out.append(chunk, n);
        }
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose has waited for the command, so the text is complete.
        std::ifstream err(errFile);
        std::stringstream text;
        text << err.rdbuf();
        result.err = text.str();
        return result;
    }

  private:
    std::filesystem::path dir_;
};

TEST_F(SimTest, RefusalsAreOneLineAndComeBeforeAnyPlay)
{
    std::ofstream(path("garbage.sav")) << "not a save at all";
    std::filesystem::create_directories(path("a-folder"));
    struct Case
    {
        std::string args;
        const char* says;
        int status = 2;
    } cases[] = {
        {"", "--dungeon is required"},
        {"--dungeon 999", "unknown dungeon 999; the dungeons are 1, 2, "},
        {"--dungeon abc", "unknown dungeon abc"},
        {"--dungeon 1 --runs 0", "--runs"},
        {"--dungeon 1 --runs many", "--runs"},
        {"--dungeon 1 --seed -5", "--seed"},
        {"--dungeon 1 --seed 18446744073709551616", "--seed: must be at most"},
        {"--dungeon 1 --max-continues -1", "--max-continues"},
        {"--dungeon 1 --rift 16", "--rift"},
        {"--dungeon 1 --rift 3", "no rift levels"},
        {"--dungeon 1 --save " + path("missing.sav"), "cannot read save"},
        {"--dungeon 1 --save " + path("garbage.sav"), "cannot read save"},
        {"--dungeon 1 --save " + path("a-folder"), "is a folder, not a save file"},
        {"--dungeon 1 --frobnicate", "frobnicate"},
        {"--make-save " + path("p.sav"), "at least one --hero"},
        {"--make-save " + path("p.sav") + " --hero paladin", "CLASS:LEVEL"},
        {"--make-save " + path("p.sav") + " --hero paladin:100", "from 1 to 99"},
        {"--make-save " + path("p.sav") + " --hero knight:5", "unknown class \"knight\""},
        {"--make-save " + path("p.sav") + " --hero paladin:5 --dungeon 1", "--dungeon"},
        {"--dungeon 1 --hero paladin:5", "--make-save"},
        // Outputs that cannot be written are found before the simulation, not after it.
        {"--dungeon 1 --csv /proc/nope/floors.csv", "cannot write /proc/nope/floors.csv: ", 1},
        {"--dungeon 1 --plot " + path("a-folder"), "it is a folder", 1},
        {"--dungeon 1 --csv " + path("floors.csv") + " --plot /nonexistent/floors.png",
         "cannot write /nonexistent/floors.png: No such file", 1},
        {"--dungeon 1 --jobs 0", "--jobs"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(path("data"));
        Output r = sim(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(r.err.rfind("sablecrest-sim: ", 0), 0u) << r.err;
        if (c.status == 1) {
            EXPECT_FALSE(std::filesystem::exists(path("data/data"))) << c.args << ": not played";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path("floors.csv"))) << "the probe leaves no file";
}

TEST_F(SimTest, JsonIsOneObjectWithEveryFloor)
{
    Output r = sim("--dungeon 1 --runs 2 --seed 4 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line, one object";
    DataModelPtr json = DataModel::createWithJson(r.out);
    ASSERT_NE(json, nullptr) << r.out;
    EXPECT_EQ(json->getString("dungeon"), "1");
    EXPECT_EQ(json->getInt("runs"), 2);
    int floors = json->getInt("floor_count");
    EXPECT_GT(floors, 0);
    EXPECT_GE(json->getInt("cleared"), 0);
    EXPECT_LE(json->getInt("cleared"), 2);
    EXPECT_GT(json->getDouble("sim_seconds"), 0);
    EXPECT_GT(json->getDouble("wall_seconds"), 0);
    // The allowed difference comes to about 1, in units of the ratio.
    EXPECT_NEAR(json->getDouble("speed_ratio"),
                json->getDouble("sim_seconds") / json->getDouble("wall_seconds"), 1e-6 * 1e6);
    DataArray list = json->getArray("floors");
    // Must hold before the loop, which takes the position in the list as the floor number: entry 0
    // is floor 1.
    ASSERT_EQ(static_cast<int>(list.size()), floors);
    int wins = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        DataModelPtr floor = list[i]->modelValue();
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->getInt("floor"), static_cast<int>(i) + 1);
        EXPECT_NE(floor->get("wins"), nullptr);
        EXPECT_NE(floor->get("losses"), nullptr);
        wins += floor->getInt("wins");
    }
    // With 1 of 2 runs cleared and 5 floors, for instance, there must be at least 5 wins; the lost
    // run may add more.
    EXPECT_GE(wins, json->getInt("cleared") * floors) << "a cleared run won every floor";
    EXPECT_EQ(json->getArray("run_results").size(), 2u);
}

TEST_F(SimTest, SameSeedSameTablesOtherSeedOtherPlay)
{
    Output a = sim("--dungeon 1 --runs 2 --seed 11");
    Output b = sim("--dungeon 1 --runs 2 --seed 11");
    Output c = sim("--dungeon 1 --runs 2 --seed 12");
    ASSERT_EQ(a.status, 0) << a.err;
    // Compares the whole text, so anything that varies between equal runs, such as elapsed time,
    // must stay off stdout.
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    EXPECT_NE(a.out.find("floor  wins losses"), std::string::npos);
    EXPECT_NE(a.err.find("timing:"), std::string::npos) << "wall-clock figures go to stderr";
}

// Runs shared out over processes come back in order and add up to the same tables: each run
// is the same whichever process plays it, whatever the run before it ended on.
TEST_F(SimTest, JobsGiveTheSameResultAsOneJob)
{
    Output one = sim("--dungeon 1 --runs 4 --seed 21 --json --quiet --jobs 1");
    Output three = sim("--dungeon 1 --runs 4 --seed 21 --json --quiet --jobs 3");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    // Every member but the wall-clock ones, to the last bit of each simulated time.
    auto played = [](const std::string& json) {
        DataModelPtr result = DataModel::createWithJson(json);
        if (!result) {
            return std::string("not JSON: ") + json;
        }
        result->remove("wall_seconds");
        result->remove("speed_ratio");
        return result->serialize(false);
    };
    EXPECT_EQ(played(one.out), played(three.out));
    Output tables = sim("--dungeon 1 --runs 2 --seed 21 --jobs 2");
    EXPECT_NE(tables.err.find("2 jobs"), std::string::npos) << tables.err;
}

// The save the last run left, for the next dungeon: the same whether that run was played in a
// job or not, and a party that has played plays the next dungeon otherwise than a new game.
TEST_F(SimTest, TheLastRunsSaveIsWrittenForTheNextDungeon)
{
    Output one = sim("--dungeon 1 --runs 3 --seed 5 --quiet --jobs 1 --write-save " + path("one.sav"));
    Output three = sim("--dungeon 1 --runs 3 --seed 5 --quiet --jobs 3 --write-save " + path("three.sav"));
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    ASSERT_FALSE(readBytes(path("one.sav")).empty());
    EXPECT_EQ(readBytes(path("one.sav")), readBytes(path("three.sav")));
    Output fresh = sim("--dungeon 2 --json --quiet");
    Output played = sim("--dungeon 2 --json --quiet --save " + path("one.sav"));
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(fresh.out, played.out);
}

TEST_F(SimTest, CsvAndChartFromTheSameFloors)
{
    Output r = sim("--dungeon 1 --quiet --csv " + path("floors.csv") + " --plot " +
                   path("floors.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream csv(path("floors.csv"));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("floor,wins,losses,win_rate,sim_seconds", 0), 0u) << header;
    int rows = 0;
    for (std::string line; std::getline(csv, line);) {
        ++rows;
        // The comma is part of the prefix so that row 1 does not accept a line starting with 10.
        EXPECT_EQ(line.rfind(std::to_string(rows) + ",", 0), 0u) << line;
    }
    EXPECT_GT(rows, 0);
    std::ifstream png(path("floors.png"), std::ios::binary);
    // A PNG file starts with one byte followed by the letters PNG. If the file is missing the
    // array stays zero and the comparison fails.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "gnuplot drew the chart";
}

// A party made for balancing: each hero at its level in a full set of gear of the rarity (a
// piece for every slot its class may wear, also in the inventory), its skill points spent on
// four placed skills; the simulator plays it with --save.
TEST_F(SimTest, AMadePartyIsSavedInFullGearWithItsSkillsAndPlays)
{
    Output made = sim("--make-save " + path("party.sav") +
                      " --hero paladin:30 --hero priest:28 --rarity 1");
    ASSERT_EQ(made.status, 0) << made.err;
    std::filesystem::create_directories(path("load"));
    std::filesystem::copy_file(path("party.sav"), path("load/data"));
    FileUtil& files = FileUtil::getInstance();
    files.setSearchPaths({std::filesystem::path(SABLECREST_RES_DIR).parent_path().string()});
    files.setWritablePath(path("load") + "/");
    RuleWiring::install();
    GameDirector& director = GameDirector::getInstance();
    director.initSetting();
    ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
    std::vector<DataModelPtr> party = GameDataPool::getInstance().getMyParty();
    ASSERT_EQ(party.size(), 2u);
    const int levels[] = {30, 28};
    for (size_t i = 0; i < party.size(); ++i) {
        const DataModelPtr& hero = party[i];
        EXPECT_EQ(hero->getInt("level"), levels[i]);
        std::vector<DataModelPtr> gear = CharacterDataStore::getEquipItemList(hero);
        EXPECT_GE(gear.size(), 6u) << hero->getString("class");
        for (const DataModelPtr& item : gear) {
            EXPECT_EQ(item->getInt("rarity"), 1);
        }
        for (const char* slot : {"primary", "super_0", "passive_0", "passive_1"}) {
            EXPECT_FALSE(hero->getString(std::string("skill.") + slot).empty()) << slot;
        }
        EXPECT_LT(hero->getInt("skill_point"), 5) << "the points are spent";
    }
    EXPECT_GE(GameDataPool::getInstance().getItemAll()->count(), 12);

    Output played = sim("--dungeon 3 --json --quiet --save " + path("party.sav"));
    ASSERT_EQ(played.status, 0) << played.err;
    DataModelPtr json = DataModel::createWithJson(played.out);
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->getInt("cleared"), 1) << "a level-30 party clears a level-20 dungeon";
}

// A ranking dungeon has no auto-continue: a level-12 paladin with its supporters (at the level
// where the ranking opens, far below the last floors) ends each run at its first lost floor,
// having earned the points of the floors it won.
TEST_F(SimTest, ARankingRunEndsAtItsFirstLostFloorWithItsPoints)
{
    Output made = sim("--make-save " + path("ranking.sav") + " --hero paladin:12 --rarity 0");
    ASSERT_EQ(made.status, 0) << made.err;
    Output r = sim("--dungeon 12 --runs 2 --json --quiet --save " + path("ranking.sav"));
    ASSERT_EQ(r.status, 0) << r.err;
    DataModelPtr json = DataModel::createWithJson(r.out);
    ASSERT_NE(json, nullptr) << r.out;
    DataArray runs = json->getArray("run_results");
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& value : runs) {
        DataModelPtr run = value->modelValue();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->getInt("cleared"), 0);
        EXPECT_EQ(run->getInt("continues"), 0);
        EXPECT_EQ(run->getInt("floors_lost"), 1);
        EXPECT_GT(run->getInt("points"), 0) << "the first floor is won";
        EXPECT_NE(run->getString("stopped").find("no continues"), std::string::npos);
        EXPECT_LT(run->getDouble("sim_seconds"), 3600) << "the run ends at the loss";
    }
}

// A saved party plays instead of a new game's, and the simulator leaves every file as it was:
// the --save it reads, the game's data folder ($SABLECREST_DATA_DIR) with the player's save and
// the save before it. It writes nothing there, not even a new file.
TEST_F(SimTest, PlaysFromASavedPartyAndWritesNoSave)
{
    writeGameSave(path("data"), 25);
    std::filesystem::copy_file(path("data/data"), path("played.sav"));
    std::filesystem::copy_file(path("data/data"), path("data/data.prev"));
    std::filesystem::permissions(path("played.sav"), std::filesystem::perms::owner_read);
    auto listing = [this] {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(path("data"))) {
            all += entry.path().filename().string() + ":" + readBytes(entry.path().string()) + ";";
        }
        return all;
    };
    std::string before = listing();
    std::string saveBefore = readBytes(path("played.sav"));

    Output fresh = sim("--dungeon 1 --json --quiet");
    Output again = sim("--dungeon 1 --json --quiet --save " + path("played.sav"));
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    ASSERT_EQ(again.status, 0) << again.err;
    DataModelPtr json = DataModel::createWithJson(again.out);
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->getInt("runs"), 1);
    EXPECT_NE(fresh.out, again.out) << "a stronger party plays otherwise";
    EXPECT_EQ(listing(), before) << "the data folder is untouched";
    EXPECT_EQ(readBytes(path("played.sav")), saveBefore);
}

} // namespace
