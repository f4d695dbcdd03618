#pragma once
// The kinds, ranges and keys of the master data, read from content/master.schema.json: a JSON
// Schema (draft 4) kept beside the content, so editors can check a file while it is written.
//
// check() walks the merged document against it and reports every problem, each with the file
// and line the value came from: a text where a number belongs, a fraction where a whole number
// belongs, a key or section the schema does not know (with the nearest known name: "BalanceDta:
// unknown section; did you mean BalanceData?"), a value out of its range or not among the
// allowed ones, a record without a key it needs.
//
// The keywords read are type, properties, additionalProperties, required, enum, minimum,
// maximum, exclusiveMinimum, exclusiveMaximum, minLength and $ref into #/definitions; $schema,
// title and description are notes. Any other keyword, and a keyword whose value is not of its
// kind (a "required" list holding a number), is refused when the schema is loaded, so the file
// never promises a check that is not made and the walk never meets a value it cannot read. (rapidjson's SchemaValidator stops at the
// first problem and names only the keyword; the tests use it to confirm that this reading of
// the file agrees with the standard one.)
#include "tools/content/ContentReport.h"
#include "tools/content/ContentSource.h"

#include <rapidjson/document.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

class ContentSchema
{
  public:
    // Reads the schema file; false, with the problem reported, when it cannot be read, is not
    // JSON, uses a keyword this reader does not know or a $ref that leads nowhere.
    bool load(const std::string& path, ContentReport& report);
    bool loadText(const std::string& fileName, const std::string& text, ContentReport& report);

    // Checks the merged document of source; true when nothing was reported.
    bool check(const ContentSource& source, ContentReport& report) const;

  private:
    class Walk;

    bool checkKeywords(const rapidjson::Value& schema, const std::string& where,
                       std::vector<std::pair<std::string, const rapidjson::Value*>>& refs,
                       ContentReport& report);
    const rapidjson::Value* resolve(const rapidjson::Value& schema) const;

    std::string fileName_;
    rapidjson::Document schema_;
    std::set<const rapidjson::Value*> checked_; // every schema whose keywords were checked
};
