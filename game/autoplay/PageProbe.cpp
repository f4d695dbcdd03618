/*
 * Writes one JSON object about the running scene in a single pass: the screen's kind and text,
 * then the layout of the drawing, then the tappable targets. UiProbe reads the scene graph, and
 * the director's layout turns its design coordinates into drawing pixels. Nothing is kept between
 * calls.
 */
#include "game/autoplay/PageProbe.h"

#include "engine/core/Director.h"
#include "game/autoplay/UiProbe.h"

#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

std::string PageProbe::describeRunningScreen()
{
    Director& director = Director::getInstance();
    ScenePtr scene = director.getRunningScene();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("scene");
    // Only the kind is blanked during a transition; the text below is still read whenever a scene
    // exists.
    out.String(scene && !director.isInTransition() ? UiProbe::screenKindOf(*scene).c_str() : "");
    out.Key("text");
    out.String(scene ? UiProbe::textOf(*scene).c_str() : "");
    const ScreenLayout& layout = director.getScreenLayout();
    out.Key("pixels");
    out.StartArray();
    out.Int(layout.getPixelWidth());
    out.Int(layout.getPixelHeight());
    out.EndArray();
    out.Key("fill");
    out.Bool(layout.getPolicy() == ScreenLayout::Policy::FillAndCrop);
    const Rect area = layout.getVisiblePixelRect();
    out.Key("area");
    out.StartArray();
    for (float v : {area.origin.x, area.origin.y, area.size.width, area.size.height}) {
        // Keeps one decimal: 12.34 becomes 123.4, rounds to 123 and is written as 12.3.
        out.Double(std::round(v * 10) / 10);
    }
    out.EndArray();
    out.Key("targets");
    out.StartArray();
    // Without a scene the array stays empty, so the key is still present.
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
    return buffer.GetString();
}
