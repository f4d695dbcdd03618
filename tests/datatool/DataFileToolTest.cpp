/*
 * Drives the command-line data tool inside the test process and checks its exit codes, its
 * messages and the files it writes. Each fixture test gets its own temporary folder, puts input
 * files there, passes an argument list to run() and then looks at the captured streams or reads a
 * file back. Encoded files are also decoded with the game's own functions, so the tool and the
 * game must agree on format and keys. Exit code 0 means success, 1 a command that failed on its
 * data or files, and 2 a command line that was not accepted.
 */
#include "tools/data/DataFileTool.h"

#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds a nested object, an array of mixed types, a fraction and text outside ASCII, so a round
// trip that harms one of them shows up.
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
        // The process id and the test name keep apart tests that run at the same time in separate
        // processes.
        dir_ = fs::path(::testing::TempDir()) /
               ("sc-inspector-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool opens it. Binary mode keeps the bytes as given.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    std::string readFile(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int run(std::vector<std::string> args)
    {
        // Both streams are emptied first, so they hold the output of the latest command only; a
        // test that needs earlier output must copy it before the next run. The tool is new each
        // time too, so no option carries over.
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
    // No --key was given, so the tool must have used the key from the settings, the same one the
    // game loads with.
    ASSERT_EQ(DataEncryption::decodeSaveText(saved, AppSettings::getInstance().saveKey(), loaded),
              DataEncryption::kSaveLoaded);

    // Without a second path the result goes to the output stream; with one, as further below, it
    // goes to that file.
    ASSERT_EQ(run({"decode-save", path("data")}), 0) << err_.str();
    std::string pretty = out_.str();
    EXPECT_EQ(pretty, kPretty);

    // Encoding the decoded JSON again and decoding it gives the very same text.
    writeFile("decoded.json", pretty);
    ASSERT_EQ(run({"encode-save", path("decoded.json"), path("data2")}), 0);
    ASSERT_EQ(run({"decode-save", path("data2"), path("again.json")}), 0);
    EXPECT_EQ(readFile("again.json"), pretty);
    // Equal bytes show that encoding the same data twice gives the same file, and that the
    // indentation and integer form of the decoded text leave no trace in it.
    EXPECT_EQ(readFile("data2"), saved);
}

TEST_F(DataFileToolTest, MasterDataRoundTripAndKeyOverride)
{
    writeFile("master.json", kDocument);
    const std::string key = "Another16ByteKey";
    ASSERT_EQ(run({"encipher-master", path("master.json"), path("data"), "--key", key}), 0);
    std::string bytes = readFile("data");
    EXPECT_EQ(bytes.size() % 16, 0u);
    // What is enciphered is the parsed document serialized again, not the bytes of the input file.
    EXPECT_EQ(DataEncryption::decrypt(bytes, key),
              DataSerializer::parseJson(kDocument)->serialize(false));

    // The option stands before the command here and after it above; both places must work.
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
    writeFile("odd-master", std::string(17, 'x'));
    writeFile("good.json", kDocument);
    writeFile("truncated.json", kDocument.substr(0, 30));
    ASSERT_EQ(run({"encode-save", path("good.json"), path("save")}), 0);
    std::string save = readFile("save");
    writeFile("truncated-save", save.substr(0, save.size() / 2));
    ASSERT_EQ(run({"encipher-master", path("good.json"), path("master")}), 0);
    // 40 bytes are two blocks of 16 and half a third, so this input fails like the 17-byte one:
    // its length is no multiple of 16.
    writeFile("truncated-master", readFile("master").substr(0, 40));

    struct Case
    {
        std::vector<std::string> args;
        int code;
    };
    // Code 2 covers a missing or unknown command, an unknown option, a wrong number of paths and a
    // --key without a value or of a wrong length. Code 1 covers well-formed commands that fail
    // while reading, decoding, parsing or writing. The 16-character key is accepted as an argument
    // and fails only when the save is decoded, hence 1 where "short" gives 2.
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
        // A failed command leaves standard output empty, so a script that pipes it never receives
        // part of a result.
        EXPECT_TRUE(out_.str().empty()) << line;
        std::string error = err_.str();
        // Must come before the newline check, which an empty message would pass: find() returns
        // npos, and size() - 1 wraps round to the same value.
        ASSERT_FALSE(error.empty()) << line;
        if (c.code == 1) {
            // The first newline is also the last character, so the message is exactly one line.
            // Code 2 is exempt and may print more.
            EXPECT_EQ(error.find('\n'), error.size() - 1) << line << ": " << error;
        }
    }
    // Several cases above name this file as their output; a refused input must not leave one
    // behind, not even an empty one.
    EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(DataFileToolTest, MessagesSayWhatIsWrongAndWhere)
{
    // The second line has 14 characters, so the error lies at column 15, just past its end. Lines
    // and columns both count from 1.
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
        // rfind() with position 0 can match only at the start, so this tests for a prefix and lets
        // more text follow.
        EXPECT_EQ(err_.str().rfind(c.message, 0), 0u) << err_.str();
    }
}

TEST_F(DataFileToolTest, DashIsStandardInputAndOutput)
{
    std::istringstream json(kDocument);
    std::ostringstream save, err;
    // Input comes from the third constructor argument, which run() of the fixture leaves out, and
    // the encoded save goes to the first.
    ASSERT_EQ(DataFileTool(save, err, json).run({"encode-save", "-", "-"}), 0) << err.str();
    // The dash must not be taken for a file name, which would create a file in the working
    // directory.
    EXPECT_FALSE(fs::exists("-"));
    std::istringstream saved(save.str());
    std::ostringstream shown;
    ASSERT_EQ(DataFileTool(shown, err, saved).run({"decode-save", "-"}), 0) << err.str();
    EXPECT_EQ(shown.str(), kPretty);
}

} // namespace
