// The save's safety net: the previous good save, files moved aside instead of lost, unreadable
// files that are not mistaken for a first start, and a full disk that is reported.
#include "game/app/LoadingSteps.h"
#include "tests/app/DirectorFixture.h"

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

    int topScenes = 0;
};

TEST_F(SaveSafetyTest, EachSaveKeepsTheOneBeforeIt)
{
    director.setLaunchData();
    pool.setInt(100, "gold");
    ASSERT_TRUE(director.saveData());
    EXPECT_FALSE(fs::exists(director.previousSaveFilePath()));
    const std::string first = readSave();

    pool.setInt(200, "gold");
    ASSERT_TRUE(director.saveData());
    EXPECT_EQ(readFile(director.previousSaveFilePath()), first);

    // A write that fails before its rename rotates nothing.
    const std::string second = readSave();
    FileUtil::getInstance().setBeforeRenameHook([] { return false; });
    pool.setInt(300, "gold");
    EXPECT_FALSE(director.saveData());
    FileUtil::getInstance().setBeforeRenameHook(nullptr);
    EXPECT_EQ(readSave(), second);
    EXPECT_EQ(readFile(director.previousSaveFilePath()), first);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
}

struct DamagedSaveCase
{
    const char* name;
    std::function<void(const std::string& savePath)> damage;
};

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
        for (const auto& name : filesStartingWith("data.broken")) {
            fs::remove_all(dir + "/" + name);
        }
        dialogs.okMessages.clear();
        topScenes = 0;
        writeFile(director.previousSaveFilePath(), encodeSave(R"({"gold":70,"heros":{}})"));
        writeSave(encodeSave(R"({"gold":90})"));
        c.damage(savePath());
        const bool hadCurrent = fs::exists(savePath());

        director.resetForTest();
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

    dialogs.answer(0);
    runUntil(steps, [&] { return topScenes > 0; });
    EXPECT_EQ(topScenes, 1);
    EXPECT_EQ(pool.getGold(), kStartGold);
    EXPECT_EQ(pool.getString("heros.1.class"), "paladin");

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
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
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
    fs::permissions(dir, fs::perms::all);
    fs::permissions(savePath(), fs::perms::none);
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
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    pool.setString(std::string(20000, 'n'), "padding");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(director.saveData());
    EXPECT_FALSE(director.saveData());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("could not write the save file"), std::string::npos) << errors;
    EXPECT_EQ(dialogs.okMessages, (std::vector<std::string>{"en:DL_SAVE_FAILED None"}));
    EXPECT_EQ(readSave(), good);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));

    // Space comes back: the next save goes through, and the game never stopped.
    fs::remove(disk + "/filler");
    EXPECT_TRUE(director.saveData());
    pool.copyData(DataModel());
    ASSERT_EQ(director.loadData(), GameDirector::kLoadOk);
    EXPECT_EQ(pool.getString("padding").size(), 20000u);
}

} // namespace
