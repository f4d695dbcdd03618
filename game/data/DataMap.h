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
#include <type_traits>
#include <vector>

class DataMap
{
  public:
    // An entry's name. Record keys are a few bytes long: one of up to 16 bytes is kept in the
    // entry itself, a longer one in a pooled block of its own, so an entry is 24 bytes. The
    // last byte tells which: a length up to 15, kFarTag, or else the key's own last byte (a
    // 16-byte key whose last byte could be mistaken for a tag goes to a block).
    class Key
    {
      public:
        explicit Key(std::string_view text);
        Key(Key&& other) noexcept : raw_(other.raw_) { other.raw_.bytes[kTagAt] = 0; }
        Key& operator=(Key&& other) noexcept;
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;
        ~Key() { releaseFar(); }

        std::string_view view() const
        {
            auto tag = static_cast<uint8_t>(raw_.bytes[kTagAt]);
            if (tag <= kTagAt) {
                return {raw_.bytes, tag};
            }
            if (tag != kFarTag) {
                return {raw_.bytes, kInlineBytes};
            }
            return {raw_.far.text, raw_.far.length};
        }

      private:
        static constexpr size_t kInlineBytes = 16;
        static constexpr size_t kTagAt = 15; // the byte that tells (see above)
        static constexpr uint8_t kFarTag = 0xFF; // the bytes are in a block of their own
        void releaseFar() noexcept;

        union Raw {
            char bytes[16];
            struct
            {
                char* text;
                uint32_t length;
            } far;
        } raw_;
    };

    struct Entry
    {
        // Made in place from a view, so the key's bytes are copied once.
        Entry(std::string_view name, DataValuePtr stored) : key(name), value(std::move(stored)) {}

        Key key;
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

    DataMap() = default;
    DataMap(DataMap&& other) noexcept;
    DataMap& operator=(DataMap&& other) noexcept;
    DataMap(const DataMap&) = delete;
    DataMap& operator=(const DataMap&) = delete;
    ~DataMap() { releaseSlots(); }

    // Calls f(key, value) for each live entry in order. f must not change this map. The key
    // is a std::string_view; an f that takes a const std::string& gets a copy made for it.
    template <typename F> void forEach(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                if constexpr (std::is_invocable_v<F&, std::string_view, const DataValuePtr&>) {
                    f(entry.key.view(), entry.value);
                } else {
                    const std::string key(entry.key.view());
                    f(key, entry.value);
                }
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
    bool indexed() const { return slotCount_ != 0; }
    void releaseSlots() noexcept;

    std::vector<Entry, NodeAllocator<Entry>> entries_;
    uint64_t* slots_ = nullptr; // the hash index; none while the map is small
    uint32_t slotCount_ = 0;    // a power of two, or 0
    uint32_t live_ = 0;
};
