#pragma once
// How the app was asked to run, from its command line:
//
//   --headless             no window and no sound device; fixed time step as fast as possible
//   --frames N             stop after N frames (default: run until closed or quit)
//   --fixed-dt S           seconds per frame (default 1/60; in a window it also fixes the step)
//   --seed N               seed of the random generator
//   --data-dir DIR         the writable directory (save file)
//   --res-dir DIR          an extra resource folder searched first
//   --screenshot FILE      write the last frame to FILE (PNG)
//   --screenshot DIR --screenshot-frames 1,30,60
//                          write those frames to DIR/frame_000030.png …
//   --renderer software|gl which SDL renderer draws (headless default: software)
//   --window WxH           window size in pixels (default 405x720)
//   --language ja|en       the device language to report
//
// Unknown options and bad values are reported through the error text, never thrown.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct AppConfig
{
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
    std::string language;
    // Arguments this parser did not know (left for the game).
    std::vector<std::string> extra;

    // False (and error set) when an option is malformed; the other options are still read.
    static bool parse(int argc, const char* const* argv, AppConfig& config, std::string& error);
    // The file a screenshot of frame n goes to, "" when none is due.
    std::string screenshotPathForFrame(long frame, bool lastFrame) const;
};
