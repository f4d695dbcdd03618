#pragma once
// The master data sources: every .json file under the content folder, merged into one
// document.
//
// Merge rule: files are read in the order of their paths relative to the folder (byte order,
// so "classes.json" comes before "skills/mage.json"); each file is one JSON object that is
// merged deep into the document root. Where two files both hold an object at the same path,
// their members are merged; any other value met twice (a leaf, or a leaf against an object) is
// an error that names both files. Members keep the order in which they were first met, which
// is the order the game's readers see.
//
// Each file is read strictly: it must be a JSON object nesting at most
// ContentJsonParser::kMaxDepth levels; true, false and null, a member name
// holding "." and a name repeated inside one object are errors, because the game's reader
// would drop or shadow them without a word. Whole numbers within 32 bits are kept as
// integers, every other number as a double.
#include "game/data/DataModel.h"
#include "tools/content/ContentReport.h"

#include <map>
#include <string>
#include <vector>

class ContentSource
{
  public:
    ContentSource();

    // Reads and merges every .json file below folder. False when the folder is missing or any
    // file had a problem (each one is in the report).
    bool loadFolder(const std::string& folder, ContentReport& report);
    // Merges one file's text, named fileName in messages. False on a problem.
    bool addText(const std::string& fileName, const std::string& text, ContentReport& report);

    // The merged document (never null).
    const DataModelPtr& document() const { return document_; }
    // The file that put the value at path (or its nearest ancestor) into the document; empty
    // when no file did.
    std::string fileOf(const std::string& path) const;
    const std::vector<std::string>& files() const { return files_; }
    // The line of path's member name in the file that put it there; 0 when not known.
    int lineOf(const std::string& path) const;

  private:
    // lines: the line of each path in file, for the report.
    void merge(DataModel& target, const DataModelPtr& source, const std::string& prefix,
               const std::string& file, const std::map<std::string, int>& lines,
               ContentReport& report);

    DataModelPtr document_;

    std::map<std::string, std::string> origins_; // dotted path -> file
    std::map<std::string, int> lines_;           // dotted path -> line in that file
    std::vector<std::string> files_;
};
