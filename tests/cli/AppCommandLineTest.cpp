// The game and the engine demo as a user starts them: bad command lines, no display, places
// that cannot be written.
#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Starts the built game and engine demo as separate programs and looks only at what a user would
// see: exit status, output and files left behind. A table row for expectCases() holds the
// arguments, the expected status, a piece of the expected message and, where needed, changes to
// the environment. Status 2 stands for a refused command line, 1 for a run that could not go on, 0
// for success. Tests that need a folder get their own from freshDir(). In this map an empty
// optional takes the variable out of the environment, so that no display can be found.
const std::map<std::string, std::optional<std::string>> kNoDisplay = {
    {"DISPLAY", std::nullopt},
    {"WAYLAND_DISPLAY", std::nullopt},
    {"SDL_VIDEODRIVER", std::nullopt}};

// Empties the folder before creating it, so a save from an earlier run cannot change the result. A
// name used twice would wipe the first user's files. The path comes without a slash at its end;
// callers add it.
std::string freshDir(const std::string& name)
{
    std::string dir = cliTestDir() + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(GameCommandLine, RefusalsAreOneLineWithTheRightStatus)
{
    std::string data = freshDir("game_data");
    std::string saveIsFolder = freshDir("game_save_folder");
    // The game keeps its save in a file called "data" inside the data directory; a folder of that
    // name makes the save file unusable.
    fs::create_directories(saveIsFolder + "/data");
    // No folder can be created below a plain file, whatever rights the user has, so this fails
    // even for root.
    std::string aFile = data + "/plain-file";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game starts.
    std::ofstream(aFile) << "x";
    const std::string bad = "sablecrest: ";
    // The first rows are settled by the command line alone: --help wins over a wrong option, and
    // 18446744073709551616 is just one above the largest 64-bit seed. The display rows leave out
    // --headless, because a headless run would not look for a display. The later rows pass it so
    // that they get as far as the folders. Paths under /proc cannot be created by anyone, which
    // makes that row hold for root too.
    expectCases(SABLECREST_GAME,
                {
                    {{"--bogus"}, 2, bad + "The following argument was not expected: --bogus"},
                    {{"--help", "--bogus"}, 0, ""},
                    {{"--frames", "abc"}, 2, bad + "--frames: not a number: abc"},
                    {{"--frames", "-1"}, 2, bad + "--frames: must be >= 0"},
                    {{"--frames"}, 2, bad + "--frames: 1 required"},
                    {{"--seed", "x3"}, 2, bad + "--seed: not a number"},
                    // Seeds past 64 bits and an empty folder name are refused, not bent into
                    // some other seed or the player's own save folder.
                    {{"--seed", "18446744073709551616"},
                     2,
                     bad + "--seed: must be at most 18446744073709551615, not "
                           "18446744073709551616"},
                    {{"--seed", std::string(100000, '7')},
                     2,
                     bad + "--seed: must be at most 18446744073709551615, not 777"},
                    {{"--seed", "-3"}, 2, bad + "--seed: must be at least 0, not -3"},
                    {{"--data-dir", ""}, 2, bad + "--data-dir: wants a folder, not an empty text"},
                    {{"--fixed-dt", "2"}, 2, bad + "--fixed-dt: wants seconds in (0, 1]"},
                    {{"--window", "big"}, 2, bad + "--window: wants WIDTHxHEIGHT"},
                    {{"--renderer", "vulkan"}, 2, bad + "--renderer: wants auto, software or gl"},
                    {{"--data-dir", data},
                     1,
                     "sablecrest: no display; run with --headless, or set DISPLAY",
                     kNoDisplay},
                    {{"--data-dir", data},
                     1,
                     "sablecrest: cannot open the display :4711; run with --headless",
                     {{"DISPLAY", ":4711"},
                      {"WAYLAND_DISPLAY", std::nullopt},
                      {"SDL_VIDEODRIVER", std::nullopt}}},
                    {{"--headless", "--res-dir", "/nonexistent"},
                     2,
                     bad + "--res-dir: Directory does not exist: /nonexistent"},
                    {{"--headless", "--data-dir", "/proc/nope"},
                     1,
                     "sablecrest: cannot write to the data directory /proc/nope/"},
                    {{"--headless", "--data-dir", aFile + "/below"},
                     1,
                     "sablecrest: cannot write to the data directory"},
                    {{"--headless", "--data-dir", saveIsFolder}, 1, "sablecrest: the save file"},
                    {{"--headless", "--data-dir", data, "--screenshot", "/nonexistent/x.png"},
                     1,
                     "sablecrest: cannot write the screenshot /nonexistent/x.png: no folder"},
                    {{"--headless", "--data-dir", data, "--screenshot", data},
                     1,
                     "sablecrest: cannot write the screenshot"},
                    {{"--headless", "--data-dir", data, "--screenshot", aFile + "/shots",
                      "--screenshot-frames", "1,2"},
                     1,
                     "sablecrest: cannot write screenshots to"},
                });
}

TEST(GameCommandLine, HelpListsEveryOptionAndVersionNamesTheGame)
{
    ProgramResult help = ProgramRun{SABLECREST_GAME, {"--help"}}.run();
    EXPECT_EQ(help.status, 0);
    // Some entries check more than the option's name: "=auto" is the default shown, and "at least
    // 405x720" the smallest window.
    for (const char* option :
         {"--headless", "--frames N", "--fixed-dt S", "--seed N", "--data-dir DIR", "--res-dir DIR",
          "--screenshot FILE", "--screenshot-frames LIST", "--renderer NAME=auto",
          "--window WxH", "at least 405x720", "--language CODE", "--analytics-log", "--version",
          "headless 600"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    ProgramResult version = ProgramRun{SABLECREST_GAME, {"--version"}}.run();
    EXPECT_EQ(version.status, 0);
    // rfind from position 0 can match only at the very start, so this asks whether the output
    // begins with the program's name.
    EXPECT_EQ(version.out.rfind("sablecrest ", 0), 0u) << version.out;
}

// Nothing on the command line ends a headless run but its default frame count; it must end on
// its own (the runner kills it after a minute, which fails the test) and save.
TEST(GameCommandLine, HeadlessWithoutFramesEndsAndSaves)
{
    std::string data = freshDir("game_headless");
    ProgramResult result = ProgramRun{
        SABLECREST_GAME,
        {"--headless", "--data-dir", data, "--screenshot",
         data + "/last.png"}}.run();
    EXPECT_EQ(result.status, 0) << result.err;
    // The save has to be a plain file of this name; the folder made in the refusal test is the
    // opposite case.
    EXPECT_TRUE(fs::is_regular_file(data + "/data"));
    // file_size throws when the picture is missing, which fails the test just as an empty picture
    // does.
    EXPECT_GT(fs::file_size(data + "/last.png"), 0u);
}

// A start with sound (a window, here on the offscreen video driver) on a machine without a sound
// card says once that sound is off, instead of the sound library's lines about each device.
TEST(GameCommandLine, NoSoundCardIsOneLine)
{
    std::string data = freshDir("game_no_sound");
    // The offscreen driver gives a window without a display, and --headless is left out so that
    // sound is started. With the audio variable removed, SDL picks the driver itself. Ten fixed
    // steps of 0.02 s end the run.
    ProgramResult result =
        ProgramRun{SABLECREST_GAME,
                   {"--frames", "10", "--fixed-dt", "0.02", "--data-dir", data},
                   {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", std::nullopt}}}
            .run();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("ALSA lib"), std::string::npos) << result.err;
    size_t said = result.err.find("sound is off");
    // On a machine with a sound card the message may be absent, so its wording is checked only
    // when it appears.
    if (said != std::string::npos) {
        // Searching on from one character past the first hit finds a second message, if there is
        // one.
        EXPECT_EQ(result.err.find("sound is off", said + 1), std::string::npos) << result.err;
        // Steps back to the start of the line that holds the message: just after the previous line
        // break, or 0 on the first line. The 27 characters compared are the length of the expected
        // beginning.
        size_t line = result.err.rfind('\n', said);
        line = line == std::string::npos ? 0 : line + 1;
        EXPECT_EQ(result.err.compare(line, 27, "sablecrest: no sound device"), 0) << result.err;
    }
}

TEST(DemoCommandLine, RefusalsAreOneLineWithTheRightStatus)
{
    const std::string bad = "sablecrest-engine-demo: ";
    // --self-check without --screenshot is a mistake in the command line and gives 2; a screenshot
    // folder that does not exist shows up only in the run and gives 1.
    expectCases(SABLECREST_DEMO,
                {
                    {{"--bogus"}, 2, bad + "The following argument was not expected: --bogus"},
                    {{"--frames", "ten"}, 2, bad + "--frames: not a number: ten"},
                    {{"--headless", "--self-check"}, 2, bad + "--self-check needs --screenshot"},
                    {{}, 1, bad + "no display; run with --headless, or set DISPLAY", kNoDisplay},
                    {{"--headless", "--screenshot", "/nonexistent/demo.png"},
                     1,
                     bad + "cannot write the screenshot"},
                    {{"--version"}, 0, ""},
                });
}

} // namespace
