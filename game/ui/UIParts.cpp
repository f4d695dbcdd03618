/*
 * Supplies widget pieces with fallbacks, so that a layout still gets a node when a font or window
 * picture is missing. createFittedLabel chains createLabel and fitWidth. createButton builds one
 * look three times and lets tintTree darken two of them, relying on the name "frame" that
 * createFrame gives its nodes. Texts come from the shared GameContext.
 */
#include "game/ui/UIParts.h"

#include <algorithm>

#include "engine/render/LayerColor.h"
#include "game/state/GameContext.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/TesselAssetsFactory.h"

namespace {

// Treats each channel as a fraction of 255 and rounds down: 200 tinted by 150 gives 200 * 150 /
// 255 = 117, while a tint of 255 changes nothing.
Color3B multiply(const Color3B& a, const Color3B& b)
{
    return Color3B(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                   static_cast<uint8_t>(a.b * b.b / 255));
}

} // namespace

NodePtr UIParts::createLabel(const std::string& text, float size, const Color3B& color)
{
    LabelPtr label = BMFontFactory::createBMFont(size, text);
    if (!label) {
        NodePtr empty = Node::create();
        empty->setAnchorPoint(Vec2(0.5f, 0.5f));
        return empty;
    }
    label->setColor(color);
    return label;
}

void UIParts::fitWidth(const NodePtr& label, float maxWidth)
{
    float width = label->getContentSize().width * label->getScaleX();
    auto* text = dynamic_cast<Label*>(label.get());
    // Narrowing a pixel font further would drop its pixels: it is drawn smaller instead, in
    // the font chosen for that size (a few rounds: a whole multiple may come out a bit larger).
    for (int round = 0; text && round < 4 && maxWidth > 0 && width > maxWidth / kMinFitScale;
         ++round) {
        // With maxWidth 100, a width up to about 129 skips this loop. A width of 200 asks for a
        // factor of 100 / 200 * 0.98 = 0.49, aiming slightly under the limit.
        if (!BMFontFactory::resize(*text, maxWidth / width * 0.98f)) {
            break;
        }
        width = label->getContentSize().width * label->getScaleX();
    }
    if (width > maxWidth && width > 0 && maxWidth > 0) {
        // Both axes shrink together here, by no less than 0.77. If resizing failed and a width of
        // 150 meets a limit of 100, it becomes 115.5, and the horizontal squeeze below takes off
        // the rest.
        label->setScale(label->getScaleX() * std::max(maxWidth / width, kMinFitScale));
        // The smooth font at its smallest legible size: narrower letters, the same height.
        width = label->getContentSize().width * label->getScaleX();
        if (width > maxWidth) {
            label->setScaleX(label->getScaleX() * maxWidth / width);
        }
    }
}

NodePtr UIParts::createFittedLabel(const std::string& text, float size, float maxWidth,
                                   const Color3B& color)
{
    NodePtr label = createLabel(text, size, color);
    fitWidth(label, maxWidth);
    return label;
}

NodePtr UIParts::createFrame(int style, const Size& size, bool large)
{
    NodePtr frame = large ? TesselAssetsFactory::createWindow120(style, size.width, size.height)
                          : TesselAssetsFactory::createWindow48(style, size.width, size.height);
    if (!frame) {
        frame = LayerColor::create(Color4B(90, 90, 90, 255), size.width, size.height);
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setName("frame");
    return frame;
}

void UIParts::tintTree(const NodePtr& node, const Color3B& frame, const Color3B& text)
{
    // The tint follows each node's own name, not its parent's, so a text inside a frame still gets
    // the text tint. Tinting multiplies into the current colour, so a second call on the same tree
    // darkens it further.
    const Color3B& tint = node->getName() == "frame" ? frame : text;
    node->setColor(multiply(node->getColor(), tint));
    for (const NodePtr& child : node->getChildren()) {
        tintTree(child, frame, text);
    }
}

MenuItemSpritePtr UIParts::createButton(const std::function<NodePtr()>& build,
                                        MenuItem::Callback onTap)
{
    // The looks must be separate trees, because tintTree recolours nodes in place: if build
    // returned the same node each time, the normal look would darken too.
    NodePtr normal = build();
    NodePtr selected = build();
    NodePtr disabled = build();
    if (!normal) {
        return nullptr;
    }
    if (selected) {
        tintTree(selected, kPressedFrame, kPressedText);
    }
    if (disabled) {
        tintTree(disabled, kDisabled, kDisabled);
    }
    return MenuItemSprite::create(normal, selected, disabled, std::move(onTap));
}

std::string UIParts::text(const std::string& key)
{
    return GameContext::getInstance().getLanguage(key);
}

std::string UIParts::textOrSelf(const std::string& key)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr texts = master ? master->getData("Language.data") : nullptr;
    // Checked before calling text(), which would show a missing-text placeholder for a plain name.
    // An empty key, or master data that is not loaded, also gives the key back.
    if (key.empty() || !texts || !texts->get(key, true)) {
        return key;
    }
    return text(key);
}
