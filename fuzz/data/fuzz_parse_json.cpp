// Any text: parsing never crashes, and a parsed model writes JSON that reads back to a model
// writing the very same text (compact and pretty alike).
#include "game/data/DataSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    DataModelPtr model = DataSerializer::parseJson(text);
    if (!model) {
        return 0;
    }
    std::string compact = model->serialize(false);
    DataModelPtr again = DataSerializer::parseJson(compact);
    if (!again || again->serialize(false) != compact) {
        std::abort();
    }
    DataModelPtr fromPretty = DataSerializer::parseJson(model->serialize(true));
    if (!fromPretty || fromPretty->serialize(false) != compact) {
        std::abort();
    }
    return 0;
}
