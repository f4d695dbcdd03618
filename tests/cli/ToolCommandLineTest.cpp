// The content compiler, the asset generator and the data inspector as a user starts them: bad
// command lines and bad inputs, each with its exit status and the first words of its message.
#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The source folder is compiled in through a macro. It carries no trailing slash by assumption,
// since each use below adds its own, as in kSource + "/content".
const std::string kSource = SABLECREST_SOURCE_DIR;

// Gives an empty folder under this process's test folder. Whatever an earlier call left under the
// same name is removed first, and remove_all accepts a path that does not exist. Two live folders
// must therefore not share a name, because the second call would wipe the first. The filesystem
// calls here throw on failure, which fails the test.
std::string freshDir(const std::string& name)
{
    std::string dir = cliTestDir() + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as given, which the save file written by a later test needs. The
// stream is a temporary, so it is closed and flushed at the end of the statement, before a tool is
// started on the file.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of the shipped content with one more source file, master/zz_fixture.json.
std::string contentWith(const std::string& name, const std::string& fixture)
{
    std::string dir = freshDir(name);
    // Copying into an existing folder brings over what is inside content, so master/ lands
    // directly under dir. The copy has to come before the fixture is written, because opening a
    // file does not create its parent folder.
    fs::copy(kSource + "/content", dir, fs::copy_options::recursive);
    writeFile(dir + "/master/zz_fixture.json", fixture);
    return dir;
}

// Collects all rows first, the fixed command lines and then one row for each broken fixture, and
// runs them in a single expectCases call. In these rows status 2 goes with a refused command line,
// 1 with a run that started and then failed, and 0 with shipped content that passes.
TEST(ContentCompilerCommandLine, BadCommandLinesAndBadContent)
{
    // Prefix of the messages about the command line and its folders. The rows made from broken
    // fixtures go without it, because those messages start with the file name.
    const std::string bad = "sablecrest-content: ";
    const std::string shipped = kSource + "/content";
    std::vector<CommandLineCase> cases = {
        {{"--bogus"}, 2, bad + "The following argument was not expected: --bogus"},
        {{}, 2, bad + "--content is required"},
        {{"--content", "/nonexistent", "--check-only"},
         2,
         bad + "--content: Directory does not exist: /nonexistent"},
        {{"--content", shipped}, 2, bad + "nothing to do"},
        {{"--content", shipped, "--check-only", "--key"}, 2, bad + "--key: 1 required"},
        // The shipped content passes the stricter compiler without a word.
        {{"--content", shipped, "--check-only"}, 0, ""},
        // An output or resource folder that is not there is one line, before any reading.
        {{"--content", shipped, "--out", "/proc/nope"},
         1,
         bad + "cannot write to the folder /proc/nope: "},
        {{"--content", shipped, "--check-resources", "/nonexistent"},
         2,
         bad + "--check-resources: Directory does not exist: /nonexistent"},
    };
    // One broken fixture. The name becomes part of its folder, content_NAME, and must be unique:
    // the folders are all made before the first run, so a repeated name would replace the content
    // of an earlier row. The fixture is a std::string because the "deep" row computes its text.
    struct Bad
    {
        const char* name;
        std::string fixture;
        const char* message;
    };
    const Bad broken[] = {
        {"section", "{\"BalanceDta\": {\"GameBalance\": {}}}",
         "zz_fixture.json:1: BalanceDta: unknown section; did you mean BalanceData?"},
        {"hp",
         "{\"CharacterData\": {\"EnemyData\": {\"fx\": {\"id\": \"fx\", \"name\": \"EN_X\",\n"
         "  \"imageid\": \"x\", \"tier\": 1,\n  \"hp\": \"lots\"}}}}",
         "zz_fixture.json:3: CharacterData.EnemyData.fx.hp: a whole number is wanted, not the "
         "text \"lots\""},
        {"value",
         "{\"SkillData\": {\"mage\": {\"fx\": {\"id\": \"fx\", \"name\": \"fx\", \"level\": 1,\n"
         "  \"max_level\": 1, \"type\": 0, \"value\": \"120%\"}}}}",
         "zz_fixture.json:2: SkillData.mage.fx.value: a number is wanted, not the text \"120%\""},
        {"cost", "{\"BalanceData\": {\"Shop\": {\"fx_box\": {\"cost\": -500, \"cost_type\": 0}}}}",
         "zz_fixture.json:1: BalanceData.Shop.fx_box.cost: -500 is negative"},
        {"key",
         "{\"Stage\": {\"Map\": {\"99\": {\"id\": 99, \"name\": \"MAP_1\", \"is_rnak\": 0}}}}",
         "zz_fixture.json:1: Stage.Map.99.is_rnak: unknown key; did you mean is_rank?"},
        {"range", "{\"SkillData\": {\"buff\": {\"fx\": {\"type\": 99}}}}",
         "zz_fixture.json:1: SkillData.buff.fx.type: 99 is out of range 0..24"},
        {"json", "{\"Stage\": {\n", "zz_fixture.json:2: not valid JSON: "},
        {"twice", "{\"Stage\": {\"Map\": {\"99\": {\"id\": 99,\n \"id\": 98}}}}",
         "zz_fixture.json:2: Stage.Map.99.id: member written twice in one object"},
        {"deep",
         "{\"Stage\":\n" + std::string(20000, '[') + std::string(20000, ']') + "}",
         "zz_fixture.json:2: objects and lists nest deeper than 64 levels"},
    };
    for (const Bad& b : broken) {
        std::string dir = contentWith(std::string("content_") + b.name, b.fixture);
        // The empty environment and "/dev/null" only repeat the defaults, so that the last field
        // can be reached by position. It allows two lines on stderr: the one problem and the
        // summary.
        cases.push_back({{"--content", dir, "--check-only"}, 1, b.message, {}, "/dev/null", 2});
    }
    expectCases(SABLECREST_CONTENT_TOOL, cases);
}

// Every row has to fail, most of them against the same res path, and the check after the table
// confirms that none of them got as far as writing a manifest there.
TEST(AssetGeneratorCommandLine, BadCommandLinesAndBadInputs)
{
    const std::string bad = "sablecrest-assets: ";
    const std::string assets = kSource + "/assets";
    std::string dir = freshDir("assets");
    // Only a name: the folder is not created here, so a manifest found in it later can only come
    // from one of the runs.
    std::string res = dir + "/res";
    writeFile(dir + "/garbage.json", "{\"Resources\": ");
    // A regular file standing where a folder is wanted. It serves once as the assets folder itself
    // and once as the parent of the contact folder. Nothing can be created below a regular file
    // whatever the user's rights are, so that row fails for root too.
    writeFile(dir + "/a-file", "x");
    // Two output folders taken by files: one line for each folder, not one per file.
    std::string blocked = freshDir("assets_blocked");
    // Empty files that occupy the names of two output folders. The row using them allows three
    // lines on stderr: one for each of the two folders and one more for a summary.
    writeFile(blocked + "/char", "");
    writeFile(blocked + "/icon", "");
    expectCases(
        SABLECREST_ASSETS_TOOL,
        {
            {{"--bogus"}, 2, bad + "The following argument was not expected: --bogus"},
            {{"--assets", assets}, 2, bad + "--res is required"},
            {{"--res", res, "--assets", assets, "--seed", "abc"},
             2,
             bad + "Could not convert: --seed = abc"},
            {{"--res", res, "--assets", assets, "--seed"}, 2, bad + "--seed: 1 required"},
            {{"--res", res, "--assets", dir + "/no-assets"},
             1,
             bad + "the assets folder " + dir + "/no-assets does not exist"},
            {{"--res", res, "--assets", dir + "/a-file"}, 1, bad + "the assets folder"},
            {{"--res", res, "--assets", assets, "--master", dir + "/missing.json"},
             1,
             bad + "the master data " + dir + "/missing.json does not exist"},
            {{"--res", res, "--assets", assets, "--master", dir + "/garbage.json"},
             1,
             bad + "the master data " + dir + "/garbage.json is not JSON (line 1"},
            {{"--res", res, "--assets", assets, "--master", dir}, 1, bad + "the master data"},
            {{"--res", "/proc/nope", "--assets", assets},
             1,
             bad + "cannot write to the folder /proc/nope"},
            {{"--res", res, "--assets", assets, "--contact", dir + "/a-file/contact"},
             1,
             bad + "cannot write to the folder " + dir + "/a-file/contact"},
            {{"--res", blocked, "--assets", assets, "--force"},
             1,
             bad + "cannot write into",
             {},
             "/dev/null",
             3},
        });
    EXPECT_FALSE(fs::exists(res + "/manifest.txt")) << "nothing is made from broken inputs";
}

// Not on a terminal, the generator shows no progress: its only output is the summary line,
// and --quiet drops that too.
TEST(AssetGeneratorCommandLine, QuietOffTheTerminal)
{
    // This folder starts empty, and both runs below use it, so the second run meets the files that
    // the first one made.
    std::string res = freshDir("assets_quiet");
    ProgramRun run{SABLECREST_ASSETS_TOOL, {"--res", res, "--assets", kSource + "/assets"}};
    ProgramResult first = run.run();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // rfind with position 0 can only match at the very start, so this tests for a prefix without
    // searching the rest of the output.
    EXPECT_EQ(first.out.rfind("sablecrest-assets: ", 0), 0u) << first.out;
    // Exactly one line break means the summary is a single finished line; progress lines would
    // raise the count.
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1) << first.out;
    run.args.push_back("--quiet");
    ProgramResult quiet = run.run();
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    // Joining the two streams checks in one comparison that both are empty and shows whatever was
    // printed if they are not.
    EXPECT_EQ(quiet.out + quiet.err, "");
}

// Bad arguments end with status 2, while arguments that are well formed but name unusable input or
// output end with 1. The file "x" given with the short key is never created, so that row also
// shows that the key is judged before the file is opened.
TEST(DataInspectorCommandLine, BadCommandLinesAndBadInputs)
{
    const std::string bad = "sablecrest-data: ";
    std::string dir = freshDir("inspector");
    writeFile(dir + "/truncated.json", "{\"gold\": 500,\n \"heros\": {\"1\": ");
    // Valid input, so that the rows using it can only fail on their output argument: one leaves it
    // out and the other names a folder.
    writeFile(dir + "/good.json", "{\"gold\": 500}");
    expectCases(
        SABLECREST_DATA_TOOL,
        {
            {{}, 2, bad + "A subcommand is required"},
            {{"frobnicate", "x"}, 2, bad + "The following argument was not expected: frobnicate"},
            {{"decode-save"}, 2, bad + "IN is required"},
            {{"encode-save", dir + "/good.json"}, 2, bad + "OUT is required"},
            {{"decode-save", dir + "/x", "--key", "short"}, 2, bad + "--key: needs exactly 16"},
            {{"decode-save", dir}, 1, bad + dir + " is a folder"},
            {{"decode-save", dir + "/missing"}, 1, bad + "cannot read " + dir + "/missing"},
            {{"encode-save", dir + "/truncated.json", dir + "/out"},
             1,
             bad + dir + "/truncated.json is not JSON at line 2, column 17"},
            {{"encode-save", "-", dir + "/out"}, 1, bad + "standard input is empty"},
            // Endless inputs are refused once they pass the largest file of their kind.
            {{"decode-save", "/dev/zero"}, 1, bad + "/dev/zero is larger than 16 MiB"},
            {{"encode-save", "-", dir + "/out"},
             1,
             bad + "standard input is larger than 16 MiB",
             {},
             "/dev/zero"},
            {{"decipher-master", "/dev/zero"}, 1, bad + "/dev/zero is larger than 64 MiB"},
            {{"encode-save", dir + "/good.json", dir},
             1,
             bad + "cannot write " + dir + ": it is a folder"},
        });
}

// Sends a document through encode-save and back through decode-save, using "-" once for the input
// and in both steps for the output.
TEST(DataInspectorCommandLine, DashReadsAndWritesTheStandardStreams)
{
    std::string dir = freshDir("inspector_dash");
    writeFile(dir + "/good.json", "{\"gold\": 500, \"rate\": 1.5}");
    // The fourth field feeds good.json to standard input and the fifth makes dir the working
    // folder. A tool that took "-" for a file name would create the file there, where the next
    // check looks for it.
    ProgramResult save =
        ProgramRun{SABLECREST_DATA_TOOL, {"encode-save", "-", "-"}, {}, dir + "/good.json", dir}
            .run();
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_FALSE(fs::exists(dir + "/-"));
    writeFile(dir + "/data", save.out);
    ProgramResult shown =
        ProgramRun{SABLECREST_DATA_TOOL, {"decode-save", dir + "/data", "-"}}.run();
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The printed form has four spaces of indent and a final line break. The members keep their
    // order, 500 stays a whole number and 1.5 keeps its fraction.
    EXPECT_EQ(shown.out, "{\n    \"gold\": 500,\n    \"rate\": 1.5\n}\n");
}

// The documented way to try gear in the balance simulator: a new game's save, a legend weapon
// added with make-item, and the simulator playing that party, which then plays otherwise.
TEST(DataInspectorCommandLine, AMadeItemGoesIntoTheSimulatorsParty)
{
    std::string dir = freshDir("make_item_sim");
    ProgramResult game =
        ProgramRun{SABLECREST_GAME, {"--headless", "--frames", "300", "--data-dir", dir}}.run();
    ASSERT_EQ(game.status, 0) << game.err;
    std::string save = dir + "/data";
    std::string plain = dir + "/plain";
    // The copy must be taken before make-item runs, because that command changes the save in
    // place. Afterwards the two files differ by the added item, and that is the difference the two
    // simulator runs compare.
    fs::copy_file(save, plain);
    ProgramResult made = ProgramRun{SABLECREST_DATA_TOOL,
                                    {"make-item", "--slot", "weapon", "--rarity", "legend",
                                     "--class", "paladin", "--level", "10", "--sub", "6=50",
                                     "--extra", "8=1", "--save", save}}
                             .run();
    ASSERT_EQ(made.status, 0) << made.err;
    // Rarity "legend" on the command line is stored as the number 3.
    EXPECT_NE(made.out.find("\"rarity\": 3"), std::string::npos) << made.out;
    ProgramResult shown = ProgramRun{SABLECREST_DATA_TOOL, {"decode-save", save}}.run();
    // The option "--extra 8=1" shows up in the decoded save as extra1Effect 8, which proves that
    // the item reached the file and not just the tool's output.
    EXPECT_NE(shown.out.find("\"extra1Effect\": 8"), std::string::npos) << "the item is in the bag";

    ProgramResult before =
        ProgramRun{SABLECREST_SIM, {"--dungeon", "1", "--json", "--quiet", "--save", plain}}.run();
    ProgramResult after =
        ProgramRun{SABLECREST_SIM, {"--dungeon", "1", "--json", "--quiet", "--save", save}}.run();
    // Both statuses are required before the outputs are compared, because the output of a failed
    // run would also differ and let the last check pass for the wrong reason.
    ASSERT_EQ(before.status, 0) << before.err;
    ASSERT_EQ(after.status, 0) << after.err;
    // Cuts 30 characters starting at the key. The key with its quotes and colon takes 14, which
    // leaves 16 for the value and what follows it. Without the key the result is empty, so two
    // outputs that both lack it compare equal and fail the test.
    auto simulated = [](const std::string& json) {
        size_t at = json.find("\"sim_seconds\":");
        return at == std::string::npos ? std::string() : json.substr(at, 30);
    };
    EXPECT_NE(simulated(before.out), simulated(after.out))
        << "a party with a legend weapon plays the dungeon otherwise";
}

} // namespace
