#include "game/autoplay/UiProbe.h"

#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/ui/ModalLayer.h"

#include <algorithm>
#include <cstring>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>

namespace {

std::string demangled(const std::type_info& type)
{
    const char* mangled = type.name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr,
                                                                     &status),
                                                 std::free);
    std::string name = (status == 0 && plain) ? plain.get() : mangled;
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool endsWith(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// What the probe needs to know of a node's class, worked out once per class: the probe looks
// at every node of the tree every frame, and a cast or a demangled name each time would cost
// more than the game's own frame. Keyed by the address of the class's type_info, which is one
// per class in the program.
struct Kind
{
    std::string name;
    bool label = false;
    bool menu = false;
    bool menuItem = false;
    bool dialog = false; // a modal layer, or a class whose name ends in "DialogLayer"
};

const Kind& kindFacts(const Node& node)
{
    static std::unordered_map<const std::type_info*, Kind> known;
    const std::type_info* type = &typeid(node);
    auto at = known.find(type);
    if (at != known.end()) {
        return at->second;
    }
    Kind kind;
    kind.name = demangled(*type);
    kind.label = dynamic_cast<const Label*>(&node) != nullptr;
    kind.menu = dynamic_cast<const Menu*>(&node) != nullptr;
    kind.menuItem = dynamic_cast<const MenuItem*>(&node) != nullptr;
    kind.dialog = dynamic_cast<const ModalLayer*>(&node) != nullptr ||
                  endsWith(kind.name, "DialogLayer");
    return known.emplace(type, std::move(kind)).first->second;
}

void collectTexts(const Node& node, std::string& out)
{
    if (!node.isVisible()) {
        return;
    }
    const std::string* text =
        kindFacts(node).label ? &static_cast<const Label&>(node).getString() : nullptr;
    if (text && !text->empty()) {
        if (!out.empty()) {
            out += ' ';
        }
        out += *text;
    }
    for (const NodePtr& child : node.getChildren()) {
        collectTexts(*child, out);
    }
}

// One walk over the visible tree in drawing order (the node's own sorted child list, so the
// last one visited is on top): every button with the dialog it sits in (-1: none), and every
// dialog in the order drawn.
struct Walk
{
    struct Found
    {
        UiTarget target;
        int dialog;
        bool drawn;
    };
    std::vector<Found> found;
    std::vector<NodePtr> dialogs;

    void visit(const NodePtr& node, bool enabledMenu, int dialog)
    {
        if (!node->isVisible()) {
            return;
        }
        const Kind& kind = kindFacts(*node);
        if (kind.menu) {
            enabledMenu = static_cast<const Menu*>(node.get())->isEnabled();
        }
        // Dialogs and tutorial overlays are modal layers: while one shows, it takes every touch.
        if (kind.dialog) {
            dialog = static_cast<int>(dialogs.size());
            dialogs.push_back(node);
        }
        bool drawn = node->getName().rfind(UiProbe::kDrawnButtonPrefix, 0) == 0;
        bool tappable =
            drawn || (kind.menuItem && enabledMenu &&
                      static_cast<const MenuItem*>(node.get())->isEnabled());
        if (tappable && UiProbe::isOnScreen(*node)) {
            Size size = node->getContentSize();
            Vec2 centre = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
            found.push_back({{node, node->getName(), UiProbe::textOf(*node), kind.name, centre},
                             dialog,
                             drawn});
        }
        for (const NodePtr& child : node->getSortedChildren()) {
            visit(child, enabledMenu, dialog);
        }
    }
};

} // namespace

std::string UiProbe::textOf(const Node& node)
{
    std::string text;
    collectTexts(node, text);
    return text;
}

std::string UiProbe::kindOf(const Node& node)
{
    return kindFacts(node).name;
}

std::string UiProbe::kindOfClass(const std::type_info& type)
{
    return demangled(type);
}

std::string UiProbe::screenKindOf(const Node& scene)
{
    for (const NodePtr& child : scene.getChildren()) {
        std::string kind = kindOf(*child);
        // Looks at direct children only, and the first match wins. A child whose kind is just
        // "Scene" is passed over, as the size must exceed 5.
        if (kind.size() > 5 && kind.compare(kind.size() - 5, 5, "Scene") == 0) {
            return kind;
        }
    }
    return kindOf(scene);
}

bool UiProbe::isOnScreen(const Node& node)
{
    if (!node.isVisibleInTree()) {
        return false;
    }
    Size size = node.getContentSize();
    Vec2 centre = node.convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    Rect visible = Director::getInstance().getVisibleRect();
    // Only the centre counts, since that is the point to be tapped: a node half off the screen
    // passes while its centre is inside.
    return visible.containsPoint(centre);
}

NodePtr UiProbe::findDialog(const NodePtr& root)
{
    if (!root) {
        return nullptr;
    }
    Walk walk;
    walk.visit(root, true, -1);
    return walk.dialogs.empty() ? nullptr : walk.dialogs.back();
}

UiProbe::Screen UiProbe::look(const NodePtr& root)
{
    Screen screen;
    if (!root) {
        return screen;
    }
    Walk walk;
    walk.visit(root, true, -1);
    bool anyDrawn = std::any_of(walk.found.begin(), walk.found.end(),
                                [](const Walk::Found& f) { return f.drawn; });
    int top = walk.dialogs.empty() ? -1 : static_cast<int>(walk.dialogs.size()) - 1;
    screen.dialog = top >= 0 ? walk.dialogs.back() : nullptr;
    // Top-most first. Drawn buttons cover everything; else an open dialog takes every touch.
    for (auto it = walk.found.rbegin(); it != walk.found.rend(); ++it) {
        if (anyDrawn ? it->drawn : (top < 0 || it->dialog == top)) {
            screen.targets.push_back(std::move(it->target));
        }
    }
    return screen;
}

std::vector<UiTarget> UiProbe::findTargets(const NodePtr& root)
{
    return look(root).targets;
}
