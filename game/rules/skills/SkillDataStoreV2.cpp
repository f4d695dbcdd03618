// Finding skill records, slots, learning, skill points and the passive queries.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "game/data/KeyText.h"
#include "game/rules/RuleMath.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/characters/MasterDataWatch.h"
#include "game/rules/skills/PassiveSkills.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/state/GameContext.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The stored model "SkillData.<cls>", or null; no reference count is touched.
const DataModelPtr* lookUpClassMap(const DataModel& master, std::string_view cls)
{
    const DataValuePtr* skills = master.find("SkillData");
    const DataValuePtr* map =
        skills && (*skills)->isModel() ? (*skills)->modelValue()->find(cls) : nullptr;
    return map && (*map)->isModel() ? &(*map)->modelValue() : nullptr;
}

// One class's map of skill records and the index of its records by name and level, which the
// level look-ups (every frame of a battle, for each charged skill) answer from instead of walking
// the map. The index is built on the first level look-up and again when the map's size changes.
struct ClassSkills
{
    std::string name;
    DataModelPtr map;
    int indexedCount = -1;
    // Records by "name", then by "level" (the first record of the map wins, as a walk would).
    std::unordered_map<std::string, std::vector<DataModelPtr>> levels;

    const std::unordered_map<std::string, std::vector<DataModelPtr>>& index()
    {
        if (indexedCount == map->count()) {
            return levels;
        }
        levels.clear();
        map->forEach([this](std::string_view, const DataValuePtr& value) {
            if (!value->isModel()) {
                return;
            }
            const DataModelPtr& record = value->modelValue();
            int level = record->getInt("level");
            if (level < 0 || level > SkillDataStoreV2::kMaxIndexedLevel) {
                return;
            }
            std::vector<DataModelPtr>& byLevel = levels[record->getString("name")];
            if (byLevel.size() <= static_cast<size_t>(level)) {
                byLevel.resize(static_cast<size_t>(level) + 1);
            }
            if (!byLevel[static_cast<size_t>(level)]) {
                byLevel[static_cast<size_t>(level)] = record;
            }
        });
        indexedCount = map->count();
        return levels;
    }
};

// The class maps found so far in the master data GameContext holds. The master data is only
// ever replaced whole, so a class map found once stays the one to read until the document
// changes (the watch then empties the list). A class without a map is looked up again each
// time, so a map added later is found. The maps are held shared: a map can never be freed
// while it is listed.
struct ClassMapCache
{
    MasterDataWatch watch;
    std::vector<std::unique_ptr<ClassSkills>> classes;
};

// The class entry of cls, or null. Good until the master data changes.
ClassSkills* findClassSkills(std::string_view cls)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    if (!master || cls.empty()) {
        return nullptr;
    }
    static ClassMapCache cache;
    if (cache.watch.changed()) {
        cache.classes.clear();
    }
    for (const auto& entry : cache.classes) {
        if (KeyText::equals(entry->name, cls)) {
            return entry.get();
        }
    }
    const DataModelPtr* found = lookUpClassMap(*master, cls);
    if (!found) {
        return nullptr;
    }
    auto entry = std::make_unique<ClassSkills>();
    entry->name = std::string(cls);
    entry->map = *found;
    cache.classes.push_back(std::move(entry));
    return cache.classes.back().get();
}

// The class map of cls, or null. The pointer is good until the next look-up.
const DataModelPtr* findClassMap(std::string_view cls)
{
    ClassSkills* entry = findClassSkills(cls);
    return entry ? &entry->map : nullptr;
}

DataModelPtr getClassMap(std::string_view cls)
{
    const DataModelPtr* map = findClassMap(cls);
    return map ? *map : nullptr;
}

// The nested model stored under one plain key (ids may hold any character).
DataModelPtr getEntry(const DataModelPtr& map, const std::string& key)
{
    if (!map || key.empty()) {
        return nullptr;
    }
    DataValuePtr value = map->get(key, true);
    return value && value->isModel() ? value->modelValue() : nullptr;
}

std::string getHeroClass(const DataModelPtr& hero)
{
    return hero ? hero->getString("class") : std::string();
}

// The record held by a slot path ("skill.passive_0"), resolved in the hero's class.
DataModelPtr getSlotSkill(const DataModelPtr& hero, const char* slotKey)
{
    if (!hero) {
        return nullptr;
    }
    std::string id = hero->getString(slotKey);
    if (id.empty()) {
        return nullptr;
    }
    return SkillDataStoreV2::getSkill(getHeroClass(hero), id);
}

DataModelPtr getOrCreateSlotMap(const DataModelPtr& hero)
{
    DataModelPtr slots = hero->getData("skill");
    if (!slots) {
        slots = DataModel::create();
        hero->setData(slots, "skill");
    }
    return slots;
}

// A record whose "id" reads as id.
bool hasId(const DataValuePtr& value, std::string_view id)
{
    return value->isModel() &&
           SkillDataStoreV2::idMatches(value->modelValue()->find("id", true), id);
}

DataModelPtr findSkillIn(const DataModelPtr& map, std::string_view id)
{
    const DataModelPtr* found = SkillDataStoreV2::findSkillRecord(map.get(), id);
    return found ? *found : nullptr;
}

constexpr const char* kPassiveSlots[] = {"skill.passive_0", "skill.passive_1"};

} // namespace

// The text the value reads as, without a copy when it holds text already.
bool SkillDataStoreV2::idMatches(const DataValuePtr* idValue, std::string_view id)
{
    if (!idValue) {
        return id.empty();
    }
    if ((*idValue)->isString()) {
        return KeyText::equals((*idValue)->stringValue(), id);
    }
    return (*idValue)->toString("") == id;
}

const DataModel* SkillDataStoreV2::getClassSkillMap(std::string_view cls)
{
    const DataModelPtr* map = findClassMap(cls);
    return map ? map->get() : nullptr;
}

// Records are keyed by their id, so the entry under that key is the answer whenever its "id"
// agrees; the walk only serves maps keyed otherwise. The stat rules resolve the passive skills
// on every call, and a class holds about a hundred records.
const DataModelPtr* SkillDataStoreV2::findSkillRecord(const DataModel* classMap,
                                                      std::string_view id)
{
    if (!classMap || id.empty()) {
        return nullptr;
    }
    const DataValuePtr* keyed = classMap->find(id, true);
    if (keyed && hasId(*keyed, id)) {
        return &(*keyed)->modelValue();
    }
    const DataModelPtr* found = nullptr;
    classMap->forEach([&](std::string_view, const DataValuePtr& value) {
        if (!found && hasId(value, id)) {
            found = &value->modelValue();
        }
    });
    return found;
}

DataModelPtr SkillDataStoreV2::getSkill(const std::string& cls, const std::string& id)
{
    return findSkillIn(getClassMap(cls), id);
}

DataModelPtr SkillDataStoreV2::getSkill(const std::string& id)
{
    for (const std::string& cls : CharacterDataStore::getClassIdList()) {
        if (DataModelPtr found = getEntry(getClassMap(cls), id)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<DataModelPtr> SkillDataStoreV2::getBaseSkillList(const std::string& cls, int type)
{
    std::vector<DataModelPtr> list;
    DataModelPtr map = getClassMap(cls);
    if (!map) {
        return list;
    }
    map->forEach([&](std::string_view, const DataValuePtr& value) {
        if (!value->isModel()) {
            return;
        }
        const DataModelPtr& record = value->modelValue();
        if (record->getInt("level") == 1 && (type == -1 || record->getInt("type") == type)) {
            list.push_back(record);
        }
    });
    return list;
}

DataModelPtr SkillDataStoreV2::getSkillLevel(const std::string& cls, const DataModelPtr& skill,
                                             int level)
{
    ClassSkills* entry = findClassSkills(cls);
    if (!entry || !skill) {
        return nullptr;
    }
    const auto& index = entry->index();
    auto byName = index.find(skill->getString("name"));
    if (byName == index.end() || level < 0 ||
        static_cast<size_t>(level) >= byName->second.size()) {
        return nullptr;
    }
    return byName->second[static_cast<size_t>(level)];
}

bool SkillDataStoreV2::isEqualSkill(const DataModelPtr& a, const DataModelPtr& b)
{
    return a && b && a->getString("name") == b->getString("name");
}

std::vector<std::string> SkillDataStoreV2::getSkillSlotKey()
{
    return {"skill.primary", "skill.super_0", "skill.passive_0", "skill.passive_1"};
}

int SkillDataStoreV2::slotKeyToSkillType(const std::string& slot)
{
    if (slot.find(".passive") != std::string::npos) {
        return kTypePassive;
    }
    if (slot.find(".super") != std::string::npos) {
        return kTypeSuper;
    }
    if (slot.find(".primary") != std::string::npos) {
        return kTypePrimary;
    }
    return -1;
}

std::string SkillDataStoreV2::getSkillTypeName(const std::string& slot)
{
    switch (slotKeyToSkillType(slot)) {
    case kTypePassive:
        return GameContext::getInstance().getLanguage("SKTYPE_PAS");
    case kTypeSuper:
        return GameContext::getInstance().getLanguage("SKTYPE_SUP");
    case kTypePrimary:
        return GameContext::getInstance().getLanguage("SKTYPE_PRI");
    default:
        return slot;
    }
}

void SkillDataStoreV2::setPrimarySkill(const DataModelPtr& hero, const DataModelPtr& skill)
{
    if (!hero || !skill) {
        return;
    }
    getOrCreateSlotMap(hero)->setString(skill->getString("id"), "primary");
}

void SkillDataStoreV2::setSuperSkill(const DataModelPtr& hero, const DataModelPtr& skill, int index)
{
    if (!hero || !skill || index < 0) {
        return;
    }
    getOrCreateSlotMap(hero)->setString(skill->getString("id"), "super_" + std::to_string(index));
}

void SkillDataStoreV2::setPassiveSkill(const DataModelPtr& hero, const DataModelPtr& skill,
                                       int index)
{
    if (!hero || !skill || index < 0 || index > 1) {
        return;
    }
    DataModelPtr slots = getOrCreateSlotMap(hero);
    for (int i = 0; i < 2; ++i) {
        if (isEqualSkill(getSlotSkill(hero, kPassiveSlots[i]), skill)) {
            slots->setString("", "passive_" + std::to_string(i));
        }
    }
    slots->setString(skill->getString("id"), "passive_" + std::to_string(index));
}

DataModelPtr SkillDataStoreV2::addSkillLevel(const DataModelPtr& hero, const DataModelPtr& skill)
{
    if (!hero) {
        return nullptr;
    }
    std::string cls = getHeroClass(hero);
    DataModelPtr base = getSkillLevel(cls, skill, 1);
    if (!base) {
        return nullptr;
    }
    std::string baseId = base->getString("id");
    DataModelPtr learned = base->clone();
    learned->setInt(SkillDataStore::getCustomLevel(hero, baseId), "level");
    // A refused raise (maximum reached, too few points) yields nothing, so that the caller
    // does not place and announce a level that was never bought.
    if (!SkillDataStore::addCustomLevel(learned, hero, false)) {
        return nullptr;
    }
    return getSkillLevel(cls, skill, SkillDataStore::getCustomLevel(hero, baseId));
}

namespace {

// The points one level pays: levels come in steps of SKILL_GET_N, the first step pays 1 a
// level and step k pays (k - 1) * SKILL_GET_ADD, clamped to the 32-bit range.
struct SkillPointSteps
{
    float n;
    int add;

    static SkillPointSteps fromBalance()
    {
        GameContext& context = GameContext::getInstance();
        return {context.getGameBalanceValue("SKILL_GET_N"),
                RuleMath::truncate(context.getGameBalanceValue("SKILL_GET_ADD"))};
    }
    // The quotient stays in single precision on purpose: at level 21 with a step of 10 it
    // lies just below 2.1, so adding 0.9 stays below 3 and the level still counts as step 2.
    int step(int64_t level) const
    {
        float quotient = static_cast<float>(level) / n;
        return RuleMath::truncate(static_cast<double>(quotient) + 0.9);
    }
    int pointsOfStep(int s) const
    {
        return s > 1 ? RuleMath::add(static_cast<int64_t>(s - 1) * add, 0) : 1;
    }
};

} // namespace

int SkillDataStoreV2::getSkillPointAdd(int level)
{
    SkillPointSteps steps = SkillPointSteps::fromBalance();
    if (!(steps.n > 0.0f)) {
        return 1; // without a step length every level gives the first step's single point
    }
    return steps.pointsOfStep(steps.step(level));
}

int SkillDataStoreV2::getSkillPointTotal(int level)
{
    SkillPointSteps steps = SkillPointSteps::fromBalance();
    if (!(steps.n > 0.0f)) {
        return std::max(0, level - 1);
    }
    // Summed a run of equal steps at a time (steps never fall as levels rise), so a level of
    // two billion from an edited save costs a few thousand look-ups, not two billion.
    int64_t total = 0;
    for (int64_t first = 2; first <= level;) {
        int s = steps.step(first);
        if (s > 1 && steps.add == 0) {
            break; // every later level pays nothing
        }
        int64_t last = first;
        for (int64_t high = level; last < high;) {
            int64_t mid = last + (high - last + 1) / 2;
            if (steps.step(mid) == s) {
                last = mid;
            } else {
                high = mid - 1;
            }
        }
        total = RuleMath::add(total, (last - first + 1) * steps.pointsOfStep(s));
        if (total == INT32_MAX || total == INT32_MIN) {
            break;
        }
        first = last + 1;
    }
    return static_cast<int>(total);
}

void SkillDataStoreV2::resetCustomV2(const DataModelPtr& hero)
{
    if (!hero || !hero->getData("custom")) {
        return;
    }
    hero->remove("custom");
    hero->remove("skill");
    hero->setInt(getSkillPointTotal(hero->getInt("level")), "skill_point");
}

std::vector<DataModelPtr> SkillDataStoreV2::getAllPassiveSkill(const DataModelPtr& hero)
{
    return PassiveSkills::of(hero.get()).toList();
}

std::vector<DataModelPtr> SkillDataStoreV2::getAllPassiveSkill(const DataModelPtr& slots,
                                                               std::string_view cls)
{
    return PassiveSkills::of(slots.get(), cls).toList();
}

std::vector<DataModelPtr> SkillDataStoreV2::getActiveSuperSkill(const DataModelPtr& hero)
{
    std::vector<DataModelPtr> list;
    if (DataModelPtr skill = getSlotSkill(hero, "skill.super_0")) {
        list.push_back(skill->clone());
    }
    return list;
}

std::vector<DataModelPtr> SkillDataStoreV2::getBattleEndSkill(const DataModelPtr& hero)
{
    std::vector<DataModelPtr> list;
    for (DataModelPtr& skill : getAllPassiveSkill(hero)) {
        if (skill->getInt("effect") == 8) {
            list.push_back(std::move(skill));
        }
    }
    return list;
}

std::vector<DataModelPtr> SkillDataStoreV2::getSubSkillList(const DataModelPtr& hero,
                                                            const DataModelPtr& skill)
{
    std::vector<DataModelPtr> list;
    if (!skill) {
        return list;
    }
    DataModelPtr map = getClassMap(getHeroClass(hero));
    for (const char* key : {"sub1", "sub2", "sub3", "sub4"}) {
        if (DataModelPtr sub = getEntry(map, skill->getString(key))) {
            list.push_back(std::move(sub));
        }
    }
    return list;
}

bool SkillDataStoreV2::isChaseAttack(const DataModelPtr& skill)
{
    return skill && skill->getInt("is_chase") == 1;
}
