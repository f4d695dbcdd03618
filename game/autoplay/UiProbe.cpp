/*
 * Walks the live scene graph to report what a player could read and tap at this moment. One
 * recursive pass collects tappable nodes with their world-space centres, another finds open
 * dialogs, and the outermost layer wins: drawn buttons first, then the topmost dialog, then the
 * whole scene. Nothing is cached, so each call reflects the tree as it stands.
 */
#include "game/autoplay/UiProbe.h"

#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ModalLayer.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

void collectTexts(const Node& node, std::string& out)
{
    // A hidden node hides its whole subtree, so none of its children's labels are read.
    if (!node.isVisible()) {
        return;
    }
    if (const auto* label = dynamic_cast<const Label*>(&node); label && !label->getString().empty()) {
        // The separator goes in only between texts: labels "Lv" and "3" give "Lv 3", with no space
        // at either end.
        if (!out.empty()) {
            out += ' ';
        }
        out += label->getString();
    }
    for (const NodePtr& child : node.getChildren()) {
        collectTexts(*child, out);
    }
}

// Children in drawing order (z-order, then insertion), so that the last one visited is on top.
std::vector<NodePtr> childrenInDrawOrder(const Node& node)
{
    std::vector<NodePtr> children = node.getChildren();
    // The sort must be stable, since siblings of equal z-order keep their insertion order only
    // that way.
    std::stable_sort(children.begin(), children.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    return children;
}

void collectTargets(const NodePtr& node, bool enabledMenu, std::vector<UiTarget>& out)
{
    if (!node->isVisible()) {
        return;
    }
    if (const auto* menu = dynamic_cast<const Menu*>(node.get())) {
        // The nearest enclosing menu decides: the flag is passed by value, so it reaches this
        // menu's descendants but not its siblings.
        enabledMenu = menu->isEnabled();
    }
    bool drawnButton = node->getName().rfind(UiProbe::kDrawnButtonPrefix, 0) == 0;
    if (drawnButton && UiProbe::isOnScreen(*node)) {
        Size size = node->getContentSize();
        Vec2 centre = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
        out.push_back({node, node->getName(), UiProbe::textOf(*node), UiProbe::kindOf(*node),
                       centre});
    }
    if (const auto* item = dynamic_cast<const MenuItem*>(node.get())) {
        if (enabledMenu && item->isEnabled() && UiProbe::isOnScreen(*item)) {
            Size size = item->getContentSize();
            Vec2 centre = item->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
            out.push_back({node, node->getName(), UiProbe::textOf(*node),
                           UiProbe::kindOf(*node), centre});
        }
    }
    for (const NodePtr& child : childrenInDrawOrder(*node)) {
        collectTargets(child, enabledMenu, out);
    }
}

void findDialogs(const NodePtr& node, std::vector<NodePtr>& out)
{
    if (!node->isVisible()) {
        return;
    }
    // Dialogs and tutorial overlays are modal layers: while one shows, it takes every touch.
    if (dynamic_cast<const ModalLayer*>(node.get())) {
        out.push_back(node);
    } else {
        std::string kind = UiProbe::kindOf(*node);
        // Matching the class name's ending catches dialogs that are not modal layers;
        // "DialogLayer" has 11 letters, so the bare name counts too.
        if (kind.size() >= 11 && kind.compare(kind.size() - 11, 11, "DialogLayer") == 0) {
            out.push_back(node);
        }
    }
    for (const NodePtr& child : childrenInDrawOrder(*node)) {
        findDialogs(child, out);
    }
}

} // namespace

std::string UiProbe::textOf(const Node& node)
{
    std::string text;
    collectTexts(node, text);
    return text;
}

std::string UiProbe::kindOf(const Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete. If demangling fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr,
                                                                     &status),
                                                 std::free);
    std::string name = (status == 0 && plain) ? plain.get() : mangled;
    size_t colons = name.rfind("::");
    // Only the part after the last "::" is kept, so "game::ShopTopScene" becomes "ShopTopScene".
    return colons == std::string::npos ? name : name.substr(colons + 2);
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
    std::vector<NodePtr> dialogs;
    if (root) {
        findDialogs(root, dialogs);
    }
    // The last dialog visited is drawn on top, and one nested in another comes after its parent,
    // so the inner one is returned.
    return dialogs.empty() ? nullptr : dialogs.back();
}

std::vector<UiTarget> UiProbe::findTargets(const NodePtr& root)
{
    std::vector<UiTarget> targets;
    if (!root) {
        return targets;
    }
    std::vector<UiTarget> all;
    collectTargets(root, true, all);
    std::vector<UiTarget> drawn;
    for (const UiTarget& target : all) {
        if (target.name.rfind(kDrawnButtonPrefix, 0) == 0) {
            drawn.push_back(target);
        }
    }
    // Drawn buttons shut out all other targets, dialogs included, and are returned in drawing
    // order, not reversed.
    if (!drawn.empty()) {
        return drawn;
    }
    NodePtr dialog = findDialog(root);
    collectTargets(dialog ? dialog : root, true, targets);
    // Reversing puts the target drawn last at the front, so a caller taking the first entry gets
    // the topmost one.
    std::reverse(targets.begin(), targets.end());
    return targets;
}
