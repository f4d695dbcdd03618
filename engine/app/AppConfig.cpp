/*
 * Turns command-line text into AppConfig fields and answers what the frame loop asks of them.
 * addOptions() ties options to the fields; window sizes and frame lists go through one reader
 * twice, first as a check and then to store the value. After parsing, lastFrame() and
 * screenshotPathForFrame() derive the end of the run and the picture files from those fields.
 * fitWindowToDesktop() uses no fields and only computes a size.
 */
#include "engine/app/AppConfig.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "common/CommandLine.h"

namespace {

// "405x720" -> 405, 720; empty text when it reads, else what is wrong.
std::string readWindowSize(const std::string& text, int& width, int& height)
{
    // Splits at the first x, so 405x720x2 fails on its second half, 720x2. The outputs are written
    // only after both sides pass, and a refused text leaves them as they were.
    size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !CLI::detail::lexical_cast(text.substr(0, x), w) ||
        !CLI::detail::lexical_cast(text.substr(x + 1), h))
        return "wants WIDTHxHEIGHT, not " + text;
    // Compared as long, before the narrowing to int.
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        return "wants each side in [64, 8192], not " + text;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return "";
}

// "1,30,60" -> {1, 30, 60}; empty text when it reads, else what is wrong.
std::string readFrameList(const std::string& text, std::set<long>& frames)
{
    std::stringstream list(text);
    std::string item;
    // An empty item as in 1,,3 is refused, but a trailing comma yields no item and is accepted.
    // Repeated numbers merge in the set. Numbers read before a bad one stay in frames.
    while (std::getline(list, item, ',')) {
        long frame = 0;
        if (!CLI::detail::lexical_cast(item, frame) || frame < 1)
            return "wants frame numbers from 1 like 1,30,60, not " + text;
        frames.insert(frame);
    }
    // Only a text without items gets here with an empty set.
    return frames.empty() ? "wants frame numbers from 1 like 1,30,60" : "";
}

} // namespace

// The options keep references to the fields and the callbacks keep this, so the object must stay
// where it is until parsing is done.
void AppConfig::addOptions(CLI::App& cli)
{
    cli.add_flag("--headless", headless,
                 "No window, no sound; fixed time steps as fast as the CPU allows");
    cli.add_option("--frames", frames,
                   "Stop after N frames (default: headless " + std::to_string(kHeadlessFrames) +
                       "; a window runs until closed or the game quits)")
        ->type_name("N")
        ->check(CommandLine::atLeast(0));
    cli.add_option("--fixed-dt", fixedDt,
                   "Seconds per frame, in (0, 1] (default: 1/60 headless; a window follows "
                   "the clock; a window given a fixed step runs as fast as it draws)")
        ->type_name("S")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double dt = 0;
                // Written so that NaN fails as well, since its comparison with 0 is false.
                if (CLI::detail::lexical_cast(text, dt) && dt > 0 && dt <= 1)
                    return "";
                return "wants seconds in (0, 1], not " + text;
            },
            ""));
    // The check: an unsigned conversion alone would take -3, or 2^64, as some other seed.
    cli.add_option("--seed", seed, "Seed of the random generator (default: from the clock)")
        ->type_name("N")
        ->check(CommandLine::seed());
    // An empty folder name would quietly mean the default one: the player's own save.
    cli.add_option("--data-dir", dataDir,
                   "Folder of the save file (default: $SABLECREST_DATA_DIR, else "
                   "~/.local/share/sablecrest)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](std::string& text) {
                return text.empty() ? std::string("wants a folder, not an empty text") : "";
            },
            ""));
    // The empty description keeps the check's own label out of the help text.
    cli.add_option("--res-dir", resDir, "An extra resource folder, searched first")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    // Kept so that --screenshot-frames can require it: a frame list without a folder to write to
    // is refused.
    CLI::Option* shot =
        cli.add_option("--screenshot", screenshot,
                       "Write the last frame to FILE (PNG); a folder with --screenshot-frames")
            ->type_name("FILE");
    cli.add_option_function<std::string>(
           "--screenshot-frames",
           [this](const std::string& text) { readFrameList(text, screenshotFrames); },
           "Frames to write to the --screenshot folder, e.g. 1,30,60 (frame_000030.png)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The check fills a set it throws away; the callback above reads the text again
                // into the real field and can ignore the result, as bad text has been refused by
                // then.
                std::set<long> frames;
                return readFrameList(text, frames);
            },
            ""))
        ->type_name("LIST")
        ->needs(shot);
    cli.add_option_function<std::string>(
           "--renderer",
           [this](const std::string& name) {
               // The check lets only four names through, so the last case stands for both gl and
               // opengl.
               renderer = name == "software" ? RenderBackend::Software
                          : name == "auto"   ? RenderBackend::Auto
                                             : RenderBackend::OpenGL;
           },
           "Which renderer draws: auto, software or gl (auto: software headless)")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                for (const char* known : {"auto", "software", "gl", "opengl"}) {
                    if (name == known)
                        return "";
                }
                return "wants auto, software or gl, not " + name;
            },
            ""))
        ->type_name("NAME")
        ->default_str("auto");
    cli.add_option_function<std::string>(
           "--window",
           [this](const std::string& text) {
               // The same reader has already passed the text as a check, so this sets the flag
               // that stops run-time code from choosing another size.
               windowGiven = readWindowSize(text, windowWidth, windowHeight).empty();
           },
           "Window size in pixels (default: the largest 9:16 window in 85% of the desktop's "
           "usable height, at least 405x720; headless: the size of the picture drawn, "
           "default 640x1136)")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0, h = 0;
                return readWindowSize(text, w, h);
            },
            ""))
        ->type_name("WxH");
    cli.add_option("--language", language,
                   "Device language to report, e.g. ja or en (default: the locale's)")
        ->type_name("CODE");
}

void AppConfig::fitWindowToDesktop(int usableWidth, int usableHeight, int& width, int& height)
{
    // A 9:16 window is 9k x 16k pixels.
    int byHeight = static_cast<int>(static_cast<float>(usableHeight) * kDesktopShare) / 16;
    int byWidth = usableWidth / 9;
    // A usable 1920x1040 gives 884 / 16 = 55 by height and 213 by width, so k is 55 and the window
    // 495x880. An unknown desktop of 0x0 gives 0, raised to 405 / 9 = 45, which is 405x720.
    int k = std::max(std::min(byHeight, byWidth), kSmallestWindowWidth / 9);
    width = 9 * k;
    height = 16 * k;
}

std::optional<long> AppConfig::lastFrame() const
{
    // A given --frames wins over the headless default, which in turn applies only without it.
    if (frames)
        return frames;
    if (headless)
        return kHeadlessFrames;
    return std::nullopt;
}

std::string AppConfig::screenshotPathForFrame(long frame, bool lastFrame) const
{
    if (screenshot.empty()) {
        return "";
    }
    // Without a list, only the last frame is written, to the path itself. With one, the list alone
    // decides and lastFrame plays no part.
    if (screenshotFrames.empty()) {
        return lastFrame ? screenshot : "";
    }
    if (!screenshotFrames.count(frame)) {
        return "";
    }
    char name[32];
    // Frame 30 becomes frame_000030.png; the zeros keep names in frame order up to 999999. A
    // longer number widens the name and still fits the buffer.
    std::snprintf(name, sizeof(name), "frame_%06ld.png", frame);
    std::string dir = screenshot;
    // The folder may be given with or without its slash: shots and shots/ both lead to
    // shots/frame_000030.png.
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir + name;
}
