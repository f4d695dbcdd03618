#pragma once
// The running screen as the browser page's tests read it (WebPageBridge's probe): {"scene":
// kind ("" during a transition), "text": every label on it, "pixels": [w, h] of the drawing,
// "targets": [{name, text, kind, x, y}]} with each button's centre in drawing pixels, so the
// page's tests can tap where a finger would.
#include <string>

class PageProbe
{
  public:
    static std::string describeRunningScreen();
};
