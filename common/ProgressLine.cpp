#include "common/ProgressLine.h"

#include <unistd.h>

ProgressLine::ProgressLine(std::string program, bool quiet)
    : ProgressLine(std::move(program), stderr, !quiet && isatty(STDERR_FILENO) == 1)
{
}

ProgressLine::ProgressLine(std::string program, std::FILE* out, bool active)
    : program_(std::move(program)), out_(out), active_(active)
{
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::stage(int index, int count, const std::string& what)
{
    show("[" + std::to_string(index) + "/" + std::to_string(count) + "] " + what);
}

void ProgressLine::show(const std::string& text)
{
    if (!active_)
        return;
    // Back to the start of the line, the new text, then clear what a longer text left behind.
    std::fprintf(out_, "\r%s: %s\033[K", program_.c_str(), text.c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::finish()
{
    if (!shown_)
        return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    shown_ = false;
}
