#pragma once
// Runs one of our programs as a user would: arguments, environment changes, standard input from
// a file; returns its exit status and what it printed. A run that has not ended after a generous
// minute is killed and reported as such (status -1), so a hang fails the test instead of
// stalling the suite; no test asserts on how long a run took.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramResult
{
    int status = -1; // the exit status; -1 when killed or when it died on a signal
    std::string out;
    std::string err;
    // The first line of stderr, for tables that compare the first words of a message.
    std::string firstErrorLine() const;
};

struct ProgramRun
{
    std::string program;
    std::vector<std::string> args;
    // name -> value; no value unsets the variable.
    std::map<std::string, std::optional<std::string>> env = {};
    std::string stdinFile = "/dev/null";
    std::string workDir = {}; // empty: the test's own folder

    ProgramResult run() const;
};

// A folder of this test process's own, made on first use.
std::string cliTestDir();

// One row of a table: a command line (and what it needs around it), the exit status it must
// end with and how the first line of its stderr must start ("" for no stderr at all).
struct CommandLineCase
{
    std::vector<std::string> args;
    int status;
    std::string messageStart;
    std::map<std::string, std::optional<std::string>> env = {};
    std::string stdinFile = "/dev/null";
    // How many lines stderr may hold: a refusal is one line; a report of problems adds its
    // summary.
    int maxErrorLines = 1;
};

// Runs every row against program, reporting each mismatch with the row's arguments.
void expectCases(const std::string& program, const std::vector<CommandLineCase>& cases);
