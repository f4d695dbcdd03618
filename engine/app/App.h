#pragma once
// The app loop: starts SDL, makes the window (or, headless, an offscreen surface), calls the
// game's start handler, then feeds input to the director and steps it frame by frame until the
// window closes, the game asks to quit, or the frame count is reached (headless without one:
// AppConfig::kHeadlessFrames). Without a display a window is refused at once with exit code 1,
// as is a screenshot that could not be written.
//
// In a browser the page's repaints drive the frames (emscripten's main loop) and run() never
// returns; everything else is the same.
//
// Life cycle: the background handler runs when the app goes to the background (phones), when
// the window is minimised, and once more before the app ends if it is not in the background
// already (so closing the window saves). While in the background no frames run and audio is
// paused. The foreground handler runs on return.
//
// Headless: no window, no sound device (SDL's dummy audio driver), a fixed dt stepped as fast
// as the CPU allows; the offscreen surface is the design size (640 × 1136) and is drawn only
// for frames that are written to PNG (or every frame when asked, for measurements). HTTP
// exchanges take no simulated time there: while one is in flight the loop waits for its answer
// before the next frame (the request's time-outs bound the wait).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/AppConfig.h"

struct SDL_Window;
class Renderer;

struct AppHandlers
{
    // Builds the first scene. Returning false ends the app with exit code 1.
    std::function<bool()> onStart;
    std::function<void()> onBackground;
    std::function<void()> onForeground;
};

class App
{
  public:
    // The refusal of a window where there is no display to show it.
    static constexpr const char* kNoDisplay = "no display; run with --headless, or set DISPLAY";

    static App& getInstance();

    // Runs until the end; returns the process exit code.
    int run(const AppConfig& config, const AppHandlers& handlers);
    void requestQuit() { quit_ = true; }
    // What run() returns when it ends normally; a handler sets it when something was lost
    // (the last save could not be written).
    void setExitCode(int code) { exitCode_ = code; }
    bool isHeadless() const { return config_.headless; }
    bool isInBackground() const { return background_; }
    const AppConfig& getConfig() const { return config_; }
    // Draw every headless frame (benchmarks); off by default.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Draws the current scene and writes it to a PNG file; false on failure.
    bool saveScreenshot(const std::string& path);
    Renderer* getRenderer() const { return renderer_.get(); }

  private:
    // The longest a headless frame waits for HTTP answers (the requests' time-outs are shorter).
    static constexpr long kHeadlessHttpWaitMs = 60000;

    // Where the frame loop is between two frames (the browser calls each frame separately).
    struct LoopState
    {
        using Clock = std::chrono::steady_clock;
        double fixedDt = 0;
        Clock::time_point last;
        Clock::time_point frameStart;
        long frame = 0;
        std::optional<long> endFrame;
        bool idle = false; // the last pass ran no frame (in the background)
    };

    App() = default;
    // One pass of the loop: events, then a frame unless in the background; false when the
    // loop ends (quit, last frame, or a headless app sent to the background).
    bool stepLoop();
    // Waits until the next frame is due (a desktop window).
    void paceFrame();
    // Saves (as going to the background does) and shuts SDL down; answers the exit code.
    int finishLoop();
    bool setUp();
    void tearDown();
    void pollEvents();
    void handleWindowEvent(const void* event);
    void enterBackground();
    void enterForeground();
    void updateLayout();
    Vec2 windowToDesign(float x, float y) const;

    AppConfig config_;
    AppHandlers handlers_;
    LoopState loop_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    bool background_ = false;
    bool drawEveryFrame_ = false;
    bool mouseDown_ = false;
    int exitCode_ = 0;
};
