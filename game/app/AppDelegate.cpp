/*
 * Wires the game to the engine and the desktop at start, and reacts when the app goes to the
 * background and comes back. The handlers forward to static methods, and what must outlive them
 * sits in one AppParts object, to which the ad manager, the analytics and the director get plain
 * pointers. onStart configures the engine first, then connects the ads, then gives the director
 * its outputs, hooks and factories, and runs the launch scene only at the end.
 */
#include "game/app/AppDelegate.h"

#include "engine/app/App.h"
#include "engine/base/FileUtil.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "game/ads/AdManager.h"
#include "game/ads/GAManager.h"
#include "game/ads/HouseAdContent.h"
#include "game/app/EngineSoundOutput.h"
#include "game/app/GameDirector.h"
#include "game/app/RuleWiring.h"
#include "game/app/SceneDialogPresenter.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleViewPresenter.h"
#include "game/data/AppSettings.h"
#include "game/data/DeviceUtility.h"
#include "game/net/GAEClient.h"
#include "game/state/GameContext.h"
#include "game/ui/UIUtil.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/DesktopAdPlatform.h"
#include "platform/DesktopDevice.h"

#include <cstdio>

namespace {

struct AppParts
{
    DesktopAdPlatform ads;
    EngineSoundOutput sound;
    SceneDialogPresenter dialogs;
    std::shared_ptr<DesktopAdOverlay> adOverlay;
};

AppParts& parts()
{
    // Allocated once and never deleted, so the raw pointers and references to its members handed
    // out below stay valid until the process ends.
    static AppParts* instance = new AppParts();
    return *instance;
}

void connectAds(bool analyticsLog)
{
    AppParts& app = parts();
    if (analyticsLog) {
        app.ads.analytics().setFile(FileUtil::getInstance().getWritablePath() + "analytics.jsonl");
    }
    AdManager::getInstance().setPlatform(&app.ads);
    // Which network and id an ad came from is for the developer: logged while the ad manager
    // uses its test ids, and never drawn.
    app.ads.setLog([](const std::string& what) {
        if (!AdManager::getInstance().isRelease()) {
            std::fprintf(stderr, "ads: %s\n", what.c_str());
        }
    });
    GAManager& analytics = GAManager::getInstance();
    analytics.setPlatform(&app.ads);
    analytics.setTrackingId(AppSettings::getInstance().get("analytics_id"));
    Director::getInstance().getScheduler().schedule(
        [](float dt) {
            AppParts& p = parts();
            p.ads.update(dt);
            // No overlay exists until the scene decorator has run once; until then only the ad
            // platform advances.
            if (p.adOverlay) {
                p.adOverlay->advance(dt);
                p.adOverlay->refresh();
            }
        },
        &app.ads, "DesktopAdPlatform.update", 0);
}

} // namespace

AppHandlers AppDelegate::handlers(bool analyticsLog)
{
    AppHandlers handlers;
    // The flag is captured by value because the handler runs after this function has returned.
    handlers.onStart = [analyticsLog] { return onStart(analyticsLog); };
    handlers.onBackground = [] { onBackground(); };
    handlers.onForeground = [] { onForeground(); };
    return handlers;
}

bool AppDelegate::onStart(bool analyticsLog)
{
    Director& engine = Director::getInstance();
    engine.setAnimationInterval(1.0 / 60.0);
    engine.setDesignSize(Size(kDesignWidth, kDesignHeight));
    GAEClient::getInstance().setClientKey(AppSettings::getInstance().clientKey());
    // The bands beside the play area of a wide window take the menus' grey.
    engine.setClearColor(GameDirector::baseBGColor4B());
    connectAds(analyticsLog);

    GameContext::getInstance().setDeviceLanguageJapanese(Device::isJapanese());
    DeviceUtility::setSleepHandler([](bool on) { DesktopDevice::setSleepDisable(on); });

    GameDirector& director = GameDirector::getInstance();
    director.registerUpdate();
    director.sound().setOutput(&parts().sound);
    director.setDialogPresenter(&parts().dialogs);
    director.setImagePreloader([] {
        UIUtil::preloadEffect(0);
        UIUtil::preloadEffect(30);
    });
    RuleWiring::install();
    // Battles in the app are shown; without this factory they play without views.
    BattlePresenter::setFactory(
        [](BattleScene& scene) { return std::make_unique<BattleViewPresenter>(&scene); });
    AppParts& app = parts();
    // The overlay is made for the first decorated scene, and the same one is added to each later
    // scene, so its state carries over a scene change. The decorator is set before the launch
    // scene runs, to be in place from the start.
    director.setSceneDecorator([&app](const ScenePtr& scene) {
        if (!app.adOverlay) {
            app.adOverlay = DesktopAdOverlay::create(
                app.ads, GameDirector::getInstance().bannerContentRect(), HouseAdContent::create());
        }
        scene->addChild(app.adOverlay, DesktopAdOverlay::kZOrder);
    });
    director.runLaunchScene();
    return true;
}

void AppDelegate::onBackground()
{
    Director::getInstance().stopLoop();
    // With no data loaded yet the && skips the save, so leaving during loading does not set the
    // exit code.
    GameDirector& director = GameDirector::getInstance();
    // saveData says on stderr what failed; a run that ends with its progress unsaved must not
    // end with status 0.
    if (director.isDataLoaded() && !director.saveData()) {
        App::getInstance().setExitCode(1);
    }
}

void AppDelegate::onForeground()
{
    Director::getInstance().startLoop();
}

// Never null: the first call to parts() makes the platform, even ahead of onStart.
DesktopAdPlatform* AppDelegate::getAdPlatform()
{
    return &parts().ads;
}
