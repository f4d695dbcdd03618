// Any save file text: decoding never crashes, gives one of the four result codes, and a loaded
// document encodes to a save text that loads to the same document.
#include "game/data/DataEncryption.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string key = "Fuzz-Key-16bytes";
    std::string text(reinterpret_cast<const char*>(data), size);
    DataModelPtr model;
    int code = DataEncryption::decodeSaveText(text, key, model);
    if (code < 0 || code > 3 || (code == 0) != (model != nullptr)) {
        std::abort();
    }
    // Inputs are mostly not enciphered under our key, so also try them as the plain text of a
    // save file, which reaches the JSON reader with real documents.
    DataModelPtr plainModel;
    int plainCode = DataEncryption::decodeSaveText(DataEncryption::encryptWithBase64(text, key),
                                                   key, plainModel);
    for (const DataModelPtr& loaded : {model, plainModel}) {
        if (!loaded) {
            continue;
        }
        std::string saved = DataEncryption::encodeSaveText(*loaded, key);
        DataModelPtr back;
        if (DataEncryption::decodeSaveText(saved, key, back) != 0 ||
            back->serialize(false) != loaded->serialize(false)) {
            std::abort();
        }
    }
    (void)plainCode;
    return 0;
}
