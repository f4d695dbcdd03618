// What a parsed tree hands out must hold on its own: its texts point into the document's
// buffer and its nested models share a block with the value that holds them, so these cases
// keep pieces after the rest of the tree is gone and change trees through handed-out parts.
#include "game/data/DataModel.h"
#include "game/data/DataSerializer.h"
#include "game/data/TextBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

const char* const kDocument = R"({"hero":{"name":"Aria","title":"勇者","hp":120,)"
                              R"("bag":[{"item":"Potion"},"-7 coins"]},)"
                              R"("cut":"ab\u0000cd","gold":5})";

TEST(ParsedTree, PiecesOutliveTheDocument)
{
    DataValuePtr name;
    DataValuePtr cut;
    DataModelPtr hero;
    DataValuePtr element;
    DataValuePtr coins;
    {
        DataModelPtr root = DataSerializer::parseJson(kDocument);
        ASSERT_NE(root, nullptr);
        name = root->get("hero.name");
        cut = root->get("cut");
        hero = root->getData("hero");
        DataArray bag = hero->getArray("bag");
        ASSERT_EQ(bag.size(), 2u);
        element = bag[0];
        coins = bag[1];
    } // the root, and with it the document's own hold on its buffer, is gone
    EXPECT_EQ(name->stringView(), "Aria");
    EXPECT_EQ(name->stringValue(), "Aria");
    EXPECT_EQ(cut->stringView(), "ab");
    EXPECT_EQ(coins->toInt(0), -7);
    EXPECT_EQ(element->modelValue()->getString("item"), "Potion");
    EXPECT_EQ(hero->getString("title"), "勇者");
    EXPECT_EQ(hero->serialize(), // parsed numbers are doubles
              R"({"name":"Aria","title":"勇者","hp":120.0,"bag":[{"item":"Potion"},"-7 coins"]})");

    // The last holders go in an order unlike the tree's: the nested model before the value
    // that held it, a text after everything else.
    DataModelPtr item = element->modelValue();
    element.reset();
    hero.reset();
    EXPECT_EQ(item->getString("item"), "Potion");
    item.reset();
    EXPECT_EQ(name->toString(""), "Aria");
}

TEST(ParsedTree, HandedOutModelsAreTheStoredOnes)
{
    DataModelPtr root = DataSerializer::parseJson(kDocument);
    ASSERT_NE(root, nullptr);
    root->getData("hero")->setInt(99, "hp");
    EXPECT_EQ(root->getInt("hero.hp"), 99);
    root->getData("hero")->getArray("bag")[0]->modelValue()->setString("Elixir", "item");
    EXPECT_EQ(root->serialize(),
              R"({"hero":{"name":"Aria","title":"勇者","bag":[{"item":"Elixir"},"-7 coins"],)"
              R"("hp":99},"cut":"ab","gold":5.0})");

    // Re-setting the key lets go of the stored model; whoever holds it keeps it unchanged.
    DataModelPtr old = root->getData("hero");
    root->setInt(1, "hero");
    EXPECT_EQ(old->getInt("hp"), 99);
    EXPECT_EQ(root->allKeys(), (Keys{"cut", "gold", "hero"}));

    // A parsed nested model can share its map, both ways, and be cloned independently.
    DataModelPtr fresh = DataModel::create();
    fresh->copyData(*old);
    fresh->setInt(3, "level");
    EXPECT_EQ(old->getInt("level"), 3);
    DataModelPtr copy = old->clone();
    copy->setInt(4, "level");
    EXPECT_EQ(old->getInt("level"), 3);
    EXPECT_EQ(copy->serialize(), R"({"name":"Aria","title":"勇者","bag":[{"item":"Elixir"},)"
                                 R"("-7 coins"],"hp":99,"level":4})");
    old->copyData(*DataModel::create()); // old leaves the group; fresh keeps the entries
    EXPECT_EQ(fresh->getString("name"), "Aria");
    EXPECT_EQ(old->count(), 0);
}

TEST(ParsedTree, TextsReadTheSameFromManyThreads)
{
    DataModelPtr root = DataSerializer::parseJson(R"({"a":"first text","b":{"c":"second"}})");
    ASSERT_NE(root, nullptr);
    DataValuePtr a = root->get("a");
    DataModelPtr b = root->getData("b");
    root.reset();
    std::vector<std::thread> threads;
    std::vector<int> right(8, 0);
    for (size_t t = 0; t < right.size(); ++t) {
        threads.emplace_back([&, t] {
            DataValuePtr mine = a; // holders come and go on every thread
            right[t] = mine->stringValue() == "first text" && b->getString("c") == "second";
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(right, std::vector<int>(8, 1));
}

// Keys are kept in the entry up to 16 bytes unless the 16th byte could be taken for the
// entry's own marks; every length and last byte must read back the same, in small and in
// indexed maps, set one by one and parsed.
TEST(ParsedTree, KeysOfEveryLengthAndLastByte)
{
    std::vector<std::string> keys;
    for (size_t length : {0, 1, 14, 15, 16, 17, 31, 200, 1100}) {
        keys.push_back(std::string(length, 'k'));
    }
    for (char last : {'\0', '\x01', '\x0f', '\x10', 'z', '\x7f', '\x80', '\xfe', '\xff'}) {
        keys.push_back(std::string(15, 'm') + last);
        keys.push_back(std::string(14, 'n') + '\0' + last);
    }
    for (int filler : {0, 20}) { // a small map, then one large enough to be indexed
        DataModelPtr model = DataModel::create();
        for (int i = 0; i < filler; ++i) {
            model->setInt(i, "filler" + std::to_string(i));
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            model->setInt(static_cast<int>(i), keys[i]);
        }
        auto valueAt = [](const DataModelPtr& in, const std::string& key) {
            const DataValuePtr* found = in->find(key, true); // the whole key, dots or none
            return found ? (*found)->toInt(-2) : -1;
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(valueAt(model, keys[i]), static_cast<int>(i)) << i << " " << filler;
        }
        DataModelPtr parsed = DataSerializer::parseJson(model->serialize());
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(parsed->allKeys(), model->allKeys()) << filler;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(valueAt(parsed, keys[i]), static_cast<int>(i)) << i << " " << filler;
            parsed->remove(keys[i]);
            EXPECT_EQ(valueAt(parsed, keys[i]), -1) << i << " " << filler;
        }
        EXPECT_EQ(parsed->count(), filler);
    }
}

// A parsed whole number is kept in its entry until a value is asked for; every read must give
// what a double value of the same number gives, on both sides of the edges where it stops
// being kept inline, before and after a value is made.
TEST(ParsedTree, NumbersReadAsDoubleValuesDo)
{
    // clang-format off
    const char* const numbers[] = {
        "0",        "-0",       "-0.0",     "1",        "-1",       "7.0",
        "0.5",      "-2.5",     "2147483647",           "2147483648",
        "-2147483648",          "-2147483649",          "4503599627370495",
        "4503599627370496",     "-4503599627370495",    "-4503599627370496",
        "9007199254740993",     "1e300",    "-1e300",   "1e-300",   "123456.789",
    };
    // clang-format on
    for (const char* number : numbers) {
        std::string json = std::string(R"({"a":)") + number + R"(,"b":)" + number + "}";
        DataModelPtr parsed = DataSerializer::parseJson(json);
        ASSERT_NE(parsed, nullptr) << number;
        double expected = DataSerializer::parseJson(std::string(R"({"x":[)") + number + "]}")
                              ->getArray("x")[0]
                              ->doubleValue(); // an array element is always a value
        DataValuePtr reference = DataValue::createDouble(expected);

        EXPECT_TRUE(parsed->has("a")) << number;
        EXPECT_EQ(parsed->getInt("a", 7), reference->toInt(7)) << number;
        EXPECT_EQ(parsed->getString("a", "?"), reference->toString("?")) << number;
        double read = parsed->getDouble("a", 7.0);
        EXPECT_EQ(read, expected) << number;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << number;
        EXPECT_EQ(parsed->getData("a"), nullptr) << number;
        EXPECT_TRUE(parsed->getArray("a").empty()) << number;

        DataModelPtr built = DataModel::create();
        built->setDouble(expected, "a");
        built->setDouble(expected, "b");
        EXPECT_EQ(parsed->serialize(), built->serialize()) << number;
        EXPECT_EQ(parsed->clone()->serialize(), built->serialize()) << number;

        DataValuePtr value = parsed->get("b");
        ASSERT_NE(value, nullptr) << number;
        EXPECT_TRUE(value->isDouble()) << number;
        EXPECT_EQ(value->doubleValue(), expected) << number;
        EXPECT_EQ(std::signbit(value->doubleValue()), std::signbit(expected)) << number;
        EXPECT_EQ(parsed->get("b"), value) << number; // made once, then the stored one
        parsed->setValue(value, "b");                 // the very object: nothing moves
        parsed->setValue(parsed->get("a"), "a");
        EXPECT_EQ(parsed->allKeys(), (Keys{"a", "b"})) << number;
        EXPECT_EQ(parsed->serialize(), built->serialize()) << number;
    }
}

// A parsed text of an object is kept in its entry as a place in the document's buffer until
// a value is asked for; every read must give what a string value of the same text gives.
TEST(ParsedTree, TextsReadAsStringValuesDo)
{
    const std::string longText(1500, 'x'); // longer than a pooled block
    // JSON texts, escapes as written in the document
    const std::vector<std::string> texts = {
        "",
        "Aria",
        "12 swords",
        "  -7",
        "abc",
        "2147483648",
        R"(\"quoted\" \\ and \n)",
        R"(\u00e9t\u00e9)",
        R"(cut\u0000here)",
        "勇者",
        longText,
    };
    for (const std::string& text : texts) {
        std::string json = R"({"a":")" + text + R"(","b":")" + text + R"("})";
        DataModelPtr parsed = DataSerializer::parseJson(json);
        ASSERT_NE(parsed, nullptr) << text;
        DataValuePtr element = DataSerializer::parseJson(R"({"x":[")" + text + R"("]})")
                                   ->getArray("x")[0]; // an array element is always a value
        std::string expected = element->stringValue();

        EXPECT_TRUE(parsed->has("a")) << text;
        EXPECT_EQ(parsed->getString("a", "?"), expected) << text;
        EXPECT_EQ(parsed->getInt("a", 7), element->toInt(7)) << text;
        EXPECT_EQ(parsed->getDouble("a", 7.0), element->toDouble(7.0)) << text;
        EXPECT_EQ(parsed->getData("a"), nullptr) << text;
        EXPECT_TRUE(parsed->getArray("a").empty()) << text;

        DataModelPtr built = DataModel::create();
        built->setString(expected, "a");
        built->setString(expected, "b");
        EXPECT_EQ(parsed->serialize(), built->serialize()) << text;
        EXPECT_EQ(parsed->serialize(true), built->serialize(true)) << text;
        DataModelPtr copy = parsed->clone();

        DataValuePtr value = parsed->get("b");
        ASSERT_NE(value, nullptr) << text;
        EXPECT_TRUE(value->isString()) << text;
        EXPECT_EQ(value->stringValue(), expected) << text;
        EXPECT_EQ(parsed->get("b"), value) << text; // made once, then the stored one
        parsed->setValue(value, "b");               // the very object: nothing moves
        parsed->setValue(parsed->get("a"), "a");
        EXPECT_EQ(parsed->allKeys(), (Keys{"a", "b"})) << text;

        parsed.reset(); // the clone and the handed-out value stand on their own
        EXPECT_EQ(copy->serialize(), built->serialize()) << text;
        EXPECT_EQ(value->stringView(), expected) << text;
    }
}

// Many threads asking at once for the value of the same inline number or text all get one
// object.
TEST(ParsedTree, InlineValuesMadeOnceUnderConcurrentReaders)
{
    for (const char* key : {"n", "t"}) {
        for (int round = 0; round < 20; ++round) {
            DataModelPtr parsed =
                DataSerializer::parseJson(R"({"n":42,"t":"5 stars","o":{"m":-3}})");
            ASSERT_NE(parsed, nullptr);
            std::vector<const DataValue*> seen(8, nullptr);
            std::vector<int> sums(8, 0);
            std::vector<std::thread> threads;
            for (size_t t = 0; t < seen.size(); ++t) {
                threads.emplace_back([&, t] {
                    sums[t] = parsed->getInt(key) + parsed->getInt("o.m");
                    seen[t] = parsed->get(key).get();
                    parsed->forEach([](std::string_view, const DataValuePtr&) {});
                });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
            for (size_t t = 0; t < seen.size(); ++t) {
                EXPECT_EQ(seen[t], seen[0]) << key;
                EXPECT_EQ(sums[t], parsed->getInt(key) - 3) << key;
            }
            EXPECT_EQ(seen[0]->toInt(0), parsed->getInt(key)) << key;
        }
    }
}

// A map holds the buffer of one document for its inline texts; texts of another document
// stored into it later become values of their own, which keep their own buffer.
TEST(ParsedTree, TextsOfAnotherBufferBecomeValues)
{
    DataModelPtr parsed = DataSerializer::parseJson(R"({"old":"from the document"})");
    ASSERT_NE(parsed, nullptr);
    const std::string other = R"(later text)";
    TextBufferPtr buffer = TextBuffer::copyOf(other);
    std::vector<DataMap::Pending> pending(2);
    pending[0].key = "new";
    pending[0].value = DataMap::Stored::text(*buffer, std::string_view(buffer->data(), 5));
    pending[1].key = "old"; // a repeated key moves to the end
    pending[1].value = DataMap::Stored::text(*buffer, std::string_view(buffer->data() + 6, 4));
    buffer->retain(); // the reference the map takes over
    parsed->setValues(pending.data(), pending.data() + pending.size(), buffer.get());
    buffer.reset(); // the map's values are now the only holders of the other buffer
    EXPECT_EQ(parsed->serialize(), R"({"new":"later","old":"text"})");
    DataValuePtr made = parsed->get("new");
    parsed.reset();
    EXPECT_EQ(made->stringValue(), "later");
}

} // namespace
