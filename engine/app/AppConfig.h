#pragma once
// How the app was asked to run. addOptions() puts the options every app has on a command line
// (the game and the engine demo add their own before parsing); `--help` lists them with their
// defaults, and a bad value is refused by the command line with exit status 2.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/render/Renderer.h"

namespace CLI {
class App;
}

struct AppConfig
{
    // Frames a headless run steps when --frames is not given: ten seconds of game time, enough
    // for the loading screen and the screen after it. Nothing ends a headless run otherwise.
    static constexpr long kHeadlessFrames = 600;

    bool headless = false;
    std::optional<long> frames;
    std::optional<double> fixedDt;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string resDir;
    std::string screenshot;
    std::set<long> screenshotFrames;
    RenderBackend renderer = RenderBackend::Auto;
    int windowWidth = 405;
    int windowHeight = 720;
    // --window was given: a headless run then draws a picture of that size too (otherwise
    // the design size).
    bool windowGiven = false;
    std::string language;
    // The name messages start with ("sablecrest: no display; ...").
    std::string program = "sablecrest";

    // The window a desktop run opens without --window: the largest 9:16 window whose height is
    // within kDesktopShare of the desktop's usable height (and that fits its usable width),
    // never smaller than kSmallestWindow; the smallest one when the desktop is not known (0).
    static constexpr float kDesktopShare = 0.85f;
    static constexpr int kSmallestWindowWidth = 405;
    static constexpr int kSmallestWindowHeight = 720;
    static void fitWindowToDesktop(int usableWidth, int usableHeight, int& width, int& height);

    void addOptions(CLI::App& cli);
    // The frame the run ends after, none when it runs until closed or quit.
    std::optional<long> lastFrame() const;
    // The file a screenshot of frame n goes to, "" when none is due.
    std::string screenshotPathForFrame(long frame, bool lastFrame) const;
};
