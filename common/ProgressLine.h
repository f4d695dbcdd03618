#pragma once
// Progress of long work for whoever watches it: on a terminal, one line on stderr that is
// rewritten in place ("sablecrest-assets: [3/12] icons"); nothing at all with --quiet or when
// stderr is not a terminal (a build log, a pipe, a test), so logs stay clean and output files
// stay byte-identical whatever the terminal.
//
//   ProgressLine progress("sablecrest-sim", quiet);
//   progress.stage(3, 12, "icons");         // or progress.show("run 40 of 100")
//   progress.finish();                       // erases the line (also done on destruction)
#include <cstdio>
#include <string>

class ProgressLine
{
  public:
    ProgressLine(std::string program, bool quiet);
    // For tests: writes to `out` when `active`, whatever it is.
    ProgressLine(std::string program, std::FILE* out, bool active);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool isActive() const { return active_; }
    void stage(int index, int count, const std::string& what);
    void show(const std::string& text);
    void finish();

  private:
    std::string program_;
    std::FILE* out_;
    bool active_;
    bool shown_ = false;
};
