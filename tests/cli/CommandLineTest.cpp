// The shared command line: --help and --version stop with 0, every bad command line is one line
// on stderr and exit status 2, and progress shows only where it is asked to.
#include "common/CommandLine.h"
#include "common/ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Runs the command line parser and the progress line inside the test process and compares their
// output byte by byte. parse() builds a new parser for each call, so no test sees values left by
// another, and returns the status, both streams and the parsed values in a Parsed. progressText()
// does the same for the progress line with a stream in memory.
struct Parsed
{
    // Empty when the program should go on; otherwise the status to exit with.
    std::optional<int> status;
    std::string out, err;
    // These starting values double as the defaults that the help text shows.
    long frames = 600;
    uint32_t seed = 7;
};

// Takes the arguments without the program name and by value, because the name is put in front as
// argv[0].
Parsed parse(std::vector<const char*> args)
{
    Parsed parsed;
    CommandLine cli("sc-test", "A test program.");
    std::string dir;
    cli.app()
        .add_option("--frames", parsed.frames, "frames to run")
        ->check(CommandLine::atLeast(0));
    cli.app().add_option("--seed", parsed.seed, "seed of the generator");
    // Required, so a call without it reaches the error for a missing option.
    cli.app().add_option("--dir", dir, "the folder")->required();
    args.insert(args.begin(), "sc-test");
    // Capturing covers only the parse call, so nothing else can slip into the compared text.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    parsed.status = cli.parse(static_cast<int>(args.size()), args.data());
    parsed.err = testing::internal::GetCapturedStderr();
    parsed.out = testing::internal::GetCapturedStdout();
    return parsed;
}

TEST(CommandLineTest, HelpListsEveryOptionWithItsDefault)
{
    // Also shows that --help is answered although the required --dir is missing.
    Parsed parsed = parse({"--help"});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.err, "");
    EXPECT_NE(parsed.out.find("--frames INT=600"), std::string::npos) << parsed.out;
    EXPECT_NE(parsed.out.find("--seed UINT=7"), std::string::npos) << parsed.out;
    EXPECT_NE(parsed.out.find("--version"), std::string::npos) << parsed.out;
}

TEST(CommandLineTest, VersionNamesTheProgram)
{
    Parsed parsed = parse({"--version"});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.out, "sc-test " + CommandLine::version() + "\n");
}

TEST(CommandLineTest, GoodCommandLineGoesOn)
{
    // 0 is the smallest frame count that atLeast(0) lets through.
    Parsed parsed = parse({"--dir", "x", "--frames", "0", "--seed", "12"});
    EXPECT_FALSE(parsed.status.has_value());
    EXPECT_EQ(parsed.frames, 0);
    EXPECT_EQ(parsed.seed, 12u);
    EXPECT_EQ(parsed.out + parsed.err, "");
}

TEST(CommandLineTest, BadCommandLinesAreOneLineAndStatusTwo)
{
    struct Case
    {
        std::vector<const char*> args;
        std::string message; // what the line says after "sc-test: "
    } cases[] = {
        {{"--dir", "x", "--bogus"}, "The following argument was not expected: --bogus"},
        // A misspelt required option is reported as unknown, not as the one missing.
        {{"--dri", "x"}, "The following argument was not expected: --dri"},
        {{}, "--dir is required"},
        {{"--dir", "x", "--seed", "abc"}, "Could not convert: --seed = abc"},
        {{"--dir", "x", "--seed", "-1"}, "Could not convert: --seed = -1"},
        {{"--dir", "x", "--frames", "-3"}, "--frames: must be >= 0, not -3"},
        {{"--dir", "x", "--frames"}, "--frames: 1 required INT missing"},
        {{"--dir", "x", "stray"}, "The following argument was not expected: stray"},
    };
    for (const Case& c : cases) {
        Parsed parsed = parse(c.args);
        // Built around the message: an empty command line gives "sc-test: --dir is required; see
        // sc-test --help".
        std::string expected = "sc-test: " + c.message + "; see sc-test --help\n";
        EXPECT_EQ(parsed.status, 2) << c.message;
        EXPECT_EQ(parsed.err, expected);
        EXPECT_EQ(parsed.out, "");
    }
}

TEST(CommandLineTest, FailPrefixesTheProgram)
{
    CommandLine cli("sc-test", "A test program.");
    testing::internal::CaptureStderr();
    int status = cli.fail("cannot write /x: Permission denied");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sc-test: cannot write /x: Permission denied\n");
    // 1 and no pointer to --help, since the failure lies in the run and not in the arguments.
    EXPECT_EQ(status, 1);
}

std::string progressText(bool active)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
        ProgressLine progress("sc-test", out, active);
        progress.stage(1, 3, "images");
        progress.show("a shorter one");
    }
    // open_memstream sets buffer and size reliably only on a flush or close, so the text is copied
    // afterwards; the buffer then belongs to the caller and is freed here.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(ProgressLineTest, RewritesOneLineAndErasesItAtTheEnd)
{
    // Each text starts with a return to the first column and ends by erasing the rest of the line,
    // so a shorter text leaves nothing of a longer one. The last pair clears the line.
    EXPECT_EQ(progressText(true),
              "\rsc-test: [1/3] images\033[K\rsc-test: a shorter one\033[K\r\033[K");
    EXPECT_EQ(progressText(false), "");
}

} // namespace
