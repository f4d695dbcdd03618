/*
 * Rolls from 1 to range; a roll equal to chance fails.
 */
#include "game/rules/characters/StatMath.h"

#include "engine/base/Random.h"

bool StatMath::randomChallenge(int chance, int range)
{
    return Random::getInstance().nextInt(1, range) < chance;
}
