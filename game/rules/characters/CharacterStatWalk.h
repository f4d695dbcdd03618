#pragma once
// How the stat rules visit a character record: its equipped items in slot order (empty slots
// skipped) and its buffs in the order of the "buff" map, with the map key read as the type.
// Used by the CharacterDataStore stat files only.
#include "game/data/DataModel.h"

#include <cstdlib>
#include <string>

class CharacterStatWalk
{
public:
    template <typename F> static void forEachItem(const DataModelPtr& c, F&& f)
    {
        if (!c) {
            return;
        }
        static constexpr const char* kSlots[] = {"slot_0", "slot_1", "slot_2", "slot_3",
                                                 "slot_4", "slot_5", "slot_6"};
        for (const char* slot : kSlots) {
            DataValuePtr value = c->get(slot, true);
            if (value && value->isModel()) {
                f(value->modelValue());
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
                f(std::atoi(key.c_str()), value->modelValue());
            }
        });
    }
};
