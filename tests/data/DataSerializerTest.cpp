/*
 * Pins down how DataSerializer turns models into JSON text and JSON text back into models, by
 * writing and reading small literal documents and comparing the results. The write tests build a
 * DataModel and compare its exact text, while the parse tests read a text and check the keys,
 * their order and the values. The round-trip tests join both directions, using rapidjson's own
 * writer as the reference for doubles. Two rules run through the cases: parsing gives null for a
 * refused text, and a value with no counterpart on the other side is dropped without failing the
 * rest. Tests share no model, but the double test reseeds the Random singleton.
 */
#include "game/data/DataSerializer.h"

#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <limits>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct WriteCase
{
    // Printed when the comparison fails, since the text alone may not show which case it was.
    const char* name;
    DataValuePtr value;
    const char* compact; // the text of {"v": value}
};

TEST(DataSerializerWrite, ScalarsInRapidjsonFormatting)
{
    const WriteCase cases[] = {
        {"int", DataValue::createInt(5), R"({"v":5})"},
        {"negative int", DataValue::createInt(-42), R"({"v":-42})"},
        {"int min", DataValue::createInt(INT32_MIN), R"({"v":-2147483648})"},
        {"whole double", DataValue::createDouble(5.0), R"({"v":5.0})"},
        {"zero", DataValue::createDouble(0.0), R"({"v":0.0})"},
        {"negative zero", DataValue::createDouble(-0.0), R"({"v":-0.0})"},
        {"fraction", DataValue::createDouble(0.25), R"({"v":0.25})"},
        {"large", DataValue::createDouble(1e21), R"({"v":1e21})"},
        {"small", DataValue::createDouble(1.5e-7), R"({"v":1.5e-7})"},
        {"shortest", DataValue::createDouble(0.1 + 0.2), R"({"v":0.30000000000000004})"},
        {"escapes", DataValue::createString("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f"),
         R"({"v":"q\"b\\s/\b\f\n\r\t\u0001\u001F)"
         "\x7f"
         R"("})"},
        {"embedded nul", DataValue::createString(std::string("a\0b", 3)), R"({"v":"a\u0000b"})"},
        {"japanese", DataValue::createString("勇者の剣"), "{\"v\":\"勇者の剣\"}"},
        {"empty array", DataValue::createArray({}), R"({"v":[]})"},
        {"empty model", DataValue::createModel(DataModel::create()), R"({"v":{}})"},
    };
    for (const WriteCase& c : cases) {
        // A fresh model for each case keeps "v" the sole member, so the whole text can be
        // compared.
        DataModel model;
        model.setValue(c.value, "v");
        EXPECT_EQ(DataSerializer::serialize(model, false), c.compact) << c.name;
    }
}

TEST(DataSerializerWrite, CompactAndPrettyLayout)
{
    // Members are written in the order they were set, not sorted: gold, heros, list, none, empty.
    // The "1" under heros is an object name, so it produces a nested object and not an array.
    DataModelPtr model = DataModel::create();
    model->setInt(100, "gold");
    DataModelPtr hero = DataModel::create();
    hero->setString("paladin", "class");
    DataModelPtr heros = DataModel::create();
    heros->setData(hero, "1");
    model->setData(heros, "heros");
    model->setArray({DataValue::createInt(1), DataValue::createDouble(2.5)}, "list");
    model->setArray({}, "none");
    model->setData(DataModel::create(), "empty");

    EXPECT_EQ(model->serialize(false), R"({"gold":100,"heros":{"1":{"class":"paladin"}},)"
                                       R"("list":[1,2.5],"none":[],"empty":{}})");
    // Pretty output indents by four spaces per level and puts each member or element on its own
    // line, but an empty array or object stays closed on one line. Both layouts come from the same
    // model, so only whitespace may differ.
    EXPECT_EQ(model->serialize(true), "{\n"
                                      "    \"gold\": 100,\n"
                                      "    \"heros\": {\n"
                                      "        \"1\": {\n"
                                      "            \"class\": \"paladin\"\n"
                                      "        }\n"
                                      "    },\n"
                                      "    \"list\": [\n"
                                      "        1,\n"
                                      "        2.5\n"
                                      "    ],\n"
                                      "    \"none\": [],\n"
                                      "    \"empty\": {}\n"
                                      "}");
    EXPECT_EQ(DataModel().serialize(false), "{}");
    EXPECT_EQ(DataModel().serialize(true), "{}");
}

TEST(DataSerializerWrite, ValuesWithoutJsonFormAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DataModel model;
    model.setInt(1, "a");
    // A wrapped C++ object has no JSON form, so the member vanishes together with its name; NaN
    // and the infinities are treated the same way.
    model.setValue(DataValue::createObject(std::make_shared<int>(3)), "object");
    model.setDouble(nan, "nan");
    model.setDouble(-inf, "negative infinity");
    // Dropped elements close the gap instead of leaving null, so indexes can shift: the 2 stored
    // at index 1 is written at index 0.
    model.setArray({DataValue::createDouble(inf), DataValue::createInt(2),
                    DataValue::createObject(std::make_shared<int>(4))},
                   "list");
    model.setInt(3, "z");
    EXPECT_EQ(model.serialize(false), R"({"a":1,"list":[2],"z":3})");
    // Parsing the pretty text again shows that skipped members leave no stray comma or dangling
    // name behind.
    EXPECT_NE(DataSerializer::parseJson(model.serialize(true)), nullptr);
    // The predicate has to agree with what the writer leaves out. An empty array counts as
    // serialized, because it is written as [].
    EXPECT_FALSE(DataSerializer::isSerializedValue(DataValue::createDouble(nan)));
    EXPECT_FALSE(DataSerializer::isSerializedValue(nullptr));
    EXPECT_TRUE(DataSerializer::isSerializedValue(DataValue::createArray({})));
}

TEST(DataSerializerWrite, SelfContainingModelEndsAtDepthBound)
{
    DataModelPtr model = DataModel::create();
    model->setInt(1, "n");
    model->setData(model, "self"); // a cycle: the writer must stop, not recurse forever
    std::string text = model->serialize(false);
    DataModelPtr back = DataSerializer::parseJson(text);
    // The cut-off text must still be complete JSON, and nested no deeper than the reader accepts,
    // or parsing would return null.
    ASSERT_NE(back, nullptr);
    // Dots in the key walk into nested models, so this reads n three levels down the unrolled
    // cycle.
    EXPECT_EQ(back->getInt("self.self.self.n"), 1);
    model->remove("self"); // breaks the cycle so the model can be released
}

TEST(DataSerializerParse, MappingTable)
{
    DataModelPtr model = DataSerializer::parseJson(
        R"({"a":5,"t":true,"f":false,"n":null,"s":"x","l":[1,null,2,true],)"
        R"("big":9223372036854775808,"max":18446744073709551615,"bigger":18446744073709551616,)"
        R"("low":-9223372036854775808,"e":1.5e3,"o":{"k":"v"},"nul":"ab\u0000cd"})");
    ASSERT_NE(model, nullptr);
    // Booleans and null are dropped, and so are integers from 2^63 to 2^64-1, which is why "big"
    // and "max" are absent. "bigger" is 2^64, too large for an unsigned 64-bit integer, so it is
    // read as a double and kept. "low" is exactly -2^63 and still fits a signed integer.
    EXPECT_EQ(model->allKeys(),
              (std::vector<std::string>{"a", "s", "l", "bigger", "low", "e", "o", "nul"}));
    ASSERT_TRUE(model->get("a")->isDouble());
    EXPECT_EQ(model->get("a")->doubleValue(), 5.0);
    // Every number is read as a double, so an integer 5 comes back out as 5.0. The nine characters
    // compared run from the brace through the comma after 5.0.
    EXPECT_EQ(model->serialize(false).substr(0, 9), R"({"a":5.0,)");
    DataArray list = model->getArray("l");
    // The null and the true are removed from [1,null,2,true], leaving 2 at index 1. The size check
    // is an ASSERT because the following lines index the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0]->isDouble());
    EXPECT_EQ(list[1]->doubleValue(), 2.0);
    EXPECT_EQ(model->getDouble("bigger"), 18446744073709551616.0);
    EXPECT_EQ(model->getDouble("low"), -9223372036854775808.0);
    EXPECT_EQ(model->getDouble("e"), 1500.0);
    EXPECT_EQ(model->getString("o.k"), "v");
    // A string value ends at its first decoded NUL, so "cd" is lost.
    EXPECT_EQ(model->getString("nul"), "ab");
}

// Strings are decoded in place over their escapes; a NUL cut applies only to a real "\u0000",
// not to the same letters after an escaped backslash, and keys keep every byte.
TEST(DataSerializerParse, StringEscapesAndNulCuts)
{
    struct Case
    {
        const char* json; // the member value's JSON text
        std::string expected;
    };
    const Case cases[] = {
        {R"("a\\u0000b")", "a\\u0000b"},
        {R"("a\\\u0000b")", "a\\"},
        {R"("\u0000")", ""},
        {R"("x\\")", "x\\"},
        {R"("\"\u00e9\ud83d\ude00\n")", "\"\xc3\xa9\xf0\x9f\x98\x80\n"},
        {R"("\\\\u0000")", "\\\\u0000"},
        {R"("long enough to leave the small-string buffer \\u0000 behind")",
         "long enough to leave the small-string buffer \\u0000 behind"},
    };
    for (const Case& c : cases) {
        // The "after" member shows that the reader resumes at the right place, even when the value
        // before it was shortened or cut.
        std::string text = std::string(R"({"s":)") + c.json + R"(,"after":"tail"})";
        DataModelPtr model = DataSerializer::parseJson(text);
        ASSERT_NE(model, nullptr) << c.json;
        EXPECT_EQ(model->getString("s"), c.expected) << c.json;
        EXPECT_EQ(model->getString("after"), "tail") << c.json;
    }
    DataModelPtr keyed = DataSerializer::parseJson(R"({"k\u0000ey":"v","plain":"w"})");
    ASSERT_NE(keyed, nullptr);
    // The key is four bytes long with a NUL in the middle, so the expected string needs its
    // explicit length.
    EXPECT_EQ(keyed->allKeys(), (std::vector<std::string>{std::string("k\0ey", 4), "plain"}));
    EXPECT_EQ(keyed->getString("plain"), "w");
}

// The reader copies and searches a large text a slice (16 KB) at a time; a NUL byte, raw or
// escaped, is found wherever it falls against a slice's edge, and an escaped backslash
// before "u0000" is told from an escaped NUL there too.
TEST(DataSerializerParse, NulBytesAtSliceEdges)
{
    for (size_t edge : {size_t(16384), size_t(32768)}) {
        // The longest marked sequence, an escaped backslash plus u0000, takes seven bytes.
        // Starting at edge - 7 it ends right at the edge, the next six positions straddle it, and
        // the last two start on or after it.
        for (size_t at = edge - 7; at <= edge + 1; ++at) { // where the marked byte falls
            auto around = [&](const std::string& head, const std::string& tail) {
                std::string text = R"({"s":")" + head;
                // The padding length is computed before anything is appended, when text holds the
                // six opening characters plus head. The first byte of tail therefore lands exactly
                // at index at.
                text += std::string(at - text.size(), 'x') + tail + R"(","after":"tail"})";
                return text;
            };
            DataModelPtr escaped = DataSerializer::parseJson(around("ab", R"(\u0000cd)"));
            ASSERT_NE(escaped, nullptr) << at;
            // Six opening characters and "ab" come before the padding, hence at - 8 letters x; the
            // cut removes "cd".
            EXPECT_EQ(escaped->getString("s"), "ab" + std::string(at - 8, 'x')) << at;
            EXPECT_EQ(escaped->getString("after"), "tail") << at;

            std::string letters = around("ab", R"(\\u0000cd)"); // a backslash, then letters
            DataModelPtr notEscaped = DataSerializer::parseJson(letters);
            ASSERT_NE(notEscaped, nullptr) << at;
            // The decoded string starts at text index 6, so the tail that began at index at is
            // found at at - 6. The two backslashes have become one.
            EXPECT_EQ(notEscaped->getString("s").substr(at - 6), "\\u0000cd") << at;

            std::string raw = around("ab", std::string(1, '\0'));
            // A raw NUL byte makes the whole text invalid; it neither cuts the value nor ends the
            // input early.
            EXPECT_EQ(DataSerializer::parseJson(raw), nullptr) << at;
        }
    }
}

// A parsed text keeps its bytes in its own value block up to a few hundred bytes and in a heap
// string beyond; every read gives the same text on both sides of each capacity edge, clones and
// writes them unchanged, and the string handed out by stringValue is made once, also when
// several threads ask for it at the same time.
TEST(DataSerializerParse, TextsOfEverySizeReadTheSame)
{
    for (size_t length : {0,  1,   14,  15,  16,  17,  31,  32,  47,  48,  95,
                          96, 191, 383, 511, 512, 766, 767, 768, 769, 3000}) {
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        // A leading number lets the same text check numeric reads: "-42defg" must read as -42
        // whatever follows and wherever the bytes are kept.
        if (length >= 3) {
            text.replace(0, 3, "-42");
        }
        // The text holds only letters, digits and a minus sign, so it needs no escaping and the
        // written text can be compared with this one directly.
        std::string json = R"({"s":")" + text + R"("})";
        DataModelPtr model = DataSerializer::parseJson(json);
        ASSERT_NE(model, nullptr) << length;
        DataValuePtr value = model->get("s");
        ASSERT_NE(value, nullptr) << length;
        EXPECT_TRUE(value->isString());
        EXPECT_EQ(value->stringView(), text) << length;
        EXPECT_EQ(model->getString("s"), text) << length;
        // The default of 7 is not used for a string that is present but has no number in it, such
        // as "a" or the empty string; that reads as 0.
        EXPECT_EQ(model->getInt("s", 7), length >= 3 ? -42 : 0) << length;
        EXPECT_EQ(model->getDouble("s"), length >= 3 ? -42.0 : 0.0) << length;
        EXPECT_EQ(model->serialize(), json) << length;
        DataModelPtr copy = model->clone();
        // Cloning makes a new value object instead of sharing the pointer.
        EXPECT_NE(copy->get("s"), value);
        EXPECT_EQ(copy->get("s")->stringValue(), text) << length;

        // Sized before the threads start and never resized, with one slot per thread, so the
        // writes need no lock.
        std::vector<const std::string*> seen(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < seen.size(); ++t) {
            // The index is captured by value because the loop changes it while threads run.
            // Nothing above calls stringValue on this value, only on the clone's, so these threads
            // can compete to create the string. An earlier call here would weaken the check.
            threads.emplace_back([&, t] { seen[t] = &value->stringValue(); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const std::string* one : seen) {
            // Comparing addresses, not contents, is what proves that one string was made: two
            // equal copies would have different addresses.
            EXPECT_EQ(one, &value->stringValue()) << length;
        }
        EXPECT_EQ(value->stringValue(), text) << length;
    }
    // Strings made by the program and strings of other kinds read the same way.
    DataModelPtr made = DataModel::create();
    made->setString("12 apples", "s");
    made->setInt(3, "i");
    EXPECT_EQ(made->get("s")->stringView(), "12 apples");
    EXPECT_EQ(made->getInt("s"), 12);
    // Asking a number for its text gives an empty view, not "3".
    EXPECT_EQ(made->get("i")->stringView(), "");
    // A value built by the program keeps an embedded NUL, unlike a parsed one, which is cut there.
    EXPECT_EQ(DataValue::createText(std::string_view("a\0b", 3))->stringValue().size(), 3u);
}

TEST(DataSerializerParse, NumberEdges)
{
    struct Case
    {
        std::string number;
        bool accepted;
        double value;
    };
    // Too small and too large are treated differently: 1e-400 underflows to zero and is accepted,
    // while 1e400 has no finite double and is rejected. Long integers such as -9223372036854775809
    // fall back to a double and round to the nearest one. The remaining decimals must match the
    // compiler's own conversion of the same literal exactly.
    const Case cases[] = {
        {"0." + std::string(480, '0') + "614", true, 0.0}, // once read out of bounds
        {"0." + std::string(300, '0') + "5", true, 5e-301},
        {"1e-400", true, 0.0},
        {"-1e-400", true, -0.0},
        {"4.9e-324", true, 4.9e-324},
        {"2.2250738585072014e-308", true, 2.2250738585072014e-308},
        {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {"-0", true, 0.0}, // an integer: the integer zero, converted
        {"123456789012345678901234567890", true, 1.2345678901234568e29},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"-9223372036854775809", true, -9223372036854775809.0},
        {"9223372036854775807", true, 9223372036854775807.0},
        {"0.30000000000000004", true, 0.1 + 0.2},
        {"123.45", true, 123.45},
        {"-0.0", true, -0.0},
        {"0.000001", true, 0.000001},
        {"1.5E+3", true, 1500.0},
        {"999999999999999e-22", true, 999999999999999e-22},
        {"1e22", true, 1e22},
        {"1e23", true, 1e23},
        {"8.98846567431158e307", true, 8.98846567431158e307},
        {"123456789012345.6", true, 123456789012345.6},
        {"0.1e-21", true, 0.1e-21},
        {"1e-23", true, 1e-23},
        {"1e400", false, 0.0},
        {"1" + std::string(400, '0'), false, 0.0},
    };
    for (const Case& c : cases) {
        DataModelPtr model = DataSerializer::parseJson("{\"n\":" + c.number + "}");
        // An unrepresentable number fails the whole parse rather than dropping its member.
        ASSERT_EQ(model != nullptr, c.accepted) << c.number;
        if (!model) {
            continue;
        }
        ASSERT_TRUE(model->get("n") && model->get("n")->isDouble()) << c.number;
        double value = model->getDouble("n");
        EXPECT_EQ(value, c.value) << c.number;
        // 0.0 and -0.0 compare equal, so the sign needs its own check. It is what separates "-0",
        // which gives a positive zero, from "-0.0".
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.number;
    }
}

TEST(DataSerializerParse, RepeatedNameEndsAtLastPosition)
{
    DataModelPtr model = DataSerializer::parseJson(R"({"a":1,"b":2,"a":3})");
    ASSERT_NE(model, nullptr);
    // The second "a" replaces the value and also moves the name behind "b".
    EXPECT_EQ(model->allKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(model->getDouble("a"), 3.0);
    // A repeated name whose last value maps to nothing keeps the earlier value.
    model = DataSerializer::parseJson(R"({"a":1,"b":2,"a":null})");
    ASSERT_NE(model, nullptr);
    // The ignored null does not move the name either, so "a" stays first.
    EXPECT_EQ(model->allKeys(), (std::vector<std::string>{"a", "b"}));
}

TEST(DataSerializerParse, RepeatedNamesInLargeObjects)
{
    // Large enough for the hashed index: the repeats land before and after it is built.
    std::string text = "{";
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    // The loop leaves a trailing comma, so these repeats continue the same object. They cover an
    // early name, a late one, a null that must be ignored, and the name that is already last.
    text += R"("k3":-3,"k30":-30,"k3":null,"k39":-39})";
    DataModelPtr model = DataSerializer::parseJson(text);
    ASSERT_NE(model, nullptr);
    // Builds the 37 names that are never repeated, in their original order; k39 is left to the
    // list below.
    for (int i = 0; i < 39; ++i) {
        if (i != 3 && i != 30) {
            expected.push_back("k" + std::to_string(i));
        }
    }
    // k3 comes before k30 because its later null does not count as a repeat. Had the null moved
    // the name, k3 would follow k30.
    expected.insert(expected.end(), {"k3", "k30", "k39"});
    EXPECT_EQ(model->allKeys(), expected);
    EXPECT_EQ(model->getInt("k3"), -3);
    EXPECT_EQ(model->getInt("k30"), -30);
    EXPECT_EQ(model->getInt("k39"), -39);
    EXPECT_EQ(model->getInt("k38"), 38);
    // Repeats replace members, so the count stays at the 40 distinct names.
    EXPECT_EQ(model->count(), 40);
}

TEST(DataSerializerParse, RejectedTexts)
{
    // The grammar is strict: no trailing commas, comments, single quotes, leading zeros, NaN or
    // Infinity, raw control characters in strings, or content after the root.
    const char* texts[] = {
        "",
        " ",
        "{",
        "{}x",
        "{} {}",
        "{\"a\":1,}",
        "[1,]",
        "{\"a\":NaN}",
        "{\"a\":Infinity}",
        "// c\n{}",
        "{/*c*/}",
        "{'a':1}",
        "{\"a\":01}",
        "{\"a\":\"\t\"}",
        "{\"a\" 1}",
    };
    for (const char* text : texts) {
        EXPECT_EQ(DataSerializer::parseJson(text), nullptr) << text;
    }
    // Texts holding a NUL need an explicit length, so they cannot join the array above. A NUL
    // after a complete object counts as trailing content and is refused.
    EXPECT_EQ(DataSerializer::parseJson(std::string("{}\0", 3)), nullptr);
    EXPECT_EQ(DataSerializer::parseJson(std::string("{\"a\":\"\0\"}", 9)), nullptr);
}

TEST(DataSerializerParse, NonObjectRootsGiveNull)
{
    // These are valid JSON texts, but a model can only come from an object, so the caller gets the
    // same null as for a syntax error.
    for (const char* text : {"[]", "[{}]", "1", "\"s\"", "null", "true"}) {
        EXPECT_EQ(DataSerializer::parseJson(text), nullptr) << text;
    }
    // Whitespace on either side of the root is allowed, and an empty object gives an empty model,
    // not null.
    DataModelPtr model = DataSerializer::parseJson(" \t\r\n{}\n ");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->count(), 0);
}

TEST(DataSerializerParse, DeepNestingGivesNullWithoutCrash)
{
    // Unclosed input would give null at any depth. What these two texts check is that 100000
    // levels, of arrays and then of objects, do not exhaust the stack.
    EXPECT_EQ(DataSerializer::parseJson(std::string(100000, '[')), nullptr);
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i) {
        deepObjects += "{\"a\":";
    }
    EXPECT_EQ(DataSerializer::parseJson(deepObjects), nullptr);

    // The outer object counts as one level, so levels - 1 arrays go inside it: nested(3) gives
    // {"a":[[]]}. That makes the two checks below land exactly on the limit and one past it.
    auto nested = [](int levels) {
        std::string text = "{\"a\":";
        text += std::string(static_cast<size_t>(levels - 1), '[');
        text += std::string(static_cast<size_t>(levels - 1), ']');
        return text + "}";
    };
    EXPECT_NE(DataSerializer::parseJson(nested(DataSerializer::kMaxDepth)), nullptr);
    EXPECT_EQ(DataSerializer::parseJson(nested(DataSerializer::kMaxDepth + 1)), nullptr);
}

TEST(DataSerializerParse, DomMappingStepsMatchTheReader)
{
    const char* text = R"({"a":5,"b":[1,null,{"c":"x\u0000y"}],"t":true,)"
                       R"("big":9223372036854775808,"a":2})";
    // A rapidjson document keeps both "a" members, so parseObject has to apply the repeated-name
    // rule itself, along with dropping null, true and the oversized integer and cutting at the
    // NUL.
    rapidjson::Document document;
    document.Parse(text);
    DataModelPtr fromDom = DataSerializer::parseObject(document);
    ASSERT_NE(fromDom, nullptr);
    // Comparing written texts checks names, order and values in one step. Both should give "b"
    // before "a", with "a" holding 2.0.
    EXPECT_EQ(fromDom->serialize(false), DataSerializer::parseJson(text)->serialize(false));
    // An object root is not an array, so the array step answers null.
    EXPECT_EQ(DataSerializer::parseArray(document), nullptr);
}

TEST(DataSerializerRoundTrip, DoublesReadBackExactly)
{
    // Covers repeating fractions, the smallest and largest doubles and the lowest normal one. The
    // last literal is 2^53 + 1, which no double can hold, so it is already rounded to
    // 9007199254740992 before it is stored.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             1e-300,
                             5e-324,
                             1.7976931348623157e308,
                             123456789.123456789,
                             -2.2250738585072014e-308,
                             9007199254740993.0};
    DataModel model;
    for (size_t i = 0; i < std::size(values); ++i) {
        model.setDouble(values[i], std::to_string(i));
    }
    DataModelPtr back = DataSerializer::parseJson(model.serialize(false));
    ASSERT_NE(back, nullptr);
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(back->getDouble(std::to_string(i)), values[i]) << values[i];
    }
    // Writing the parsed model again must reproduce the text, so repeated save and load cycles do
    // not drift.
    EXPECT_EQ(back->serialize(false), model.serialize(false));
}

TEST(DataSerializerFile, MissingEmptyAndValidFiles)
{
    std::string dir = ::testing::TempDir();
    EXPECT_EQ(DataSerializer::parseJsonFromFile(dir + "no-such-file.json"), nullptr);
    std::string empty = dir + "sc-empty.json";
    // If this write failed, the null expected next would come from a missing file and prove
    // nothing about an empty one.
    ASSERT_TRUE(FileUtil::getInstance().writeFileAtomic(empty, ""));
    EXPECT_EQ(DataSerializer::parseJsonFromFile(empty), nullptr);
    std::string valid = dir + "sc-valid.json";
    ASSERT_TRUE(FileUtil::getInstance().writeFileAtomic(valid, R"({"k":"v"})"));
    DataModelPtr model = DataSerializer::parseJsonFromFile(valid);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getString("k"), "v");
}

} // namespace

namespace {

// Replaces each digit with d so that two numbers can be compared by shape alone: "1.5e-7" becomes
// "d.de-d". The argument is a copy, so the caller's text is untouched.
std::string layoutOf(std::string text)
{
    for (char& c : text) {
        // isdigit is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast.
        c = std::isdigit(static_cast<unsigned char>(c)) ? 'd' : c;
    }
    return text;
}

std::string rapidjsonDouble(double value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.Double(value);
    return buffer.GetString();
}

// Our doubles use rapidjson's layout with the shortest digits: never longer than rapidjson's
// own text, laid out the same (point, exponent, sign) whenever rapidjson's is as short, mostly
// the very same text for the decimals a game stores, and always the same double back.
TEST(DataSerializerRoundTrip, DoublesMatchRapidjsonLayoutWithShortestDigits)
{
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    Random::getInstance().seed(5);
    std::vector<double> decimals; // values a game stores: the same text as rapidjson's
    std::vector<double> values = {1e21,     1e22, 1.5e-7, 1e-6,     123456789012345678901.0,
                                  0.001,    -5.0, 1e300,  4.9e-324, 100.0,
                                  1234.5678};
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach exponents across the whole double range, which random decimals
        // would not. Those that form NaN or infinity are skipped, because the writer would leave
        // the member out.
        uint64_t bits =
            (uint64_t(Random::getInstance().next32()) << 32) | Random::getInstance().next32();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            values.push_back(value);
        }
        // Gives values from -1000 to 1000 with at most three decimals.
        decimals.push_back(Random::getInstance().nextInt(-1000000, 1000000) / 1000.0);
    }
    values.insert(values.end(), decimals.begin(), decimals.end());
    int differing = 0;
    for (double value : values) {
        DataModel model;
        model.setDouble(value, "v");
        std::string text = model.serialize(false);
        // Strips the five characters before the number and the closing brace: {"v":0.25} has 10
        // characters, so 4 remain.
        std::string ours = text.substr(5, text.size() - 6);
        std::string theirs = rapidjsonDouble(value);
        ASSERT_LE(ours.size(), theirs.size()) << theirs;
        // A shorter text has fewer digits, so its shape can rightly differ; the layouts are
        // compared only at equal length.
        if (ours.size() == theirs.size()) {
            ASSERT_EQ(layoutOf(ours), layoutOf(theirs)) << ours << " " << theirs;
        }
        DataModelPtr back = DataSerializer::parseJson(text);
        ASSERT_NE(back, nullptr) << text;
        ASSERT_EQ(back->getDouble("v"), value) << text;
    }
    // A second pass over the decimals alone, because the random bit patterns are not expected to
    // match rapidjson's text as often.
    for (double value : decimals) {
        DataModel model;
        model.setDouble(value, "v");
        std::string text = model.serialize(false);
        differing += text.substr(5, text.size() - 6) != rapidjsonDouble(value);
    }
    // With 20000 decimals the limit is 200, so at most 199 may differ from rapidjson's text.
    EXPECT_LT(differing, static_cast<int>(decimals.size()) / 100);
}

} // namespace
