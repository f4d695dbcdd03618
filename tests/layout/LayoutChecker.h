#pragma once
// Reads the running scene's layout the way a player's eye and finger meet it and lists what is
// wrong with it: a visible label whose ink leaves its frame (the button, window or panel it is
// drawn on) or the screen, two labels drawn over each other, a tappable widget over another
// one or over a fighter, a tappable widget outside the screen. While a dialog or tutorial is
// open only its own parts count, since it covers and takes everything behind it.
#include "engine/core/Node.h"
#include "engine/math/Rect.h"

#include <string>
#include <vector>

class LayoutChecker
{
  public:
    struct Box
    {
        std::string what; // "label 'Shop' in button 'menu_shop'" and the like
        Rect rect;        // world (design) units
    };
    struct Problem
    {
        std::string kind; // "label outside its frame", "tappables overlap", ...
        Box first;
        Box second;
    };

    // Ink and widgets may cross by this much (design units) before it counts.
    static constexpr float kTolerance = 1.5f;

    static std::vector<Problem> inspect(const NodePtr& scene, const Rect& screen);
    static std::string describe(const Problem& problem);
    static std::string describe(const Rect& rect);
};
