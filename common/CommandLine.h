#pragma once
// The one way every Sablecrest program reads its command line, on CLI11:
//
//   CommandLine cli("sablecrest-foo", "What the program does, in one line.");
//   cli.app().add_option("--seed", seed, "seed of the generator");   // default shown in --help
//   if (auto status = cli.parse(argc, argv))
//       return *status;
//
// Every program gets --help (each option with its default) and --version. A bad command line
// (unknown option, a value that is not a number, a missing argument or a failed check) is one
// line on stderr, "PROGRAM: what is wrong; see PROGRAM --help", and exit status 2. A refusal
// found after parsing goes through fail(), so every message starts with the program's name.
#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class CommandLine
{
  public:
    CommandLine(std::string program, std::string description);

    CLI::App& app() { return app_; }
    const std::string& program() const { return program_; }

    // Reads the arguments. Returns the status to exit with when the program should stop now
    // (0 after --help or --version, 2 after a bad command line, the text already printed),
    // nothing when it should go on.
    std::optional<int> parse(int argc, const char* const* argv);
    // The same for arguments after the program name, printing to the given streams (for
    // programs whose commands run inside tests).
    std::optional<int> parse(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err);

    // Prints "PROGRAM: message" on stderr and returns status, for `return cli.fail(...)`.
    int fail(const std::string& message, int status = 1) const;

    // Checks for number options whose refusal reads "--frames: must be at least 0, not -3"
    // (CLI11's own range check prints the limits of the type).
    static CLI::Validator atLeast(double min);
    static CLI::Validator inRange(double min, double max);
    // A seed: a whole number from 0 to 2^64 - 1, refused otherwise ("--seed: must be at most
    // 18446744073709551615, not ..."), where a plain conversion would wrap or saturate.
    static CLI::Validator seed();

    // "0.1", the project's version.
    static std::string version();

  private:
    std::string program_;
    CLI::App app_;
};
