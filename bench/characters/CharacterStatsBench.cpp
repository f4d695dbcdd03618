// The battle evaluates getSpeed for every fighter on every frame and getAttack through every
// skill value, with nothing cached: each call walks the seven slots, the buff map and the
// passive skills again. Measured here for a hero with seven items, ten buffs and two passive
// skills, and for a whole frame of 28 such fighters (each of the four stats once per fighter).
#include "game/data/DataModel.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* kMasterData = R"json({
  "CharacterData": {"ClassData": {"paladin": {"id": "paladin", "imageid": "hero"}}},
  "BalanceData": {
    "GrowData": {"hero": {"atup": 8, "dfup": 4, "hpup": 30}},
    "BattleBalance": {"SPEED_BASE_PLAYER": {"value": 10}, "SPEED_BASE_ENEMY": {"value": 100},
                      "SHIELD_GUARD_RATE": {"value": 0.5}},
    "WeaponBalance": {"3": {"atk_rate": 1.0, "sp_rate": 0.9}}
  },
  "SkillData": {
    "paladin": {
      "pa_slash_1": {"id": "pa_slash_1", "name": "sk_slash", "level": 1, "type": 0,
                     "effect": 0, "value_type": 0, "value": 100},
      "pa_haste_1": {"id": "pa_haste_1", "name": "sk_haste", "level": 1, "type": 1,
                     "effect": 12, "value_type": 1, "value": 5},
      "pa_vigor_1": {"id": "pa_vigor_1", "name": "sk_vigor", "level": 1, "type": 1,
                     "effect": 15, "value_type": 1, "value": 40}
    }
  }
})json";

DataModelPtr makeItem(int type, int mainEffect, int subEffect, int extra)
{
    DataModelPtr item = DataModel::create();
    item->setInt(type, "type");
    item->setInt(3, "category");
    item->setInt(mainEffect, "mainEffect");
    item->setDouble(20 + type, "mainValue");
    item->setInt(subEffect, "subEffect");
    item->setDouble(3.5, "subValue");
    item->setInt(extra, "extra1Effect");
    item->setDouble(2.0, "extra1Value");
    item->setInt(63, "extra2Effect");
    item->setDouble(1.0, "extra2Value");
    return item;
}

DataModelPtr makeHero()
{
    DataModelPtr hero = CharacterDataStore::createClass("paladin", 40);
    const int mains[] = {1, 2, 2, 3, 1, 2, 4};
    const int subs[] = {5, 4, 47, 3, 6, 48, 1};
    for (int type = 0; type < CharacterDataStore::kSlotCount; ++type) {
        CharacterDataStore::equipItem(hero, makeItem(type, mains[type], subs[type], 21 + type));
    }
    const int types[] = {1, 3, 5, 6, 8, 9, 11, 12, 15, 19};
    for (int type : types) {
        DataModelPtr buff = DataModel::create();
        buff->setInt(type, "type");
        buff->setDouble(10.0, "value");
        buff->setInt(1, "value_type");
        buff->setInt(1, "level");
        CharUtil::addBuff(hero, type, buff);
    }
    DataModelPtr skills = DataModel::create();
    skills->setString("pa_slash_1", "primary");
    skills->setString("pa_haste_1", "passive_0");
    skills->setString("pa_vigor_1", "passive_1");
    hero->setData(skills, "skill");
    return hero;
}

// The shipped classes hold about 115 skill records each, and passive skills are found by
// walking that map: pad the bench class to that size, the passives in the middle.
void padClassMap(const DataModelPtr& master)
{
    DataModelPtr paladin = master->getData("SkillData.paladin");
    DataModelPtr padded = DataModel::create();
    int filler = 0;
    auto addFiller = [&](int count) {
        for (int i = 0; i < count; ++i, ++filler) {
            DataModelPtr record = DataModel::create();
            std::string id = "pa_filler" + std::to_string(filler) + "_1";
            record->setString(id, "id");
            record->setString("sk_filler" + std::to_string(filler), "name");
            record->setInt(1, "level");
            padded->setData(record, id);
        }
    };
    addFiller(56);
    paladin->forEach(
        [&](const std::string& key, const DataValuePtr& value) { padded->setValue(value, key); });
    addFiller(56);
    master->getData("SkillData")->setData(padded, "paladin");
}

struct World
{
    World()
    {
        master = DataModel::createWithJson(kMasterData);
        padClassMap(master);
        GameContext::getInstance().setMasterData(master);
        CharacterDataStore::initData(master);
        ItemDataStore::initData(master);
        hero = makeHero();
        for (int i = 0; i < 28; ++i) {
            side.push_back(makeHero());
        }
    }

    DataModelPtr master;
    DataModelPtr hero;
    std::vector<DataModelPtr> side;
};

World& world()
{
    static World instance;
    return instance;
}

template <int (*Stat)(const DataModelPtr&)> void statCall(benchmark::State& state)
{
    const DataModelPtr& hero = world().hero;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Stat(hero));
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each fighter of the side asks for these stats once per frame.
constexpr int kStatsPerFighter = 4;

void sideFrame(benchmark::State& state)
{
    const std::vector<DataModelPtr>& side = world().side;
    for (auto _ : state) {
        for (const DataModelPtr& fighter : side) {
            benchmark::DoNotOptimize(CharacterDataStore::getSpeed(fighter));
            benchmark::DoNotOptimize(CharacterDataStore::getAttack(fighter));
            benchmark::DoNotOptimize(CharacterDataStore::getArmor(fighter));
            benchmark::DoNotOptimize(CharacterDataStore::getMaxHP(fighter));
        }
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The frame's time shared out over its stat calls, to set beside the single-call figures.
    state.counters["per_call"] =
        benchmark::Counter(frames * static_cast<double>(side.size() * kStatsPerFighter),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(statCall, CharacterDataStore::getSpeed)->Name("getSpeed");
BENCHMARK_TEMPLATE(statCall, CharacterDataStore::getAttack)->Name("getAttack");
BENCHMARK_TEMPLATE(statCall, CharacterDataStore::getArmor)->Name("getArmor");
BENCHMARK_TEMPLATE(statCall, CharacterDataStore::getMaxHP)->Name("getMaxHP");
BENCHMARK(sideFrame)->Name("sideFrame28");

} // namespace

BENCHMARK_MAIN();
