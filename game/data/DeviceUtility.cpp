/*
 * Keeps one process-wide handler in a function-local static, created on first use; setSleepHandler
 * replaces it and setSleepDisable calls it unless empty.
 */
#include "game/data/DeviceUtility.h"

#include <utility>

DeviceUtility::SleepHandler& DeviceUtility::sleepHandler()
{
    static SleepHandler handler;
    return handler;
}

void DeviceUtility::setSleepDisable(bool on)
{
    if (const SleepHandler& handler = sleepHandler()) {
        handler(on);
    }
}

void DeviceUtility::setSleepHandler(SleepHandler handler)
{
    sleepHandler() = std::move(handler);
}
