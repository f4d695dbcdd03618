/*
 * Collects problems in the order they are added and turns them into text on demand, with format()
 * as the single place that decides how a line looks.
 */
#include "tools/content/ContentReport.h"

void ContentReport::add(std::string file, std::string path, std::string message)
{
    problems_.push_back({std::move(file), std::move(path), std::move(message)});
}

// The line comes second here but last in the struct; the overload above leaves it at 0, which
// format() does not print.
void ContentReport::add(std::string file, int line, std::string path, std::string message)
{
    problems_.push_back({std::move(file), std::move(path), std::move(message), line});
}

std::string ContentReport::format(const ContentProblem& problem)
{
    std::string line = problem.file.empty() ? std::string("(content)") : problem.file;
    if (problem.line > 0)
        line += ":" + std::to_string(problem.line);
    if (!problem.path.empty())
        line += ": " + problem.path;
    return line + ": " + problem.message;
}

std::string ContentReport::formatAll() const
{
    std::string text;
    for (const auto& problem : problems_)
        text += format(problem) + "\n";
    return text;
}

// Searches the formatted text, so a match may span file, line and path.
bool ContentReport::contains(const std::string& text) const
{
    for (const auto& problem : problems_) {
        if (format(problem).find(text) != std::string::npos)
            return true;
    }
    return false;
}
