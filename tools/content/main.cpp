// sablecrest-content: builds the master data from the content sources.
//
//   sablecrest-content --content DIR --out DIR [--key KEY]   check and write the outputs
//   sablecrest-content --content DIR --check-only              check only
//   sablecrest-content --content DIR --check-resources RESDIR  also fail on missing resources
//
// Every problem is printed as "FILE: PATH: message" (with ":LINE" after the file where it is
// known) on stderr; the exit status is 1 when there was any, 2 for a bad command line.
#include "game/data/AppSettings.h"
#include "common/CommandLine.h"
#include "tools/content/ContentCompiler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int finish(const ContentReport& report)
{
    std::fputs(report.formatAll().c_str(), stderr);
    if (!report.empty())
        std::fprintf(stderr, "sablecrest-content: %d problem(s)\n", report.count());
    return report.empty() ? 0 : 1;
}

// Whether files can be made in folder (made when missing), found before the content is read so
// that an output that cannot be written is one line, not one per file.
bool canWriteInto(const std::string& folder, std::string& why)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        why = error.message();
        return false;
    }
    std::string probe = (std::filesystem::path(folder) / ".sablecrest-content-probe").string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine cli("sablecrest-content",
                    "Checks the master data sources under DIR/master against DIR/" +
                        std::string(ContentCompiler::kSchemaFile) +
                        " and the game's rules, and writes the enciphered master data.");
    std::string content, out, resources, key = AppSettings::getInstance().masterDataKey();
    bool checkOnly = false;
    cli.app()
        .add_option("--content", content, "The content folder (master/, setting/, the schema)")
        ->type_name("DIR")
        ->required()
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    cli.app()
        .add_option("--out", out,
                    "Write res/data/data, content/master.json and "
                    "res/setting/ under DIR")
        ->type_name("DIR");
    // The key itself stays out of --help (and so out of README).
    cli.app()
        .add_option("--key", key,
                    "The master data key, 16 characters (default: the one "
                    "in content/settings.json)")
        ->type_name("KEY")
        ->default_str("");
    cli.app().add_flag("--check-only", checkOnly, "Check the sources, write nothing");
    cli.app()
        .add_option("--check-resources", resources,
                    "Also fail on a resource file the content names that RESDIR lacks")
        ->type_name("RESDIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    if (auto status = cli.parse(argc, argv))
        return *status;
    if (out.empty() && !checkOnly && resources.empty())
        return cli.fail("nothing to do: give --out DIR, --check-only or --check-resources RESDIR",
                        2);

    std::string why;
    if (!out.empty() && !canWriteInto(out, why))
        return cli.fail("cannot write to the folder " + out + ": " + why);

    ContentReport report;
    if (!out.empty()) {
        ContentCompiler::compile(content, out, key, report);
        return finish(report);
    }
    auto document = ContentCompiler::load(content, report);
    if (document && !resources.empty())
        ContentCompiler::checkResources(*document, resources, report);
    return finish(report);
}
