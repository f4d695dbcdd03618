// Reading and merging the content sources: the merge rule and the strict reading of each file.
#include "tools/content/ContentSource.h"

#include <gtest/gtest.h>

namespace {

// Both files hold Stage and Stage.Map, so those objects must be joined and not replaced. Key order
// follows the files: map "1" from a.json comes before "2" from b.json, and Zeta stays behind Stage
// because b.json adds nothing new at the top. fileOf still tells the two maps' files apart.
TEST(ContentSource, MergesObjectsOfSeveralFilesInFirstSeenOrder)
{
    ContentSource source;
    ContentReport report;
    ASSERT_TRUE(source.addText(
        "a.json", R"({"Stage": {"Map": {"1": {"id": 1}}}, "Zeta": {"x": 1}})", report));
    ASSERT_TRUE(
        source.addText("b.json", R"({"Stage": {"Map": {"2": {"id": 2}}, "Chapter": {}}})", report));
    EXPECT_TRUE(report.empty());
    const auto& doc = *source.document();
    EXPECT_EQ(doc.getInt("Stage.Map.2.id"), 2);
    EXPECT_EQ(doc.getData("Stage.Map")->allKeys(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(doc.allKeys(), (std::vector<std::string>{"Stage", "Zeta"}));
    EXPECT_EQ(source.fileOf("Stage.Map.2.id"), "b.json");
    EXPECT_EQ(source.fileOf("Stage.Map.1"), "a.json");
}

// Objects may be spread over files, but a plain value may be defined only once, even under a path
// whose objects merge. The refused file leaves the first value in place, so START_GOLD is still
// 500 afterwards.
TEST(ContentSource, ALeafDefinedTwiceNamesBothFiles)
{
    ContentSource source;
    ContentReport report;
    source.addText("balance/game.json",
                   R"({"BalanceData": {"GameBalance": {"START_GOLD": {"value": 500}}}})", report);
    EXPECT_FALSE(source.addText(
        "balance/extra.json", R"({"BalanceData": {"GameBalance": {"START_GOLD": {"value": 900}}}})",
        report));
    EXPECT_TRUE(report.contains("balance/extra.json:1: BalanceData.GameBalance.START_GOLD.value: "
                                "already defined in balance/game.json"));
    EXPECT_EQ(source.document()->getInt("BalanceData.GameBalance.START_GOLD.value"), 500);
}

TEST(ContentSource, ReportsWhatTheGameWouldSilentlyDrop)
{
    struct Case
    {
        std::string text;
        const char* expected;
    };
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // The outer object counts as a level too: 64 lists inside it make 65, one more than allowed.
    // The last check of this test uses 63 lists, which makes exactly 64 and must be accepted.
    const std::string tooDeep = "{\"A\":\n" + std::string(64, '[') + std::string(64, ']') + "}";
    const Case cases[] = {
        {R"({"A": {"flag": true}})", "f.json:1: A.flag: true/false has no place"},
        {"{\"A\": {\n\"list\": [1,\n null]}}", "f.json:2: A.list[1]: null has no place"},
        {"{\"A\": {\"x\": 1,\n \"x\": 2}}", "f.json:2: A.x: member written twice"},
        {R"({"A": {"a.b": 1}})",
         "f.json:1: A.a.b: a member name must be non-empty and hold no \".\""},
        {"{\"A\": {\n\"x\": 1,\n}}", "f.json:3: not valid JSON: Missing a name"},
        {R"([1, 2])", "f.json: the file must hold one JSON object"},
        // Nesting that would run the stack out is refused where it passes the limit.
        {"{\"A\":\n" + deep + "}", "f.json:2: objects and lists nest deeper than 64 levels"},
        {tooDeep, "f.json:2: objects and lists nest deeper than 64 levels"},
    };
    // Each text gets its own source and report, so neither merged members nor messages carry over
    // between rows.
    for (const auto& c : cases) {
        ContentSource source;
        ContentReport report;
        EXPECT_FALSE(source.addText("f.json", c.text, report)) << c.text;
        EXPECT_TRUE(report.contains(c.expected)) << c.text << "\n" << report.formatAll();
    }
    ContentSource atTheLimit;
    ContentReport report;
    EXPECT_TRUE(atTheLimit.addText(
        "f.json", "{\"A\": " + std::string(63, '[') + std::string(63, ']') + "}", report))
        << report.formatAll();
}

// The value decides the kind, not the way it is written: 7.0 has no fraction and becomes an
// integer like 7. 1e12 is whole as well, but it is beyond the range of a 32-bit int and stays a
// double.
TEST(ContentSource, KeepsWholeNumbersAsIntegersAndFractionsAsDoubles)
{
    ContentSource source;
    ContentReport report;
    ASSERT_TRUE(
        source.addText("n.json", R"({"A": {"i": 7, "w": 7.0, "f": 0.25, "big": 1e12}})", report));
    const auto& doc = *source.document();
    EXPECT_TRUE(doc.get("A.i")->isInt());
    EXPECT_TRUE(doc.get("A.w")->isInt());
    EXPECT_TRUE(doc.get("A.f")->isDouble());
    EXPECT_TRUE(doc.get("A.big")->isDouble());
}

// A folder that is not there has to end in a false result with a message; an exception would fail
// the test.
TEST(ContentSource, AMissingFolderIsReported)
{
    ContentSource source;
    ContentReport report;
    EXPECT_FALSE(source.loadFolder("/nonexistent/content/master", report));
    EXPECT_TRUE(report.contains("content folder not found"));
}

} // namespace
