#pragma once
// The enciphered forms of the game's documents: AES-128 in ECB mode (every 16-byte block on
// its own, no initialisation vector) with zero padding, and Base64 for the forms that travel as
// text.
//
// - Enciphering pads the last partial block with zero bytes; a text whose length is already a
//   multiple of 16 gets no extra block, and no length is stored.
// - Deciphering returns the plain text up to its first zero byte, which drops the padding (so
//   a plain text can never carry a zero byte of its own; JSON text never does).
// - The key is its first 16 bytes; a shorter key is filled up with zero bytes.
// - Base64 decoding skips every character outside the standard alphabet (line breaks, blanks)
//   and stops at the first "=".
//
// The save file is Base64 text of the enciphered compact JSON of the save document; the master
// data file is the raw enciphered blocks of the master data JSON.
#include "game/data/DataModel.h"

#include <cstdint>
#include <string>
#include <string_view>

class DataEncryption
{
  public:
    static constexpr size_t kBlockSize = 16;

    // The result codes of decoding a save file's text, as the loading screen knows them.
    enum SaveDecodeResult
    {
        kSaveLoaded = 0,      // a non-empty document
        kSaveMissing = 1,     // the text is empty (or the file missing)
        kSaveUndecodable = 2, // the Base64 text decodes to nothing, or the plain text is empty
        kSaveNotJson = 3,     // the plain text is not a JSON object, or an object with no keys
    };

    // Base64 text of the enciphered blocks of plain; empty for an empty plain text.
    static std::string encryptWithBase64(std::string_view plain, std::string_view key);
    // The plain text of Base64 text; empty when the decoding yields no bytes.
    static std::string decryptWithBase64(std::string_view text, std::string_view key);
    // The raw enciphered blocks of plain (a multiple of 16 bytes; empty for empty plain).
    static std::string encrypt(std::string_view plain, std::string_view key);
    // The plain text of raw enciphered blocks; a last partial block is treated as if filled
    // up with zero bytes. Empty for empty input.
    static std::string decrypt(std::string_view bytes, std::string_view key);

    // Decodes the text of a save file: on kSaveLoaded `out` is the parsed document; on any
    // other code `out` is left untouched.
    static int decodeSaveText(std::string_view text, std::string_view key, DataModelPtr& out);
    // The text of a save file holding model (compact JSON, enciphered, Base64).
    static std::string encodeSaveText(const DataModel& model, std::string_view key);

    // Base64 with the standard alphabet and "=" padding, no line breaks.
    static std::string encodeBase64(std::string_view bytes);
    // Decodes by the rules above; a trailing group of a single character yields nothing.
    static std::string decodeBase64(std::string_view text);
};
