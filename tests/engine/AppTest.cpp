// The app loop headless: command line, start and end handlers, fixed time, screenshots; the
// device's language and web addresses.
#include <filesystem>
#include <fstream>

#include "common/CommandLine.h"
#include "engine/app/App.h"
#include "engine/app/AppConfig.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

// Parses args (after the program name) with the app options; 2 for a refusal.
int parseApp(std::vector<const char*> args, AppConfig& config)
{
    CommandLine cli("app", "test");
    config.addOptions(cli.app());
    // The parser gets its arguments in the shape of argv, where the first entry is the program's
    // name, so one is put in front of the options.
    args.insert(args.begin(), "app");
    testing::internal::CaptureStderr();
    std::optional<int> status = cli.parse(static_cast<int>(args.size()), args.data());
    testing::internal::GetCapturedStderr();
    // An empty optional means the parser found no reason to stop and the program should go on. It
    // becomes -1 here, so that it cannot be mistaken for the refusal code 2.
    return status.value_or(-1);
}

// The default window on desktops of several sizes: 9:16, within 85 % of the usable height and
// the usable width, never below 405 x 720.
TEST(DefaultWindow, LargestNineBySixteenInTheDesktopsUsableHeight)
{
    struct Case
    {
        int usableWidth, usableHeight, width, height;
    };
    // The sizes are whole multiples of 9 x 16. For 1050 usable pixels the limit is 892.5, which
    // holds 55 units of 16, so the height is 880 and the width 55 * 9 = 495. At 728 only 618.8
    // would be left, under 720, so the smallest window is taken. In the narrow desktop 500 / 9
    // again gives 55 units.
    const Case cases[] = {
        {1920, 1050, 495, 880},  // a full-HD desktop with a task bar: 892.5 high at most
        {2560, 1400, 666, 1184}, // 1190 at most
        {3840, 2100, 999, 1776}, // 1785 at most
        {1280, 1024, 486, 864},  // 870.4 at most
        {1366, 728, 405, 720},   // smaller than the smallest window: the smallest
        {0, 0, 405, 720},        // the desktop is not known
        {500, 2000, 495, 880},   // a tall narrow desktop: the width decides
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        AppConfig::fitWindowToDesktop(c.usableWidth, c.usableHeight, width, height);
        EXPECT_EQ(width, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(height, c.height) << c.usableWidth << "x" << c.usableHeight;
        // The ratio is compared by cross-multiplying integers, so a window that is one pixel off
        // 9:16 fails.
        EXPECT_EQ(width * 16, height * 9);
    }
}

TEST(AppConfigTest, ParsesEveryOptionAndReportsBadValues)
{
    const std::vector<const char*> refused[] = {
        {"--frames", "-1"},
        {"--frames"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "abc"},
        {"--fixed-dt", "1.5"},
        {"--seed", "-3"},
        {"--renderer", "vulkan"},
        {"--window", "400x"},
        {"--window", "20x20"},
        {"--screenshot-frames", "1,x,3"},
        {"--screenshot-frames", "0"},
        {"--game-option"},
        {"--screenshot-frames", "1,2"}, // without the folder they go to
    };
    for (const auto& args : refused) {
        // A fresh config for each row keeps values set by an earlier refused command line out of
        // the next one.
        AppConfig config;
        EXPECT_EQ(parseApp(args, config), 2) << args[0];
    }
    AppConfig config;
    // This must be an ASSERT: the checks below dereference optionals such as frames and seed,
    // which may be empty if the parse stopped early.
    ASSERT_EQ(parseApp({"--headless", "--frames", "10", "--fixed-dt", "0.02", "--seed", "42",
                        "--screenshot", "out", "--screenshot-frames", "3,7", "--renderer", "gl",
                        "--data-dir", "/tmp/d", "--window", "300x500", "--language", "en"},
                       config),
              -1);
    EXPECT_TRUE(config.headless);
    EXPECT_EQ(*config.frames, 10);
    EXPECT_DOUBLE_EQ(*config.fixedDt, 0.02);
    EXPECT_EQ(*config.seed, 42u);
    EXPECT_EQ(config.renderer, RenderBackend::OpenGL);
    EXPECT_EQ(config.dataDir, "/tmp/d");
    EXPECT_EQ(config.windowWidth, 300);
    EXPECT_EQ(config.windowHeight, 500);
    EXPECT_EQ(config.language, "en");
    // With a frame list the screenshot option names a folder, and the frame number is padded to
    // six digits. Frame 4 is not among 3 and 7, so it gets an empty path, meaning no picture.
    EXPECT_EQ(config.screenshotPathForFrame(3, false), "out/frame_000003.png");
    EXPECT_EQ(config.screenshotPathForFrame(4, false), "");
    // Without a list the same option is the picture's own path, and it is handed out for the last
    // frame, which the second argument marks.
    config.screenshotFrames.clear();
    EXPECT_EQ(config.screenshotPathForFrame(10, true), "out");
    EXPECT_EQ(config.screenshotPathForFrame(9, false), "");
}

TEST(AppConfigTest, HeadlessWithoutFramesEndsAfterTheDefaultCount)
{
    AppConfig config;
    EXPECT_EQ(config.lastFrame(), std::nullopt) << "a window runs until closed";
    config.headless = true;
    // The default count applies while frames is unset; an explicit count, as below, wins over it.
    EXPECT_EQ(config.lastFrame(), AppConfig::kHeadlessFrames);
    config.frames = 5;
    EXPECT_EQ(config.lastFrame(), 5);
}

TEST(AppRunTest, HeadlessRunStepsFixedFramesWritesTheScreenshotAndSavesAtTheEnd)
{
    std::string dir = testTempDir("app_run");
    std::string shot = dir + "/last.png";
    // A picture left by an earlier run would satisfy the checks even if this run wrote nothing.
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
    // The start handler has to put a scene on the director itself. One opaque blue layer gives the
    // screenshot a colour that can be checked exactly.
    handlers.onStart = [&] {
        ++starts;
        auto scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
        Director::getInstance().runWithScene(scene);
        return true;
    };
    handlers.onBackground = [&] {
        ++backgrounds;
        // The clock is read while the run is ending, so the check does not depend on the state
        // run() leaves the director in.
        timeAtEnd = Director::getInstance().getTotalTime();
    };
    Random::getInstance().seed(7);
    uint32_t expectedFirst = Random::getInstance().next32();
    // Another seed moves the generator away from the sequence of seed 7 before the run begins.
    Random::getInstance().seed(99);
    ASSERT_EQ(App::getInstance().run(config, handlers), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(backgrounds, 1) << "the end of the run counts as going to the background";
    EXPECT_NEAR(timeAtEnd, 1.5, 1e-6) << "30 frames of 0.05 s";
    Image image = Image::loadFile(shot);
    // The size is asserted before the pixel is read; (320, 568) is the middle of a 640 x 1136
    // picture.
    ASSERT_EQ(image.getWidth(), 640);
    EXPECT_EQ(image.getPixel(320, 568), Color4B(0, 0, 255, 255));
    Random::getInstance().seed(7);
    EXPECT_EQ(Random::getInstance().next32(), expectedFirst);
}

TEST(AppRunTest, AScreenshotThatCannotBeWrittenEndsBeforeTheFirstFrame)
{
    std::string dir = testTempDir("app_shot");
    std::string notAFolder = dir + "/file";
    // The temporary stream closes at the end of the statement, leaving a plain file on disk, and
    // no folder can be made beneath a plain file.
    std::ofstream(notAFolder) << "x";
    // An empty frame set makes the path a single picture; a filled one makes it a folder for
    // numbered pictures.
    const std::pair<std::string, std::set<long>> cases[] = {
        {"/nonexistent-folder/x.png", {}},
        {dir, {}},                       // a folder where a file is wanted
        {notAFolder + "/shots", {1, 2}}, // the folder cannot be made
    };
    for (const auto& [path, frames] : cases) {
        AppConfig config;
        config.headless = true;
        config.frames = 3;
        config.screenshot = path;
        config.screenshotFrames = frames;
        AppHandlers handlers;
        int starts = 0;
        handlers.onStart = [&] {
            ++starts;
            return true;
        };
        testing::internal::CaptureStderr();
        int code = App::getInstance().run(config, handlers);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << path;
        // The start handler never ran, so the path was tried before the game was set up, not when
        // the first picture fell due.
        EXPECT_EQ(starts, 0) << path;
        // Searching backwards from position 0 can match only at the very beginning, so this tests
        // that the message starts with these words.
        EXPECT_EQ(err.rfind("sablecrest: cannot write", 0), 0u) << err;
    }
}

TEST(AppRunTest, HeadlessWithoutAFrameCountEnds)
{
    AppConfig config;
    config.headless = true;
    AppHandlers handlers;
    handlers.onStart = [] {
        Director::getInstance().runWithScene(Scene::create());
        return true;
    };
    double timeAtEnd = 0;
    handlers.onBackground = [&] { timeAtEnd = Director::getInstance().getTotalTime(); };
    ASSERT_EQ(App::getInstance().run(config, handlers), 0);
    // With neither a frame count nor a fixed step given, the run takes kHeadlessFrames steps of
    // 1/60 s.
    EXPECT_NEAR(timeAtEnd, AppConfig::kHeadlessFrames / 60.0, 1e-3);
}

TEST(AppRunTest, AFailedStartEndsWithAnError)
{
    AppConfig config;
    config.headless = true;
    config.frames = 5;
    AppHandlers handlers;
    // A false return is enough to end the run with code 1, and no scene has to be running.
    handlers.onStart = [] { return false; };
    EXPECT_EQ(App::getInstance().run(config, handlers), 1);
}

TEST(DeviceTest, LanguageComesFromTheOverrideThenTheEnvironment)
{
    Device::setLanguageOverride("ja_JP.UTF-8");
    // The code is the part of the locale name before the underscore: "ja_JP.UTF-8" gives "ja".
    EXPECT_EQ(Device::getLanguageCode(), "ja");
    EXPECT_TRUE(Device::isJapanese());
    Device::setLanguageOverride("");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "en");
    // The answer follows a changed variable within one process, so it must not be cached after the
    // first call.
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "ja");
    // The variable belongs to the whole process and would otherwise leak into later tests.
    unsetenv("LC_ALL");
}

TEST(DeviceTest, OpensOnlyWebAddresses)
{
    Device::setRecordOnly(true);
    EXPECT_TRUE(Device::openUrl("https://example.com/review"));
    EXPECT_EQ(Device::getLastOpenedUrl(), "https://example.com/review");
    EXPECT_FALSE(Device::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(Device::openUrl("javascript:alert(1)"));
    // A permitted scheme is not enough: a line break inside the address also gets it refused.
    EXPECT_FALSE(Device::openUrl("https://example.com/\nrm -rf"));
    EXPECT_FALSE(Device::openUrl(""));
    // Refused addresses leave the last recorded one as it was.
    EXPECT_EQ(Device::getLastOpenedUrl(), "https://example.com/review");
}

TEST(DeviceTest, AUrlLogRecordsAddressesInsteadOfOpeningThem)
{
    Device::setRecordOnly(false); // as in a window: only the log keeps the browser shut
    std::string log = testing::TempDir() + "urls.txt";
    // Both addresses end up in the log, so each call adds to it; lines from an earlier run would
    // break the comparison at the end.
    std::remove(log.c_str());
    setenv("SABLECREST_URL_LOG", log.c_str(), 1);
    EXPECT_TRUE(Device::openUrl("https://example.com/store"));
    EXPECT_TRUE(Device::openUrl("mailto:team@example.com"));
    EXPECT_FALSE(Device::openUrl("file:///etc/passwd"));
    unsetenv("SABLECREST_URL_LOG");
    // Record-only mode is restored so that later tests in this process cannot open a browser.
    Device::setRecordOnly(true);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Accepted addresses stand one to a line in call order, and the refused one leaves no trace.
    EXPECT_EQ(text.str(), "https://example.com/store\nmailto:team@example.com\n");
}

} // namespace
