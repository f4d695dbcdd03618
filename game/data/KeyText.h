#pragma once
// Comparing and hashing record keys. Record keys and field names are a few bytes long: two
// overlapping word loads compare them without a call to memcmp, which matters in the map
// look-ups and in the walks the stat rules make over records on every call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class KeyText
{
  public:
    // True when key and name hold the same bytes.
    static bool equals(std::string_view key, std::string_view name)
    {
        return key.size() == name.size() && sameBytes(key.data(), name.data(), key.size());
    }

    // True when the n bytes at a and b agree.
    static bool sameBytes(const char* a, const char* b, size_t n)
    {
        if (n > 16) {
            return std::memcmp(a, b, n) == 0;
        }
        if (n >= 8) {
            return ((load64(a) ^ load64(b)) | (load64(a + n - 8) ^ load64(b + n - 8))) == 0;
        }
        if (n >= 4) {
            return ((load32(a) ^ load32(b)) | (load32(a + n - 4) ^ load32(b + n - 4))) == 0;
        }
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    // The hash a map's index files a key under. A multiply-mix over 8-byte words: a record
    // key of up to 16 bytes costs two loads and one mix, against the general byte-string
    // hash's loop. The two loads of a short key overlap instead of looping over the tail.
    static uint64_t hash(std::string_view key)
    {
        const char* p = key.data();
        size_t n = key.size();
        uint64_t h = 0x9E3779B97F4A7C15ull * (n + 1);
        if (n >= 8) {
            for (; n > 16; p += 8, n -= 8) {
                h = mix(h ^ load64(p));
            }
            h = mix(h ^ load64(p)) ^ load64(p + n - 8);
        } else if (n >= 4) {
            h ^= (uint64_t(load32(p)) << 32) | load32(p + n - 4);
        } else if (n > 0) {
            h ^= (uint64_t(uint8_t(p[0])) << 16) | (uint64_t(uint8_t(p[n >> 1])) << 8) |
                 uint8_t(p[n - 1]);
        }
        return mix(mix(h));
    }

    // Multiplying first lets every input bit reach the high half, which the shift folds back
    // into the low bits the index uses.
    static uint64_t mix(uint64_t h)
    {
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        return h;
    }

    // The word at p, read whatever its alignment.
    static uint64_t load64(const char* p)
    {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    static uint32_t load32(const char* p)
    {
        uint32_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
};
