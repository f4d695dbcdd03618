#pragma once
// The acceptance run of `sablecrest --autoplay`, from a new game: the first dungeon to its
// clear, a gold gacha draw, the strongest gear, a skill learned, raised and placed, the
// settings' language and volumes changed and back, the second and third dungeons cleared, the
// spare gear sold, a second hero in the party, and a ranking dungeon whose points show on the
// ranking screen with the player's own row highlighted.
class AutoplayDriver;

class AutoplayScript
{
  public:
    static void addSteps(AutoplayDriver& driver);
};
