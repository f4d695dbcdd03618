#pragma once
// The desktop stand-in for the phone's ad networks and analytics. Nothing is fetched from
// anywhere: ads "load" after a short simulated time and the game's own house ads show.
//
// - Banner: the house banner in the banner strip (DesktopAdOverlay draws it); which network
//   and id asked is kept in the labels below and logged (setLog), never drawn.
// - Interstitial (AdMob or nend): a full-screen house page with a close button; closing a
//   nend ad reports its dismissal, an AdMob one is reloaded here as the phone's side does.
// - Rewarded video (AdMob or maio): a house page with a count-down and a skip button; running
//   out reports "finished", skipping reports "skipped".
// - Analytics: to the sink (memory, and a JSON-lines file when one is set).
//
// The state is plain data that the overlay view (drawn by the app) reads; update(dt) advances
// the simulated loading and the count-down, so the whole stand-in runs headless in tests.
#include "platform/AdPlatform.h"
#include "platform/AnalyticsSink.h"

#include <functional>
#include <memory>
#include <string>

class DesktopAdPlatform : public AdPlatform
{
  public:
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kVideoSeconds = 5.0f;

    enum class Overlay
    {
        None,
        Interstitial,
        RewardVideo
    };

    DesktopAdPlatform();

    void showAdMobBanner(const std::string& id) override;
    void loadAdMobInterstitial(const std::string& id) override;
    int isAdMobInterstitialReady() override { return adMobInterReady_ ? 1 : 0; }
    void playAdMobInterstitial() override;
    void loadAdMobRewardAd(const std::string& id) override;
    int isAdMobRewardReady() override { return adMobRewardReady_ ? 1 : 0; }
    void playAdMobRewardVideo() override;
    void initGA(const std::string& trackingId) override { analytics_.setTrackingId(trackingId); }
    void sendGA(const std::string& category, const std::string& action, const std::string& label,
                int value) override
    {
        analytics_.record({category, action, label, value});
    }

    void createNendBannerBottom(const std::string& apiKey, const std::string& spotId,
                                bool adjust) override;
    std::shared_ptr<NendFullBoardAd> createNendFullBoard(const std::string& spotId,
                                                         const std::string& apiKey) override;

    void maioSetAdTestMode(bool on) override { maioTestMode_ = on; }
    void maioStart(const std::string& mediaId, MaioListener* listener) override;
    bool maioCanShow() override { return maioReady_; }
    void maioShow() override;

    // Simulated time: loads complete and the video counts down.
    void update(float dt);
    // The overlay's buttons.
    void pressClose();
    void pressSkip();

    // Receives each label below as it changes (a test build logs them; the ids of the ad
    // networks appear nowhere else).
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // What the view draws.
    bool hasBanner() const { return !bannerLabel_.empty(); }
    const std::string& getBannerLabel() const { return bannerLabel_; }
    Overlay getOverlay() const { return overlay_; }
    const std::string& getOverlayLabel() const { return overlayLabel_; }
    // Whole seconds left of the video, rounded up.
    int getVideoSecondsLeft() const;
    // "finished" or "skipped" for the last video; "" before the first.
    const std::string& getLastVideoOutcome() const { return lastOutcome_; }

    AnalyticsSink& analytics() { return analytics_; }

  private:
    class FullBoard;
    enum class VideoSource
    {
        AdMob,
        Maio
    };

    void endVideo(bool skipped);
    void announce(const std::string& what) const;

    AnalyticsSink analytics_;
    std::function<void(const std::string&)> log_;
    std::string bannerLabel_;
    Overlay overlay_ = Overlay::None;
    std::string overlayLabel_;
    bool overlayFromNend_ = false;
    std::shared_ptr<FullBoard> fullBoard_;

    bool adMobInterReady_ = false;
    float adMobInterLoad_ = -1.0f;
    std::string adMobInterId_;
    bool adMobRewardReady_ = false;
    float adMobRewardLoad_ = -1.0f;
    bool maioReady_ = false;
    float maioLoad_ = -1.0f;
    bool maioTestMode_ = false;
    MaioListener* maioListener_ = nullptr;

    VideoSource videoSource_ = VideoSource::AdMob;
    float videoLeft_ = 0.0f;
    std::string lastOutcome_;
};
