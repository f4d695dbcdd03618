#pragma once
// The content build: reads the master data sources under <content>/master, the setting and
// credit documents under <content>/setting, validates them and writes into <out>:
//   res/data/data              the master data, compact JSON enciphered with the master key
//   content/master.json        the merged document as indented plain JSON (build tree only)
//   content/ranking-caps.json  the most points a run of each ranking map can earn, read by
//                              the ranking server (RankingScoreCaps)
//   res/setting/setting.json   the setting document
//   res/setting/credit.json    the credits shown by the settings screen
// The sources are first checked against <content>/master.schema.json (see ContentSchema).
// Nothing is written when any problem was found.
#include "game/data/DataModel.h"
#include "tools/content/ContentReport.h"

#include <string>

class ContentCompiler
{
  public:
    static constexpr const char* kSchemaFile = "master.schema.json";

    // Loads and validates the sources; the merged document, or null when a problem was found.
    static DataModelPtr load(const std::string& contentFolder, ContentReport& report);
    // load() plus writing the five outputs. False on any problem (reported).
    static bool compile(const std::string& contentFolder, const std::string& outFolder,
                        const std::string& masterKey, ContentReport& report);
    // Reports every resource file the document names that resourceFolder lacks.
    static bool checkResources(const DataModel& document, const std::string& resourceFolder,
                               ContentReport& report);

  private:
    static DataModelPtr loadSetting(const std::string& contentFolder, const std::string& name,
                                    ContentReport& report);
    static bool writeFile(const std::string& path, const std::string& data, ContentReport& report);
};
