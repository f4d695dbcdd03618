/*
 * Gives each skill test a small, known world: a JSON text is parsed into a data tree, installed in
 * the global game context before the test and taken out again after it. The skill rules then read
 * that tree as if it were the real master data. Tests may edit the tree through the fixture's
 * handle and see the effect in the next lookup, and because it is parsed anew for each test, no
 * edit reaches another one. Heroes are built by hand rather than taken from the game's data pool.
 */
#pragma once
// Master data of the skill tests' own: two hero classes with a handful of skills, the shared
// "basic" records, a few buff templates, the skill balance constants and English texts whose
// placeholders stay visible, so a test can see exactly what was filled in.
#include "engine/base/Random.h"
#include "game/data/DataModel.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <gtest/gtest.h>

#include <string>

// Skills are grouped by class and keyed by id, with one record for each level, as in kn_slash_1 to
// kn_slash_3. Some entries are there for edge cases: shared_1 exists in both classes under
// different names, which shows whose table was read, and sub3 of kn_combo_1 names a record that
// does not exist. The number in a placeholder such as $VALUE.1$ does not settle the rounding by
// itself: SKT_GUARD_UP shows 12.6 as 13, while SKT_SPD keeps 4.5. The expected strings in the
// tests depend on these values, so changing one here changes them too.
inline const char* kSkillMasterData = R"json({
  "CharacterData": {
    "ClassData": {
      "knight": {"id": "knight"},
      "mage": {"id": "mage"}
    },
    "EnemyData": {
      "bone": {"id": "bone", "name": "EN_BONE", "imageid": "skeleton", "hp": 50, "speed": 0,
               "tier": 1, "group": 0, "option": 0}
    }
  },
  "BalanceData": {
    "GameBalance": {
      "SKILL_GET_N": {"value": 10},
      "SKILL_GET_ADD": {"value": 2},
      "SKILL_REQ_ADD": {"value": 1.7}
    }
  },
  "SkillData": {
    "knight": {
      "kn_slash_1": {"id": "kn_slash_1", "name": "sk_slash", "level": 1, "max_level": 3,
                     "type": 0, "effect": 0, "value_type": 0, "value": 120, "attribute": 0,
                     "elements": 1, "target": 0, "count": 1},
      "kn_slash_2": {"id": "kn_slash_2", "name": "sk_slash", "level": 2, "max_level": 3,
                     "type": 0, "effect": 0, "value_type": 0, "value": 140, "attribute": 0,
                     "elements": 1, "target": 0, "count": 1},
      "kn_slash_3": {"id": "kn_slash_3", "name": "sk_slash", "level": 3, "max_level": 3,
                     "type": 0, "effect": 0, "value_type": 0, "value": 160, "attribute": 0,
                     "elements": 1, "target": 0, "count": 1},
      "kn_guard_1": {"id": "kn_guard_1", "name": "sk_guard", "level": 1, "max_level": 2,
                     "type": 1, "effect": 10, "value_type": 1, "value": 5, "target": 4},
      "kn_guard_2": {"id": "kn_guard_2", "name": "sk_guard", "level": 2, "max_level": 2,
                     "type": 1, "effect": 10, "value_type": 1, "value": 8, "target": 4},
      "kn_rally_1": {"id": "kn_rally_1", "name": "sk_rally", "level": 1, "max_level": 1,
                     "type": 1, "effect": 13, "value_type": 1, "value": 12, "target": 3,
                     "buff": "at_aura"},
      "kn_finale_1": {"id": "kn_finale_1", "name": "sk_finale", "level": 1, "max_level": 1,
                      "type": 1, "effect": 8, "value_type": 0, "value": 50, "target": 3},
      "kn_combo_1": {"id": "kn_combo_1", "name": "sk_combo", "level": 1, "max_level": 1,
                     "type": 2, "effect": 0, "value_type": 0, "value": 100, "target": 1,
                     "count": 2, "cooldown": 30, "sub1": "kn_combo_a", "sub2": "kn_combo_b",
                     "sub3": "kn_missing"},
      "kn_combo_a": {"id": "kn_combo_a", "name": "sk_combo_a", "level": 0, "type": 3,
                     "effect": 2, "value": 20, "target": 3, "count": 1, "buff": "df_up"},
      "kn_combo_b": {"id": "kn_combo_b", "name": "sk_combo_b", "level": 0, "type": 3,
                     "effect": 0, "value_type": 1, "value": 50, "target": 0, "count": 1,
                     "buff": "freeze", "success_rate": 30},
      "shared_1": {"id": "shared_1", "name": "sk_shared", "level": 1, "max_level": 1,
                   "type": 0, "effect": 0},
      "kn_bones_1": {"id": "kn_bones_1", "name": "sk_bbone", "level": 1, "max_level": 1,
                     "type": 2, "effect": 4, "value_type": 0, "value": 80, "target": 0,
                     "count": 1, "samon_enemy": "bone", "samon_level": 0, "cooldown": 20}
    },
    "mage": {
      "shared_1": {"id": "shared_1", "name": "sk_shared_mage", "level": 1, "max_level": 1,
                   "type": 0, "effect": 0},
      "mage_only_1": {"id": "mage_only_1", "name": "sk_mage_only", "level": 1,
                      "max_level": 1, "type": 1, "effect": 21}
    },
    "basic": {
      "normal_attack": {"id": "normal_attack", "name": "normal_attack", "level": 1,
                        "type": 0, "effect": 0, "value_type": 0, "value": 100, "count": 1},
      "empty": {"id": "empty", "name": "empty", "is_empty": 1, "type": 2},
      "add_fire": {"id": "add_fire", "name": "add_fire", "type": 0, "effect": 0,
                   "value_type": 0, "value": 30, "elements": 1, "count": 1, "is_chase": 1}
    },
    "buff": {
      "at_aura": {"type": 5, "value": 10, "value_type": 1},
      "df_up": {"type": 6, "value": 15, "value_type": 1, "limit_time": 12},
      "df_up2": {"type": 9, "value": 25, "value_type": 1},
      "freeze": {"type": 4, "value": 0, "limit_time": 3, "success_rate": 50},
      "regene": {"type": 23, "value": 40, "value_type": 1}
    }
  },
  "Language": {
    "data": {
      "SKTYPE_PRI": {"en": "Primary"}, "SKTYPE_SUP": {"en": "Super"},
      "SKTYPE_PAS": {"en": "Passive"},
      "TR_ENEMY": {"en": "One enemy"}, "TR_ENEMY_ALL": {"en": "All enemies"},
      "TR_FRIEND": {"en": "One ally"}, "TR_FRIEND_ALL": {"en": "All allies"},
      "TR_SELF": {"en": "Self"}, "TR_ALL": {"en": "Everyone"},
      "DMG_NORMAL": {"en": "plain"}, "DMG_FIRE": {"en": "fire"},
      "DMG_WATER": {"en": "water"}, "DMG_EARTH": {"en": "earth"},
      "DMG_WIND": {"en": "wind"}, "DMG_HOLY": {"en": "holy"}, "DMG_DARK": {"en": "dark"},
      "STAT_ATK": {"en": "ATK"}, "STAT_DEF": {"en": "DEF"}, "STAT_SPD": {"en": "SPD"},
      "STAT_GD_RATE": {"en": "Guard rate"},
      "SKT_AURA_DOWN_R": {"en": "$STAT$ down $BUFF_RATE$%"},
      "SKT_BARRIER": {"en": "Block $COUNT$"}, "SKT_BERSERK": {"en": "Berserk"},
      "SKT_STAGGER": {"en": "Stagger"}, "SKT_WEAKEN": {"en": "Weaken $VALUE.0$%"},
      "SKT_ATK": {"en": "$ATK_RATE$% $DMG_TYPE$ damage"},
      "SKT_ATK_N": {"en": "$ATK_RATE$% $DMG_TYPE$ damage x$COUNT$"},
      "SKT_ATK_ABS": {"en": "$VALUE.0$ $DMG_TYPE$ damage"},
      "SKT_ATK_N_ABS": {"en": "$VALUE.0$ $DMG_TYPE$ damage x$COUNT$"},
      "SKT_AURA": {"en": "$STAT$ +$BUFF_RATE$%"},
      "SKT_AURA_A": {"en": "$STAT$ +$BUFF_RATE$"},
      "SKT_FREEZE": {"en": "Freeze $SUC_RATE$%"},
      "SKT_LIMIT": {"en": " for $LIMIT$s"},
      "SKT_REGENE_ABS": {"en": "Regain $VALUE.0$ HP"},
      "SKT_GUARD_UP": {"en": "Guard +$VALUE.1$"},
      "SKT_DRAIN": {"en": "Drain $SUB_RATE$%"},
      "SKT_KILLSAMON": {"en": "Kills raise $SAMON$"},
      "EN_BONE": {"en": "Bone"},
      "SKT_HEAL_R": {"en": "Heal $ATK_RATE$%"}, "SKT_HEAL_A": {"en": "Heal $VALUE$"},
      "SKT_MHEAL": {"en": "Mend $ATK_RATE$%"}, "SKT_SAMON_M": {"en": "Summons grow"},
      "SKT_TREASURE": {"en": "Find +$VALUE.1$%"}, "SKT_SPD": {"en": "Speed +$VALUE.1$"},
      "SKT_TIME": {"en": "Time warp"}, "SKT_RAGE": {"en": "Rage"},
      "SKT_HONOR": {"en": "Heal $VALUE.0$ per hit"},
      "SKT_SP_SAMON": {"en": "Call $SAMON$"}, "SKT_PS_SAMON": {"en": "Escort $SAMON$"},
      "SKT_CTUP": {"en": "Critical +$VALUE.1$%"}, "SKT_MGUP": {"en": "Skill +$VALUE.1$%"},
      "SKT_AURA_DOWN": {"en": "$STAT$ -$BUFF_RATE$%"}, "SKT_STAUNT": {"en": "Taunt"},
      "SKT_DEATH": {"en": "Death $SUC_RATE$%"}, "SKT_REGENE": {"en": "Regenerate"},
      "SKT_POISON": {"en": "Poison"}, "SKT_POISON2": {"en": "Venom"},
      "SKT_RESIST_ALL": {"en": "Resist all"}, "SKT_RESIST": {"en": "Resist $ELEMENTS$"},
      "SKT_CD": {"en": "Charge $COOLDOWN$s"},
      "sk_empty": {"en": "No skill"}
    }
  }
})json";

// The context, the data pool and the random generator are singletons that outlive a test, so what
// a test needs from them is set in SetUp and not assumed. A derived fixture that overrides SetUp
// or TearDown has to call these.
class SkillTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // If the JSON does not parse, the fatal check on the next line ends SetUp and the test
        // body is not run; TearDown still is.
        master_ = DataModel::createWithJson(kSkillMasterData);
        ASSERT_NE(master_, nullptr);
        GameContext::getInstance().setMasterData(master_);
        // The texts above have just an "en" entry, so the expected strings hold only while English
        // is the language in use.
        GameContext::getInstance().setDeviceLanguageJapanese(false);
        // Drops a language entry that an earlier test in the same process may have left in the
        // pool.
        GameDataPool::getInstance().remove("language");
        // A fixed seed starts every test at the same point of the random sequence, whatever ran
        // before it.
        Random::getInstance().seed(7);
    }

    void TearDown() override
    {
        // Without this the context would go on pointing at this test's tree, edits included, when
        // a test of another fixture runs.
        GameContext::getInstance().setMasterData(nullptr);
        // A test may have installed its own width function. Clearing it brings back the design
        // width of 640, which the help window test expects at its start.
        GameContext::getInstance().setMainContentWidthSource(nullptr);
    }

    // A level-1 hero of the class with the given unspent points and no skills.
    static DataModelPtr makeHero(const std::string& cls, int points = 0, int level = 1)
    {
        // The setters take the value first and the key second. The uid is always 1, so a test that
        // needs two distinct heroes has to change one of them. The level is 1 unless the third
        // argument says otherwise.
        DataModelPtr hero = DataModel::create();
        hero->setInt(1, "uid");
        hero->setString(cls, "class");
        hero->setInt(level, "level");
        hero->setInt(points, "skill_point");
        return hero;
    }

    // Looks in the knight's table only; for the mage or the "basic" records call the store
    // directly with that group.
    static DataModelPtr skill(const std::string& id)
    {
        return SkillDataStoreV2::getSkill("knight", id);
    }

    // Sets a balance constant of the fixture.
    void setBalance(const std::string& name, double value)
    {
        // A new entry takes the place of the old one instead of changing it, so it holds nothing
        // but "value". The edit goes into the tree the context was given, so it counts from the
        // next lookup until the end of the test. A name that is not in the fixture yet is added.
        DataModelPtr entry = DataModel::create();
        entry->setDouble(value, "value");
        master_->getData("BalanceData.GameBalance")->setData(entry, name);
    }

    // The same tree the context reads, kept here so that tests can add or replace records. It is
    // set in SetUp, so a derived fixture can use it only after that has run.
    DataModelPtr master_;
};
