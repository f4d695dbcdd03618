#pragma once
// The running screen as the browser page's tests read it (WebPageBridge's probe): {"scene":
// kind ("" during a transition), "text": every label on it, "pixels": [w, h] of the drawing,
// "fill": true when the play area fills and crops (false: all of it shows), "area": [x, y, w,
// h] of the play area on the drawing, "targets": [{name, text, kind, x, y}]} with each
// button's centre in drawing pixels, so the page's tests can tap where a finger would.
#include <string>

class PageProbe
{
  public:
    static std::string describeRunningScreen();
};
