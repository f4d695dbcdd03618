// sablecrest-engine-demo: shows what the engine draws and how it reacts, in a window or
// headless (the app options of the game; --help lists them). --self-check makes a run check
// its screenshot: the background, the button and the list rows must be where they belong.
#include <cstdio>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/core/Director.h"
#include "engine/core/ScreenLayout.h"
#include "engine/render/Image.h"
#include "common/CommandLine.h"
#include "tools/engine_demo/DemoFont.h"
#include "tools/engine_demo/DemoScene.h"

namespace {

bool near(Color4B a, Color3B b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// Looks at the screenshot: probes in design units, mapped to its pixels the way the screen
// layout maps them (headless: 640 x 1136, one pixel per unit; a window: scaled).
int checkScreenshot(const std::string& path)
{
    Image image = Image::loadFile(path);
    if (image.isEmpty()) {
        std::fprintf(stderr, "self-check: no screenshot at %s\n", path.c_str());
        return 1;
    }
    ScreenLayout layout;
    layout.setPixelSize(image.getWidth(), image.getHeight());
    auto at = [&](int x, int y) {
        Vec2 p = layout.getDesignToPixel().apply(
            Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        return image.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    struct Probe
    {
        const char* what;
        int x, y;
        Color3B expected;
    };
    const Probe probes[] = {
        {"background", 20, 600, DemoScene::kBackground},
        {"button", 200, 1136 - 430, DemoScene::kButton},
        {"top list row", 300, 60 + 420 - 40, DemoScene::kRow},
        {"bottom of the list", 300, 60 + 20, DemoScene::kRow},
    };
    int failures = 0;
    for (const auto& p : probes) {
        Color4B c = at(p.x, p.y);
        if (!near(c, p.expected)) {
            std::fprintf(stderr, "self-check: %s at (%d, %d) is %d,%d,%d\n", p.what, p.x, p.y, c.r,
                         c.g, c.b);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine cli("sablecrest-engine-demo",
                    "A small scene of the engine (sprites, labels, a button, a scroll list, "
                    "running actions), in a window or headless.");
    AppConfig config;
    config.program = cli.program();
    config.addOptions(cli.app());
    bool selfCheck = false;
    cli.app().add_flag("--self-check", selfCheck,
                       "Check the --screenshot: background, button and list rows in place");
    if (auto status = cli.parse(argc, argv)) {
        return *status;
    }
    if (selfCheck && config.screenshot.empty()) {
        return cli.fail("--self-check needs --screenshot FILE to look at", 2);
    }
    std::string fontDir = (std::filesystem::temp_directory_path() / "sablecrest_demo").string();
    AppHandlers handlers;
    handlers.onStart = [&] {
        Director::getInstance().runWithScene(DemoScene::create(DemoFont::write(fontDir)));
        return true;
    };
    int code = App::getInstance().run(config, handlers);
    if (code == 0 && selfCheck && !config.screenshot.empty()) {
        code = checkScreenshot(config.screenshot);
    }
    return code;
}
