/*
 * Walks the sections of the document that name files, puts the folder for each kind in front of
 * the name and gathers the results in one Collector. It removes repeats across all sections, and
 * missing() then tests the finished list against the disk.
 */
#include "tools/content/ContentResources.h"

#include <filesystem>
#include <set>

namespace {

class Collector
{
  public:
    // An empty name means the entry names no file. Of several entries naming the same file the
    // first is kept, so a missing file is reported once, under the first path that names it.
    void add(const std::string& folder, const std::string& name, const std::string& namedAt)
    {
        if (name.empty())
            return;
        std::string file = folder + name;
        if (seen_.insert(file).second)
            list_.push_back({file, namedAt});
    }

    // Calls f(key, entry) for every model entry of the section at path.
    template <typename F> void forEntries(const DataModel& document, const std::string& path, F f)
    {
        // An absent section simply adds nothing.
        auto section = document.getData(path);
        if (!section)
            return;
        section->forEach([&](const std::string& key, const DataValuePtr& value) {
            if (value->isModel())
                f(path + "." + key, *value->modelValue());
        });
    }

    std::vector<NamedResource> list_;

  private:
    std::set<std::string> seen_;
};

} // namespace

std::vector<NamedResource> ContentResources::list(const DataModel& document)
{
    Collector c;
    c.forEntries(document, "CharacterData.ImageData",
                 [&](const std::string& path, const DataModel& row) {
                     // Type 0 looks are in sample/, all other types in char/.
                     c.add(row.getInt("type") == 0 ? "sample/" : "char/", row.getString("img"),
                           path + ".img");
                 });
    for (const char* slot : {"weapon", "armor", "helm", "boots", "glove", "shield", "accessory"}) {
        c.forEntries(document, std::string("ItemData.") + slot,
                     [&](const std::string& path, const DataModel& item) {
                         c.add("icon/", item.getString("image"), path + ".image");
                     });
    }
    c.forEntries(document, "Resources.icon", [&](const std::string& path, const DataModel& icon) {
        c.add("icon/", icon.getString("file"), path + ".file");
    });
    c.forEntries(document, "Stage.Stage", [&](const std::string& path, const DataModel& dungeon) {
        c.add("map/", dungeon.getString("bg"), path + ".bg");
    });
    c.forEntries(document, "Resources.BGM", [&](const std::string& path, const DataModel& music) {
        c.add("bgm/", music.getString("file"), path + ".file");
    });
    c.forEntries(document, "Resources.SE", [&](const std::string& path, const DataModel& sound) {
        // An unused file2 or file3 that reads as empty is dropped by add().
        for (const char* key : {"file", "file2", "file3"})
            c.add("se/", sound.getString(key), path + "." + key);
    });
    return c.list_;
}

std::vector<NamedResource> ContentResources::missing(const DataModel& document,
                                                     const std::string& resourceFolder)
{
    std::vector<NamedResource> absent;
    for (const auto& resource : list(document)) {
        // With an error code the test returns false instead of throwing, so a path that cannot be
        // examined counts as missing, as does a directory.
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(resourceFolder) / resource.file,
                                              error))
            absent.push_back(resource);
    }
    return absent;
}
