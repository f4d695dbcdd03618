/*
 * Builds one test item from a request of plain strings and numbers. loadMaster must succeed first:
 * it deciphers the master data and hands it to GameContext and the two data stores, from which
 * make then takes classes, effects and the item itself. make checks the names, seeds the shared
 * random generator, lets ItemDataStore build the item, and overwrites the rolled effects with
 * those the request gives. Errors come back as text in the error argument, and nothing is printed
 * here.
 */
#include "tools/data/TestItemMaker.h"

#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#ifndef SABLECREST_RES_DIR
// Used when the build defines no folder; being relative, it is then looked up from the working
// directory.
#define SABLECREST_RES_DIR "res"
#endif

namespace {

// A name of the list or its index as a number; -1 when it is neither.
int indexOf(const std::string& text, const std::vector<std::string>& names)
{
    // The match is exact and case-sensitive: in the slot list "helm" and "2" both give 2, while
    // "Helm" and "02" give -1.
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i] || text == std::to_string(i)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// "ID=VALUE" of an effect the master data defines; false, with why, otherwise.
bool readEffect(const std::string& text, const char* option, int& id, double& value,
                std::string& error)
{
    size_t equals = text.find('=');
    const char* end = text.data() + text.size();
    // Each number must reach to the end of its part: "6=50" gives id 6 and value 50, while in
    // "6=5x" the second read stops at the x and the text is refused. The search for = is tested
    // first because the pointers after it are built from its position. isfinite is needed since
    // from_chars also reads inf and nan.
    bool read = equals != std::string::npos &&
                std::from_chars(text.data(), text.data() + equals, id).ptr ==
                    text.data() + equals &&
                std::from_chars(text.data() + equals + 1, end, value).ptr == end &&
                std::isfinite(value);
    if (!read) {
        error = std::string(option) + " wants EFFECT_ID=VALUE such as 6=50, not " + text;
        return false;
    }
    if (id <= 0 || !ItemDataStore::getItemEffect(id)) {
        error = std::string(option) + ": no effect " + std::to_string(id) +
                " in the master data (ItemData.ItemEffect)";
        return false;
    }
    return true;
}

bool setEffects(const DataModelPtr& item, const TestItemRequest& request, std::string& error)
{
    int id = 0;
    double value = 0;
    // Left empty, the sub-effect stays as rolled; the same goes for the extras below.
    if (!request.sub.empty()) {
        if (!readEffect(request.sub, "--sub", id, value, error)) {
            return false;
        }
        item->setInt(id, "subEffect");
        item->setDouble(value, "subValue");
    }
    if (request.extras.empty()) {
        return true;
    }
    if (request.extras.size() > 3) {
        error = "--extra: an item has at most 3 extra effects, not " +
                std::to_string(request.extras.size());
        return false;
    }
    // All three pairs are cleared first, so no rolled extra survives beside the given ones. With a
    // single --extra 8=1 the item ends with extra1Effect 8 and extra1Value 1 and has no second or
    // third extra.
    for (int slot = 1; slot <= 3; ++slot) {
        item->remove("extra" + std::to_string(slot) + "Effect");
        item->remove("extra" + std::to_string(slot) + "Value");
    }
    int slot = 0;
    for (const std::string& extra : request.extras) {
        // A failure here can leave the item partly changed; make then drops it and returns null.
        if (!readEffect(extra, "--extra", id, value, error)) {
            return false;
        }
        std::string n = std::to_string(++slot);
        item->setInt(id, "extra" + n + "Effect");
        item->setDouble(value, "extra" + n + "Value");
    }
    return true;
}

} // namespace

const std::vector<std::string>& TestItemMaker::slotNames()
{
    // The position is the type number passed to testCreate, so the order is part of the meaning
    // and must not change.
    static const std::vector<std::string> names = {"weapon", "armor",  "helm",     "boots",
                                                   "glove",  "shield", "accessory"};
    return names;
}

const std::vector<std::string>& TestItemMaker::rarityNames()
{
    // As with the slots, the position is the number passed on: common is 0, legend 3.
    static const std::vector<std::string> names = {"common", "rare", "epic", "legend"};
    return names;
}

std::string TestItemMaker::defaultMasterPath()
{
    std::error_code error;
    // The error_code form keeps a system without /proc from throwing; the fallback below is used
    // instead.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // <build>/tools/data/sablecrest-data
        std::filesystem::path beside = exe.parent_path().parent_path().parent_path() / "res" /
                                       "data" / "data";
        // Three parents up from /b/tools/data/sablecrest-data is /b, which gives /b/res/data/data.
        // A program moved elsewhere does not find it and takes the fallback, whose existence is
        // left for loadMaster to find out.
        if (std::filesystem::exists(beside, error)) {
            return beside.string();
        }
    }
    return std::string(SABLECREST_RES_DIR) + "/data/data";
}

bool TestItemMaker::loadMaster(const std::string& path, const std::string& key,
                               std::string& error)
{
    std::string bytes;
    if (FileUtil::getInstance().readFile(path, bytes) != FileUtil::ReadStatus::Ok) {
        error = "cannot read the master data " + path + " (build the project, or give --master)";
        return false;
    }
    DataModelPtr master = DataSerializer::parseJson(DataEncryption::decrypt(bytes, key));
    if (!master) {
        error = path + " does not decipher to master data (wrong key or damaged file)";
        return false;
    }
    // Reached only with a parsed document, so a failed load leaves the data of an earlier one in
    // place.
    GameContext::getInstance().setMasterData(master);
    CharacterDataStore::initData(master);
    ItemDataStore::initData(master);
    return true;
}

DataModelPtr TestItemMaker::make(const TestItemRequest& request, std::string& error)
{
    int type = indexOf(request.slot, slotNames());
    if (type < 0) {
        error = "--slot: wants one of " + joined(slotNames()) + ", not " + request.slot;
        return nullptr;
    }
    int rarity = indexOf(request.rarity, rarityNames());
    if (rarity < 0) {
        error = "--rarity: wants one of " + joined(rarityNames()) + ", not " + request.rarity;
        return nullptr;
    }
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    // Without loaded master data classes is null, and the request fails with an empty list of
    // names instead of a crash.
    DataModelPtr classes = master ? master->getData("CharacterData.ClassData") : nullptr;
    if (!classes || !classes->getData(request.heroClass)) {
        error = "--class: wants one of " + (classes ? joined(classes->allKeys()) : "") +
                ", not " + request.heroClass;
        return nullptr;
    }
    DataModelPtr hero = DataModel::create();
    hero->setString(request.heroClass, "class");
    hero->setInt(request.level, "level");
    // Seeded right before the build, so that the rolls start from the same point for the same
    // seed, whatever was drawn earlier in the process.
    Random::getInstance().seed(request.seed);
    DataModelPtr item = ItemDataStore::testCreate(rarity, type, hero);
    if (!setEffects(item, request, error)) {
        return nullptr;
    }
    // Computed last, from the item as it ends up after setEffects.
    item->setInt(ItemDataStore::getSortScore(item), "score");
    return item;
}
