#pragma once
// What the desktop's house ads show (DesktopAdOverlay draws them): every text of the master data
// whose key starts with "TIPS_", in the current language and the data's order, a map of the
// game as the picture, and labels in the game's legible fonts.
#include "platform/DesktopAdOverlay.h"

#include <string>
#include <vector>

class HouseAdContent
{
  public:
    static constexpr const char* kTipPrefix = "TIPS_";
    static constexpr const char* kPicture = "res/map/bg_castle.png";

    // Empty before the master data is read.
    static std::vector<std::string> getTips();
    static DesktopAdOverlay::HouseAd create();
};
