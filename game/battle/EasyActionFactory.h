#pragma once
// Ready-made sequences of the battle's fighter views and the floating damage numbers.
//
// Views never draw from the game's random generator: the battle draws the random parts (the
// shake's angle, the fall's time, distance and height, a number's sideways jump) and hands
// them in, so a battle with views follows the same random sequence as one without.
#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/text/Label.h"

class EasyActionFactory
{
  public:
    using Callback = std::function<void()>;

    // Kinds of damage number.
    static constexpr int kNumberDamage = 0;
    static constexpr int kNumberHeal = 1;
    static constexpr int kNumberCritical = 2;
    static constexpr int kNumberResisted = 3;

    // A number jumps once, waits and fades (1.2 s in all), then is removed.
    static constexpr double kNumberJump = 0.4;
    static constexpr double kNumberHold = 0.3;
    static constexpr double kNumberFade = 0.5;
    static constexpr double getNumberDuration() { return kNumberJump + kNumberHold + kNumberFade; }
    // After the fall, the view waits this long before it hides.
    static constexpr double kDeathPause = 0.1;

    // The hit shake: 40 points out at the angle (degrees), back twice as far, out again
    // (0.06 s each, ending where it started), then done.
    static ActionPtr createDamageQuake(int angleDegrees, Callback done);
    // The fall: a quarter turn (clockwise for enemies) and one jump backwards by distance
    // (right for enemies) of that height, both over duration seconds, then 0.1 s, then done.
    static ActionPtr createEasyDeadAction(bool isEnemy, float distance, float height,
                                          float duration, Callback done);
    // A number in decimal at the position on the parent: larger, yellow and higher for a
    // critical hit, green for a heal, brown for a resisted hit, red otherwise; it jumps once,
    // jumpX to the side, waits, fades and is removed. Returns the label (null without font).
    static LabelPtr addDamageNumber(int value, Node* parent, int kind, const Vec2& position,
                                    float jumpX);

    static float getNumberSize(int kind);
    // A label of the default pixel font (style 1) of about that size (the font factory draws
    // it at a whole multiple of its pixels); null without the font.
    static LabelPtr createPixelLabel(float size, const std::string& text);
    static Color3B getNumberColor(int kind);
    static float getNumberJumpHeight(int kind);
};
