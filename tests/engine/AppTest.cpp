// The app loop headless: command line, start and end handlers, fixed time, screenshots; the
// device's language and web addresses.
#include <filesystem>

#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

struct ParseCase
{
    std::vector<const char*> args;
    bool ok;
};

TEST(AppConfigTest, ParsesEveryOptionAndReportsBadValues)
{
    const ParseCase cases[] = {
        {{"app", "--headless", "--frames", "10", "--fixed-dt", "0.02", "--seed", "42"}, true},
        {{"app", "--frames", "-1"}, false},
        {{"app", "--frames"}, false},
        {{"app", "--fixed-dt", "0"}, false},
        {{"app", "--fixed-dt", "abc"}, false},
        {{"app", "--seed", "-3"}, false},
        {{"app", "--renderer", "vulkan"}, false},
        {{"app", "--window", "400x"}, false},
        {{"app", "--screenshot-frames", "1,x,3"}, false},
        {{"app", "--game-option"}, true}, // left for the game
    };
    for (const auto& c : cases) {
        AppConfig config;
        std::string error;
        bool ok = AppConfig::parse(static_cast<int>(c.args.size()), c.args.data(), config, error);
        EXPECT_EQ(ok, c.ok) << c.args[1] << ": " << error;
        EXPECT_EQ(error.empty(), c.ok);
    }
    AppConfig config;
    std::string error;
    const char* args[] = {"app",
                          "--headless",
                          "--frames",
                          "10",
                          "--fixed-dt",
                          "0.02",
                          "--seed",
                          "42",
                          "--screenshot",
                          "out",
                          "--screenshot-frames",
                          "3,7",
                          "--renderer",
                          "gl",
                          "--data-dir",
                          "/tmp/d",
                          "--extra"};
    ASSERT_TRUE(AppConfig::parse(17, args, config, error));
    EXPECT_TRUE(config.headless);
    EXPECT_EQ(*config.frames, 10);
    EXPECT_DOUBLE_EQ(*config.fixedDt, 0.02);
    EXPECT_EQ(*config.seed, 42u);
    EXPECT_EQ(config.renderer, RenderBackend::OpenGL);
    EXPECT_EQ(config.dataDir, "/tmp/d");
    EXPECT_EQ(config.extra, std::vector<std::string>{"--extra"});
    EXPECT_EQ(config.screenshotPathForFrame(3, false), "out/frame_000003.png");
    EXPECT_EQ(config.screenshotPathForFrame(4, false), "");
    config.screenshotFrames.clear();
    EXPECT_EQ(config.screenshotPathForFrame(10, true), "out");
    EXPECT_EQ(config.screenshotPathForFrame(9, false), "");
}

TEST(AppRunTest, HeadlessRunStepsFixedFramesWritesTheScreenshotAndSavesAtTheEnd)
{
    std::string dir = testTempDir("app_run");
    std::string shot = dir + "/last.png";
    std::filesystem::remove(shot);
    AppConfig config;
    config.headless = true;
    config.frames = 30;
    config.fixedDt = 0.05;
    config.seed = 7;
    config.screenshot = shot;
    AppHandlers handlers;
    int starts = 0, backgrounds = 0;
    double timeAtEnd = 0;
    handlers.onStart = [&] {
        ++starts;
        auto scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
        Director::getInstance().runWithScene(scene);
        return true;
    };
    handlers.onBackground = [&] {
        ++backgrounds;
        timeAtEnd = Director::getInstance().getTotalTime();
    };
    Random::getInstance().seed(7);
    uint32_t expectedFirst = Random::getInstance().next32();
    Random::getInstance().seed(99);
    ASSERT_EQ(App::getInstance().run(config, handlers), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(backgrounds, 1) << "the end of the run counts as going to the background";
    EXPECT_NEAR(timeAtEnd, 1.5, 1e-6) << "30 frames of 0.05 s";
    Image image = Image::loadFile(shot);
    ASSERT_EQ(image.getWidth(), 640);
    EXPECT_EQ(image.getPixel(320, 568), Color4B(0, 0, 255, 255));
    Random::getInstance().seed(7);
    EXPECT_EQ(Random::getInstance().next32(), expectedFirst);
}

TEST(AppRunTest, AFailedStartEndsWithAnError)
{
    AppConfig config;
    config.headless = true;
    config.frames = 5;
    AppHandlers handlers;
    handlers.onStart = [] { return false; };
    EXPECT_EQ(App::getInstance().run(config, handlers), 1);
}

TEST(DeviceTest, LanguageComesFromTheOverrideThenTheEnvironment)
{
    Device::setLanguageOverride("ja_JP.UTF-8");
    EXPECT_EQ(Device::getLanguageCode(), "ja");
    EXPECT_TRUE(Device::isJapanese());
    Device::setLanguageOverride("");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "en");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "ja");
    unsetenv("LC_ALL");
}

TEST(DeviceTest, OpensOnlyWebAddresses)
{
    Device::setHeadless(true);
    EXPECT_TRUE(Device::openUrl("https://example.com/review"));
    EXPECT_EQ(Device::getLastOpenedUrl(), "https://example.com/review");
    EXPECT_FALSE(Device::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(Device::openUrl("javascript:alert(1)"));
    EXPECT_FALSE(Device::openUrl("https://example.com/\nrm -rf"));
    EXPECT_FALSE(Device::openUrl(""));
    EXPECT_EQ(Device::getLastOpenedUrl(), "https://example.com/review");
}

} // namespace
