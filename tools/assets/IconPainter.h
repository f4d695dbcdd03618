#pragma once
// Small pictures: item pictures (24 x 24) by slot, weapon category and rarity; the empty-slot
// placeholders; named interface icons (coin, dia, box, hatena, buff and skill icons); skill
// button pictures.
#include <string>

#include "tools/assets/Image.h"

class IconPainter
{
  public:
    static constexpr int kItem = 24;

    // Slot type 0..6 (weapon, armor, helm, boots, glove, shield, accessory); category picks the
    // weapon (1 rod, 2 dagger, 3 two-handed, 4 axe, 5 spear, 6 bow, other sword); rarity 0..3
    // goes from bronze to gold with gems and a sparkle. `variant` shifts the colours a little.
    static Image item(int type, int category, int rarity, int variant);
    // The grey outline picture of an empty slot.
    static Image emptySlot(int type);
    // An interface icon of the given size, drawn from the words of its name ("coin", "dia",
    // "box", "hatena", "atk_up", "sk_attack" ...); unknown names get a round badge.
    static Image named(const std::string& name, int w, int h);
    // A skill button picture, 64 x 64: a framed tile with an emblem of the kind
    // ("sword", "magic", "fist", "guard", "arrow", "summon").
    static Image skillButton(const std::string& emblem, Rgba color);
};
