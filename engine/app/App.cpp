/*
 * Drives the program through SDL from start-up to the exit code. run() turns down a missing
 * display or an unwritable screenshot path before SDL starts; setUp() then links SDL, renderer,
 * director and audio, and the start handler builds on them. Each stepLoop() pass drains the input
 * first, turned into design coordinates, and then either idles in the background or steps one
 * frame. The flags quit_ and background_ carry what events and handlers decide over to the loop.
 * finishLoop() calls the background handler while the director is still intact, and tearDown()
 * follows.
 */
#include "engine/app/App.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"

namespace {

// Mouse touches use id 0; fingers get ids from 1 up.
int fingerTouchId(SDL_FingerID finger)
{
    // The remainder is taken before the cast, so a 64-bit finger id fits an int: finger 0 becomes
    // 1 and finger 100005 becomes 6, which leaves 0 to the mouse.
    return static_cast<int>(finger % 100000) + 1;
}

// SDL falls back to its offscreen driver when there is no display, and a window nobody can see
// would run for ever. A driver named in SDL_VIDEODRIVER is taken as asked for.
bool displayNamed()
{
#if defined(__EMSCRIPTEN__)
    return true; // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        if (value && *value) {
            return true;
        }
    }
    return false;
}

bool invisibleDriver()
{
    // Answers usefully only once the video subsystem is up: SDL reports a null driver before that,
    // and the result is then false.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool asked = std::getenv("SDL_VIDEODRIVER") && *std::getenv("SDL_VIDEODRIVER");
    return !asked && driver &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// With only DISPLAY named, SDL would also try Wayland (printing about XDG_RUNTIME_DIR) and then
// fall back to an invisible driver; X is what was asked for.
void preferNamedDisplay()
{
    auto named = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
        // SDL picks its driver while the video subsystem starts, so the hint has to be in place
        // before that.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
}

// Checked before the first frame, so that a long run does not end in a lost picture.
std::string screenshotProblem(const AppConfig& config)
{
    namespace fs = std::filesystem;
    const std::string& path = config.screenshot;
    // With an error_code the is_directory() calls below answer false on a failed lookup instead of
    // throwing.
    std::error_code error;
    if (path.empty()) {
        return "";
    }
    // With a frame list the path names the folder itself; without one it names a file, and its
    // parent folder is tested instead.
    if (!config.screenshotFrames.empty()) {
        std::string problem = FileUtil::folderWriteProblem(path);
        return problem.empty() ? "" : "cannot write screenshots to " + path + ": " + problem;
    }
    if (fs::is_directory(path, error)) {
        return "cannot write the screenshot " + path +
               ": it is a folder (give a file name, or add --screenshot-frames)";
    }
    // A bare name such as shot.png has an empty parent path, which stands for the current folder.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (!fs::is_directory(folder, error)) {
        return "cannot write the screenshot " + path + ": no folder " + folder.string();
    }
    std::string problem = FileUtil::folderWriteProblem(folder.string());
    return problem.empty() ? "" : "cannot write the screenshot " + path + ": " + problem;
}

} // namespace

App& App::getInstance()
{
    // The instance is never deleted, so no destructor runs at exit; tearDown() releases what the
    // app holds.
    static App* instance = new App();
    return *instance;
}

bool App::setUp()
{
    const char* program = config_.program.c_str();
    // SDL reads these variables when its subsystems start, so they are set before SDL_Init(). The
    // 0 keeps a video driver the user has already named, while the 1 replaces any audio driver.
    if (config_.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Device::setRecordOnly(true); // no browser opens in a headless run
    }
    if (!config_.language.empty()) {
        Device::setLanguageOverride(config_.language);
    }
    // The seed is optional rather than zero by default, so --seed 0 still seeds the generator.
    if (config_.seed) {
        Random::getInstance().seed(*config_.seed);
    }
    FileUtil& files = FileUtil::getInstance();
    if (!config_.dataDir.empty()) {
        files.setWritablePath(config_.dataDir);
    }
    if (!config_.resDir.empty()) {
        // The extra folder goes in front and the existing search paths keep their order behind it.
        std::vector<std::string> paths{config_.resDir};
        for (const auto& p : files.getSearchPaths()) {
            paths.push_back(p);
        }
        files.setSearchPaths(paths);
    }
    // Without this hint SDL could report a mouse press a second time as a finger. The opposite
    // case, mouse events made from touches, is filtered out in pollEvents().
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Video is left out here: the window branch starts it later, after the driver hint, and the
    // headless branch never asks for it.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "%s: SDL could not start: %s\n", program, SDL_GetError());
        return false;
    }
    Director& director = Director::getInstance();
    director.setAnimationInterval(1.0 / 60.0);
    if (config_.headless) {
        RenderBackend backend =
            config_.renderer == RenderBackend::Auto ? RenderBackend::Software : config_.renderer;
        Size design = director.getDesignSize();
        int width = config_.windowGiven ? config_.windowWidth : static_cast<int>(design.width);
        int height = config_.windowGiven ? config_.windowHeight : static_cast<int>(design.height);
        renderer_ = Renderer::createOffscreen(width, height, backend);
        // Not fatal: the run goes on with a null renderer_, which is why later code tests it. A
        // screenshot that falls due then fails and sets exit code 1.
        if (!renderer_) {
            std::fprintf(stderr,
                         "%s: no offscreen renderer (%s); running without "
                         "drawing\n",
                         program, SDL_GetError());
        }
    } else {
        preferNamedDisplay();
        // The order matters: invisibleDriver() can only see a driver once the subsystem has
        // started.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || invisibleDriver()) {
            const char* display = std::getenv("DISPLAY");
            if (display && *display) {
                std::fprintf(stderr, "%s: cannot open the display %s; run with --headless\n",
                             program, display);
            } else {
                std::fprintf(stderr, "%s: %s\n", program, kNoDisplay);
            }
            return false;
        }
        if (!config_.windowGiven) {
            SDL_Rect usable{0, 0, 0, 0};
            // When the desktop cannot be measured the zero size is passed on, and
            // fitWindowToDesktop() answers with the smallest window.
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
                usable = SDL_Rect{0, 0, 0, 0};
            }
            AppConfig::fitWindowToDesktop(usable.w, usable.h, config_.windowWidth,
                                          config_.windowHeight);
        }
        // With high DPI allowed the renderer may have more pixels than the window has units, so
        // code that mixes the two has to scale between them.
        window_ = SDL_CreateWindow("Sablecrest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config_.windowWidth, config_.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "%s: no window: %s\n", program, SDL_GetError());
            return false;
        }
        renderer_ = Renderer::createForWindow(window_, config_.renderer);
        if (!renderer_) {
            std::fprintf(stderr, "%s: no renderer: %s\n", program, SDL_GetError());
            return false;
        }
        // SDL can switch text input on by itself when video starts; it should be on only while the
        // hook below has asked for it.
        SDL_StopTextInput();
    }
    // The hook captures this and reads renderer_ and window_, so tearDown() removes it before both
    // are destroyed.
    director.getKeyDispatcher().setTextInputHook([this](bool on) {
        if (on) {
            TextInputTarget* target =
                Director::getInstance().getKeyDispatcher().getTextInputTarget();
            if (target && window_ && renderer_) {
                Rect r = Director::getInstance().getScreenLayout().getDesignToPixel().applyToRect(
                    target->getInputRect());
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                // The layout gives pixels but SDL wants window units. With a window 405 wide and
                // 810 pixels across, kx is 0.5 and a field at pixel 200 is reported at 100.
                float kx = static_cast<float>(ww) / static_cast<float>(renderer_->getPixelWidth());
                float ky = static_cast<float>(wh) / static_cast<float>(renderer_->getPixelHeight());
                SDL_Rect rect{static_cast<int>(r.origin.x * kx), static_cast<int>(r.origin.y * ky),
                              static_cast<int>(r.size.width * kx),
                              static_cast<int>(r.size.height * ky)};
                // The rectangle is given before input starts, so an input method or on-screen
                // keyboard can place itself by the field from the beginning.
                SDL_SetTextInputRect(&rect);
            }
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
#if !defined(__ANDROID__) && !defined(__IPHONEOS__) && !defined(__EMSCRIPTEN__)
    // A desktop window may take any shape: the whole play area shows, centred, never cropped.
    director.getScreenLayout().setPolicy(ScreenLayout::Policy::ShowAll);
#endif
    // The layout belongs to the director; the renderer receives a pointer to that same object,
    // which updateLayout() fills in next.
    if (renderer_) {
        renderer_->setLayout(&director.getScreenLayout());
        director.setRenderer(renderer_.get());
    }
    updateLayout();
    AudioEngine::getInstance().init();
#if defined(__EMSCRIPTEN__)
    // A hidden tab gets no more frames, so a page going out of sight goes to the background
    // (and saves) at once, from SDL's own handler, not at the next frame. Showing it again is
    // an ordinary SHOWN event.
    SDL_AddEventWatch(
        [](void* app, SDL_Event* e) {
            if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
                static_cast<App*>(app)->enterBackground();
            }
            // SDL ignores the value an event watch returns, so the event still reaches the queue.
            return 0;
        },
        this);
#endif
    return true;
}

void App::tearDown()
{
    // Also runs after a setUp() that failed halfway, so renderer_ and window_ may be null here.
    // The director is reset and loses its renderer pointer before the renderer is destroyed, and
    // the renderer goes before the window it was made for. SDL itself closes last.
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(nullptr);
    director.getKeyDispatcher().setTextInputHook(nullptr);
    renderer_.reset();
    AudioEngine::getInstance().shutdown();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_Quit();
}

void App::updateLayout()
{
    if (!renderer_) {
        return;
    }
    // The output size is refreshed first, because the policy and the layout below are worked out
    // from the renderer's pixel size.
    renderer_->updateOutputSize();
    ScreenLayout& layout = Director::getInstance().getScreenLayout();
#if defined(__EMSCRIPTEN__)
    // A page fills the browser: held upright (a phone) it fills and crops as on a phone; on a
    // landscape or desktop browser the whole play area shows, centred, as in a desktop window.
    layout.setPolicy(renderer_->getPixelHeight() >= renderer_->getPixelWidth()
                         ? ScreenLayout::Policy::FillAndCrop
                         : ScreenLayout::Policy::ShowAll);
#endif
    layout.setPixelSize(renderer_->getPixelWidth(), renderer_->getPixelHeight());
}

// Works in two steps, window units to pixels and pixels to design units. In a window 405 wide with
// 810 pixels, x = 100 becomes pixel 200 before the layout maps it. Without a window the input is
// taken as pixels already.
Vec2 App::windowToDesign(float x, float y) const
{
    float px = x;
    float py = y;
    if (window_ && renderer_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // A window without area would mean dividing by zero; the coordinates then pass through
        // unscaled.
        if (ww > 0 && wh > 0) {
            px = x * static_cast<float>(renderer_->getPixelWidth()) / static_cast<float>(ww);
            py = y * static_cast<float>(renderer_->getPixelHeight()) / static_cast<float>(wh);
        }
    }
    return Director::getInstance().getScreenLayout().pixelToDesign(Vec2(px, py));
}

int App::run(const AppConfig& config, const AppHandlers& handlers)
{
    // Starts from a clean state, so a quit request or exit code set before run() is lost.
    // drawEveryFrame_ is not reset and may be chosen beforehand.
    config_ = config;
    handlers_ = handlers;
    quit_ = false;
    background_ = false;
    exitCode_ = 0;
    const char* program = config_.program.c_str();
    // Both refusals come before setUp(), so there is nothing to tear down yet.
    if (!config_.headless && !displayNamed()) {
        std::fprintf(stderr, "%s: %s\n", program, kNoDisplay);
        return 1;
    }
    if (std::string problem = screenshotProblem(config_); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
        return 1;
    }
    if (!setUp()) {
        tearDown();
        return 1;
    }
    // A missing start handler counts as success. When it returns false, finishLoop() is skipped,
    // so the background handler is not called on this path.
    if (handlers_.onStart && !handlers_.onStart()) {
        tearDown();
        return 1;
    }
    Director& director = Director::getInstance();
    loop_ = LoopState{};
    // Read after the start handler, so an animation interval set there also becomes the default
    // step. Taking the time only now keeps loading out of the first frame's dt.
    loop_.fixedDt = config_.fixedDt.value_or(director.getAnimationInterval());
    loop_.last = LoopState::Clock::now();
    loop_.endFrame = config_.lastFrame();
#if defined(__EMSCRIPTEN__)
    // The browser owns the loop: it calls a frame at every repaint, and run() never returns
    // (the page stays). The loop is cancelled, and the app ends, when stepLoop says so.
    emscripten_set_main_loop_arg(
        [](void* app) {
            App& self = *static_cast<App*>(app);
            if (!self.stepLoop()) {
                emscripten_cancel_main_loop();
                self.finishLoop();
            }
        },
        this, 0, 1);
    // The last argument of the call above makes emscripten leave run() by throwing, so control
    // does not arrive here.
    return exitCode_;
#else
    while (stepLoop()) {
        paceFrame();
    }
    return finishLoop();
#endif
}

bool App::stepLoop()
{
    Director& director = Director::getInstance();
    using Clock = LoopState::Clock;
    // Catches a quit requested by the start handler or during the previous frame. The second test,
    // after pollEvents(), catches one that has just arrived, so no further frame is stepped for
    // it.
    if (quit_) {
        return false;
    }
    pollEvents();
    if (quit_) {
        return false;
    }
    if (background_ || director.isLoopStopped()) {
        if (config_.headless) {
            return false; // nothing can bring a headless app back
        }
#if !defined(__EMSCRIPTEN__)
        // The null pointer leaves the event in the queue for the next pollEvents(). The wait ends
        // early when an event comes, and otherwise after 100 ms, so an idle app uses little CPU.
        SDL_WaitEventTimeout(nullptr, 100);
#endif
        // Moved on during idle passes too, so time spent in the background does not show up as one
        // large step on return.
        loop_.last = Clock::now();
        loop_.idle = true;
        return true;
    }
    loop_.idle = false;
    auto now = Clock::now();
    double dt = loop_.fixedDt;
    // Only a window without a fixed step follows the clock. The step is held to [0, 0.25] seconds,
    // so a stall of 3 seconds moves the game on by 0.25.
    if (!config_.headless && !config_.fixedDt) {
        dt = std::chrono::duration<double>(now - loop_.last).count();
        dt = std::min(std::max(dt, 0.0), 0.25);
    }
    loop_.last = now;
    loop_.frameStart = now;
    // Frames count from 1, as in the --screenshot-frames list: with --frames 3 the third pass is
    // the last.
    long frame = ++loop_.frame;
    bool lastFrame = loop_.endFrame && frame >= *loop_.endFrame;
    std::string shot = config_.screenshotPathForFrame(frame, lastFrame);
    // Set before stepFrame(), so a headless frame is drawn only when a picture or a benchmark
    // needs it.
    director.setDrawEnabled(!config_.headless || drawEveryFrame_ || !shot.empty());
    // Asking isCreated() first means a run without an HTTP client does not reach getInstance()
    // here.
    if (config_.headless && HttpClient::isCreated()) {
        // Headless time is simulated: an answer in flight arrives before the next frame.
        HttpClient::getInstance().waitForCompletions(kHeadlessHttpWaitMs);
    }
    director.stepFrame(static_cast<float>(dt));
    if (!shot.empty()) {
        // The pixels are read before present(), since the back buffer's content is not defined
        // afterwards.
        Image image = renderer_ ? renderer_->readPixels() : Image();
        if (image.isEmpty() || !image.savePng(shot)) {
            std::fprintf(stderr, "%s: could not write the screenshot %s\n",
                         config_.program.c_str(), shot.c_str());
            // A lost picture does not stop the run; it only shows in the exit code.
            exitCode_ = 1;
        }
    }
    if (renderer_ && !config_.headless) {
        renderer_->present();
    }
    return !lastFrame;
}

void App::paceFrame()
{
    // A window paced by a fixed step (tests, demos) runs as fast as it draws, like a headless
    // run; otherwise frames follow the clock. An idle (background) pass already waited.
    if (config_.headless || config_.fixedDt || loop_.idle) {
        return;
    }
    using Clock = LoopState::Clock;
    // The deadline counts from the start of the frame, so work is not added to the wait: with a
    // 16.7 ms interval, a frame that took 10 ms sleeps about 6.7. A deadline already past returns
    // at once.
    double interval = Director::getInstance().getAnimationInterval();
    auto next = loop_.frameStart + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(interval));
    std::this_thread::sleep_until(next);
}

int App::finishLoop()
{
    // Ending the app counts as going to the background, so the game saves.
    if (!background_ && handlers_.onBackground) {
        handlers_.onBackground();
    }
    tearDown();
    // Read after the background handler has run, so a code it sets through setExitCode() still
    // counts.
    return exitCode_;
}

bool App::saveScreenshot(const std::string& path)
{
    if (!renderer_) {
        return false;
    }
    // Draws without stepping the game, and reads the pixels back before anything is presented.
    Director::getInstance().drawFrame();
    return renderer_->readPixels().savePng(path);
}

void App::enterBackground()
{
    // One trip to the background can bring several events, such as WILLENTER followed by DIDENTER;
    // the flag makes the handler run once for them.
    if (background_) {
        return;
    }
    // Set before the handler is called, so isInBackground() already answers true inside it.
    background_ = true;
    Director::getInstance().getTouchDispatcher().cancelAll();
    AudioEngine::getInstance().pauseAll();
    if (handlers_.onBackground) {
        handlers_.onBackground();
    }
}

void App::enterForeground()
{
    // SDL also sends SHOWN when the window first opens; without a background before it, that is
    // ignored.
    if (!background_) {
        return;
    }
    background_ = false;
    AudioEngine::getInstance().resumeAll();
    if (handlers_.onForeground) {
        handlers_.onForeground();
    }
}

void App::handleWindowEvent(const void* raw)
{
    // The parameter is a void pointer so that App.h needs no SDL header.
    const auto& e = *static_cast<const SDL_WindowEvent*>(raw);
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        enterForeground();
        break;
    // One resize may send both events. The layout is worked out from current sizes, so a second
    // pass does no harm.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        updateLayout();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release may go to another window, so the press is cancelled now. Clearing mouseDown_
        // makes a late button-up do nothing.
        if (mouseDown_) {
            Director::getInstance().getTouchDispatcher().touchCancelled(0);
            mouseDown_ = false;
        }
        break;
    default:
        break;
    }
}

void App::pollEvents()
{
    Director& director = Director::getInstance();
    TouchDispatcher& touches = director.getTouchDispatcher();
    KeyDispatcher& keys = director.getKeyDispatcher();
    SDL_Event e;
    // Empties the whole queue, even after a quit event, before the frame is stepped.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_TERMINATING:
            // Saves at once, since the system may end the process soon. finishLoop() then finds
            // background_ set and does not call the handler again.
            enterBackground();
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(&e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked with this id. They are skipped
            // here and below, or one finger would count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                touches.touchBegan(0, windowToDesign(static_cast<float>(e.button.x),
                                                     static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion is a drag while the left button is held and a hover otherwise.
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                touches.touchMoved(0, windowToDesign(static_cast<float>(e.motion.x),
                                                     static_cast<float>(e.motion.y)));
            } else if (e.motion.which != SDL_TOUCH_MOUSEID) {
                touches.mouseHover(
                    windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not seen, or was cancelled by a lost focus, ends no touch.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                mouseDown_) {
                mouseDown_ = false;
                touches.touchEnded(0, windowToDesign(static_cast<float>(e.button.x),
                                                     static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The wheel event is paired with the current pointer position, so the scroll goes to
            // what lies under it.
            SDL_GetMouseState(&x, &y);
            float steps = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign; turning it back gives one meaning to
            // steps.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                steps = -steps;
            }
            touches.mouseWheel(windowToDesign(static_cast<float>(x), static_cast<float>(y)), steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they scale straight to pixels: 0.5
            // across 810 pixels is 405. windowToDesign() would be wrong here, as it expects window
            // units.
            float w = renderer_ ? static_cast<float>(renderer_->getPixelWidth()) : 1;
            float h = renderer_ ? static_cast<float>(renderer_->getPixelHeight()) : 1;
            Vec2 p =
                director.getScreenLayout().pixelToDesign(Vec2(e.tfinger.x * w, e.tfinger.y * h));
            int id = fingerTouchId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                touches.touchBegan(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                touches.touchMoved(id, p);
            } else {
                touches.touchEnded(id, p);
            }
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            // Holding the key sends Back once, while Enter and Backspace also pass on their
            // repeats.
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !e.key.repeat) {
                keys.keyPressed(KeyCode::Back);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                keys.keyPressed(KeyCode::Enter);
            } else if (key == SDLK_BACKSPACE) {
                keys.keyPressed(KeyCode::Backspace);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters come from here as UTF-8, not from key events, so keyboard layouts
            // and input methods are respected.
            keys.textInput(e.text.text);
            break;
        case SDL_TEXTEDITING:
            keys.textComposition(e.edit.text);
            break;
        default:
            break;
        }
    }
}
