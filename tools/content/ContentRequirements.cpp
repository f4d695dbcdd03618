/*
 * Holds the fixed lists of names that the master data is checked against, each behind a function
 * that returns a reference to one constant vector. A list is built on the first call of its
 * function and then stays in place until the program exits, so callers may keep the reference and
 * can ask for the lists in any order. The message keys and shop entries are put together by
 * joined() from written-out names and numbered() runs; the other lists are written out in full.
 * Nothing here is derived from the game's code or the document, so the lists have to be kept in
 * step by hand.
 */
#include "tools/content/ContentRequirements.h"

namespace {

// Builds prefix + number + suffix for each number from first to last, both included.
// numbered("SH_N", 1, 5, "_T") gives SH_N1_T up to SH_N5_T. Numbers are not padded with zeros, and
// a first above last gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int first, int last,
                                  const std::string& suffix = "")
{
    std::vector<std::string> keys;
    // The end is inclusive: for "ITT_" from 0 to 6 this makes seven keys, and with < in place of
    // <= the check would no longer ask for ITT_6.
    for (int i = first; i <= last; ++i)
        keys.push_back(prefix + std::to_string(i) + suffix);
    return keys;
}

// Appends the lists to one vector in the order they are passed. Repeats are not removed, so a name
// given in two lists would come out twice.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> all;
    // Taken by reference so that the strings are copied once, into the result, and not a second
    // time for the loop variable.
    for (const auto& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

} // namespace

// The keys are grouped by prefix, with some loose names such as DIA, PAUSE or menu_shop at the end
// of a group. The groups only help the reader: joined() flattens them, and callers see a single
// list.
const std::vector<std::string>& ContentRequirements::messageKeys()
{
    // The static is filled once, on the first call, and C++ guards that step when threads race for
    // it. The numbered() runs supply twenty keys, among them SH_N3_T, ITT_0 and LB_RD_2, which a
    // search for the full key will not find in this list. Letter case is part of a key, as in
    // SH_SELL_2_s.
    static const std::vector<std::string> keys = joined({
        {"BT_ADD_HERO", "BT_BACK",      "BT_CANCEL", "BT_CREATE",     "BT_DELETE", "BT_DETAIL",
         "BT_EDIT",     "BT_ENTRANCE",  "BT_EXIT",   "BT_IMG_CHANGE", "BT_LATER",  "BT_LEVELUP",
         "BT_PARTY_IN", "BT_PARTY_OUT", "BT_RD_1",   "BT_RD_2",       "BT_RD_3",   "BT_RESET",
         "BT_RESUME",   "BT_REVIEW",    "BT_REWARD", "BT_SALE",       "BT_SALE2",  "BT_STRONG",
         "BT_UNLOCK",   "BT_YES"},
        {"DL_BOX_ADD",    "DL_BOX_LIMIT", "DL_CHARA_DELETE", "DL_CHARA_LIMIT", "DL_CONNECT_ERROR",
         "DL_COST",       "DL_COST2",     "DL_DATA_ERROR",   "DL_DG_REWARD",   "DL_EXIT",
         "DL_ITEMMAX",    "DL_NAME_OVER", "DL_OPEN_TWITTER", "DL_RANK_P",      "DL_RANK_REWARD",
         "DL_RD",         "DL_REQ_LV",    "DL_REVIEW",       "DL_REWARD",      "DL_REWARD2",
         "DL_SKILL_GET",  "DL_SKILL_MAX", "DL_SKILL_RESET",  "DL_SP_NONE",     "DL_SSDG_REWARD",
         "DL_SSNR_REWARD", "DL_DG_UNLOCK"},
        {"LB_AUTO_CONTINUE",
         "LB_AUTO_SELL_DONE",
         "LB_BGM",
         "LB_CONNECT",
         "LB_CREDIT",
         "LB_CREDIT_2",
         "LB_CREDIT_SUB",
         "LB_EQUIP",
         "LB_FORM",
         "LB_FORM_SUB",
         "LB_GET_DIA1",
         "LB_GET_DIA2",
         "LB_IMAGECHANGE",
         "LB_LARGE",
         "LB_LASTUPDATE",
         "LB_LVERROR",
         "LB_MID",
         "LB_NAMEINPUT",
         "LB_NAME_ROOM",
         "LB_NODATA",
         "LB_REQLV",
         "LB_SALEPRICE",
         "LB_SE",
         "LB_SEASON",
         "LB_SELECT",
         "LB_SETLANG",
         "LB_SETLANG_SUB",
         "LB_SKILL",
         "LB_SMALL",
         "DIA",
         "GOLD",
         "NPC",
         "OFF",
         "PAUSE",
         "HERO_EMPTY",
         "HERO_HELPER"},
        {"SH_AUTO_COMMON",   "SH_AUTO_EPIC",    "SH_AUTO_OFF",   "SH_AUTO_ON",  "SH_AUTO_RARE",
         "SH_AUTO_SELL_OFF", "SH_AUTO_SELL_ON", "SH_INV",        "SH_INV_SUB",  "SH_LGACHA",
         "SH_LGACHA_SUB",    "SH_NGACHA",       "SH_NGACHA_SUB", "SH_SELL",     "SH_SELL_1",
         "SH_SELL_2",        "SH_SELL_2_s",     "SH_SELL_4",     "SH_SELL_4_s", "SH_SELL_SUB"},
        numbered("SH_N", 1, 5),
        numbered("SH_N", 1, 5, "_T"),
        {"STAT_ATK", "STAT_DEF", "STAT_SPD", "STAT_CRT_RATE", "STAT_CRT_VALUE", "STAT_GD_RATE",
         "STAT_GD_VALUE"},
        {"SKTYPE_PRI", "SKTYPE_SUP",   "SKTYPE_PAS", "SKTYPE_SUB", "EMP_PRI",
         "EMP_SUP",    "EMP_PUS",      "TR_SELF",    "TR_FRIEND",  "TR_FRIEND_ALL",
         "TR_ENEMY",   "TR_ENEMY_ALL", "TR_ALL",     "DMG_NORMAL", "DMG_FIRE",
         "DMG_WATER",  "DMG_WIND",     "DMG_EARTH",  "DMG_HOLY",   "DMG_DARK"},
        {"SKT_ATK",        "SKT_ATK_ABS",   "SKT_ATK_N",      "SKT_ATK_N_ABS", "SKT_AURA",
         "SKT_AURA_A",     "SKT_AURA_DOWN", "SKT_CD",         "SKT_CTUP",      "SKT_DEATH",
         "SKT_DRAIN",      "SKT_FREEZE",    "SKT_GUARD_UP",   "SKT_HEAL_A",    "SKT_HEAL_R",
         "SKT_HONOR",      "SKT_KILLSAMON", "SKT_LIMIT",      "SKT_MGUP",      "SKT_MHEAL",
         "SKT_POISON",     "SKT_POISON2",   "SKT_PS_SAMON",   "SKT_RAGE",      "SKT_REGENE",
         "SKT_REGENE_ABS", "SKT_RESIST",    "SKT_RESIST_ALL", "SKT_SAMON_M",   "SKT_SPD",
         "SKT_SP_SAMON",   "SKT_STAUNT",    "SKT_TIME",       "SKT_TREASURE",  "SKT_AURA_DOWN_R",
         "SKT_BARRIER",    "SKT_BERSERK",   "SKT_STAGGER",    "SKT_WEAKEN"},
        {"TIPS_BATTLE", "TIPS_DUNGEON", "TIPS_NPC", "TIPS_PARTY", "menu_shop", "menu_ranking",
         "menu_setting", "sk_empty"},
        numbered("ITT_", 0, 6),
        numbered("LB_RD_", 1, 3),
    });
    return keys;
}

// Names are given bare, without folder or file ending. The fall-backs belong here as much as the
// screens' own sounds: a skill record need not mention them, so a look at the records alone would
// not show that one is gone.
const std::vector<std::string>& ContentRequirements::soundNames()
{
    // The screens' sounds and the fall-backs of a skill's hit sound.
    static const std::vector<std::string> names = {
        "cursol",   "back",   "heal", "close",   "box1", "box2",     "shield",
        "skill",    "samon",  "lvup", "equip",   "shop", "skillset", "skillup",
        "damage_s", "damage", "bolt", "thunder", "fire", "ice",      "holy1"};
    return names;
}

// A list of one, with the same return type as the others, so a caller can loop over it in the same
// way and a second key needs no change to the signature.
const std::vector<std::string>& ContentRequirements::musicKeys()
{
    // Only the key that code asks for by name belongs here. Music that is named by the data itself
    // is not tied to this list.
    static const std::vector<std::string> keys = {"menu"};
    return keys;
}

// Some of these icons are chosen by a skill's kind, so no record has to name them. The key
// sk_empty also stands in messageKeys(); the two lists are independent, and dropping it from one
// leaves the other demand in place.
const std::vector<std::string>& ContentRequirements::iconKeys()
{
    // Header and tip icons, and the skill icon names a skill's kind selects.
    static const std::vector<std::string> keys = {
        "coin",   "dia",         "box",  "hatena", "sk_attack", "sk_empty", "sk_samon",
        "regene", "sk_attack_m", "shot", "magic",  "hp_aura",   "atk_aura"};
    return keys;
}

// Constants that come in families are written out one by one, so a further step in a family, such
// as one after DROP_ADJUST_T4, has to be added as its own entry. The DROP_RARITY names form two
// parallel sets, the second ending in _G, and a change to one set does not carry over to the
// other.
const std::vector<std::string>& ContentRequirements::gameBalanceNames()
{
    // The spelling is the contract: these strings stand for the names in the data, so
    // RANKING_REWAED_1 cannot be respelt here without the same change in the data and in the code
    // that asks for it.
    static const std::vector<std::string> names = {"START_GOLD",
                                                   "GOLD_RATE",
                                                   "ELITE_ENCOUNT_RATE",
                                                   "RIFT_HP_ADD_RATE",
                                                   "RIFT_ATK_ADD_RATE",
                                                   "RIFT_GOLD_ADD_RATE",
                                                   "RIFT_SCORE_ADD_RATE",
                                                   "RIFT_DROP_LEVEL_ADD",
                                                   "DROP_ITEM_RATE",
                                                   "DROP_ADJUST_T1",
                                                   "DROP_ADJUST_T2",
                                                   "DROP_ADJUST_T3",
                                                   "DROP_ADJUST_T4",
                                                   "DROP_RARITY_LEGEND",
                                                   "DROP_RARITY_EPIC",
                                                   "DROP_RARITY_RARE",
                                                   "DROP_RARITY_COMMON",
                                                   "DROP_RARITY_LEGEND_G",
                                                   "DROP_RARITY_EPIC_G",
                                                   "DROP_RARITY_RARE_G",
                                                   "DROP_RARITY_COMMON_G",
                                                   "TYPE_TABLE_WEAPON",
                                                   "TYPE_TABLE_OTHER",
                                                   "ITEM_MOD_MAX_RATE_COMMON",
                                                   "ITEM_MOD_MAX_RATE_RARE",
                                                   "ITEM_MOD_MAX_RATE_EPIC",
                                                   "ITEM_MOD_MAX_RATE_LEGEND",
                                                   "EX_SLOT_RATE",
                                                   "SKILL_GET_N",
                                                   "SKILL_GET_ADD",
                                                   "SKILL_REQ_ADD",
                                                   "RANKING_NORM_POINT",
                                                   "RANKING_REWAED_1",
                                                   "RANKING_REWAED_2",
                                                   "RANKING_REWAED_3"};
    return names;
}

// Kept apart from gameBalanceNames() because sections() lists BalanceData.GameBalance and
// BalanceData.BattleBalance as two sections. A constant that moves between them has to move
// between these lists as well.
const std::vector<std::string>& ContentRequirements::battleBalanceNames()
{
    static const std::vector<std::string> names = {"SPEED_BASE_PLAYER", "SPEED_BASE_ENEMY",
                                                   "SHIELD_GUARD_RATE", "BUFF_INTERVAL"};
    return names;
}

// These are names of single constants, not of a table with one row per level, so the list does not
// grow when levels are added.
const std::vector<std::string>& ContentRequirements::expNames()
{
    static const std::vector<std::string> names = {"EXP_LEVEL_YAMA_INTER", "EXP_LEVEL_YAMA_ADD",
                                                   "EXP_KP_A", "EXP_KP_B", "EXP_BASE_ONE"};
    return names;
}

// Each entry names a whole row, not a value within it. The four enemy rows are what
// numbered("enemy_tier", 1, 4) would give; they are written out, so a fifth tier needs its own
// entry.
const std::vector<std::string>& ContentRequirements::growRows()
{
    static const std::vector<std::string> rows = {"hero", "enemy_tier1", "enemy_tier2",
                                                  "enemy_tier3", "enemy_tier4"};
    return rows;
}

// The first of the RADAR entries carries no number. numbered("RADAR", 1, 3) would ask for RADAR1
// instead of RADAR, which is why the names are spelt out.
const std::vector<std::string>& ContentRequirements::rewardEntries()
{
    static const std::vector<std::string> entries = {"ACT", "RADAR", "RADAR2", "RADAR3"};
    return entries;
}

// Gives thirteen entries: ngacha_1 to ngacha_5, sgacha_1 to sgacha_5, then the three add_ names.
const std::vector<std::string>& ContentRequirements::shopEntries()
{
    // The upper bounds set how many numbered entries are demanded. Raising one 5 to 6 makes
    // ngacha_6 or sgacha_6 required too, so the data must gain the entry at the same time.
    static const std::vector<std::string> entries = joined({numbered("ngacha_", 1, 5),
                                                            numbered("sgacha_", 1, 5),
                                                            {"add_box", "add_hero", "add_reset"}});
    return entries;
}

// These are record ids, as in recognisedSkillIds(), and not skill names as in
// recognisedSkillNames(). The add_ entries are listed singly, so a new one has to be entered here
// by hand.
const std::vector<std::string>& ContentRequirements::basicSkills()
{
    static const std::vector<std::string> ids = {"normal_attack", "empty",     "add_spread",
                                                 "add_fire",      "add_water", "add_wind",
                                                 "add_earth",     "add_holy",  "add_dark"};
    return ids;
}

// Renaming a class skill in the data touches this list: the rules find a skill by its name, so
// without the check a renamed skill would lose its special treatment with no message.
const std::vector<std::string>& ContentRequirements::recognisedSkillNames()
{
    static const std::vector<std::string> names = {
        "sk_zeel",          "sk_sbolt",         "sk_holy_smite",    "sk_death",
        "sk_gcross",        "sk_soul_drain",    "sk_mighty_blow",   "sk_s_potion",
        "sk_s_arrow",       "sk_silver_sword",  "sk_double_attack", "sk_mg_fire",
        "sk_heal",          "sk_thunder_slash", "sk_holy_nova",     "sk_mg_thunder",
        "sk_mg_time",       "sk_throw_bomb",    "sk_mg_ice",        "sk_earth_g",
        "sk_sol_shout_sub", "sk_bbone",         "sk_samond"};
    return names;
}

// Holds ids where recognisedSkillNames() holds names. An entry put in the wrong one of the two
// would be looked for in the wrong field.
const std::vector<std::string>& ContentRequirements::recognisedSkillIds()
{
    static const std::vector<std::string> ids = {"h_barrier", "h_postion", "g_postion"};
    return ids;
}

// Each unit is a plain key, and nothing is built from its parts, so a new combination of prefix
// and format needs a full entry.
const std::vector<std::string>& ContentRequirements::adUnits()
{
    static const std::vector<std::string> units = {"admob_banner", "admob_inter",    "admob_reward",
                                                   "nend_banner",  "nend_fullboard", "maio_reward"};
    return units;
}

// Every path has two parts, a top-level member and a section inside it, joined by a dot.
// Stage.Stage is therefore the member Stage within the member Stage, not a repeat by mistake.
const std::vector<std::string>& ContentRequirements::sections()
{
    // A section the game starts to read has to be added here, and one it stops reading has to be
    // removed before the data may drop it.
    static const std::vector<std::string> paths = {"CharacterData.ClassData",
                                                   "CharacterData.ImageData",
                                                   "CharacterData.EnemyData",
                                                   "CharacterData.EnemyTribe",
                                                   "CharacterData.NPC",
                                                   "SkillData.basic",
                                                   "SkillData.buff",
                                                   "SkillData.enemy",
                                                   "ItemData.weapon",
                                                   "ItemData.armor",
                                                   "ItemData.helm",
                                                   "ItemData.boots",
                                                   "ItemData.glove",
                                                   "ItemData.shield",
                                                   "ItemData.accessory",
                                                   "ItemData.ItemEffect",
                                                   "ItemData.EffectSet",
                                                   "Stage.Stage",
                                                   "Stage.Map",
                                                   "Stage.Chapter",
                                                   "BalanceData.GameBalance",
                                                   "BalanceData.BattleBalance",
                                                   "BalanceData.Exp",
                                                   "BalanceData.GrowData",
                                                   "BalanceData.Reward",
                                                   "BalanceData.Shop",
                                                   "BalanceData.WeaponBalance",
                                                   "Resources.BGM",
                                                   "Resources.SE",
                                                   "Resources.icon",
                                                   "Resources.ad",
                                                   "Language.data"};
    return paths;
}
