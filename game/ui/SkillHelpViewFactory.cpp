#include "game/ui/SkillHelpViewFactory.h"

#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/ui/MultiLineLabelBox.h"
#include "game/ui/TesselAssetsFactory.h"

#include <algorithm>
#include <cmath>

NodePtr SkillHelpViewFactory::createHelpView(const DataModelPtr& hero, const DataModelPtr& skill,
                                             bool onTop)
{
    SkillDataStoreV2::HelpContent content = SkillDataStoreV2::getHelpContent(hero, skill, onTop);
    // Whole units, so that the frame's slices meet on pixel edges (a third of 640 would leave
    // a seam of background between the middle and the right edge on some renderers).
    Size size(std::round(content.size.width), std::round(content.size.height));
    content.lineWidth += size.width - content.size.width;
    NodePtr window =
        TesselAssetsFactory::createWindow48(content.windowStyle, size.width, size.height);
    if (!window) {
        window = Node::create();
        window->setAnchorPoint(Vec2(0.5f, 0.5f));
        window->setContentSize(size);
    }
    window->setGlobalZOrder(static_cast<float>(content.drawOrder));

    std::vector<Color3B> colors;
    for (const SkillDataStoreV2::TextColor& c : content.colors) {
        colors.emplace_back(c.r, c.g, c.b);
    }
    MultiLineLabelBoxPtr box = MultiLineLabelBox::create(
        content.lines, colors, static_cast<float>(content.fontSize), content.lineWidth);
    box->setDrawOrder(static_cast<float>(content.drawOrder));
    box->setPosition(Vec2(size.width / 2, size.height / 2));
    // A long description would spill over the frame; it is shrunk to stay inside it.
    float room = size.height - 2 * TesselAssetsFactory::kBorder48;
    float height = box->getContentSize().height;
    if (height > room && room > 0) {
        box->setScale(room / height);
    }
    window->addChild(box);
    return window;
}
