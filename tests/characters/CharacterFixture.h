/*
 * Parses one JSON text into a document, installs it in the process-wide context, hands it to the
 * data stores, and takes it out again after the test. The context, the game data pool and the
 * random generator are singletons, so what one test leaves in them could reach the next; the pool
 * is therefore cleared both before and after. The static makers build small records by hand, and a
 * test combines them: a character first, then its passives, items and buffs, and last the call
 * whose result is checked.
 */
#pragma once
// Master data of the character and stage tests' own: three hero classes, a few looks, enemies
// of every tier (and one tier-5 row without a growth row), a tribe, NPC definitions, growth and
// experience constants, passive skills and buff templates, a small world of dungeons, chapters
// and maps, and English texts. Every test starts from a fresh copy and a seeded generator.
#include "engine/base/Random.h"
#include "game/data/DataModel.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/PoolRuleHooks.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Expected numbers in the tests follow from these rows, so changing a value here moves results
// elsewhere: atup 8 of the hero row gives base attack 6 at level 1, and sp_rate 1.25 of category 7
// turns speed 17 into 21. Several rows are irregular, and tidying them would take edge cases away:
// chapter c3 names a boss without an enemy row, stage 3 has no fourth chapter, emperor has an
// empty name, and the maps are not in id order.
inline const char* kCharacterMasterData = R"json({
  "CharacterData": {
    "ClassData": {
      "paladin": {"id": "paladin", "name": "CLS_PALADIN", "imageid": "hero", "imageid2": "",
                  "imageid3": "", "random_name": "RN_PAL", "help": "HELP_PAL",
                  "equip_category": "3,7"},
      "priest": {"id": "priest", "name": "CLS_PRIEST", "imageid": "priest_f",
                 "imageid2": "priest_m", "image1sex": 2, "random_name": "RN_PRI",
                 "equip_category": ""},
      "mage": {"id": "mage", "name": "CLS_MAGE", "imageid": "mage", "imageid2": "mage2",
               "imageid3": "mage3", "image3sex": 2, "random_name": "RN_MAG",
               "equip_category": "5"}
    },
    "ImageData": {
      "hero": {"id": "hero", "img": "char_p_hero01.png", "offx": 0, "offy": 0, "type": 1},
      "mage": {"id": "mage", "img": "char_p_magi01.png", "offx": 216, "offy": 0, "type": 1},
      "slime": {"id": "slime", "img": "monster01.png", "offx": 2, "offy": 0, "type": 3}
    },
    "EnemyData": {
      "slime": {"id": "slime", "name": "EN_SLIME", "imageid": "slime", "hp": 0, "speed": 0,
                "tier": 1, "group": 1, "option": 0, "skill_n": "en_hit", "atk_adj": 0,
                "def_adj": 0},
      "wolf": {"id": "wolf", "name": "EN_WOLF", "imageid": "wolf", "hp": 5, "speed": 2,
               "tier": 2, "group": 1, "option": 0, "skill_n": "en_hit", "atk_adj": 0.5,
               "def_adj": -0.5},
      "golem": {"id": "golem", "name": "EN_GOLEM", "tier": 3, "group": 1, "option": 0},
      "devil": {"id": "devil", "name": "EN_DEVIL", "tier": 4, "group": 1, "option": 0},
      "lord": {"id": "lord", "name": "EN_LORD", "tier": 4, "group": 4, "option": 1},
      "king": {"id": "king", "name": "EN_KING", "tier": 3, "group": 4, "option": 128},
      "emperor": {"id": "emperor", "name": "", "tier": 4, "group": 4, "option": 129},
      "dragon": {"id": "dragon", "name": "EN_DRAGON", "tier": 5, "group": 8, "option": 0},
      "ghost": {"id": "ghost", "name": "EN_GHOST", "tier": 1, "group": 2, "option": 0,
                "skill_s": "en_own", "tribe": "undead"},
      "weak": {"id": "weak", "name": "EN_WEAK", "tier": 1, "group": 16, "hp": -30},
      "titan": {"id": "titan", "name": "EN_TITAN", "tier": 4, "group": 96},
      "imp": {"id": "imp", "name": "EN_IMP", "tier": 1, "group": 64}
    },
    "EnemyTribe": {
      "undead": {"skill_n": "en_bite", "skill_s": "en_curse", "skill_p": "en_cold"}
    },
    "NPC": {
      "n1": {"class": "paladin", "name": "Alan", "primary": "pa_slash_1"},
      "n2": {"class": "mage", "name": "Bea"},
      "n3": {"class": "priest", "name": "Cid"},
      "n4": {"class": "mage", "name": "Dan"},
      "n5": {"class": "priest", "name": "Eve"}
    }
  },
  "BalanceData": {
    "GrowData": {
      "hero": {"atup": 8, "dfup": 4, "hpup": 30},
      "enemy_tier1": {"atup": 3, "dfup": 1, "dc": 1.0, "boss_rate": 3, "boss_at_rate": 1.5,
                      "elite_rate": 2},
      "enemy_tier2": {"atup": 4, "dfup": 2, "dc": 1.2, "boss_rate": 3, "boss_at_rate": 1.5,
                      "elite_rate": 2},
      "enemy_tier3": {"atup": 5, "dfup": 2, "dc": 1.4, "boss_rate": 4, "boss_at_rate": 1.5,
                      "elite_rate": 2.5},
      "enemy_tier4": {"atup": 6, "dfup": 3, "dc": 1.5, "boss_rate": 5, "boss_at_rate": 1.2,
                      "elite_rate": 3}
    },
    "Exp": {
      "EXP_LEVEL_YAMA_INTER": {"value": 10},
      "EXP_LEVEL_YAMA_ADD": {"value": 2},
      "EXP_KP_A": {"value": 10},
      "EXP_KP_B": {"value": 5},
      "EXP_BASE_ONE": {"value": 1}
    },
    "BattleBalance": {
      "SPEED_BASE_PLAYER": {"value": 10},
      "SPEED_BASE_ENEMY": {"value": 100},
      "SHIELD_GUARD_RATE": {"value": 0.5},
      "BUFF_INTERVAL": {"value": 1}
    },
    "GameBalance": {
      "GOLD_RATE": {"value": 1.5},
      "ELITE_ENCOUNT_RATE": {"value": 0},
      "RIFT_HP_ADD_RATE": {"value": 0.5},
      "RIFT_ATK_ADD_RATE": {"value": 0.25},
      "RIFT_GOLD_ADD_RATE": {"value": 0.1},
      "RIFT_SCORE_ADD_RATE": {"value": 0.5},
      "SKILL_GET_N": {"value": 10},
      "SKILL_GET_ADD": {"value": 2}
    },
    "WeaponBalance": {
      "3": {"atk_rate": 1.0, "sp_rate": 0.8},
      "7": {"atk_rate": 1.0, "sp_rate": 1.25}
    }
  },
  "SkillData": {
    "paladin": {
      "pa_slash_1": {"id": "pa_slash_1", "name": "sk_slash", "level": 1, "type": 0,
                     "effect": 0, "value_type": 0, "value": 100, "target": 0, "count": 1},
      "pa_might_1": {"id": "pa_might_1", "name": "sk_might", "level": 1, "type": 1,
                     "effect": 13, "value_type": 1, "value": 7},
      "pa_wall_1": {"id": "pa_wall_1", "name": "sk_wall", "level": 1, "type": 1,
                    "effect": 14, "value_type": 1, "value": 3},
      "pa_vigor_1": {"id": "pa_vigor_1", "name": "sk_vigor", "level": 1, "type": 1,
                     "effect": 15, "value_type": 1, "value": 40},
      "pa_haste_1": {"id": "pa_haste_1", "name": "sk_haste", "level": 1, "type": 1,
                     "effect": 12, "value_type": 1, "value": 5},
      "pa_eye_1": {"id": "pa_eye_1", "name": "sk_eye", "level": 1, "type": 1,
                   "effect": 21, "value_type": 1, "value": 2.5},
      "pa_rage_1": {"id": "pa_rage_1", "name": "sk_rage", "level": 1, "type": 1,
                    "effect": 19, "value_type": 1, "value": 3},
      "pa_block_1": {"id": "pa_block_1", "name": "sk_block", "level": 1, "type": 1,
                     "effect": 10, "value_type": 1, "value": 6},
      "pa_parry_1": {"id": "pa_parry_1", "name": "sk_parry", "level": 1, "type": 1,
                     "effect": 11, "value_type": 1, "value": 20, "sub_value": 4},
      "pa_lead_3": {"id": "pa_lead_3", "name": "sk_lead", "level": 3, "type": 1,
                    "effect": 9, "value_type": 1, "value": 0}
    },
    "enemy": {
      "en_own": {"id": "en_own", "name": "sk_own", "level": 1, "type": 2, "effect": 0}
    },
    "buff": {
      "slow": {"type": 19, "value": 20, "value_type": 1, "limit_time": 5, "icon": "slow"},
      "atkup": {"type": 5, "value": 30, "value_type": 1, "limit_time": 0},
      "poison": {"type": 15, "value": 500, "value_type": 1, "limit_time": 10},
      "regene": {"type": 11, "value": 10, "value_type": 2, "limit_time": 0}
    }
  },
  "ItemData": {
    "weapon": {
      "w1": {"id": "w1", "name": "IT_SWORD", "image": "sword.png", "rarity": 0, "type": 0,
             "category": 3},
      "w2": {"id": "w2", "name": "IT_WAND", "image": "wand.png", "rarity": 0, "type": 0,
             "category": 9}
    },
    "armor": {
      "a1": {"id": "a1", "name": "IT_MAIL", "image": "mail.png", "rarity": 0, "type": 1,
             "category": 7}
    },
    "helm": {
      "h1": {"id": "h1", "name": "IT_HELM", "image": "helm.png", "rarity": 0, "type": 2,
             "category": 3}
    }
  },
  "Stage": {
    "Stage": {
      "1": {"id": 1, "name": "DG_1", "map": 1, "floor": 20, "lv_min_normal": 10,
            "lv_max_normal": 19, "en_min": 2, "en_max": 4, "tier_min": 1, "tier_max": 2,
            "btflag": 1, "ch1": "c1", "ch2": "c2", "ch3": "c3", "ch4": "c4",
            "gold_adj": 0.5, "score_adj": 2},
      "2": {"id": 2, "name": "DG_2", "map": 1, "floor": 8, "lv_min_normal": 3,
            "lv_max_normal": 3, "en_min": 11, "en_max": 11, "tier_min": 1, "tier_max": 1,
            "btflag": 1, "ch1": "c1", "ch2": "c2", "ch3": "c3", "ch4": "c4"},
      "3": {"id": 3, "name": "DG_3", "map": 1, "floor": 4, "ch1": "c1", "ch2": "c2",
            "ch3": "c3"},
      "4": {"id": 4, "name": "DG_4", "map": 1, "floor": 4},
      "5": {"id": 5, "name": "DG_5", "map": 1, "floor": 4},
      "6": {"id": 6, "name": "DG_6", "map": 2, "floor": 4},
      "7": {"id": 7, "name": "DG_R", "map": 101, "floor": 4},
      "9": {"id": 9, "name": "DG_LOST", "map": 1, "floor": 4}
    },
    "Chapter": {
      "c1": {"name": "CH_1", "boss": "lord", "is_elite": 1},
      "c2": {"name": "CH_2", "boss": "king", "is_elite": 0},
      "c3": {"name": "CH_3", "boss": "nobody", "is_elite": 1},
      "c4": {"name": "CH_4", "boss": "emperor", "is_elite": 0}
    },
    "Map": {
      "2": {"id": 2, "is_rank": 0, "name": "MAP_2"},
      "101": {"id": 101, "is_rank": 1, "name": "MAP_R1"},
      "1": {"id": 1, "is_rank": 0, "name": "MAP_1"},
      "100": {"id": 100, "is_rank": 1, "name": "MAP_R0"},
      "3": {"id": 3, "is_rank": 0, "name": "MAP_3"}
    }
  },
  "Language": {
    "data": {
      "CLS_PALADIN": {"en": "Paladin"},
      "RN_PAL1_M": {"en": "Arthur"},
      "RN_PAL2_M": {"en": "Bors"},
      "RN_PRI1_F": {"en": "Cora"},
      "RN_PRI2_F": {"en": "Dana"},
      "RN_PRI1_M": {"en": "Ewan"},
      "RN_PRI2_M": {"en": "Finn"},
      "EN_SLIME": {"en": "Slime"},
      "CH_1": {"en": "Caves"},
      "CH_2": {"en": "Halls"},
      "STAT_ATK": {"en": "ATK"},
      "STAT_DEF": {"en": "DEF"},
      "STAT_SPD": {"en": "SPD"},
      "STAT_GD_RATE": {"en": "Guard"},
      "STAT_GD_VALUE": {"en": "Block"},
      "STAT_CRT_RATE": {"en": "Crit"},
      "STAT_CRT_VALUE": {"en": "CritDmg"},
      "IE_21": {"en": "Fire $VALUE.1$%"},
      "IE_22": {"en": "Water $VALUE.1$%"},
      "IE_23": {"en": "Wind $VALUE.1$%"},
      "IE_24": {"en": "Earth $VALUE.1$%"},
      "IE_25": {"en": "Holy $VALUE.1$%"},
      "IE_26": {"en": "Dark $VALUE.1$%"}
    }
  }
})json";

// gtest makes a new object of this class for each test. After SetUp, master_ and the context share
// one document, so an edit through master_ counts in the next stat call. Once a test installs a
// clone, edits of master_ no longer reach the installed document.
class CharacterFixture : public ::testing::Test
{
  protected:
    // The document must exist before it goes to the context and to the two initData calls. A fatal
    // failure here makes gtest skip the test body but still run TearDown.
    void SetUp() override
    {
        // Parsing anew lets a test edit the document in place without changing the numbers that
        // later tests expect.
        master_ = DataModel::createWithJson(kCharacterMasterData);
        // ASSERT leaves SetUp at once, so a null document is not passed on to the context and the
        // stores.
        ASSERT_NE(master_, nullptr);
        GameContext::getInstance().setMasterData(master_);
        // The language block holds only "en" texts, and DetailLines compares whole English strings
        // such as "Fire 12.2%".
        GameContext::getInstance().setDeviceLanguageJapanese(false);
        GameContext::getInstance().setLoggedIn(false);
        CharacterDataStore::initData(master_);
        ItemDataStore::initData(master_);
        StageDataStore::resetDungeonList();
        // Leftovers would change results: LevelUpRefreshesLevelValuesOnly expects hero_unique to
        // be exactly 1 after a single createClass.
        GameDataPool::getInstance().clear();
        PoolRuleHooks::install();
        // A fixed seed repeats the same draws, so the 10000 critical rolls cannot pass in one run
        // and fail in the next.
        Random::getInstance().seed(11);
    }

    // Undoes the parts of SetUp that hold this test's data. The language and login flags and the
    // generator keep their state, so a fixture that depends on them sets them itself.
    void TearDown() override
    {
        GameDataPool::getInstance().clear();
        // The empty braces replace the installed hooks with a default-built set.
        GameDataPool::getInstance().setRuleHooks({});
        // This also takes out a clone that a test has installed in place of master_.
        GameContext::getInstance().setMasterData(nullptr);
    }

    // Sets a "BalanceData.<section>.<name>.value" constant.
    void setBalance(const std::string& section, const std::string& name, double value)
    {
        // The setters take the value first and the key second. Section and name must already
        // exist, because the result of getData is used unchecked. The edit goes to master_ even
        // while another document is installed.
        master_->getData("BalanceData." + section + "." + name)->setDouble(value, "value");
    }

    // A bare character record with the given level values.
    static DataModelPtr makeCharacter(int hp, int attack, int armor)
    {
        // Built without createClass, so no growth curve takes part, no uid is spent, and a test
        // can use round base values.
        DataModelPtr c = DataModel::create();
        c->setInt(hp, "base_hp");
        // The character starts at full health, so a rule tied to half HP, such as the rage passive
        // at 150 of 300, stays off until a test lowers "hp".
        c->setInt(hp, "hp");
        c->setInt(attack, "base_attack");
        c->setInt(armor, "base_armor");
        // Level 10 is what the detail lines show as Lv.10. The class decides which block of
        // SkillData the passives are looked up in; tests that need another class overwrite it.
        c->setInt(10, "level");
        c->setString("paladin", "class");
        return c;
    }

    // An item of a slot type with a main effect, an optional sub effect and extra effects.
    static DataModelPtr makeItem(int type, int mainEffect, double mainValue, int subEffect = 0,
                                 double subValue = 0.0,
                                 std::vector<std::pair<int, double>> extras = {})
    {
        // The type decides the slot that equipItem fills, and the effect numbers are what the stat
        // sums look for. For example, makeItem(1, 2, 10, 4, 25) is body armor with armor +10 and a
        // sub effect of HP +25.
        DataModelPtr item = DataModel::create();
        item->setInt(type, "type");
        item->setInt(mainEffect, "mainEffect");
        item->setDouble(mainValue, "mainValue");
        item->setInt(subEffect, "subEffect");
        item->setDouble(subValue, "subValue");
        // Slots are numbered from 1 to 3. Entries after the third are dropped without a failure,
        // and slots without an entry stay absent. The list {{44, 50}} writes extra1Effect 44 and
        // extra1Value 50.
        for (size_t i = 0; i < extras.size() && i < 3; ++i) {
            std::string slot = "extra" + std::to_string(i + 1);
            item->setInt(extras[i].first, slot + "Effect");
            item->setDouble(extras[i].second, slot + "Value");
        }
        return item;
    }

    // A buff record of a type with a value (absolute unless valueType says otherwise).
    static DataModelPtr makeBuff(int type, double value, int valueType = 1)
    {
        // Tests give addBuff the same type as its key. A type that needs more fields gets them
        // afterwards, such as "level" for type 3.
        DataModelPtr buff = DataModel::create();
        buff->setInt(type, "type");
        buff->setDouble(value, "value");
        // Value type 1 counts the value as it stands; 2 makes it a percentage, so 10 on a maximum
        // HP of 350 regenerates 35.
        buff->setInt(valueType, "value_type");
        return buff;
    }

    // Gives the character one or two passive skills by id. Each call replaces the whole skill
    // record, so earlier passives are gone: learning pa_wall_1 after pa_might_1 and pa_vigor_1
    // leaves only the wall. An id takes effect once the block of the character's class has a row
    // for it.
    static void learnPassives(const DataModelPtr& c, const std::string& first,
                              const std::string& second = "")
    {
        DataModelPtr skills = DataModel::create();
        skills->setString(first, "passive_0");
        // An empty second id is not stored, so passive_1 is missing rather than blank.
        if (!second.empty()) {
            skills->setString(second, "passive_1");
        }
        c->setData(skills, "skill");
    }

    // Held through the whole test, so a test can install a clone and then return to this same
    // document.
    DataModelPtr master_;
};
