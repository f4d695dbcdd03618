/*
 * Turns JSON texts into one merged document and remembers which file and line its values came
 * from. loadFolder hands the files in sorted order to addText, which parses a text, notes the
 * lines of its names, converts the tree to DataModel values and merges them into document_. A text
 * that does not parse adds nothing, while a single refused value is left out and the rest of its
 * file is still merged. The first definition of a path is the one kept, so the order of addText
 * calls decides the result.
 */
#include "tools/content/ContentSource.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The empty prefix stands for the document root, where a member's path is its bare name: "" and
// "a" give "a", "a" and "b" give "a.b".
std::string joinPath(const std::string& prefix, const std::string& key)
{
    return prefix.empty() ? key : prefix + "." + key;
}

int lineOfOffset(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Converts one parsed JSON value; problems go to the report with the value's path.
class Converter
{
  public:
    Converter(const std::string& file, ContentReport& report) : file_(file), report_(report) {}

    // Returns null for a refused value, once it is reported. Both places that store a result test
    // for this, so no null enters an array or a model.
    DataValuePtr convert(const rapidjson::Value& value, const std::string& path)
    {
        if (value.IsObject())
            return DataValue::createModel(convertObject(value, path));
        if (value.IsArray()) {
            DataArray elements;
            int index = 0;
            for (const auto& element : value.GetArray()) {
                // The index advances for refused elements too, so a path gives the position in the
                // file. In [1, null, 3] the null is reported at [1], and the stored array closes
                // up to 1, 3.
                auto converted = convert(element, path + "[" + std::to_string(index++) + "]");
                if (converted)
                    elements.push_back(converted);
            }
            return DataValue::createArray(std::move(elements));
        }
        if (value.IsString())
            return DataValue::createString(std::string(value.GetString(), value.GetStringLength()));
        if (value.IsNumber())
            return convertNumber(value);
        fail(path, value.IsNull() ? "null has no place in the master data (the game drops it)"
                                  : "true/false has no place in the master data (write 1 or 0)");
        return nullptr;
    }

    DataModelPtr convertObject(const rapidjson::Value& object, const std::string& path)
    {
        auto model = DataModel::create();
        std::set<std::string> seen;
        for (const auto& member : object.GetObject()) {
            std::string key(member.name.GetString(), member.name.GetStringLength());
            std::string memberPath = joinPath(path, key);
            // Paths join names with dots, so a root member "a.b" would share its path with member
            // b of object a, and the origin and line lookups could not tell them apart.
            if (key.empty() || key.find('.') != std::string::npos) {
                fail(memberPath, "a member name must be non-empty and hold no \".\"");
                continue;
            }
            // The first value stays. The repeated one is not converted, so problems inside it are
            // not reported.
            if (!seen.insert(key).second) {
                fail(memberPath, "member written twice in one object");
                continue;
            }
            auto value = convert(member.value, memberPath);
            if (value)
                model->setValue(value, key);
        }
        return model;
    }

    bool failed() const { return failed_; }

  private:
    static DataValuePtr convertNumber(const rapidjson::Value& value)
    {
        if (value.IsInt())
            return DataValue::createInt(value.GetInt());
        double number = value.GetDouble();
        // Whole numbers written as fractions become integers as well: 2.0 is stored as 2, while
        // 2.5 and 3000000000 stay doubles. The range test must come before the cast, since casting
        // a double that does not fit is undefined.
        if (std::floor(number) == number && number >= INT32_MIN && number <= INT32_MAX)
            return DataValue::createInt(static_cast<int32_t>(number));
        return DataValue::createDouble(number);
    }

    void fail(const std::string& path, const std::string& message)
    {
        report_.add(file_, path, message);
        failed_ = true;
    }

    const std::string& file_;
    ContentReport& report_;
    bool failed_ = false;
};

// Notes the line of every member name while rapidjson reads the text event by event (its
// document keeps no positions). Paths are dotted, array elements "[i]", as in the report.
class LineRecorder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LineRecorder>
{
  public:
    LineRecorder(const std::string& text, const rapidjson::StringStream& stream,
                 std::map<std::string, int>& lines)
        : text_(text), stream_(stream), lines_(lines)
    {
    }

    bool Default()
    {
        // Scalar events that have no handler of their own end up here. The path is thrown away;
        // the call matters because it advances the index when the scalar is an array element.
        childPath();
        return true;
    }
    bool StartObject() { return open(false); }
    bool StartArray() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char* name, rapidjson::SizeType length, bool)
    {
        // Kept after this event because the value that follows needs it: childPath uses it if that
        // value opens an object or array. A JSON string cannot hold a raw line break, so any
        // stream position within the name gives the same line.
        key_.assign(name, length);
        // The first file to name a path keeps it, as the merge does.
        lines_.emplace(joinPath(frames_.back().path, key_), lineAt(stream_.Tell()));
        return true;
    }

  private:
    struct Frame
    {
        std::string path;
        bool array;
        int index = 0;
    };

    std::string childPath()
    {
        if (frames_.empty())
            return "";
        Frame& top = frames_.back();
        if (top.array)
            return top.path + "[" + std::to_string(top.index++) + "]";
        return joinPath(top.path, key_);
    }
    bool open(bool array)
    {
        // The child's path has to be worked out while the parent is still on top of the stack. For
        // the root there is no parent and the path is empty.
        frames_.push_back({childPath(), array});
        return true;
    }
    bool close()
    {
        frames_.pop_back();
        return true;
    }
    // Offsets only grow, so the lines are counted once over the text.
    int lineAt(size_t offset)
    {
        offset = std::min(offset, text_.size());
        line_ += static_cast<int>(std::count(text_.begin() + counted_, text_.begin() + offset, '\n'));
        counted_ = offset;
        return line_;
    }

    const std::string& text_;
    const rapidjson::StringStream& stream_;
    std::map<std::string, int>& lines_;
    std::vector<Frame> frames_;
    std::string key_;
    size_t counted_ = 0;
    int line_ = 1;
};

} // namespace

ContentSource::ContentSource() : document_(DataModel::create()) {}

bool ContentSource::loadFolder(const std::string& folder, ContentReport& report)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        report.add(folder, "", "content folder not found");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    // Directory iteration has no fixed order, and the merge depends on order, so the names are
    // sorted before any file is read.
    std::sort(names.begin(), names.end());
    bool ok = true;
    for (const auto& name : names) {
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a file that could not be opened. An empty file passes this test and is refused
        // by the parser in addText.
        if (!in && !in.eof()) {
            report.add(name, "", "cannot be read");
            ok = false;
            continue;
        }
        // addText stands first so that it runs even after an earlier file failed; with the
        // operands swapped, the first failure would skip all later files.
        ok = addText(name, text.str(), report) && ok;
    }
    return ok;
}

bool ContentSource::addText(const std::string& fileName, const std::string& text,
                            ContentReport& report)
{
    // Noted before parsing, so files() also names the files that were refused.
    files_.push_back(fileName);
    rapidjson::Document parsed;
    parsed.Parse(text.c_str(), text.size());
    if (parsed.HasParseError()) {
        report.add(fileName, "",
                   "not valid JSON at line " +
                       std::to_string(lineOfOffset(text, parsed.GetErrorOffset())) + ": " +
                       rapidjson::GetParseError_En(parsed.GetParseError()));
        return false;
    }
    if (!parsed.IsObject()) {
        report.add(fileName, "", "the file must hold one JSON object");
        return false;
    }
    recordLines(text);
    Converter converter(fileName, report);
    auto model = converter.convertObject(parsed, "");
    // Taken after the conversion, so the comparison below covers only what merge reports; problems
    // of the conversion are carried by converter.failed().
    int before = report.count();
    merge(*document_, model, "", fileName, report);
    return !converter.failed() && report.count() == before;
}

void ContentSource::merge(DataModel& target, const DataModelPtr& source, const std::string& prefix,
                          const std::string& file, ContentReport& report)
{
    source->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = joinPath(prefix, key);
        auto existing = target.get(key, true);
        if (!existing) {
            target.setValue(value, key);
            // Only the top of an added subtree gets an origin. The members below it have none of
            // their own, and fileOf finds theirs by climbing to this path.
            origins_[path] = file;
            return;
        }
        if (existing->isModel() && value->isModel()) {
            merge(*existing->modelValue(), value->modelValue(), path, file, report);
            return;
        }
        // The value already in the document stays, and so does its origin, which is why fileOf
        // still names the earlier file here.
        report.add(file, path, "already defined in " + fileOf(path));
    });
}

void ContentSource::recordLines(const std::string& text)
{
    rapidjson::StringStream stream(text.c_str());
    LineRecorder recorder(text, stream, lines_);
    rapidjson::Reader reader;
    // The result is not looked at because addText calls this only for a text that has already
    // parsed.
    reader.Parse(stream, recorder);
}

int ContentSource::lineOf(const std::string& path) const
{
    auto found = lines_.find(path);
    return found == lines_.end() ? 0 : found->second;
}

std::string ContentSource::fileOf(const std::string& path) const
{
    // Cuts the last name off until a path with an origin is met. If only "a.b" was noted,
    // "a.b.c.d" is tried first, then "a.b.c", then "a.b", which answers.
    std::string probe = path;
    while (!probe.empty()) {
        auto found = origins_.find(probe);
        if (found != origins_.end())
            return found->second;
        auto dot = probe.rfind('.');
        if (dot == std::string::npos)
            break;
        probe.resize(dot);
    }
    return {};
}
