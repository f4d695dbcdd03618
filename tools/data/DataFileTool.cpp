/*
 * Carries out one command per run: read a file, convert it through a DataModel, write the result.
 * run binds the options to local strings, parses, and passes file names and key to one command
 * method, which reads with readInput and ends in writeOutput. Failures travel as exit codes: fail
 * prints the message and returns 1, while readInput and parseInput have already reported, so their
 * callers just return. Making a test item also works on process-wide state, GameDataPool and the
 * loaded master data, so its steps have a fixed order.
 */
#include "tools/data/DataFileTool.h"

#include "engine/base/FileUtil.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"
#include "game/state/GameDataPool.h"
#include "common/CommandLine.h"
#include "tools/data/TestItemMaker.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// The code fail returns for every message. kBadCommandLine is returned directly by makeTestItem,
// for a request that parsed but names something the game lacks.
constexpr int kFailure = 1;
constexpr int kBadCommandLine = 2;

// The largest input each kind of file may be. A save of a full bag (300 items), a hundred
// heroes and both stored rankings is under 1 MiB of text; the master data is under 1 MiB of
// JSON. Anything far larger (a device, a wrong file) is refused before it fills the memory.
constexpr size_t kMaxSaveBytes = 16u << 20;
// Keep both limits whole numbers of MiB: readInput shifts them back by 20 bits for its message, so
// 64u << 20 (67108864 bytes) shows as 64, while a limit of 1.5 MiB would show as 1.
constexpr size_t kMaxMasterBytes = 64u << 20;

// Whole numbers up to this size are exact in a double and are shown without a fraction.
constexpr double kLargestExactWhole = 9007199254740992.0; // 2^53

// Walks the value tree depth first, calling itself for array elements and model members. The
// writer tracks commas and nesting, so each Start call needs its End and each Key exactly one
// value after it.
void writeJson(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const DataValue& value)
{
    switch (value.kind()) {
    case DataValue::Kind::Integer:
        writer.Int(value.intValue());
        break;
    case DataValue::Kind::Double: {
        // 500.0 equals its floor and is written as 500. 0.5 fails the first test and 1e300 the
        // second, so both take the text form below; the size test also keeps the cast within
        // int64_t.
        double number = value.doubleValue();
        if (std::floor(number) == number && std::fabs(number) <= kLargestExactWhole) {
            writer.Int64(static_cast<int64_t>(number));
        } else {
            // to_chars gives the shortest text that reads back as the same double, 0.1 and not
            // 0.1000000000000000055. It adds no terminating zero, so the length comes from the
            // returned end pointer. 64 bytes are more than the longest such text needs.
            char text[64];
            char* end = std::to_chars(text, text + sizeof text, number).ptr;
            writer.RawValue(text, static_cast<size_t>(end - text), rapidjson::kNumberType);
        }
        break;
    }
    case DataValue::Kind::String:
        // The size is passed along, so a string with a zero byte inside is written whole.
        writer.String(value.stringValue().data(),
                      static_cast<rapidjson::SizeType>(value.stringValue().size()));
        break;
    case DataValue::Kind::Array:
        writer.StartArray();
        for (const DataValuePtr& element : value.arrayValue())
            writeJson(writer, *element);
        writer.EndArray();
        break;
    case DataValue::Kind::Model:
        writer.StartObject();
        value.modelValue()->forEach([&](const std::string& key, const DataValuePtr& member) {
            // The test comes before Key: a key already written would have to be followed by a
            // value.
            if (member->kind() == DataValue::Kind::Object)
                return; // a native object has no JSON form
            writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            writeJson(writer, *member);
        });
        writer.EndObject();
        break;
    case DataValue::Kind::Object:
        // Reached for an element of an array. Writing null instead of skipping it keeps the later
        // elements at their index.
        writer.Null();
        break;
    }
}

// The document as the inspector shows it: indented by four, whole numbers as integers, a
// newline at the end.
std::string prettyJson(const DataModelPtr& document)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    // The document is wrapped in a value so that the root takes the same Model branch as nested
    // models.
    writeJson(writer, *DataValue::createModel(document));
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// "line 3, column 7" of a byte offset.
std::string positionOf(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    // The search starts one before the offset, so an offset that is itself a newline counts as the
    // end of its own line and not as the start of the next.
    size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(lineStart), '\n');
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

} // namespace

DataFileTool::DataFileTool(std::ostream& out, std::ostream& err) : DataFileTool(out, err, std::cin)
{
}

// The streams are kept as references and must outlive the tool.
DataFileTool::DataFileTool(std::ostream& out, std::ostream& err, std::istream& in)
    : out_(out), err_(err), in_(in)
{
}

int DataFileTool::run(const std::vector<std::string>& args)
{
    CommandLine cli("sablecrest-data",
                    "Deciphers and enciphers master data and save files, and makes test items. "
                    "\"-\" as a file is standard input or output; without an output the JSON "
                    "goes to standard output.");
    CLI::App& app = cli.app();
    // The four file commands share in and out. That works because exactly one command is accepted
    // per run, so a single one of them fills the strings.
    std::string key, in, out;
    app.add_option("--key", key,
                   "The key, 16 characters (default: the settings' key for the kind of file)")
        ->type_name("KEY")
        ->check(CLI::Validator(
            [](std::string& text) {
                // An empty string tells the parser that the value is good, any other text is the
                // error shown. size() counts bytes, so a letter that takes two bytes in UTF-8
                // counts twice.
                return text.size() == DataEncryption::kBlockSize
                           ? std::string()
                           : "needs exactly 16 characters, got " + std::to_string(text.size());
            },
            ""));
    app.require_subcommand(1);
    auto command = [&](const char* name, const char* help, const char* inName, const char* outName,
                       bool outRequired) {
        CLI::App* sub = app.add_subcommand(name, help);
        sub->fallthrough(); // --key may follow the command
        sub->add_option(inName, in, "The file to read (- for standard input)")->required();
        CLI::Option* output =
            sub->add_option(outName, out, "The file to write (- for standard output)");
        // default_str changes the help text alone. out stays empty when no file is given, and
        // writeOutput takes an empty path as standard output.
        if (outRequired)
            output->required();
        else
            output->default_str("standard output");
        return sub;
    };
    CLI::App* encipher =
        command("encipher-master", "JSON file to master data file", "IN.json", "OUT", true);
    CLI::App* decipher =
        command("decipher-master", "Master data file to indented JSON", "IN", "OUT.json", false);
    CLI::App* decode =
        command("decode-save", "Save file to indented JSON", "IN", "OUT.json", false);
    CLI::App* encode = command("encode-save", "JSON file to save file", "IN.json", "OUT", true);
    TestItemRequest item;
    // An empty save means that no --save was given; makeTestItem tests for that.
    std::string master = TestItemMaker::defaultMasterPath(), save;
    CLI::App* makeItem = addMakeItem(app, item, master, save, out);
    // The test is whether a status is present, not whether it is non-zero: a status of 0 ends the
    // run here too.
    if (auto status = cli.parse(args, out_, err_))
        return *status;

    AppSettings& settings = AppSettings::getInstance();
    // An empty key can stand for "not given" because the check on --key refuses an empty value.
    auto keyOr = [&](const std::string& fallback) { return key.empty() ? fallback : key; };
    if (encipher->parsed())
        return encipherMaster(in, out, keyOr(settings.masterDataKey()));
    if (decipher->parsed())
        return decipherMaster(in, out, keyOr(settings.masterDataKey()));
    if (decode->parsed())
        return decodeSave(in, out, keyOr(settings.saveKey()));
    if (encode->parsed())
        return encodeSave(in, out, keyOr(settings.saveKey()));
    // Here --key replaces the save key. The master data is still read with the key of the
    // settings, which makeTestItem fetches itself.
    if (makeItem->parsed())
        return makeTestItem(item, master, save, out, keyOr(settings.saveKey()));
    // The parser insists on a command, so this is reached only by one that was registered above
    // without a branch here. A new command needs both.
    return kFailure;
}

int DataFileTool::encipherMaster(const std::string& in, const std::string& out,
                                 const std::string& key)
{
    std::string text;
    if (!readInput(in, kMaxMasterBytes, text)) {
        return kFailure;
    }
    DataModelPtr document = parseInput(in, text);
    if (!document) {
        return kFailure;
    }
    // The file is built from the parsed document and not from the input text, so the indentation
    // and line breaks of the input do not get into it.
    return writeOutput(out, DataEncryption::encrypt(document->serialize(false), key));
}

int DataFileTool::decipherMaster(const std::string& in, const std::string& out,
                                 const std::string& key)
{
    std::string bytes;
    if (!readInput(in, kMaxMasterBytes, bytes)) {
        return kFailure;
    }
    // Checked before deciphering, to tell a cut file from a wrong key: 4100 bytes leave a
    // remainder of 4 and are refused, 4096 go on. A size of 0 would pass, but readInput has
    // already turned that away.
    if (bytes.size() % DataEncryption::kBlockSize != 0) {
        return fail(in + " is not a whole number of 16-byte blocks (truncated or not a master "
                         "data file)");
    }
    // Deciphering reports no error of its own here; whether the result parses as a JSON object is
    // the test of the key.
    DataModelPtr document = DataSerializer::parseJson(DataEncryption::decrypt(bytes, key));
    if (!document) {
        return fail(in + " does not decipher to a JSON object (wrong key or damaged file)");
    }
    return writeOutput(out, prettyJson(document));
}

int DataFileTool::decodeSave(const std::string& in, const std::string& out, const std::string& key)
{
    std::string text;
    if (!readInput(in, kMaxSaveBytes, text)) {
        return kFailure;
    }
    DataModelPtr document;
    // document is filled through the reference and used in the loaded case alone. The default
    // branch takes every status not named, so a new one would be reported as a wrong key or
    // damage.
    switch (DataEncryption::decodeSaveText(text, key, document)) {
    case DataEncryption::kSaveLoaded:
        return writeOutput(out, prettyJson(document));
    case DataEncryption::kSaveUndecodable:
        return fail(in + " holds no Base64 data (not a save file)");
    default:
        return fail(in + " does not decipher to a JSON document (wrong key or damaged file)");
    }
}

int DataFileTool::encodeSave(const std::string& in, const std::string& out, const std::string& key)
{
    std::string text;
    if (!readInput(in, kMaxSaveBytes, text)) {
        return kFailure;
    }
    DataModelPtr document = parseInput(in, text);
    if (!document) {
        return kFailure;
    }
    // {} is a valid object and gets through parseInput, so it is stopped here, before writeOutput
    // could replace an existing file.
    if (document->count() == 0) {
        return fail(in + " is an empty object, which the game would not load");
    }
    return writeOutput(out, DataEncryption::encodeSaveText(*document, key));
}

// The options keep references to the caller's variables and fill them during parsing, so those
// must live until then. An option left out keeps the value its variable already has, which for
// item is the initialiser in TestItemRequest.
CLI::App* DataFileTool::addMakeItem(CLI::App& app, TestItemRequest& item, std::string& master,
                                    std::string& save, std::string& out)
{
    CLI::App* sub = app.add_subcommand(
        "make-item", "A named test item from the game's test-item builder, as JSON or into a save");
    sub->fallthrough();
    // The parser takes any text for slot, rarity, class and effects; TestItemMaker::make checks
    // them later, with the master data loaded. Level and seed are checked during parsing.
    sub->add_option("--slot", item.slot, "weapon, armor, helm, boots, glove, shield, accessory")
        ->type_name("SLOT");
    sub->add_option("--rarity", item.rarity, "common, rare, epic or legend")
        ->type_name("RARITY");
    sub->add_option("--class", item.heroClass,
                    "the wearer's class, which picks the category (a mage's weapon is a rod)")
        ->type_name("CLASS");
    sub->add_option("--level", item.level, "the wearer's level, which sets the main value")
        ->type_name("N")
        ->check(CommandLine::inRange(1, 99));
    sub->add_option("--sub", item.sub, "the sub-effect instead of a rolled one, e.g. 6=50")
        ->type_name("ID=VALUE");
    sub->add_option("--extra", item.extras,
                    "an extra effect instead of the rolled ones (up to 3 times), e.g. 8=1")
        ->type_name("ID=VALUE")
        ->default_str("");
    sub->add_option("--seed", item.seed, "seed of what is left to chance")
        ->type_name("N")
        ->check(CommandLine::seed());
    sub->add_option("--save", save,
                    "add the item to the bag of this save file (rewritten in place)")
        ->type_name("FILE");
    sub->add_option("--master", master, "the master data file")
        ->type_name("FILE")
        ->default_str("the build's res/data/data");
    sub->add_option("OUT.json", out, "where the item's JSON goes (- for standard output)")
        ->default_str("standard output");
    return sub;
}

int DataFileTool::makeTestItem(const TestItemRequest& request, const std::string& master,
                               const std::string& save, const std::string& out,
                               const std::string& saveKey)
{
    std::string error;
    // Must come first: make looks up classes and effects in the master data loaded here.
    if (!TestItemMaker::loadMaster(master, AppSettings::getInstance().masterDataKey(), error)) {
        return fail(error);
    }
    GameDataPool& pool = GameDataPool::getInstance();
    // The pool is shared by the whole process, so it is emptied first; without --save the item
    // must not depend on a document left from an earlier run.
    pool.copyData(DataModel());
    if (!save.empty()) {
        std::string text;
        if (!readInput(save, kMaxSaveBytes, text)) {
            return kFailure;
        }
        DataModelPtr document;
        if (DataEncryption::decodeSaveText(text, saveKey, document) != DataEncryption::kSaveLoaded) {
            return fail(save + " is not a save file of this game (wrong key or damaged file)");
        }
        // The save has to be in the pool before make runs, because the item's uid is the next one
        // of the document held there.
        pool.copyData(*document);
        // A full bag is refused before anything is made or written, so the save file stays as it
        // was.
        if (pool.isDropStop()) {
            return fail("the bag of " + save + " is full (" + std::to_string(pool.getOwnedCount()) +
                        " of " + std::to_string(pool.getItemLimit()) + " items); nothing added");
        }
    }
    DataModelPtr item = TestItemMaker::make(request, error);
    if (!item) {
        // The 1 that fail returns is dropped in favour of 2.
        fail(error);
        return kBadCommandLine; // a slot, class or effect the game does not have
    }
    if (!save.empty()) {
        pool.addItem(item);
        // The pool now holds the loaded save plus the item and is written back as a whole. A
        // non-zero status returns at once, so the item's JSON is not shown for a save that could
        // not be written.
        if (int status = writeOutput(save, DataEncryption::encodeSaveText(pool, saveKey))) {
            return status;
        }
    }
    return writeOutput(out, prettyJson(item));
}

bool DataFileTool::readInput(const std::string& path, size_t maxBytes, std::string& bytes)
{
    std::string name = path == "-" ? "standard input" : path;
    std::ifstream file;
    std::istream* in = &in_;
    if (path != "-") {
        std::error_code error;
        // Tested before opening, since on Linux a folder can often be opened and fails only when
        // read, which would be reported as an empty file. The error_code form does not throw; if
        // the query fails it gives false.
        if (std::filesystem::is_directory(path, error)) {
            fail(path + " is a folder; give the file in it");
            return false;
        }
        if (!std::filesystem::exists(path, error)) {
            fail("cannot read " + path + ": no such file");
            return false;
        }
        file.open(path, std::ios::binary);
        if (!file) {
            fail("cannot read " + path);
            return false;
        }
        in = &file;
    }
    // Read in pieces up to one byte past the limit: a device or a pipe has no size to ask.
    bytes.clear();
    char chunk[64 * 1024];
    // The last read usually comes up short and sets the fail state, yet its bytes count, so the
    // loop goes by gcount and not by the stream's state. At exactly maxBytes it reads once more to
    // see whether anything follows; bytes can therefore exceed the limit by up to one chunk.
    while (bytes.size() <= maxBytes && in->read(chunk, sizeof chunk).gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in->gcount()));
    }
    if (bytes.size() > maxBytes) {
        fail(name + " is larger than " + std::to_string(maxBytes >> 20) +
             " MiB, far more than any file of this kind; not read");
        bytes.clear();
        return false;
    }
    if (bytes.empty()) {
        fail(name + " is empty");
        return false;
    }
    return true;
}

DataModelPtr DataFileTool::parseInput(const std::string& path, const std::string& text)
{
    std::string name = path == "-" ? "standard input" : path;
    if (DataModelPtr document = DataSerializer::parseJson(text)) {
        return document;
    }
    // The game's reader says only no; rapidjson says where the text stops being JSON.
    rapidjson::Document parsed;
    // This second parse serves the error message alone; its document is never returned.
    parsed.Parse(text.c_str(), text.size());
    if (parsed.HasParseError()) {
        fail(name + " is not JSON at " + positionOf(text, parsed.GetErrorOffset()) + ": " +
             rapidjson::GetParseError_En(parsed.GetParseError()));
    } else {
        // Reached when rapidjson accepts the text but the game's reader did not, as with a
        // top-level array such as [1, 2].
        fail(name + " is not a JSON object");
    }
    return nullptr;
}

int DataFileTool::writeOutput(const std::string& path, const std::string& bytes)
{
    if (path.empty() || path == "-") {
        out_ << bytes;
        out_.flush();
        // The flush above comes before this test, so that a failure to write buffered bytes, on a
        // full disk for instance, shows in the stream's state.
        return out_ ? 0 : fail("cannot write to standard output");
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return fail("cannot write " + path + ": it is a folder");
    }
    // The file is replaced in one step, so a failed write does not leave a half-written save,
    // which matters when make-item rewrites its own input.
    if (!FileUtil::getInstance().writeFileAtomic(path, bytes)) {
        return fail("cannot write " + path);
    }
    return 0;
}

// Returns the exit code so that a command can report and leave in one statement; readInput and
// parseInput ignore it and return false or null.
int DataFileTool::fail(const std::string& message)
{
    err_ << "sablecrest-data: " << message << "\n";
    return kFailure;
}
