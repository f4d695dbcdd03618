#include "engine/app/AppConfig.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

bool parseLong(const std::string& text, long& out)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

bool parseDouble(const std::string& text, double& out)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

} // namespace

bool AppConfig::parse(int argc, const char* const* argv, AppConfig& config, std::string& error)
{
    bool ok = true;
    auto fail = [&](const std::string& message) {
        if (!error.empty()) {
            error += "; ";
        }
        error += message;
        ok = false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                fail(arg + " needs a value");
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            config.headless = true;
        } else if (arg == "--frames") {
            long n = 0;
            if (value(v) && (!parseLong(v, n) || n < 0)) {
                fail("--frames wants a whole number >= 0, not '" + v + "'");
            } else if (!v.empty()) {
                config.frames = n;
            }
        } else if (arg == "--fixed-dt") {
            double dt = 0;
            if (value(v) && (!parseDouble(v, dt) || !(dt > 0) || dt > 1)) {
                fail("--fixed-dt wants seconds in (0, 1], not '" + v + "'");
            } else if (!v.empty()) {
                config.fixedDt = dt;
            }
        } else if (arg == "--seed") {
            if (value(v)) {
                errno = 0;
                char* end = nullptr;
                unsigned long long s = std::strtoull(v.c_str(), &end, 10);
                if (v.empty() || errno != 0 || *end != '\0' || v[0] == '-') {
                    fail("--seed wants a whole number, not '" + v + "'");
                } else {
                    config.seed = s;
                }
            }
        } else if (arg == "--data-dir") {
            value(config.dataDir);
        } else if (arg == "--res-dir") {
            value(config.resDir);
        } else if (arg == "--screenshot") {
            value(config.screenshot);
        } else if (arg == "--screenshot-frames") {
            if (value(v)) {
                std::stringstream list(v);
                std::string item;
                while (std::getline(list, item, ',')) {
                    long n = 0;
                    if (!parseLong(item, n) || n < 1) {
                        fail("--screenshot-frames wants frame numbers from 1, not '" + item + "'");
                        continue;
                    }
                    config.screenshotFrames.insert(n);
                }
            }
        } else if (arg == "--renderer") {
            if (value(v)) {
                if (v == "software") {
                    config.renderer = RenderBackend::Software;
                } else if (v == "gl" || v == "opengl") {
                    config.renderer = RenderBackend::OpenGL;
                } else if (v == "auto") {
                    config.renderer = RenderBackend::Auto;
                } else {
                    fail("--renderer wants software, gl or auto, not '" + v + "'");
                }
            }
        } else if (arg == "--window") {
            if (value(v)) {
                size_t x = v.find('x');
                long w = 0, h = 0;
                if (x == std::string::npos || !parseLong(v.substr(0, x), w) ||
                    !parseLong(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                    fail("--window wants WIDTHxHEIGHT, not '" + v + "'");
                } else {
                    config.windowWidth = static_cast<int>(w);
                    config.windowHeight = static_cast<int>(h);
                }
            }
        } else if (arg == "--language") {
            value(config.language);
        } else {
            config.extra.push_back(arg);
        }
    }
    return ok;
}

std::string AppConfig::screenshotPathForFrame(long frame, bool lastFrame) const
{
    if (screenshot.empty()) {
        return "";
    }
    if (screenshotFrames.empty()) {
        return lastFrame ? screenshot : "";
    }
    if (!screenshotFrames.count(frame)) {
        return "";
    }
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06ld.png", frame);
    std::string dir = screenshot;
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir + name;
}
