#pragma once
// The storage behind a DataModel: entries in insertion order plus a hash index.
//
// Re-setting a key appends a fresh entry and leaves a hole where the old one was, so listing
// order is "order of last write" without moving entries around; holes are squeezed out once
// they make up half the vector. Small maps (up to kIndexThreshold entries, holes included)
// are searched by comparing keys, which for a record's short keys is quicker than hashing;
// larger ones keep an open-addressing table of entry positions.
#include "game/data/DataValue.h"
#include "game/data/NodePool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DataMap
{
  public:
    struct Entry
    {
        // Made in place from a view, so the key's bytes are copied once.
        Entry(std::string_view name, DataValuePtr stored) : key(name), value(std::move(stored)) {}

        std::string key;
        DataValuePtr value; // null marks a removed entry (a hole)
    };

    // A name and value waiting to be stored by appendAll.
    struct Pending
    {
        std::string_view key;
        DataValuePtr value; // null: nothing to store
    };

    const DataValuePtr* find(std::string_view key) const;
    // Stores each pending value in order, exactly as set() one by one would (a repeated key
    // ends with its last value at its last position), but quicker for a map being filled.
    void appendAll(Pending* first, Pending* last);
    // Stores value under key. Storing the object already there changes nothing; anything else
    // moves the key to the end.
    void set(std::string_view key, DataValuePtr value);
    void remove(std::string_view key);
    void clear();
    void reserve(size_t count) { entries_.reserve(entries_.size() + count); }
    size_t size() const { return live_; }

    // Calls f(key, value) for each live entry in order. f must not change this map.
    template <typename F> void forEach(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                f(entry.key, entry.value);
            }
        }
    }

  private:
    static constexpr size_t kIndexThreshold = 16;
    // A slot holds an entry's position in its low 32 bits and the high 32 bits of its key's
    // hash, which settle most mismatches without reading the entry.
    static constexpr uint64_t kEmptySlot = UINT64_MAX;
    static constexpr uint64_t kTagMask = 0xFFFFFFFF00000000ull;

    long position(std::string_view key) const;
    // hash is the key's hash when the map has an index (unused otherwise).
    long position(std::string_view key, uint64_t hash) const;
    void appendSmall(Pending* first, Pending* last);
    void appendIndexed(Pending* first, Pending* last);
    void compactIfSparse();
    // Rebuilds the table for at least `room` entries (none while the map is small).
    void rebuildIndex(size_t room = 0);
    void indexInsert(uint32_t position, uint64_t hash);

    std::vector<Entry, NodeAllocator<Entry>> entries_;
    std::vector<uint64_t, NodeAllocator<uint64_t>> slots_; // empty while the map is small
    size_t live_ = 0;
};
