#pragma once
// The phone's platform side as the game calls it: the AdMob and analytics methods of the app's
// application layer, and the nend and maio vendor plugins. On a phone these are thin bridges;
// on the desktop they are stand-ins that draw labelled test ads; in unit tests a double lets
// the test decide readiness and outcomes.
//
// Events come back on the main thread: a nend full-screen ad reports through the handlers set
// on it, maio through the listener handed to maioStart, and the end of an AdMob rewarded video
// through the handler installed with setAdMobRewardEndHandler (1 = watched to the end).
#include <functional>
#include <memory>
#include <string>

// One nend full-screen interstitial. The handlers are installed before load() is called.
class NendFullBoardAd
{
  public:
    virtual ~NendFullBoardAd() = default;
    virtual void load() = 0;
    virtual void show() = 0;

    std::function<void()> onLoadSuccess;
    std::function<void()> onLoadFailure;
    std::function<void()> onDismiss;
};

// The maio plugin's events.
class MaioListener
{
  public:
    virtual ~MaioListener() = default;
    virtual void onInitialized() {}
    virtual void onChangedCanShow(const std::string& zoneId, bool canShow) {}
    virtual void onStartedAd(const std::string& zoneId) {}
    virtual void onFinishedAd(int playTime, bool skipped, int duration,
                              const std::string& zoneId) = 0;
    virtual void onClickedAd(const std::string& zoneId) {}
    virtual void onClosedAd(const std::string& zoneId) = 0;
    virtual void onFailed(const std::string& zoneId, int reason) {}
};

class AdPlatform
{
  public:
    virtual ~AdPlatform() = default;

    // AdMob and analytics, through the app's application layer.
    virtual void showAdMobBanner(const std::string& id) = 0;
    virtual void loadAdMobInterstitial(const std::string& id) = 0;
    virtual int isAdMobInterstitialReady() = 0;
    virtual void playAdMobInterstitial() = 0;
    virtual void loadAdMobRewardAd(const std::string& id) = 0;
    virtual int isAdMobRewardReady() = 0;
    virtual void playAdMobRewardVideo() = 0;
    virtual void initGA(const std::string& trackingId) = 0;
    virtual void sendGA(const std::string& category, const std::string& action,
                        const std::string& label, int value) = 0;

    // nend.
    virtual void createNendBannerBottom(const std::string& apiKey, const std::string& spotId,
                                        bool adjust) = 0;
    virtual std::shared_ptr<NendFullBoardAd> createNendFullBoard(const std::string& spotId,
                                                                 const std::string& apiKey) = 0;

    // maio. The listener must outlive the platform's use of it.
    virtual void maioSetAdTestMode(bool on) = 0;
    virtual void maioStart(const std::string& mediaId, MaioListener* listener) = 0;
    virtual bool maioCanShow() = 0;
    virtual void maioShow() = 0;

    // The platform reports the end of an AdMob rewarded video here.
    void setAdMobRewardEndHandler(std::function<void(int)> handler)
    {
        adMobRewardEnd_ = std::move(handler);
    }

  protected:
    void endAdmobReward(int completed)
    {
        if (adMobRewardEnd_) {
            adMobRewardEnd_(completed);
        }
    }

  private:
    std::function<void(int)> adMobRewardEnd_;
};
