/*
 * Builds the master document file by file, in path order. ContentJsonParser gives the parsed tree,
 * LineRecorder reads the same text again to note the line of each member name, and Converter turns
 * the tree into a DataModel. merge() then folds that model into document_ and notes in origins_
 * which file brought a path; fileOf() and lineOf() answer from origins_ and lines_. Converter and
 * LineRecorder must spell paths alike, since the path is the only link between a value and its
 * line. A problem stops at most the file it is in.
 */
#include "tools/content/ContentSource.h"

#include "tools/content/ContentJsonParser.h"

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string joinPath(const std::string& prefix, const std::string& key)
{
    return prefix.empty() ? key : prefix + "." + key;
}

// Where the member names of one file are: the line of each path's first naming, and of a name
// repeated inside one object the line of its second.
struct FileLines
{
    std::map<std::string, int> first;
    std::map<std::string, int> repeated;

    // The line of path, else of its nearest ancestor with a name (a list's elements have none).
    int near(std::string path) const
    {
        // Cuts one step at a time: "A.list[2].id" is tried whole, then as "A.list[2]", "A.list"
        // and "A". 0 means that no part of the path was named.
        while (!path.empty()) {
            auto found = first.find(path);
            if (found != first.end())
                return found->second;
            size_t cut = path.find_last_of(".[");
            path.resize(cut == std::string::npos ? 0 : cut);
        }
        return 0;
    }
};

// Converts one parsed JSON value; problems go to the report with the value's path and line.
class Converter
{
  public:
    Converter(const std::string& file, const FileLines& lines, ContentReport& report)
        : file_(file), lines_(lines), report_(report)
    {
    }

    // Returns null once a problem is reported; both callers then leave the value out and go on
    // with its neighbours.
    DataValuePtr convert(const rapidjson::Value& value, const std::string& path)
    {
        if (value.IsObject())
            return DataValue::createModel(convertObject(value, path));
        if (value.IsArray()) {
            DataArray elements;
            int index = 0;
            for (const auto& element : value.GetArray()) {
                // The index also counts rejected elements, so in [null, 5, true] the last problem
                // is reported at [2], its place in the source.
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
            // Paths join names with ".", so a member "a.b" could not be told from a member "b"
            // inside "a".
            if (key.empty() || key.find('.') != std::string::npos) {
                fail(memberPath, "a member name must be non-empty and hold no \".\"");
                continue;
            }
            // The first value stays. The second is skipped whole, so problems inside it are not
            // reported.
            if (!seen.insert(key).second) {
                auto repeat = lines_.repeated.find(memberPath);
                fail(memberPath, "member written twice in one object",
                     repeat == lines_.repeated.end() ? 0 : repeat->second);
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
        // 3.0 and 1e3 become the integers 3 and 1000, while 0.5 and 3000000000 stay doubles. The
        // range test must come before the cast, which is undefined for a double that does not fit.
        if (std::floor(number) == number && number >= INT32_MIN && number <= INT32_MAX)
            return DataValue::createInt(static_cast<int32_t>(number));
        return DataValue::createDouble(number);
    }

    void fail(const std::string& path, const std::string& message, int line = 0)
    {
        // Without a line of its own, a problem gets the line of the nearest named ancestor; a bad
        // list element thus points at the list's name.
        report_.add(file_, line > 0 ? line : lines_.near(path), path, message);
        failed_ = true;
    }

    const std::string& file_;
    const FileLines& lines_;
    ContentReport& report_;
    bool failed_ = false;
};

// Notes the line of every member name while rapidjson reads the text event by event (its
// document keeps no positions). Paths are dotted, array elements "[i]", as in the report.
class LineRecorder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LineRecorder>
{
  public:
    LineRecorder(const std::string& text, const rapidjson::StringStream& stream, FileLines& lines)
        : text_(text), stream_(stream), lines_(lines)
    {
    }

    // The base handler sends strings, numbers, booleans and null here. The path is thrown away;
    // the call is made to advance the index of an enclosing array, so that in [7, {"a": 1}] the
    // object is counted as [1].
    bool Default()
    {
        childPath();
        return true;
    }
    bool StartObject() { return open(false); }
    bool StartArray() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char* name, rapidjson::SizeType length, bool)
    {
        key_.assign(name, length);
        std::string path = joinPath(frames_.back().path, key_);
        // A JSON string holds no raw line break, so the line is the same whether the stream stands
        // before or after the name.
        int line = lineAt(stream_.Tell());
        // A failed emplace means the path was named before. The second map keeps its first entry
        // too, so a third naming does not move the line.
        if (!lines_.first.emplace(path, line).second)
            lines_.repeated.emplace(path, line);
        return true;
    }

  private:
    struct Frame
    {
        std::string path;
        bool array;
        int index = 0;
    };

    // Gives the path of the value about to start and, inside an array, moves on to the next
    // element. It must therefore run exactly once for each value.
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
        // childPath() runs before the push, so it still sees the parent's frame; for the outermost
        // value there is none and the path is empty.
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
    FileLines& lines_;
    std::vector<Frame> frames_;
    // One name serves all frames. It is stale after a nested object closes, but the next value in
    // an object comes after its own Key().
    std::string key_;
    size_t counted_ = 0;
    int line_ = 1;
};

FileLines recordLines(const std::string& text)
{
    FileLines lines;
    rapidjson::StringStream stream(text.c_str());
    LineRecorder recorder(text, stream, lines);
    rapidjson::Reader reader;
    // The recorder must hold this very stream, as it asks it for the position. The result is not
    // looked at because addText() has already parsed the text; after an early stop the remaining
    // names would just have no line.
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, recorder);
    return lines;
}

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
    // Directory iteration has no fixed order. Sorting makes the member order, and which of two
    // clashing files counts as first, the same on each machine.
    std::sort(names.begin(), names.end());
    bool ok = true;
    for (const auto& name : names) {
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that did not open has its fail bit set without end of file. An empty file passes,
        // since the failed insertion marks only the output stream, and goes on to the parser.
        if (!in && !in.eof()) {
            report.add(name, "", "cannot be read");
            ok = false;
            continue;
        }
        // addText() stands on the left so that it still runs after an earlier file has failed.
        ok = addText(name, text.str(), report) && ok;
    }
    return ok;
}

bool ContentSource::addText(const std::string& fileName, const std::string& text,
                            ContentReport& report)
{
    // Noted before parsing, so files() also lists a file that turns out to be broken.
    files_.push_back(fileName);
    rapidjson::Document parsed;
    int errorLine = 0;
    std::string error;
    if (!ContentJsonParser::parse(text, parsed, errorLine, error)) {
        report.add(fileName, errorLine, "", error);
        return false;
    }
    if (!parsed.IsObject()) {
        report.add(fileName, "", "the file must hold one JSON object");
        return false;
    }
    FileLines lines = recordLines(text);
    Converter converter(fileName, lines, report);
    auto model = converter.convertObject(parsed, "");
    // The first file to name a path keeps its line, as the merge keeps its value.
    lines_.insert(lines.first.begin(), lines.first.end());
    // merge() returns nothing, so a clash shows as a higher count. Conversion problems were added
    // before this point, hence the separate failed() test.
    int before = report.count();
    // Runs even after a failed conversion, so clashes with earlier files are reported in the same
    // run.
    merge(*document_, model, "", fileName, lines.first, report);
    return !converter.failed() && report.count() == before;
}

void ContentSource::merge(DataModel& target, const DataModelPtr& source, const std::string& prefix,
                          const std::string& file, const std::map<std::string, int>& lines,
                          ContentReport& report)
{
    source->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = joinPath(prefix, key);
        auto existing = target.get(key, true);
        if (!existing) {
            target.setValue(value, key);
            // Only the top of a newly added subtree is noted. If a.json holds {"A": {"x": 1}} and
            // b.json {"A": {"y": 2}}, the map gets "A" from a.json and "A.y" from b.json; "A.x" is
            // found through "A".
            origins_[path] = file;
            return;
        }
        if (existing->isModel() && value->isModel()) {
            merge(*existing->modelValue(), value->modelValue(), path, file, lines, report);
            return;
        }
        // The line is that of the second definition, in the file being merged, while the message
        // names the file that came first. The existing value stays.
        auto line = lines.find(path);
        report.add(file, line == lines.end() ? 0 : line->second, path,
                   "already defined in " + fileOf(path));
    });
}

int ContentSource::lineOf(const std::string& path) const
{
    // Looks for the exact path, with no step up to an ancestor: a list element such as "A.list[2]"
    // has no name and gives 0.
    auto found = lines_.find(path);
    return found == lines_.end() ? 0 : found->second;
}

std::string ContentSource::fileOf(const std::string& path) const
{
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
