/*
 * Checks the AES cipher, the Base64 coder and the save text built on both, from the lowest layer
 * up. Known answers are read from text files in the test data directory, and those tests skip when
 * a file yields no lines. The remaining tests use round trips and hand-made tables to pin down
 * zero filling, the cut at the first zero byte, tolerance of stray characters and use from several
 * threads. The save tests then check which code each kind of bad text gives and that a failed load
 * leaves the caller's model alone.
 */
#include "game/data/DataEncryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kKey = "0123456789abcdef";

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    // Two digits make one byte, so "4a6f" gives 0x4a and 0x6f. The bound drops a lone digit at the
    // end.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// A file that can't be opened gives an empty list, just as one with only comments does; callers
// take either as a reason to skip.
std::vector<std::string> dataLines(const std::string& name)
{
    std::ifstream in(std::filesystem::path(SABLECREST_TESTDATA_DIR) / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(DataEncryptionAes, KnownAnswerVectors)
{
    std::vector<std::string> lines = dataLines("aes128-ecb.txt");
    if (lines.empty()) {
        GTEST_SKIP() << "aes128-ecb.txt not found in " << SABLECREST_TESTDATA_DIR;
    }
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string key, plain, cipher;
        fields >> key >> plain >> cipher;
        EXPECT_EQ(DataEncryption::encrypt(fromHex(plain), fromHex(key)), fromHex(cipher)) << line;
        // The vectors' plain texts hold zero bytes, so deciphering stops at the first one.
        std::string expected = fromHex(plain);
        // Without a zero byte find gives npos, and substr then keeps the whole text.
        expected = expected.substr(0, expected.find('\0'));
        EXPECT_EQ(DataEncryption::decrypt(fromHex(cipher), fromHex(key)), expected) << line;
    }
}

TEST(DataEncryptionBase64, Rfc4648Vectors)
{
    std::vector<std::string> lines = dataLines("base64.txt");
    if (lines.empty()) {
        GTEST_SKIP() << "base64.txt not found in " << SABLECREST_TESTDATA_DIR;
    }
    for (const std::string& line : lines) {
        // A line holds two quoted fields, and the search finds the quote, space, quote between
        // them. For "f" "Zg==" the split is at 2, so the input is 1 character from position 1 and
        // the encoding is 10 - 2 - 4 = 4 characters from position 5. Two empty fields work as
        // well.
        size_t split = line.find("\" \"");
        ASSERT_NE(split, std::string::npos) << line;
        std::string input = line.substr(1, split - 1);
        std::string encoded = line.substr(split + 3, line.size() - split - 4);
        EXPECT_EQ(DataEncryption::encodeBase64(input), encoded) << line;
        EXPECT_EQ(DataEncryption::decodeBase64(encoded), input) << line;
    }
}

TEST(DataEncryptionBase64, DecodingSkipsForeignCharactersAndStopsAtPadding)
{
    struct Case
    {
        const char* text;
        const char* bytes;
    };
    // Leftover characters count only when they complete a byte: "Zm8" carries 18 bits and gives
    // two bytes without padding, while the lone "Y" in "Zm9vY" carries 6 bits and is dropped.
    // Padding ends the text even if valid groups follow.
    const Case cases[] = {
        {"Zm9v\nYmFy\n", "foobar"},
        {" Zm 9v\tYg==", "foob"},
        {"Zg==Zm9v", "f"},
        {"Zm9vY", "foo"},
        {"====", ""},
        {"*!?", ""},
        {"Zm8", "fo"},
        {"=Zm9v", ""},
        // A foreign character at every place within a group of four, and after it whole
        // groups again; "=" right after whole groups.
        {"Z\nm9vYmFy", "foobar"},
        {"Zm\n9vYmFy", "foobar"},
        {"Zm9\nvYmFy", "foobar"},
        {"Zm9vY\r\nmFyZm9v", "foobarfoo"},
        {"Zm9vYmFy=Zm9v", "foobar"},
        {"Zm9vYmF=", "fooba"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataEncryption::decodeBase64(c.text), c.bytes) << c.text;
    }
}

TEST(DataEncryptionCipher, PaddingAndLengths)
{
    // Exactly one block, to show that a full block gets no extra padding block. Its 16 bytes make
    // six Base64 groups, 24 characters, the last group ending in "==". One more byte takes a
    // second block.
    std::string sixteen = R"({"a":"12345678"})";
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(DataEncryption::encrypt(sixteen, kKey).size(), 16u);
    std::string text = DataEncryption::encryptWithBase64(sixteen, kKey);
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(22), "==");
    EXPECT_EQ(DataEncryption::encrypt(sixteen + " ", kKey).size(), 32u);
    EXPECT_EQ(DataEncryption::encrypt("", kKey), "");
    EXPECT_EQ(DataEncryption::encryptWithBase64("", kKey), "");

    for (size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 100u, 16384u, 16385u, 40000u}) {
        std::string plain(length, 'x');
        // A different last byte makes a lost or shifted end show up, which a run of equal letters
        // could hide.
        plain.back() = 'y';
        EXPECT_EQ(DataEncryption::decrypt(DataEncryption::encrypt(plain, kKey), kKey), plain)
            << length;
        EXPECT_EQ(
            DataEncryption::decryptWithBase64(DataEncryption::encryptWithBase64(plain, kKey), kKey),
            plain)
            << length;
    }
}

TEST(DataEncryptionCipher, PlainTextEndsAtFirstZeroByte)
{
    // The length is given because a plain literal would already end at the embedded zero byte.
    std::string plain("abc\0def", 7);
    EXPECT_EQ(DataEncryption::decrypt(DataEncryption::encrypt(plain, kKey), kKey), "abc");
    // Zero bytes in later pieces than the first, on both sides of piece and block borders,
    // and a second zero byte after the first.
    for (size_t at : {17000u, 16383u, 16384u, 16385u, 65535u, 65536u, 99999u}) {
        std::string longer(100000, 'k');
        longer[at] = '\0';
        // At 99999 a second zero byte would fall outside the string, so that case has only one.
        if (at + 20 < longer.size()) {
            longer[at + 20] = '\0';
        }
        EXPECT_EQ(DataEncryption::decrypt(DataEncryption::encrypt(longer, kKey), kKey),
                  longer.substr(0, at))
            << at;
    }
}

TEST(DataEncryptionCipher, ThreadsDecipherAtOnce)
{
    // Each thread keeps a cipher context of its own; passes on different threads with
    // different keys and directions must not disturb one another.
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop goes on changing it. The failures are
        // captured by reference, which holds because all threads are joined before the vector is
        // read or destroyed.
        threads.emplace_back([t, &failures] {
            std::string key = "thread-key-" + std::to_string(t);
            std::string plain(5000 + t * 777, static_cast<char>('a' + t));
            for (int round = 0; round < 50; ++round) {
                std::string cipher = DataEncryption::encrypt(plain, key);
                failures[t] += DataEncryption::decrypt(cipher, key) != plain;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(DataEncryptionCipher, KeysAndOddInputs)
{
    std::string cipher = DataEncryption::encrypt("hello", kKey);
    // Only the first 16 bytes of the key count; a short key is filled with zero bytes.
    EXPECT_EQ(DataEncryption::encrypt("hello", kKey + "extra"), cipher);
    EXPECT_EQ(DataEncryption::encrypt("hello", "short"),
              DataEncryption::encrypt("hello", std::string("short") + std::string(11, '\0')));
    // A wrong key raises no error at this level; it only yields other bytes.
    EXPECT_NE(DataEncryption::decrypt(cipher, "fedcba9876543210"), "hello");
    EXPECT_EQ(DataEncryption::decrypt("", kKey), "");
    EXPECT_EQ(DataEncryption::decryptWithBase64("", kKey), "");
    EXPECT_EQ(DataEncryption::decryptWithBase64("\n\n", kKey), "");
    // A truncated cipher text (not a whole number of blocks) deciphers as if its last block
    // were filled up with zero bytes, however many blocks come before it.
    std::string plain(3 * 65536, 'z');
    std::string longCipher = DataEncryption::encrypt(plain, kKey);
    for (size_t size : {20u, 16u * 5000u + 7u, 65536u + 3u, 2u * 65536u + 15u}) {
        std::string truncated = longCipher.substr(0, size);
        // Size 20 leaves 4 bytes in the last block, so 12 zero bytes are added. No size in the
        // list is a multiple of 16, which would add a whole block here.
        std::string filled = truncated + std::string(16 - size % 16, '\0');
        std::string result = DataEncryption::decrypt(truncated, kKey);
        EXPECT_EQ(result, DataEncryption::decrypt(filled, kKey)) << size;
        // Blocks are deciphered independently, so the whole blocks before the cut still match the
        // plain text: the first 16 bytes for size 20.
        EXPECT_EQ(result.substr(0, size / 16 * 16), plain.substr(0, size / 16 * 16)) << size;
    }
}

TEST(DataEncryptionSave, ResultCodes)
{
    DataModel document;
    document.setInt(100, "gold");
    document.setString("勇者", "name");
    std::string saved = DataEncryption::encodeSaveText(document, kKey);

    struct Case
    {
        const char* name;
        std::string text;
        int code;
    };
    // Empty text counts as missing, but text that decodes to no bytes is undecodable. An object
    // without entries is refused with the same code as text that isn't JSON.
    const Case cases[] = {
        {"valid", saved, DataEncryption::kSaveLoaded},
        {"trailing newline", saved + "\n", DataEncryption::kSaveLoaded},
        {"line breaks inside", saved.substr(0, 10) + "\r\n" + saved.substr(10), 0},
        {"empty", "", DataEncryption::kSaveMissing},
        {"only padding", "====", DataEncryption::kSaveUndecodable},
        {"only foreign characters", "\n\n", DataEncryption::kSaveUndecodable},
        {"empty document", DataEncryption::encryptWithBase64("{}", kKey),
         DataEncryption::kSaveNotJson},
        {"not json", DataEncryption::encryptWithBase64("hello", kKey),
         DataEncryption::kSaveNotJson},
        {"array root", DataEncryption::encryptWithBase64("[1]", kKey),
         DataEncryption::kSaveNotJson},
        {"truncated", saved.substr(0, saved.size() / 2), DataEncryption::kSaveNotJson},
    };
    for (const Case& c : cases) {
        DataModelPtr out = DataModel::create();
        // This marker must survive a failed load and must be gone after a good one, where the keys
        // have to equal those of the document.
        out->setInt(7, "untouched");
        int code = DataEncryption::decodeSaveText(c.text, kKey, out);
        EXPECT_EQ(code, c.code) << c.name;
        if (code == DataEncryption::kSaveLoaded) {
            EXPECT_EQ(out->allKeys(), document.allKeys()) << c.name;
            EXPECT_EQ(out->getInt("gold"), 100) << c.name;
            EXPECT_EQ(out->getString("name"), "勇者") << c.name;
        } else {
            EXPECT_EQ(out->getInt("untouched"), 7) << c.name;
        }
    }
}

TEST(DataEncryptionSave, WrongKeyNeverLoads)
{
    DataModel document;
    document.setInt(1, "a");
    std::string saved = DataEncryption::encodeSaveText(document, kKey);
    DataModelPtr out;
    int code = DataEncryption::decodeSaveText(saved, "another-key-1234", out);
    // Which code comes back depends on what the garbled bytes look like, so both are accepted. The
    // null model passed in must stay null.
    EXPECT_TRUE(code == DataEncryption::kSaveUndecodable || code == DataEncryption::kSaveNotJson);
    EXPECT_EQ(out, nullptr);
}

} // namespace
