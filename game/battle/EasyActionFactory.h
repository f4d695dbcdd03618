#pragma once
// Ready-made sequences of the battle's fighter views and the floating damage numbers.
//
// The random parts (the shake's angle, the fall's time, distance and height, a number's
// sideways drift) are drawn from the game's generator when the sequence is built.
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

    // The hit shake: 40 points out at a random whole angle of 0 ... 359 degrees, back twice
    // as far, out again (0.06 s each, ending where it started), then done.
    static ActionPtr createDamageQuake(Callback done);
    // The fall: a quarter turn (clockwise for enemies) and one jump backwards (50 ... 200
    // points, right for enemies, 100 ... 150 high) at the same time over 0.2 ... 0.3 s, then
    // 0.1 s, then done.
    static ActionPtr createEasyDeadAction(bool isEnemy, Callback done);
    // A number in decimal at the position on the parent: larger, yellow and higher for a
    // critical hit, green for a heal, brown for a resisted hit, red otherwise. It jumps once,
    // waits, fades and is removed (1.2 s). Returns the label (null without the font).
    static LabelPtr addDamageNumber(int value, Node* parent, int kind, const Vec2& position);

    static float getNumberSize(int kind);
    static Color3B getNumberColor(int kind);
    static float getNumberJumpHeight(int kind);
};
