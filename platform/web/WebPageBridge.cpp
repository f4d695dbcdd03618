#include "platform/web/WebPageBridge.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>
#include <utility>

namespace {

WebPageBridge::Probe& installedProbe()
{
    static WebPageBridge::Probe probe;
    return probe;
}

} // namespace

void WebPageBridge::setProbe(Probe probe)
{
    installedProbe() = std::move(probe);
}

extern "C" {

// The browser's back gesture (or history back): the same event as a phone's back key.
EMSCRIPTEN_KEEPALIVE void sablecrest_back()
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}

// The running screen as the installed probe describes it; the text stays valid until the next
// call.
EMSCRIPTEN_KEEPALIVE const char* sablecrest_probe()
{
    static std::string json;
    const WebPageBridge::Probe& probe = installedProbe();
    json = probe ? probe() : "{}";
    return json.c_str();
}
}
