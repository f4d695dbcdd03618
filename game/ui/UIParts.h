#pragma once
// Small pieces the UIUtil builders share: a label in the default font, a framed window that
// falls back to a plain rectangle when its picture is missing (so a button never disappears),
// the pressed look of a button, and the text of a key.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/math/Size.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItemSprite.h"

class UIParts
{
  public:
    // The tint of a pressed button's frame and of its texts.
    static constexpr Color3B kPressedFrame{150, 150, 150};
    static constexpr Color3B kPressedText{200, 200, 200};
    static constexpr Color3B kDisabled{110, 110, 110};
    // The grey behind every menu screen.
    static constexpr Color3B kMenuBackground{48, 48, 48};

    // A label of that size and colour in the default font; an empty node (never null) when
    // the font is missing, so layouts keep working.
    static NodePtr createLabel(const std::string& text, float size,
                               const Color3B& color = Color3B::white());
    // Fits a label wider than maxWidth into it: narrowed down to kMinFitScale of its size when
    // that is enough; else a pixel-font label is drawn smaller in the font chosen for the
    // smaller size (a smaller whole multiple, or the smooth font), never a pixel font squeezed
    // below its own pixels, and then narrowed the rest of the way.
    static constexpr float kMinFitScale = 0.77f;
    static void fitWidth(const NodePtr& label, float maxWidth);
    // A label of the text fitted (fitWidth) to maxWidth.
    static NodePtr createFittedLabel(const std::string& text, float size, float maxWidth,
                                     const Color3B& color = Color3B::white());
    // A window of the 48-pixel (large false) or 120-pixel set stretched to the size, anchored
    // at its centre; a grey rectangle of the size when the style or its picture is missing.
    static NodePtr createFrame(int style, const Size& size, bool large);
    // A button of two looks made by build (called twice); the second is tinted as pressed:
    // nodes named "frame" kPressedFrame, every other part kPressedText. The disabled look is
    // tinted kDisabled throughout.
    static MenuItemSpritePtr createButton(const std::function<NodePtr()>& build,
                                          MenuItem::Callback onTap);
    // Multiplies the colour into the node and every descendant (pressed and disabled looks).
    static void tintTree(const NodePtr& node, const Color3B& frame, const Color3B& text);
    // The text of a message key in the current language.
    static std::string text(const std::string& key);
    // A key's text, or the key itself when the master data has no such text (record fields
    // that may hold either a key or a plain name).
    static std::string textOrSelf(const std::string& key);
};
