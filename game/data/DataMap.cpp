#include "game/data/DataMap.h"

#include "game/data/KeyText.h"
#include "game/data/TextBuffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// A key being looked for, made ready to compare with stored keys: a short key is compared as
// the one word a stored key of its length is, a long one by length and bytes.
class KeyProbe
{
  public:
    explicit KeyProbe(std::string_view key)
        : key_(key),
          word_(key.size() <= DataMap::Key::kInlineBytes ? DataMap::Key::inlineWord(key) : 0)
    {
    }
    // A zero word can stand for "long key" because an inline word has its tag bit set, even for
    // the empty key. Far and place words carry other tags, so a short key cannot equal one by
    // accident.
    bool matches(const DataMap::Key& stored, const TextBuffer* texts) const
    {
        return word_ ? stored.word() == word_ : stored.equalsLongKey(key_, texts);
    }

  private:
    std::string_view key_;
    uint64_t word_; // the short key's word, or 0 (no key's word) for a long key
};

// One of 64 bits picked by a key's length and end bytes: keys with different bits differ, so
// a small map being filled searches its entries only for a key whose bit is already taken.
uint64_t keyBit(std::string_view key)
{
    uint64_t h = key.size();
    if (!key.empty()) {
        h = (h << 16) ^ (uint64_t(uint8_t(key.front())) << 8) ^ uint8_t(key.back());
    }
    return uint64_t(1) << ((h * 0x9E3779B97F4A7C15ull) >> 58);
}

} // namespace

long DataMap::position(std::string_view key) const
{
    return position(key, indexed() ? KeyText::hash(key) : 0);
}

// Holes still hold their key, so both searches also require a value; otherwise a removed key would
// be found again.
long DataMap::position(std::string_view key, uint64_t hash) const
{
    KeyProbe probe(key);
    if (!indexed()) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (probe.matches(entry.key, texts_) && entry.value) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    size_t mask = slotCount_ - 1;
    uint64_t tag = hash & kTagMask;
    // The low hash bits choose the first slot and the high 32 bits are the tag. The loop needs an
    // empty slot to end on, which is there because the table has at least two slots per entry,
    // holes included.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint64_t stored = slots_[slot];
        if (stored == kEmptySlot) {
            return -1;
        }
        if ((stored & kTagMask) != tag) {
            continue; // another key's hash: no need to look at its entry
        }
        size_t at = static_cast<uint32_t>(stored);
        const Entry& entry = entries_[at];
        if (entry.value && probe.matches(entry.key, texts_)) {
            return static_cast<long>(at);
        }
    }
}

const DataValue* DataMap::lastObject(std::string_view key) const
{
    size_t count = entries_.size();
    if (count == 0) {
        return nullptr;
    }
    const Entry& last = entries_[count - 1];
    return last.value && KeyProbe(key).matches(last.key, texts_) ? last.value.object() : nullptr;
}

DataMap::Found DataMap::findStored(std::string_view key) const
{
    // The key written last is the one most often read back next (see set).
    if (size_t count = entries_.size(); count > 0) {
        const Entry& last = entries_[count - 1];
        if (last.value && KeyProbe(key).matches(last.key, texts_)) {
            return Found(last.value, texts_);
        }
    }
    long at = position(key);
    return at < 0 ? Found() : Found(entries_[static_cast<size_t>(at)].value, texts_);
}

// The pointer leads into the entry itself, so it is good only until the map is next changed.
const DataValuePtr* DataMap::find(std::string_view key) const
{
    Found found = findStored(key);
    return found ? &found.value() : nullptr;
}

void DataMap::set(std::string_view key, Stored value)
{
    if (!value) {
        remove(key);
        return;
    }
    // A key written again and again (a battle's gauges and timers) is usually the last one
    // written: it is at the end already, so its value is replaced where it stands, which is
    // where moving it would put it. No hole, no index entry, no search.
    if (size_t count = entries_.size(); count > 0) {
        Entry& last = entries_[count - 1];
        if (last.value && KeyProbe(key).matches(last.key, texts_)) {
            if (!last.value.is(value)) {
                last.value = std::move(value);
            }
            return;
        }
    }
    uint64_t hash = indexed() ? KeyText::hash(key) : 0;
    long at = position(key, hash);
    if (at >= 0) {
        Entry& old = entries_[static_cast<size_t>(at)];
        if (old.value.is(value)) {
            return;
        }
        old.value.reset(); // leaves a hole; the slot index stays valid and skips it
        --live_;
    }
    entries_.emplace_back(key, std::move(value), texts_);
    ++live_;
    if (indexed() && entries_.size() * 2 <= slotCount_) {
        indexInsert(static_cast<uint32_t>(entries_.size() - 1), hash);
    } else if (entries_.size() > kIndexThreshold) {
        rebuildIndex();
    }
    compactIfSparse();
}

void DataMap::appendAll(Pending* first, Pending* last, const TextBuffer* texts)
{
    // This comes before any entry is made, because a long key is kept as a place only if it lies
    // in the buffer the map already holds.
    if (texts) {
        holdTexts(first, last, texts);
    }
    size_t count = static_cast<size_t>(last - first);
    entries_.reserve(entries_.size() + count);
    if (!indexed() && entries_.size() + count <= kIndexThreshold) {
        appendSmall(first, last);
    } else {
        appendIndexed(first, last);
    }
    compactIfSparse();
}

void DataMap::appendSmall(Pending* first, Pending* last)
{
    // One bit for each live key's keyBit(). A clear bit proves the key is new and saves the scan;
    // a set bit only means position() has to look.
    uint64_t taken = 0;
    for (const Entry& entry : entries_) {
        taken |= entry.value ? keyBit(entry.key.view(texts_)) : 0;
    }
    for (Pending* pending = first; pending != last; ++pending) {
        // An entry without a value is passed over, so a live entry under the same key stays as it
        // is.
        if (!pending->value) {
            continue;
        }
        uint64_t bit = keyBit(pending->key);
        long at = (taken & bit) ? position(pending->key) : -1;
        if (at >= 0) {
            entries_[static_cast<size_t>(at)].value.reset(); // a repeated key: leaves a hole
            --live_;
        }
        taken |= bit;
        entries_.emplace_back(pending->key, std::move(pending->value), texts_);
        ++live_;
    }
}

void DataMap::appendIndexed(Pending* first, Pending* last)
{
    // Sized once for every entry to come, so the table is not rebuilt while it fills.
    size_t wanted = entries_.size() + static_cast<size_t>(last - first);
    if (slotCount_ < wanted * 2) {
        rebuildIndex(wanted);
    }
    size_t mask = slotCount_ - 1;
    for (Pending* pending = first; pending != last; ++pending) {
        if (!pending->value) {
            continue;
        }
        // One probe finds either the live entry of a repeated key, whose slot the new entry
        // takes over (the old one becomes a hole), or the empty slot the new entry goes in.
        uint64_t hash = pending->hash ? pending->hash : KeyText::hash(pending->key);
        uint64_t tag = hash & kTagMask;
        auto at = static_cast<uint32_t>(entries_.size());
        size_t slot = hash & mask;
        for (;; slot = (slot + 1) & mask) {
            uint64_t stored = slots_[slot];
            if (stored == kEmptySlot) {
                break;
            }
            if ((stored & kTagMask) != tag) {
                continue;
            }
            Entry& entry = entries_[static_cast<uint32_t>(stored)];
            if (entry.value && KeyProbe(pending->key).matches(entry.key, texts_)) {
                entry.value.reset(); // a repeated key: leaves a hole
                --live_;
                break;
            }
        }
        // The position was taken before the append, so it is the index the new entry is about to
        // get. Reusing a repeated key's slot keeps the probe chain from growing.
        slots_[slot] = tag | at;
        entries_.emplace_back(pending->key, std::move(pending->value), texts_);
        ++live_;
    }
}

void DataMap::remove(std::string_view key)
{
    long at = position(key);
    if (at < 0) {
        return;
    }
    // The key's slot stays filled. Emptying it would end the probe early for keys that were placed
    // further along the same run of slots.
    entries_[static_cast<size_t>(at)].value.reset();
    --live_;
    compactIfSparse();
}

void DataMap::clear()
{
    entries_.clear();
    releaseSlots();
    releaseTexts();
    live_ = 0;
}

void DataMap::holdTexts(Pending* first, Pending* last, const TextBuffer* texts)
{
    bool placeable = texts->size() <= DataValue::kMaxBorrowingSize; // offsets are 32-bit
    if (!texts_ && placeable) {
        texts_ = texts;
        return;
    }
    if (texts_ != texts) { // the entries here read another buffer: the new texts become values
        for (Pending* pending = first; pending != last; ++pending) {
            // Each value made here takes its own reference to the buffer, so it outlives the
            // release below. This path also serves a map with no buffer when the new one is too
            // large for inline offsets.
            if (pending->value.isInlineText()) {
                pending->value.value(texts);
            }
        }
    }
    TextBuffer::release(texts); // the map holds one reference already
}

void DataMap::releaseTexts() noexcept
{
    if (texts_) {
        TextBuffer::release(std::exchange(texts_, nullptr));
    }
}

void DataMap::releaseSlots() noexcept
{
    NodePool::deallocate(slots_, slotCount_ * sizeof(uint64_t));
    slots_ = nullptr;
    slotCount_ = 0;
}

// Exchanging the pointers and counts leaves other with no table or buffer to release, so each is
// given back once.
DataMap::DataMap(DataMap&& other) noexcept
    : entries_(std::move(other.entries_)), slots_(std::exchange(other.slots_, nullptr)),
      slotCount_(std::exchange(other.slotCount_, 0)), live_(std::exchange(other.live_, 0)),
      texts_(std::exchange(other.texts_, nullptr))
{
}

DataMap& DataMap::operator=(DataMap&& other) noexcept
{
    if (this != &other) {
        // Gives back this map's own table and buffer reference before the pointers to them are
        // overwritten.
        clear();
        entries_ = std::move(other.entries_);
        slots_ = std::exchange(other.slots_, nullptr);
        slotCount_ = std::exchange(other.slotCount_, 0);
        live_ = std::exchange(other.live_, 0);
        texts_ = std::exchange(other.texts_, nullptr);
    }
    return *this;
}

DataMap::Stored DataMap::Stored::number(double value)
{
    // 2^52: twice it plus one still fits. A 32-bit word (the browser build) keeps whole
    // numbers below 2^30 inline, the rest as values.
    constexpr double kLimit = sizeof(uintptr_t) >= 8 ? 4503599627370496.0 : 1073741824.0;
    if (value > -kLimit && value < kLimit) { // false for NaN too
        auto whole = static_cast<int64_t>(value);
        bool negativeZero = whole == 0 && std::signbit(value);
        if (static_cast<double>(whole) == value && !negativeZero) {
            Stored stored;
            stored.ref_.setWord((static_cast<uint64_t>(whole) << 1) | kNumberTag);
            return stored;
        }
    }
    return Stored(DataValue::createDouble(value));
}

DataMap::Stored DataMap::Stored::text(const TextBuffer& buffer, std::string_view text)
{
    if constexpr (sizeof(uintptr_t) < 8) {
        // A 32-bit word has no room for a text's offset and length: the value is made now.
        buffer.retain(); // the value's own, released when it goes
        return Stored(DataValue::createBorrowedText(buffer, text));
    }
    auto offset = static_cast<uint64_t>(text.data() - buffer.data());
    Stored stored;
    stored.ref_.setWord((uint64_t(text.size()) << 34) | (offset << 2) | kTextTag);
    return stored;
}

std::string_view DataMap::Stored::inlineText(const TextBuffer& texts) const
{
    uint64_t word = ref_.word();
    return {texts.data() + ((word >> 2) & 0xFFFFFFFFu), static_cast<size_t>(word >> 34)};
}

const DataValuePtr& DataMap::Stored::madeValue(const TextBuffer* texts) const
{
    uintptr_t word = ref_.word();
    if (word & kTagBits) {
        DataValuePtr made;
        if (word & kNumberTag) {
            made = DataValue::createDouble(inlineNumber());
        } else {
            texts->retain(); // the value's own, released when it goes
            made = DataValue::createBorrowedText(*texts, inlineText(*texts));
        }
        // The swap succeeds only if the entry still holds the word read above, so one made value
        // wins and every caller is handed that one through ref_.
        if (ref_.replaceWord(word, made.get())) {
            made.leak(); // the entry holds it now
        }                // else another thread made it first, and this one goes
    }
    return ref_;
}

// Call this only on a Found that is true. The default matters only for a stored object; an inline
// scalar is converted without it.
int32_t DataMap::Found::toInt(int32_t defaultValue) const
{
    if (const DataValue* stored = object()) {
        return stored->toInt(defaultValue);
    }
    if (stored_->isInlineNumber()) {
        return DataValue::intOfDouble(stored_->inlineNumber());
    }
    return DataValue::intOfText(inlineText());
}

double DataMap::Found::toDouble(double defaultValue) const
{
    if (const DataValue* stored = object()) {
        return stored->toDouble(defaultValue);
    }
    if (stored_->isInlineNumber()) {
        return stored_->inlineNumber();
    }
    return DataValue::intOfText(inlineText());
}

std::string DataMap::Found::toString(const std::string& defaultValue) const
{
    if (const DataValue* stored = object()) {
        return stored->toString(defaultValue);
    }
    if (stored_->isInlineNumber()) {
        return DataValue::textOfDouble(stored_->inlineNumber());
    }
    return std::string(inlineText());
}

static_assert(std::endian::native == std::endian::little, "a short key's bytes follow its tag");

void DataMap::Key::makeFar(std::string_view text)
{
    if (text.size() > UINT32_MAX) {
        throw std::length_error("DataMap: key too long");
    }
    // The length and the bytes share one block, whose address serves as the word; its low two bits
    // must be zero to read as the far tag.
    auto* block = static_cast<FarBlock*>(NodePool::allocate(sizeof(FarBlock) + text.size()));
    block->length = static_cast<uint32_t>(text.size());
    std::memcpy(block->bytes(), text.data(), text.size());
    word_ = reinterpret_cast<uint64_t>(block);
}

DataMap::Key& DataMap::Key::operator=(Key&& other) noexcept
{
    if (this != &other) {
        if ((word_ & kTagBits) == kFarTag) {
            releaseFar();
        }
        // Leaves other as the inline empty key, so its destructor does not free the block that
        // moved here.
        word_ = std::exchange(other.word_, kEmptyWord);
    }
    return *this;
}

bool DataMap::Key::equalsLongKey(std::string_view key, const TextBuffer* texts) const
{
    switch (word_ & kTagBits) {
    case kPlaceTag:
        return (word_ >> 34) == key.size() &&
               KeyText::sameBytes(texts->data() + ((word_ >> 2) & 0xFFFFFFFFu), key.data(),
                                  key.size());
    case kFarTag:
        return far()->length == key.size() &&
               KeyText::sameBytes(far()->bytes(), key.data(), key.size());
    default:
        return false;
    }
}

void DataMap::Key::releaseFar() noexcept
{
    // The pool wants the size that was allocated, so it is worked out again from the length stored
    // in the block.
    auto* block = reinterpret_cast<FarBlock*>(word_);
    NodePool::deallocate(block, sizeof(FarBlock) + block->length);
}

void DataMap::compactIfSparse()
{
    size_t holes = entries_.size() - live_;
    // With 20 entries, 10 holes trigger the squeeze and 9 do not. The minimum of 8 spares small
    // maps from being copied for a few holes.
    if (holes < 8 || holes * 2 < entries_.size()) {
        return;
    }
    PooledList<Entry> kept;
    kept.reserve(live_);
    for (Entry& entry : entries_) {
        if (entry.value) {
            kept.emplace_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
    // Moving entries changes their positions, so the old slots are useless. If 16 or fewer entries
    // remain, this drops the table and the map goes back to scanning.
    rebuildIndex();
}

void DataMap::rebuildIndex(size_t room)
{
    size_t wanted = std::max(room, entries_.size());
    if (wanted <= kIndexThreshold) {
        releaseSlots();
        return;
    }
    // The size stays a power of two so that hash & (size - 1) picks a slot. For 17 entries, 32 is
    // less than 34, so the table gets 64 slots; 40 entries get 128.
    size_t capacity = 32;
    while (capacity < wanted * 2) {
        capacity *= 2;
    }
    releaseSlots();
    slots_ = static_cast<uint64_t*>(NodePool::allocate(capacity * sizeof(uint64_t)));
    slotCount_ = static_cast<uint32_t>(capacity);
    std::fill(slots_, slots_ + capacity, kEmptySlot);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].value) {
            // Keys are hashed afresh because a slot keeps only the high half of the hash, while
            // the starting slot comes from the low bits.
            indexInsert(static_cast<uint32_t>(i), KeyText::hash(entries_[i].key.view(texts_)));
        }
    }
}

// Does not look for the key, so the caller must have emptied any older entry for it and made sure
// the table has room.
void DataMap::indexInsert(uint32_t at, uint64_t hash)
{
    size_t mask = slotCount_ - 1;
    size_t slot = hash & mask;
    while (slots_[slot] != kEmptySlot) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = (hash & kTagMask) | at;
}
