#pragma once
// The first home screen the game had, before the dungeon selection screen became the top screen;
// the battle tests still start the first dungeon through it (startFirstDungeon). It shows a
// dungeon corridor behind a title window and a party window in which every hero walks on the
// spot beside its name, class and level (its walker named "hero_<slot>"), with the player's
// gold below, and under it the help window of the first hero's first super skill (named
// "skill_help") with the skill's name beside it, and a button (named "first_dungeon") that
// starts a run of the first dungeon from its entrance, so a new game can be played to a clear.
// Missing pictures or fonts leave their part out.
#include "engine/core/Scene.h"

class PlaceholderTopScene
{
  public:
    static constexpr int kPartySlots = 4;
    static constexpr const char* kBackgroundFile = "res/map/24rouka.jpg";
    // The gold-framed menu window (120-pixel set) and the deep-blue dialog window (48-pixel set).
    static constexpr int kTitleWindowStyle = 23;
    static constexpr int kPartyWindowStyle = 94;
    static constexpr float kHeroScale = 3.0f;
    static constexpr const char* kSkillHelpName = "skill_help";

    static constexpr const char* kFirstDungeonButtonName = "first_dungeon";

    static ScenePtr createScene();
    // What the button does: the first dungeon of the list from its entrance, with NPC
    // supporters for a party of fewer than four heroes. False (nothing starts) without a
    // dungeon or without a hero in the party.
    static bool startFirstDungeon();
};
