// Item catalogue and effects, stages, balance constants and resource tables.
#include "tools/content/ContentRequirements.h"
#include "tools/content/ContentValidator.h"

#include <map>
#include <sstream>

namespace {

// Walks the item, stage, balance and resource sections of the merged document and reports rows
// that break a rule or name an absent entry. A problem does not stop the run, so one pass can
// collect many. The position in this slot list is the item's type number, from 0 for weapon to 6
// for accessory. checkCatalogue gathers weapon categories in weaponCategories_ and checkBalance
// reads them, so the catalogue has to be checked first. checkStages collects the maps its dungeons
// use and hands them to checkMaps.
const char* kSlotSections[] = {"weapon", "armor", "helm", "boots", "glove", "shield", "accessory"};

// Leading zeros are refused because lookups elsewhere build the key with std::to_string: "-4"
// passes, while an entry keyed "-04" would not be found that way. When the result is false, number
// keeps its old value.
bool isNumberKey(const std::string& key, int& number)
{
    // Nine characters hold at most 999999999, which fits a 32-bit int, so std::stoi below cannot
    // go out of range.
    if (key.empty() || key.size() > 9)
        return false;
    // A lone "-" ends here because no digit follows the sign. A zero is refused only when more
    // digits follow it, so "0" itself passes.
    size_t start = key[0] == '-' ? 1 : 0;
    if (start == key.size() || (key.size() > start + 1 && key[start] == '0'))
        return false;
    for (size_t i = start; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return false;
    }
    number = std::stoi(key);
    return true;
}

// Splits a comma list such as "1,2,5" into numbers. An empty text gives an empty list, while an
// empty or non-numeric piece becomes 0 through atoi, so "1,,2" yields 1, 0, 2.
std::vector<int> parseCategories(const std::string& text)
{
    std::vector<int> categories;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
        categories.push_back(std::atoi(piece.c_str()));
    return categories;
}

} // namespace

// Works in two passes: the first checks the rows that exist, the second asks for each number from
// 1 to 89, since a walk over the rows cannot notice an absent one. Rows above 89 are checked but
// not demanded.
void ContentValidator::checkItemEffects()
{
    auto effects = doc_.getData("ItemData.ItemEffect");
    if (!effects)
        return;
    effects->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "ItemData.ItemEffect." + key;
        int id = 0;
        if (!value->isModel() || !isNumberKey(key, id)) {
            problem(path, "an effect definition is an object keyed by its effect number");
            return;
        }
        const auto& effect = *value->modelValue();
        if (effect.getInt("id") != id)
            problem(path + ".id", "must equal the entry's key " + key);
        requireText("IE_" + key, path);
        int slotType = effect.getInt("slot_type");
        if (slotType < 0 || slotType > 2)
            problem(path + ".slot_type", "must be 0, 1 or 2");
        if (effect.getDouble("min_value") > effect.getDouble("max_value"))
            problem(path + ".min_value", "is above max_value");
        int tier = effect.getInt("tier");
        if (tier < 1 || tier > 4)
            problem(path + ".tier", "tier must be 1 to 4");
        std::string param = effect.getString("effect_param");
        // Effects 65 to 89 refer to a skill only when effect_param2 is positive. Effect 70 with
        // effect_param2 3, for instance, needs effect_param to be a class skill id and a text
        // under "IESK_3".
        if (id >= 65 && id <= 89 && effect.getInt("effect_param2") > 0) {
            if (!hasClassSkill(param))
                problem(path + ".effect_param", "skill id \"" + param + "\" is in no class");
            requireText("IESK_" + std::to_string(effect.getInt("effect_param2")),
                        path + ".effect_param2");
        }
        if (id >= 49 && id <= 51 && !hasEnemyId(param))
            problem(path + ".effect_param", "enemy id \"" + param + "\" is not in EnemyData");
    });
    for (int id = 1; id <= 89; ++id) {
        if (!effects->getData(std::to_string(id)))
            problem("ItemData.ItemEffect", "effect " + std::to_string(id) + " is not defined");
    }
}

// A set is found by its negative code, and its members sit in the fields ef1 to ef20. Gaps between
// them are allowed, because an unused field is skipped instead of ending the loop.
void ContentValidator::checkEffectSets()
{
    auto sets = doc_.getData("ItemData.EffectSet");
    if (!sets)
        return;
    sets->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "ItemData.EffectSet." + key;
        int number = 0;
        // The order matters: number is only meaningful once isNumberKey has succeeded. Codes from
        // -3 up are refused because checkEffectCode looks for a set only at -4 and below.
        if (!value->isModel() || !isNumberKey(key, number) || number > -4) {
            problem(path, "an effect set is an object keyed by its slot code (-4 or below)");
            return;
        }
        int filled = 0;
        for (int i = 1; i <= 20; ++i) {
            int effect = value->modelValue()->getInt("ef" + std::to_string(i));
            if (effect <= 0)
                continue;
            // Counted before the lookup, so a set whose single effect is undefined is reported for
            // that effect and not also as empty.
            ++filled;
            requireEntry("ItemData.ItemEffect", std::to_string(effect),
                         path + ".ef" + std::to_string(i), "effect");
        }
        if (filled == 0)
            problem(path, "the set names no effect");
    });
}

// One signed number covers both tables: -4 and below names an effect set, a positive number names
// a single effect. Codes -3 to 0 name no entry and pass without a lookup.
void ContentValidator::checkEffectCode(int code, const std::string& path)
{
    if (code <= -4)
        requireEntry("ItemData.EffectSet", std::to_string(code), path, "effect set");
    else if (code > 0)
        requireEntry("ItemData.ItemEffect", std::to_string(code), path, "effect");
}

// Checks the seven slot sections row by row. Whether enough rows exist for each rarity and
// category is left to checkCatalogueCoverage, which looks at the catalogue as a whole.
void ContentValidator::checkCatalogue()
{
    // Maps a catalogue id to the path that used it first. It lives outside the section loop, so an
    // id shared by a weapon and a helm is caught too.
    std::map<std::string, std::string> ids;
    for (int type = 0; type < 7; ++type) {
        std::string sectionPath = std::string("ItemData.") + kSlotSections[type];
        auto items = doc_.getData(sectionPath);
        if (!items)
            continue;
        items->forEach([&](const std::string& key, const DataValuePtr& value) {
            std::string path = sectionPath + "." + key;
            if (!value->isModel()) {
                problem(path, "a catalogue entry must be an object");
                return;
            }
            const auto& item = *value->modelValue();
            std::string id = item.getString("id");
            if (id.empty())
                problem(path + ".id", "catalogue id missing");
            else if (!ids.emplace(id, path).second)
                problem(path + ".id", "catalogue id \"" + id + "\" also used by " + ids[id]);
            requireText(item.getString("name"), path + ".name");
            if (item.getString("image").empty())
                problem(path + ".image", "icon file name missing");
            // Rarity 0 is valid, so the fallback of -1 is what makes a missing field fail the
            // range test. The type test below uses it for the same reason, as weapons have type 0.
            int rarity = item.getInt("rarity", -1);
            if (rarity < 0 || rarity > 3)
                problem(path + ".rarity", "rarity must be 0 to 3");
            if (item.getInt("type", -1) != type)
                problem(path + ".type", "must be " + std::to_string(type) + " in this section");
            int category = item.getInt("category");
            requireText("ITC_" + std::to_string(category), path + ".category");
            // Remembered for checkBalance, which asks for a weapon balance row for each category
            // found here.
            if (type == 0)
                weaponCategories_.insert(category);
            int dtype = item.getInt("dtype");
            if (dtype < 0 || dtype > 2)
                problem(path + ".dtype", "drop gate must be 0, 1 or 2");
            for (const char* codeKey : {"sub1", "sub2", "ex1", "ex2", "ex3"})
                checkEffectCode(item.getInt(codeKey), path + "." + codeKey);
        });
    }
}

// Indexes all slot sections first, then tests slots and classes against that index. The index must
// be complete before either test, because a class may list categories from several sections.
void ContentValidator::checkCatalogueCoverage()
{
    // (type, rarity) -> categories present; (type, rarity) reachable by an early drop.
    std::map<std::pair<int, int>, std::set<int>> categories;
    std::set<std::pair<int, int>> earlyDrops;
    std::map<int, int> typeOfCategory;
    for (int type = 0; type < 7; ++type) {
        auto items = doc_.getData(std::string("ItemData.") + kSlotSections[type]);
        if (!items)
            continue;
        items->forEach([&](const std::string&, const DataValuePtr& value) {
            if (!value->isModel())
                return;
            const auto& item = *value->modelValue();
            int rarity = item.getInt("rarity");
            int category = item.getInt("category");
            categories[{type, rarity}].insert(category);
            // Holds one slot type per category. If two sections used the same category, the later
            // section in slot order would win.
            typeOfCategory[category] = type;
            if (item.getInt("dtype") == 0)
                earlyDrops.insert({type, rarity});
        });
    }
    for (int type = 0; type < 7; ++type) {
        for (int rarity = 0; rarity < 4; ++rarity) {
            std::string where = std::string("ItemData.") + kSlotSections[type];
            // Tests with count, which adds nothing to the map. A pair without any entry is
            // reported once, and the dtype test is reached only when entries of that rarity exist.
            if (!categories.count({type, rarity}))
                problem(where, "no entry of rarity " + std::to_string(rarity) +
                                   ": gacha and drop rolls of it find nothing");
            else if (!earlyDrops.count({type, rarity}))
                problem(where, "no entry of rarity " + std::to_string(rarity) +
                                   " with dtype 0: drops below item level 30 find nothing");
        }
    }
    auto classes = doc_.getData("CharacterData.ClassData");
    if (!classes)
        return;
    classes->forEach([&](const std::string& key, const DataValuePtr& value) {
        if (!value->isModel())
            return;
        std::string path = "CharacterData.ClassData." + key + ".equip_category";
        std::set<int> typesCovered;
        // An empty equip_category gives no categories, so nothing is covered and both slots
        // demanded below are reported.
        for (int category : parseCategories(value->modelValue()->getString("equip_category"))) {
            auto type = typeOfCategory.find(category);
            if (type == typeOfCategory.end()) {
                problem(path, "category " + std::to_string(category) + " has no catalogue entry");
                continue;
            }
            typesCovered.insert(type->second);
            for (int rarity = 0; rarity < 4; ++rarity) {
                // The brackets create an empty set for an unknown pair, so count gives 0 and the
                // gap is reported. This has to follow the slot loop above, which relies on absent
                // pairs staying absent.
                if (!categories[{type->second, rarity}].count(category))
                    problem(path, "category " + std::to_string(category) +
                                      " has no entry of rarity " + std::to_string(rarity));
            }
        }
        // Weapon and armor are the only slots a class must be able to equip. Types 2 to 6 may stay
        // uncovered.
        for (int type : {0, 1}) {
            if (!typesCovered.count(type))
                problem(path, std::string("no category of slot \"") + kSlotSections[type] +
                                  "\": the starting equipment would be missing");
        }
    });
}

// Counts the unbroken run of dungeons first, then judges each key against it, and ends with
// checkMaps, which needs the maps of all dungeons that were checked.
void ContentValidator::checkStages()
{
    auto stages = doc_.getData("Stage.Stage");
    if (!stages)
        return;
    int count = 0;
    // Stops at the first absent number. With dungeons 1, 2 and 4 the count is 2, so key 4 is
    // reported below with dungeon 3 as the gap.
    while (stages->getData(std::to_string(count + 1)))
        ++count;
    if (count == 0)
        problem("Stage.Stage", "no dungeon 1");
    if (count > 98)
        problem("Stage.Stage", "at most 98 dungeons are read");
    std::set<int> mapsUsed;
    std::map<std::string, std::string> ids;
    stages->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "Stage.Stage." + key;
        int number = 0;
        if (!isNumberKey(key, number) || number < 1) {
            problem(path, "dungeons are numbered from 1");
            return;
        }
        // Returning here also keeps the dungeon's map out of mapsUsed, so a map used only behind a
        // gap is reported as having no dungeons.
        if (number > count) {
            problem(path, "list gap: dungeon " + std::to_string(count + 1) +
                              " is missing, so this one is never read");
            return;
        }
        if (!value->isModel()) {
            problem(path, "a dungeon must be an object");
            return;
        }
        std::string id = value->modelValue()->getString("id");
        if (id.empty() || id == "0")
            problem(path + ".id", "dungeon id missing");
        else if (!ids.emplace(id, path).second)
            problem(path + ".id", "dungeon id " + id + " also used by " + ids[id]);
        checkDungeon(path, *value->modelValue(), mapsUsed);
    });
    checkMaps(mapsUsed);
}

// Adds the dungeon's map to mapsUsed even when that map is not defined, and checks the fields that
// point to chapters, enemies and music.
void ContentValidator::checkDungeon(const std::string& path, const DataModel& dungeon,
                                    std::set<int>& mapsUsed)
{
    requireText(dungeon.getString("name"), path + ".name");
    if (!dungeon.getString("sub_name").empty())
        requireText(dungeon.getString("sub_name"), path + ".sub_name");
    int map = dungeon.getInt("map");
    mapsUsed.insert(map);
    requireEntry("Stage.Map", std::to_string(map), path + ".map", "map");
    if (dungeon.getInt("floor") < 4)
        problem(path + ".floor", "a dungeon needs at least 4 floors (one per chapter boss)");
    auto range = [&](const char* lo, const char* hi, int min, int max) {
        int a = dungeon.getInt(lo), b = dungeon.getInt(hi);
        // These three tests together keep both ends inside the limits: for 1 to 200, the pair 50
        // and 40 fails because it falls, and 150 and 210 because it ends too high. A problem is
        // filed under the lower field.
        if (a < min || b > max || a > b)
            problem(path + "." + lo, std::string(lo) + " and " + hi + " must rise within " +
                                         std::to_string(min) + " to " + std::to_string(max));
    };
    range("lv_min_normal", "lv_max_normal", 1, 200);
    range("en_min", "en_max", 1, 11);
    range("tier_min", "tier_max", 1, 4);
    int chapters = 0;
    // Reads ch1, ch2 and so on until a field is empty or names an unknown chapter. The loop has no
    // upper limit, so a fifth chapter is counted and fails the test for four. An unknown ch3 gives
    // two reports: the chapter itself and a count of 2.
    while (true) {
        std::string key = "ch" + std::to_string(chapters + 1);
        std::string chapter = dungeon.getString(key);
        if (chapter.empty())
            break;
        if (!hasEntry("Stage.Chapter", chapter)) {
            problem(path + "." + key, "chapter \"" + chapter + "\" is not in Stage.Chapter");
            break;
        }
        ++chapters;
    }
    if (chapters != 4)
        problem(path, "a dungeon needs exactly 4 chapters, found " + std::to_string(chapters));
    int mask = dungeon.getInt("btflag");
    bool fielded = false;
    if (auto enemies = doc_.getData("CharacterData.EnemyData")) {
        enemies->forEach([&](const std::string&, const DataValuePtr& value) {
            // Groups are bit masks and one shared bit is enough: group 6 matches mask 4 but not
            // mask 1. A btflag of 0 matches no enemy and is therefore reported. The enemy's tier
            // may not exceed tier_min, the lowest tier the dungeon allows.
            if (value->isModel() && (value->modelValue()->getInt("group") & mask) &&
                value->modelValue()->getInt("tier") <= dungeon.getInt("tier_min"))
                fielded = true;
        });
    }
    if (!fielded)
        problem(path + ".btflag", "no enemy of the first floor's tiers shares these group bits");
    for (const char* adj : {"gold_adj", "score_adj"}) {
        // An absent factor is accepted, which is why its presence is tested before its value.
        if (dungeon.has(adj) && dungeon.getDouble(adj) < 1.0)
            problem(path + "." + adj, "factor below 1 is read as 1");
    }
    for (const char* music : {"bgm", "boss_bgm", "last_boss_bgm"}) {
        std::string key = dungeon.getString(music);
        // Only last_boss_bgm may be left empty; the other two are looked up even then. The
        // std::string makes the comparison look at the text, as two const char pointers would
        // compare addresses.
        if (!key.empty() || std::string(music) != "last_boss_bgm")
            requireEntry("Resources.BGM", key, path + "." + music, "music");
    }
    if (dungeon.getString("bg").empty())
        problem(path + ".bg", "background image missing");
}

// Chapters are checked before the early return for a missing map table, so their problems are
// reported in either case.
void ContentValidator::checkMaps(const std::set<int>& mapsUsed)
{
    auto maps = doc_.getData("Stage.Map");
    auto chapters = doc_.getData("Stage.Chapter");
    if (chapters) {
        chapters->forEach([&](const std::string& key, const DataValuePtr& value) {
            std::string path = "Stage.Chapter." + key;
            if (!value->isModel()) {
                problem(path, "a chapter must be an object");
                return;
            }
            requireText(value->modelValue()->getString("name"), path + ".name");
            std::string boss = value->modelValue()->getString("boss");
            // An unknown boss is reported once, because the boss bits are tested only when the
            // enemy exists.
            if (!hasEnemyId(boss))
                problem(path + ".boss", "boss \"" + boss + "\" is not in EnemyData");
            else if (!isBossRow(boss))
                problem(path + ".boss",
                        "enemy \"" + boss + "\" has neither boss bit (option 1 or 128)");
        });
    }
    if (!maps)
        return;
    maps->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "Stage.Map." + key;
        int id = 0;
        if (!value->isModel() || !isNumberKey(key, id)) {
            problem(path, "a map is an object keyed by its id");
            return;
        }
        if (value->modelValue()->getInt("id") != id)
            problem(path + ".id", "must equal the entry's key " + key);
        requireText(value->modelValue()->getString("name"), path + ".name");
        // Applies to ranking maps as well, so maps 100 to 103 need dungeons too.
        if (!mapsUsed.count(id))
            problem(path, "map without dungeons");
        bool rank = value->modelValue()->getInt("is_rank") == 1;
        // Fails in both directions: map 100 without the flag is reported, and so is map 5 with it.
        if (rank != (id >= 100))
            problem(path + ".is_rank", "maps 100 and above are the ranking maps, the others not");
    });
    for (int id = 100; id <= 103; ++id) {
        if (!maps->getData(std::to_string(id)))
            problem("Stage.Map", "ranking map " + std::to_string(id) + " is missing");
    }
}

// Goes through the names listed in ContentRequirements and looks each one up, so a name added
// there is demanded here without further change. Extra rows in the balance sections are not
// examined.
void ContentValidator::checkBalance()
{
    auto requireValue = [&](const std::string& sectionPath, const std::string& name) {
        auto entry = doc_.getData(sectionPath + "." + name);
        if (!entry)
            problem(sectionPath, "constant \"" + name + "\" is missing");
        else if (!entry->get("value") || entry->get("value")->isString())
            problem(sectionPath + "." + name + ".value", "a constant needs a number \"value\"");
    };
    for (const auto& name : ContentRequirements::gameBalanceNames())
        requireValue("BalanceData.GameBalance", name);
    for (const auto& name : ContentRequirements::battleBalanceNames())
        requireValue("BalanceData.BattleBalance", name);
    for (const auto& name : ContentRequirements::expNames())
        requireValue("BalanceData.Exp", name);
    for (const auto& row : ContentRequirements::growRows()) {
        std::string path = "BalanceData.GrowData." + row;
        auto grow = doc_.getData(path);
        if (!grow) {
            problem("BalanceData.GrowData", "growth row \"" + row + "\" is missing");
            continue;
        }
        // Both kinds of growth row share atup and dfup. The "hero" row adds hpup, while every
        // other row needs four further factors instead.
        std::vector<std::string> keys = {"atup", "dfup"};
        if (row == "hero")
            keys.push_back("hpup");
        else
            keys.insert(keys.end(), {"dc", "boss_rate", "boss_at_rate", "elite_rate"});
        for (const auto& key : keys) {
            if (grow->getDouble(key) <= 0)
                problem(path + "." + key, "must be a positive number");
        }
    }
    for (const auto& entry : ContentRequirements::rewardEntries())
        requireEntry("BalanceData.Reward", entry, "BalanceData.Reward", "reward");
    for (const auto& entry : ContentRequirements::shopEntries()) {
        std::string path = "BalanceData.Shop." + entry;
        auto shop = doc_.getData(path);
        if (!shop) {
            problem("BalanceData.Shop", "shop entry \"" + entry + "\" is missing");
            continue;
        }
        // The missing field is tested first so that it gets its own message and is not mistaken
        // for a price of 0.
        if (!shop->get("cost", true))
            problem(path + ".cost", "price missing");
        else if (shop->getInt("cost") < 0)
            problem(path + ".cost", "negative price " + std::to_string(shop->getInt("cost")));
        else if (shop->getInt("cost") == 0)
            problem(path + ".cost", "a price of 0 gives the entry away");
        // The rule applies to any entry whose name contains "gacha". A range of 5 to 3 fails the
        // second half of the test, and 0 to 10 the first.
        if (entry.find("gacha") != std::string::npos &&
            (shop->getInt("min_level") < 1 ||
             shop->getInt("max_level") < shop->getInt("min_level")))
            problem(path, "a gacha entry needs min_level >= 1 and max_level >= min_level");
    }
    // Empty unless checkCatalogue has run before, in which case this loop would ask for nothing.
    for (int category : weaponCategories_)
        requireEntry("BalanceData.WeaponBalance", std::to_string(category),
                     "BalanceData.WeaponBalance", "weapon balance row for category");
}

// Checks the rows that are present first, then the names that ContentRequirements demands. A
// demanded row that names no file is thus reported by the first part, although its lookup
// succeeds.
void ContentValidator::checkResources()
{
    auto checkFiles = [&](const std::string& sectionPath, std::vector<std::string> fileKeys) {
        auto table = doc_.getData(sectionPath);
        if (!table)
            return;
        table->forEach([&](const std::string& key, const DataValuePtr& value) {
            // One filled field is enough, so a sound with only file3 passes. A row that is not an
            // object leaves this false and is reported as well.
            bool any = false;
            if (value->isModel()) {
                for (const auto& fileKey : fileKeys)
                    any = any || !value->modelValue()->getString(fileKey).empty();
            }
            if (!any)
                problem(sectionPath + "." + key, "names no file");
        });
    };
    checkFiles("Resources.BGM", {"file"});
    checkFiles("Resources.SE", {"file", "file2", "file3"});
    checkFiles("Resources.icon", {"file"});
    for (const auto& key : ContentRequirements::musicKeys())
        requireEntry("Resources.BGM", key, "Resources.BGM", "music");
    for (const auto& name : ContentRequirements::soundNames())
        requireEntry("Resources.SE", name, "Resources.SE", "sound");
    for (const auto& name : ContentRequirements::iconKeys())
        requireEntry("Resources.icon", name, "Resources.icon", "icon");
    if (auto icons = doc_.getData("Resources.icon")) {
        icons->forEach([&](const std::string& key, const DataValuePtr& value) {
            if (!value->isModel())
                return;
            int type = value->modelValue()->getInt("type");
            if (type != 1 && type != 2)
                problem("Resources.icon." + key + ".type",
                        "icon type must be 1 (cut) or 2 (whole)");
            // Only type 1 needs a size, and both sides must be positive: a width of 32 with a
            // height of 0 is reported.
            if (type == 1 &&
                (value->modelValue()->getInt("w") <= 0 || value->modelValue()->getInt("h") <= 0))
                problem("Resources.icon." + key, "a cut icon needs w and h");
        });
    }
    // A missing ad unit and one with an empty test id give the same message.
    for (const auto& unit : ContentRequirements::adUnits()) {
        auto model = doc_.getData("Resources.ad." + unit);
        if (!model || model->getString("test_id_android").empty())
            problem("Resources.ad", "ad unit \"" + unit + "\" needs test_id_android");
    }
}
