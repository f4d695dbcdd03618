#include "game/data/DataMap.h"

#include <cstring>
#include <functional>

namespace {

size_t hashKey(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

// The first byte settles most mismatches of equal length ("mainValue", "subEffect") before the
// library compare.
bool sameKey(const std::string& stored, std::string_view key)
{
    return stored.size() == key.size() &&
           (key.empty() ||
            (stored[0] == key[0] && std::memcmp(stored.data(), key.data(), key.size()) == 0));
}

} // namespace

long DataMap::position(std::string_view key) const
{
    return position(key, slots_.empty() ? 0 : hashKey(key));
}

long DataMap::position(std::string_view key, size_t hash) const
{
    if (slots_.empty()) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (sameKey(entry.key, key) && entry.value) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint32_t at = slots_[slot];
        if (at == kEmptySlot) {
            return -1;
        }
        const Entry& entry = entries_[at];
        if (entry.value && sameKey(entry.key, key)) {
            return at;
        }
    }
}

const DataValuePtr* DataMap::find(std::string_view key) const
{
    long at = position(key);
    return at < 0 ? nullptr : &entries_[static_cast<size_t>(at)].value;
}

void DataMap::set(std::string_view key, DataValuePtr value)
{
    if (!value) {
        remove(key);
        return;
    }
    size_t hash = slots_.empty() ? 0 : hashKey(key);
    long at = position(key, hash);
    if (at >= 0) {
        Entry& old = entries_[static_cast<size_t>(at)];
        if (old.value == value) {
            return;
        }
        old.value.reset(); // leaves a hole; the slot index stays valid and skips it
        --live_;
    }
    entries_.push_back(Entry{std::string(key), std::move(value)});
    ++live_;
    if (!slots_.empty() && entries_.size() * 2 <= slots_.size()) {
        indexInsert(static_cast<uint32_t>(entries_.size() - 1), hash);
    } else if (entries_.size() > kIndexThreshold) {
        rebuildIndex();
    }
    compactIfSparse();
}

void DataMap::appendAll(Pending* first, Pending* last)
{
    entries_.reserve(entries_.size() + static_cast<size_t>(last - first));
    for (Pending* pending = first; pending != last; ++pending) {
        if (!pending->value) {
            continue;
        }
        if (!slots_.empty() || entries_.size() >= kIndexThreshold) {
            set(pending->key, std::move(pending->value)); // large maps keep their index
            continue;
        }
        long at = position(pending->key);
        if (at >= 0) {
            entries_[static_cast<size_t>(at)].value.reset(); // a repeated key: leaves a hole
            --live_;
        }
        entries_.push_back(Entry{std::string(pending->key), std::move(pending->value)});
        ++live_;
    }
    compactIfSparse();
}

void DataMap::remove(std::string_view key)
{
    long at = position(key);
    if (at < 0) {
        return;
    }
    entries_[static_cast<size_t>(at)].value.reset();
    --live_;
    compactIfSparse();
}

void DataMap::clear()
{
    entries_.clear();
    slots_.clear();
    live_ = 0;
}

void DataMap::compactIfSparse()
{
    size_t holes = entries_.size() - live_;
    if (holes < 8 || holes * 2 < entries_.size()) {
        return;
    }
    std::vector<Entry, NodeAllocator<Entry>> kept;
    kept.reserve(live_);
    for (Entry& entry : entries_) {
        if (entry.value) {
            kept.push_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
    rebuildIndex();
}

void DataMap::rebuildIndex()
{
    if (entries_.size() <= kIndexThreshold) {
        slots_.clear();
        return;
    }
    size_t capacity = 32;
    while (capacity < entries_.size() * 2) {
        capacity *= 2;
    }
    slots_.assign(capacity, kEmptySlot);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].value) {
            indexInsert(static_cast<uint32_t>(i), hashKey(entries_[i].key));
        }
    }
}

void DataMap::indexInsert(uint32_t at, size_t hash)
{
    size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot] != kEmptySlot) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = at;
}
