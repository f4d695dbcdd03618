// The battle's speed, printed with its goals (a benchmark program, not a test):
//   1. a whole 20-floor dungeon played headless without views, by a party that played the
//      dungeons before it: simulated seconds per wall second (goal at least 300x);
//   2. the logic of one battle frame with 28 fighters (14 a side), no views (goal under 50 us);
//   3. the same battle with its views drawn by the GL renderer under the offscreen video
//      driver: the engine's own CPU time per frame (the logic, the actions of the views and the
//      walk over the scene that queues its quads) and, for information, the whole frame up to
//      the finished picture, which on this machine is drawn by a software rasteriser and so
//      depends on the cores more than on us.
//
// Run: build/bench/battle/bench_battle [--dungeon ID] [--frames N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleViewPresenter.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameDataPool.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ProgressLine.h"
#include "tools/sim/DungeonSimulator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The first dungeon of 20 floors of the content.
std::string twentyFloorDungeon()
{
    for (const DataModelPtr& dungeon : StageDataStore::getDungeonAll()) {
        if (dungeon->getInt("floor") == 20) {
            return dungeon->getString("id");
        }
    }
    return "";
}

// A battle of 14 against 14 on a mid floor of the dungeon: the party and ten carried minions
// (copies of the first hero) against a floor made to field fourteen enemies. Everybody gets
// so many hit points that nobody falls while it is measured.
std::shared_ptr<BattleScene> startCrowdedBattle(const std::string& dungeonId)
{
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setString(dungeonId, "dg_id");
    pool.setInt(10, "dg_floor");
    DataModelPtr dungeon = StageDataStore::getDungeonInfo(dungeonId);
    dungeon->setInt(14, "en_min");
    dungeon->setInt(14, "en_max");
    std::vector<DataModelPtr> party = pool.getCurrentParty();
    DataModelPtr minions = DataModel::create();
    for (int i = 0; int(party.size()) + i < 14; ++i) {
        DataModelPtr minion = party.front()->clone();
        minion->setInt(1, "is_minion");
        minion->setInt(0, "is_hero");
        minion->setInt(900000 + i, "uid");
        minions->setData(minion, "bench_minion_" + std::to_string(i));
    }
    pool.setData(minions, "battle_minion");
    Director& engine = Director::getInstance();
    ScenePtr scene = BattleScene::createScene(true);
    engine.replaceScene(scene);
    engine.stepFrame(kFrame);
    std::shared_ptr<BattleScene> battle = BattleScene::fromScene(engine.getRunningScene());
    if (!battle) {
        return nullptr;
    }
    for (const auto* side : {&battle->getPlayers(), &battle->getEnemies()}) {
        for (const DataModelPtr& fighter : *side) {
            fighter->setInt(100000000, "hp");
        }
    }
    return battle;
}

void printFigure(const char* what, double value, const char* unit, const char* goal, bool met)
{
    std::printf("%-58s %10.2f %-4s %s%s\n", what, value, unit, goal,
                goal[0] ? (met ? "  ok" : "  MISSED") : "");
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dungeonId;
    int frames = 6000;
    CommandLine cli("bench_battle",
                    "Prints the battle's speed with its goals: a whole dungeon headless, the "
                    "logic of a 28-fighter frame, and that frame drawn by the GL renderer.");
    cli.app().add_option("--dungeon", dungeonId,
                         "id of the dungeon played whole (default: the first of 20 floors)");
    cli.app()
        .add_option("--frames", frames, "frames of each per-frame measurement")
        ->check(CommandLine::inRange(60, 10000000));
    if (auto status = cli.parse(argc, argv)) {
        return *status;
    }

    // 1. A whole dungeon, headless, no views, played by a party that has played the dungeons
    //    before it (each once, from a new game), so that the run goes down all its floors.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("sablecrest-bench-battle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    setenv("SABLECREST_DATA_DIR", scratch.c_str(), 1);
    SimOptions options;
    options.dungeon = "1";
    options.quiet = true;
    DungeonSimulator simulator;
    std::string error;
    if (!simulator.init(options, error)) {
        std::fprintf(stderr, "bench_battle: %s\n", error.c_str());
        return 1;
    }
    if (dungeonId.empty()) {
        dungeonId = twentyFloorDungeon();
    }
    ProgressLine quiet("bench_battle", true);
    std::string save = (scratch / "data").string();
    for (const DataModelPtr& before : StageDataStore::getDungeonAll()) {
        std::string id = before->getString("id");
        if (id == dungeonId) {
            break;
        }
        options.dungeon = id;
        options.save = options.dungeon == "1" ? "" : save;
        if (!simulator.init(options, error)) {
            break;
        }
        SimResult warm = simulator.run(quiet);
        std::printf("  party's way there: dungeon %s %s\n", id.c_str(),
                    warm.cleared ? "cleared" : "not cleared");
    }
    options.dungeon = dungeonId;
    options.save = dungeonId == "1" ? "" : save;
    if (dungeonId.empty() || !simulator.init(options, error)) {
        std::fprintf(stderr, "bench_battle: no dungeon of 20 floors (%s)\n", error.c_str());
        return 1;
    }
    SimResult run = simulator.run(quiet);
    std::printf("dungeon %s (%d floors), one run: %.0f s simulated, %s, %d continues\n",
                dungeonId.c_str(), run.floorCount, run.simSeconds,
                run.cleared ? "cleared" : "not cleared", run.runList.front().continues);
    printFigure("headless dungeon: simulated seconds per wall second", run.getSpeedRatio(), "x",
                "goal >= 300x", run.getSpeedRatio() >= 300);

    // 2. One battle frame with 28 fighters, logic only.
    Director& engine = Director::getInstance();
    BattlePresenter::setFactory(nullptr);
    std::shared_ptr<BattleScene> battle = startCrowdedBattle(dungeonId);
    if (!battle) {
        std::fprintf(stderr, "bench_battle: the crowded battle did not start\n");
        return 1;
    }
    size_t fighters = battle->getPlayers().size() + battle->getEnemies().size();
    for (int i = 0; i < 120; ++i) {
        engine.stepFrame(kFrame);
    }
    double start = wallSeconds();
    for (int i = 0; i < frames; ++i) {
        engine.stepFrame(kFrame);
    }
    double logicMicros = (wallSeconds() - start) / frames * 1e6;
    std::printf("battle of %zu fighters, %d frames (%.0f s of battle), state %u\n", fighters,
                frames, frames * kFrame, battle->getBattleState());
    printFigure("logic of one battle frame, 28 fighters, no views", logicMicros, "us",
                "goal < 50 us", logicMicros < 50);

    // 3. The same battle with its views, drawn by the GL renderer.
    BattlePresenter::setFactory(
        [](BattleScene& scene) { return std::make_unique<BattleViewPresenter>(&scene); });
    auto renderer = Renderer::createOffscreen(640, 1136, RenderBackend::OpenGL);
    if (!renderer || renderer->isSoftware()) {
        std::printf("drawn battle: no GL renderer here, skipped\n");
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        return 0;
    }
    renderer->setLayout(&engine.getScreenLayout());
    engine.getScreenLayout().setPixelSize(640, 1136);
    battle = startCrowdedBattle(dungeonId);
    engine.setRenderer(renderer.get());
    engine.setDrawEnabled(false);
    int drawnFrames = std::max(60, frames / 10);
    double engineCpu = 0;
    double whole = 0;
    size_t batches = 0;
    for (int i = -60; i < drawnFrames; ++i) {
        double wall0 = wallSeconds();
        double cpu0 = threadSeconds();
        engine.stepFrame(kFrame);
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        if (const ScenePtr& root = engine.getRootScene()) {
            root->visit(*renderer, DrawState());
        }
        double cpu1 = threadSeconds();
        renderer->endFrame();
        renderer->finish();
        double wall1 = wallSeconds();
        if (i >= 0) {
            engineCpu += cpu1 - cpu0;
            whole += wall1 - wall0;
            batches += renderer->getLastBatchCount();
        }
    }
    engine.setRenderer(nullptr);
    std::printf("drawn with %s, %d frames, %.1f draw batches a frame\n",
                renderer->getDriverName().c_str(), drawnFrames,
                static_cast<double>(batches) / drawnFrames);
    double engineMillis = engineCpu / drawnFrames * 1e3;
    printFigure("engine CPU per drawn battle frame, 28 fighters, effects", engineMillis, "ms",
                "goal < 16.7 ms (a frame at 60 fps)", engineMillis < 1000.0 / 60);
    printFigure("whole drawn frame, for information (SDL and rasteriser in)",
                whole / drawnFrames * 1e3, "ms", "", true);
    BattlePresenter::setFactory(nullptr);
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
