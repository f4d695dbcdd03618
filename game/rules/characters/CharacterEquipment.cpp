// Equipment slots, equipping, the strongest-equipment command and the detail view's lines.
#include "game/rules/characters/CharacterDataStore.h"

#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterStatWalk.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"

#include <cstdio>

namespace {

// The stat walk only recognises keys of exactly six characters ending in 0 to 6, such as "slot_5".
// A key built from another number would be stored but not counted, so callers check the range
// before they write.
std::string slotKey(int type)
{
    return "slot_" + std::to_string(type);
}

std::string text(const char* key)
{
    return GameContext::getInstance().getLanguage(key);
}

std::string format(const char* pattern, const std::string& label, double value)
{
    // snprintf cuts at the buffer size and still terminates the text, so an overlong label
    // shortens the line. The value stands after the label and is the first thing lost.
    char line[256];
    std::snprintf(line, sizeof line, pattern, label.c_str(), value);
    return line;
}

// Separate from format because a %d pattern must be given an int; passing a double there would be
// undefined.
std::string formatInt(const char* pattern, const std::string& label, int value)
{
    char line[256];
    std::snprintf(line, sizeof line, pattern, label.c_str(), value);
    return line;
}

// The strongest candidate of one slot type (see setSaikyoEquipment), or null.
DataModelPtr strongest(const std::vector<DataModelPtr>& candidates, int heroLevel)
{
    // The best starts as null with a value of 0, no extras and no sub effect, and a candidate must
    // beat that. An item that has none of the three is not chosen, and a list of only such items
    // gives null.
    DataModelPtr best;
    double bestValue = 0.0;
    int bestExtra = 0;
    int bestSub = 0;
    for (const DataModelPtr& item : candidates) {
        // The level limit also applies to the item already worn. If the hero is below its level it
        // drops out, and a weaker item can take its slot.
        if (!item || ItemDataStore::getRequiredLevel(item) > heroLevel) {
            continue;
        }
        double value = ItemDataStore::getMainEffectValue(item);
        int extra = ItemDataStore::getExtraCount(item);
        int sub = ItemDataStore::getSubEffectType(item);
        // On an equal main value a candidate wins with more extra effects, or with as many and
        // a sub effect type number above the best's 0/1 sub flag. The flag, not the type, is
        // what is remembered, so a sub effect of type 2 or more beats an item with type 1.
        bool better =
            value > bestValue ||
            (value == bestValue && (extra > bestExtra || (extra == bestExtra && sub > bestSub)));
        // A full tie keeps the earlier candidate when the sub effect type is 0 or 1. With type 2
        // or more the later one wins, since 2 is compared with the stored flag 1.
        if (better) {
            best = item;
            bestValue = value;
            bestExtra = extra;
            bestSub = sub != 0 ? 1 : 0;
        }
    }
    return best;
}

} // namespace

// Empty slots are skipped, so an index in this list is not a slot type. Use getEquipSlotData where
// the position matters.
std::vector<DataModelPtr> CharacterDataStore::getEquipItemList(const DataModelPtr& c)
{
    std::vector<DataModelPtr> items;
    CharacterStatWalk::forEachItem(c,
                                   [&items](const DataModelPtr& item) { items.push_back(item); });
    return items;
}

DataModelPtr CharacterDataStore::getEquipItemAtType(const DataModelPtr& c, int type)
{
    if (!c || type < 0 || type >= kSlotCount) {
        return nullptr;
    }
    return c->getData(slotKey(type));
}

// Gives kSlotCount entries with the index equal to the slot type, even for a null character. The
// placeholders exist only in the returned list and are not written to the record.
std::vector<DataModelPtr> CharacterDataStore::getEquipSlotData(const DataModelPtr& c)
{
    std::vector<DataModelPtr> slots;
    for (int type = 0; type < kSlotCount; ++type) {
        DataModelPtr item = getEquipItemAtType(c, type);
        slots.push_back(item ? item : ItemDataStore::createEmptySlotItem(type));
    }
    return slots;
}

void CharacterDataStore::equipItem(const DataModelPtr& c, const DataModelPtr& item)
{
    if (!c || !item) {
        return;
    }
    int type = item->getInt("type");
    // An item of a type without a slot would never be shown or counted; leave it in the bag.
    if (type < 0 || type >= kSlotCount) {
        return;
    }
    c->setData(item, slotKey(type));
    // Comes after the item is stored, so that getMaxHP is read with the new item in its slot.
    // Equipping therefore also refills the character's HP.
    fullRecovery(c);
}

void CharacterDataStore::fullRecovery(const DataModelPtr& c)
{
    if (!c) {
        return;
    }
    int maxHP = getMaxHP(c);
    c->setInt(maxHP, "hp");
    c->setInt(maxHP, "maxhp");
}

// Handles one slot type at a time: gathers the worn item and the bag items that fit the class,
// lets strongest choose, and equips the winner. A slot without a winner is left as it is.
void CharacterDataStore::setSaikyoEquipment(const DataModelPtr& hero)
{
    if (!hero) {
        return;
    }
    std::vector<int> categories = getEquipCategory(hero->getString("class"));
    int level = hero->getInt("level");
    for (int type = 0; type < kSlotCount; ++type) {
        std::vector<DataModelPtr> candidates;
        // The worn item goes in first, so that a bag item which merely equals it does not normally
        // replace it.
        if (DataModelPtr equipped = getEquipItemAtType(hero, type)) {
            candidates.push_back(equipped);
        }
        for (const DataModelPtr& item : ItemDataStore::getEmptyEquipItem(type, categories, false)) {
            candidates.push_back(item);
        }
        if (DataModelPtr best = strongest(candidates, level)) {
            // Runs even when the worn item wins, so the HP refill happens in that case too.
            equipItem(hero, best);
        }
    }
}

std::string CharacterDataStore::getEquipShieldFile(const DataModelPtr& c)
{
    // Slot type 5 is where the shield is looked up; an empty slot or a null character gives an
    // empty path.
    DataModelPtr shield = getEquipItemAtType(c, 5);
    return shield ? "res/icon/" + shield->getString("image") : std::string();
}

// Gives 15 lines in a fixed order: level, HP, three whole-number stats, four percentages and six
// resistances. A null character gives no lines.
std::vector<std::string> CharacterDataStore::getHeroDetailText(const DataModelPtr& c)
{
    std::vector<std::string> lines;
    if (!c) {
        return lines;
    }
    lines.push_back("Lv." + std::to_string(c->getInt("level")));
    lines.push_back("HP " + std::to_string(getMaxHP(c)));
    lines.push_back(formatInt("%s %d", text("STAT_ATK"), getAttack(c)));
    lines.push_back(formatInt("%s %d", text("STAT_DEF"), getArmor(c)));
    lines.push_back(formatInt("%s %d", text("STAT_SPD"), getSpeed(c)));
    // The four rates come in different scales. The guard rate is printed as it is, the guard value
    // and critical damage are fractions (0.25 prints as 25.0%), and the critical rate is in
    // hundredths of a percent (1250 prints as 12.5%).
    lines.push_back(format("%s %.01f%%", text("STAT_GD_RATE"), getGuardRate(c)));
    lines.push_back(format("%s %.01f%%", text("STAT_GD_VALUE"), getGuardValue(c) * 100.0f));
    lines.push_back(format("%s %.01f%%", text("STAT_CRT_RATE"), getCriticalChanceRate(c) / 100.0f));
    lines.push_back(
        format("%s %.01f%%", text("STAT_CRT_VALUE"), getCriticalDamageRate(c) * 100.0f));
    // Resistances in the order fire, water, wind, earth, holy, dark.
    static constexpr int kElements[] = {1, 2, 4, 3, 5, 6};
    // Labels run from IE_21 to IE_26 while the element numbers follow the table, so the third line
    // pairs IE_23 with element 4 and the fourth IE_24 with element 3. The two orders must be
    // changed together.
    for (int i = 0; i < 6; ++i) {
        std::string label = text(("IE_" + std::to_string(21 + i)).c_str());
        char value[64];
        std::snprintf(value, sizeof value, "%.1f",
                      static_cast<double>(getResistElement(c, kElements[i])));
        lines.push_back(BaseUtility::replace(label, "$VALUE.1$", value));
    }
    return lines;
}
