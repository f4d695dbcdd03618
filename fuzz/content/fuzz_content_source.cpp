// Any text as a content source and as a schema: reading never crashes, a refusal always says
// why, and a text the reader takes is checked against the shipped schema without a fault; the
// same text as a schema either is refused with a reason or checks a small document.
#include "tools/content/ContentSchema.h"
#include "tools/content/ContentSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const ContentSchema& shippedSchema()
{
    // Made once and never moved: the schema keeps pointers into its own document.
    static const ContentSchema* schema = [] {
        auto* loaded = new ContentSchema;
        ContentReport report;
        if (!loaded->load(SABLECREST_SCHEMA, report)) {
            std::abort();
        }
        return loaded;
    }();
    return *schema;
}

// A few records of the kinds the schema's keywords test: texts, numbers, lists, objects.
const ContentSource& smallDocument()
{
    static const ContentSource* source = [] {
        auto* made = new ContentSource;
        ContentReport report;
        made->addText("small.json",
                     R"({"Stage": {"Map": {"1": {"id": 1, "name": "MAP_1", "is_rank": 0}}},
                         "SkillData": {"mage": {"fire": {"id": "fire", "level": 1,
                                                         "value": 1.5, "list": [1, "a"]}}}})",
                     report);
        return made;
    }();
    return *source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        ContentSource source;
        ContentReport report;
        bool read = source.addText("fuzz.json", text, report);
        if (!read && report.empty()) {
            std::abort();
        }
        if (read) {
            shippedSchema().check(source, report);
        }
        report.formatAll();
    }
    {
        ContentSchema schema;
        ContentReport report;
        bool loaded = schema.loadText("fuzz.schema.json", text, report);
        if (loaded != report.empty()) {
            std::abort();
        }
        if (loaded) {
            schema.check(smallDocument(), report);
        }
    }
    return 0;
}
