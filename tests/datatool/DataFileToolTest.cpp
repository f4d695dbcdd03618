/*
 * Runs the command-line data tool inside the test process, with string streams in place of the
 * console, and checks its exit code, output and files. The fixture gives a test its own folder,
 * and its run() empties both streams first, so they hold the last command's text alone. Round
 * trips encode a document, decode it and compare the text with kPretty. The failure tables expect
 * 2 when the command line itself is wrong and 1 when a file or its contents are. The item tests
 * add compiled master data and are skipped where there is none.
 */
#include "tools/data/DataFileTool.h"

#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kDocument = R"({"gold":1500,"name":"勇者","heros":{"1":{"class":"paladin",)"
                              R"("level":12}},"list":[1,2.5,"x"]})";
// How the inspector shows it: indented, whole numbers as integers (the game holds them as
// doubles), a newline at the end.
const std::string kPretty = "{\n"
                            "    \"gold\": 1500,\n"
                            "    \"name\": \"勇者\",\n"
                            "    \"heros\": {\n"
                            "        \"1\": {\n"
                            "            \"class\": \"paladin\",\n"
                            "            \"level\": 12\n"
                            "        }\n"
                            "    },\n"
                            "    \"list\": [\n"
                            "        1,\n"
                            "        2.5,\n"
                            "        \"x\"\n"
                            "    ]\n"
                            "}\n";

class DataFileToolTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders, which matters because TearDown deletes the whole folder.
        dir_ = fs::path(::testing::TempDir()) /
               ("sc-inspector-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the tool is run on it. Binary mode keeps enciphered bytes unchanged on platforms
        // that translate line ends.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    std::string readFile(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, so a missing output shows up as a
        // failed comparison and not as an error here.
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int run(std::vector<std::string> args)
    {
        out_.str("");
        err_.str("");
        return DataFileTool(out_, err_).run(args);
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(DataFileToolTest, SaveRoundTripGivesTheSameJson)
{
    writeFile("in.json", kDocument);
    ASSERT_EQ(run({"encode-save", path("in.json"), path("data")}), 0) << err_.str();
    std::string saved = readFile("data");
    DataModelPtr loaded;
    // No --key was given, so decoding with the settings' save key shows that the tool falls back
    // to the key the game itself uses.
    ASSERT_EQ(DataEncryption::decodeSaveText(saved, AppSettings::getInstance().saveKey(), loaded),
              DataEncryption::kSaveLoaded);

    ASSERT_EQ(run({"decode-save", path("data")}), 0) << err_.str();
    std::string pretty = out_.str();
    EXPECT_EQ(pretty, kPretty);

    // Encoding the decoded JSON again and decoding it gives the very same text.
    writeFile("decoded.json", pretty);
    ASSERT_EQ(run({"encode-save", path("decoded.json"), path("data2")}), 0);
    ASSERT_EQ(run({"decode-save", path("data2"), path("again.json")}), 0);
    EXPECT_EQ(readFile("again.json"), pretty);
    // Equal bytes mean that neither the indentation of the input nor the moment of writing leaves
    // a trace in a save.
    EXPECT_EQ(readFile("data2"), saved);
}

TEST_F(DataFileToolTest, MasterDataRoundTripAndKeyOverride)
{
    writeFile("master.json", kDocument);
    const std::string key = "Another16ByteKey";
    ASSERT_EQ(run({"encipher-master", path("master.json"), path("data"), "--key", key}), 0);
    std::string bytes = readFile("data");
    // The cipher works on blocks of 16 bytes, so enciphered data is always a whole number of them.
    EXPECT_EQ(bytes.size() % 16, 0u);
    // What gets enciphered is the game's own compact text of the parsed document, not the input
    // file's bytes: 1500 is held as a double there and written as 1500.0.
    EXPECT_EQ(DataEncryption::decrypt(bytes, key),
              DataSerializer::parseJson(kDocument)->serialize(false));

    // Options may also stand before the command.
    ASSERT_EQ(run({"--key", key, "decipher-master", path("data")}), 0) << err_.str();
    EXPECT_EQ(out_.str(), kPretty);
    // The settings' key is not the one used: one clear line and a failure.
    EXPECT_EQ(run({"decipher-master", path("data")}), 1);
    EXPECT_NE(err_.str().find("wrong key"), std::string::npos);
}

TEST_F(DataFileToolTest, BadInputGivesOneLineAndNonZeroExit)
{
    writeFile("empty", "");
    writeFile("text.json", "not json at all");
    writeFile("array.json", "[1,2]");
    writeFile("empty-object.json", "{}");
    writeFile("garbage-save", "!!!!");
    // One byte more than a block, so it cannot be whole enciphered data.
    writeFile("odd-master", std::string(17, 'x'));
    writeFile("good.json", kDocument);
    // The cut falls just after the opening quote of "heros", the two characters of the name taking
    // three bytes each.
    writeFile("truncated.json", kDocument.substr(0, 30));
    ASSERT_EQ(run({"encode-save", path("good.json"), path("save")}), 0);
    std::string save = readFile("save");
    writeFile("truncated-save", save.substr(0, save.size() / 2));
    ASSERT_EQ(run({"encipher-master", path("good.json"), path("master")}), 0);
    // 40 bytes are two whole blocks and half of a third.
    writeFile("truncated-master", readFile("master").substr(0, 40));

    struct Case
    {
        std::vector<std::string> args;
        int code;
    };
    // A key of the wrong length is a mistake on the command line (2), while one of the right
    // length that does not fit the file is only found out by decoding (1).
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate", path("good.json")}, 2},
        {{"encode-save", path("good.json")}, 2},
        {{"decode-save", path("save"), "--key"}, 2},
        {{"decode-save", path("save"), "--key", "short"}, 2},
        {{"decode-save", dir_.string()}, 1},
        {{"decode-save", path("save"), dir_.string()}, 1},
        {{"encode-save", path("truncated.json"), path("out")}, 1},
        {{"decode-save", path("save"), "out", "extra"}, 2},
        {{"--frobnicate", "decode-save", path("save")}, 2},
        {{"decode-save", path("missing")}, 1},
        {{"decode-save", path("empty")}, 1},
        {{"decode-save", path("garbage-save")}, 1},
        {{"decode-save", path("truncated-save")}, 1},
        {{"decode-save", path("save"), "--key", "0123456789abcdef"}, 1},
        {{"decipher-master", path("truncated-master")}, 1},
        {{"decipher-master", path("odd-master")}, 1},
        {{"decipher-master", path("empty")}, 1},
        {{"encipher-master", path("text.json"), path("out")}, 1},
        {{"encipher-master", path("array.json"), path("out")}, 1},
        {{"encode-save", path("empty-object.json"), path("out")}, 1},
        {{"encode-save", path("good.json"), path("no-such-dir/out")}, 1},
        {{"encode-save", dir_.string(), path("out")}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += arg + " ";
        }
        EXPECT_EQ(run(c.args), c.code) << line;
        EXPECT_TRUE(out_.str().empty()) << line;
        std::string error = err_.str();
        // This has to come before the newline check: for an empty text both find() and size() - 1
        // give npos, and the comparison would pass.
        ASSERT_FALSE(error.empty()) << line;
        if (c.code == 1) {
            // The first newline being the last character means exactly one line. Wrong command
            // lines are left out, so their message may be longer.
            EXPECT_EQ(error.find('\n'), error.size() - 1) << line << ": " << error;
        }
    }
    // Several rows name this file as their output, and a command that fails must not leave one
    // behind.
    EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(DataFileToolTest, MessagesSayWhatIsWrongAndWhere)
{
    // The second line has 14 characters, counting its leading space, so the error is reported at
    // column 15, just past the end.
    writeFile("truncated.json", "{\"gold\": 1500,\n \"list\": [1, 2");
    writeFile("array.json", "[1, 2]");
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"decode-save", dir_.string()}, "sablecrest-data: " + dir_.string() + " is a folder"},
        {{"encode-save", path("truncated.json"), path("out")},
         "sablecrest-data: " + path("truncated.json") +
             " is not JSON at line 2, column 15: Missing a comma or ']' after an array element."},
        {{"encode-save", path("array.json"), path("out")},
         "sablecrest-data: " + path("array.json") + " is not a JSON object"},
        {{"decode-save", path("missing")}, "sablecrest-data: cannot read " + path("missing")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 1);
        // Looking backwards from position 0 can only match at the very start, so this tests a
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(err_.str().rfind(c.message, 0), 0u) << err_.str();
    }
}

TEST_F(DataFileToolTest, DashIsStandardInputAndOutput)
{
    std::istringstream json(kDocument);
    std::ostringstream save, err;
    ASSERT_EQ(DataFileTool(save, err, json).run({"encode-save", "-", "-"}), 0) << err.str();
    // A dash taken for a file name would have created this file in the working directory.
    EXPECT_FALSE(fs::exists("-"));
    // The first run's output becomes the second run's input, as in a shell pipe. The second
    // command names no output at all, which also means standard output.
    std::istringstream saved(save.str());
    std::ostringstream shown;
    ASSERT_EQ(DataFileTool(shown, err, saved).run({"decode-save", "-"}), 0) << err.str();
    EXPECT_EQ(shown.str(), kPretty);
}

// make-item over the build's master data: the game's test-item builder with the slot, rarity,
// class, level and effects of the command line, as JSON or into a save's bag.
class MakeItemTest : public DataFileToolTest
{
  protected:
    void SetUp() override
    {
        // The check comes before the base SetUp because GTEST_SKIP returns at once, and so no
        // folder is made for a skipped test.
        if (!fs::exists(std::string(SABLECREST_RES_DIR) + "/data/data")) {
            GTEST_SKIP() << "no compiled master data in " << SABLECREST_RES_DIR;
        }
        DataFileToolTest::SetUp();
    }
    // The item JSON the last run printed.
    DataModelPtr printed() const { return DataSerializer::parseJson(out_.str()); }
    std::vector<std::string> makeItem(std::vector<std::string> args) const
    {
        // The command and the master data go in front, so a test lists only the options it is
        // about.
        args.insert(args.begin(), {"make-item", "--master",
                                   std::string(SABLECREST_RES_DIR) + "/data/data"});
        return args;
    }
};

TEST_F(MakeItemTest, TheItemIsWhatTheCommandLineAsks)
{
    ASSERT_EQ(run(makeItem({"--slot", "weapon", "--rarity", "legend", "--class", "mage", "--level",
                            "40", "--sub", "6=50", "--extra", "8=1", "--extra", "11=5"})),
              0)
        << err_.str();
    DataModelPtr item = printed();
    ASSERT_TRUE(item) << out_.str();
    // "weapon" stands for 0 and "legend" for 3; the second run below passes these numbers directly
    // and must be understood as well.
    EXPECT_EQ(item->getInt("type"), 0);
    EXPECT_EQ(item->getInt("rarity"), 3);
    EXPECT_EQ(item->getInt("category"), 1) << "a mage's weapon is a rod";
    EXPECT_EQ(item->getString("name"), "クリスタルロッド") << "the one legend rod of the table";
    EXPECT_EQ(item->getInt("subEffect"), 6);
    EXPECT_EQ(item->getDouble("subValue"), 50);
    EXPECT_EQ(item->getInt("extra1Effect"), 8);
    EXPECT_EQ(item->getInt("extra2Effect"), 11);
    EXPECT_EQ(item->getDouble("extra2Value"), 5);
    // Extra effects fill the numbered keys in command-line order, and an unused place has no key
    // at all, not a zero.
    EXPECT_FALSE(item->has("extra3Effect"));
    EXPECT_GT(item->getInt("score"), 0);
    // Kept for the comparison with the next run, which replaces the output that printed() reads.
    const int strong = item->getInt("mainValue");

    ASSERT_EQ(run(makeItem({"--slot", "0", "--rarity", "3", "--class", "mage"})), 0) << err_.str();
    EXPECT_LT(printed()->getInt("mainValue"), strong) << "a level 1 wearer's is weaker";
    ASSERT_EQ(run(makeItem({"--slot", "helm", "--class", "paladin"})), 0) << err_.str();
    EXPECT_EQ(printed()->getInt("category"), 4);
    // No rarity was asked for, and the default is the lowest, 0.
    EXPECT_EQ(printed()->getInt("rarity"), 0);
}

TEST_F(MakeItemTest, ASaveGetsTheItemInItsBag)
{
    writeFile("save.json", R"({"gold": 10, "item_unique": 7, "item_data": {}})");
    ASSERT_EQ(run({"encode-save", path("save.json"), path("data")}), 0) << err_.str();
    for (const char* slot : {"shield", "boots"}) {
        // The save is read and written back in place, so the second round adds to what the first
        // one left.
        ASSERT_EQ(run(makeItem({"--slot", slot, "--save", path("data")})), 0) << err_.str();
    }
    ASSERT_EQ(run({"decode-save", path("data")}), 0) << err_.str();
    DataModelPtr save = DataSerializer::parseJson(out_.str());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->getInt("gold"), 10);
    // The counter is raised before it is used: from 7, the shield takes 8 and the boots take 9,
    // and it stays at the last number given out.
    EXPECT_EQ(save->getInt("item_unique"), 9);
    EXPECT_EQ(save->getInt("item_data.8.type"), 5);
    EXPECT_EQ(save->getInt("item_data.9.type"), 3);
}

TEST_F(MakeItemTest, RefusalsNameWhatExists)
{
    std::string bag;
    // 150 items is exactly the bag's limit, so adding one more must be refused.
    for (int uid = 1; uid <= 150; ++uid) {
        bag += (bag.empty() ? "\"" : ", \"") + std::to_string(uid) + "\": {\"type\": 1}";
    }
    writeFile("full.json", R"({"gold": 1, "item_data": {)" + bag + "}}");
    ASSERT_EQ(run({"encode-save", path("full.json"), path("full")}), 0) << err_.str();
    writeFile("garbage", "not a save");
    const struct
    {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--slot", "sword"}, 2, "--slot: wants one of weapon, armor, helm, boots, glove"},
        {{"--rarity", "mythic"}, 2, "--rarity: wants one of common, rare, epic, legend"},
        {{"--class", "bard"}, 2, "--class: wants one of paladin, "},
        {{"--level", "0"}, 2, "--level"},
        {{"--sub", "6"}, 2, "--sub wants EFFECT_ID=VALUE such as 6=50, not 6"},
        {{"--sub", "999=1"}, 2, "--sub: no effect 999 in the master data"},
        {{"--extra", "8=1", "--extra", "11=1", "--extra", "12=1", "--extra", "7=1"},
         2,
         "--extra: an item has at most 3 extra effects, not 4"},
        {{"--save", path("garbage")}, 1, path("garbage") + " is not a save file of this game"},
        {{"--save", path("full")}, 1, "the bag of " + path("full") + " is full (150 of 150 items)"},
        {{"--master", path("garbage")}, 1, path("garbage") + " does not decipher"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = makeItem(c.args);
        // makeItem() has already put in the real master data, so this row builds its whole command
        // line anew, with the garbage file as the only --master.
        if (c.args[0] == "--master") {
            args = {"make-item", "--master", path("garbage")};
        }
        EXPECT_EQ(run(args), c.code) << c.args[0];
        const std::string err = err_.str();
        // The message may stand anywhere in the line, so rows can give just a part of it, such as
        // the option's name alone for a level of 0.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Here even a wrong command line gets a single line, since the command itself is known and
        // only an option's value is refused.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out_.str(), "") << c.args[0];
    }
}

} // namespace
