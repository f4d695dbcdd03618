#include "game/data/DataEncryption.h"

#include "game/data/DataSerializer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Block = std::array<unsigned char, DataEncryption::kBlockSize>;

// Deciphering works in pieces of this size: small enough that the zero-byte scan after each
// cipher call reads what the call just wrote from the near caches, large enough that the
// fixed cost of a cipher call does not count (16 KB pieces measured a few percent slower).
// Enciphering works in pieces of at most 1 GiB (a cipher call takes an int length).
constexpr size_t kPieceSize = 64 * 1024;
constexpr size_t kPassSize = size_t(1) << 30;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const EVP_CIPHER* aes128Ecb()
{
    // Fetched once; the implementation picks the CPU's AES instructions where there are any.
    static const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    return cipher;
}

Block keyBlock(std::string_view key)
{
    Block block{};
    std::memcpy(block.data(), key.data(), std::min(key.size(), block.size()));
    return block;
}

// The calling thread's cipher context, made on first use and kept until the thread ends, so
// a call does not pay for making and freeing one. Null when it cannot be made.
EVP_CIPHER_CTX* threadContext()
{
    struct Holder
    {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        ~Holder() { EVP_CIPHER_CTX_free(context); }
    };
    thread_local Holder holder;
    return holder.context;
}

// One AES-128-ECB pass without padding over whole blocks, on the thread's context (one pass
// at a time per thread: nothing here calls back into another pass).
class BlockCipher
{
  public:
    BlockCipher(std::string_view key, bool encipher) : context_(threadContext())
    {
        Block k = keyBlock(key);
        const EVP_CIPHER* cipher = aes128Ecb();
        // The padding setting outlives a re-initialisation, so it is set again each time.
        ready_ = context_ && cipher &&
                 EVP_CipherInit_ex(context_, cipher, nullptr, k.data(), nullptr,
                                   encipher ? 1 : 0) == 1 &&
                 EVP_CIPHER_CTX_set_padding(context_, 0) == 1;
    }

    // Transforms `length` bytes (a multiple of 16, at most kPassSize) from in to out.
    bool run(const unsigned char* in, size_t length, unsigned char* out)
    {
        int written = 0;
        return ready_ &&
               EVP_CipherUpdate(context_, out, &written, in, static_cast<int>(length)) == 1 &&
               static_cast<size_t>(written) == length;
    }

    bool ready() const { return ready_; }

  private:
    EVP_CIPHER_CTX* context_;
    bool ready_ = false;
};

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

std::string DataEncryption::encrypt(std::string_view plain, std::string_view key)
{
    size_t whole = plain.size() / kBlockSize * kBlockSize;
    size_t padded = (plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
    std::string out(padded, '\0');
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    BlockCipher cipher(key, true);
    for (size_t at = 0; at < whole; at += kPassSize) {
        size_t length = std::min(kPassSize, whole - at);
        if (!cipher.run(bytesOf(plain) + at, length, target + at)) {
            return std::string();
        }
    }
    if (whole < padded) {
        Block last{};
        std::memcpy(last.data(), plain.data() + whole, plain.size() - whole);
        if (!cipher.run(last.data(), kBlockSize, target + whole)) {
            return std::string();
        }
    }
    return out;
}

std::string DataEncryption::decrypt(std::string_view bytes, std::string_view key)
{
    std::string out;
    if (bytes.empty()) {
        return out;
    }
    BlockCipher cipher(key, false);
    if (!cipher.ready()) {
        return out;
    }
    size_t whole = bytes.size() / kBlockSize * kBlockSize;
    size_t padded = (bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
    // Deciphers piece by piece straight into the result and looks for the zero byte in each
    // piece while it is still in the cache; the work stops at the piece that holds it.
    auto decipherInto = [&](char* buffer, size_t) -> size_t {
        auto* target = reinterpret_cast<unsigned char*>(buffer);
        for (size_t at = 0; at < padded; at += kPieceSize) {
            size_t length = std::min(kPieceSize, padded - at);
            size_t wholeHere = std::min(length, whole - std::min(whole, at));
            if (wholeHere > 0 && !cipher.run(bytesOf(bytes) + at, wholeHere, target + at)) {
                return 0;
            }
            if (wholeHere < length) { // the last, partial block
                Block last{};
                std::memcpy(last.data(), bytes.data() + whole, bytes.size() - whole);
                if (!cipher.run(last.data(), kBlockSize, target + whole)) {
                    return 0;
                }
            }
            if (const void* zero = std::memchr(target + at, 0, length)) {
                return static_cast<size_t>(static_cast<const unsigned char*>(zero) - target);
            }
        }
        return padded;
    };
#if defined(__cpp_lib_string_resize_and_overwrite)
    out.resize_and_overwrite(padded, decipherInto);
#else
    out.resize(padded);
    out.resize(decipherInto(out.data(), padded));
#endif
    return out;
}

std::string DataEncryption::encryptWithBase64(std::string_view plain, std::string_view key)
{
    return encodeBase64(encrypt(plain, key));
}

std::string DataEncryption::decryptWithBase64(std::string_view text, std::string_view key)
{
    std::string bytes = decodeBase64(text);
    return bytes.empty() ? std::string() : decrypt(bytes, key);
}

std::string DataEncryption::encodeBase64(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const unsigned char* in = bytesOf(bytes);
    size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        uint32_t group = (in[at] << 16) | (in[at + 1] << 8) | in[at + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    size_t rest = bytes.size() - at;
    if (rest > 0) {
        uint32_t group = in[at] << 16;
        if (rest == 2) {
            group |= in[at + 1] << 8;
        }
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string DataEncryption::decodeBase64(std::string_view text)
{
    static const std::array<int8_t, 256> values = [] {
        std::array<int8_t, 256> table;
        table.fill(-1);
        for (int i = 0; i < 64; ++i) {
            table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
        }
        return table;
    }();
    std::string out(text.size() / 4 * 3 + 3, '\0');
    char* target = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    size_t count = text.size();
    uint32_t bits = 0;
    int pending = 0; // bits collected in `bits` and not yet written
    for (size_t at = 0; at < count;) {
        // Four letters of the alphabet on a group boundary make three bytes at once; anything
        // else (a line break, a blank, the "=" that ends the text) goes letter by letter.
        if (pending == 0 && at + 4 <= count) {
            int a = values[in[at]];
            int b = values[in[at + 1]];
            int c = values[in[at + 2]];
            int d = values[in[at + 3]];
            if ((a | b | c | d) >= 0) {
                uint32_t group =
                    uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
                target[0] = static_cast<char>(group >> 16);
                target[1] = static_cast<char>(group >> 8);
                target[2] = static_cast<char>(group);
                target += 3;
                at += 4;
                continue;
            }
        }
        char letter = static_cast<char>(in[at++]);
        if (letter == '=') {
            break;
        }
        int8_t value = values[static_cast<unsigned char>(letter)];
        if (value < 0) {
            continue;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            *target++ = static_cast<char>((bits >> pending) & 0xFF);
            bits &= (uint32_t(1) << pending) - 1; // only the bits not yet written are kept
        }
    }
    out.resize(static_cast<size_t>(target - out.data()));
    return out;
}

int DataEncryption::decodeSaveText(std::string_view text, std::string_view key, DataModelPtr& out)
{
    if (text.empty()) {
        return kSaveMissing;
    }
    std::string plain = decryptWithBase64(text, key);
    if (plain.empty()) {
        return kSaveUndecodable;
    }
    DataModelPtr model = DataSerializer::parseJson(plain);
    if (!model || model->count() == 0) {
        return kSaveNotJson;
    }
    out = std::move(model);
    return kSaveLoaded;
}

std::string DataEncryption::encodeSaveText(const DataModel& model, std::string_view key)
{
    return encryptWithBase64(DataSerializer::serialize(model, false), key);
}
