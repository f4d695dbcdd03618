#pragma once
// The skill rules: finding skill records, placing them into a hero's four slots, learning and
// raising them with skill points, the passive skills' queries, and every question the battle
// asks of a skill (its actions, their count and strength, targets, buffs, summons, sounds,
// icons) and the generated skill descriptions.
//
// Static members only. Every operation reads the master data through GameContext and the
// hero (or any character) record it is given. Nothing is cached but where each class's skill
// map is in the master data GameContext holds (found again when another document is
// installed); the records in it are read afresh on every call.
//
// Skill records live in the master data under "SkillData.<class id>" keyed by their id; the
// pseudo-classes "basic" (the shared "normal_attack" and "empty") and "enemy" have maps of
// their own. Records with the same "name" and different "level" are the levels of one skill;
// the level-1 record's id names the learned skill.
//
// Missing data never fails: an unknown class or id finds nothing, a slot whose id does not
// resolve is skipped, a null hero or skill gives the empty list, 0 or nothing.
#include "game/data/DataModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EquippedEffects;
class PassiveSkills;

class SkillDataStoreV2
{
  public:
    // Slot kinds as stored in a record's "type".
    static constexpr int kTypePrimary = 0;
    static constexpr int kTypePassive = 1;
    static constexpr int kTypeSuper = 2;
    // The most times one record repeats in an action list. Real skills act a few times; a
    // "count" far beyond (a typo such as 2000000000) would otherwise build a list until memory
    // runs out. The content compiler rejects counts above it.
    static constexpr int kMaxActionCount = 99;

    // RGB colour of one description line.
    struct TextColor
    {
        uint8_t r = 255;
        uint8_t g = 255;
        uint8_t b = 255;
        bool operator==(const TextColor& other) const = default;
    };
    static constexpr TextColor kWhite{255, 255, 255};
    static constexpr TextColor kMagenta{255, 0, 255};
    static constexpr TextColor kGreen{0, 255, 0};
    static constexpr TextColor kYellow{255, 255, 0};

    // Icon of a skill: the icon name and the frame the icon builder draws it at.
    struct SkillIcon
    {
        std::string name;
        int frame = 0;
    };

    struct HelpSize
    {
        float width = 0.0f;
        float height = 0.0f;
    };

    // Everything the skill help window shows, ready for the UI toolkit to draw: a framed
    // window of `size` holding, centred, a multi-line label box of `fontSize` wrapped at
    // `lineWidth`, with the description lines and their colours; `drawOrder` is the global
    // drawing order of the window and every line (1 keeps it above the rest of the screen).
    struct HelpContent
    {
        HelpSize size;
        int windowStyle = 16;
        int fontSize = 18;
        float lineWidth = 0.0f;
        int drawOrder = 0;
        std::vector<std::string> lines;
        std::vector<TextColor> colors;
    };

    // --- Finding records -------------------------------------------------------------------

    // The record of "SkillData.<cls>" whose "id" equals id (first in key order), or null.
    static DataModelPtr getSkill(const std::string& cls, const std::string& id);
    // The record keyed id in the first hero class map (class table order) that has it.
    static DataModelPtr getSkill(const std::string& id);
    // "SkillData.<cls>" of the master data, or null. Points into the master data: valid while
    // it stays installed and unchanged.
    static const DataModel* getClassSkillMap(std::string_view cls);
    // The record of a class map whose "id" equals id, as getSkill finds it, or null. Points
    // into the map: valid while it is unchanged.
    static const DataModelPtr* findSkillRecord(const DataModel* classMap, std::string_view id);
    // True when a record's "id" value (null when missing) reads as id, as findSkillRecord
    // compares them.
    static bool idMatches(const DataValuePtr* idValue, std::string_view id);
    // The class's level-1 records of that "type" (-1: any type), in master data order.
    static std::vector<DataModelPtr> getBaseSkillList(const std::string& cls, int type);
    // The record of the class with the skill's "name" and that "level" (0 to kMaxIndexedLevel),
    // or null; the first such record in map order. Answered from an index of the class built
    // once (the battle asks every frame for each charged skill).
    static constexpr int kMaxIndexedLevel = 999;
    static DataModelPtr getSkillLevel(const std::string& cls, const DataModelPtr& skill, int level);
    // True when both records are levels of one skill (equal "name"); false when either is null.
    static bool isEqualSkill(const DataModelPtr& a, const DataModelPtr& b);

    // --- Slots ------------------------------------------------------------------------------

    // "skill.primary", "skill.super_0", "skill.passive_0", "skill.passive_1".
    static std::vector<std::string> getSkillSlotKey();
    // 1 for a text containing ".passive", else 2 for ".super", else 0 for ".primary", else -1.
    static int slotKeyToSkillType(const std::string& slot);
    // The slot kind's display name ("SKTYPE_PRI", "SKTYPE_SUP", "SKTYPE_PAS"); the slot text
    // itself for a text that names no slot.
    static std::string getSkillTypeName(const std::string& slot);
    static void setPrimarySkill(const DataModelPtr& hero, const DataModelPtr& skill);
    // index 0 is the only super slot the game reads; negative indices are ignored.
    static void setSuperSkill(const DataModelPtr& hero, const DataModelPtr& skill, int index);
    // index 0 or 1. The same skill never sits in both passive slots: a slot already holding a
    // level of this skill is emptied first.
    static void setPassiveSkill(const DataModelPtr& hero, const DataModelPtr& skill, int index);

    // --- Learning and skill points -----------------------------------------------------------

    // Learns the skill (level 0 -> 1) or raises it by one level, spending the points. Returns
    // the record of the new level; null when the skill is unknown, already at its maximum, the
    // points do not suffice, or the new level has no record.
    static DataModelPtr addSkillLevel(const DataModelPtr& hero, const DataModelPtr& skill);
    // Points gained on reaching a level: 1 up to the first step of "SKILL_GET_N" levels, then
    // (steps - 1) x "SKILL_GET_ADD".
    static int getSkillPointAdd(int level);
    // All points earned from level 1 up to the level (0 at level 1).
    static int getSkillPointTotal(int level);
    // Forgets every learned skill and slot and refunds all points earned so far. A hero that
    // never learned a skill (no "custom" map) is left unchanged.
    static void resetCustomV2(const DataModelPtr& hero);

    // --- Passive and super queries ------------------------------------------------------------

    // The records in "skill.passive_0" then "skill.passive_1" (those that resolve).
    static std::vector<DataModelPtr> getAllPassiveSkill(const DataModelPtr& hero);
    // The same for a hero whose "skill" slot map and "class" the caller has read already.
    static std::vector<DataModelPtr> getAllPassiveSkill(const DataModelPtr& slots,
                                                        std::string_view cls);
    // A list holding a copy of the record in "skill.super_0", or empty.
    static std::vector<DataModelPtr> getActiveSuperSkill(const DataModelPtr& hero);
    // One entry {"buff", "skill", "owner", "target"} per passive skill whose "buff" names a
    // template; the battle attaches them to a side at the start of every fight.
    static std::vector<DataModelPtr> getPassiveBuff(const DataModelPtr& hero);
    // The passive records with "effect" 8 (battle-end actions), in slot order.
    static std::vector<DataModelPtr> getBattleEndSkill(const DataModelPtr& hero);

    // --- Battle actions ---------------------------------------------------------------------

    // The records keyed by the skill's "sub1" ... "sub4" in the hero's class map, when present.
    static std::vector<DataModelPtr> getSubSkillList(const DataModelPtr& hero,
                                                     const DataModelPtr& skill);
    // The actions of one use: the skill and each sub action, each repeated the action count
    // (at least 1, at most kMaxActionCount) times in a row, then, for a primary attack
    // (effect 0 or 7), the hero's chase attacks.
    static std::vector<DataModelPtr> getBattleActionList(const DataModelPtr& hero,
                                                         const DataModelPtr& skill);
    // The skill's "count" plus the item boosts of the few skills that items can repeat.
    static int getActionCount(const DataModelPtr& hero, const DataModelPtr& skill);
    // Strength of an action for the acting character c: damage of attacks, amount of heals,
    // bonus of the passive effects 10, 11, 12 and 18. 0 without a character or skill.
    static int getSkillValue(const DataModelPtr& c, const DataModelPtr& skill);
    // The same value with the character's passive skills (getAllPassiveSkill) and equipped
    // item effects already read by the caller, for the stat rules that hold them at hand.
    static int getSkillValue(const DataModelPtr& c, const DataModelPtr& skill,
                             const PassiveSkills& passives, const EquippedEffects& items);
    // The skill's "target"; with widen set, items may turn a single-enemy skill (0) into an
    // all-enemy one (1) and a self skill (4) into an all-ally one (3) for a few named skills.
    // Draws a chance roll only for those skills when the character's items give a chance.
    static int getTargetType(const DataModelPtr& c, const DataModelPtr& skill, bool widen);
    static bool isChaseAttack(const DataModelPtr& skill);

    // --- Summons and buffs --------------------------------------------------------------------

    // How many minions a kill by the skill yields: 1, or 2 for "sk_bbone" when items win a roll.
    static int getSamonCount(const DataModelPtr& hero, const DataModelPtr& skill);
    // A new minion of the skill's "samon_enemy" at a level drawn near "samon_level" plus the
    // hero's summon mastery, owned by the hero; null without an enemy id or enemy row.
    static DataModelPtr getSamonMinion(const DataModelPtr& hero, const DataModelPtr& skill);
    // True when the hero's items let all-ally heals reach fallen heroes.
    static bool isResurrection(const DataModelPtr& hero);
    // A new buff record for the action's "buff" (its "limit_time", the skill's "value" for
    // buff actions, its "success_rate" when above 0), or null.
    static DataModelPtr createBuff(const DataModelPtr& c, const DataModelPtr& skill);

    // --- Presentation -------------------------------------------------------------------------

    static std::string getPlaySE(const DataModelPtr& skill);
    // "damage_se", or a default chosen from "action_effect".
    static std::string getDamageSE(const DataModelPtr& skill);
    // The icon name and frame; the empty name (frame 0) without a skill.
    static SkillIcon getSkillResources(const DataModelPtr& skill);

    // --- Descriptions -------------------------------------------------------------------------

    // Appends the description of the skill (its actions, their buffs, the cooldown of a super
    // skill) to lines, with one colour per line in colors. The record "empty" replaces both
    // lists by the single line of "sk_empty".
    static void getSkillTextV2(const DataModelPtr& hero, const DataModelPtr& skill,
                               std::vector<std::string>& lines, std::vector<TextColor>& colors);
    // One third of the main content width (GameContext::getMainContentWidth) by 250.
    static HelpSize getHelpSize();
    // The content of the help window of a skill (the window itself is drawn by the UI layer).
    static HelpContent getHelpContent(const DataModelPtr& hero, const DataModelPtr& skill,
                                      bool onTop);
};
