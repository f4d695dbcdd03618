#pragma once
// make-item of sablecrest-data: a named test item for content authors, made by the game's own
// catalogue-free builder (ItemDataStore::testCreate, named from the compiled-in name table)
// over the shipped master data, with the slot, rarity, hero class and level given and, where
// asked, the sub-effect and extra effects set instead of rolled.
#include "game/data/DataModel.h"

#include <cstdint>
#include <string>
#include <vector>

struct TestItemRequest
{
    std::string slot = "weapon";     // a slot name (weapon ... accessory) or its number 0..6
    std::string rarity = "common";   // common, rare, epic, legend or 0..3
    std::string heroClass = "paladin"; // the wearer's class: picks the category (rods, robes)
    int level = 1;                   // the wearer's level: sets the main value
    std::string sub;                 // "ID=VALUE": the sub-effect instead of a rolled one
    std::vector<std::string> extras; // up to three "ID=VALUE": the extra effects instead
    uint64_t seed = 1;               // the rolls left to chance
};

class TestItemMaker
{
  public:
    // The master data of the build: <build>/res/data/data beside this program's folder.
    static std::string defaultMasterPath();
    // Reads and deciphers the master data and hands it to the item rules. False, with why.
    static bool loadMaster(const std::string& path, const std::string& key, std::string& error);
    // The item, its uid the next of the save document held by GameDataPool; null, with why,
    // when the request names a slot, rarity, class or effect that does not exist.
    static DataModelPtr make(const TestItemRequest& request, std::string& error);

    static const std::vector<std::string>& slotNames();
    static const std::vector<std::string>& rarityNames();
};
