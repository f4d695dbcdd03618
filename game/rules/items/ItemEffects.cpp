#include "game/rules/items/ItemEffects.h"

#include <string>
#include <string_view>

ItemEffects ItemEffects::read(const DataModel* item)
{
    ItemEffects effects;
    if (item) {
        item->forEach([&effects](const std::string& key, const DataValuePtr& value) {
            effects.take(key, value);
        });
    }
    return effects;
}

void ItemEffects::take(const std::string& key, const DataValuePtr& value)
{
    // Sorted by length first: most keys of an item are rejected by their size alone.
    std::string_view name = key;
    switch (name.size()) {
    case 8:
        if (name == "subValue") {
            sub_.value = &value;
        }
        break;
    case 9:
        if (name == "mainValue") {
            main_.value = &value;
        } else if (name == "subEffect") {
            sub_.effect = &value;
        }
        break;
    case 10:
        if (name == "mainEffect") {
            main_.effect = &value;
        }
        break;
    case 11:
    case 12:
        if (name.compare(0, 5, "extra") == 0 && name[5] >= '1' && name[5] <= '3') {
            Field& extra = extras_[static_cast<size_t>(name[5] - '1')];
            std::string_view rest = name.substr(6);
            if (rest == "Effect") {
                extra.effect = &value;
            } else if (rest == "Value") {
                extra.value = &value;
            }
        }
        break;
    default:
        break;
    }
}

int ItemEffects::statValue(int id) const
{
    int value = asInt(main_.effect) == id ? static_cast<int>(asDouble(main_.value)) : 0;
    if (asInt(sub_.effect) == id) {
        value = static_cast<int>(static_cast<float>(value) +
                                 static_cast<float>(asDouble(sub_.value)));
    }
    return value;
}

float ItemEffects::effectValue(int id) const
{
    float sum = 0.0f;
    for (const Field& extra : extras_) {
        if (asInt(extra.effect) == id) {
            sum += static_cast<float>(asDouble(extra.value));
        }
    }
    if (asInt(sub_.effect) == id) {
        sum += static_cast<float>(asDouble(sub_.value));
    }
    return sum;
}

std::pair<float, float> ItemEffects::effectValuePair(int first, int second) const
{
    std::pair<float, float> sums{0.0f, 0.0f};
    auto add = [&](const Field& field) {
        int effect = asInt(field.effect);
        if (effect == first || effect == second) {
            float value = static_cast<float>(asDouble(field.value));
            if (effect == first) {
                sums.first += value;
            }
            if (effect == second) {
                sums.second += value;
            }
        }
    };
    for (const Field& extra : extras_) {
        add(extra);
    }
    add(sub_);
    return sums;
}
