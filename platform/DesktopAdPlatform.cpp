/*
 * Simulates ad loading and playback with timers and flags. A load call starts a countdown,
 * update() runs it down and marks the ad ready, and a play call then opens the single overlay that
 * all ad kinds share. pressClose(), pressSkip() or the video's end clears that overlay first and
 * reports to the game afterwards, so a handler already sees the screen free.
 */
#include "platform/DesktopAdPlatform.h"

#include <cmath>

// Writes straight into the platform's overlay state through owner_, so a board must not be used
// after the platform is destroyed. A negative loadLeft_ means that no load is pending.
class DesktopAdPlatform::FullBoard : public NendFullBoardAd
{
  public:
    explicit FullBoard(DesktopAdPlatform& owner) : owner_(owner) {}

    void load() override { loadLeft_ = kLoadSeconds; }
    void show() override
    {
        // Showing a board before its load has completed does nothing.
        if (!loaded_) {
            return;
        }
        owner_.overlay_ = Overlay::Interstitial;
        owner_.overlayLabel_ = "TEST AD - nend full-screen";
        owner_.announce(owner_.overlayLabel_);
        // Tells pressClose() to report a dismissal here instead of reloading AdMob.
        owner_.overlayFromNend_ = true;
    }
    void update(float dt)
    {
        if (loadLeft_ < 0.0f) {
            return;
        }
        loadLeft_ -= dt;
        if (loadLeft_ <= 0.0f) {
            // Reset before the handler runs, so a handler that calls load() again keeps its new
            // countdown.
            loadLeft_ = -1.0f;
            loaded_ = true;
            if (onLoadSuccess) {
                onLoadSuccess();
            }
        }
    }
    void dismiss()
    {
        if (onDismiss) {
            onDismiss();
        }
    }

  private:
    DesktopAdPlatform& owner_;
    float loadLeft_ = -1.0f;
    bool loaded_ = false;
};

DesktopAdPlatform::DesktopAdPlatform() = default;

void DesktopAdPlatform::announce(const std::string& what) const
{
    if (log_) {
        log_(what);
    }
}

void DesktopAdPlatform::showAdMobBanner(const std::string& id)
{
    bannerLabel_ = "TEST BANNER - AdMob " + id;
    announce(bannerLabel_);
}

void DesktopAdPlatform::createNendBannerBottom(const std::string& apiKey, const std::string&, bool)
{
    bannerLabel_ = "TEST BANNER - nend " + apiKey;
    announce(bannerLabel_);
}

void DesktopAdPlatform::loadAdMobInterstitial(const std::string& id)
{
    adMobInterId_ = id;
    // A new load withdraws an ad that was ready; it can be played again only once the countdown
    // has run out.
    adMobInterReady_ = false;
    adMobInterLoad_ = kLoadSeconds;
}

void DesktopAdPlatform::playAdMobInterstitial()
{
    // A refused call leaves the ready flag set, so the ad can still be played later.
    if (!adMobInterReady_ || overlay_ != Overlay::None) {
        return;
    }
    adMobInterReady_ = false;
    overlay_ = Overlay::Interstitial;
    overlayLabel_ = "TEST AD - AdMob interstitial " + adMobInterId_;
    announce(overlayLabel_);
    overlayFromNend_ = false;
}

void DesktopAdPlatform::loadAdMobRewardAd(const std::string&)
{
    adMobRewardReady_ = false;
    adMobRewardLoad_ = kLoadSeconds;
}

void DesktopAdPlatform::playAdMobRewardVideo()
{
    if (!adMobRewardReady_ || overlay_ != Overlay::None) {
        return;
    }
    // One load pays for one showing; another video needs a new loadAdMobRewardAd() call.
    adMobRewardReady_ = false;
    videoSource_ = VideoSource::AdMob;
    overlay_ = Overlay::RewardVideo;
    overlayLabel_ = "TEST VIDEO - AdMob rewarded";
    announce(overlayLabel_);
    videoLeft_ = kVideoSeconds;
}

std::shared_ptr<NendFullBoardAd> DesktopAdPlatform::createNendFullBoard(const std::string&,
                                                                        const std::string&)
{
    fullBoard_ = std::make_shared<FullBoard>(*this);
    return fullBoard_;
}

void DesktopAdPlatform::maioStart(const std::string&, MaioListener* listener)
{
    // Not owned here. Null is accepted, as the pointer is checked before events are sent.
    maioListener_ = listener;
    maioReady_ = false;
    maioLoad_ = kLoadSeconds;
}

void DesktopAdPlatform::maioShow()
{
    if (!maioReady_ || overlay_ != Overlay::None) {
        return;
    }
    maioReady_ = false;
    // Decides in endVideo() who hears the outcome.
    videoSource_ = VideoSource::Maio;
    overlay_ = Overlay::RewardVideo;
    overlayLabel_ = maioTestMode_ ? "TEST VIDEO - maio (test mode)" : "TEST VIDEO - maio";
    announce(overlayLabel_);
    videoLeft_ = kVideoSeconds;
}

namespace {

// Counts a pending load down; true on the frame it completes.
bool advanceLoad(float& left, float dt)
{
    // Negative means idle. From 1.0 with steps of 0.4 the time left goes 0.6, 0.2, -0.2; the third
    // step returns true and parks the value at -1, so a load completes once.
    if (left < 0.0f) {
        return false;
    }
    left -= dt;
    if (left > 0.0f) {
        return false;
    }
    left = -1.0f;
    return true;
}

} // namespace

void DesktopAdPlatform::update(float dt)
{
    if (advanceLoad(adMobInterLoad_, dt)) {
        adMobInterReady_ = true;
    }
    if (advanceLoad(adMobRewardLoad_, dt)) {
        adMobRewardReady_ = true;
    }
    if (advanceLoad(maioLoad_, dt)) {
        maioReady_ = true;
        if (maioListener_) {
            maioListener_->onChangedCanShow("test", true);
        }
    }
    if (fullBoard_) {
        // Keep it alive: its load handler may replace it.
        std::shared_ptr<FullBoard> board = fullBoard_;
        board->update(dt);
    }
    // Runs after the loads, so a video started from a load handler above already loses this
    // frame's dt.
    if (overlay_ == Overlay::RewardVideo) {
        videoLeft_ -= dt;
        if (videoLeft_ <= 0.0f) {
            endVideo(false);
        }
    }
}

int DesktopAdPlatform::getVideoSecondsLeft() const
{
    // Rounding up keeps 1 on screen until the end: 4.2 left shows 5 and 0.3 shows 1.
    return overlay_ == Overlay::RewardVideo ? static_cast<int>(std::ceil(videoLeft_)) : 0;
}

void DesktopAdPlatform::pressClose()
{
    if (overlay_ != Overlay::Interstitial) {
        return;
    }
    overlay_ = Overlay::None;
    overlayLabel_.clear();
    if (overlayFromNend_) {
        // Moved out before the handler runs, so a new board created by the handler stays in
        // fullBoard_; the local pointer keeps the old one alive during the call.
        std::shared_ptr<FullBoard> board = std::move(fullBoard_);
        if (board) {
            board->dismiss();
        }
    } else {
        loadAdMobInterstitial(adMobInterId_); // the phone's side reloads AdMob itself
    }
}

void DesktopAdPlatform::pressSkip()
{
    if (overlay_ == Overlay::RewardVideo) {
        endVideo(true);
    }
}

void DesktopAdPlatform::endVideo(bool skipped)
{
    overlay_ = Overlay::None;
    overlayLabel_.clear();
    videoLeft_ = 0.0f;
    // Set before the callbacks, so a handler can already read the outcome.
    lastOutcome_ = skipped ? "skipped" : "finished";
    if (videoSource_ == VideoSource::AdMob) {
        endAdmobReward(skipped ? 0 : 1);
    } else if (maioListener_) {
        // The finish is reported before the close, and the listener gets both for a skipped video
        // too.
        maioListener_->onFinishedAd(static_cast<int>(kVideoSeconds), skipped,
                                    static_cast<int>(kVideoSeconds), "test");
        maioListener_->onClosedAd("test");
    }
}
