#pragma once
// The outcome of one hit (BattleScene::commitAttackV2), handed by value to the presentation.
#include <cstdint>

struct AttackResult
{
    // HP taken from the defender (0 when a barrier charge absorbed the hit).
    int32_t damage = 0;
    // 1 when the defender's guard roll succeeded.
    int32_t guard = 0;
    // The attacker's critical roll succeeded (set by performV2Attack).
    bool critical = false;
    // The defender's resistance to the hit's element in percent when above 0 (capped at 100).
    float resist = 0.0f;
};
