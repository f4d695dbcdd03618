#pragma once
// The problems found while compiling the content: each names the source file, the dotted path
// inside the merged document and what is wrong. Errors fail the build; nothing is thrown.
#include <string>
#include <vector>

struct ContentProblem
{
    std::string file; // source file relative to the content folder; empty when not known
    std::string path; // dotted path in the merged document; empty for whole-file problems
    std::string message;
    int line = 0; // line in the file where the JSON reader met the value; 0 when not known
};

class ContentReport
{
  public:
    void add(std::string file, std::string path, std::string message);
    void add(std::string file, int line, std::string path, std::string message);

    bool empty() const { return problems_.empty(); }
    int count() const { return static_cast<int>(problems_.size()); }
    const std::vector<ContentProblem>& problems() const { return problems_; }

    // One line per problem: "FILE: PATH: message", "FILE:LINE: PATH: message" where the line
    // is known (the form editors jump to); the path part is left out when empty.
    static std::string format(const ContentProblem& problem);
    std::string formatAll() const;
    // True when some problem's formatted line contains the text (used by tests and tools).
    bool contains(const std::string& text) const;

  private:
    std::vector<ContentProblem> problems_;
};
