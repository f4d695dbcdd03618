#pragma once
// The character rules: the class, image and enemy tables read from the master data; creating
// heroes, enemies, minions and NPC supporters; every stat derived from a character record
// (level values, equipped items, buffs and passive skills); equipping; the level curves, the
// experience table and the level-up.
//
// Static members only. The only state is the three tables filled by initData and the
// experience table (built on first use). Master data is read through GameContext, player state
// through GameDataPool. Nothing derived from a character is cached: every derived stat is
// computed again from the record on every call, so it always reflects the current equipment
// and buffs. Of the master data, the speed stat remembers where the two base speed records
// are and the skill rules where each class's skill map is, per document GameContext holds
// (found again when another document is installed); the values in them are read every time.
//
// Missing data never fails: absent keys read as 0, 0.0 or "", a null record gives 0, an empty
// list or nothing, an unknown class or enemy id creates nothing (null).
//
// Arithmetic follows the game's balance rules exactly: single precision (float) where a rule
// works in single precision, double where it works in double, and truncation toward zero at
// the end, so that the same inputs give the same integers everywhere.
#include "game/data/DataModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CharacterDataStore
{
  public:
    static constexpr int kSlotCount = 7;
    static constexpr int kMaxLevel = 99;
    static constexpr int kExpTableSize = 200;

    // One hero class of "CharacterData.ClassData".
    struct ClassInfoData
    {
        std::string id;
        std::string name; // language key
        std::string imageid;
        std::string imageid2;
        std::string imageid3;
        std::vector<int> equip_category;
        std::string help;
    };

    // One look of "CharacterData.ImageData". type 0: single 32 x 32 chip under "res/sample/";
    // 1: multi-character sheet under "res/char/" with 24 x 32 frames from (offx, offy); 2: the
    // same with 32 x 48 frames; 3: monster sheet, offx is the monster index.
    struct ImageInfoData
    {
        std::string id;
        std::string img;
        int offx = 0;
        int offy = 0;
        int type = 0;
    };

    // One enemy definition of "CharacterData.EnemyData"; its index is its table position.
    struct enemyst
    {
        std::string id;
        std::string name; // language key
        std::string image;
        int hp_adjust = 0; // tenths: +5 adds 50 %
        int speed_lv = 0;
        int tier = 0;
        int group = 0;  // dungeon group bits
        int option = 0; // 1 boss, 128 great boss
        std::string skill_n;
        std::string skill_s;
        std::string skill_p;
        std::string tribe;
        float atk_adjust = 0.0f;
        float def_adjust = 0.0f;
    };

    // How the UI builds the animated sprite of a look (the chip view).
    struct ChipViewSpec
    {
        enum class Kind
        {
            Single,  // one 32 x 32 chip
            Multi,   // a block of a multi-character sheet
            Monster, // a monster sheet
        };
        Kind kind = Kind::Single;
        std::string file;  // resource path of the sheet or chip
        float offx = 0.0f; // block origin on a multi-character sheet
        float offy = 0.0f;
        int frameWidth = 32; // frame size in pixels
        int frameHeight = 32;
        int pattern = 0;      // multi-character sheet pattern (1: 24 x 32, 2: 32 x 48)
        int monsterIndex = 0; // the character's index on a monster sheet
    };

    // --- Tables (CharacterDataStore.cpp) ---------------------------------------------------

    // Empties and refills the enemy, image and class tables from the master data root (null
    // gives empty tables) and forgets the experience table so that it is rebuilt from the
    // new data on next use. The tables follow GameContext: when it holds other master data
    // than they were built from, the next look-up rebuilds them from that.
    static void initData(const DataModelPtr& masterData);
    static const std::vector<ClassInfoData>& getClassTable();
    static const std::vector<ImageInfoData>& getImageTable();
    static const std::vector<enemyst>& getEnemyTable();
    // The first class row with that id, or null.
    static const ClassInfoData* getClassInfo(const std::string& classId);
    // The first image row with that id, or null (also for the empty id). The UI layer builds
    // the animated sprite of a look from this row.
    static const ImageInfoData* getImageInfo(const std::string& imageId);
    // What the UI layer builds for a look (CharacterChipViewFactory): type 0 a single chip
    // "res/sample/<img>", 1 and 2 a block of the multi-character sheet "res/char/<img>" at
    // (offx, offy) with 24 x 32 or 32 x 48 frames, 3 the monster sheet "res/char/<img>" with
    // offx as the index.
    // False for an empty id, an id without a row or another type.
    static bool getChipViewSpec(const std::string& imageId, ChipViewSpec& spec);

    // --- Classes and hero creation (CharacterDataStore.cpp) ---------------------------------

    static std::vector<std::string> getClassIdList();
    // createClass(id, 1) for every class, in table order (the hero select screen's list).
    static std::vector<DataModelPtr> getClassList();
    // The class's display name; the id itself when no class has it.
    static std::string getClassName(const std::string& classId);
    // The class's equip categories; empty for an unknown class.
    static std::vector<int> getEquipCategory(const std::string& classId);
    // The class's non-empty looks "imageid", "imageid2", "imageid3", in that order.
    static std::vector<std::string> getClassImageList(const std::string& classId);
    // A generated name: the class's "random_name" + 1 or 2 (drawn) + "_M" or "_F" by the sex
    // of the look, as a message text. "" for an unknown class or an empty argument. An image
    // id that is none of the class's looks uses the male key.
    static std::string getCharacterName(const std::string& classId, const std::string& imageId);
    // A new hero of the class at the level with a fresh uid (GameDataPool::getUniqueHeroID);
    // not added to the roster. Null for an unknown class.
    static DataModelPtr createClass(const std::string& classId, int level);
    // Equips a new weapon and armor of the rarity for the hero's class and level; with
    // addToInventory the items are also stored in the player's inventory.
    static void createCharacterEquip(const DataModelPtr& hero, int rarity, bool addToInventory);
    // The reduced hero sent with a ranking score: "class", "image_info", "name", "level" as
    // text, and "slot_0" {"image", "category"} when a weapon is equipped.
    static DataModelPtr createTrimHero(const DataModelPtr& hero);
    // Display size class 1 ... 4 of the battlefield sprite (bosses 2 ... 4 by tier).
    static int getDispSize(const DataModelPtr& c);
    // "slot_0" ... "slot_6".
    static const std::vector<std::string>& itemSlotKeys();
    // The keys a level-up refreshes ("speed" is listed twice, as the game always has).
    static const std::vector<std::string>& glowParamNames();

    // --- Equipment (CharacterEquipment.cpp) --------------------------------------------------

    // Equipped items in slot order, empty slots skipped.
    static std::vector<DataModelPtr> getEquipItemList(const DataModelPtr& c);
    // The item in the slot of that type, or null.
    static DataModelPtr getEquipItemAtType(const DataModelPtr& c, int type);
    // Seven records: the equipped item of each slot or the slot's placeholder item.
    static std::vector<DataModelPtr> getEquipSlotData(const DataModelPtr& c);
    // Stores the item in the slot of its "type" (the replaced item stays in the inventory) and
    // restores full HP at the new maximum.
    static void equipItem(const DataModelPtr& c, const DataModelPtr& item);
    // "hp" and "maxhp" = getMaxHP.
    static void fullRecovery(const DataModelPtr& c);
    // Equips, per slot, the strongest item the hero may wear: highest main value, then more
    // extra effects, then a sub effect; the item already equipped wins a full tie.
    static void setSaikyoEquipment(const DataModelPtr& hero);
    // The fifteen stat lines of the hero detail view.
    static std::vector<std::string> getHeroDetailText(const DataModelPtr& c);
    // "res/icon/<image>" of the equipped shield; "" without one.
    static std::string getEquipShieldFile(const DataModelPtr& c);

    // --- Derived stats (CharacterStats.cpp, CharacterStatsExtra.cpp) -------------------------

    static int getMaxHP(const DataModelPtr& c);
    // May be negative under heavy attack-down buffs.
    static int getAttack(const DataModelPtr& c);
    // Never below 0.
    static int getArmor(const DataModelPtr& c);
    // Active-time gain per frame. Enemies start from SPEED_BASE_ENEMY scaled by their speed
    // level, where a negative level raises speed just like a positive one (-2 and +2 both
    // give x 1.2): that is how the enemy tables were balanced, keep it.
    static int getSpeed(const DataModelPtr& c);
    // Critical chance in 1/10000: 312 for player-side fighters plus the items' percent points
    // (fraction dropped) x 100.
    static int getCriticalChanceRate(const DataModelPtr& c);
    // One critical roll: true when the chance is at least a uniform integer in [1, 10000].
    static bool judgeCritical(const DataModelPtr& c);
    static float getCriticalDamageRate(const DataModelPtr& c);
    // 0 without a shield, whatever the passives say.
    static float getGuardRate(const DataModelPtr& c);
    static float getGuardValue(const DataModelPtr& c);
    // Resistance to element 1 ... 6 in percent points (0 for element 0 or unknown elements).
    static float getResistElement(const DataModelPtr& c, int element);
    static float getBonusElement(const DataModelPtr& c, int element);
    // The item effect number of the damage bonus of element 1 ... 6, or 0 for any other.
    static int getBonusElementEffect(int element);
    static float getDrainRate(const DataModelPtr& c);
    static float getItemFind(const DataModelPtr& c);
    static float getExpFind(const DataModelPtr& c);
    static int getFirstAttackBonus(const DataModelPtr& c);
    static bool getIgnoreArmorAttack(const DataModelPtr& c);
    static int getRegeneValue(const DataModelPtr& c);
    static int getPoisonDamage(const DataModelPtr& c);
    // Sum over the equipped items of their sub and extra effect values numbered n.
    static float getItemEffectValue(const DataModelPtr& c, int n);
    // getItemEffectValue for two effect numbers in one walk over the items.
    static std::pair<float, float> getItemEffectValuePair(const DataModelPtr& c, int first,
                                                          int second);
    static bool isItemEffectEnable(const DataModelPtr& c, int n);
    static std::vector<DataModelPtr> getChaseAttack(const DataModelPtr& c);
    static std::vector<DataModelPtr> getExtraSamonMinion(const DataModelPtr& c);
    static int getSamonMastaryValue(const DataModelPtr& c, const DataModelPtr& skill);
    // The "slow" buff the weapon's extra effect 64 adds to primary attacks, or null.
    static DataModelPtr getPrimaryAttackBuff(const DataModelPtr& c);

    // --- Levels and experience (CharacterLevels.cpp) -----------------------------------------

    // The master data "BalanceData.GrowData.<name>" entry, or null.
    static DataModelPtr createGrowData(const std::string& name);
    static int getStatsPlayerBaseAttack(int level);
    static int getStatsPlayerBaseArmor(int level);
    static int getStatsPlayerBaseHP(int level);
    static int getStatsPlayerBaseSpeed(int level);
    // 0.7 at level 1 falling by 0.01 per level to 0.3.
    static float getStatusBalanceLevel(int level);
    // 0.3 at level 1 rising by 0.01 per level to 0.7.
    static float getStatusBalanceItem(int level);
    static int getStatsHeroBaseAttack(int level);
    static int getStatsHeroBaseArmor(int level);
    // With monotone set, never lower than the previous level's value (+1 where it would be).
    static int getStatsHeroBaseHP(int level, bool monotone);
    // Experience needed for the level after `level`; levels outside 1 ... 99 read the ends.
    static int getExpTable(int level);
    // Raises the level by one, adds the level's skill points and refreshes the level keys
    // from a level template of the class; with recover HP is restored to the new maximum.
    // "next_exp" is left to the caller. A hero of an unknown class gains the level and points
    // but keeps its level keys.
    static void levelUp(const DataModelPtr& hero, bool recover);

    // --- Enemies, minions and NPCs (CharacterEnemies.cpp, CharacterNpc.cpp) -----------------

    static int getStatsEnemyBaseHP(int level, int tier, bool boss);
    static int getStatsEnemyBaseAttack(int level, int tier, bool boss);
    static int getStatsEnemyBaseArmor(int level, int tier, bool boss);
    // Enemy of table row index at the level; elite 1 makes an elite; riftLevel > 0 strengthens
    // HP and attack. Null for an index outside the table.
    static DataModelPtr createEnemy(int index, int level, int elite, int riftLevel);
    // The first row with that id, never elite; null for an empty or unknown id.
    static DataModelPtr createEnemyWithID(const std::string& id, int level, int riftLevel);
    // A summoned minion ("is_minion" 1), never elite or rift-scaled; null for an unknown id.
    static DataModelPtr createMinion(const std::string& id, int level);
    // A floor roster of count enemies of rows with tier <= highestTier sharing a bit with
    // groupMask; tier-3 and tier-4 enemies are limited by level-based quotas (a budget of 99
    // redraws per roster, after which over-quota enemies are accepted); with eliteAllowed 1 an
    // elite may take one slot. Empty when no row qualifies.
    static std::vector<DataModelPtr> createEnemys(int level, int highestTier, int count,
                                                  int groupMask, int eliteAllowed);
    // "CharacterData.EnemyTribe.<tribe>", or null (also for the empty key).
    static DataModelPtr getTribeData(const std::string& tribe);
    // The enemy's special skill from the "enemy" skill map, or null when it has none.
    static DataModelPtr getEnemyUseSkill(const DataModelPtr& enemy);
    // "drop_count", 1 when absent.
    static int getItemDropCount(const DataModelPtr& enemy);
    // EXP_BASE_ONE for every enemy; the levels do not change it.
    static int getEnemyExp(const DataModelPtr& enemy, int partyAverageLevel);
    static int getEnemyGold(const DataModelPtr& enemy, const DataModelPtr& dungeon);
    static int getEnemyScore(const DataModelPtr& enemy, const DataModelPtr& dungeon);
    // The ranking points of an enemy of this tier and level defeated in the dungeon at the
    // rift level (what getEnemyScore reads from the enemy and the save document).
    static int getEnemyScore(int tier, int level, const DataModelPtr& dungeon, int rift);
    // A class hero at the level with the definition's name and skills, "NPC" 1, starting
    // equipment not added to the inventory. Null when the definition's class is unknown.
    static DataModelPtr createNPC(int level, const DataModelPtr& definition);
    // Stores three supporters under "npc_0" ... "npc_2" at the current dungeon's "lv_min", or
    // at the level of the party's strongest hero when that is lower: always one priest first unless the party has a priest. A full party (four heroes) needs
    // no supporters and changes nothing; with fewer usable definitions only those are stored
    // and the remaining supporter keys are removed.
    static void createNPCParty();

  private:
    // Forgets the experience table (CharacterLevels.cpp).
    static void resetExpTable();
    // Writes the level values "speed", "attack", "base_attack", "armor", "base_armor" of a
    // hero at the level (CharacterLevels.cpp).
    static void fillLevelValues(const DataModelPtr& record, int level);
};
