#pragma once
// The acceptance run of `sablecrest --autoplay`, from a new game: the first dungeon to its
// clear, a gold gacha draw, the strongest gear, a skill learned, raised and placed, a second
// hero in the party, the settings' language and volumes changed and back, the second dungeon
// cleared, and a ranking dungeon whose points show on the ranking screen.
class AutoplayDriver;

class AutoplayScript
{
  public:
    static void addSteps(AutoplayDriver& driver);
};
