// The schema of the master data: the shipped content passes it, each bad fixture laid over the
// content is reported as "FILE:LINE: PATH: message", a schema that promises checks the compiler
// does not make is refused, and rapidjson's own SchemaValidator reads the file the same way.
#include "tools/content/ContentSchema.h"
#include "tools/content/ContentCompiler.h"
#include "tools/content/ContentSource.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/schema.h>

#include <fstream>
#include <sstream>

namespace {

// kSchema below is built from this string, so the order of the two definitions matters: globals of
// one file are initialised from top to bottom.
const std::string kContent = std::string(SABLECREST_SOURCE_DIR) + "/content";
// The file name comes from the compiler's own constant, so the tests read the same schema as the
// compiler does.
const std::string kSchema = kContent + "/" + ContentCompiler::kSchemaFile;

// Returns the whole file, or an empty string when it cannot be opened. The validator test relies
// on that to recognise a build without compiled master data.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real content plus one fixture file, checked against the real schema.
ContentReport checkWith(const std::string& fixture)
{
    // One report collects the problems of loading, of the fixture and of the schema. The steps use
    // EXPECT_TRUE and not ASSERT_TRUE because a gtest ASSERT returns from the function without a
    // value, which does not compile in one that returns a report.
    ContentSource source;
    ContentReport report;
    EXPECT_TRUE(source.loadFolder(kContent + "/master", report)) << report.formatAll();
    // An empty fixture means the shipped content alone.
    if (!fixture.empty()) {
        EXPECT_TRUE(source.addText("zz_fixture.json", fixture, report)) << report.formatAll();
    }
    ContentSchema schema;
    EXPECT_TRUE(schema.load(kSchema, report)) << report.formatAll();
    // Runs last, since it checks the merged document: the fixture must already be in the source
    // and the schema loaded.
    schema.check(source, report);
    return report;
}

// The baseline for the fixture tests below. They expect exactly one problem each, which can be
// pinned on the fixture only while the shipped content itself reports none.
TEST(ContentSchema, TheShippedContentPasses)
{
    ContentReport report = checkWith("");
    EXPECT_TRUE(report.empty()) << report.formatAll();
}

TEST(ContentSchema, ReportsEachBadValueWithFileLineAndPath)
{
    // The name only labels a failure; it does not reach the checked content.
    struct Case
    {
        const char* name;
        const char* fixture;
        const char* expected;
    };
    const Case cases[] = {
        {"text for a number",
         "{\"CharacterData\": {\"EnemyData\": {\"fx\": {\"id\": \"fx\", \"name\": \"EN_X\",\n"
         "  \"imageid\": \"x\", \"tier\": 1,\n"
         "  \"hp\": \"lots\"}}}}",
         "zz_fixture.json:3: CharacterData.EnemyData.fx.hp: a whole number is wanted, not the "
         "text \"lots\""},
        {"percent text for a skill value",
         R"({"SkillData": {"mage": {"fx": {"id": "fx", "name": "fx", "level": 1, "max_level": 1,
            "type": 0, "value": "120%"}}}})",
         "zz_fixture.json:2: SkillData.mage.fx.value: a number is wanted, not the text \"120%\""},
        {"misspelt section", R"({"BalanceDta": {"GameBalance": {}}})",
         "zz_fixture.json:1: BalanceDta: unknown section; did you mean BalanceData?"},
        {"misspelt key", R"({"Stage": {"Map": {"99": {"id": 99, "name": "MAP_1", "is_rnak": 0}}}})",
         "zz_fixture.json:1: Stage.Map.99.is_rnak: unknown key; did you mean is_rank?"},
        {"key far from every known one",
         R"({"Stage": {"Map": {"99": {"id": 99, "name": "MAP_1", "colour": 3}}}})",
         "zz_fixture.json:1: Stage.Map.99.colour: unknown key"},
        {"negative shop cost",
         R"({"BalanceData": {"Shop": {"fx_box": {"cost": -500, "cost_type": 0}}}})",
         "zz_fixture.json:1: BalanceData.Shop.fx_box.cost: -500 is negative; it must be 0 or "
         "more"},
        {"out of range", R"({"SkillData": {"buff": {"fx": {"type": 25}}}})",
         "zz_fixture.json:1: SkillData.buff.fx.type: 25 is out of range 0..24"},
        {"fraction for a whole number",
         R"({"Stage": {"Map": {"99": {"id": 99.5, "name": "MAP_1"}}}})",
         "zz_fixture.json:1: Stage.Map.99.id: a whole number is wanted, not the number 99.5"},
        {"not among the allowed values",
         R"({"CharacterData": {"EnemyData": {"fx": {"id": "fx", "name": "EN_X", "imageid": "x",
            "tier": 1, "option": 2}}}})",
         "zz_fixture.json:2: CharacterData.EnemyData.fx.option: 2 is not one of 0, 1, 128, 129"},
        {"number for a text", R"({"Language": {"data": {"FX_TEXT": {"jp": 3, "en": "three"}}}})",
         "zz_fixture.json:1: Language.data.FX_TEXT.jp: a text is wanted, not the number 3"},
        {"required key missing", R"({"Resources": {"SE": {"fx": {"file2": "a.wav"}}}})",
         "zz_fixture.json:1: Resources.SE.fx: missing the key \"file\""},
        {"zero where only more is allowed",
         R"({"BalanceData": {"WeaponBalance": {"99": {"atk_rate": 0, "sp_rate": 1}}}})",
         "zz_fixture.json:1: BalanceData.WeaponBalance.99.atk_rate: 0 is out of range: it must be "
         "more than 0"},
        {"an object where a number belongs",
         R"({"BalanceData": {"GameBalance": {"FX_RATE": {"value": {"v": 1}}}}})",
         "zz_fixture.json:1: BalanceData.GameBalance.FX_RATE.value: a number is wanted, not an "
         "object"},
        {"empty id", R"({"Stage": {"Chapter": {"fx_ch": {"name": "CH_1", "boss": ""}}}})",
         "zz_fixture.json:1: Stage.Chapter.fx_ch.boss: must not be empty"},
    };
    for (const Case& c : cases) {
        ContentReport report = checkWith(c.fixture);
        EXPECT_TRUE(report.contains(c.expected)) << c.name << "\n" << report.formatAll();
        // Besides the expected message there must be no other. A new fixture therefore has to be
        // correct in everything but its one mistake, and a single mistake must not be reported
        // twice.
        EXPECT_EQ(report.count(), 1) << c.name << "\n" << report.formatAll();
    }
}

// The three problems are the unknown section BalanceDta, the text given as the map's id and the
// number given as its name. They lie in different sections and members, so the check has to go on
// after each of them.
TEST(ContentSchema, EveryProblemIsReportedNotOnlyTheFirst)
{
    ContentReport report = checkWith(R"({"BalanceDta": {}, "Stage": {"Map": {"99": {"id": "x",
        "name": 4}}}})");
    EXPECT_EQ(report.count(), 3) << report.formatAll();
}

// Tests only the reading of a schema; no content is loaded. Each row must both make loadText
// return false and leave its message in the report.
TEST(ContentSchema, RefusesASchemaThatPromisesChecksItCannotMake)
{
    struct Case
    {
        std::string schema;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "object", "patternProperties": {}})",
         "s.json: (top): unknown schema keyword \"patternProperties\""},
        {R"({"properties": {"a": {"$ref": "#/definitions/nothing"}}})",
         "s.json: properties.a: $ref \"#/definitions/nothing\" leads nowhere"},
        {R"({"properties": {"a": {"type": "float"}}})",
         "s.json: properties.a: type must name integer, number, string, object or array"},
        {"{\n  \"type\": \"object\",\n}", "s.json:3: not valid JSON"},
        {R"([])", "s.json: the schema must be one JSON object"},
        // Every keyword's value must be of its kind, or the walk would read it as another.
        {R"({"required": ["id", 7]})", "s.json: (top): required must be a list of texts"},
        {R"({"properties": {"a": {"minLength": -1}}})",
         "s.json: properties.a: minLength must be a whole number, 0 or more"},
        {R"({"properties": {"a": {"minLength": 1.5}}})", "minLength must be a whole number"},
        {R"({"maximum": "9"})", "s.json: (top): maximum must be a number"},
        {R"({"exclusiveMinimum": 1})", "exclusiveMinimum must be true or false"},
        {R"({"enum": [1, {"type": 5}]})", "enum must be a list of texts and numbers"},
        {R"({"enum": []})", "enum must be a list of texts and numbers"},
        {R"({"type": []})", "type must name integer"},
        {R"({"type": ["string", 3]})", "type must name integer"},
        {R"({"$ref": 3})", "s.json: (top): $ref must be a text"},
        {R"({"title": 3})", "title must be a text"},
        {R"({"additionalProperties": 3})", "additionalProperties must be false, true or a schema"},
        // A $ref must lead to a schema the reader checked, not into a list of choices.
        {R"({"enum": ["x"], "properties": {"a": {"$ref": "#/enum/0"}}})",
         "s.json: properties.a: $ref \"#/enum/0\" leads nowhere"},
        {"{\"definitions\":\n" + std::string(100, '[') + std::string(100, ']') + "}",
         "s.json:2: objects and lists nest deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // A new schema and report for each row, so that a message left by an earlier row cannot
        // satisfy this one.
        ContentSchema schema;
        ContentReport report;
        EXPECT_FALSE(schema.loadText("s.json", c.schema, report)) << c.schema;
        EXPECT_TRUE(report.contains(c.expected)) << c.schema << "\n" << report.formatAll();
    }
}

TEST(ContentSchema, TheCompilerStopsAtSchemaProblemsBeforeTheRules)
{
    // The compiler as the build runs it, on the shipped content: the schema passes, then the
    // rules do.
    ContentReport report;
    EXPECT_TRUE(ContentCompiler::load(kContent, report)) << report.formatAll();
}

// The same file read by rapidjson's SchemaValidator: the compiled master data is valid, and
// each bad change the compiler reports makes it invalid, so the file is honest JSON Schema
// for editors and other tools.
TEST(ContentSchema, RapidjsonsValidatorAgrees)
{
    // This file is made by the build and not kept with the sources, so the test is skipped when it
    // is absent.
    std::string master = readFile(std::string(SABLECREST_BUILD_DIR) + "/content/master.json");
    if (master.empty())
        GTEST_SKIP() << "no compiled master data";
    rapidjson::Document schemaJson;
    schemaJson.Parse(readFile(kSchema).c_str());
    ASSERT_FALSE(schemaJson.HasParseError());
    rapidjson::SchemaDocument schema(schemaJson);

    // Replays the document into a validator and returns whether it was accepted. The validator is
    // made anew for each call because it keeps its state: after one refusal it would stay invalid
    // until reset.
    auto valid = [&](rapidjson::Document& document) {
        rapidjson::SchemaValidator validator(schema);
        return document.Accept(validator);
    };
    rapidjson::Document document;
    document.Parse(master.c_str());
    ASSERT_FALSE(document.HasParseError());
    // The unchanged document has to pass first. If it did not, every refusal in the loop below
    // would say nothing about the change made.
    EXPECT_TRUE(valid(document));

    struct Change
    {
        const char* pointer;
        const char* json;
    };
    // Each row sets one value by JSON pointer. Set creates a member that is not there, which is
    // how the rows for BalanceDta and hpp add an unknown name; the other rows give a known member
    // a value of the wrong kind or outside its range.
    const Change changes[] = {
        {"/CharacterData/EnemyData/hero/hp", R"("lots")"},
        {"/SkillData/mage/sk_mg_fire/value", R"("120%")"},
        {"/BalanceDta", "{}"},
        {"/CharacterData/EnemyData/hero/hpp", "3"},
        {"/BalanceData/Shop/ngacha_1/cost", "-800"},
        {"/SkillData/mage/sk_mg_fire/elements", "9"},
        {"/Stage/Map/1/id", "1.5"},
    };
    for (const Change& change : changes) {
        // Parsed afresh for each row, so the changes do not pile up and each refusal belongs to
        // one change.
        rapidjson::Document changed;
        changed.Parse(master.c_str());
        // Set moves a non-const value into the tree and leaves it empty, while memory it needed
        // stays with this document's allocator. It therefore has to live until the changed
        // document has been validated.
        rapidjson::Document value;
        value.Parse(change.json);
        rapidjson::Pointer(change.pointer).Set(changed, value, changed.GetAllocator());
        EXPECT_FALSE(valid(changed)) << change.pointer;
    }
}

} // namespace
