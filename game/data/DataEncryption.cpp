#include "game/data/DataEncryption.h"

#include "game/data/DataSerializer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

using Block = std::array<unsigned char, DataEncryption::kBlockSize>;

// Deciphering works through the text in pieces of this size, so the search for the first zero
// byte reads freshly written, cache-hot bytes and the work stops at the piece that holds it.
constexpr size_t kChunkSize = 16 * 1024;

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

// One AES-128-ECB pass without padding over whole blocks.
class BlockCipher
{
public:
    BlockCipher(std::string_view key, bool encipher) : context_(EVP_CIPHER_CTX_new())
    {
        Block k = keyBlock(key);
        const EVP_CIPHER* cipher = aes128Ecb();
        ready_ = context_ && cipher &&
                 EVP_CipherInit_ex(context_.get(), cipher, nullptr, k.data(), nullptr,
                                   encipher ? 1 : 0) == 1 &&
                 EVP_CIPHER_CTX_set_padding(context_.get(), 0) == 1;
    }

    // Transforms `length` bytes (a multiple of 16, at most kChunkSize) from in to out.
    bool run(const unsigned char* in, size_t length, unsigned char* out)
    {
        int written = 0;
        return ready_ &&
               EVP_CipherUpdate(context_.get(), out, &written, in, static_cast<int>(length)) ==
                   1 &&
               static_cast<size_t>(written) == length;
    }

    bool ready() const { return ready_; }

private:
    struct Free
    {
        void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, Free> context_;
    bool ready_ = false;
};

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Appends the deciphered bytes up to the first zero byte; false once that byte was found.
bool appendUpToZero(std::string& out, const unsigned char* plain, size_t length)
{
    const void* zero = std::memchr(plain, 0, length);
    size_t kept = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - plain)
                       : length;
    out.append(reinterpret_cast<const char*>(plain), kept);
    return zero == nullptr;
}

} // namespace

std::string DataEncryption::encrypt(std::string_view plain, std::string_view key)
{
    size_t whole = plain.size() / kBlockSize * kBlockSize;
    size_t padded = (plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
    std::string out(padded, '\0');
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    BlockCipher cipher(key, true);
    for (size_t at = 0; at < whole; at += kChunkSize) {
        size_t length = std::min(kChunkSize, whole - at);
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
    out.reserve(bytes.size());
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunkSize]);
    size_t whole = bytes.size() / kBlockSize * kBlockSize;
    for (size_t at = 0; at < whole; at += kChunkSize) {
        size_t length = std::min(kChunkSize, whole - at);
        if (!cipher.run(bytesOf(bytes) + at, length, chunk.get())) {
            return std::string();
        }
        if (!appendUpToZero(out, chunk.get(), length)) {
            return out;
        }
    }
    if (whole < bytes.size()) {
        Block last{};
        std::memcpy(last.data(), bytes.data() + whole, bytes.size() - whole);
        if (!cipher.run(last.data(), kBlockSize, chunk.get())) {
            return std::string();
        }
        appendUpToZero(out, chunk.get(), kBlockSize);
    }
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
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int pending = 0; // bits collected in `bits` and not yet written
    for (char c : text) {
        if (c == '=') {
            break;
        }
        int8_t value = values[static_cast<unsigned char>(c)];
        if (value < 0) {
            continue;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out += static_cast<char>((bits >> pending) & 0xFF);
        }
    }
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
