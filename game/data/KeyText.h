#pragma once
// Comparing a record key with a known name. Record keys and field names are a few bytes long:
// two overlapping word loads compare them without a call to memcmp, which matters in the map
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
