/*
 * Draws an ad network at random on each load and remembers the draw, so later ready and play calls
 * go to the same network; a load must therefore come first. Ad ids are read from config_ at the
 * time of each call. Both rewarded-video routes end in rewardComplete: AdMob through the handler
 * installed by setPlatform, maio through its listener. A dismissed nend full board starts the next
 * interstitial load by itself.
 */
#include "game/ads/AdManager.h"

#include "engine/base/Random.h"
#include "platform/AdPlatform.h"

namespace {

const std::string kPlatformName = "android";

} // namespace

AdManager& AdManager::getInstance()
{
    static AdManager instance;
    return instance;
}

void AdManager::setPlatform(AdPlatform* platform)
{
    platform_ = platform;
    if (platform_) {
        // The handler captures this, which stays valid because the only instance is a static.
        platform_->setAdMobRewardEndHandler([this](int completed) { endAdmobReward(completed); });
    }
}

void AdManager::reset()
{
    if (platform_) {
        // Has to come before platform_ is cleared below, or the platform would keep calling this
        // handler.
        platform_->setAdMobRewardEndHandler(nullptr);
    }
    config_.reset();
    // No network has the number -1, so the ready queries answer false until a load draws one.
    interNetwork_ = -1;
    fullBoard_.reset();
    fullBoardReady_ = false;
    fullBoardFailed_ = false;
    rewardNetwork_ = -1;
    rewardCallback_ = nullptr;
    release_ = false;
    platform_ = nullptr;
    // The completion flag is static in the listener, so clearing this object's fields does not
    // reach it; a leftover true would pay out on the next close.
    AdMaioListener::resetVideoCompleted();
}

std::string AdManager::readUnit(const std::string& unit, const std::string& productMember,
                                const std::string& testMember) const
{
    if (unit.empty() || !config_) {
        return "";
    }
    DataValuePtr value = config_->get(unit, true);
    // An entry that exists but is not a nested model counts as missing.
    if (!value || !value->isModel()) {
        return "";
    }
    const std::string& member = release_ ? productMember : testMember;
    // For getAdID the test member is "test_id_", so outside release mode this reads
    // "test_id_android" from the unit.
    return value->modelValue()->getString(member + kPlatformName, "");
}

std::string AdManager::getAdID(const std::string& unit) const
{
    return readUnit(unit, "product_id_", "test_id_");
}

std::string AdManager::getAdSpotID(const std::string& unit) const
{
    return readUnit(unit, "product_spotid_", "test_spotid_");
}

void AdManager::showAnyBanner()
{
    int pick = Random::getInstance().nextInt(0, 1);
    if (!platform_) {
        return;
    }
    if (pick == 0) {
        platform_->showAdMobBanner(getAdID("admob_banner"));
    } else {
        platform_->createNendBannerBottom(getAdID("nend_banner"), getAdSpotID("nend_banner"), true);
    }
}

void AdManager::loadInterstitialAd()
{
    // Drawn and stored even without a platform, so getInterstitialNetwork still reports the
    // choice. A draw of 2 is kInterNone: nothing is loaded and the ready query stays false.
    interNetwork_ = Random::getInstance().nextInt(0, 2);
    if (!platform_) {
        return;
    }
    if (interNetwork_ == kInterAdMob) {
        platform_->loadAdMobInterstitial(getAdID("admob_inter"));
    } else if (interNetwork_ == kInterNend) {
        createFullBoard();
    }
}

void AdManager::createFullBoard()
{
    // Uses platform_ unchecked; loadInterstitialAd has already returned if it is null.
    fullBoard_ =
        platform_->createNendFullBoard(getAdSpotID("nend_fullboard"), getAdID("nend_fullboard"));
    if (!fullBoard_) {
        return;
    }
    // The handlers are set before load(), so a result reported during that call is not lost.
    fullBoard_->onLoadSuccess = [this] { fullBoardReady_ = true; };
    fullBoard_->onLoadFailure = [this] { fullBoardFailed_ = true; };
    fullBoard_->onDismiss = [this] {
        // The ad object may be the one calling; keep it alive until the handler returns.
        std::shared_ptr<NendFullBoardAd> dismissed = std::move(fullBoard_);
        // The flags belong to the dismissed ad and are cleared before the next load, which may
        // draw another network or create a new full board.
        fullBoardReady_ = false;
        fullBoardFailed_ = false;
        loadInterstitialAd();
    };
    fullBoard_->load();
}

bool AdManager::isInterstitialAdReady() const
{
    if (interNetwork_ == kInterAdMob) {
        return platform_ && platform_->isAdMobInterstitialReady() == 1;
    }
    if (interNetwork_ == kInterNend) {
        return fullBoardReady_;
    }
    return false;
}

void AdManager::playInterstitialAd()
{
    if (!platform_) {
        return;
    }
    if (interNetwork_ == kInterAdMob) {
        // AdMob gets the play call without a ready check here, while a nend board is shown only
        // after its load succeeded.
        platform_->playAdMobInterstitial();
    } else if (interNetwork_ == kInterNend && fullBoard_ && fullBoardReady_) {
        fullBoard_->show();
    }
}

void AdManager::loadRewardVideoAny()
{
    int pick = Random::getInstance().nextInt(0, 1);
    rewardNetwork_ = pick == 0 ? kRewardAdMob : kRewardMaio;
    if (!platform_) {
        return;
    }
    if (rewardNetwork_ == kRewardAdMob) {
        platform_->loadAdMobRewardAd(getAdID("admob_reward"));
        return;
    }
    // Test mode is switched on before maio starts, and only outside release mode.
    if (!release_) {
        platform_->maioSetAdTestMode(true);
    }
    // The listener is a member of the static instance, so the pointer passed here stays valid
    // after this call returns.
    platform_->maioStart(getAdID("maio_reward"), &maioListener_);
}

bool AdManager::isRewardVideoReady() const
{
    if (!platform_) {
        return false;
    }
    if (rewardNetwork_ == kRewardAdMob) {
        return platform_->isAdMobRewardReady() == 1;
    }
    if (rewardNetwork_ == kRewardMaio) {
        return platform_->maioCanShow();
    }
    return false;
}

void AdManager::playRewardVideo()
{
    if (!platform_) {
        return;
    }
    if (rewardNetwork_ == kRewardAdMob) {
        platform_->playAdMobRewardVideo();
    } else if (rewardNetwork_ == kRewardMaio && platform_->maioCanShow()) {
        platform_->maioShow();
    }
}

void AdManager::rewardComplete()
{
    // With no callback installed, the reward is dropped and not kept for later.
    if (rewardCallback_) {
        // Copy first: the callback may install a new one.
        std::function<void()> callback = rewardCallback_;
        callback();
    }
}

void AdManager::endAdmobReward(int completed)
{
    if (completed == 1) {
        rewardComplete();
    }
}
