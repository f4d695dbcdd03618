#pragma once
// Draws the desktop's own ads in place of the phone's ad networks: a house banner in the
// banner strip (a picture of the game behind its name and a tip that changes every few
// seconds), and over everything a house page for an interstitial (with a close button) or a
// rewarded video (a count-down and a skip button), with the same picture and a tip. Which
// network and id asked for the ad is never drawn (the stand-in logs it in test builds). While a
// page is open it takes every touch.
#include "engine/core/Node.h"
#include "engine/input/TouchListener.h"
#include "engine/math/Rect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DesktopAdPlatform;
class Label;
class LayerColor;

class DesktopAdOverlay : public Node
{
  public:
    static constexpr int kZOrder = 100000;
    // How long each tip shows before the next one.
    static constexpr float kTipSeconds = 6.0f;

    // What the house ads show, from the game: its tips in the current language, a label maker
    // that picks a legible font for the screen, and a picture of the game. Without tips or a
    // picture the ads show the game's name alone.
    struct HouseAd
    {
        std::string title = "Sablecrest";
        std::function<std::vector<std::string>()> tips;
        std::function<std::shared_ptr<Label>(float size, const std::string& text)> makeLabel;
        std::string picture;
    };

    // banner: where the banner strip is, in design units.
    static std::shared_ptr<DesktopAdOverlay> create(DesktopAdPlatform& platform,
                                                    const Rect& banner, HouseAd house);
    // Without the game's content: the game's name alone.
    static std::shared_ptr<DesktopAdOverlay> create(DesktopAdPlatform& platform,
                                                    const Rect& banner);
    DesktopAdOverlay(DesktopAdPlatform& platform, const Rect& banner, HouseAd house);
    ~DesktopAdOverlay() override;

    // Brings the drawing up to date with the stand-in's state (called every frame).
    void refresh();
    // Counts the time the tip has shown; after kTipSeconds the next one shows (the app calls it
    // every frame, as the overlay moves from scene to scene).
    void advance(float dt);
    // Shows the next tip.
    void nextTip();
    // The tip shown now ("" without tips).
    const std::string& getTip() const { return tip_; }

  private:
    void build();
    void buildBanner();
    void buildPage();
    std::shared_ptr<Label> makeLabel(float size, const std::string& text) const;
    NodePtr makePicture(const Size& box) const;
    void showTip();
    void onTouchEnded(const Vec2& location);

    DesktopAdPlatform& platform_;
    Rect bannerRect_;
    HouseAd house_;
    std::vector<std::string> tips_;
    size_t tipIndex_ = 0;
    float tipShown_ = 0;
    std::string tip_;
    std::shared_ptr<LayerColor> banner_;
    std::shared_ptr<Label> bannerTip_;
    float bannerTipWidth_ = 0;
    std::shared_ptr<LayerColor> cover_;
    std::shared_ptr<Label> pageTip_;
    std::shared_ptr<Label> countdownLabel_;
    std::shared_ptr<LayerColor> button_;
    std::shared_ptr<Label> buttonLabel_;
    TouchListenerPtr listener_;
};
