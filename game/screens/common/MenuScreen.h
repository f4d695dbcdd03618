#pragma once
// The frame every menu screen shares: the base grey behind everything, the menu background
// picture of a kind (or none), the banner strip, a header bar of the screen's type, and the
// device back key (Escape on the desktop). The back key does what onBackKey says (by default
// the header's back button) while no dialog is open (SceneNavigator::isBackScene); the header's
// back button calls onBack.
//
// A screen derives from it, calls initMenuScreen from its init and lays its own nodes out in
// getContentRect().
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/math/Rect.h"
#include "engine/ui/MenuItem.h"

#include <functional>
#include <memory>
#include <vector>

class MenuScreen : public Layer
{
  public:
    static constexpr int kNoMenuBG = -1;

    // Wraps the layer into a new scene (the layer is the scene's only child).
    static ScenePtr wrapInScene(const std::shared_ptr<MenuScreen>& screen);

    void onEnter() override;
    void onExit() override;

    // The main content area below the header (above the banner strip).
    Rect getContentRect() const;
    int getHeaderType() const { return headerType_; }

    // What the header's buttons and the back key do (tests call them as a tap would).
    virtual void onBack() {}
    virtual void onHeaderSecond() {}
    virtual void onBackKey() { onBack(); }

    // A button's tap (for UIUtil's buttons): the button sound, then the handler with the
    // screen, unless the screen has gone in the meantime.
    template <typename Screen, typename F> static MenuItem::Callback tapTo(Screen* screen, F fn)
    {
        std::weak_ptr<Node> weak = screen->getSharedPtr();
        return [weak, fn](MenuItem*) {
            playButtonSound();
            if (auto self = std::dynamic_pointer_cast<Screen>(weak.lock())) {
                fn(*self);
            }
        };
    }
    static void playButtonSound();
    // Centres of n buttons of that height stacked with equal gaps in the band [bottom, top],
    // top first (the gaps never below 10).
    static std::vector<float> stackCentres(int n, float height, float bottom, float top);

  protected:
    // Builds the shared frame: grey, menu background of the kind (kNoMenuBG for none), banner
    // strip and header.
    void initMenuScreen(int headerType, int menuBGKind);
    // Rebuilds the header (after gold, dia or the bag changed).
    void updateHeader();

  private:
    int headerType_ = 0;
};
