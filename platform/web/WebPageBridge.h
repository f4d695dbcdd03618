#pragma once
// What the browser page (web/page/sablecrest.js) calls in the running game, only in the browser
// build: the browser's back gesture as the back key, and a look at the screen for the page's
// tests. The look is not the platform's to know: whoever can read the screens (the autoplay's
// probe) installs it.
#include <functional>
#include <string>

class WebPageBridge
{
  public:
    // The running screen as one JSON document.
    using Probe = std::function<std::string()>;
    // Replaces the probe; without one the page's look gets "{}".
    static void setProbe(Probe probe);
};
