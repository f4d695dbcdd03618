#pragma once
// Connects the player state store to the rules it needs from the layers above it: level-ups
// and the experience table (CharacterDataStore), the dungeon list and its clear states
// (StageDataStore). The application calls install() once at start, tests after setting up
// their fixture; until then GameDataPool runs without those rules.
class PoolRuleHooks
{
  public:
    static void install();
};
