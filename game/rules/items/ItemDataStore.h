#pragma once
// Items: rolling new equipment from the catalogue of the master data, and answering every
// question the rest of the game asks about one item record.
//
// Static members only. The catalogue, the weapon balance rows and the drop tables are
// process-wide tables filled by initData at start; effect definitions ("ItemData.ItemEffect")
// and effect sets ("ItemData.EffectSet") are read from the master data on every use, so a
// changed master data shows at once. All draws go through Random::getInstance().
//
// Nothing here fails: a null item reads as an item without keys (every stat 0, empty texts),
// a route that finds no catalogue entry returns null, an index out of range returns null.
//
// The code is split by topic: ItemDataStore.cpp (tables and value rolls),
// ItemDataStoreCreate.cpp (effects and the creation routes), ItemDataStoreQueries.cpp (per-item
// stats), ItemDataStorePresentation.cpp (texts, icons, marks, bag lists) and
// ItemDataStoreTestItems.cpp (the catalogue-free builder of the developer tools).
#include "game/data/DataModel.h"

#include <string>
#include <utility>
#include <vector>

class ItemDataStore
{
  public:
    // Rarity numbers.
    static constexpr int kRarityCommon = 0;
    static constexpr int kRarityRare = 1;
    static constexpr int kRarityEpic = 2;
    static constexpr int kRarityLegend = 3;
    // Slot types 0..6; filters take kAnyType for any of them.
    static constexpr int kTypeWeapon = 0;
    static constexpr int kTypeArmor = 1;
    static constexpr int kTypeHelm = 2;
    static constexpr int kTypeBoots = 3;
    static constexpr int kTypeGlove = 4;
    static constexpr int kTypeShield = 5;
    static constexpr int kTypeAccessory = 6;
    static constexpr int kAnyType = 7;
    // Slot kinds of the effect pools.
    static constexpr int kSlotKindSub = 1;
    static constexpr int kSlotKindExtra = 2;

    // One catalogue row, read from "ItemData.<section>.<key>".
    struct ItemDataInfo
    {
        std::string id;
        std::string name;
        int type = 0;
        int category = 0;
        int rarity = 0;
        std::string image;
        int dtype = 0;
        int sub1 = 0;
        int sub2 = 0;
        int ex1 = 0;
        int ex2 = 0;
        int ex3 = 0;
    };

    // One row of "BalanceData.WeaponBalance", keyed by weapon category.
    struct WeaponBalance
    {
        int id = 0;
        float atk_rate = 0.0f;
        float sp_rate = 0.0f;
        float avoid_rate = 0.0f;
        float armor_invalid = 0.0f;
    };

    // ---- Tables (ItemDataStore.cpp) ----

    // Empties the catalogue and fills it from the seven item sections, appends the weapon
    // balance rows and reads the drop tables. A null master data leaves an empty catalogue
    // and zero drop tables.
    static void initData(const DataModelPtr& masterData);
    static int getItemDataInfoCount();
    // The catalogue row at index, or null when out of range.
    static const ItemDataInfo* getItemDataInfo(int index);
    // Indices of the rows of exactly this rarity and type, in catalogue order.
    static std::vector<int> getItemIndicesOf(int rarity, int type);
    // The weapon balance row of a category, or null.
    static const WeaponBalance* getWeaponBalance(int category);

    // ---- Rolls (ItemDataStore.cpp) ----

    // A rarity from the drop thresholds (selector 1: the "_G" table, else the normal one).
    static int judgeRarity(int table);
    // A slot type by the type weights (built on the first call and kept).
    static int judgeType();
    // 0..6 in order.
    static std::vector<int> getEquipTypes();
    // 1 attack for weapons, 4 HP for armor and helm, 3 speed for boots, 2 armor for glove and
    // shield, a fresh uniform draw of 1, 4, 2, 3 for an accessory; 0 for any other type.
    static int getMainEffect(int type);
    // The share of the base stat a main value gets; 0 for any other type.
    static float getMainStatusBalance(int type);
    // The main value ceiling of a type at a level.
    static int getMainValueMax(int type, int level);
    // A rolled main value (levels below 10 count as 10), weapon category factor applied.
    static int getMainValueJudge(int type, int rarity, int level, int category);
    // value times the weapon balance "atk_rate" of a weapon category; value otherwise.
    static int getMainValueCategoryAdjust(int value, int type, int category);
    // A value in [min, max × rarity stretch); exactly max when max equals min.
    static float getSubValueRandomChange(float max, float min, int rarity);

    // ---- Effects and creation (ItemDataStoreCreate.cpp) ----

    // Every effect definition usable in the slot kind (1 sub, 2 extra), in key order.
    static std::vector<DataModelPtr> getItemEffectList(int index, int kind);
    // The positive ids of effect set n ("ef1".."ef20") that are not excluded; empty when the
    // set is absent.
    static std::vector<int> getItemEffectSet(int n, const std::vector<int>& excluded);
    // The same with one excluded id; 0 or below excludes nothing.
    static std::vector<int> getItemEffectSet(int n, int excluded);
    // Catalogue indices of a rarity (-1 any), a type (-1 any) and a category in the list
    // (empty: any), in catalogue order.
    static std::vector<int> searchItemInfo(int rarity, int type,
                                           const std::vector<int>& categories);
    static void addSubEffectV2(const DataModelPtr& item, int index);
    static void addExtraEffectV2(const DataModelPtr& item, int index);
    // A new item from a catalogue row at about level (level − 3 .. level + 3, at least 10);
    // null for an index out of range.
    static DataModelPtr itemCreateWithInfo(int index, int level);
    // Gacha route: rarity and type rolled (and used when the given ones are negative).
    static DataModelPtr itemCreate(int level, int rarity, int type, int unused, int table);
    // Drop route: rarity and type rolled, the catalogue's drop gates applied.
    static DataModelPtr itemCreateWithDrop(int level, int table, int tier);
    // Starting equipment route: any row of the rarity, type and categories.
    static DataModelPtr itemCreateDetail(int level, int rarity, int type,
                                         const std::vector<int>& categories);
    // One drop chance with the party's drop find (percent) against an enemy tier.
    static bool checkDrop(float find, int tier);
    // One drop chance of a defeated enemy in a dungeon: the item, already in the bag or sold
    // automatically, or null when nothing drops.
    static DataModelPtr checkItemDrop(const DataModelPtr& enemy, const DataModelPtr& dungeon,
                                      float find);
    // Main value plus 2 per extra effect.
    static int getSortScore(const DataModelPtr& item);

    // ---- Per-item stats (ItemDataStoreQueries.cpp) ----

    static int getMainEffectType(const DataModelPtr& item);
    static float getMainEffectValue(const DataModelPtr& item);
    static int getSubEffectType(const DataModelPtr& item);
    static float getSubEffectValue(const DataModelPtr& item);
    // Main value when the main effect is the stat, plus the first sub-effect of the stat.
    static int getAttack(const DataModelPtr& item);
    static int getArmor(const DataModelPtr& item);
    static int getHP(const DataModelPtr& item);
    static int getSpeed(const DataModelPtr& item);
    // The first sub-effect's value when it is critical rate (resp. damage), else 0.
    static float getCriticalRate(const DataModelPtr& item);
    static float getCriticalDamage(const DataModelPtr& item);
    // Sums over the extra effects.
    static float getDrainRate(const DataModelPtr& item);
    static float getDropFind(const DataModelPtr& item);
    static float getExpFind(const DataModelPtr& item);
    static int getNormalAttackCount(const DataModelPtr& item);
    static int getGolemLevelPlus(const DataModelPtr& item);
    // 100 when an extra effect gives the first attack bonus, else 0.
    static int getFirstAttackBonus(const DataModelPtr& item);
    // Skill power up of the extras for skills of type 9 and 7; 0 for other skills.
    static float getSkillUpValue(const DataModelPtr& item, const DataModelPtr& skill);
    // Extra values of the effect plus the first sub-effect's value when it is the effect.
    static float getItemEffectValue(const DataModelPtr& item, int id);
    // getItemEffectValue for two effects at once, reading the item's effect numbers once.
    static std::pair<float, float> getItemEffectValuePair(const DataModelPtr& item, int first,
                                                          int second);
    // Some extra slot holds the effect.
    static bool isItemEffectEnable(const DataModelPtr& item, int id);
    static bool isSkillBoost(int id);
    // The effect definition, or null.
    static DataModelPtr getItemEffect(int id);
    // "sp_rate" of the weapon category; 1.0 when the category has no row.
    static float getWeaponSpeed(int category);
    // "require_level" lowered by the required-level extras, at least 1.
    static int getRequiredLevel(const DataModelPtr& item);
    // Extra slots from 1 upward before the first empty one (0..3).
    static int getExtraCount(const DataModelPtr& item);
    static int getSellPrice(const DataModelPtr& item);
    // The "tier" of each extra effect's definition, stopping at the first empty or unknown one.
    static std::vector<int> getExtraTierList(const DataModelPtr& item);
    // The minions the summon extras call at battle start (those that cannot be made are left
    // out).
    static std::vector<DataModelPtr> getExtraSamonMinion(const DataModelPtr& item);
    // Copies of the chase attack skills the extras grant, each repeated by its "count".
    static std::vector<DataModelPtr> getChaseAttack(const DataModelPtr& item);

    // ---- Presentation, marks and bag lists (ItemDataStorePresentation.cpp) ----

    static std::string getIconFilePath(const DataModelPtr& item);
    static std::string getCategoryName(const DataModelPtr& item);
    // The effect's text with its value put in; empty for effect 0.
    static std::string getValueString(float value, int id);
    static std::string getMainEffectString(const DataModelPtr& item);
    static std::string getSubEffectString(const DataModelPtr& item);
    static std::string getExtra1EffectString(const DataModelPtr& item);
    static std::string getExtra2EffectString(const DataModelPtr& item);
    static std::string getExtra3EffectString(const DataModelPtr& item);
    // Toggles the favourite mark.
    static void checkFavorite(const DataModelPtr& item);
    static bool isFavorite(const DataModelPtr& item);
    // Auto-sell is on and the item's rarity is flagged; never for a legend.
    static bool isAutoSell(const DataModelPtr& item);
    // Bag items of the slot type.
    static int getOwnedCount(int type);
    // The placeholder of an empty equipment slot.
    static DataModelPtr createEmptySlotItem(int type);
    // Bag items no hero wears, filtered by type (7 any), categories and rarities (empty lists:
    // any) and, when excludeFavorite, not favourites; highest score first.
    static std::vector<DataModelPtr> getEmptyEquipItem(int type, const std::vector<int>& categories,
                                                       bool excludeFavorite,
                                                       const std::vector<int>& rarities);
    static std::vector<DataModelPtr> getEmptyEquipItem(int type, const std::vector<int>& categories,
                                                       bool excludeFavorite);
    static std::vector<DataModelPtr> getEmptyEquipItem(int type, bool excludeFavorite);

    // ---- Catalogue-free test items (ItemDataStoreTestItems.cpp) ----

    // 2 × type, plus 1 for a mage hero; 0 for a type outside 0..6.
    static int judgeCategory(int type, const DataModelPtr& hero);
    // Names the item from the compiled-in name table (or a rarity and slot word); returns it.
    static DataModelPtr createWithBaseData(const DataModelPtr& item);
    // A test item at the current hero's level (rarity -1: rolled).
    static DataModelPtr testCreate(int rarity);
    // The same for a slot type (-1: rolled) and a hero, whose class picks the category and
    // whose level the main value (no hero: level 1, the first category of the slot).
    static DataModelPtr testCreate(int rarity, int type, const DataModelPtr& hero);
    // A test drop chance: the item (not put in the bag) or null.
    static DataModelPtr checkItemDropTest(const DataModelPtr& enemy, float find);

  private:
    // The value of an extra slot (1..3) and its effect id.
    static int getExtraEffect(const DataModel& item, int slot);
    static double getExtraValue(const DataModel& item, int slot);
    // Sum of the extra values of one effect, in single precision.
    static float getExtraSum(const DataModelPtr& item, int id);
    // One stat of main and first sub-effect.
    static int getStatValue(const DataModelPtr& item, int id);
    // A uniformly chosen entry; the list must not be empty.
    static int pickIndex(const std::vector<int>& indices);
};
