/*
 * Walks a scene tree once and then compares the rectangles it found. inspect() picks the part of
 * the tree that counts, collect() fills a Seen with the labels, tappable widgets and fighters of
 * that part as clipped world boxes, and the check functions read that Seen and append to one list
 * of problems. Only boxes are compared, not the order in which nodes are drawn, so a node's place
 * in the tree decides which overlaps are allowed.
 */
#include "tests/layout/LayoutChecker.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/battle/BattlePresenter.h"
#include "game/autoplay/UiProbe.h"

#include <cstdio>
#include <memory>

namespace {

using Box = LayoutChecker::Box;
using Problem = LayoutChecker::Problem;
constexpr float kTol = LayoutChecker::kTolerance;

struct LabelSeen
{
    const Label* label;
    Box ink;
    Box frame; // empty rect: drawn on the screen itself
};

// The node pointers own nothing; they serve the ancestry, name and text tests, so a Seen is good
// only while the scene it was read from is unchanged.
struct Seen
{
    std::vector<LabelSeen> labels;
    std::vector<std::pair<const Node*, Box>> tappables;
    std::vector<std::pair<const Node*, Box>> fighters;
};

bool isEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// Disjoint rectangles give a default Rect, which the callers treat as empty.
Rect clipTo(const Rect& r, const Rect& clip)
{
    if (!r.intersectsRect(clip)) {
        return Rect();
    }
    return r.intersection(clip);
}

// How far a pokes out of b (0 when inside).
float overhang(const Rect& a, const Rect& b)
{
    // The worst of the four sides counts: a spanning x -3..50 against b spanning 0..100 gives 3,
    // however well the other sides fit.
    return std::max({b.getMinX() - a.getMinX(), a.getMaxX() - b.getMaxX(),
                     b.getMinY() - a.getMinY(), a.getMaxY() - b.getMaxY(), 0.0f});
}

bool overlaps(const Rect& a, const Rect& b)
{
    // Both sizes turn negative for boxes that lie apart. A strip 20 wide but only 1 high is no
    // overlap, since each direction must exceed the tolerance.
    float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > kTol && h > kTol;
}

// Strict: a node is not its own ancestor, and a null node has none.
bool isAncestor(const Node* ancestor, const Node* node)
{
    for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

std::string nameOf(const Node& node)
{
    std::string name = node.getName();
    return name.empty() ? UiProbe::kindOf(node) : name;
}

std::string quoted(const std::string& text)
{
    // Long texts are cut after 40 bytes and line breaks become '|', so that each problem stays on
    // one line of the test's output.
    std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    for (char& c : shown) {
        c = c == '\n' ? '|' : c;
    }
    return "'" + shown + "'";
}

// The frame a label is drawn on: the nearest button, window or panel frame above it.
Box frameOf(const Node& label)
{
    // At each level the parent itself is tried first and then its child named "frame", so the
    // closest level wins over a bigger window further up.
    for (const Node* p = label.getParent(); p; p = p->getParent()) {
        if (dynamic_cast<const MenuItem*>(p) || dynamic_cast<const NineSliceSprite*>(p)) {
            return {UiProbe::kindOf(*p) + " " + quoted(nameOf(*p)), p->getWorldBoundingBox()};
        }
        NodePtr frame = p->getChildByName("frame");
        if (frame && frame->isVisible() && !isEmpty(frame->getWorldBoundingBox())) {
            return {"frame of " + quoted(nameOf(*p)), frame->getWorldBoundingBox()};
        }
    }
    return {"", Rect()};
}

// clip and enabledMenu are passed by value: what a node changes reaches its own children but not
// its siblings.
void collect(const NodePtr& node, Rect clip, bool enabledMenu, Seen& seen)
{
    // Leaves out the whole subtree, not just this node.
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
        return;
    }
    // Done before the node's own boxes are taken, so they are cut by its clipping as well; an
    // empty clip means nothing below can show.
    if (node->isClippingEnabled()) {
        clip = clipTo(node->getWorldBoundingBox(), clip);
        if (isEmpty(clip)) {
            return;
        }
    }
    if (const auto* menu = dynamic_cast<const Menu*>(node.get())) {
        // The nearest menu decides, so an enabled menu inside a disabled one counts as enabled.
        enabledMenu = menu->isEnabled();
    }
    if (const auto* label = dynamic_cast<const Label*>(node.get())) {
        Rect ink = clipTo(label->getNodeToWorldTransform().applyToRect(label->getInkBox()), clip);
        // An empty string counts as blank too, since the search then finds nothing.
        bool blank = label->getString().find_first_not_of(" \n") == std::string::npos;
        if (!isEmpty(ink) && !blank) {
            Box frame = frameOf(*label);
            // Ink and frame are cut to the same clip, so text hidden by a clipping view is not
            // held against its frame. A frame cut to nothing is treated as no frame.
            frame.rect = isEmpty(frame.rect) ? frame.rect : clipTo(frame.rect, clip);
            seen.labels.push_back({label, {"label " + quoted(label->getString()), ink}, frame});
        }
    }
    const auto* item = dynamic_cast<const MenuItem*>(node.get());
    // rfind from position 0 is a plain "starts with" test. Buttons found by this prefix count
    // without being a MenuItem and whatever the menu's state.
    bool drawnButton = node->getName().rfind(UiProbe::kDrawnButtonPrefix, 0) == 0;
    if ((item && enabledMenu && item->isEnabled()) || drawnButton) {
        Rect box = clipTo(node->getWorldBoundingBox(), clip);
        if (!isEmpty(box)) {
            std::string text = UiProbe::textOf(*node);
            seen.tappables.push_back(
                {node.get(), {"button " + quoted(nameOf(*node)) +
                                  (text.empty() ? "" : " " + quoted(text)),
                              box}});
        }
    }
    // Fighters are told by the text kindOf gives; isFieldLabel() compares with one of the same
    // names, so change them together.
    std::string kind = UiProbe::kindOf(*node);
    if (kind == "BattleCharacterLayer" || kind == "CharacterChipView") {
        Rect box = clipTo(node->getWorldBoundingBox(), clip);
        if (!isEmpty(box)) {
            seen.fighters.push_back({node.get(), {kind, box}});
        }
    }
    for (const NodePtr& child : node->getChildren()) {
        collect(child, clip, enabledMenu, seen);
    }
}

// The battle's result banner is drawn over the whole field, fighters and numbers included.
bool isBanner(const Label& label)
{
    return label.getName() == BattlePresenter::kResultBannerName;
}

void checkLabels(const Seen& seen, const Rect& screen, std::vector<Problem>& out)
{
    Box screenBox{"screen", screen};
    for (const LabelSeen& l : seen.labels) {
        if (overhang(l.ink.rect, screen) > kTol) {
            out.push_back({"label crosses the screen edge", l.ink, screenBox});
        } else if (!isEmpty(l.frame.rect) && overhang(l.ink.rect, l.frame.rect) > kTol) {
            out.push_back({"label outside its frame", l.ink, l.frame});
        }
    }
    // Starting j after i looks at each pair once and never at a label against itself.
    for (size_t i = 0; i < seen.labels.size(); ++i) {
        for (size_t j = i + 1; j < seen.labels.size(); ++j) {
            const LabelSeen& a = seen.labels[i];
            const LabelSeen& b = seen.labels[j];
            // A copy of the same text beside it is a shadow; the result banner stands over
            // the field's numbers.
            if (a.label->getString() == b.label->getString() || isBanner(*a.label) ||
                isBanner(*b.label)) {
                continue;
            }
            if (overlaps(a.ink.rect, b.ink.rect)) {
                out.push_back({"labels overlap", a.ink, b.ink});
            }
        }
    }
}

// Labels of the battle field that stand among the fighters by design: a fighter's own HP
// figure (the field puts fighters close together) and the damage numbers that rise over them.
bool isFieldLabel(const Label& label)
{
    for (const Node* p = label.getParent(); p; p = p->getParent()) {
        if (p->getName() == "damage_numbers" || UiProbe::kindOf(*p) == "BattleCharacterLayer") {
            return true;
        }
    }
    return false;
}

// A label that is part of neither must not lie under a button or a character.
void checkCovered(const Seen& seen, std::vector<Problem>& out)
{
    for (const LabelSeen& l : seen.labels) {
        if (isFieldLabel(*l.label) || isBanner(*l.label)) {
            continue;
        }
        for (const auto& [node, box] : seen.tappables) {
            // A label inside the button is its own caption and may lie on it; the same goes for a
            // fighter's labels below.
            if (!isAncestor(node, l.label) && overlaps(l.ink.rect, box.rect)) {
                out.push_back({"label under a button", l.ink, box});
            }
        }
        for (const auto& [node, box] : seen.fighters) {
            if (!isAncestor(node, l.label) && overlaps(l.ink.rect, box.rect)) {
                out.push_back({"character over a label", l.ink, box});
            }
        }
    }
}

void checkTappables(const Seen& seen, const Rect& screen, std::vector<Problem>& out)
{
    Box screenBox{"screen", screen};
    for (size_t i = 0; i < seen.tappables.size(); ++i) {
        const auto& [node, box] = seen.tappables[i];
        if (overhang(box.rect, screen) > kTol) {
            out.push_back({"button crosses the screen edge", box, screenBox});
        }
        for (size_t j = i + 1; j < seen.tappables.size(); ++j) {
            const auto& [other, otherBox] = seen.tappables[j];
            // Nested widgets may overlap, whichever of the two is the outer one.
            if (!isAncestor(node, other) && !isAncestor(other, node) &&
                overlaps(box.rect, otherBox.rect)) {
                out.push_back({"buttons overlap", box, otherBox});
            }
        }
        for (const auto& [fighter, fighterBox] : seen.fighters) {
            // Only a fighter inside the button is let off, such as a character chip shown on it.
            if (!isAncestor(node, fighter) && overlaps(box.rect, fighterBox.rect)) {
                out.push_back({"button covers a fighter", box, fighterBox});
            }
        }
    }
}

} // namespace

std::vector<Problem> LayoutChecker::inspect(const NodePtr& scene, const Rect& screen)
{
    std::vector<Problem> problems;
    // A missing scene gives an empty list, which reads the same as a scene with no problems.
    if (!scene) {
        return problems;
    }
    // A house ad's page covers everything; else a dialog covers the screen.
    NodePtr page = scene->findChildByName("house_page");
    NodePtr dialog = page && page->isVisibleInTree() ? page : UiProbe::findDialog(scene);
    Seen seen;
    // The walk starts with enabledMenu true, so an item with no Menu between it and the root
    // counts as tappable. With a dialog as the root, menus and clipping above it have no say,
    // though frameOf() and isAncestor() still climb past it.
    collect(dialog ? dialog : scene, screen, true, seen);
    checkLabels(seen, screen, problems);
    checkTappables(seen, screen, problems);
    checkCovered(seen, problems);
    return problems;
}

std::string LayoutChecker::describe(const Rect& rect)
{
    char text[96];
    // Edges are rounded to whole units, so 99.6 prints as 100 and a small crossing may not show in
    // the numbers. snprintf cuts a longer text to fit and still ends it.
    std::snprintf(text, sizeof text, "[x %.0f..%.0f, y %.0f..%.0f]", rect.getMinX(),
                  rect.getMaxX(), rect.getMinY(), rect.getMaxY());
    return text;
}

std::string LayoutChecker::describe(const Problem& problem)
{
    return problem.kind + ": " + problem.first.what + " " + describe(problem.first.rect) +
           " / " + problem.second.what + " " + describe(problem.second.rect);
}
