#pragma once
// The one record type of the game: a string-keyed map of integers, doubles, strings, arrays
// and nested models, shared by reference count.
//
// Contracts that callers rely on:
// - Keys keep insertion order; storing a different value object under a key moves the key to
//   the end, storing the very object already there changes nothing. The scalar setters always
//   make a new object, so re-setting a scalar always moves its key.
// - Getters take dotted paths ("skill.primary"); setters, remove and the add operations take
//   one plain key. Setter arguments are value first, key second.
// - Nothing fails: an absent key, a path through a non-model or a value of the wrong kind
//   gives the caller's default (or null, or an empty list).
// - get/getData/getArray hand out the stored objects themselves, so changing a nested model
//   obtained from a parent changes the parent.
#include "game/data/DataMap.h"
#include "game/data/DataValue.h"
#include "game/data/RefCount.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DataModel
{
  public:
    static DataModelPtr create();
    // The model parsed from JSON text, or null when the text is empty or not a JSON object.
    static DataModelPtr createWithJson(const std::string& text);

    // JSON text of this model, compact or indented by four blanks.
    std::string serialize(bool pretty = false) const;

    int count() const { return static_cast<int>(map().size()); }
    void clear() { map().clear(); }

    void setInt(int32_t value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setString(std::string value, std::string_view key);
    // Stores the model itself (shared, not copied). A null model is ignored.
    void setData(const DataModelPtr& model, std::string_view key);
    // Stores a new array holding the list's elements (the elements themselves are shared).
    void setArray(const DataArray& list, std::string_view key);
    // Stores a value object as it is (used by the JSON reader and by clone).
    void setValue(DataValuePtr value, std::string_view key);
    void remove(std::string_view key);
    // Makes room for count more keys (a hint for builders; changes nothing visible).
    void reserve(size_t count) { map().reserve(count); }
    // Stores the pending values in order, as setValue one by one would (for builders; texts
    // as for DataMap::appendAll).
    void setValues(DataMap::Pending* first, DataMap::Pending* last,
                   const TextBuffer* texts = nullptr)
    {
        map().appendAll(first, last, texts);
    }

    // The raw value at a dotted path, or null; with plain true the whole argument is one key.
    DataValuePtr get(std::string_view path, bool plain = false) const;
    int32_t getInt(std::string_view path, int32_t defaultValue = 0) const;
    double getDouble(std::string_view path, double defaultValue = 0.0) const;
    std::string getString(std::string_view path, const std::string& defaultValue = "") const;
    DataModelPtr getData(std::string_view path) const;
    // A new list of the array's elements when the value is an array, else an empty list.
    DataArray getArray(std::string_view path) const;
    // True when something is stored at the path.
    bool has(std::string_view path) const { return static_cast<bool>(lookup(path)); }
    // The stored value at a path (with plain true, the whole argument is one key), or null.
    // Touches no reference count, for readers on hot paths; the pointer stays valid only while
    // nothing changes this model or the models on the path.
    const DataValuePtr* find(std::string_view path, bool plain = false) const;

    void addInt(int32_t delta, std::string_view key);
    void addDouble(double delta, std::string_view key);

    std::vector<std::string> allKeys() const;
    // Calls f(key, value) for every entry in order; f must not change this model.
    template <typename F> void forEach(F&& f) const { map().forEach(std::forward<F>(f)); }
    // Calls f(key, DataMap::Found) for every entry in order, making no value for a number or
    // text kept inline (for the writer and clone).
    template <typename F> void forEachStored(F&& f) const
    {
        map().forEachStored(std::forward<F>(f));
    }

    // A deep copy with the same key order; nested models and arrays are copied too. Containers
    // nested deeper than kMaxCloneDepth levels (only a model that contains itself gets there)
    // are shared instead of copied, so the copy always ends.
    DataModelPtr clone() const;
    // A deep copy of one value; a value without a JSON form is returned itself.
    static DataValuePtr cloneValue(const DataValuePtr& value);
    static constexpr int kMaxCloneDepth = 1024;

    // From now on this model reads and writes other's map (both see the same entries).
    void copyData(const DataModel& other);

    DataModel();
    // A model's identity is its map; share one with copyData instead of copying a model.
    DataModel(const DataModel&) = delete;
    DataModel& operator=(const DataModel&) = delete;

    // Sharing (see SharedRef); only models made by create() are ever released.
    void retain() const noexcept { refs_.retain(); }
    static void release(const DataModel* model) noexcept
    {
        if (model->refs_.releaseLast()) {
            destroy(model);
        }
    }

  private:
    static void destroy(const DataModel* model) noexcept;
    DataModelPtr cloneAt(int depth) const;
    // What is stored at a path (see find), making nothing.
    DataMap::Found lookup(std::string_view path, bool plain = false) const;
    static DataValuePtr cloneValueAt(const DataValuePtr& value, int depth);

    // A map that several models read and write (see copyData).
    struct SharedMap
    {
        explicit SharedMap(DataMap&& moved) : map(std::move(moved)) {}

        DataMap map;
        RefCount refs;

        void retain() const noexcept { refs.retain(); }
        static void release(const SharedMap* shared) noexcept;
    };

    // The map to hand to copyData: own_ moves to a block of its own the first time it is
    // shared, so a model that is never shared (nearly all of them) costs one block, not two.
    const SharedRef<SharedMap>& sharedMap() const;
    DataMap& map() const { return shared_ ? shared_->map : own_; }

    mutable DataMap own_;                 // the map while no other model shares it
    mutable SharedRef<SharedMap> shared_; // the map once shared (own_ is then empty)
    RefCount refs_;
    bool inValueBlock_ = false; // made with the value that holds it (see DataValue)
    friend class DataValue;
};
