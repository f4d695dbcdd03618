#include "game/rules/items/ItemEffects.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Equal bytes at the start of a key and a literal of n bytes (n known when compiling, so the
// comparison is a few word loads instead of a call).
template <size_t N> bool startsWith(const char* key, const char (&text)[N])
{
    return std::memcmp(key, text, N - 1) == 0;
}

// Where a key goes: 0 "mainEffect", 1 "mainValue", 2 "subEffect", 3 "subValue", then the
// effect and value of extra 1, 2, 3 (4 ... 9); -1 for any other key. Sorted by length first:
// most keys of an item are rejected by their size alone, the rest by one or two word compares.
int fieldIndex(std::string_view name)
{
    const char* p = name.data();
    switch (name.size()) {
    case 8:
        return startsWith(p, "subValue") ? 3 : -1;
    case 9:
        return startsWith(p, "mainValue") ? 1 : startsWith(p, "subEffect") ? 2 : -1;
    case 10:
        return startsWith(p, "mainEffect") ? 0 : -1;
    case 11:
    case 12: {
        if (!startsWith(p, "extra") || p[5] < '1' || p[5] > '3') {
            return -1;
        }
        int base = 4 + 2 * (p[5] - '1');
        if (name.size() == 11) {
            return startsWith(p + 6, "Value") ? base + 1 : -1;
        }
        return startsWith(p + 6, "Effect") ? base : -1;
    }
    default:
        return -1;
    }
}

// fieldIndex for the main and sub fields only (0 ... 3), -1 for any other key: the extra
// fields are rejected by their length alone.
int mainFieldIndex(std::string_view name)
{
    const char* p = name.data();
    switch (name.size()) {
    case 8:
        return startsWith(p, "subValue") ? 3 : -1;
    case 9:
        return startsWith(p, "mainValue") ? 1 : startsWith(p, "subEffect") ? 2 : -1;
    case 10:
        return startsWith(p, "mainEffect") ? 0 : -1;
    default:
        return -1;
    }
}

} // namespace

ItemEffects ItemEffects::read(const DataModel* item)
{
    ItemEffects effects;
    effects.readFrom(item);
    return effects;
}

void ItemEffects::readFrom(const DataModel* item)
{
    fields_.fill(nullptr);
    if (!item) {
        return;
    }
    item->forEach([this](std::string_view key, const DataValuePtr& value) {
        int index = fieldIndex(key);
        if (index >= 0) {
            fields_[static_cast<size_t>(index)] = &value;
        }
    });
}

int ItemEffects::statValueOf(const DataModel* item, int id)
{
    std::array<const DataValuePtr*, 4> main{};
    if (item) {
        item->forEach([&main](std::string_view key, const DataValuePtr& value) {
            int index = mainFieldIndex(key);
            if (index >= 0) {
                main[static_cast<size_t>(index)] = &value;
            }
        });
    }
    return statValue(main, id);
}
