/*
 * Passes the tracking id and events straight to the platform and stores neither: without a
 * platform both are dropped, though initialised_ still turns true.
 */
#include "game/ads/GAManager.h"

#include "platform/AdPlatform.h"

GAManager& GAManager::getInstance()
{
    static GAManager instance;
    return instance;
}

void GAManager::setTrackingId(const std::string& id)
{
    initialised_ = true;
    if (platform_) {
        platform_->initGA(id);
    }
}

void GAManager::send(const std::string& category, const std::string& action,
                     const std::string& label, int value)
{
    if (initialised_ && platform_) {
        platform_->sendGA(category, action, label, value);
    }
}
