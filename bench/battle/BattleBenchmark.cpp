// The battle's speed, printed with its goals (a benchmark program, not a test):
//   1. a whole 20-floor dungeon played headless without views, by a party that played the
//      dungeons before it: simulated seconds per wall second (goal at least 300x);
//   2. the simulator on dungeon 5 (--runs runs from that party): simulated seconds per wall
//      second with one job (goal at least 10,000x) and with one job per core, and the speed-up
//      of the jobs over one job, measured one after the other in this run (goal with 8 jobs or
//      more: at least 6x);
//   3. the logic of one battle frame of a late-game party (4 heroes of level 90 in legendary
//      gear of their level, every skill slot filled) against 10 enemies, and with 14 a side
//      (the party and 10 carried copies against 14 enemies); no views (goal under 50 us);
//   4. the 28-fighter battle with its views drawn by the GL renderer under the offscreen video
//      driver: the engine's own CPU time per frame (the logic, the actions of the views and the
//      walk over the scene that queues its quads) and, for information, the whole frame up to
//      the finished picture, which on this machine is drawn by a software rasteriser and so
//      depends on the cores more than on us.
//
// Run: build/bench/battle/bench_battle [--dungeon ID] [--frames N] [--runs N]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleScene.h"
#include "game/app/GameDirector.h"
#include "game/battle/BattleViewPresenter.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameDataPool.h"
#include "common/CommandLine.h"
#include "common/ProgressLine.h"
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

// A late-game party in the save: four heroes of the first four classes at level 90, each in
// legendary gear rolled at its level for every slot (worn as the equipment screen's button
// chooses) and with every skill slot holding a skill of its class.
void makeLateGameParty()
{
    constexpr int kLevel = 90;
    constexpr int kLegend = 3;
    GameDataPool& pool = GameDataPool::getInstance();
    std::vector<std::string> classes = CharacterDataStore::getClassIdList();
    for (int slot = 0; slot < GameDataPool::kPartySize && slot < int(classes.size()); ++slot) {
        const std::string& cls = classes[static_cast<size_t>(slot)];
        DataModelPtr hero = CharacterDataStore::createClass(cls, kLevel);
        pool.addHero(hero);
        pool.setPartyHero(std::to_string(hero->getInt("uid")), slot);
        for (int type : ItemDataStore::getEquipTypes()) {
            if (DataModelPtr item = ItemDataStore::itemCreateDetail(
                    kLevel, kLegend, type, CharacterDataStore::getEquipCategory(cls))) {
                pool.addItem(item);
            }
        }
        CharacterDataStore::setSaikyoEquipment(hero);
        using V2 = SkillDataStoreV2;
        std::vector<DataModelPtr> primary = V2::getBaseSkillList(cls, V2::kTypePrimary);
        std::vector<DataModelPtr> super = V2::getBaseSkillList(cls, V2::kTypeSuper);
        std::vector<DataModelPtr> passive = V2::getBaseSkillList(cls, V2::kTypePassive);
        if (!primary.empty()) {
            V2::setPrimarySkill(hero, primary.front());
        }
        if (!super.empty()) {
            V2::setSuperSkill(hero, super.front(), 0);
        }
        for (size_t i = 0; i < passive.size() && i < 2; ++i) {
            V2::setPassiveSkill(hero, passive[i], static_cast<int>(i));
        }
    }
}

// A battle on a mid floor of the dungeon: the late-game party, with `carried` copies of its
// first hero as carried minions, against a floor made to field `enemies` enemies. Everybody
// gets so many hit points that nobody falls while it is measured.
std::shared_ptr<BattleScene> startLateGameBattle(const std::string& dungeonId, int carried,
                                                 int enemies)
{
    GameDataPool& pool = GameDataPool::getInstance();
    GameDirector::getInstance().setLaunchData();
    for (const DataModelPtr& hero : pool.getAllHero()) {
        pool.deleteHero(hero);
    }
    makeLateGameParty();
    pool.setString(dungeonId, "dg_id");
    pool.setInt(10, "dg_floor");
    DataModelPtr dungeon = StageDataStore::getDungeonInfo(dungeonId);
    dungeon->setInt(enemies, "en_min");
    dungeon->setInt(enemies, "en_max");
    std::vector<DataModelPtr> party = pool.getCurrentParty();
    DataModelPtr minions = DataModel::create();
    for (int i = 0; i < carried && !party.empty(); ++i) {
        DataModelPtr minion = party[static_cast<size_t>(i) % party.size()]->clone();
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

std::shared_ptr<BattleScene> startCrowdedBattle(const std::string& dungeonId)
{
    return startLateGameBattle(dungeonId, 10, 14);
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
    int simRuns = 16;
    CommandLine cli("bench_battle",
                    "Prints the battle's speed with its goals: a whole dungeon headless, the "
                    "simulator with one job and with one per core, the logic of a late-game "
                    "battle frame, and the 28-fighter frame drawn by the GL renderer.");
    cli.app().add_option("--dungeon", dungeonId,
                         "id of the dungeon played whole (default: the first of 20 floors)");
    cli.app()
        .add_option("--frames", frames, "frames of each per-frame measurement")
        ->check(CommandLine::inRange(60, 10000000));
    cli.app()
        .add_option("--runs", simRuns, "runs of dungeon 5 for the simulator's speed")
        ->check(CommandLine::inRange(1, 100000));
    if (auto status = cli.parse(argc, argv)) {
        return *status;
    }

    // 1. A whole dungeon, headless, no views, played by a party that has played the dungeons
    //    before it (each once, from a new game), so that the run goes down all its floors.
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
    for (const DataModelPtr& before : StageDataStore::getDungeonAll()) {
        std::string id = before->getString("id");
        if (id == dungeonId) {
            break;
        }
        options.dungeon = id;
        options.startDocument = simulator.getLastSave();
        if (!simulator.init(options, error)) {
            break;
        }
        SimResult warm = simulator.run(quiet);
        std::printf("  party's way there: dungeon %s %s\n", id.c_str(),
                    warm.cleared ? "cleared" : "not cleared");
    }
    options.dungeon = dungeonId;
    options.startDocument = simulator.getLastSave();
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

    // 2. The simulator on dungeon 5 from the party that came this far: one job, then one job
    //    per core, one after the other.
    options.dungeon = "5";
    options.runs = simRuns;
    options.startDocument = simulator.getLastSave();
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double speeds[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        options.jobs = pass == 0 ? 1 : cores;
        if (!simulator.init(options, error)) {
            std::fprintf(stderr, "bench_battle: %s\n", error.c_str());
            return 1;
        }
        SimResult sim = simulator.run(quiet);
        speeds[pass] = sim.getSpeedRatio();
        std::printf("simulator, dungeon 5, %d runs, %d job%s: %.0f s simulated in %.2f s, %d cleared\n",
                    sim.runs, sim.jobs, sim.jobs == 1 ? "" : "s", sim.simSeconds,
                    sim.wallSeconds, sim.cleared);
    }
    printFigure("simulator, dungeon 5, one job: simulated s per wall s", speeds[0], "x",
                "goal >= 10000x", speeds[0] >= 10000);
    char label[96];
    std::snprintf(label, sizeof label, "simulator, dungeon 5, %d jobs: simulated s per wall s", cores);
    printFigure(label, speeds[1], "x", "", true);
    double speedUp = speeds[0] > 0 ? speeds[1] / speeds[0] : 0;
    std::snprintf(label, sizeof label, "simulator, %d jobs over one job (same run)", cores);
    printFigure(label, speedUp, "x", cores >= 8 ? "goal >= 6x" : "", speedUp >= 6);

    // 3. One battle frame of the late-game party, logic only: 4 against 10, then 14 a side.
    Director& engine = Director::getInstance();
    BattlePresenter::setFactory(nullptr);
    struct Crowd
    {
        int carried;
        int enemies;
        const char* what;
    };
    for (Crowd crowd : {Crowd{0, 10, "logic of one battle frame, late-game 4 vs 10, no views"},
                        Crowd{10, 14, "logic of one battle frame, late-game 14 vs 14, no views"}}) {
        std::shared_ptr<BattleScene> battle =
            startLateGameBattle(dungeonId, crowd.carried, crowd.enemies);
        if (!battle) {
            std::fprintf(stderr, "bench_battle: the late-game battle did not start\n");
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
        const DataModelPtr& lead = battle->getPlayers().front();
        int worn = 0;
        for (int type : ItemDataStore::getEquipTypes()) {
            worn += CharacterDataStore::getEquipItemAtType(lead, type) ? 1 : 0;
        }
        std::printf("battle of %zu fighters, %d frames (%.0f s of battle time run), state %u; "
                    "lead hero: level %d, %d items worn, speed %d, attack %d\n",
                    fighters, frames, battle->getBattleTime(), battle->getBattleState(),
                    lead->getInt("level"), worn, CharacterDataStore::getSpeed(lead),
                    CharacterDataStore::getAttack(lead));
        printFigure(crowd.what, logicMicros, "us", "goal < 50 us", logicMicros < 50);
    }

    // 3. The same battle with its views, drawn by the GL renderer.
    BattlePresenter::setFactory(
        [](BattleScene& scene) { return std::make_unique<BattleViewPresenter>(&scene); });
    auto renderer = Renderer::createOffscreen(640, 1136, RenderBackend::OpenGL);
    if (!renderer || renderer->isSoftware()) {
        std::printf("drawn battle: no GL renderer here, skipped\n");
        return 0;
    }
    renderer->setLayout(&engine.getScreenLayout());
    engine.getScreenLayout().setPixelSize(640, 1136);
    std::shared_ptr<BattleScene> battle = startCrowdedBattle(dungeonId);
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
    return 0;
}
