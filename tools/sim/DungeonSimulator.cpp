/*
 * Plays whole dungeon runs frame by frame and adds up what each floor paid out. init sets up the
 * game and keeps one starting save document; run then replays that document once per run through
 * playRun, in this process or in the children of SimJobs, and addRun folds the records into one
 * result. The game's state lives in process-wide singletons (director, data pool, random
 * generator), so startRun must reload the document and reseed before a run may begin. run reads
 * dungeon_ and options_, so it may be called only after init has returned true.
 */
#include "tools/sim/DungeonSimulator.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"
#include "game/ui/DialogPresenter.h"
#include "game/app/GameDirector.h"
#include "game/app/RuleWiring.h"
#include "game/battle/BattleEngine.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameDataPool.h"
#include "common/ProgressLine.h"
#include "tools/sim/SimBattleHost.h"
#include "tools/sim/SimJobs.h"
#include "tools/sim/SimScreenTimes.h"

// The game's dialogs answered as a player in a hurry would: OK to every notice (the clear
// reward), "no" to every question. Answers come on the next frame, as a tap would.
class SimDialogs : public DialogPresenter
{
  public:
    void showOkDialog(Node*, const std::string&, std::function<void()> onOk) override
    {
        // The callback may be empty, and calling an empty std::function throws, so the check goes
        // into the queued wrapper.
        pending_.push_back([ok = std::move(onOk)] {
            if (ok) {
                ok();
            }
        });
    }
    void showYesNoDialog(Node*, const std::string&, const std::string&, const std::string&,
                         std::function<void(int)> onAnswer) override
    {
        pending_.push_back([answer = std::move(onAnswer)] {
            if (answer) {
                answer(0);
            }
        });
    }
    void openUrl(const std::string&) override {}
    void answerAll()
    {
        std::vector<std::function<void()>> now;
        // An answer may open another dialog, which adds to pending_. Emptying the queue into a
        // local first keeps this loop's iterators valid and leaves the new dialog for the next
        // call.
        now.swap(pending_);
        for (auto& answer : now) {
            answer();
        }
    }

  private:
    std::vector<std::function<void()>> pending_;
};

namespace {

bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file counts as success, so an empty file gives true with no bytes;
    // restoreStartingParty tests for that itself.
    return static_cast<bool>(in) || in.eof();
}

// The build folder holding res/ (the program lives in <build>/tools/sim/).
std::string resourceRoot()
{
    std::error_code error;
    // With the error_code overload a link that cannot be read does not throw; the function then
    // falls back to the build folder compiled in.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Three steps up from the program: <build>/tools/sim/program becomes <build>/tools/sim,
        // then <build>/tools, then <build>. Moving the program to another depth needs a matching
        // change here.
        std::filesystem::path root = exe.parent_path().parent_path().parent_path();
        if (std::filesystem::exists(root / "res" / "data" / "data")) {
            return root.string();
        }
    }
    return SABLECREST_BUILD_DIR;
}

// "1, 2, ... 12", for the refusal of an unknown --dungeon.
std::string dungeonIds()
{
    std::string ids;
    for (const DataModelPtr& dungeon : StageDataStore::getDungeonAll()) {
        // The separator goes in front of an id, and the first id gets none, so there is no
        // trailing comma to cut off.
        ids += (ids.empty() ? "" : ", ") + dungeon->getString("id");
    }
    return ids;
}

} // namespace

DungeonSimulator::DungeonSimulator()
    : dialogs_(std::make_unique<SimDialogs>()), host_(std::make_unique<SimBattleHost>())
{
}

DungeonSimulator::~DungeonSimulator()
{
    // The host, the presenter and the save sink (which captures this) are reached through globals
    // that outlive this object. They are unhooked here because the members they point to are
    // destroyed right after this body.
    BattleHost::install(nullptr);
    GameDirector::getInstance().setDialogPresenter(nullptr);
    GameDirector::getInstance().setSaveSink(nullptr);
}

// Installs the in-memory save sink and the dialog presenter before initSetting, so a save or a
// notice during setup already ends up in this object. The presenter and the battle host are passed
// as plain pointers; dialogs_ and host_ stay their owners.
bool DungeonSimulator::initGame(std::string& error)
{
    FileUtil::getInstance().setSearchPaths({resourceRoot()});

    GameDirector& director = GameDirector::getInstance();
    // The save stays in memory: the game's saves after each floor go nowhere, and no data
    // folder (the player's, $SABLECREST_DATA_DIR) is ever read or written.
    director.setSaveSink([this](const std::string& json) {
        lastSave_ = json;
        return true;
    });
    director.setDialogPresenter(dialogs_.get());
    RuleWiring::install();
    director.initSetting();
    BattleHost::install(host_.get());
    // Missing resources show only here, after initSetting, as absent master data.
    if (!director.getMasterData()) {
        error = "no master data under " + resourceRoot() + "/res (build the project first)";
        return false;
    }
    return true;
}

bool DungeonSimulator::init(const SimOptions& options, std::string& error)
{
    options_ = options;
    if (!initGame(error)) {
        return false;
    }
    StageDataStore::resetDungeonList();
    dungeon_ = StageDataStore::getDungeonInfo(options.dungeon);
    if (!dungeon_) {
        error = "unknown dungeon " + options.dungeon + "; the dungeons are " + dungeonIds();
        return false;
    }
    floorCount_ = dungeon_->getInt("floor");
    // The map number decides the kind of dungeon: map 99 is an ordinary one, map 100 and up are
    // ranking dungeons, which playRun ends at the first loss.
    ranking_ = dungeon_->getInt("map") >= 100;
    // A rift of 0 asks for no rift level and passes for a dungeon of either kind.
    if (options.rift > 0 && dungeon_->getInt("rift") == 0) {
        error = "dungeon " + options.dungeon + " has no rift levels (--rift)";
        return false;
    }
    return restoreStartingParty(error);
}

// Takes the first source that is given: a document passed in memory, then a save file, then a new
// game. Whichever it is, startingSave_ ends up holding the plain document that startRun reloads.
bool DungeonSimulator::restoreStartingParty(std::string& error)
{
    GameDirector& director = GameDirector::getInstance();
    if (!options_.startDocument.empty()) {
        startingSave_ = options_.startDocument;
        // Loading here is the validity check; startRun loads the same text again for each run and
        // relies on this check having passed.
        if (director.loadSaveDocument(startingSave_) != GameDirector::kLoadOk) {
            error = "the starting save document is not a save document";
            return false;
        }
        return true;
    }
    if (!options_.save.empty()) {
        std::error_code ignored;
        // Opening a folder as a stream can succeed on Linux and then yield nothing, so folders are
        // refused first with a reason of their own.
        if (std::filesystem::is_directory(options_.save, ignored)) {
            error = "--save " + options_.save + " is a folder, not a save file";
            return false;
        }
        std::string text;
        if (!readFile(options_.save, text) || text.empty()) {
            error = "cannot read save " + options_.save;
            return false;
        }
        startingSave_ = director.decodeSaveText(text);
        if (director.loadSaveDocument(startingSave_) != GameDirector::kLoadOk) {
            error = "cannot read save " + options_.save + ": not a save file of this game";
            return false;
        }
        return true;
    }
    // A new game as the boot makes it: the launch party.
    Random::getInstance().seed(options_.seed);
    director.setLaunchData();
    // The new party is turned into a document at once, so a new game goes through the same reload
    // in startRun as a save file does.
    startingSave_ = GameDataPool::getInstance().serializeForSave();
    return true;
}

SimResult DungeonSimulator::run(ProgressLine& progress)
{
    SimResult result;
    result.dungeon = options_.dungeon;
    result.name = GameDirector::getInstance().getLanguage(dungeon_->getString("name"));
    result.floorCount = floorCount_;
    result.runs = options_.runs;
    for (int f = 0; f < floorCount_; ++f) {
        result.floors.push_back(SimFloor{});
        result.floors.back().floor = f;
    }
    auto started = std::chrono::steady_clock::now();
    // No more jobs than runs: 8 jobs for 3 runs become 3. options_.runs must be at least 1, or the
    // bounds given to clamp would cross.
    int jobs = std::clamp(options_.jobs, 1, options_.runs);
    result.jobs = jobs;
    if (jobs == 1) {
        for (int i = 0; i < options_.runs; ++i) {
            addRun(result, playRun(i, progress));
        }
    } else {
        // The jobs draw on this line object instead of progress; the parent alone updates the real
        // one, with the number of runs that have come back.
        ProgressLine quiet("sablecrest-sim", true);
        SimJobs::Outcome outcome = SimJobs::play(
            options_.runs, jobs, [this, &quiet](int index) { return playRun(index, quiet); },
            [this, &progress](int done) {
                progress.show(std::to_string(done) + " of " + std::to_string(options_.runs) +
                              " runs played");
            });
        // The records come back in run order, not in order of arrival, so the sums are built in
        // the same sequence as with one job.
        for (const SimRunRecord& record : outcome.records) {
            addRun(result, record);
        }
        result.error = outcome.error;
        // A forked child changes only its own copy of lastSave_, so the parent has nothing to
        // write until it has played the run itself. The record of this replay is dropped, or the
        // last run would count twice.
        if (!options_.writeSave.empty() && result.error.empty()) {
            // The last run was played in a job: play it again here (runs are independent and
            // reproducible) so that its save is at hand for --write-save.
            playRun(options_.runs - 1, quiet);
        }
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.finish();
    return result;
}

void DungeonSimulator::addRun(SimResult& result, const SimRunRecord& record)
{
    // Bounded by both lists, so a record with fewer floors than the dungeon adds just the floors
    // it has.
    for (size_t f = 0; f < result.floors.size() && f < record.floors.size(); ++f) {
        SimFloor& total = result.floors[f];
        const SimFloor& one = record.floors[f];
        total.wins += one.wins;
        total.losses += one.losses;
        total.experience += one.experience;
        total.gold += one.gold;
        total.levels += one.levels;
        for (size_t r = 0; r < total.drops.size(); ++r) {
            total.drops[r] += one.drops[r];
        }
        // Floor time is carried as a whole number of frames and turned into seconds by repeated
        // addition, the way playRun builds up run.simSeconds: 120 frames come to about 2 seconds.
        for (int64_t n = 0; n < record.floorFrames[f]; ++n) {
            total.simSeconds += kFrameSeconds;
        }
    }
    result.cleared += record.run.cleared ? 1 : 0;
    result.simSeconds += record.run.simSeconds;
    result.runList.push_back(record.run);
}

void DungeonSimulator::startRun(int index)
{
    GameDirector& director = GameDirector::getInstance();
    GameDataPool& pool = GameDataPool::getInstance();
    // The seed depends on the run's index alone, not on the job that plays it: with seed 7 the run
    // of index 3 gets 10, in whichever process it is played.
    Random::getInstance().seed(options_.seed + static_cast<uint64_t>(index));
    // Brings back gold, heroes and items as they were at the start, undoing what an earlier run in
    // this process left in the pool. It comes before the equipment step, which works on the loaded
    // party.
    director.loadSaveDocument(startingSave_);
    // As a player does before a dungeon: each own hero wears the strongest items it may
    // (the equipment screen's button); a new game has nothing better than its start gear.
    for (const DataModelPtr& hero : pool.getMyParty()) {
        if (CharUtil::isMyHero(hero)) {
            CharacterDataStore::setSaikyoEquipment(hero);
        }
    }
    // Then taps the entrance on the floor screen: the run starts with the loading screen.
    director.getRun().reset();
    director.getRun().prepare(options_.dungeon, 0, options_.rift);
    director.prepareBattle(true, 0);
}

void DungeonSimulator::pressReadySkills(BattleEngine& battle)
{
    // A player taps a super skill as soon as its button lights up; the battle turns away
    // presses it would refuse (a queued or fallen owner, a battle that is not running).
    if (battle.getBattleState() != BattleEngine::kStateRunning) {
        return;
    }
    const std::vector<DataModelPtr>& skills = battle.getSkillList();
    const std::vector<DataModelPtr>& owners = battle.getSkillOwners();
    // The two lists run in parallel: owners[i] is the hero who owns skills[i].
    for (size_t i = 0; i < skills.size() && i < owners.size(); ++i) {
        const DataModelPtr& skill = skills[i];
        // A missing skill gets a full value of 0 and fails the first test below, so the later
        // calls on skill are not reached with a null pointer. With a maximum of 5, a progress of
        // 4.9 is left alone and 5 is pressed.
        double full = skill ? skill->getDouble("bt_max_cooldown") : 0;
        if (full > 0 && skill->getInt("is_empty") != 1 &&
            skill->getDouble("bt_prog_cooldown") >= full) {
            battle.onUseSkillButton(owners[i], skill);
        }
    }
}

// Turns level and remaining experience into one growing total, because next_exp starts afresh at a
// level-up and cannot be subtracted across one. If levels 1 and 2 take 100 and 150, a level 2 hero
// with 50 still to go has 100 + 150 - 50 = 200. At level 1 the loop adds nothing.
int64_t DungeonSimulator::totalExperience(const DataModelPtr& hero)
{
    int level = hero->getInt("level");
    int64_t total = 0;
    for (int l = 1; l < level; ++l) {
        total += CharacterDataStore::getExpTable(l);
    }
    return total + CharacterDataStore::getExpTable(level) - hero->getInt("next_exp");
}

// Records gold, the summed experience and levels of the own heroes, and the uids of the items
// held. The numbers mean something only as the difference between two snapshots, which addPayout
// takes; addDrops uses the uids.
DungeonSimulator::Snapshot DungeonSimulator::takeSnapshot() const
{
    GameDataPool& pool = GameDataPool::getInstance();
    Snapshot s;
    s.gold = pool.getGold();
    for (const DataModelPtr& hero : pool.getMyParty()) {
        if (CharUtil::isMyHero(hero)) {
            s.experience += totalExperience(hero);
            s.levels += hero->getInt("level");
        }
    }
    if (DataModelPtr items = pool.getItemAll()) {
        for (const std::string& key : items->allKeys()) {
            if (DataModelPtr item = items->getData(key)) {
                s.itemUids.push_back(item->getInt("uid"));
            }
        }
    }
    return s;
}

void DungeonSimulator::addPayout(SimFloor& floor, const Snapshot& before,
                                 const Snapshot& after) const
{
    // Adds to the floor rather than setting it, since a floor that is lost and restarted is closed
    // once per attempt.
    floor.gold += after.gold - before.gold;
    floor.experience += after.experience - before.experience;
    floor.levels += after.levels - before.levels;
}

void DungeonSimulator::addDrops(SimFloor& floor, const Snapshot& before) const
{
    GameDataPool& pool = GameDataPool::getInstance();
    auto count = [&floor](const DataModelPtr& item) {
        int rarity = item ? item->getInt("rarity") : 0;
        // There are four counters, for rarities 0 to 3; an item with another rarity is not
        // counted.
        if (rarity >= 0 && rarity < 4) {
            ++floor.drops[static_cast<size_t>(rarity)];
        }
    };
    if (DataModelPtr items = pool.getItemAll()) {
        for (const std::string& key : items->allKeys()) {
            DataModelPtr item = items->getData(key);
            // An item is a drop if its uid was not held when the battle began, so gear owned
            // before is left out whatever its rarity.
            if (item && std::find(before.itemUids.begin(), before.itemUids.end(),
                                  item->getInt("uid")) == before.itemUids.end()) {
                count(item);
            }
        }
    }
    // Sold on the spot: never in the inventory, listed since this battle began.
    for (const DataModelPtr& item : pool.getAutoSellItems()) {
        count(item);
    }
}

// Plays one run as a loop over frames with at most one screen event pending: next says which, due
// says in which frame. Within a frame the order is sounds, battle step, opening a floor, dialogs,
// clock, showing a floor, skill presses, bookkeeping. Moving a step shifts when things happen and
// can change the random numbers drawn.
SimRunRecord DungeonSimulator::playRun(int index, ProgressLine& progress)
{
    SimRunRecord record;
    record.floors.resize(static_cast<size_t>(floorCount_));
    record.floorFrames.assign(static_cast<size_t>(floorCount_), 0);
    SimRun& run = record.run;
    GameDataPool& pool = GameDataPool::getInstance();
    GameDirector& director = GameDirector::getInstance();
    startRun(index);

    // What the screens around the battles do, as frame counts (SimScreenTimes.h): the event
    // due next and the frame it falls in.
    enum class Next { kOpen, kShow, kFinish, kNone };
    Next next = Next::kOpen;
    int64_t frame = 0;
    // The counter is raised at the top of the loop, so the first frame is 1 and the first floor
    // opens in frame kLoadingFrames.
    int64_t due = SimScreenTimes::kLoadingFrames;
    std::unique_ptr<BattleEngine> opening; // built, not yet on screen
    std::unique_ptr<BattleEngine> shown;   // on screen
    int64_t firstAdvance = 0;
    bool restart = false; // the floor opening next is a restart after a loss

    int floor = 0;
    bool recorded = true;
    // Taken after startRun has loaded and equipped the party, so that preparation does not count
    // as a payout of the first floor.
    Snapshot floorStart = takeSnapshot();
    Snapshot battleStart = floorStart;
    // Reads floor and floorStart as they stand at the call, so it has to run before either moves
    // on to the next floor.
    auto closeFloor = [&] {
        addPayout(record.floors[static_cast<size_t>(floor)], floorStart, takeSnapshot());
    };
    // Builds the next battle without showing it. A battle already on screen stays in shown and
    // goes on being advanced until the new one replaces it kShowFrames later.
    auto open = [&] {
        director.openFloor();
        opening = std::make_unique<BattleEngine>();
        opening->init(director.getRun().isFirstBattle());
        next = Next::kShow;
        due = frame + SimScreenTimes::kShowFrames;
    };
    auto settle = [&](int result) {
        GameDirector::FloorNext after = director.settleFloor(result);
        // Saved between settling and preparing the next floor, so the document holds the floor's
        // outcome without the preparation that follows.
        lastSave_ = pool.serializeForSave();
        if (after == GameDirector::FloorNext::kNextFloor) {
            // True means the floor opens after a further wait of kBossLoadingFrames; false means
            // it is opened within this same frame.
            if (director.prepareBattle(false, -1)) {
                next = Next::kOpen;
                due = frame + SimScreenTimes::kBossLoadingFrames;
            } else {
                open();
            }
        } else if (after == GameDirector::FloorNext::kAutoContinue) {
            next = Next::kOpen;
            due = frame + SimScreenTimes::kAutoContinueFrames;
            // prepareRestart is put off until the waiting frames are over, so the flag carries the
            // decision to the frame in which the floor opens.
            restart = true;
        } else if (after == GameDirector::FloorNext::kTopScreen) {
            next = Next::kFinish;
            due = frame + SimScreenTimes::kLeaveFrames;
        }
    };

    bool finished = false;
    double clearedAt = -1;
    while (!finished) {
        ++frame;
        // The game's frame hook first (its sound history), then the battle, as scheduled.
        director.updateSEList();
        if (shown && frame >= firstAdvance) {
            shown->advance(kFrameSeconds);
            // Taking the result also clears it, so a finished battle is settled once even though
            // it is advanced for more frames.
            int result = host_->takeResult();
            if (result != SimBattleHost::kNoResult) {
                settle(result);
            }
        }
        // Compared with ==, so an event whose frame has already passed would never fire. The test
        // comes after settle, which may set a new due frame in this same pass.
        if (next == Next::kOpen && frame == due) {
            if (restart) {
                restart = false;
                director.prepareRestart();
            }
            open();
        }
        // A notice raised by the battle step or by opening the floor above is answered before the
        // frame ends.
        dialogs_->answerAll();
        run.simSeconds += kFrameSeconds;
        // Charged to the current floor before a new one is shown: the first loading screen counts
        // for floor 0, and the wait between floors for the floor just left.
        ++record.floorFrames[static_cast<size_t>(floor)];

        if (next == Next::kShow && frame == due) {
            next = Next::kNone;
            // Replaces the old battle and destroys it, leaving opening empty for the next floor.
            shown = std::move(opening);
            firstAdvance = frame + SimScreenTimes::kFirstAdvanceFrames;
            // Books everything earned since floorStart on the floor being left; floor and
            // floorStart change only after that.
            closeFloor();
            // The pool knows which floor was opened. The clamp keeps the index inside
            // record.floors: with 5 floors a value of 7 becomes 4. After a restart it is the same
            // floor again, and its entry goes on adding up.
            floor = std::clamp(pool.getInt("dg_floor"), 0, floorCount_ - 1);
            floorStart = takeSnapshot();
            battleStart = floorStart;
            recorded = false;
        }
        if (shown) {
            pressReadySkills(*shown);
        }
        // A battle stays in the ended state for many frames, so recorded lets its outcome be
        // counted once; showing the next battle clears the flag.
        if (shown && !recorded && shown->getBattleState() == BattleEngine::kStateEnded) {
            recorded = true;
            SimFloor& f = record.floors[static_cast<size_t>(floor)];
            addDrops(f, battleStart);
            run.points = director.getRankPoint();
            if (shown->getBattleResult() == 1) {
                ++f.wins;
                ++run.floorsWon;
                if (floor == floorCount_ - 1) {
                    run.cleared = true;
                    clearedAt = run.simSeconds;
                }
            } else {
                ++f.losses;
                ++run.floorsLost;
                if (ranking_) {
                    // A lost ranking run goes back to the top screen with its points; it has
                    // no auto-continue.
                    run.stopped = "lost (ranking runs have no continues)";
                    finished = true;
                } else if (run.continues >= options_.maxContinues) {
                    run.stopped = "out of continues";
                    finished = true;
                } else {
                    ++run.continues;
                }
            }
            progress.show("run " + std::to_string(index + 1) + " of " +
                          std::to_string(options_.runs) + ": floor " +
                          std::to_string(floor + 1) + " of " + std::to_string(floorCount_));
        }
        // After the clear: the reward notice and the way back to the top screen.
        if (run.cleared && next == Next::kFinish && frame >= due) {
            finished = true;
        }
        // A way out if the top screen is not scheduled after the clear: more than 60 simulated
        // seconds later the run ends anyway.
        if (run.cleared && run.simSeconds - clearedAt > 60) {
            finished = true;
        }
        if (run.simSeconds > kRunLimitSeconds) {
            run.stopped = "time limit";
            finished = true;
        }
    }
    // The last floor has no successor whose showing would close it, so its payout, clear reward
    // included, is booked here.
    closeFloor();
    return record;
}
