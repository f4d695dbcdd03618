/*
 * Loads a JSON schema and checks the merged content document against it, reporting each mismatch
 * with its file, line and dotted path. Loading parses the text, checks every keyword, and only
 * then tests that each $ref leads to a checked schema; the walk relies on those guarantees and
 * reads keyword values without testing their types again. Walk then goes down the document, not
 * the schema, pairing each value with the rule for its key. The set of checked schemas holds
 * addresses inside the parsed schema, so the two must be replaced together. Loading must have
 * succeeded before a check means anything.
 */
#include "tools/content/ContentSchema.h"

#include "tools/content/ContentJsonParser.h"

#include <rapidjson/pointer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

// checkKeywords() refuses names outside this set, so a rule that nothing enforces cannot slip into
// a schema. A new keyword also needs a branch in keywordValueProblem() and, if it limits values, a
// test in Walk.
const std::set<std::string> kKnownKeywords = {
    "$schema",   "title", "description", "type",    "properties",       "additionalProperties",
    "required",  "enum",  "minimum",     "maximum", "exclusiveMinimum", "exclusiveMaximum",
    "minLength", "$ref",  "definitions"};

// At the top the prefix is empty and the key stands alone, without a leading dot: "" and "Stage"
// give "Stage", then "Stage" and "Map" give "Stage.Map".
std::string joinPath(const std::string& prefix, const std::string& key)
{
    return prefix.empty() ? key : prefix + "." + key;
}

std::string numberText(double number)
{
    std::ostringstream text;
    // Fifteen digits print 0.1 as 0.1, where seventeen would show the rounding of the binary form.
    // The default format also writes 64 without trailing zeros.
    text.precision(15);
    text << number;
    return text.str();
}

// Edits (insert, delete, replace, swap two neighbours) that turn a into b, ignoring case.
size_t editDistance(const std::string& a, const std::string& b)
{
    // The cast matters: tolower() is undefined for a negative char, which a byte of a non-ASCII
    // letter can be.
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    // d[i][j] is the distance between the first i letters of a and the first j letters of b. The
    // first column and row are pure deletions and insertions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two neighbours in swapped order cost one edit instead of two, so "RAET" is 1 away
            // from "RATE". The guards on i and j keep the look two cells back inside the table.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The known name a misspelt one most likely meant; empty when none is close enough to say.
std::string nearestName(const std::string& name, const rapidjson::Value& properties)
{
    // A third of the length may differ, but at least one and at most three letters: a name of 2
    // letters allows 1, one of 7 allows 2, one of 12 allows 3 and not 4.
    size_t allowed = std::clamp<size_t>(name.size() / 3, 1, 3);
    std::string best;
    // Starting one above the limit lets the strict comparison below accept exactly the allowed
    // distance. On a tie the name listed first in the schema wins.
    size_t bestDistance = allowed + 1;
    for (const auto& member : properties.GetObject()) {
        std::string known = member.name.GetString();
        size_t distance = editDistance(name, known);
        if (distance < bestDistance) {
            best = known;
            bestDistance = distance;
        }
    }
    return best;
}

bool isWhole(const DataValue& value)
{
    return value.isInt() ||
           (value.isDouble() && std::floor(value.doubleValue()) == value.doubleValue());
}

// Call it only for an int or a double; the callers test for that first.
double numberOf(const DataValue& value)
{
    return value.isInt() ? value.intValue() : value.doubleValue();
}

// "the text \"lots\"", "the number 1.5", "an object", "a list": what was found instead.
std::string describe(const DataValue& value)
{
    if (value.isString()) {
        std::string text = value.stringValue();
        // A text of 41 bytes or more is cut to 37 plus three dots, so the quoted part never
        // exceeds 40 bytes.
        if (text.size() > 40)
            text = text.substr(0, 37) + "...";
        return "the text \"" + text + "\"";
    }
    if (value.isInt() || value.isDouble())
        return "the number " + numberText(numberOf(value));
    if (value.isModel())
        return "an object";
    if (value.isArray())
        return "a list";
    return "an empty value";
}

// An int satisfies both "integer" and "number". The final false is for kind names that
// knownKinds() already turned away at load time.
bool hasKind(const DataValue& value, const std::string& kind)
{
    if (kind == "integer")
        return isWhole(value);
    if (kind == "number")
        return value.isInt() || value.isDouble();
    if (kind == "string")
        return value.isString();
    if (kind == "object")
        return value.isModel();
    if (kind == "array")
        return value.isArray();
    return false;
}

bool knownKinds(const rapidjson::Value& type)
{
    auto known = [](const rapidjson::Value& kind) {
        static const std::set<std::string> kinds = {"integer", "number", "string", "object",
                                                    "array"};
        return kind.IsString() && kinds.count(kind.GetString());
    };
    if (!type.IsArray())
        return known(type);
    // An empty list is refused explicitly, because all_of is true for it and kindMatches() would
    // then reject every value without a kind to name.
    return !type.Empty() && std::all_of(type.Begin(), type.End(), known);
}

std::string kindName(const std::string& kind)
{
    if (kind == "integer")
        return "a whole number";
    if (kind == "number")
        return "a number";
    if (kind == "string")
        return "a text";
    if (kind == "object")
        return "an object";
    if (kind == "array")
        return "a list";
    return kind;
}

// Used for enum choices and minLength, which loading limits to texts and numbers, so the question
// mark is only a fallback.
std::string valueText(const rapidjson::Value& value)
{
    if (value.IsString())
        return std::string("\"") + value.GetString() + "\"";
    if (value.IsNumber())
        return numberText(value.GetDouble());
    return "?";
}

} // namespace

// One check of a document: the schema, where the values came from, and the report.
class ContentSchema::Walk
{
  public:
    Walk(const ContentSchema& schema, const ContentSource& source, ContentReport& report)
        : schema_(schema), source_(source), report_(report)
    {
    }

    // Recursion advances only through children of the document, so a schema that refers to itself
    // ends where the data ends. Of a list only the kind is checked; no known keyword describes its
    // elements.
    void value(const DataValue& value, const rapidjson::Value& rule, const std::string& path)
    {
        // Comes first because the rule may be only a $ref. resolve() hands back the target alone,
        // so keywords beside a $ref play no part in the check.
        const rapidjson::Value* resolved = schema_.resolve(rule);
        if (!resolved)
            return;
        const rapidjson::Value& schema = *resolved;
        // A value of the wrong kind gets this one problem, and its limits or members are not
        // looked at.
        if (!kindMatches(value, schema, path))
            return;
        if (value.isModel())
            object(*value.modelValue(), schema, path);
        else if (value.isInt() || value.isDouble())
            number(numberOf(value), schema, path);
        else if (value.isString())
            text(value.stringValue(), schema, path);
    }

  private:
    void problem(const std::string& path, const std::string& message)
    {
        // An empty path would be left out of the formatted line, so the root is shown as "(top)";
        // the file and line are still looked up with the real path.
        report_.add(source_.fileOf(path), source_.lineOf(path), path.empty() ? "(top)" : path,
                    message);
    }

    bool kindMatches(const DataValue& value, const rapidjson::Value& schema,
                     const std::string& path)
    {
        // A schema without "type" accepts every kind. Otherwise the value is a text or a list of
        // texts, which loading has made sure of.
        auto found = schema.FindMember("type");
        if (found == schema.MemberEnd())
            return true;
        std::vector<std::string> kinds;
        if (found->value.IsString())
            kinds.push_back(found->value.GetString());
        else
            for (const auto& kind : found->value.GetArray())
                kinds.push_back(kind.GetString());
        for (const auto& kind : kinds) {
            if (hasKind(value, kind))
                return true;
        }
        std::string wanted;
        // With the kinds integer and string and a list found, the message reads "a whole number or
        // a text is wanted, not a list".
        for (const auto& kind : kinds)
            wanted += (wanted.empty() ? "" : " or ") + kindName(kind);
        problem(path, wanted + " is wanted, not " + describe(value));
        return false;
    }

    void object(const DataModel& model, const rapidjson::Value& schema, const std::string& path)
    {
        const rapidjson::Value* properties = member(schema, "properties");
        if (const rapidjson::Value* required = member(schema, "required")) {
            for (const auto& key : required->GetArray()) {
                // Reported at the object's own path, since a missing key has no place in the
                // source; each missing key gets its own problem.
                if (!model.get(key.GetString(), true))
                    problem(path, std::string("missing the key \"") + key.GetString() + "\"");
            }
        }
        const rapidjson::Value* others = member(schema, "additionalProperties");
        model.forEach([&](const std::string& key, const DataValuePtr& child) {
            std::string childPath = joinPath(path, key);
            // The order decides: a key named in properties follows its own rule, and
            // additionalProperties applies only to the rest. When that is absent or true, an extra
            // key passes without a check.
            if (properties && properties->HasMember(key.c_str())) {
                value(*child, (*properties)[key.c_str()], childPath);
            } else if (others && others->IsObject()) {
                value(*child, *others, childPath);
            } else if (others && others->IsFalse()) {
                unknown(key, *child, properties, childPath);
            }
        });
    }

    void unknown(const std::string& key, const DataValue& child, const rapidjson::Value* properties,
                 const std::string& path)
    {
        std::string message = child.isModel() ? "unknown section" : "unknown key";
        // Only the names in properties can be suggested; without properties the message says just
        // that the key is unknown.
        std::string nearest = properties ? nearestName(key, *properties) : "";
        if (!nearest.empty())
            message += "; did you mean " + nearest + "?";
        problem(path, message);
    }

    void number(double number, const rapidjson::Value& schema, const std::string& path)
    {
        // A number outside the enum ends the check here, so it is not reported a second time for
        // its range.
        if (!allowed(schema, [&](const rapidjson::Value& v) {
                return v.IsNumber() && v.GetDouble() == number;
            })) {
            problem(path, numberText(number) + " is not one of " + choices(schema));
            return;
        }
        const rapidjson::Value* minimum = member(schema, "minimum");
        const rapidjson::Value* maximum = member(schema, "maximum");
        bool aboveOnly = isTrue(schema, "exclusiveMinimum");
        bool belowOnly = isTrue(schema, "exclusiveMaximum");
        // A missing limit becomes an infinity that no finite number passes, so the comparisons
        // need no extra cases. The exclusive flags are booleans that only sharpen minimum and
        // maximum.
        double low = minimum ? minimum->GetDouble() : -INFINITY;
        double high = maximum ? maximum->GetDouble() : INFINITY;
        bool tooLow = aboveOnly ? number <= low : number < low;
        bool tooHigh = belowOnly ? number >= high : number > high;
        if (!tooLow && !tooHigh)
            return;
        std::string value = numberText(number);
        // From the most specific wording to the most general. Minimum 0 alone turns -3 into "is
        // negative"; limits 1 and 64 turn 70 into "70 is out of range 1..64"; an exclusive minimum
        // of 0 turns 0 into "it must be more than 0".
        if (tooLow && low == 0 && !aboveOnly && !maximum)
            problem(path, value + " is negative; it must be 0 or more");
        else if (minimum && maximum && !aboveOnly && !belowOnly)
            problem(path, value + " is out of range " + numberText(low) + ".." + numberText(high));
        else if (tooLow)
            problem(path, value + " is out of range: it must be " +
                              (aboveOnly ? "more than " : "at least ") + numberText(low));
        else
            problem(path, value + " is out of range: it must be " +
                              (belowOnly ? "less than " : "at most ") + numberText(high));
    }

    void text(const std::string& text, const rapidjson::Value& schema, const std::string& path)
    {
        // The type test comes before the comparison, so a number in the enum is never read as a
        // text; number() does the same the other way round.
        if (!allowed(schema, [&](const rapidjson::Value& v) {
                return v.IsString() && text == v.GetString();
            })) {
            problem(path, "\"" + text + "\" is not one of " + choices(schema));
            return;
        }
        const rapidjson::Value* minLength = member(schema, "minLength");
        if (minLength && text.size() < minLength->GetUint())
            problem(path, text.empty() ? "must not be empty"
                                       : "is shorter than " + valueText(*minLength) + " letters");
    }

    // True when there is no enum. The caller supplies the comparison, which keeps the choice 1
    // apart from the choice "1".
    template <typename Match> static bool allowed(const rapidjson::Value& schema, Match match)
    {
        const rapidjson::Value* choices = member(schema, "enum");
        if (!choices)
            return true;
        for (const auto& choice : choices->GetArray()) {
            if (match(choice))
                return true;
        }
        return false;
    }

    // Call it only after allowed() has returned false: that proves the enum exists, which the
    // direct lookup requires.
    static std::string choices(const rapidjson::Value& schema)
    {
        std::string text;
        for (const auto& choice : schema["enum"].GetArray())
            text += (text.empty() ? "" : ", ") + valueText(choice);
        return text;
    }

    static const rapidjson::Value* member(const rapidjson::Value& schema, const char* name)
    {
        auto found = schema.FindMember(name);
        return found == schema.MemberEnd() ? nullptr : &found->value;
    }

    static bool isTrue(const rapidjson::Value& schema, const char* name)
    {
        const rapidjson::Value* flag = member(schema, name);
        return flag && flag->IsTrue();
    }

    // References only, so the schema, source and report must outlive the walk; check() creates one
    // for a single run.
    const ContentSchema& schema_;
    const ContentSource& source_;
    ContentReport& report_;
};

bool ContentSchema::load(const std::string& path, ContentReport& report)
{
    std::ifstream in(path, std::ios::binary);
    // Without a slash find_last_of() gives npos, and adding 1 wraps to 0, so the whole path serves
    // as the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (!in) {
        report.add(name, "", "the schema of the master data cannot be read (" + path + ")");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(name, text.str(), report);
}

bool ContentSchema::loadText(const std::string& fileName, const std::string& text,
                             ContentReport& report)
{
    fileName_ = fileName;
    // The addresses in here point into the schema that the next parse replaces, so they have to go
    // first.
    checked_.clear();
    int errorLine = 0;
    std::string error;
    if (!ContentJsonParser::parse(text, schema_, errorLine, error)) {
        report.add(fileName, errorLine, "", error);
        return false;
    }
    if (!schema_.IsObject()) {
        report.add(fileName, "", "the schema must be one JSON object");
        schema_.SetObject();
        return false;
    }
    std::vector<std::pair<std::string, const rapidjson::Value*>> refs;
    bool ok = checkKeywords(schema_, "", refs, report);
    // Only after every schema is known: a $ref must lead to one of them.
    for (const auto& [where, schema] : refs) {
        if (!resolve(*schema)) {
            const rapidjson::Value& ref = (*schema)["$ref"];
            report.add(fileName_, where.empty() ? "(top)" : where,
                       "$ref \"" + std::string(ref.IsString() ? ref.GetString() : "?") +
                           "\" leads nowhere");
            ok = false;
        }
    }
    if (!ok) {
        // A refused schema is emptied together with its addresses. An empty schema finds no
        // problem in any document, so callers must stop when loading returns false.
        schema_.SetObject();
        checked_.clear();
        return false;
    }
    return true;
}

namespace {

// What a keyword's value must be, when it is wrong; empty when it is right.
std::string keywordValueProblem(const std::string& keyword, const rapidjson::Value& value)
{
    // Evaluated only after IsArray() in the conditions below, because Begin() and End() need a
    // list.
    auto all = [&](auto test) { return std::all_of(value.Begin(), value.End(), test); };
    if (keyword == "$schema" || keyword == "title" || keyword == "description" ||
        keyword == "$ref")
        return value.IsString() ? "" : keyword + " must be a text";
    if (keyword == "minimum" || keyword == "maximum")
        return value.IsNumber() ? "" : keyword + " must be a number";
    if (keyword == "minLength")
        return value.IsUint() ? "" : "minLength must be a whole number, 0 or more";
    if (keyword == "exclusiveMinimum" || keyword == "exclusiveMaximum")
        return value.IsBool() ? "" : keyword + " must be true or false";
    if (keyword == "required")
        return value.IsArray() && all([](const rapidjson::Value& key) { return key.IsString(); })
                   ? ""
                   : "required must be a list of texts";
    if (keyword == "enum")
        return value.IsArray() && !value.Empty() &&
                       all([](const rapidjson::Value& choice) {
                           return choice.IsString() || choice.IsNumber();
                       })
                   ? ""
                   : "enum must be a list of texts and numbers";
    if (keyword == "type")
        return knownKinds(value) ? ""
                                 : "type must name integer, number, string, object or array";
    if (keyword == "additionalProperties")
        return value.IsObject() || value.IsBool()
                   ? ""
                   : "additionalProperties must be false, true or a schema";
    if (keyword == "properties" || keyword == "definitions")
        return value.IsObject() ? "" : keyword + " must be an object";
    return "";
}

} // namespace

// Every keyword known and its value of the right kind; each schema met is noted as checked,
// each $ref kept for the check that it leads to one.
bool ContentSchema::checkKeywords(
    const rapidjson::Value& schema, const std::string& where,
    std::vector<std::pair<std::string, const rapidjson::Value*>>& refs, ContentReport& report)
{
    // Schemas are known by address, so the parsed tree must not be altered while these entries are
    // in use.
    checked_.insert(&schema);
    bool ok = true;
    // Notes the failure and lets the loop go on, so one load reports all the schema's problems.
    auto fail = [&](const std::string& what) {
        report.add(fileName_, where.empty() ? "(top)" : where, what);
        ok = false;
    };
    for (const auto& member : schema.GetObject()) {
        std::string keyword = member.name.GetString();
        const rapidjson::Value& value = member.value;
        std::string path = joinPath(where, keyword);
        if (!kKnownKeywords.count(keyword)) {
            fail("unknown schema keyword \"" + keyword + "\" (the compiler would not check it)");
            continue;
        }
        std::string problem = keywordValueProblem(keyword, value);
        if (!problem.empty()) {
            fail(problem);
        } else if (keyword == "properties" || keyword == "definitions") {
            // The names here are chosen by the schema's writer and are not keywords; only the
            // value under each name is checked as a schema.
            for (const auto& entry : value.GetObject()) {
                if (entry.value.IsObject())
                    ok = checkKeywords(entry.value, joinPath(path, entry.name.GetString()), refs,
                                       report) &&
                         ok;
                else
                    fail(keyword + "." + entry.name.GetString() + " must be a schema");
            }
        } else if (keyword == "additionalProperties" && value.IsObject()) {
            ok = checkKeywords(value, path, refs, report) && ok;
        } else if (keyword == "$ref") {
            // Keeps the schema that holds the $ref, as resolve() expects, and the place to report.
            // Testing is put off because the target may not have been visited yet.
            refs.emplace_back(where, &schema);
        }
    }
    return ok;
}

const rapidjson::Value* ContentSchema::resolve(const rapidjson::Value& schema) const
{
    auto ref = schema.FindMember("$ref");
    if (ref == schema.MemberEnd())
        return &schema;
    if (!ref->value.IsString() || ref->value.GetString()[0] != '#')
        return nullptr;
    // Skips the '#', so "#/definitions/item" becomes the pointer "/definitions/item" within this
    // same schema; "#" alone leads to its root.
    const rapidjson::Value* target = rapidjson::Pointer(ref->value.GetString() + 1).Get(schema_);
    // Only a schema whose keywords were checked; a $ref into an enum's objects is not one.
    return target && checked_.count(target) ? target : nullptr;
}

bool ContentSchema::check(const ContentSource& source, ContentReport& report) const
{
    // The report may already hold problems from earlier steps, so success means that none were
    // added here.
    int before = report.count();
    Walk walk(*this, source, report);
    // The document is wrapped as a value so that the root passes through the same kind check as
    // everything below it.
    walk.value(*DataValue::createModel(source.document()), schema_, "");
    return report.count() == before;
}
