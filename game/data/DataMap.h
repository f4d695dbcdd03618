#pragma once
// The storage behind a DataModel: entries in insertion order plus a hash index.
//
// Re-setting a key appends a fresh entry and leaves a hole where the old one was, so listing
// order is "order of last write" without moving entries around; holes are squeezed out once
// they make up half the list. Small maps (up to kIndexThreshold entries, holes included)
// are searched by comparing keys, which for a record's short keys is quicker than hashing;
// larger ones keep an open-addressing table of entry positions.
#include "game/data/DataValue.h"
#include "game/data/NodePool.h"
#include "game/data/PooledList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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
        ~Key()
        {
            if (static_cast<uint8_t>(raw_.bytes[kTagAt]) == kFarTag) {
                releaseFar();
            }
        }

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
        static constexpr size_t kTagAt = 15;     // the byte that tells (see above)
        static constexpr uint8_t kFarTag = 0xFF; // the bytes are in a block of their own
        void releaseFar() noexcept;              // frees the block of a far key

        union Raw {
            char bytes[16];
            struct
            {
                char* text;
                uint32_t length;
            } far;
        } raw_;
    };

    // What an entry holds: a value, nothing, or a whole number the JSON reader kept in the
    // entry itself. Most numbers of a parsed record are only ever read (getInt and the like)
    // or written out, never handed out as a value, so they need no block of their own; the
    // value is made the first time one is handed out (value()) and kept, and two threads
    // asking at once get the same one.
    class Stored
    {
      public:
        Stored() = default;
        Stored(DataValuePtr value) : ref_(std::move(value)) {}
        // A double as the reader makes it: kept inline when it is whole (not -0) and below
        // 2^52 in magnitude, else as a value.
        static Stored number(double value);
        Stored(Stored&& other) noexcept : ref_(std::move(other.ref_)) {}
        Stored& operator=(Stored&& other) noexcept
        {
            if (this != &other) {
                reset();
                ref_.swap(other.ref_);
            }
            return *this;
        }
        // Stores value in place of what was here (no Stored is made for the move).
        Stored& operator=(DataValuePtr&& value) noexcept
        {
            reset();
            ref_.swap(value);
            return *this;
        }
        Stored(const Stored&) = delete;
        Stored& operator=(const Stored&) = delete;
        ~Stored() { reset(); }

        void reset() noexcept
        {
            if (isInline()) {
                ref_.setWord(0);
            } else {
                ref_.reset();
            }
        }
        explicit operator bool() const { return ref_.word() != 0; }
        // True when other holds the very object stored (an inline number is no object yet).
        bool is(const Stored& other) const
        {
            uintptr_t word = ref_.word();
            return (word & 1) == 0 && word == other.ref_.word();
        }
        // The stored value, made now when the number is inline.
        const DataValuePtr& value() const { return isInline() ? madeValue() : ref_; }
        // The stored object, or null for an inline number (read it with the coercions below).
        const DataValue* object() const
        {
            uintptr_t word = ref_.word();
            return (word & 1) ? nullptr : reinterpret_cast<const DataValue*>(word);
        }
        bool isInline() const { return (ref_.word() & 1) != 0; }
        double inlineNumber() const
        {
            return static_cast<double>(static_cast<int64_t>(ref_.word()) >> 1);
        }
        // DataValue's read coercions, without making a value for an inline number.
        int32_t toInt(int32_t defaultValue) const;
        double toDouble(double defaultValue) const;
        std::string toString(const std::string& defaultValue) const;

      private:
        const DataValuePtr& madeValue() const;

        DataValuePtr ref_; // an object, null, or (odd) a whole number times two plus one
    };

    struct Entry
    {
        // Made in place from a view, so the key's bytes are copied once.
        Entry(std::string_view name, Stored stored) : key(name), value(std::move(stored)) {}

        Key key;
        Stored value; // nothing marks a removed entry (a hole)
    };

    // A name and value waiting to be stored by appendAll.
    struct Pending
    {
        std::string_view key;
        Stored value; // nothing: nothing to store
    };

    // The stored value (made now when it is an inline number), or null.
    const DataValuePtr* find(std::string_view key) const;
    // What is stored under key, or null; makes nothing.
    const Stored* findStored(std::string_view key) const;
    // Stores each pending value in order, exactly as set() one by one would (a repeated key
    // ends with its last value at its last position), but quicker for a map being filled.
    void appendAll(Pending* first, Pending* last);
    // Stores value under key. Storing the object already there changes nothing; anything else
    // moves the key to the end.
    void set(std::string_view key, Stored value);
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
    // Inline numbers get their values made (see Stored); forEachStored and forEachKey make
    // nothing.
    template <typename F> void forEach(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                if constexpr (std::is_invocable_v<F&, std::string_view, const DataValuePtr&>) {
                    f(entry.key.view(), entry.value.value());
                } else {
                    const std::string key(entry.key.view());
                    f(key, entry.value.value());
                }
            }
        }
    }
    // Calls f(key, const Stored&) for each live entry in order.
    template <typename F> void forEachStored(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                f(entry.key.view(), entry.value);
            }
        }
    }
    template <typename F> void forEachKey(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                f(entry.key.view());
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

    PooledList<Entry> entries_;
    uint64_t* slots_ = nullptr; // the hash index; none while the map is small
    uint32_t slotCount_ = 0;    // a power of two, or 0
    uint32_t live_ = 0;
};
