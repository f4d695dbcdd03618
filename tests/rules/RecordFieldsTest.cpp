// Reading a few fields of a record in one walk gives what getInt / getDouble of each plain key
// give, whatever the record holds: rewritten and removed keys, numbers as text, look-alike
// keys, keys of every length the word compares treat differently, records large enough to be
// indexed.
#include "game/rules/RecordFields.h"

#include "game/data/DataModel.h"
#include "game/data/KeyText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr RecordFields<4>::Names kNames = {"value", "value_type", "level", "id"};

DataModelPtr record(const std::string& json)
{
    DataModelPtr model = DataModel::createWithJson(json);
    EXPECT_NE(model, nullptr) << json;
    return model;
}

std::vector<DataModelPtr> records()
{
    std::vector<DataModelPtr> list = {
        record(R"({"id": 7, "level": 3, "value": 12.75, "value_type": 1})"),
        // Numbers as text, a field missing, a field that is no number.
        record(R"({"value": "40", "value_type": "2x", "level": {"a": 1}})"),
        // Look-alike keys: prefixes, suffixes, other case, a dotted path.
        record(R"({"valu": 1, "values": 2, "Value": 3, "value_typ": 4, "value_type2": 5,
                   "level.x": 6, "i": 7, "ids": 8, "value": -2.5})"),
        record("{}"),
    };
    // Rewritten and removed fields leave holes; twenty other keys give the record an index.
    DataModelPtr big = DataModel::create();
    for (int i = 0; i < 20; ++i) {
        big->setInt(i, "key" + std::to_string(i));
    }
    big->setInt(1, "value_type");
    big->setDouble(3.5, "value");
    big->setInt(2, "value_type");
    big->setInt(9, "level");
    big->remove("level");
    big->setDouble(-7.25, "value");
    list.push_back(big);
    // Doubles out of the 32-bit range, not a number, negative fractions.
    DataModelPtr extremes = DataModel::create();
    extremes->setDouble(3e10, "value");
    extremes->setDouble(-3e10, "level");
    extremes->setDouble(std::nan(""), "value_type");
    extremes->setDouble(-7.9, "id");
    list.push_back(extremes);
    return list;
}

TEST(RecordFieldsTest, AgreesWithLookUpsByName)
{
    for (const DataModelPtr& item : records()) {
        RecordFields<4> fields(item.get(), kNames);
        for (size_t i = 0; i < kNames.size(); ++i) {
            std::string name(kNames[i]);
            EXPECT_EQ(fields.get(i) != nullptr, item->has(name)) << name << item->serialize();
            EXPECT_EQ(fields.getInt(i), item->getInt(name)) << name << item->serialize();
            double read = fields.getDouble(i);
            double lookedUp = item->getDouble(name);
            EXPECT_TRUE(read == lookedUp || (std::isnan(read) && std::isnan(lookedUp)))
                << name << " " << read << " " << lookedUp << item->serialize();
        }
    }
}

TEST(RecordFieldsTest, NullRecordHasNoFields)
{
    RecordFields<4> fields(nullptr, kNames);
    for (size_t i = 0; i < kNames.size(); ++i) {
        EXPECT_EQ(fields.get(i), nullptr);
        EXPECT_EQ(fields.getInt(i), 0);
        EXPECT_EQ(fields.getDouble(i), 0.0);
    }
}

// Texts of every length up to 24 bytes (the word compares take different paths below 4, 8
// and 16 bytes), against a copy and against copies with one byte changed at each position.
TEST(KeyTextTest, ComparesEveryByteOfEveryLength)
{
    for (size_t length = 0; length <= 24; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            text += static_cast<char>('a' + i);
        }
        std::string same = text;
        EXPECT_TRUE(KeyText::equals(text, same)) << text;
        EXPECT_FALSE(KeyText::equals(text, text + "z")) << text;
        for (size_t at = 0; at < length; ++at) {
            std::string other = text;
            other[at] = 'Z';
            EXPECT_FALSE(KeyText::equals(text, other)) << text << " at " << at;
        }
    }
}

} // namespace
