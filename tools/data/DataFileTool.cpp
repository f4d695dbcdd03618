#include "tools/data/DataFileTool.h"

#include "engine/base/FileUtil.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace {

const char kUsage[] = "usage: sablecrest-data <command> <input> [output] [--key <16 characters>]\n"
                      "  encipher-master <in.json> <out>   JSON file to master data file\n"
                      "  decipher-master <in> [out.json]   master data file to pretty JSON\n"
                      "  decode-save <in> [out.json]       save file to pretty JSON\n"
                      "  encode-save <in.json> <out>       JSON file to save file\n";

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

struct CommandLine
{
    std::string command;
    std::vector<std::string> paths;
    std::string key;
    bool keyGiven = false;
    bool valid = true;
};

CommandLine parseArguments(const std::vector<std::string>& args)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--key") {
            if (i + 1 >= args.size()) {
                line.valid = false;
                break;
            }
            line.key = args[++i];
            line.keyGiven = true;
        } else if (line.command.empty()) {
            line.command = args[i];
        } else {
            line.paths.push_back(args[i]);
        }
    }
    return line;
}

} // namespace

int DataFileTool::run(const std::vector<std::string>& args)
{
    CommandLine line = parseArguments(args);
    bool needsOutput = line.command == "encipher-master" || line.command == "encode-save";
    size_t minimum = needsOutput ? 2 : 1;
    if (!line.valid || line.paths.size() < minimum || line.paths.size() > 2) {
        err_ << kUsage;
        return kUsageError;
    }
    if (line.keyGiven && line.key.size() != DataEncryption::kBlockSize) {
        return fail("--key needs exactly 16 characters, got " + std::to_string(line.key.size()));
    }
    AppSettings& settings = AppSettings::getInstance();
    const std::string& in = line.paths[0];
    std::string out = line.paths.size() > 1 ? line.paths[1] : std::string();
    if (line.command == "encipher-master") {
        return encipherMaster(in, out, line.keyGiven ? line.key : settings.masterDataKey());
    }
    if (line.command == "decipher-master") {
        return decipherMaster(in, out, line.keyGiven ? line.key : settings.masterDataKey());
    }
    if (line.command == "decode-save") {
        return decodeSave(in, out, line.keyGiven ? line.key : settings.saveKey());
    }
    if (line.command == "encode-save") {
        return encodeSave(in, out, line.keyGiven ? line.key : settings.saveKey());
    }
    err_ << "sablecrest-data: unknown command \"" << line.command << "\"\n" << kUsage;
    return kUsageError;
}

int DataFileTool::encipherMaster(const std::string& in, const std::string& out,
                                  const std::string& key)
{
    std::string text;
    if (!readInput(in, text)) {
        return kFailure;
    }
    DataModelPtr document = DataSerializer::parseJson(text);
    if (!document) {
        return fail(in + " is not a JSON object");
    }
    return writeOutput(out, DataEncryption::encrypt(document->serialize(false), key));
}

int DataFileTool::decipherMaster(const std::string& in, const std::string& out,
                                  const std::string& key)
{
    std::string bytes;
    if (!readInput(in, bytes)) {
        return kFailure;
    }
    if (bytes.size() % DataEncryption::kBlockSize != 0) {
        return fail(in + " is not a whole number of 16-byte blocks (truncated or not a master "
                         "data file)");
    }
    DataModelPtr document = DataSerializer::parseJson(DataEncryption::decrypt(bytes, key));
    if (!document) {
        return fail(in + " does not decipher to a JSON object (wrong key or damaged file)");
    }
    return writeOutput(out, document->serialize(true) + "\n");
}

int DataFileTool::decodeSave(const std::string& in, const std::string& out, const std::string& key)
{
    std::string text;
    if (!readInput(in, text)) {
        return kFailure;
    }
    DataModelPtr document;
    switch (DataEncryption::decodeSaveText(text, key, document)) {
    case DataEncryption::kSaveLoaded:
        return writeOutput(out, document->serialize(true) + "\n");
    case DataEncryption::kSaveUndecodable:
        return fail(in + " holds no Base64 data (not a save file)");
    default:
        return fail(in + " does not decipher to a JSON document (wrong key or damaged file)");
    }
}

int DataFileTool::encodeSave(const std::string& in, const std::string& out, const std::string& key)
{
    std::string text;
    if (!readInput(in, text)) {
        return kFailure;
    }
    DataModelPtr document = DataSerializer::parseJson(text);
    if (!document) {
        return fail(in + " is not a JSON object");
    }
    if (document->count() == 0) {
        return fail(in + " is an empty object, which the game would not load");
    }
    return writeOutput(out, DataEncryption::encodeSaveText(*document, key));
}

bool DataFileTool::readInput(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        fail("cannot read " + path + ": no such file");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    if (!file.good() && !file.eof()) {
        fail("cannot read " + path);
        return false;
    }
    if (bytes.empty()) {
        fail(path + " is empty");
        return false;
    }
    return true;
}

int DataFileTool::writeOutput(const std::string& path, const std::string& bytes)
{
    if (path.empty()) {
        out_ << bytes;
        out_.flush();
        return 0;
    }
    if (!FileUtil::getInstance().writeFileAtomic(path, bytes)) {
        return fail("cannot write " + path);
    }
    return 0;
}

int DataFileTool::fail(const std::string& message)
{
    err_ << "sablecrest-data: " << message << "\n";
    return kFailure;
}
