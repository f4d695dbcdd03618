#pragma once
// Ids and keys of ranking users.
//
// A user id is 16 lower-case hex digits of 8 random bytes; a key is 32 hex digits of 16
// random bytes (128 bits); both come from OpenSSL's cryptographic generator. The database
// never holds a key, only its SHA-256 digest, so a copy of the database lets nobody act as a
// player; digests are compared in constant time.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using KeyDigest = std::array<unsigned char, 32>;

class UserKeys
{
  public:
    // Random hex text of `bytes` random bytes; throws std::runtime_error when the generator
    // fails (which OpenSSL reports instead of handing out weak bytes).
    static std::string randomHex(size_t bytes);
    static std::string newUserId() { return randomHex(8); }
    static std::string newKey() { return randomHex(16); }

    static KeyDigest digest(std::string_view key);
    static bool sameDigest(const KeyDigest& a, const KeyDigest& b);
    static bool sameDigest(const KeyDigest& a, std::string_view storedBytes);
};
