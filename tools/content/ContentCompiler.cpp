/*
 * Runs the content build as a chain of gates and writes output only after the last one. The master
 * folder is loaded, checked against the schema and then validated, each step ending the chain when
 * it fails; the two setting documents are read separately. Problems gather in the caller's
 * ContentReport, which compile() consults before writing. Comparing the result with the generated
 * resources is a separate step that compile() does not run.
 */
#include "tools/content/ContentCompiler.h"

#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"
#include "tools/content/ContentResources.h"
#include "tools/content/ContentSchema.h"
#include "tools/content/ContentSource.h"
#include "tools/content/ContentValidator.h"
#include "tools/content/RankingScoreCaps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

DataModelPtr ContentCompiler::load(const std::string& contentFolder, ContentReport& report)
{
    ContentSource source;
    if (!source.loadFolder((fs::path(contentFolder) / "master").string(), report))
        return nullptr;
    // Every value's kind and every key first: the checks after it read fields by name and
    // would only see a misspelt one as some other complaint.
    ContentSchema schema;
    if (!schema.load((fs::path(contentFolder) / kSchemaFile).string(), report) ||
        !schema.check(source, report))
        return nullptr;
    // The validator works on the same source object that the schema has just accepted, and the
    // document handed back is taken from it afterwards.
    ContentValidator validator(source, report);
    if (!validator.validate())
        return nullptr;
    return source.document();
}

// Reads one file from the setting folder through the same ContentSource as the master data, but
// without schema or validator. setting.json therefore only has to load; the credit list gets its
// extra checks in compile().
DataModelPtr ContentCompiler::loadSetting(const std::string& contentFolder, const std::string& name,
                                          ContentReport& report)
{
    fs::path path = fs::path(contentFolder) / "setting" / name;
    ContentSource source;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.add("setting/" + name, "", "file missing");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!source.addText("setting/" + name, text.str(), report))
        return nullptr;
    return source.document();
}

bool ContentCompiler::compile(const std::string& contentFolder, const std::string& outFolder,
                              const std::string& masterKey, ContentReport& report)
{
    // All three are loaded before any result is tested, so one run can report problems in the
    // master data, the settings and the credits together.
    auto document = load(contentFolder, report);
    auto setting = loadSetting(contentFolder, "setting.json", report);
    auto credit = loadSetting(contentFolder, "credit.json", report);
    if (credit) {
        int index = 0;
        for (const auto& entry : credit->getArray("credit")) {
            // The index counts bad entries too, so the reported path matches the position in the
            // file: a second credit without a url is named credit[1].
            std::string path = "credit[" + std::to_string(index++) + "]";
            // isModel() comes first because the later tests go through modelValue().
            if (!entry->isModel() || entry->modelValue()->getString("name").empty() ||
                entry->modelValue()->getString("url").empty())
                report.add("setting/credit.json", path, "a credit needs a \"name\" and a \"url\"");
        }
        if (index == 0)
            report.add("setting/credit.json", "credit", "the credit list is empty");
    }
    if (masterKey.size() != 16)
        report.add("", "", "the master data key must be 16 characters");
    // The null tests alone are not enough: a bad credit or key length only adds to the report.
    // Entries already in the report when compile() is called also stop it, so callers should pass
    // an empty one.
    if (!document || !setting || !credit || !report.empty())
        return false;

    fs::path out(outFolder);
    // The compact text is made once and used twice, enciphered for the game and parsed again for
    // the ranking caps.
    std::string plain = DataSerializer::serialize(*document, false);
    // The && chain stops at the first file that fails; files written before it stay in place, so a
    // false result can leave a mix of new and old outputs.
    return writeFile((out / "res/data/data").string(), DataEncryption::encrypt(plain, masterKey),
                     report) &&
           writeFile((out / "content/master.json").string(),
                     DataSerializer::serialize(*document, true) + "\n", report) &&
           // Read back as the game reads it, so that the caps see the numbers the game sees.
           writeFile((out / "content/ranking-caps.json").string(),
                     RankingScoreCaps::build(DataSerializer::parseJson(plain)), report) &&
           writeFile((out / "res/setting/setting.json").string(),
                     DataSerializer::serialize(*setting, true) + "\n", report) &&
           writeFile((out / "res/setting/credit.json").string(),
                     DataSerializer::serialize(*credit, true) + "\n", report);
}

bool ContentCompiler::checkResources(const DataModel& document, const std::string& resourceFolder,
                                     ContentReport& report)
{
    auto absent = ContentResources::missing(document, resourceFolder);
    for (const auto& resource : absent)
        report.add("", resource.namedAt,
                   "names res/" + resource.file + ", which the asset generator did not produce");
    // Judged by the missing files alone, so problems reported earlier do not turn this result
    // false.
    return absent.empty();
}

// Writes to a neighbour such as data.tmp and renames it over the target, so a write that fails
// part way leaves the previous file as it was.
bool ContentCompiler::writeFile(const std::string& path, const std::string& data,
                                ContentReport& report)
{
    std::error_code error;
    // This error is not tested here: without the folder the stream fails to open, the write does
    // nothing and the check below reports it. The rename sets the variable afresh.
    fs::create_directories(fs::path(path).parent_path(), error);
    std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered data is handed over
        // first and the file is no longer open, which Windows would refuse to rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            report.add(path, "", "cannot be written");
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        report.add(path, "", "cannot be written: " + error.message());
        return false;
    }
    return true;
}
