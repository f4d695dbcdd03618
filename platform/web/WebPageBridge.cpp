// What the browser page (web/page/sablecrest.js) calls in the running game: the browser's back
// gesture as the back key, and a look at the screen for the page's tests. Only in the browser
// build; each call goes through the same paths as a player's input.
#include "engine/core/Director.h"
#include "game/autoplay/UiProbe.h"

#include <SDL.h>
#include <emscripten.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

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

// The running screen as JSON: {"scene": kind ("" during a transition), "text": every label on
// it, "pixels": [w, h] of the drawing, "targets": [{name, text, kind, x, y}]} with each
// button's centre in drawing pixels, so the page's tests can tap where a finger would.
EMSCRIPTEN_KEEPALIVE const char* sablecrest_probe()
{
    static std::string json;
    Director& director = Director::getInstance();
    ScenePtr scene = director.getRunningScene();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("scene");
    out.String(scene && !director.isInTransition() ? UiProbe::screenKindOf(*scene).c_str() : "");
    out.Key("text");
    out.String(scene ? UiProbe::textOf(*scene).c_str() : "");
    const ScreenLayout& layout = director.getScreenLayout();
    out.Key("pixels");
    out.StartArray();
    out.Int(layout.getPixelWidth());
    out.Int(layout.getPixelHeight());
    out.EndArray();
    out.Key("targets");
    out.StartArray();
    if (scene) {
        for (const UiTarget& target : UiProbe::findTargets(scene)) {
            Vec2 at = layout.getDesignToPixel().apply(target.centre);
            out.StartObject();
            out.Key("name");
            out.String(target.name.c_str());
            out.Key("text");
            out.String(target.text.c_str());
            out.Key("kind");
            out.String(target.kind.c_str());
            out.Key("x");
            out.Double(at.x);
            out.Key("y");
            out.Double(at.y);
            out.EndObject();
        }
    }
    out.EndArray();
    out.EndObject();
    json = buffer.GetString();
    return json.c_str();
}
}
