#pragma once
// What the UI toolkit needs from the app that hosts it, as small interfaces the app installs
// at start (GameDirector does it when it is created): message texts, the dialogs' sounds, the
// screen geometry, the tutorial marks and the rewarded video offered in the header bar. The
// toolkit reaches no layer above it; until something is installed every call answers a
// neutral value (no text, no sound, the engine's visible area at scale 1, no video).
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <string>

class UiServices
{
  public:
    class Texts
    {
      public:
        virtual ~Texts() = default;
        virtual std::string getLanguage(const std::string& key) const = 0;
        // GameContext::kLanguageJapanese or kLanguageEnglish.
        virtual int getCurrentLanguage() const = 0;
    };

    class Sounds
    {
      public:
        virtual ~Sounds() = default;
        virtual void playSE2(const std::string& name) = 0;
        virtual void playButtonSE() = 0;
    };

    // In design units.
    class Geometry
    {
      public:
        virtual ~Geometry() = default;
        virtual Rect visibleRect() const = 0;
        virtual Vec2 centerPoint() const = 0;
        virtual float getContentsScale() const = 0;
        virtual Rect bannerContentRect() const = 0;
        virtual Rect mainContentRect() const = 0;
        bool isTabletResolution() const { return getContentsScale() < 1.0f; }
    };

    class Tutorials
    {
      public:
        virtual ~Tutorials() = default;
        virtual void tutorialDone(int n) = 0;
    };

    class RewardVideo
    {
      public:
        virtual ~RewardVideo() = default;
        virtual bool isRewardVideoReady() const = 0;
        virtual void playRewardVideo() = 0;
    };

    // The app keeps what it installs alive for as long as the UI runs; null restores the
    // neutral default.
    static void install(Texts* texts, Sounds* sounds, Geometry* geometry, Tutorials* tutorials,
                        RewardVideo* rewardVideo);

    static Texts& texts();
    static Sounds& sounds();
    static Geometry& geometry();
    static Tutorials& tutorials();
    static RewardVideo& rewardVideo();
};
