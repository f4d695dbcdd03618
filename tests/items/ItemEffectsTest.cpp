// The one-walk reading of an item's effect fields gives the same answers as looking each field
// up by name, whatever the record holds: numbers as text, missing fields, unrelated keys,
// rewritten keys and records large enough to be indexed.
#include "game/rules/items/ItemEffects.h"

#include "game/data/DataModel.h"
#include "game/rules/RuleMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The answers as plain look-ups by name compute them.
int lookedUpStat(const DataModel& item, int id)
{
    int value =
        item.getInt("mainEffect") == id ? RuleMath::truncate(item.getDouble("mainValue")) : 0;
    if (item.getInt("subEffect") == id) {
        value = RuleMath::truncate(static_cast<float>(value) +
                                   static_cast<float>(item.getDouble("subValue")));
    }
    return value;
}

float lookedUpEffect(const DataModel& item, int id)
{
    float sum = 0.0f;
    for (int slot = 1; slot <= 3; ++slot) {
        std::string name = "extra" + std::to_string(slot);
        if (item.getInt(name + "Effect") == id) {
            sum += static_cast<float>(item.getDouble(name + "Value"));
        }
    }
    if (item.getInt("subEffect") == id) {
        sum += static_cast<float>(item.getDouble("subValue"));
    }
    return sum;
}

DataModelPtr record(const std::string& json)
{
    DataModelPtr item = DataModel::createWithJson(json);
    EXPECT_NE(item, nullptr) << json;
    return item;
}

std::vector<DataModelPtr> records()
{
    std::vector<DataModelPtr> list = {
        record(R"({"type": 1, "mainEffect": 3, "mainValue": 12.9, "subEffect": 3,
                   "subValue": 2.6, "extra1Effect": 19, "extra1Value": 4.25,
                   "extra2Effect": 19, "extra2Value": 1.5, "extra3Effect": 44,
                   "extra3Value": 30})"),
        // Numbers as text, a missing main value and a missing extra value.
        record(R"({"mainEffect": "1", "subEffect": "44", "subValue": "12.5",
                   "extra2Effect": 44, "extra3Effect": "19", "extra3Value": "7"})"),
        // Look-alike keys that are not effect fields.
        record(R"({"mainEffects": 3, "extra4Effect": 19, "extra4Value": 9, "extra1Effect": 19,
                   "extra1Valu": 5, "subvalue": 3, "mainEffect": 2, "mainValue": 8})"),
        record("{}"),
    };
    // Rewritten fields (the old entries become holes) in a record with an index.
    DataModelPtr big = DataModel::create();
    for (int i = 0; i < 20; ++i) {
        big->setInt(i, "k" + std::to_string(i));
    }
    big->setInt(4, "mainEffect");
    big->setDouble(40.0, "mainValue");
    big->setInt(19, "subEffect");
    big->setDouble(3.3, "subValue");
    big->setInt(4, "subEffect");
    big->setDouble(0.75, "subValue");
    big->setInt(4, "extra1Effect");
    big->setDouble(2.5, "extra1Value");
    big->remove("extra1Value");
    list.push_back(big);
    return list;
}

TEST(ItemEffectsTest, AgreesWithLookUpsByName)
{
    for (const DataModelPtr& item : records()) {
        ItemEffects effects = ItemEffects::read(item.get());
        EXPECT_EQ(effects.mainEffect(), item->getInt("mainEffect")) << item->serialize();
        EXPECT_EQ(effects.subEffect(), item->getInt("subEffect")) << item->serialize();
        for (int id = 0; id <= 90; ++id) {
            EXPECT_EQ(effects.statValue(id), lookedUpStat(*item, id)) << id << item->serialize();
            EXPECT_EQ(ItemEffects::statValueOf(item.get(), id), lookedUpStat(*item, id))
                << id << item->serialize();
            EXPECT_EQ(effects.effectValue(id), lookedUpEffect(*item, id))
                << id << item->serialize();
            std::pair<float, float> pair = effects.effectValuePair(id, 44);
            EXPECT_EQ(pair.first, lookedUpEffect(*item, id)) << id;
            EXPECT_EQ(pair.second, lookedUpEffect(*item, 44)) << id;
        }
    }
}

// Values beyond the 32-bit range (an edited save) clamp to it instead of wrapping.
TEST(ItemEffectsTest, StatValuesBeyondTheIntegerRangeClamp)
{
    struct Case
    {
        const char* json;
        int stat;
    };
    const Case cases[] = {
        {R"({"mainEffect": 1, "mainValue": 3e9})", INT32_MAX},
        {R"({"mainEffect": 1, "mainValue": -3e9})", INT32_MIN},
        {R"({"mainEffect": 1, "mainValue": 20, "subEffect": 1, "subValue": 1e20})", INT32_MAX},
        {R"({"mainEffect": 1, "mainValue": 20, "subEffect": 1, "subValue": -1e20})", INT32_MIN},
    };
    for (const Case& c : cases) {
        DataModelPtr item = record(c.json);
        EXPECT_EQ(ItemEffects::read(item.get()).statValue(1), c.stat) << c.json;
        EXPECT_EQ(ItemEffects::statValueOf(item.get(), 1), c.stat) << c.json;
    }
}

TEST(ItemEffectsTest, NullItemHasNoEffects)
{
    ItemEffects effects = ItemEffects::read(nullptr);
    EXPECT_EQ(effects.mainEffect(), 0);
    EXPECT_EQ(effects.statValue(0), 0);
    EXPECT_EQ(ItemEffects::statValueOf(nullptr, 0), 0);
    EXPECT_EQ(effects.effectValue(0), 0.0f);
    EXPECT_EQ(effects.effectValuePair(0, 0), std::make_pair(0.0f, 0.0f));
}

} // namespace
