#pragma once
// Connects the player state and the director to the rule classes they call (hero creation
// and starting equipment, level-ups and the experience table, the dungeon list and its clear
// states, shop prices). Called once at start; tests install their own fixtures instead.
class RuleWiring
{
  public:
    static void install();
};
