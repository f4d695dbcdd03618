// A save of a late game: 40 heroes and a full inventory of 300 items with effects.
#include "engine/base/FileUtil.h"
#include "game/app/SaveStore.h"
#include "game/state/GameDataPool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The pool is one shared instance and each benchmark here calls this, so an empty model is copied
// in first instead of piling another 40 heroes and 300 items on what an earlier benchmark left.
void fillLateGame()
{
    GameDataPool& pool = GameDataPool::getInstance();
    pool.copyData(DataModel());
    for (int h = 0; h < 40; ++h) {
        DataModelPtr hero = DataModel::create();
        hero->setInt(pool.getUniqueHeroID(), "uid");
        hero->setString("paladin", "class");
        // h stays below 40, so the levels run from 60 to 99.
        hero->setInt(60 + h % 40, "level");
        for (const char* stat : {"hp", "base_hp", "attack", "base_attack", "armor", "speed"}) {
            hero->setInt(1000 + h, stat);
        }
        pool.addHero(hero);
    }
    for (int i = 0; i < 300; ++i) {
        DataModelPtr item = DataModel::create();
        item->setString(std::to_string(pool.getUniqueItemID()), "uid");
        item->setString("IT_5_0_2", "name");
        // Rarity repeats every 4 items and type every 7, so the same pair comes back after 28
        // items.
        item->setInt(i % 4, "rarity");
        item->setInt(i % 7, "type");
        item->setDouble(123.5 + i, "mainValue");
        DataModelPtr sub = DataModel::create();
        for (int e = 0; e < 4; ++e) {
            sub->setDouble(e * 1.5, "effect_" + std::to_string(e));
        }
        item->setData(sub, "subEffect");
        pool.addItem(item);
    }
    pool.setInt(123456, "gold");
}

// A constant time for SaveStore, so the clock adds no difference between runs.
int64_t fixedClock()
{
    return 1'000'000;
}

// The trailing slash matters: BM_SavePlainWrite appends its file name directly to the returned
// folder.
std::string benchFolder()
{
    std::string dir = std::filesystem::temp_directory_path() / "sc_bench_save/";
    std::filesystem::create_directories(dir);
    FileUtil::getInstance().setWritablePath(dir);
    return dir;
}

void BM_SaveAtomic(benchmark::State& state)
{
    benchFolder();
    fillLateGame();
    SaveStore store(fixedClock);
    store.setDataLoaded();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.save());
    }
    // Read after the loop, when the last save has left its file; this overload of file_size throws
    // if there is none.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(store.saveFilePath()));
}
BENCHMARK(BM_SaveAtomic)->Unit(benchmark::kMillisecond);

// The same text written in place without fsync: what the atomic write costs on top.
void BM_SavePlainWrite(benchmark::State& state)
{
    std::string dir = benchFolder();
    fillLateGame();
    SaveStore store(fixedClock);
    store.setDataLoaded();
    // One untimed save gives the text to write, so the loop below writes the same bytes as a real
    // save.
    store.save();
    std::string text = FileUtil::getInstance().getStringFromFile(store.saveFilePath());
    for (auto _ : state) {
        // The stream is opened and closed within each iteration, so both are part of the time.
        std::ofstream out(dir + "plain", std::ios::binary | std::ios::trunc);
        out << text;
    }
}
BENCHMARK(BM_SavePlainWrite)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    benchFolder();
    fillLateGame();
    SaveStore store(fixedClock);
    store.setDataLoaded();
    // Gives load() a file to read, outside the timed loop.
    store.save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.load());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
