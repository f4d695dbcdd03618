#include "game/data/DataModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

struct CoercionCase
{
    const char* name;
    DataValuePtr value;
    int32_t asInt;
    double asDouble;
    const char* asString;
};

TEST(DataModelCoercion, ReadsByKind)
{
    DataModelPtr nested = DataModel::create();
    const CoercionCase cases[] = {
        {"int", DataValue::createInt(-3), -3, -3.0, "-3"},
        {"double truncates", DataValue::createDouble(7.9), 7, 7.9, "8"},
        {"negative double truncates", DataValue::createDouble(-7.9), -7, -7.9, "-8"},
        {"tie to even down", DataValue::createDouble(2.5), 2, 2.5, "2"},
        {"tie to even up", DataValue::createDouble(3.5), 3, 3.5, "4"},
        {"small fraction", DataValue::createDouble(2.4), 2, 2.4, "2"},
        {"whole double", DataValue::createDouble(7.0), 7, 7.0, "7"},
        {"huge double clamps", DataValue::createDouble(1e300), INT_MAX, 1e300, nullptr},
        {"nan reads as zero", DataValue::createDouble(NAN), 0, NAN, "nan"},
        {"leading digits", DataValue::createString("12abc"), 12, 12.0, "12abc"},
        {"string fraction", DataValue::createString("2.5"), 2, 2.0, "2.5"},
        {"signed string", DataValue::createString(" -42x"), -42, -42.0, " -42x"},
        {"non-numeric string", DataValue::createString("abc"), 0, 0.0, "abc"},
        {"empty string", DataValue::createString(""), 0, 0.0, ""},
        {"overlong digits clamp", DataValue::createString("99999999999"), INT_MAX, INT_MAX,
         "99999999999"},
        {"model", DataValue::createModel(nested), 5, 5.5, "dflt"},
        {"array", DataValue::createArray({DataValue::createInt(1)}), 5, 5.5, "dflt"},
        {"object", DataValue::createObject(std::make_shared<int>(1)), 5, 5.5, "dflt"},
    };
    for (const CoercionCase& c : cases) {
        DataModel model;
        model.setValue(c.value, "level");
        EXPECT_EQ(model.getInt("level", 5), c.asInt) << c.name;
        double d = model.getDouble("level", 5.5);
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(d)) << c.name;
        } else {
            EXPECT_EQ(d, c.asDouble) << c.name;
        }
        if (c.asString) {
            EXPECT_EQ(model.getString("level", "dflt"), c.asString) << c.name;
        }
    }
    DataModel empty;
    EXPECT_EQ(empty.getInt("level", 5), 5);
    EXPECT_EQ(empty.getDouble("level", 5.5), 5.5);
    EXPECT_EQ(empty.getString("level", "dflt"), "dflt");
}

TEST(DataModelPaths, SegmentRules)
{
    DataModelPtr root = DataModel::create();
    DataModelPtr a = DataModel::create();
    DataModelPtr b = DataModel::create();
    b->setInt(3, "c");
    a->setData(b, "b");
    a->setInt(9, "");
    root->setData(a, "a");
    root->setInt(1, "i");
    DataModelPtr emptyNamed = DataModel::create();
    emptyNamed->setInt(4, "x");
    root->setData(emptyNamed, "");

    EXPECT_EQ(root->getInt("a.b.c"), 3);
    EXPECT_EQ(root->get("a.b.c.d"), nullptr);
    EXPECT_EQ(root->get("i.b.c"), nullptr); // through an integer
    EXPECT_EQ(root->get(""), nullptr);
    EXPECT_EQ(root->get("a."), root->get("a"));
    EXPECT_EQ(root->get("a.b."), root->get("a.b"));
    EXPECT_EQ(root->getInt("a..", -1), 9); // a, then the empty key
    EXPECT_EQ(root->getInt(".x", -1), 4);  // the empty key, then x
    EXPECT_EQ(root->get("a.missing.c"), nullptr);
    EXPECT_EQ(root->getData("a.b"), b);
    EXPECT_EQ(root->getData("a.b.c"), nullptr);
    EXPECT_TRUE(root->getArray("a.b").empty());

    root->setInt(7, "dotted.key");
    EXPECT_EQ(root->get("dotted.key"), nullptr);
    ASSERT_NE(root->get("dotted.key", true), nullptr);
    EXPECT_EQ(root->get("dotted.key", true)->intValue(), 7);
    EXPECT_EQ(root->get("a.b", true), nullptr);
}

TEST(DataModelOrder, ResettingMovesKeysToTheEnd)
{
    DataModel model;
    model.setInt(1, "x");
    model.setInt(2, "y");
    model.setInt(3, "x");
    EXPECT_EQ(model.allKeys(), (Keys{"y", "x"}));
    EXPECT_EQ(model.count(), 2);

    DataModelPtr m = DataModel::create();
    model.setData(m, "k");
    model.setInt(4, "z");
    model.setData(m, "k"); // the very same model: stays in place
    EXPECT_EQ(model.allKeys(), (Keys{"y", "x", "k", "z"}));
    model.setData(DataModel::create(), "k"); // another model moves
    EXPECT_EQ(model.allKeys(), (Keys{"y", "x", "z", "k"}));
    DataValuePtr value = model.get("y");
    model.setValue(value, "y"); // the very same value object: stays in place
    EXPECT_EQ(model.allKeys(), (Keys{"y", "x", "z", "k"}));
    model.setString("s", "y");
    EXPECT_EQ(model.allKeys(), (Keys{"x", "z", "k", "y"}));

    model.remove("z");
    model.remove("absent");
    EXPECT_EQ(model.allKeys(), (Keys{"x", "k", "y"}));
    model.clear();
    EXPECT_TRUE(model.allKeys().empty());
    model.setInt(1, "after");
    EXPECT_EQ(model.allKeys(), (Keys{"after"}));
}

TEST(DataModelOrder, ManyKeysKeepOrderThroughRewritesAndRemovals)
{
    // Large enough for the hashed index and for squeezing out the holes re-setting leaves.
    DataModel model;
    Keys expected;
    for (int i = 0; i < 200; ++i) {
        model.setInt(i, "k" + std::to_string(i));
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; i += 3) {
            model.setInt(-i, "k" + std::to_string(i));
        }
    }
    for (int i = 1; i < 200; i += 3) {
        model.remove("k" + std::to_string(i));
    }
    for (int i = 0; i < 200; ++i) {
        if (i % 3 == 2) {
            expected.push_back("k" + std::to_string(i));
        }
    }
    for (int i = 0; i < 200; i += 3) {
        expected.push_back("k" + std::to_string(i));
    }
    EXPECT_EQ(model.allKeys(), expected);
    EXPECT_EQ(model.count(), static_cast<int>(expected.size()));
    EXPECT_EQ(model.getInt("k198"), -198);
    EXPECT_EQ(model.getInt("k197"), 197);
    EXPECT_EQ(model.get("k196"), nullptr);
}

TEST(DataModelOrder, RewritingTheLastKeyKeepsEveryKeyFindable)
{
    // A battle's gauge: the key written last is written again every frame, in small and
    // indexed records, with short and long keys; the others stay where they are and found.
    for (int size : {3, 40}) {
        for (const char* hot : {"hp", "bt_active"}) {
            DataModel model;
            Keys expected;
            for (int i = 0; i < size; ++i) {
                model.setInt(i, "k" + std::to_string(i));
                expected.push_back("k" + std::to_string(i));
            }
            for (int frame = 0; frame < 500; ++frame) {
                model.setDouble(frame * 0.5, hot);
            }
            expected.push_back(hot);
            EXPECT_EQ(model.allKeys(), expected) << size << " " << hot;
            EXPECT_EQ(model.getDouble(hot), 249.5);
            EXPECT_EQ(model.getInt("k0"), 0);
            EXPECT_EQ(model.getInt("k" + std::to_string(size - 1)), size - 1);
            // A number handed out keeps its value when the key is written again.
            DataValuePtr held = model.get(hot);
            model.setDouble(1.25, hot);
            EXPECT_EQ(held->doubleValue(), 249.5);
            EXPECT_EQ(model.getDouble(hot), 1.25);
            model.setDouble(249.5, hot);
            model.setInt(7, "k0"); // another key written after it moves as always
            expected.erase(expected.begin());
            expected.push_back("k0");
            EXPECT_EQ(model.allKeys(), expected);
            EXPECT_EQ(model.getDouble(hot), 249.5);
        }
    }
}

// Storing a batch (as the JSON reader does) must end exactly like storing the values one by
// one: same keys in the same order, same value objects, and look-ups that find them. Batches
// land in empty, small and indexed maps, repeat names within the batch and from the map, skip
// empty slots, and grow a small map past the point where it is indexed.
TEST(DataModelOrder, BatchStoreMatchesOneByOne)
{
    struct Case
    {
        const char* name;
        int existing; // keys k0.. already in the map
        int removed;  // of those, every removed-th is removed first (0: none)
        Keys batch;   // names in the batch; "-" marks a slot with nothing to store
    };
    Keys many;
    for (int i = 0; i < 30; ++i) {
        many.push_back("n" + std::to_string(i % 23)); // repeats from the 24th on
    }
    const Case cases[] = {
        {"empty map", 0, 0, {"a", "b", "a", "-", "c", "b"}},
        {"same bits", 0, 0, {"ab", "ab", "xb", "a", "aab", "ab"}},
        {"into small map", 5, 0, {"k1", "new", "k4", "new", "-"}},
        {"small map with holes", 10, 3, {"k3", "k9", "k0", "z"}},
        {"grows past the index", 12, 0, many},
        {"into indexed map", 40, 4, many},
        {"indexed repeats", 40, 0, {"k39", "k0", "k20", "k0", "k4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataModel batched;
        DataModel single;
        for (int i = 0; i < c.existing; ++i) {
            batched.setInt(i, "k" + std::to_string(i));
            single.setInt(i, "k" + std::to_string(i));
        }
        for (int i = 0; c.removed > 0 && i < c.existing; i += c.removed) {
            batched.remove("k" + std::to_string(i));
            single.remove("k" + std::to_string(i));
        }
        std::vector<DataMap::Pending> pending;
        for (size_t i = 0; i < c.batch.size(); ++i) {
            DataValuePtr value;
            if (c.batch[i] != "-") {
                value = DataValue::createInt(1000 + static_cast<int32_t>(i));
                single.setValue(value, c.batch[i]);
            }
            pending.push_back({c.batch[i], value});
        }
        batched.setValues(pending.data(), pending.data() + pending.size());
        ASSERT_EQ(batched.allKeys(), single.allKeys());
        for (const std::string& key : single.allKeys()) {
            DataValuePtr expected = single.get(key, true);
            ASSERT_NE(batched.get(key, true), nullptr) << key;
            EXPECT_EQ(batched.getInt(key), expected->intValue()) << key;
            if (expected->intValue() >= 1000) { // from the batch: the very object
                EXPECT_EQ(batched.get(key, true), expected) << key;
            }
        }
        EXPECT_EQ(batched.count(), single.count());
        EXPECT_EQ(batched.get("-", true), nullptr);
    }
}

TEST(DataModelLookup, KeysDifferingInOneByteAreToldApart)
{
    // Keys of every length up to well past two machine words, each next to keys that differ
    // from it in a single byte (at every position) or only in length, in a small map searched
    // by comparison and in a large one searched through its index.
    for (size_t length = 0; length <= 40; ++length) {
        std::string base;
        for (size_t i = 0; i < length; ++i) {
            base += static_cast<char>('a' + i % 26);
        }
        Keys keys{base, base + "a", base + '\0'};
        for (size_t at = 0; at < length; ++at) {
            std::string other = base;
            other[at] = static_cast<char>(other[at] ^ 0x20);
            keys.push_back(other);
        }
        for (size_t count : {size_t(3), keys.size()}) {
            for (int fillers : {0, 40}) {
                SCOPED_TRACE("length " + std::to_string(length) + ", " + std::to_string(count) +
                             " keys, " + std::to_string(fillers) + " others");
                DataModel model;
                for (int i = 0; i < fillers; ++i) {
                    model.setInt(-1, "filler" + std::to_string(i));
                }
                for (size_t i = 1; i < count; ++i) {
                    model.setInt(static_cast<int32_t>(i), keys[i]);
                }
                EXPECT_EQ(model.get(base, true), nullptr);
                model.setInt(0, base);
                for (size_t i = 0; i < count; ++i) {
                    ASSERT_NE(model.get(keys[i], true), nullptr) << i;
                    EXPECT_EQ(model.get(keys[i], true)->intValue(), static_cast<int32_t>(i)) << i;
                }
                EXPECT_EQ(model.get(base + "ab", true), nullptr);
            }
        }
    }
}

TEST(DataModelArithmetic, AddOperations)
{
    DataModel model;
    model.addInt(1, "n");
    EXPECT_EQ(model.getInt("n"), 1);
    model.addInt(-3, "n");
    EXPECT_EQ(model.getInt("n"), -2);
    model.setDouble(2.75, "d");
    model.addInt(1, "d"); // reads the double as 2, stores an integer
    EXPECT_TRUE(model.get("d")->isInt());
    EXPECT_EQ(model.getInt("d"), 3);
    model.addDouble(0.5, "e");
    model.addDouble(0.25, "e");
    EXPECT_EQ(model.getDouble("e"), 0.75);
    model.setInt(INT_MAX, "max");
    model.addInt(1, "max"); // wraps instead of overflowing
    EXPECT_EQ(model.getInt("max"), INT_MIN);
}

TEST(DataModelSharing, GettersHandOutStoredObjects)
{
    DataModelPtr parent = DataModel::create();
    DataModelPtr child = DataModel::create();
    parent->setData(child, "child");
    parent->getData("child")->setInt(5, "hp");
    EXPECT_EQ(parent->getInt("child.hp"), 5);

    DataModelPtr element = DataModel::create();
    parent->setArray({DataValue::createModel(element)}, "list");
    DataArray list = parent->getArray("list");
    list.push_back(DataValue::createInt(1)); // the list itself is a copy
    EXPECT_EQ(parent->getArray("list").size(), 1u);
    list[0]->modelValue()->setInt(2, "x"); // its elements are shared
    EXPECT_EQ(parent->getArray("list")[0]->modelValue()->getInt("x"), 2);

    DataModel a;
    DataModel b;
    a.setInt(9, "old");
    a.copyData(b);
    b.setInt(1, "z");
    EXPECT_EQ(a.getInt("z"), 1);
    EXPECT_EQ(a.get("old"), nullptr);
    a.setInt(2, "w");
    EXPECT_EQ(b.getInt("w"), 2);
    a.copyData(b); // already sharing: nothing changes
    EXPECT_EQ(a.allKeys(), (Keys{"z", "w"}));
}

// A shared map outlives the model it came from, stays one map however many models join it
// (from any member of the group), and a model leaving a group takes no one else's entries.
TEST(DataModelSharing, SharedMapsOutliveTheirOrigin)
{
    DataModel keeper;
    DataModel other;
    {
        DataModelPtr origin = DataModel::create();
        origin->setString("kept", "k");
        origin->setInt(1, "n");
        keeper.copyData(*origin);
        other.copyData(keeper); // joins through a model that itself joined
        origin->setInt(2, "n");
    }
    EXPECT_EQ(keeper.getString("k"), "kept");
    EXPECT_EQ(other.getInt("n"), 2);
    other.setInt(3, "late");
    EXPECT_EQ(keeper.getInt("late"), 3);

    DataModel fresh;
    fresh.setInt(7, "own");
    other.copyData(fresh); // other leaves the group; keeper still has the old entries
    EXPECT_EQ(other.allKeys(), (Keys{"own"}));
    EXPECT_EQ(keeper.allKeys(), (Keys{"k", "n", "late"}));
    fresh.setInt(8, "own");
    EXPECT_EQ(other.getInt("own"), 8);
    keeper.copyData(keeper); // the same map: nothing changes
    EXPECT_EQ(keeper.count(), 3);
}

TEST(DataModelClone, DeepAndIndependent)
{
    DataModelPtr source = DataModel::create();
    DataModelPtr nested = DataModel::create();
    nested->setInt(1, "v");
    source->setData(nested, "nested");
    source->setArray({DataValue::createModel(nested), DataValue::createString("s")}, "list");
    auto opaque = std::make_shared<int>(3);
    source->setValue(DataValue::createObject(opaque), "object");
    source->setDouble(1.5, "d");

    DataModelPtr copy = source->clone();
    EXPECT_EQ(copy->allKeys(), source->allKeys());
    EXPECT_EQ(copy->serialize(false), source->serialize(false));
    copy->getData("nested")->setInt(2, "v");
    copy->getArray("list")[0]->modelValue()->setInt(3, "v");
    EXPECT_EQ(source->getInt("nested.v"), 1);
    EXPECT_NE(copy->getData("nested"), nested);
    EXPECT_EQ(copy->get("object")->objectValue(), opaque); // opaque values are shared
    EXPECT_NE(copy->get("d"), source->get("d"));

    DataValuePtr value = DataValue::createArray({DataValue::createInt(4)});
    DataValuePtr valueCopy = DataModel::cloneValue(value);
    EXPECT_NE(valueCopy, value);
    EXPECT_NE(valueCopy->arrayValue()[0], value->arrayValue()[0]);
    EXPECT_EQ(valueCopy->arrayValue()[0]->intValue(), 4);
}

TEST(DataModelClone, SelfContainingModelStillEnds)
{
    DataModelPtr model = DataModel::create();
    model->setInt(1, "n");
    model->setData(model, "self");
    DataModelPtr copy = model->clone();
    EXPECT_EQ(copy->getInt("self.self.self.n"), 1);
    model->remove("self");
    copy->remove("self");
}

TEST(DataModelJson, CreateWithJsonAndSerialize)
{
    DataModelPtr model = DataModel::createWithJson(R"({"a":5,"b":{"c":"x"}})");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->serialize(false), R"({"a":5.0,"b":{"c":"x"}})");
    EXPECT_EQ(DataModel::createWithJson(""), nullptr);
    EXPECT_EQ(DataModel::createWithJson("{"), nullptr);
}

} // namespace
