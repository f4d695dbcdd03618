/*
 * Gives item rule tests a known world: a JSON text parsed afresh for each test, shared game state
 * cleared around it, and helpers that edit the parsed tree. Setup empties the player state, parses
 * the text, hands the tree to the game context and the data stores, and then fixes the random
 * sequence. Tests add rows or change balance values in that tree and build item records from short
 * JSON texts. Because the pool, the context and the stores outlive a single test, teardown clears
 * the state again.
 */
#pragma once
// Master data of the item tests' own: a small effect table (sub-only, extra-only and shared
// effects, a fixed-value effect, a skill boost and a summon), two effect sets, the item balance
// constants, hero growth values, a minion, two weapon balance rows, shop entries and English texts
// whose placeholders stay visible. The catalogue starts empty; each test adds the rows it needs and
// calls load().
#include "engine/base/Random.h"
#include "game/data/DataModel.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <gtest/gtest.h>

#include <string>

// Some rows are linked, so ids must be changed together. Effect 49 names the minion "golem", which
// exists under EnemyData, while 51 names "nobody", which does not. Effects 70 and 71 both point at
// the mage skill sk_fire, but only the 2 in effect 70 has a matching text, IESK_2. Only IE_1 has a
// Japanese text beside the English one.
inline const char* kItemMasterData = R"json({
  "ItemData": {
    "ItemEffect": {
      "1": {"id": 1, "max_value": 30, "min_value": 3, "slot_type": 1, "tier": 1},
      "2": {"id": 2, "max_value": 30, "min_value": 3, "slot_type": 1, "tier": 1},
      "3": {"id": 3, "max_value": 5, "min_value": 0.5, "slot_type": 1, "tier": 1},
      "4": {"id": 4, "max_value": 25, "min_value": 2.5, "slot_type": 1, "tier": 1},
      "5": {"id": 5, "max_value": 25, "min_value": 5, "slot_type": 1, "tier": 2},
      "6": {"id": 6, "max_value": 100, "min_value": 20, "slot_type": 1, "tier": 2},
      "7": {"id": 7, "max_value": 6, "min_value": 1, "slot_type": 2, "tier": 3},
      "11": {"id": 11, "max_value": 7, "min_value": 1, "slot_type": 2, "tier": 2},
      "12": {"id": 12, "max_value": 20, "min_value": 5, "slot_type": 2, "tier": 4},
      "20": {"id": 20, "max_value": 10, "min_value": 2, "slot_type": 0, "tier": 1},
      "43": {"id": 43, "max_value": 8, "min_value": 2, "slot_type": 2, "tier": 3},
      "49": {"id": 49, "max_value": 10, "min_value": 10, "slot_type": 2, "tier": 4,
             "effect_param": "golem"},
      "51": {"id": 51, "max_value": 10, "min_value": 10, "slot_type": 2, "tier": 4,
             "effect_param": "nobody"},
      "70": {"id": 70, "max_value": 30, "min_value": 10, "slot_type": 2, "tier": 4,
             "effect_param": "sk_fire", "effect_param2": 2},
      "71": {"id": 71, "max_value": 30, "min_value": 10, "slot_type": 2, "tier": 4,
             "effect_param": "sk_fire", "effect_param2": 0},
      "99": {"id": 99, "max_value": 5, "min_value": 5, "slot_type": 0, "tier": 1}
    },
    "EffectSet": {
      "-4": {"ef1": 7, "ef2": 11, "ef3": 12, "ef4": 0},
      "-5": {"ef1": 1, "ef2": 5, "ef3": 6, "ef4": 5, "ef5": 2},
      "-6": {"ef1": 0}
    }
  },
  "BalanceData": {
    "GameBalance": {
      "DROP_ITEM_RATE": {"value": 1000},
      "DROP_ADJUST_T1": {"value": 1.2},
      "DROP_ADJUST_T2": {"value": 1.5},
      "DROP_ADJUST_T3": {"value": 2.0},
      "DROP_ADJUST_T4": {"value": 3.0},
      "DROP_RARITY_COMMON": {"value": 10000},
      "DROP_RARITY_RARE": {"value": 3000},
      "DROP_RARITY_EPIC": {"value": 1500},
      "DROP_RARITY_LEGEND": {"value": 1000},
      "DROP_RARITY_COMMON_G": {"value": 10000},
      "DROP_RARITY_RARE_G": {"value": 8000},
      "DROP_RARITY_EPIC_G": {"value": 5000},
      "DROP_RARITY_LEGEND_G": {"value": 2000},
      "TYPE_TABLE_WEAPON": {"value": 4000},
      "TYPE_TABLE_OTHER": {"value": 1000},
      "ITEM_MOD_MAX_RATE_COMMON": {"value": 1.0},
      "ITEM_MOD_MAX_RATE_RARE": {"value": 1.1},
      "ITEM_MOD_MAX_RATE_EPIC": {"value": 1.2},
      "ITEM_MOD_MAX_RATE_LEGEND": {"value": 1.5},
      "EX_SLOT_RATE": {"value": 5000},
      "RIFT_DROP_LEVEL_ADD": {"value": 2}
    },
    "GrowData": {"hero": {"atup": 3.0, "dfup": 1.5, "hpup": 12.0}},
    "WeaponBalance": {
      "0": {"atk_rate": 1.0, "sp_rate": 1.0, "avoid_rate": 0, "armor_invalid": 0},
      "1": {"atk_rate": 0.8, "sp_rate": 1.25, "avoid_rate": 5, "armor_invalid": 0}
    },
    "Shop": {
      "ngacha_1": {"cost": 500, "cost_type": 0, "min_level": 10, "max_level": 20},
      "sgacha_1": {"cost": 30, "cost_type": 1, "min_level": 10, "max_level": 20},
      "free_gacha": {"cost": 99, "cost_type": 5, "min_level": 1, "max_level": 1},
      "add_box": {"cost": 50, "cost_type": 1}
    }
  },
  "SkillData": {
    "basic": {
      "b1": {"id": "add_fire", "name": "sk_add_fire", "count": 2, "value": 50},
      "b2": {"id": "add_spread", "name": "sk_add_spread", "count": 0, "value": 30}
    },
    "mage": {
      "sk_fire": {"id": "sk_fire", "name": "SK_FIRE_NAME", "level": 1}
    }
  },
  "CharacterData": {
    "ClassData": {"mage": {"id": "mage"}},
    "EnemyData": {
      "golem": {"id": "golem", "name": "EN_GOLEM", "imageid": "golem", "hp": 50, "speed": 0,
                "tier": 1, "group": 0, "option": 0}
    }
  },
  "Language": {
    "data": {
      "IE_1": {"en": "ATK +$VALUE.0$", "jp": "攻撃力+$VALUE.0$"},
      "IE_20": {"en": "[$VALUE.0$|$VALUE.1$|$VALUE.0$]"},
      "IE_70": {"en": "$SK$ $EF$ +$VALUE.0$%"},
      "IE_71": {"en": "$SK$ $EF$ +$VALUE.0$%"},
      "IESK_2": {"en": "power"},
      "SK_FIRE_NAME": {"en": "Fireball"},
      "ITC_1": {"en": "Rod"},
      "LB_SALEPRICE": {"en": "Sale price"},
      "GOLD": {"en": "G"},
      "DIA": {"en": " dia"},
      "DL_BOX_ADD": {"en": "Add 10 slots for $COST$? ($COST$)"},
      "LB_AUTO_SELL_DONE": {"en": "Sold"}
    }
  }
})json";

// A clean player state and the fixture master data, with an empty catalogue, for every test.
class ItemFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Has to come before the master data is set, because it also clears the context's master
        // data.
        reset();
        master_ = DataModel::createWithJson(kItemMasterData);
        // Stops the setup on a parse error, and the test body is then skipped, so no test runs on
        // a null tree.
        ASSERT_TRUE(master_);
        GameContext::getInstance().setMasterData(master_);
        load();
        // Seeding comes last, so the test body draws from the start of a fixed sequence and random
        // results repeat from run to run.
        Random::getInstance().seed(20261223);
    }

    void TearDown() override
    {
        reset();
        // reset() covers the pool and the context but not the stores, so the item store is
        // detached from this test's tree separately.
        ItemDataStore::initData(nullptr);
    }

    // Static and usable in the middle of a test, for instance between the cases of a table.
    // Afterwards the context has no master data until the caller sets it again.
    static void reset()
    {
        GameDataPool& pool = GameDataPool::getInstance();
        // Copying an empty record over the pool clears its fields; the auto-sell list and the rule
        // hooks have calls of their own.
        pool.copyData(DataModel());
        pool.clearAutoSellItem();
        pool.setRuleHooks({});
        GameContext::getInstance().setMasterData(nullptr);
        GameContext::getInstance().setDeviceLanguageJapanese(false);
    }

    // Adds a catalogue row under ItemData.<section>.<key>; call load() afterwards.
    void addEntry(const std::string& section, const std::string& key, int type, int rarity,
                  int category = 0, int dtype = 0, std::vector<int> codes = {0, 0, 0, 0, 0})
    {
        // The section and the type number are independent arguments and nothing here compares
        // them, so the caller has to keep them matched, such as "weapon" with 0.
        DataModelPtr items = master_->getData("ItemData");
        DataModelPtr rows = items->getData(section);
        // The master text has no item sections, so the first row of a section creates its table
        // and later rows join it.
        if (!rows) {
            rows = DataModel::create();
            items->setData(rows, section);
        }
        DataModelPtr row = DataModel::create();
        // The key also supplies the other names: "sword" gives the id "sword", the name
        // "name_sword" and the image "sword.png".
        row->setString(key, "id");
        row->setString("name_" + key, "name");
        row->setString(key + ".png", "image");
        row->setInt(type, "type");
        row->setInt(rarity, "rarity");
        row->setInt(category, "category");
        row->setInt(dtype, "dtype");
        const char* codeKeys[] = {"sub1", "sub2", "ex1", "ex2", "ex3"};
        // Codes are matched to fields by position. With a shorter list the remaining fields are
        // left out rather than set to 0, and codes past the fifth are ignored.
        for (size_t i = 0; i < codes.size() && i < 5; ++i) {
            row->setInt(codes[i], codeKeys[i]);
        }
        rows->setData(row, key);
    }

    // One common row of each slot type, so that every type roll finds an entry.
    void addEveryType(int rarity)
    {
        // The position in this list is the type number written to the row, from weapon as 0 to
        // accessory as 6, so the order must not change.
        const char* sections[] = {"weapon", "armor",  "helm",     "boots",
                                  "glove",  "shield", "accessory"};
        for (int type = 0; type < 7; ++type) {
            // The rarity is part of the key, as in "weapon2", so calls for different rarities add
            // separate rows.
            addEntry(sections[type], std::string(sections[type]) + std::to_string(rarity), type,
                     rarity);
        }
    }

    // Runs once in SetUp for the empty catalogue and again whenever a test has added rows, so both
    // stores must accept being initialised repeatedly.
    void load()
    {
        CharacterDataStore::initData(master_);
        ItemDataStore::initData(master_);
    }

    void setBalance(const std::string& name, double value)
    {
        // Replaces the whole entry instead of editing it. Nothing is lost, because the GameBalance
        // rows hold only a "value" field.
        DataModelPtr entry = DataModel::create();
        entry->setDouble(value, "value");
        master_->getData("BalanceData.GameBalance")->setData(entry, name);
    }

    static DataModelPtr makeItem(const std::string& json)
    {
        DataModelPtr item = DataModel::createWithJson(json);
        // A fatal assertion cannot be used in a function that returns a value. A bad text is
        // therefore recorded as a failure and an empty record returned, which spares the calling
        // test a null pointer.
        EXPECT_TRUE(item) << json;
        return item ? item : DataModel::create();
    }

    // The tree that the context and the stores are given. It is parsed anew in each SetUp, so one
    // test's edits do not reach the next.
    DataModelPtr master_;
};
