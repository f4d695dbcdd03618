#pragma once
// The bar at the top of every screen (a layer named "HeaderLayer"): a white band of the
// header height across the visible width with a grey line along its lower edge, black texts,
// and what its type shows:
//
//   1  battle: the dungeon's name and floor ("%s %dF") left, the gold right
//   2, 3, 4  the back button
//   6  the back button; the current hero's name and skill points ("%s SP %d")
//   8  the back button; gold, dia and the item count ("%d/%d", red at the limit)
//   9  top screen: gold, dia, item count; the reward button while a rewarded video is ready
//   11 the back button; the season and its points, and the season's end
//   12 the back button and a second button ("BT_SALE")
//   13 the back button and the social-media button
//
// Other types show the band only. The height is 50 for types below 2 and 88 otherwise. The
// back and second buttons call the callbacks the screen sets (nothing until set). A missing
// icon or picture leaves its part out; the texts still show.
//
// The bar is built when created and rebuilt by updateView(); updateCurrentHeader() rebuilds
// the header of the running scene after gold, dia or items changed outside the screen's code
// (a rewarded video paid out).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Layer.h"
#include "engine/math/Color3B.h"

class HeaderLayer : public Layer
{
  public:
    static constexpr const char* kName = "HeaderLayer";
    // Screens add the header above their content.
    static constexpr int kZOrder = 100;

    static constexpr float kBackFont = 44.0f;
    static constexpr float kInfoFont = 26.0f;
    static constexpr float kRewardFont = 32.0f;
    static constexpr float kEdgeMargin = 10.0f;
    // A text button is at least this wide and as high as the bar, so a short caption is still
    // easy to hit with a finger.
    static constexpr float kMinButtonWidth = 100.0f;
    static constexpr float kLineOffset = 16.0f;
    static constexpr float kItemCountShift = 190.0f;
    // Icons are at most this tall (two lines of information are 32 apart).
    static constexpr float kIconHeight = 32.0f;
    static constexpr float kSocialScale = 0.6f;
    static constexpr const char* kBattleGoldIcon = "res/icon/Etc-062.png";
    static constexpr const char* kSocialPicture = "res/basesystem/ui/twitter.png";
    static constexpr Color3B kLineColor{150, 150, 150};
    static constexpr Color3B kPressedText{150, 150, 150};
    static constexpr Color3B kRewardColor{255, 120, 150};
    static constexpr Color3B kRewardPressed{205, 70, 100};
    static constexpr Color3B kLimitColor{255, 0, 0};

    // Names of the parts (for screens and tests).
    static constexpr const char* kBackName = "header_back";
    static constexpr const char* kSecondName = "header_second";
    // The label inside a text button's two looks.
    static constexpr const char* kButtonTextName = "text";
    static constexpr const char* kRewardName = "reward";
    static constexpr const char* kSocialName = "social";
    static constexpr const char* kGoldName = "gold";
    static constexpr const char* kDiaName = "dia";
    static constexpr const char* kItemCountName = "item_count";
    static constexpr const char* kTitleName = "title";
    static constexpr const char* kSeasonName = "season";
    static constexpr const char* kSeasonEndName = "season_end";

    using Ptr = std::shared_ptr<HeaderLayer>;

    static Ptr create(int type);
    explicit HeaderLayer(int type);

    int getType() const { return type_; }
    // The bar's height for a type: the battle's low bar (types below 2) or the menu screens'.
    static constexpr int kLowHeight = 50;
    static constexpr int kHeight = 88;
    static constexpr int heightOf(int type) { return type < 2 ? kLowHeight : kHeight; }
    int getHeaderHeight() const { return heightOf(type_); }
    void setBackCallback(std::function<void()> onBack) { onBack_ = std::move(onBack); }
    void setSecondCallback(std::function<void()> onSecond) { onSecond_ = std::move(onSecond); }

    // Clears the bar and builds it again from the current state.
    void updateView();
    // Rebuilds the header of the running scene (its child named "HeaderLayer", at any depth);
    // nothing when there is none.
    static void updateCurrentHeader();

    // The season's end as the lower line shows it: "2027/01/05 14:30まで" in Japanese,
    // "Until 05 Jan 2027 at 14:30" otherwise (local time); "" for a time of 0 or less (no
    // season known yet).
    static std::string getSeasonEndText(int64_t endTime, bool japanese);

  private:
    struct Bar;

    void addBand(const Bar& bar);
    // A two-label button (black, grey while pressed) at the bar's left or right end that calls
    // the callback member when pressed.
    void addTextButton(const Bar& bar, const std::string& text, bool left, const char* name,
                       std::function<void()> HeaderLayer::*callback);
    void addCurrencies(const Bar& bar);
    void addAmount(const std::string& icon, const std::string& text, float right, float y,
                   const char* name, const Color3B& color);
    void addBattleInfo(const Bar& bar);
    void addHeroInfo(const Bar& bar);
    void addSeasonInfo(const Bar& bar);
    void addRewardButton(const Bar& bar);
    void addSocialButton(const Bar& bar);
    void addToMenu(const std::shared_ptr<Node>& item);

    int type_;
    std::function<void()> onBack_;
    std::function<void()> onSecond_;
};
using HeaderLayerPtr = HeaderLayer::Ptr;
