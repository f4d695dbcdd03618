#pragma once
// The overlay that explains a screen the first time it is seen: a framed window (48-pixel set,
// style 81, 0.9 x the main content width by 250) above the middle of the main content area
// with the tutorial's text, and a close button under it. The window appears after 0.5 s
// (growing from nothing over 0.2 s); the close button follows 1 s later (growing over 0.2 s).
// The overlay dims the screen (black, alpha 100) and swallows every touch until it is closed. Closing marks the tutorial done,
// calls the completion callback once and removes the overlay.
//
// A tutorial without a text shows its window empty; the close button still works.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/ui/ModalLayer.h"

class Node;

class TutorialLayer : public ModalLayer
{
  public:
    static constexpr int kZOrder = 900;
    static constexpr uint8_t kDimAlpha = 100;
    static constexpr int kWindowStyle = 81;
    static constexpr float kWindowHeight = 250.0f;
    static constexpr float kWidthShare = 0.9f;
    static constexpr float kTabletDrop = 100.0f;
    static constexpr float kTextSize = 36.0f;
    static constexpr int kCloseButtonType = 4;
    static constexpr double kWindowDelay = 0.5;
    static constexpr double kGrowSeconds = 0.2;
    static constexpr double kButtonDelay = 1.0;

    static constexpr const char* kWindowName = "window";
    static constexpr const char* kTextName = "text";
    static constexpr const char* kCloseName = "close";

    using Ptr = std::shared_ptr<TutorialLayer>;

    static Ptr createWithTutorialID(int n);
    explicit TutorialLayer(int n);

    // The text of tutorial n: "TIPS_BATTLE" for 0, "" for every other number.
    static std::string getText(int n);

    int getTutorialID() const { return tutorialId_; }
    void setCompletion(std::function<void()> done) { completion_ = std::move(done); }
    // Adds the overlay to parent (the running scene when null) and starts its timeline.
    void show(Node* parent);

  private:
    void build();
    void showCloseButton();
    void close();

    int tutorialId_;
    std::function<void()> completion_;
    NodePtr window_;
    bool closed_ = false;
};
using TutorialLayerPtr = TutorialLayer::Ptr;
