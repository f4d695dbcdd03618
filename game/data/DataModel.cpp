/*
 * Builds a record on top of DataMap. Setters wrap their argument in a DataValue and store it under
 * one key; getters share one walk along a dotted path and coerce what it ends on, falling back to
 * the caller's default. Both reach the entries through map(), which picks the model's own map or
 * the one it shares since copyData, so the rest of the code need not care which is in use. Copying
 * recurses through models and arrays with a depth limit, and JSON is left to DataSerializer.
 */
#include "game/data/DataModel.h"

#include "game/data/DataSerializer.h"
#include "game/data/NodePool.h"

DataModel::DataModel() = default;

DataModelPtr DataModel::create()
{
    return DataModelPtr::adopt(new (NodePool::allocate(sizeof(DataModel))) DataModel());
}

void DataModel::destroy(const DataModel* model) noexcept
{
    auto* block = const_cast<DataModel*>(model);
    // Read before the destructor runs, since the flag is a member of the object being torn down.
    // It decides who gets the memory back: the value the model was made with, or the pool.
    bool inValueBlock = block->inValueBlock_;
    block->~DataModel();
    if (inValueBlock) {
        DataValue::freeModelHome(block);
    } else {
        NodePool::deallocate(block, sizeof(DataModel));
    }
}

DataModelPtr DataModel::createWithJson(const std::string& text)
{
    return DataSerializer::parseJson(text);
}

std::string DataModel::serialize(bool pretty) const
{
    return DataSerializer::serialize(*this, pretty);
}

void DataModel::setInt(int32_t value, std::string_view key)
{
    map().set(key, DataValue::createInt(value));
}

void DataModel::setDouble(double value, std::string_view key)
{
    // A battle writes its gauges and timers on every frame: when the key is the last one
    // written and its number is this record's alone, the number changes where it is, which
    // is what storing a new one there would give.
    if (const DataValue* last = map().lastObject(key);
        last && last->kind_ == DataValue::Kind::Double && last->refs_.isSole()) {
        // Being the sole holder matters: a value someone got earlier from get() must keep its old
        // number, so a shared one is replaced below instead.
        const_cast<DataValue*>(last)->scalar_.real = value;
        return;
    }
    map().set(key, DataValue::createDouble(value));
}

void DataModel::setString(std::string value, std::string_view key)
{
    map().set(key, DataValue::createString(std::move(value)));
}

void DataModel::setData(const DataModelPtr& model, std::string_view key)
{
    if (!model) {
        return;
    }
    // Each createModel below makes a new value object, so set() could not tell that the same model
    // is being stored again. Comparing the models themselves keeps the key in its place.
    DataMap::Found existing = map().findStored(key);
    const DataValue* stored = existing ? existing.object() : nullptr;
    if (stored && stored->modelValue() == model) {
        return; // the very model already stored: nothing moves
    }
    map().set(key, DataValue::createModel(model));
}

void DataModel::setArray(const DataArray& list, std::string_view key)
{
    map().set(key, DataValue::createArray(list));
}

void DataModel::setValue(DataValuePtr value, std::string_view key)
{
    map().set(key, std::move(value));
}

void DataModel::remove(std::string_view key)
{
    map().remove(key);
}

const DataValuePtr* DataModel::find(std::string_view path, bool plain) const
{
    DataMap::Found found = lookup(path, plain);
    // value() turns an inline number or text into an object kept in the entry, so the pointer
    // refers into the map and not to a temporary.
    return found ? &found.value() : nullptr;
}

DataMap::Found DataModel::lookup(std::string_view path, bool plain) const
{
    if (plain) {
        return map().findStored(path);
    }
    // An empty path finds nothing, whereas a plain lookup above still searches for the empty key.
    if (path.empty()) {
        return {};
    }
    const DataModel* model = this;
    const char* start = path.data();
    const char* end = start + path.size();
    while (true) {
        // Path segments are a few bytes long: a plain scan beats a call to memchr.
        const char* dot = start;
        while (dot != end && *dot != '.') {
            ++dot;
        }
        DataMap::Found found =
            model->map().findStored(std::string_view(start, static_cast<size_t>(dot - start)));
        // For "a.b" the first round finds "a" and goes on, the second finds "b" and returns it;
        // "a." stops at "a". A missing segment returns the empty Found at once.
        if (!found || dot == end || dot + 1 == end) {
            return found; // a trailing dot ends the path like no dot at all
        }
        const DataValue* value = found.object();
        // An inline scalar has no object and so cannot be stepped into. The raw pointer is enough
        // because the parent's entry keeps the nested model alive during the walk.
        const DataModel* nested = value ? value->modelValue().get() : nullptr;
        if (!nested) {
            return {};
        }
        model = nested;
        start = dot + 1;
    }
}

DataValuePtr DataModel::get(std::string_view path, bool plain) const
{
    const DataValuePtr* found = find(path, plain);
    // Copies the reference, so the caller's value outlives later changes to the map, unlike the
    // pointer from find().
    return found ? *found : nullptr;
}

int32_t DataModel::getInt(std::string_view path, int32_t defaultValue) const
{
    DataMap::Found found = lookup(path);
    return found ? found.toInt(defaultValue) : defaultValue;
}

double DataModel::getDouble(std::string_view path, double defaultValue) const
{
    DataMap::Found found = lookup(path);
    return found ? found.toDouble(defaultValue) : defaultValue;
}

std::string DataModel::getString(std::string_view path, const std::string& defaultValue) const
{
    DataMap::Found found = lookup(path);
    return found ? found.toString(defaultValue) : defaultValue;
}

DataModelPtr DataModel::getData(std::string_view path) const
{
    DataMap::Found found = lookup(path);
    const DataValue* value = found ? found.object() : nullptr;
    return value ? value->modelValue() : nullptr;
}

DataArray DataModel::getArray(std::string_view path) const
{
    DataMap::Found found = lookup(path);
    const DataValue* value = found ? found.object() : nullptr;
    return value ? value->arrayValue() : DataArray{};
}

void DataModel::addInt(int32_t delta, std::string_view key)
{
    // Wraps like the 32-bit arithmetic it stands for instead of overflowing undefinedly.
    uint32_t sum = static_cast<uint32_t>(getInt(key, 0)) + static_cast<uint32_t>(delta);
    // An absent key counts from 0. At the top of the range, 2147483647 plus 1 wraps to
    // -2147483648.
    setInt(static_cast<int32_t>(sum), key);
}

void DataModel::addDouble(double delta, std::string_view key)
{
    setDouble(getDouble(key, 0) + delta, key);
}

std::vector<std::string> DataModel::allKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(map().size());
    map().forEachKey([&](std::string_view key) { keys.emplace_back(key); });
    return keys;
}

DataModelPtr DataModel::clone() const
{
    return cloneAt(0);
}

DataModelPtr DataModel::cloneAt(int depth) const
{
    // The copy starts with a map of its own, even when this model shares its map with others.
    DataModelPtr copy = create();
    map().forEachStored([&](std::string_view key, DataMap::Found found) {
        const DataMap::Stored& stored = found.stored();
        if (stored.isInlineNumber()) {
            copy->map().set(key, DataMap::Stored::number(stored.inlineNumber()));
        } else if (stored.isInlineText()) {
            // An inline text is only a place in the buffer held by the source map, which the copy
            // does not hold, so the text becomes a value of its own.
            copy->setValue(DataValue::createText(found.inlineText()), key);
        } else {
            // Entries sit one level below their model. For a model that contains itself the depth
            // grows by one each round, until at 1024 the original value is stored and the
            // recursion ends.
            copy->setValue(cloneValueAt(found.value(), depth + 1), key);
        }
    });
    return copy;
}

DataValuePtr DataModel::cloneValue(const DataValuePtr& value)
{
    return cloneValueAt(value, 0);
}

DataValuePtr DataModel::cloneValueAt(const DataValuePtr& value, int depth)
{
    if (!value) {
        return value;
    }
    switch (value->kind()) {
    case DataValue::Kind::Integer:
        return DataValue::createInt(value->intValue());
    case DataValue::Kind::Double:
        return DataValue::createDouble(value->doubleValue());
    case DataValue::Kind::String:
        return DataValue::createText(value->stringView());
    case DataValue::Kind::Array: {
        if (depth >= kMaxCloneDepth) {
            break;
        }
        DataArray copy;
        copy.reserve(value->arrayValue().size());
        for (const DataValuePtr& element : value->arrayValue()) {
            copy.push_back(cloneValueAt(element, depth + 1));
        }
        return DataValue::createArray(std::move(copy));
    }
    case DataValue::Kind::Model:
        if (depth >= kMaxCloneDepth) {
            break;
        }
        // Passes depth unchanged because cloneAt adds the level for its entries; array elements
        // get theirs in the loop above.
        return DataValue::createModel(value->modelValue()->cloneAt(depth));
    case DataValue::Kind::Object:
        break;
    }
    // Reached by Object values and by containers at the depth limit: the original is shared, not
    // copied.
    return value;
}

void DataModel::SharedMap::release(const SharedMap* shared) noexcept
{
    if (shared->refs.releaseLast()) {
        auto* block = const_cast<SharedMap*>(shared);
        block->~SharedMap();
        NodePool::deallocate(block, sizeof(SharedMap));
    }
}

// Const, yet it moves the entries: a DataMap reference taken from map() before the first call
// names the emptied own_ afterwards.
const SharedRef<DataModel::SharedMap>& DataModel::sharedMap() const
{
    if (!shared_) {
        auto* shared = new (NodePool::allocate(sizeof(SharedMap))) SharedMap(std::move(own_));
        own_.clear();
        shared_ = SharedRef<SharedMap>::adopt(shared);
    }
    return shared_;
}

void DataModel::copyData(const DataModel& other)
{
    // Covers a model given itself as well as two that already share a map.
    if (&map() == &other.map()) {
        return;
    }
    SharedRef<SharedMap> shared = other.sharedMap(); // held before our own map is let go
    // other may be a record nested in the map let go here or in the next line, and may die with
    // it, so it must not be read from here on. Models that shared our former map keep it.
    shared_ = std::move(shared);
    own_.clear();
}
