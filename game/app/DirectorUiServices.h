#pragma once
// The UI toolkit's services (texts, sounds, geometry, tutorial marks, the rewarded video)
// answered by the director and the ad manager. GameDirector installs them when it is created.
#include "game/ui/UiServices.h"

class DirectorUiServices final : public UiServices::Texts,
                                 public UiServices::Sounds,
                                 public UiServices::Geometry,
                                 public UiServices::Tutorials,
                                 public UiServices::RewardVideo
{
  public:
    static void install();

    std::string getLanguage(const std::string& key) const override;
    int getCurrentLanguage() const override;
    void playSE2(const std::string& name) override;
    void playButtonSE() override;
    Rect visibleRect() const override;
    Vec2 centerPoint() const override;
    float getContentsScale() const override;
    Rect bannerContentRect() const override;
    Rect mainContentRect() const override;
    void tutorialDone(int n) override;
    bool isRewardVideoReady() const override;
    void playRewardVideo() override;
};
