// The save's safety net: the previous good save, files moved aside instead of lost, unreadable
// files that are not mistaken for a first start, and a full disk that is reported.
#include "game/app/LoadingSteps.h"
#include "tests/app/DirectorFixture.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SaveSafetyTest : public DirectorFixture
{
  protected:
    static constexpr float kFrame = 1.0f / 60;

    LoadingSteps::Callbacks callbacks()
    {
        LoadingSteps::Callbacks c;
        c.startLogin = [] {};
        c.openTopScene = [this] { ++topScenes; };
        return c;
    }
    void runUntil(LoadingSteps& steps, const std::function<bool()>& pred, float limit = 30.0f)
    {
        for (float t = 0; !pred() && t < limit; t += kFrame) {
            steps.update(kFrame);
        }
    }
    void writeFile(const std::string& path, const std::string& content) const
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    std::string readFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Files in the save folder whose names start with prefix.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A new start of the game over the files as they are, until done() holds.
    void bootAgain(const std::function<bool()>& done)
    {
        director.resetForTest();
        director.setDialogPresenter(&dialogs);
        dialogs.okMessages.clear();
        pool.copyData(DataModel());
        topScenes = 0;
        LoadingSteps loading(callbacks());
        runUntil(loading, done);
    }

    int topScenes = 0;
};

TEST_F(SaveSafetyTest, EachSaveKeepsTheOneBeforeIt)
{
    director.setLaunchData();
    pool.setInt(100, "gold");
    ASSERT_TRUE(director.saveData());
    // The first save finds nothing to move aside, so no previous file appears yet.
    EXPECT_FALSE(fs::exists(director.previousSaveFilePath()));
    const std::string first = readSave();

    pool.setInt(200, "gold");
    ASSERT_TRUE(director.saveData());
    EXPECT_EQ(readFile(director.previousSaveFilePath()), first);

    // A write that fails before its rename rotates nothing.
    const std::string second = readSave();
    // If the files were rotated before the write had succeeded, the previous file would now hold
    // the second save instead of the first.
    FileUtil::getInstance().setBeforeRenameHook([] { return false; });
    pool.setInt(300, "gold");
    EXPECT_FALSE(director.saveData());
    FileUtil::getInstance().setBeforeRenameHook(nullptr);
    EXPECT_EQ(readSave(), second);
    EXPECT_EQ(readFile(director.previousSaveFilePath()), first);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
}

// A save killed at each step of its write (a real SIGKILL of a child process at that instant):
// "data" is there at every step and the next start loads the old save or the new one, with no
// word of damage.
TEST_F(SaveSafetyTest, AKillAtEachStepOfASaveLeavesAWholeSave)
{
    using Step = FileUtil::WriteStep;
    // The gold of the save loaded after the kill, and of the previous save beside it.
    const struct
    {
        Step step;
        int gold;
        int previousGold;
    } steps[] = {
        {Step::Start, 200, 100},          {Step::TemporaryWritten, 200, 100},
        {Step::PreviousLinked, 200, 100}, {Step::PreviousKept, 200, 200},
        {Step::Replaced, 300, 200},
    };
    for (const auto& at : steps) {
        SCOPED_TRACE(static_cast<int>(at.step));
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::remove_all(entry.path());
        }
        director.setLaunchData();
        pool.setInt(100, "gold");
        ASSERT_TRUE(director.saveData());
        pool.setInt(200, "gold");
        ASSERT_TRUE(director.saveData());
        pool.setInt(300, "gold");
        pid_t pid = fork();
        if (pid == 0) {
            FileUtil::getInstance().setStepHook([&](Step reached) {
                if (reached == at.step) {
                    ::raise(SIGKILL);
                }
            });
            director.saveData();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child reached the step and was killed";
        ASSERT_TRUE(fs::is_regular_file(savePath()));

        bootAgain([&] { return topScenes > 0; });
        EXPECT_EQ(topScenes, 1);
        EXPECT_TRUE(dialogs.okMessages.empty()) << dialogs.okMessages.front();
        EXPECT_EQ(pool.getGold(), at.gold);
        EXPECT_EQ(director.loadPreviousData(), GameDirector::kLoadOk);
        EXPECT_EQ(pool.getGold(), at.previousGold) << "a save before it is kept";
    }
}

// What an older write killed between its two renames left: no "data", the save before it as
// "data.prev" and the new save complete in "data.tmp". The new save is adopted, unless the
// temporary file is not whole or is older than the previous save.
TEST_F(SaveSafetyTest, AFinishedTemporarySaveIsAdoptedWhenTheSaveIsMissing)
{
    const struct
    {
        const char* name;
        bool truncated;
        bool olderThanPrevious;
        int gold;
    } cases[] = {
        {"complete and newer", false, false, 90},
        {"cut short", true, false, 70},
        {"older than the previous save", false, true, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::remove_all(entry.path());
        }
        const std::string temporary = savePath() + ".tmp";
        writeFile(director.previousSaveFilePath(), encodeSave(R"({"gold":70})"));
        std::string newer = encodeSave(R"({"gold":90})");
        writeFile(temporary, c.truncated ? newer.substr(0, newer.size() / 2) : newer);
        auto previousTime = fs::last_write_time(director.previousSaveFilePath());
        fs::last_write_time(temporary, previousTime + std::chrono::seconds(
                                                          c.olderThanPrevious ? -60 : 60));

        bootAgain([&] { return topScenes > 0 || !dialogs.okMessages.empty(); });
        EXPECT_EQ(pool.getGold(), c.gold);
        bool adopted = c.gold == 90;
        EXPECT_EQ(dialogs.okMessages.empty(), adopted) << "a restored save is said; an adopted one is not";
        EXPECT_EQ(fs::exists(temporary), !adopted);
    }
}

struct DamagedSaveCase
{
    const char* name;
    // Runs after a good save has been written to the path; it may replace the file, delete it or
    // put a folder there.
    std::function<void(const std::string& savePath)> damage;
};

// The previous save holds 70 gold and the current one 90 before it is damaged, so reading 70
// proves which file was used. Each case then follows the whole path: notice, OK, top scene, next
// save.
TEST_F(SaveSafetyTest, DamagedSaveFallsBackToThePreviousGoodOne)
{
    const DamagedSaveCase cases[] = {
        {"garbage", [](const std::string& path) { std::ofstream(path) << "not a save"; }},
        {"empty object", [](const std::string& path) { std::ofstream(path) << encodeSave("{}"); }},
        {"missing (a crash between the two renames)",
         [](const std::string& path) { fs::remove(path); }},
        {"a folder in its place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         }},
    };
    for (const DamagedSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(savePath());
        fs::remove(director.previousSaveFilePath());
        // Uses remove_all because the "folder in its place" case can leave a folder under such a
        // name.
        for (const auto& name : filesStartingWith("data.broken")) {
            fs::remove_all(dir + "/" + name);
        }
        dialogs.okMessages.clear();
        topScenes = 0;
        writeFile(director.previousSaveFilePath(), encodeSave(R"({"gold":70,"heros":{}})"));
        writeSave(encodeSave(R"({"gold":90})"));
        c.damage(savePath());
        // Must be read after the damage and before loading, which moves the damaged file away. It
        // is false only for the "missing" case, where there is nothing to keep.
        const bool hadCurrent = fs::exists(savePath());

        director.resetForTest();
        // The presenter and the clock are handed over again after the reset, before LoadingSteps
        // needs them.
        director.setDialogPresenter(&dialogs);
        director.setClock([this] { return clock; });
        pool.copyData(DataModel());
        LoadingSteps steps(callbacks());
        runUntil(steps, [&] { return !dialogs.okMessages.empty(); });
        ASSERT_EQ(dialogs.okMessages.size(), 1u);
        EXPECT_EQ(dialogs.okMessages[0], "en:DL_SAVE_RESTORED None");
        EXPECT_EQ(pool.getGold(), 70);
        // The loading screen waits for the notice before the top screen replaces it.
        EXPECT_EQ(topScenes, 0);
        dialogs.pressOk();
        runUntil(steps, [&] { return topScenes > 0; });
        EXPECT_EQ(topScenes, 1);

        // The damaged file is kept aside, and the next save does not rotate it over the good one.
        EXPECT_EQ(filesStartingWith("data.broken").size(), hadCurrent ? 1u : 0u);
        ASSERT_TRUE(director.saveData());
        // Replaces the pool from the previous file, which must still be the good one after the
        // save above.
        EXPECT_EQ(director.loadPreviousData(), GameDirector::kLoadOk);
        EXPECT_EQ(pool.getGold(), 70);
    }
}

TEST_F(SaveSafetyTest, BothSavesBrokenOffersANewGameThatKeepsTheFiles)
{
    writeSave("broken current");
    writeFile(director.previousSaveFilePath(), "broken previous");
    clock = 1'800'000'000;
    LoadingSteps steps(callbacks());
    runUntil(steps, [&] { return !dialogs.yesNoMessages.empty(); });
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    EXPECT_TRUE(dialogs.okMessages.empty());

    // Answer 0 accepts the new game: the steps then go on to the top scene with starting gold.
    dialogs.answer(0);
    runUntil(steps, [&] { return topScenes > 0; });
    EXPECT_EQ(topScenes, 1);
    EXPECT_EQ(pool.getGold(), kStartGold);
    EXPECT_EQ(pool.getString("heros.1.class"), "paladin");

    // Exactly two names may match, the files set aside; the new game's own save is not among them.
    // The loop tells the two apart by the "data.prev" prefix.
    std::vector<std::string> kept = filesStartingWith("data.");
    ASSERT_EQ(kept.size(), 2u) << ::testing::PrintToString(kept);
    std::string current, previous;
    for (const auto& name : kept) {
        (name.rfind("data.prev", 0) == 0 ? previous : current) = readFile(dir + "/" + name);
        EXPECT_NE(name.find(".broken-20"), std::string::npos) << name;
    }
    EXPECT_EQ(current, "broken current");
    EXPECT_EQ(previous, "broken previous");
    // The new game was written at once.
    EXPECT_EQ(director.loadData(), GameDirector::kLoadOk);
}

// Runs body in a child process as the unprivileged user "nobody" (when this test runs as
// root) and returns its exit status; -1 when the privileges could not be dropped.
int runAsNobody(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Without root nothing is dropped and the body runs as the current user. Status 100 is
        // reserved for a failed drop, so a body must not return it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        // _exit ends the child at once, without exit handlers or the fixture's TearDown, which
        // belong to the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(SaveSafetyTest, SaveWithoutReadPermissionIsNeitherMissingNorOverwritten)
{
    const std::string content = encodeSave(R"({"gold":12})");
    writeSave(content);
    // The folder is opened to all so that the unprivileged child can reach the file; only the file
    // itself is closed.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(savePath(), fs::perms::none);
    // Root can read a file whatever its permission bits say, hence the child process. Test
    // assertions made there would not reach the parent, so the body returns 1 or 2 to tell which
    // stage failed.
    int status = runAsNobody([&] {
        if (director.loadData() != GameDirector::kLoadUnreadable) {
            return 1;
        }
        LoadingSteps steps(callbacks());
        runUntil(steps, [&] { return !dialogs.yesNoMessages.empty(); });
        if (dialogs.yesNoMessages.size() != 1 || director.isDataLoaded() || director.saveData()) {
            return 2;
        }
        return 0;
    });
    if (status < 0) {
        GTEST_SKIP() << "could not run a child process as an unprivileged user";
    }
    EXPECT_EQ(status, 0);
    // Gives the owner access again, since the parent may not be root and has to read the file
    // next.
    fs::permissions(savePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readSave(), content);
}

TEST_F(SaveSafetyTest, FullDiskKeepsTheOldSaveAndTellsThePlayerOnce)
{
    const std::string disk = dir + "/disk";
    fs::create_directory(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root and mount rights)";
    }
    // Unmounts on each way out of the test, a failed ASSERT included, and before TearDown runs.
    // MNT_DETACH lets the unmount succeed even while a file on the disk is still open.
    struct Unmount
    {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    FileUtil::getInstance().setWritablePath(disk + "/");

    director.setLaunchData();
    pool.setInt(100, "gold");
    ASSERT_TRUE(director.saveData());
    const std::string good = readSave();

    // Fill the disk, then grow the save past what is left.
    {
        // Writes 4096-byte blocks until one fails; a 64k disk has room for 16 at most. The inner
        // scope closes the stream before the next save is tried.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    pool.setString(std::string(20000, 'n'), "padding");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(director.saveData());
    // The second failure is here to show that the player is not told again: the message list below
    // must hold exactly one entry.
    EXPECT_FALSE(director.saveData());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("could not write the save file"), std::string::npos) << errors;
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{"en:DL_SAVE_FAILED None"}));
    EXPECT_EQ(readSave(), good);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));

    // Space comes back: the next save goes through, and the game never stopped.
    fs::remove(disk + "/filler");
    EXPECT_TRUE(director.saveData());
    // Emptied so that the padding checked below must come from the file.
    pool.copyData(DataModel());
    ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getString("padding").size(), 20000u);
}

} // namespace

// Where the save lives: the first of SABLECREST_DATA_DIR, XDG_DATA_HOME, HOME and the account's
// own home folder that is set; the current folder only when none is.
TEST(SaveFolderRule, TakesTheFirstFolderThatIsSet)
{
    const struct
    {
        std::string dataDir, xdg, home, account, expected;
    } cases[] = {
        {"/d", "/x", "/h", "/a", "/d/"},
        {"", "/x/", "/h", "/a", "/x/sablecrest/"},
        {"", "", "/h", "/a", "/h/.local/share/sablecrest/"},
        {"", "", "", "/a", "/a/.local/share/sablecrest/"},
        {"", "", "", "", FileUtil::kLastResortWritablePath},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtil::defaultWritablePathFrom(c.dataDir, c.xdg, c.home, c.account),
                  c.expected)
            << c.dataDir << "|" << c.xdg << "|" << c.home << "|" << c.account;
    }
}
