#pragma once
// The storage behind a DataModel: entries in insertion order plus a hash index.
//
// Re-setting a key appends a fresh entry and leaves a hole where the old one was, so listing
// order is "order of last write" without moving entries around; holes are squeezed out once
// they make up half the list. Small maps (up to kIndexThreshold entries, holes included)
// are searched by comparing keys, which for a record's short keys is quicker than hashing;
// larger ones keep an open-addressing table of entry positions.
#include "game/data/DataValue.h"
#include "game/data/KeyText.h"
#include "game/data/NodePool.h"
#include "game/data/PooledList.h"
#include "game/data/TextBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class DataMap
{
  public:
    // An entry's name in one word. Record keys are a few bytes long: one of up to 7 bytes is
    // kept in the word itself; a longer one that lies in the buffer the map holds for its
    // parsed texts (every key the JSON reader hands over) is kept as its place there, like an
    // inline text; any other lives in a pooled block of its own. So an entry is 16 bytes.
    class Key
    {
      public:
        // texts: the buffer the map holds, or null.
        Key(std::string_view text, const TextBuffer* texts)
        {
            if (text.size() <= kInlineBytes) {
                word_ = inlineWord(text);
                return;
            }
            // A key before the buffer wraps to a large offset, so one test tells.
            size_t size = texts ? texts->size() : 0;
            uintptr_t offset = texts ? reinterpret_cast<uintptr_t>(text.data()) -
                                           reinterpret_cast<uintptr_t>(texts->data())
                                     : 0;
            if (offset < size && text.size() <= size - offset && text.size() < kMaxPlaceLength) {
                word_ = (uint64_t(text.size()) << 34) | (uint64_t(offset) << 2) | kPlaceTag;
                return;
            }
            makeFar(text);
        }
        Key(Key&& other) noexcept : word_(std::exchange(other.word_, kEmptyWord)) {}
        Key& operator=(Key&& other) noexcept;
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;
        ~Key()
        {
            if ((word_ & kTagBits) == kFarTag) {
                releaseFar();
            }
        }

        // texts: the buffer the map holds (read only for a key kept as a place in it). Inline:
        // every walk of a record reads each of its keys.
        std::string_view view(const TextBuffer* texts) const
        {
            switch (word_ & kTagBits) {
            case kInlineTag:
                return {reinterpret_cast<const char*>(&word_) + 1,
                        static_cast<size_t>((word_ & 0xFF) >> 2)};
            case kPlaceTag:
                return {texts->data() + ((word_ >> 2) & 0xFFFFFFFFu),
                        static_cast<size_t>(word_ >> 34)};
            default:
                return {far()->bytes(), far()->length};
            }
        }
        // The word a key of up to kInlineBytes bytes is kept as: equal words, equal keys.
        static uint64_t inlineWord(std::string_view text)
        {
            // The bytes go above the tag byte; overlapping loads gather them without a loop.
            const char* p = text.data();
            size_t n = text.size();
            uint64_t bytes = 0;
            if (n >= 4) {
                bytes =
                    KeyText::load32(p) | (uint64_t(KeyText::load32(p + n - 4)) << (8 * (n - 4)));
            } else if (n > 0) {
                bytes = uint64_t(uint8_t(p[0])) | (uint64_t(uint8_t(p[n >> 1])) << (8 * (n >> 1))) |
                        (uint64_t(uint8_t(p[n - 1])) << (8 * (n - 1)));
            }
            return (bytes << 8) | (n << 2) | kInlineTag;
        }
        static constexpr size_t kInlineBytes = 7;
        // True when this key is key, one longer than kInlineBytes (so never kept inline).
        bool equalsLongKey(std::string_view key, const TextBuffer* texts) const;
        uint64_t word() const { return word_; }

      private:
        // The low two bits tell what the word is: 01 the key itself (its length times four
        // plus one in the low byte, the bytes above it), 10 a place in the map's buffer (as
        // Stored keeps a text), 00 the address of a far block (its length, then its bytes).
        static constexpr uint64_t kTagBits = 3;
        static constexpr uint64_t kInlineTag = 1;
        static constexpr uint64_t kPlaceTag = 2;
        static constexpr uint64_t kFarTag = 0;
        static constexpr uint64_t kEmptyWord = kInlineTag; // the inline empty key
        struct FarBlock
        {
            uint32_t length;
            char* bytes() { return reinterpret_cast<char*>(this + 1); }
            const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
        };
        static constexpr size_t kMaxPlaceLength = size_t(1) << 30;
        const FarBlock* far() const { return reinterpret_cast<const FarBlock*>(word_); }
        void makeFar(std::string_view text); // copies text into a far block
        void releaseFar() noexcept;          // frees the block of a far key

        uint64_t word_;
    };

    // What an entry holds: a value, nothing, or a whole number or a text the JSON reader kept
    // in the entry itself. Most numbers and texts of a parsed record are only ever read
    // (getInt, getString and the like) or written out, never handed out as a value, so they
    // need no block of their own; the value is made the first time one is handed out
    // (value()) and kept, and two threads asking at once get the same one. An inline text is
    // an offset and a length into the parsed document's buffer, which the map holds for all
    // its texts (see DataMap::holdTexts), so reading one needs that buffer (see Found).
    class Stored
    {
      public:
        Stored() = default;
        Stored(DataValuePtr value) : ref_(std::move(value)) {}
        // A double as the reader makes it: kept inline when it is whole (not -0) and below
        // 2^52 in magnitude, else as a value.
        static Stored number(double value);
        // For the JSON reader: text kept inline as its place in buffer, which must be at most
        // DataValue::kMaxBorrowingSize bytes and hold a NUL right after text, and text shorter
        // than kMaxInlineText. The map it goes into must hold buffer (see appendAll).
        static constexpr size_t kMaxInlineText = size_t(1) << 30;
        static Stored text(const TextBuffer& buffer, std::string_view text);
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
        // True when other holds the very object stored (an inline scalar is no object yet).
        bool is(const Stored& other) const
        {
            uintptr_t word = ref_.word();
            return (word & kTagBits) == 0 && word == other.ref_.word();
        }
        // The stored object, or null for an inline scalar (read it through a Found).
        const DataValue* object() const
        {
            uintptr_t word = ref_.word();
            return (word & kTagBits) ? nullptr : reinterpret_cast<const DataValue*>(word);
        }
        bool isInline() const { return (ref_.word() & kTagBits) != 0; }
        bool isInlineNumber() const { return (ref_.word() & kNumberTag) != 0; }
        bool isInlineText() const { return (ref_.word() & kTagBits) == kTextTag; }
        double inlineNumber() const
        {
            return static_cast<double>(static_cast<intptr_t>(ref_.word()) >> 1);
        }
        // The bytes of an inline text; texts is the buffer its map holds.
        std::string_view inlineText(const TextBuffer& texts) const;
        // The stored value, made now when it is inline (texts as for inlineText).
        const DataValuePtr& value(const TextBuffer* texts) const
        {
            return isInline() ? madeValue(texts) : ref_;
        }

      private:
        // An object's address is 8-aligned; a word with a low bit set is an inline scalar: a
        // whole number times two plus one, or a text's length (high 30 bits) and offset
        // (next 32) followed by the bits 10. A 32-bit word holds only smaller numbers.
        static constexpr uintptr_t kTagBits = 3;
        static constexpr uintptr_t kNumberTag = 1;
        static constexpr uintptr_t kTextTag = 2;
        const DataValuePtr& madeValue(const TextBuffer* texts) const;

        DataValuePtr ref_; // an object, null, or an inline scalar (see above)
    };

    // What a lookup found: an entry's Stored and the buffer of its map's inline texts, which
    // together read as the value would, without making one.
    class Found
    {
      public:
        Found() = default;
        Found(const Stored& stored, const TextBuffer* texts) : stored_(&stored), texts_(texts) {}
        explicit operator bool() const { return stored_ != nullptr; }
        const Stored& stored() const { return *stored_; }
        const DataValue* object() const { return stored_->object(); }
        std::string_view inlineText() const { return stored_->inlineText(*texts_); }
        const DataValuePtr& value() const { return stored_->value(texts_); }
        // DataValue's read coercions, without making a value for an inline scalar.
        int32_t toInt(int32_t defaultValue) const;
        double toDouble(double defaultValue) const;
        std::string toString(const std::string& defaultValue) const;

      private:
        const Stored* stored_ = nullptr;
        const TextBuffer* texts_ = nullptr;
    };

    struct Entry
    {
        // Made in place from a view, so the key's bytes are copied once (if at all).
        Entry(std::string_view name, Stored stored, const TextBuffer* texts)
            : key(name, texts), value(std::move(stored))
        {
        }

        Key key;
        Stored value; // nothing marks a removed entry (a hole)
    };

    // A name and value waiting to be stored by appendAll.
    struct Pending
    {
        std::string_view key;
        Stored value;      // nothing: nothing to store
        uint64_t hash = 0; // hashOf(key), or 0 when not known yet (appendAll works it out)
    };

    // A map of more entries than this keeps a hash index.
    static constexpr size_t kIndexThreshold = 16;
    // The hash an index files key under. A reader filling a large map can work it out while
    // the key's bytes are still in the nearest cache.
    static uint64_t hashOf(std::string_view key) { return KeyText::hash(key); }

    // The stored value (made now when it is inline), or null.
    const DataValuePtr* find(std::string_view key) const;
    // What is stored under key (false when nothing is); makes nothing.
    Found findStored(std::string_view key) const;
    // Stores each pending value in order, exactly as set() one by one would (a repeated key
    // ends with its last value at its last position), but quicker for a map being filled.
    // Pending inline texts must be in texts, and the map takes over one reference to it that
    // the caller counted (see TextBuffer); a map already holding another buffer's texts makes
    // values of the pending ones instead.
    void appendAll(Pending* first, Pending* last, const TextBuffer* texts = nullptr);
    // Stores value under key. Storing the object already there changes nothing; anything else
    // moves the key to the end.
    void set(std::string_view key, Stored value);
    void remove(std::string_view key);
    // The object stored under key when key is the last entry written (see set), else null.
    const DataValue* lastObject(std::string_view key) const;
    void clear();
    void reserve(size_t count) { entries_.reserve(entries_.size() + count); }
    size_t size() const { return live_; }

    DataMap() = default;
    DataMap(DataMap&& other) noexcept;
    DataMap& operator=(DataMap&& other) noexcept;
    DataMap(const DataMap&) = delete;
    DataMap& operator=(const DataMap&) = delete;
    ~DataMap()
    {
        releaseSlots();
        releaseTexts();
    }

    // Calls f(key, value) for each live entry in order. f must not change this map. The key
    // is a std::string_view; an f that takes a const std::string& gets a copy made for it.
    // Inline scalars get their values made (see Stored); forEachStored and forEachKey make
    // nothing.
    template <typename F> void forEach(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                if constexpr (std::is_invocable_v<F&, std::string_view, const DataValuePtr&>) {
                    f(entry.key.view(texts_), entry.value.value(texts_));
                } else {
                    const std::string key(entry.key.view(texts_));
                    f(key, entry.value.value(texts_));
                }
            }
        }
    }
    // Calls f(key, Found) for each live entry in order.
    template <typename F> void forEachStored(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                f(entry.key.view(texts_), Found(entry.value, texts_));
            }
        }
    }
    template <typename F> void forEachKey(F&& f) const
    {
        for (const Entry& entry : entries_) {
            if (entry.value) {
                f(entry.key.view(texts_));
            }
        }
    }

  private:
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
    // Takes over the reader's reference to texts (see appendAll).
    void holdTexts(Pending* first, Pending* last, const TextBuffer* texts);
    void releaseTexts() noexcept;

    PooledList<Entry> entries_;
    uint64_t* slots_ = nullptr; // the hash index; none while the map is small
    uint32_t slotCount_ = 0;    // a power of two, or 0
    uint32_t live_ = 0;
    const TextBuffer* texts_ = nullptr; // the buffer inline texts point into (one reference)
};
