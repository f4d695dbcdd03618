#pragma once
// What a player sees and can tap in the running scene, read off the scene graph the way a
// finger would find it: every visible, enabled button with the centre of its box on screen,
// its node name, the texts drawn inside it and the kind of widget it is. The autoplay driver
// and tests choose what to tap from this list; nothing here calls the game.
#include "engine/core/Node.h"

#include <string>
#include <typeinfo>
#include <vector>

struct UiTarget
{
    NodePtr node;
    std::string name;
    std::string text; // the labels inside the button, joined by " "
    std::string kind; // the widget's class name, e.g. "MenuItemSprite"
    Vec2 centre;      // in world (design) units, where a tap lands
};

class UiProbe
{
  public:
    // Nodes named with this prefix are drawn buttons that are not menu items (the desktop ad
    // stand-in's close and skip buttons). They sit over everything: while one shows, it is the
    // only thing that can be tapped.
    static constexpr const char* kDrawnButtonPrefix = "btn_";

    // What one walk over the tree finds: the buttons under root, top-most (drawn last) first
    // (while a dialog is open only the buttons of the top-most dialog count, since it takes
    // every touch), and that dialog.
    struct Screen
    {
        std::vector<UiTarget> targets;
        NodePtr dialog;
    };
    static Screen look(const NodePtr& root);
    static std::vector<UiTarget> findTargets(const NodePtr& root);
    // Every text drawn under node (visible labels), joined by " ".
    static std::string textOf(const Node& node);
    // The class name of a node without namespaces ("DialogLayer"), worked out once per class.
    static std::string kindOf(const Node& node);
    static std::string kindOfClass(const std::type_info& type);
    // What screen a scene shows: the kind of its first child whose kind ends in "Scene" (menu
    // screens are layers in a plain scene), else the scene's own kind.
    static std::string screenKindOf(const Node& scene);
    // The top-most open dialog under root (a modal layer, or a node whose kind ends in
    // "DialogLayer"), or null.
    static NodePtr findDialog(const NodePtr& root);
    // Whether a node is on screen: visible with its ancestors and inside the visible area.
    static bool isOnScreen(const Node& node);
};
