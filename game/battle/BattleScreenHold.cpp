/*
 * Counts the live holders to switch the device's sleep setting at the first and the last, and
 * remembers whose time scale is in force so that an older holder cannot reset it.
 */
#include "game/battle/BattleScreenHold.h"

#include "engine/core/Director.h"
#include "game/data/DeviceUtility.h"

int BattleScreenHold::holders_ = 0;
const BattleScreenHold* BattleScreenHold::speedOwner_ = nullptr;

BattleScreenHold::BattleScreenHold()
{
    if (holders_++ == 0) {
        DeviceUtility::setSleepDisable(true);
    }
}

BattleScreenHold::~BattleScreenHold()
{
    // Clears speedOwner_ if it points here, so the static never outlives its holder.
    releaseSpeed();
    if (--holders_ == 0) {
        DeviceUtility::setSleepDisable(false);
    }
}

void BattleScreenHold::applySpeed(float scale)
{
    speedOwner_ = this;
    Director::getInstance().setTimeScale(scale);
}

void BattleScreenHold::releaseSpeed()
{
    if (speedOwner_ == this) {
        speedOwner_ = nullptr;
        Director::getInstance().setTimeScale(1.0f);
    }
}

int BattleScreenHold::getHolderCount()
{
    return holders_;
}
