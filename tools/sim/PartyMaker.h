#pragma once
// Writes a save file holding a party made for balancing, for the simulator's --save: a player
// who has played up to some point of the game stands in for the real one without replaying it.
//
// Each hero is created at its level as the hero screen creates one, wears a full set of gear
// of its level and the chosen rarity (one item per slot its class may wear, from the item
// rules, also kept in the inventory), and has spent the skill points of its level as a player
// does: the primary, super and passive skills its class's supporter uses plus the class's
// next passive are learned and raised in turn, one level each, as long as points remain, and
// placed in the slots. The first hero listed leads the party; at most four heroes.
#include <string>
#include <vector>

#include "game/data/DataModel.h"

struct PartyHero
{
    std::string heroClass;
    int level = 1;
};

class PartyMaker
{
  public:
    // Reads "CLASS:LEVEL"; false with a reason for anything else (level 1 to 99).
    static bool parseHero(const std::string& text, PartyHero& hero, std::string& error);

    // Replaces the game state with the party (a new game's gold and nothing else) and writes it
    // as the save file at path. The game must be set up (master data loaded). False with a
    // reason: an unknown class, more than four heroes, an unwritable file.
    static bool writeSave(const std::vector<PartyHero>& heroes, int rarity, const std::string& path,
                          std::string& error);

  private:
    static void equipFullSet(const PartyHero& spec, const DataModelPtr& hero, int rarity);
    static void spendSkillPoints(const DataModelPtr& hero);
};
