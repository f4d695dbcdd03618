/*
 * Makes random hex text and SHA-256 digests with OpenSSL, and compares digests without letting the
 * time taken tell where they differ.
 */
#include "server/UserKeys.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

std::string UserKeys::randomHex(size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        throw std::runtime_error("the random generator failed");
    }
    static const char* const digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char b : raw) {
        // The high half goes first, so the byte 0x3f gives "3f".
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

KeyDigest UserKeys::digest(std::string_view key)
{
    KeyDigest out{};
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), out.data());
    return out;
}

bool UserKeys::sameDigest(const KeyDigest& a, const KeyDigest& b)
{
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool UserKeys::sameDigest(const KeyDigest& a, std::string_view storedBytes)
{
    // CRYPTO_memcmp reads a.size() bytes from both sides, so a stored value of another length must
    // be turned away before it.
    if (storedBytes.size() != a.size()) {
        return false;
    }
    return CRYPTO_memcmp(a.data(), storedBytes.data(), a.size()) == 0;
}
