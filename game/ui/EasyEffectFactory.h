#pragma once
// Sprite-sheet effects and the weapon and shield animations of the battle.
//
// Positions: an effect or weapon is placed on its parent at the offset from the centre of the
// parent's content rectangle (a parent of no size: from its origin), so "on a fighter's view"
// means on the middle of its cell.
//
// Missing pictures show nothing and never hold anything up: an effect whose sheet cannot be
// loaded, or whose row has no columns or rows, adds nothing; a weapon or shield animation
// without its picture still calls its continuation, after the time the animation would have
// taken (so a battle takes as long with or without its pictures). Continuations run exactly
// once unless the parent is removed first.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

class EasyEffectFactory
{
  public:
    using Callback = std::function<void()>;

    // Weapon pictures are drawn at this scale on a fighter.
    static constexpr float kWeaponScale = 3.5f;
    // The swings (the battle does not wait for them).
    static constexpr double kSwordSwing = 0.2;
    static constexpr double kThrustOut = 0.2;
    static constexpr double kThrustBack = 0.15;
    static constexpr double kBowDraw = 0.06;
    static constexpr double kBowFlight = 0.72;
    static constexpr double kBowHold = 0.12;
    static constexpr double kBowRelease = 0.036;
    static constexpr double kHeavySwing = 0.5;
    static constexpr double getThrustDuration() { return kThrustOut + kThrustBack; }
    static constexpr double getBowDuration()
    {
        return kBowDraw + kBowFlight + kBowHold + kBowRelease;
    }
    // The shield: grows in 0.3 s, stays 0.6 s, fades out in 0.4 s.
    static constexpr double kShieldGrow = 0.3;
    static constexpr double kShieldStay = 0.6;
    static constexpr double kShieldFade = 0.4;
    static constexpr double getShieldDuration() { return kShieldGrow + kShieldStay + kShieldFade; }

    // Plays the sheet's frames once, row by row from the top left, (speed / 30) s each, at
    // that scale, rotation and anchor; the sprite is removed after the last frame. Returns the
    // sprite, or null when nothing plays.
    static SpritePtr addEffect(const std::string& file, int columns, int rows, Node* parent,
                               const Vec2& position, float scale, float speed, float rotation,
                               const Vec2& anchor);
    // Plays the sheet's frames column by column, for ever, with that z-order and tag.
    static SpritePtr addRepeatEffect(const std::string& file, int columns, int rows, Node* parent,
                                     const Vec2& position, float scale, float speed, int tag,
                                     int zOrder);

    // Effect id of the effect table played once (ids outside 0 ... 58 play nothing).
    static SpritePtr addEffectById(int id, Node* parent, const Vec2& offset, float scaleFactor);
    // Effect id of the effect table in a loop.
    static SpritePtr addRepeatEffectById(int id, Node* parent, const Vec2& offset, int tag,
                                         int zOrder, float scaleFactor, float speedFactor);
    // Loads the sheet of the id ahead of its first use.
    static void preloadEffect(int id);

    // Weapon animations of the weapon picture (a resource path) on the attacker's view; the
    // weapon points towards the other side (left for enemies).
    static void addSwordEffect(const std::string& image, bool isEnemy, Node* parent,
                               const Vec2& offset, float scale);
    static void addSpearEffect(const std::string& image, bool isEnemy, Node* parent,
                               const Vec2& offset, float scale);
    static void addDaggerEffect(const std::string& image, bool isEnemy, Node* parent,
                                const Vec2& offset, float scale, Callback done);
    static void addBowEffect(const std::string& image, bool isEnemy, Node* parent,
                             const Vec2& offset, float scale, Callback done);
    static void addAxeEffect(const std::string& image, bool isEnemy, Node* parent,
                             const Vec2& offset, float scale, Callback done);
    static void addTwoHandEffect(const std::string& image, bool isEnemy, Node* parent,
                                 const Vec2& offset, float scale, Callback done);
    static void addRodEffect(const std::string& image, bool isEnemy, Node* parent,
                             const Vec2& offset, float scale, Callback done);
    // The defender's shield grows from nothing to the scale with a small overshoot while it
    // fades in (0.3 s), stays 0.6 s, fades out in 0.4 s, calls done and is removed.
    static void addShieldEffect(const std::string& image, Node* parent, const Vec2& offset,
                                float scale, Callback done);

    // The point of the offset on the parent (see the top of this file).
    static Vec2 placeOn(const Node* parent, const Vec2& offset);

  private:
    static SpritePtr createWeaponSprite(const std::string& image, bool isEnemy, Node* parent,
                                        const Vec2& offset, float scale);
    static void addHeavySwing(const std::string& image, bool isEnemy, Node* parent,
                              const Vec2& offset, float scale, Callback done);
    static void addThrust(const std::string& image, bool isEnemy, Node* parent, const Vec2& offset,
                          float scale, Callback done);
    // Calls done after seconds on the parent (for an animation whose picture is missing).
    static void callLater(Node* parent, double seconds, Callback done);
};
