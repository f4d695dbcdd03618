#pragma once
// How the stat rules visit a character record: its equipped items in slot order (empty slots
// skipped) and its buffs in the order of the "buff" map, with the map key read as the type
// (a buff is stored under the decimal text of its type, so key and "type" agree).
// Used by the CharacterDataStore stat files only; the battle runs these on every frame, so
// each walk reads the record once instead of looking every key up by name.
#include "game/data/DataModel.h"
#include "game/rules/FieldValue.h"
#include "game/data/KeyText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CharacterStatWalk
{
  public:
    // The parts of a character record a stat reads, found in one walk of the record: the
    // equipped items, the "buff" and "skill" maps, the "class" and the value of one more key
    // the caller names. Pointers into the record: valid while it is alive and unchanged.
    struct Parts
    {
        std::array<const DataModelPtr*, 7> slots{};
        const DataValuePtr* buff = nullptr;
        const DataValuePtr* skill = nullptr;
        const DataValuePtr* cls = nullptr;
        const DataValuePtr* named = nullptr;

        // The "buff" or "skill" map, null when missing or not a map (as getData answers).
        static const DataModelPtr& model(const DataValuePtr* value)
        {
            static const DataModelPtr kNone;
            return value ? (*value)->modelValue() : kNone;
        }
        // The named key's value as getInt answers it (0 when missing).
        int namedInt() const { return FieldValue::toInt(named); }
    };

    // The parts of c (all missing for a null c); named is the extra key to find.
    static Parts read(const DataModelPtr& c, std::string_view named)
    {
        Parts parts;
        if (!c) {
            return parts;
        }
        c->forEach([&](std::string_view key, const DataValuePtr& value) {
            int slot = slotIndex(key);
            if (slot >= 0) {
                if (value->isModel()) {
                    parts.slots[static_cast<size_t>(slot)] = &value->modelValue();
                }
            } else if (KeyText::equals(key, named)) {
                parts.named = &value;
            } else {
                readFixedPart(key, value, parts);
            }
        });
        return parts;
    }

    // f(item) for the equipped items of the parts in slot order.
    template <typename F> static void forEachItem(const Parts& parts, F&& f)
    {
        for (const DataModelPtr* item : parts.slots) {
            if (item) {
                f(*item);
            }
        }
    }

    // The set of buff types a stat reads, for forEachBuff: types(5, 8) holds 5 and 8. A stat
    // reads a few of the buff types, so the others are passed over without being opened.
    template <typename... Types> static constexpr uint64_t types(Types... type)
    {
        return ((uint64_t(1) << type) | ...);
    }

    // f(key, buff) for the buff records of the parts, as forEachBuff of the record, whose type
    // is in wanted (a set made by types(); only types 0 to 63 can be in it).
    template <typename F> static void forEachBuff(const Parts& parts, uint64_t wanted, F&& f)
    {
        if (const DataModelPtr& buffs = Parts::model(parts.buff)) {
            buffs->forEach([&f, wanted](std::string_view key, const DataValuePtr& value) {
                int type = parseType(key);
                if (type >= 0 && type < 64 && ((wanted >> type) & 1) != 0 && value->isModel()) {
                    f(type, value->modelValue());
                }
            });
        }
    }

    // f(item) for the equipped items in slot order 0 ... 6; f must not change the record.
    template <typename F> static void forEachItem(const DataModelPtr& c, F&& f)
    {
        if (!c) {
            return;
        }
        std::array<const DataModelPtr*, 7> slots{};
        c->forEach([&slots](std::string_view key, const DataValuePtr& value) {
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
        buffs->forEach([&f](std::string_view key, const DataValuePtr& value) {
            if (value->isModel()) {
                f(parseType(key), value->modelValue());
            }
        });
    }

    // Stores value as the "buff", "skill" or "class" part when key is one of those. Told apart
    // by length first: most keys of a record are rejected without reading a byte.
    static void readFixedPart(std::string_view key, const DataValuePtr& value, Parts& parts)
    {
        if (key.size() == 4) {
            if (KeyText::sameBytes(key.data(), "buff", 4)) {
                parts.buff = &value;
            }
        } else if (key.size() == 5) {
            if (KeyText::sameBytes(key.data(), "skill", 5)) {
                parts.skill = &value;
            } else if (KeyText::sameBytes(key.data(), "class", 5)) {
                parts.cls = &value;
            }
        }
    }

    // The slot number of a key "slot_0" ... "slot_6", or -1.
    static int slotIndex(std::string_view key)
    {
        if (key.size() != 6 || key[5] < '0' || key[5] > '6' ||
            !KeyText::sameBytes(key.data(), "slot_", 5)) {
            return -1;
        }
        return key[5] - '0';
    }

    // The leading decimal number of a key ("12" gives 12); 0 when there is none.
    static int parseType(std::string_view key)
    {
        // Buff types have one or two digits: read those straight away.
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (key.size() == 1 && digit(key[0])) {
            return key[0] - '0';
        }
        if (key.size() == 2 && digit(key[0]) && digit(key[1])) {
            return (key[0] - '0') * 10 + (key[1] - '0');
        }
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
