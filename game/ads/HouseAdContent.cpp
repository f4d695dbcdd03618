/*
 * Supplies the desktop's house ads with tips, labels and a picture. The tips are handed over as a
 * function, so each call reads the master data and language of that moment.
 */
#include "game/ads/HouseAdContent.h"

#include "game/state/GameContext.h"
#include "game/ui/BMFontFactory.h"

std::vector<std::string> HouseAdContent::getTips()
{
    GameContext& context = GameContext::getInstance();
    const DataModelPtr& master = context.getMasterData();
    DataModelPtr texts = master ? master->getData("Language.data") : nullptr;
    std::vector<std::string> tips;
    if (!texts) {
        return tips;
    }
    for (const std::string& key : texts->allKeys()) {
        // rfind from position 0 can match only at the start of the key: "TIPS_1" passes,
        // "MY_TIPS_1" does not.
        if (key.rfind(kTipPrefix, 0) == 0) {
            tips.push_back(context.getLanguage(key));
        }
    }
    return tips;
}

DesktopAdOverlay::HouseAd HouseAdContent::create()
{
    DesktopAdOverlay::HouseAd house;
    house.tips = [] { return getTips(); };
    house.makeLabel = [](float size, const std::string& text) {
        return BMFontFactory::createBMFont(size, text);
    };
    house.picture = kPicture;
    return house;
}
