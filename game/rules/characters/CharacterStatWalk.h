#pragma once
// How the stat rules visit a character record: its equipped items in slot order (empty slots
// skipped) and its buffs in the order of the "buff" map, with the map key read as the type
// (a buff is stored under the decimal text of its type, so key and "type" agree).
// Used by the CharacterDataStore stat files only; the battle runs these on every frame, so
// each walk reads the record once instead of looking every key up by name.
#include "game/data/DataModel.h"

#include <array>
#include <string>

class CharacterStatWalk
{
  public:
    // f(item) for the equipped items in slot order 0 ... 6; f must not change the record.
    template <typename F> static void forEachItem(const DataModelPtr& c, F&& f)
    {
        if (!c) {
            return;
        }
        std::array<const DataModelPtr*, 7> slots{};
        c->forEach([&slots](const std::string& key, const DataValuePtr& value) {
            int slot = slotIndex(key);
            if (slot >= 0 && value->isModel()) {
                slots[static_cast<size_t>(slot)] = &value->modelValue();
            }
        });
        for (const DataModelPtr* item : slots) {
            if (item) {
                f(*item);
            }
        }
    }

    // f(key, buff) for every buff record; the key is the decimal type the buff is stored under.
    template <typename F> static void forEachBuff(const DataModelPtr& c, F&& f)
    {
        DataModelPtr buffs = c ? c->getData("buff") : nullptr;
        if (!buffs) {
            return;
        }
        buffs->forEach([&f](const std::string& key, const DataValuePtr& value) {
            if (value->isModel()) {
                f(parseType(key), value->modelValue());
            }
        });
    }

    // The slot number of a key "slot_0" ... "slot_6", or -1.
    static int slotIndex(const std::string& key)
    {
        if (key.size() != 6 || key[5] < '0' || key[5] > '6' || key.compare(0, 5, "slot_") != 0) {
            return -1;
        }
        return key[5] - '0';
    }

    // The leading decimal number of a key ("12" gives 12); 0 when there is none.
    static int parseType(const std::string& key)
    {
        int type = 0;
        size_t i = 0;
        bool negative = !key.empty() && key[0] == '-';
        if (negative) {
            ++i;
        }
        for (; i < key.size() && key[i] >= '0' && key[i] <= '9' && type < 100000000; ++i) {
            type = type * 10 + (key[i] - '0');
        }
        return negative ? -type : type;
    }
};
