/*
 * Passes the UI toolkit's requests on to GameDirector, and the two about the rewarded video to
 * AdManager. The adapter keeps no state: each method looks up its singleton when called, so the
 * answer follows what that singleton holds at that moment.
 */
#include "game/app/DirectorUiServices.h"

#include "game/ads/AdManager.h"
#include "game/app/GameDirector.h"

void DirectorUiServices::install()
{
    // One static object lives until the process ends, so the pointers stay valid; it is passed
    // five times because it implements five interfaces. This runs inside GameDirector's
    // constructor and must not call GameDirector::getInstance().
    static DirectorUiServices services;
    UiServices::install(&services, &services, &services, &services, &services);
}

std::string DirectorUiServices::getLanguage(const std::string& key) const
{
    return GameDirector::getInstance().getLanguage(key);
}

int DirectorUiServices::getCurrentLanguage() const
{
    return GameDirector::getInstance().getCurrentLanguage();
}

void DirectorUiServices::playSE2(const std::string& name)
{
    GameDirector::getInstance().playSE2(name);
}

void DirectorUiServices::playButtonSE()
{
    GameDirector::getInstance().playButtonSE();
}

Rect DirectorUiServices::visibleRect() const
{
    return GameDirector::getInstance().visibleRect();
}

Vec2 DirectorUiServices::centerPoint() const
{
    return GameDirector::getInstance().centerPoint();
}

float DirectorUiServices::getContentsScale() const
{
    return GameDirector::getInstance().getContentsScale();
}

Rect DirectorUiServices::bannerContentRect() const
{
    return GameDirector::getInstance().bannerContentRect();
}

Rect DirectorUiServices::mainContentRect() const
{
    return GameDirector::getInstance().mainContentRect();
}

void DirectorUiServices::tutorialDone(int n)
{
    GameDirector::getInstance().tutorialDone(n);
}

bool DirectorUiServices::isRewardVideoReady() const
{
    return AdManager::getInstance().isRewardVideoReady();
}

void DirectorUiServices::playRewardVideo()
{
    AdManager::getInstance().playRewardVideo();
}
