#pragma once
// How long the battle's timed steps last, in battle seconds. The battle waits these times on
// its own timed sequences whether or not views are attached, so they set how long an action
// takes; a view that animates a step should take the same time (it may take longer for parts
// the battle does not wait for, such as a death fall or a shield). At battle speed x2 the
// engine's clock runs twice as fast, so views and the battle stay in step without scaling.
struct BattleTimings
{
    // The step towards the other side (60 points) and the step back.
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kStepDistance = 60.0f;
    // After a flashing step: effect 6 on the actor and sound 15, then this wait.
    static constexpr float kFlashWaitSeconds = 0.1f;
    // The caption of a super skill stays this long before the continuation.
    static constexpr float kSkillCaptionSeconds = 0.5f;
    // A weapon swing: the swing starts, the sequence waits this long ...
    static constexpr float kWeaponWaitSeconds = 0.1f;
    // ... and then this long (times the speed value, which is 1) before the hits.
    static constexpr float kWeaponDelaySeconds = 0.2f;
    // Lead-in before an action when the previous one started less than a second ago.
    static constexpr float kLeadInSeconds = 0.1f;
    static constexpr float kLeadInWindowSeconds = 1.0f;
    // A hit: the hit effect, then this wait, then the damage number and the shake.
    static constexpr float kHitWaitSeconds = 0.1f;
    // The damage shake: three moves of 0.06 s, 40 points at a drawn angle.
    static constexpr float kShakeMoveSeconds = 0.06f;
    static constexpr float kShakeSeconds = 0.18f;
    static constexpr float kShakeDistance = 40.0f;
    // The heal display: tint to green, then the number (and the heal sound), then tint back.
    static constexpr float kHealTintSeconds = 0.3f;
    static constexpr float kHealBackSeconds = 0.2f;
    // A field entry effect (summoned minions) before its continuation.
    static constexpr float kFieldInSeconds = 0.1f;
    // Treasure chests of one defeat follow each other at this pace.
    static constexpr float kTreasureGapSeconds = 0.1f;
    // From the end of a battle to its result step.
    static constexpr float kResultDelaySeconds = 1.0f;
    // The walk-out after a won floor: the visible width to the right over this time.
    static constexpr float kWalkOutSeconds = 1.3f;
    // The win, clear and lose presentations.
    static constexpr float kWinSeconds = 0.24f + 0.06f + 0.3f;
    static constexpr float kClearSeconds = 0.56f + 0.14f + 0.3f;
    static constexpr float kLoseSeconds = 1.5f;
};
