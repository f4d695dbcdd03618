/*
 * Keeps one pointer per service and hands out the object behind it, or a shared built-in one while
 * the pointer is null. The pointer is tested on every call, so an install takes effect from the
 * next call, while a reference obtained earlier still leads to the old object. Nothing here owns
 * or deletes what was installed.
 */
#include "game/ui/UiServices.h"

#include "engine/core/Director.h"

namespace {

class NeutralServices final : public UiServices::Texts,
                              public UiServices::Sounds,
                              public UiServices::Geometry,
                              public UiServices::Tutorials,
                              public UiServices::RewardVideo
{
  public:
    std::string getLanguage(const std::string&) const override { return ""; }
    int getCurrentLanguage() const override { return 0; }
    void playSE2(const std::string&) override {}
    void playButtonSE() override {}
    Rect visibleRect() const override { return Director::getInstance().getVisibleRect(); }
    Vec2 centerPoint() const override
    {
        // The origin counts too: an area at (0, 100) of 640 by 960 has its centre at (320, 580).
        Rect visible = visibleRect();
        return Vec2(visible.getMidX(), visible.getMidY());
    }
    float getContentsScale() const override { return 1.0f; }
    Rect bannerContentRect() const override { return Rect(); }
    Rect mainContentRect() const override { return visibleRect(); }
    void tutorialDone(int) override {}
    bool isRewardVideoReady() const override { return false; }
    void playRewardVideo() override {}
};

// Built on first use, so it is ready even if a service is requested during static initialisation.
NeutralServices& neutral()
{
    static NeutralServices services;
    return services;
}

UiServices::Texts* installedTexts = nullptr;
UiServices::Sounds* installedSounds = nullptr;
UiServices::Geometry* installedGeometry = nullptr;
UiServices::Tutorials* installedTutorials = nullptr;
UiServices::RewardVideo* installedRewardVideo = nullptr;

} // namespace

// Replaces all five pointers together; to change one service, pass the other four again, since a
// null clears its slot.
void UiServices::install(Texts* texts, Sounds* sounds, Geometry* geometry, Tutorials* tutorials,
                         RewardVideo* rewardVideo)
{
    installedTexts = texts;
    installedSounds = sounds;
    installedGeometry = geometry;
    installedTutorials = tutorials;
    installedRewardVideo = rewardVideo;
}

UiServices::Texts& UiServices::texts()
{
    return installedTexts ? *installedTexts : neutral();
}

UiServices::Sounds& UiServices::sounds()
{
    return installedSounds ? *installedSounds : neutral();
}

UiServices::Geometry& UiServices::geometry()
{
    return installedGeometry ? *installedGeometry : neutral();
}

UiServices::Tutorials& UiServices::tutorials()
{
    return installedTutorials ? *installedTutorials : neutral();
}

UiServices::RewardVideo& UiServices::rewardVideo()
{
    return installedRewardVideo ? *installedRewardVideo : neutral();
}
