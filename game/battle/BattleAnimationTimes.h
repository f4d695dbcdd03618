#pragma once
// How long each animation of the battle's presentation lasts, in battle seconds. The battle
// moves on only when these steps call back, so the figures are part of its behaviour: the
// views (BattleActionHelper, BattleCharacterLayer, EasyActionFactory, EasyEffectFactory) build
// their sequences from them, and a battle played without views waits the same times.
//
// "Until the callback" is what the battle waits for; some animations go on after it (the back
// step, the death fall, a damage number's fade), which the battle does not wait for.
class BattleAnimationTimes
{
  public:
    // Step forward and back: 60 points towards the other side and back, 0.1 s each.
    static constexpr float kStepDistance = 60.0f;
    static constexpr double kStepMove = 0.1;
    // After a flashed step (a super skill whose "attribute" is 1): effect 6 and a wait.
    static constexpr double kStepFlashWait = 0.1;
    static constexpr double kBackStepMove = 0.1;
    static constexpr double stepDuration(bool flash)
    {
        return kStepMove + (flash ? kStepFlashWait : 0.0);
    }

    // The weapon action waits this long and calls back; the swing itself goes on.
    static constexpr double kWeaponActionWait = 0.1;
    static constexpr float kWeaponScale = 3.5f;
    // Swings of the weapon animations.
    static constexpr double kSwordSwing = 0.2;
    static constexpr double kThrustOut = 0.2;
    static constexpr double kThrustBack = 0.15;
    static constexpr double kBowDraw = 0.06;
    static constexpr double kBowFlight = 0.72;
    static constexpr double kBowHold = 0.12;
    static constexpr double kBowRelease = 0.036;
    static constexpr double kHeavySwing = 0.5;
    static constexpr double thrustDuration() { return kThrustOut + kThrustBack; }
    static constexpr double bowDuration()
    {
        return kBowDraw + kBowFlight + kBowHold + kBowRelease;
    }

    // The skill caption stands this long before the action goes on.
    static constexpr double kSkillCaption = 0.5;
    static constexpr float kSkillCaptionRise = 100.0f;

    // Damage shake of a hit fighter: out, back twice as far, out again; 0.18 s in all.
    static constexpr float kShakeDistance = 40.0f;
    static constexpr double kShakeStep = 0.06;
    static constexpr double damageShakeDuration() { return 3 * kShakeStep; }

    // Death: turn and fall over a random time in [0.2, 0.3] s, a pause, then hidden.
    static constexpr double kDeathFallMin = 0.2;
    static constexpr double kDeathFallMax = 0.3;
    static constexpr double kDeathPause = 0.1;

    // Heal display: green in 0.3 s, the number, white again in 0.2 s.
    static constexpr double kHealTintIn = 0.3;
    static constexpr double kHealTintOut = 0.2;
    static constexpr double healDuration() { return kHealTintIn + kHealTintOut; }

    // Field entry of a summoned minion: its effect starts and the battle goes on after this.
    static constexpr double kFieldIn = 0.1;

    // Damage numbers: one jump, a pause, a fade.
    static constexpr double kNumberJump = 0.4;
    static constexpr double kNumberHold = 0.3;
    static constexpr double kNumberFade = 0.5;
    static constexpr double numberDuration() { return kNumberJump + kNumberHold + kNumberFade; }

    // Level up: the text rises 100 points over 2 s.
    static constexpr double kLevelUpRise = 2.0;

    // Shield: grows in 0.3 s, stays 0.6 s, fades out in 0.4 s.
    static constexpr double kShieldGrow = 0.3;
    static constexpr double kShieldStay = 0.6;
    static constexpr double kShieldFade = 0.4;
    static constexpr double shieldDuration() { return kShieldGrow + kShieldStay + kShieldFade; }

    // The hit's own sequence waits this long after its effect before the number and shake.
    static constexpr double kHitLead = 0.1;
    // From a hit's dispatch to its continuation: the lead, then the damage shake.
    static constexpr double hitDuration() { return kHitLead + damageShakeDuration(); }
};
