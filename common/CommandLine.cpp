#include "common/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <sstream>

#ifndef SABLECREST_VERSION
#define SABLECREST_VERSION "unknown"
#endif

CommandLine::CommandLine(std::string program, std::string description)
    : program_(std::move(program)), app_(std::move(description), program_)
{
    // Defaults are captured when an option is added, so --help shows every one of them.
    app_.option_defaults()->always_capture_default();
    app_.set_version_flag("--version", program_ + " " + version(), "Print the version and exit");
    app_.get_formatter()->column_width(34);
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv)
{
    return parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout,
                 std::cerr);
}

std::optional<int> CommandLine::parse(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err)
{
    std::vector<const char*> argv{program_.c_str()};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    try {
        app_.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << app_.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app_.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        // CLI11 checks required options before it complains about arguments it does not know;
        // the unknown one is the likelier mistake (a misspelt required option), so say that.
        std::string message = e.what();
        if (dynamic_cast<const CLI::RequiredError*>(&e) && app_.remaining_size() > 0)
            message = "The following argument was not expected: " + app_.remaining().front();
        err << program_ << ": " << message << "; see " << program_ << " --help\n";
        return 2;
    }
    return std::nullopt;
}

int CommandLine::fail(const std::string& message, int status) const
{
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
    return status;
}

namespace {

std::string numberText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Empty text when text is a whole number that fits a 64-bit seed, else what is wrong. A long
// text is shown cut, so the refusal stays one line.
std::string seedProblem(const std::string& text)
{
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc() && stop == end && !text.empty())
        return "";
    std::string shown = text.size() > 30 ? text.substr(0, 24) + "... (" +
                                               std::to_string(text.size()) + " characters)"
                                         : text;
    bool digits = !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
    if (digits)
        return "must be at most " + std::to_string(UINT64_MAX) + ", not " + shown;
    if (text.size() > 1 && text[0] == '-' && std::all_of(text.begin() + 1, text.end(), ::isdigit))
        return "must be at least 0, not " + shown;
    return "not a number: " + shown;
}

CLI::Validator rangeCheck(double min, double max, std::string description)
{
    auto check = [min, max, description](std::string& value) -> std::string {
        double number = 0;
        if (!CLI::detail::lexical_cast(value, number))
            return "not a number: " + value;
        if (number < min || number > max)
            return "must be " + description + ", not " + value;
        return "";
    };
    // No description: the option's own help text says what it takes, "INT=600" stays short.
    return CLI::Validator(check, "");
}

} // namespace

CLI::Validator CommandLine::atLeast(double min)
{
    return rangeCheck(min, std::numeric_limits<double>::infinity(), ">= " + numberText(min));
}

CLI::Validator CommandLine::inRange(double min, double max)
{
    return rangeCheck(min, max, "in [" + numberText(min) + ", " + numberText(max) + "]");
}

CLI::Validator CommandLine::seed()
{
    return CLI::Validator([](std::string& text) { return seedProblem(text); }, "");
}

std::string CommandLine::version()
{
    return SABLECREST_VERSION;
}
