#pragma once
// The 59 animated effects that the battle and the screens play by number. Each row names a
// sprite sheet of columns x rows equal frames and how it is played: its scale and its speed
// (seconds per frame x 30); 0 means the player's default. The battle itself uses a few ids by
// number (the constants below); every other id comes from an action record's "action_effect"
// or "damage_effect".
//
// How a row is played (EasyEffectFactory draws it):
// - once: scale = (the row's scale, or 1.7) x the caller's factor; speed = the row's speed, or
//   1.5; effect 4 is turned 90 degrees; effect 23 stands on its bottom edge (anchor (0.5, 0)),
//   every other effect is centred; the frames are taken row by row from the top left, each
//   shown speed / 30 seconds, and the sprite is removed after the last one;
// - in a loop: scale = (the row's scale, or 1.5) and speed = (the row's speed, or 1.5), each
//   times its factor when that factor is above 0; the frames are taken column by column.
// Ids outside 0 ... 58 play nothing. This class has no engine: tests and the headless battle
// read the figures without a window.
#include <string>

#include "engine/math/Vec2.h"

struct BattleEffectRow
{
    const char* file;
    int columns;
    int rows;
    float scale; // 0: the default
    float speed; // 0: the default
};

// Everything needed to play one row: the sheet, its grid and the resolved numbers.
struct BattleEffectPlay
{
    std::string file;
    int columns = 0;
    int rows = 0;
    float scale = 1;
    float speed = 1.5f;
    float rotation = 0;
    Vec2 anchor = Vec2(0.5f, 0.5f);
    // Frames in the sheet (columns x rows).
    int getFrameCount() const { return columns * rows; }
    // Seconds one frame is shown.
    double getFrameSeconds() const { return speed / 30.0; }
    // Seconds from the first frame to the removal of a played-once effect.
    double getDuration() const { return getFrameCount() * getFrameSeconds(); }
};

class BattleEffectTable
{
  public:
    static constexpr int kCount = 59;

    // Ids the battle plays by number.
    static constexpr int kSuperSkillFlash = 6;
    static constexpr int kDeathBuff = 15;
    static constexpr int kLevelUp = 18;
    static constexpr int kMinionEntry = 25;
    static constexpr int kRareTreasure = 26;
    static constexpr int kDefaultHit = 30;
    static constexpr int kEliteFront = 35;
    static constexpr int kEliteBack = 36;
    static constexpr int kHighSuperSkill = 41;
    static constexpr int kHeavyHit = 42;
    static constexpr int kHeavierHit = 43;

    static constexpr float kDefaultScale = 1.7f;
    static constexpr float kDefaultSpeed = 1.5f;
    static constexpr float kDefaultRepeatScale = 1.5f;
    static constexpr float kDefaultRepeatSpeed = 1.5f;

    static bool isValidId(int id) { return id >= 0 && id < kCount; }
    // The row of the id; null outside 0 ... 58.
    static const BattleEffectRow* getRow(int id);
    // How the id plays once at that scale factor; false (nothing to play) outside 0 ... 58.
    static bool getPlay(int id, float scaleFactor, BattleEffectPlay& play);
    // How the id plays in a loop with those factors; false outside 0 ... 58.
    static bool getRepeatPlay(int id, float scaleFactor, float speedFactor, BattleEffectPlay& play);
    // Seconds a played-once effect lasts; 0 outside 0 ... 58.
    static double getDuration(int id);
};
