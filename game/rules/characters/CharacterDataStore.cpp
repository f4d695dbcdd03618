// The class, image and enemy tables, hero creation, names, starting equipment and the small
// record helpers of the character rules.
#include "game/rules/characters/CharacterDataStore.h"

#include "engine/base/Random.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/MasterDataWatch.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <cstdlib>

namespace {

// The rows copied from the master data, kept with the watch that tells which document they came
// from, so that one check covers the three tables.
struct Tables
{
    std::vector<CharacterDataStore::ClassInfoData> classes;
    std::vector<CharacterDataStore::ImageInfoData> images;
    std::vector<CharacterDataStore::enemyst> enemies;
    MasterDataWatch watch;
};

// Gives the tables without checking their age. initData has to use this one: tables() itself calls
// initData, so going through it there could recurse.
Tables& storage()
{
    static Tables instance;
    return instance;
}

// The tables, rebuilt first when GameContext holds other master data than they came from.
Tables& tables()
{
    // The reference stays good across the rebuild, because initData refills this same object in
    // place.
    Tables& t = storage();
    if (t.watch.changed()) {
        CharacterDataStore::initData(GameContext::getInstance().getMasterData());
    }
    return t;
}

// Comma-separated decimal numbers; a piece that is no number gives 0, an empty text none.
std::vector<int> parseCategories(const std::string& text)
{
    std::vector<int> categories;
    if (text.empty()) {
        return categories;
    }
    // "1,,3" gives 1, 0, 3, since the empty piece reads as 0. "1,2," gives just 1, 2: after the
    // last comma start equals the text size and the loop ends.
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string::npos ? text.size() : comma;
        categories.push_back(std::atoi(text.substr(start, end - start).c_str()));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return categories;
}

// Calls f(row) for every model entry of the section in key order.
template <typename F> void forEachRow(const DataModelPtr& master, const char* path, F&& f)
{
    // Without a document or section f is not called, which leaves the table being filled empty.
    DataModelPtr section = master ? master->getData(path) : nullptr;
    if (!section) {
        return;
    }
    section->forEach([&f](std::string_view, const DataValuePtr& value) {
        if (value->isModel()) {
            f(*value->modelValue());
        }
    });
}

CharacterDataStore::enemyst readEnemy(const DataModel& row)
{
    CharacterDataStore::enemyst enemy;
    enemy.id = row.getString("id");
    enemy.name = row.getString("name");
    enemy.image = row.getString("imageid");
    enemy.hp_adjust = row.getInt("hp");
    enemy.speed_lv = row.getInt("speed");
    enemy.tier = row.getInt("tier");
    enemy.group = row.getInt("group");
    enemy.option = row.getInt("option");
    enemy.skill_n = row.getString("skill_n");
    enemy.skill_s = row.getString("skill_s");
    enemy.skill_p = row.getString("skill_p");
    enemy.tribe = row.getString("tribe");
    enemy.atk_adjust = static_cast<float>(row.getDouble("atk_adj"));
    enemy.def_adjust = static_cast<float>(row.getDouble("def_adj"));
    return enemy;
}

// Finds the raw master row, needed for keys that ClassInfoData does not carry, such as
// "random_name" and the sex of each look. It searches by the entry's key in the section, while
// getClassInfo compares the "id" field, so both find the same class only where key and "id" agree.
DataModelPtr classEntry(const std::string& classId)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr classes = master ? master->getData("CharacterData.ClassData") : nullptr;
    DataValuePtr entry = classes ? classes->get(classId, true) : nullptr;
    return entry && entry->isModel() ? entry->modelValue() : nullptr;
}

} // namespace

void CharacterDataStore::initData(const DataModelPtr& masterData)
{
    Tables& t = storage();
    // Records the source of the rows, which tables() relies on to decide whether a look-up needs a
    // rebuild.
    t.watch.markBuiltFrom(masterData);
    t.enemies.clear();
    t.images.clear();
    t.classes.clear();
    // Rows are appended in the order the section is walked, and an enemy's index is its position
    // here, so that order decides which enemy an index means.
    forEachRow(masterData, "CharacterData.EnemyData",
               [&t](const DataModel& row) { t.enemies.push_back(readEnemy(row)); });
    forEachRow(masterData, "CharacterData.ImageData", [&t](const DataModel& row) {
        // The values follow the member order of ImageInfoData. Swapping offx, offy or type would
        // still compile, so change the struct and this list together.
        t.images.push_back({row.getString("id"), row.getString("img"), row.getInt("offx"),
                            row.getInt("offy"), row.getInt("type")});
    });
    forEachRow(masterData, "CharacterData.ClassData", [&t](const DataModel& row) {
        t.classes.push_back({row.getString("id"), row.getString("name"), row.getString("imageid"),
                             row.getString("imageid2"), row.getString("imageid3"),
                             parseCategories(row.getString("equip_category")),
                             row.getString("help")});
    });
    resetExpTable();
}

const std::vector<CharacterDataStore::ClassInfoData>& CharacterDataStore::getClassTable()
{
    return tables().classes;
}

const std::vector<CharacterDataStore::ImageInfoData>& CharacterDataStore::getImageTable()
{
    return tables().images;
}

const std::vector<CharacterDataStore::enemyst>& CharacterDataStore::getEnemyTable()
{
    return tables().enemies;
}

// The pointer leads into the table's vector and dies when initData refills it, which a later
// look-up can trigger. Copy what is needed instead of storing the pointer.
const CharacterDataStore::ClassInfoData*
CharacterDataStore::getClassInfo(const std::string& classId)
{
    for (const ClassInfoData& row : tables().classes) {
        if (row.id == classId) {
            return &row;
        }
    }
    return nullptr;
}

const CharacterDataStore::ImageInfoData*
CharacterDataStore::getImageInfo(const std::string& imageId)
{
    // A row without an "id" is stored with the empty id, so an empty search could otherwise match
    // it.
    if (imageId.empty()) {
        return nullptr;
    }
    for (const ImageInfoData& row : tables().images) {
        if (row.id == imageId) {
            return &row;
        }
    }
    return nullptr;
}

bool CharacterDataStore::getChipViewSpec(const std::string& imageId, ChipViewSpec& spec)
{
    const ImageInfoData* row = getImageInfo(imageId);
    if (!row || row->type < 0 || row->type > 3) {
        return false;
    }
    // Reset so that a spec used before keeps no offsets or frame size from another look. On
    // failure the function has already returned and the caller's spec is unchanged.
    spec = ChipViewSpec();
    switch (row->type) {
    case 0:
        spec.kind = ChipViewSpec::Kind::Single;
        spec.file = "res/sample/" + row->img;
        break;
    case 1:
    case 2:
        spec.kind = ChipViewSpec::Kind::Multi;
        spec.file = "res/char/" + row->img;
        spec.offx = static_cast<float>(row->offx);
        spec.offy = static_cast<float>(row->offy);
        spec.pattern = row->type;
        spec.frameWidth = row->type == 1 ? 24 : 32;
        spec.frameHeight = row->type == 1 ? 32 : 48;
        break;
    // The range check above leaves only type 3 for this branch. Here offx is an index rather than
    // a pixel offset, and the frame size stays at its default.
    default:
        spec.kind = ChipViewSpec::Kind::Monster;
        spec.file = "res/char/" + row->img;
        spec.monsterIndex = row->offx;
        break;
    }
    return true;
}

std::vector<std::string> CharacterDataStore::getClassIdList()
{
    std::vector<std::string> ids;
    for (const ClassInfoData& row : tables().classes) {
        ids.push_back(row.id);
    }
    return ids;
}

// More than a look-up: each hero is built by createClass, which draws a random name and takes a
// fresh uid, so repeated calls give different records.
std::vector<DataModelPtr> CharacterDataStore::getClassList()
{
    std::vector<DataModelPtr> list;
    for (const std::string& id : getClassIdList()) {
        if (DataModelPtr hero = createClass(id, 1)) {
            list.push_back(hero);
        }
    }
    return list;
}

std::string CharacterDataStore::getClassName(const std::string& classId)
{
    const ClassInfoData* row = getClassInfo(classId);
    return row ? GameContext::getInstance().getLanguage(row->name) : classId;
}

std::vector<int> CharacterDataStore::getEquipCategory(const std::string& classId)
{
    const ClassInfoData* row = getClassInfo(classId);
    return row ? row->equip_category : std::vector<int>();
}

std::vector<std::string> CharacterDataStore::getClassImageList(const std::string& classId)
{
    std::vector<std::string> looks;
    DataModelPtr entry = classEntry(classId);
    if (!entry) {
        return looks;
    }
    for (const char* key : {"imageid", "imageid2", "imageid3"}) {
        std::string look = entry->getString(key);
        if (!look.empty()) {
            looks.push_back(look);
        }
    }
    return looks;
}

std::string CharacterDataStore::getCharacterName(const std::string& classId,
                                                 const std::string& imageId)
{
    DataModelPtr entry = classId.empty() || imageId.empty() ? nullptr : classEntry(classId);
    if (!entry) {
        return "";
    }
    static constexpr const char* kLooks[] = {"imageid", "imageid2", "imageid3"};
    static constexpr const char* kSexes[] = {"image1sex", "image2sex", "image3sex"};
    // Stays 1 when no look matches; a matching look without a sex key also gives 1. Any value but
    // 2 ends in "M".
    int sex = 1;
    for (int i = 0; i < 3; ++i) {
        if (entry->getString(kLooks[i]) == imageId) {
            sex = entry->getInt(kSexes[i], 1);
            break;
        }
    }
    int variant = Random::getInstance().nextInt(1, 2);
    // With "random_name" "abc", a draw of 2 and sex 2 the key is "abc2_F".
    std::string key =
        entry->getString("random_name") + std::to_string(variant) + "_" + (sex == 2 ? "F" : "M");
    return GameContext::getInstance().getLanguage(key);
}

DataModelPtr CharacterDataStore::createClass(const std::string& classId, int level)
{
    const ClassInfoData* row = getClassInfo(classId);
    if (!row) {
        return nullptr;
    }
    // Copied so that nothing further down depends on row, whose storage is replaced if the tables
    // are rebuilt.
    const std::string imageId = row->imageid;
    const std::string help = row->help;
    DataModelPtr hero = DataModel::create();
    // One value fills the three HP keys, so the hero starts at full health for its level, before
    // equipment is counted.
    int hp = getStatsHeroBaseHP(level, true);
    hero->setInt(hp, "base_hp");
    hero->setInt(hp, "hp");
    hero->setInt(hp, "maxhp");
    hero->setString(getCharacterName(classId, imageId), "name");
    fillLevelValues(hero, level);
    hero->setInt(level, "level");
    hero->setString(imageId, "image_info");
    hero->setInt(1, "is_recovery");
    hero->setInt(1, "is_hero");
    hero->setString(classId, "class");
    hero->setInt(getExpTable(level), "next_exp");
    hero->setInt(0, "skill_point");
    hero->setInt(GameContext::getInstance().getPool().getUniqueHeroID(), "uid");
    hero->setString(help, "help");
    return hero;
}

// Reads "class" and "level" from the record, so both must be set before the call. A type for which
// no item can be made is passed over and its slot stays as it was.
void CharacterDataStore::createCharacterEquip(const DataModelPtr& hero, int rarity,
                                              bool addToInventory)
{
    if (!hero) {
        return;
    }
    std::vector<int> categories = getEquipCategory(hero->getString("class"));
    for (int type : ItemDataStore::getEquipTypes()) {
        // Types 0 and 1 are the weapon and the armor; the other slots are not filled here.
        if (type >= 2) {
            continue;
        }
        DataModelPtr item =
            ItemDataStore::itemCreateDetail(hero->getInt("level"), rarity, type, categories);
        if (!item) {
            continue;
        }
        equipItem(hero, item);
        if (addToInventory) {
            GameContext::getInstance().getPool().addItem(item);
        }
    }
}

// A null hero gives an empty model rather than null, so the result can be used without a check.
DataModelPtr CharacterDataStore::createTrimHero(const DataModelPtr& hero)
{
    DataModelPtr trimmed = DataModel::create();
    if (!hero) {
        return trimmed;
    }
    for (const char* key : {"class", "image_info", "name", "level"}) {
        trimmed->setString(hero->getString(key), key);
    }
    if (DataModelPtr weapon = hero->getData("slot_0")) {
        // A new model takes just the two keys, which keeps the weapon's other values out of the
        // reduced record.
        DataModelPtr slot = DataModel::create();
        slot->setString(weapon->getString("image"), "image");
        slot->setString(weapon->getString("category"), "category");
        trimmed->setData(slot, "slot_0");
    }
    return trimmed;
}

// A boss of tier 4 gives 4, of tier 3 gives 3, of a lower tier 2. Others give 2 from tier 3 up,
// else 1, which is also the answer for null.
int CharacterDataStore::getDispSize(const DataModelPtr& c)
{
    int tier = c ? c->getInt("tier") : 0;
    if (CharUtil::isBoss(c)) {
        return tier == 4 ? 4 : tier == 3 ? 3 : 2;
    }
    return tier > 2 ? 2 : 1;
}

// The position in the list is the slot number, which equals the item type stored there. The length
// has to match kSlotCount.
const std::vector<std::string>& CharacterDataStore::itemSlotKeys()
{
    static const std::vector<std::string> keys = {"slot_0", "slot_1", "slot_2", "slot_3",
                                                  "slot_4", "slot_5", "slot_6"};
    return keys;
}

// Six entries but five different keys, so the size is not the number of values refreshed.
const std::vector<std::string>& CharacterDataStore::glowParamNames()
{
    static const std::vector<std::string> names = {"base_hp",     "maxhp",      "speed",
                                                   "base_attack", "base_armor", "speed"};
    return names;
}
