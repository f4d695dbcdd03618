/*
 * Drives the loading screen's steps frame by frame with simulated time and checks when it waits,
 * when it asks the player and when it moves on. Callbacks count what the steps request, while the
 * save file, the dialogs and the pool come from DirectorFixture. Loading happens in step 2, so
 * most tests run until the step number exceeds 2 and then look at the time passed, the retries and
 * the pool.
 */
#include "game/app/LoadingSteps.h"
#include "tests/app/DirectorFixture.h"

namespace {

// Collects everything LoadingSteps reports through its callbacks. They capture the fixture, so the
// steps object must not outlive the test; each test keeps it as a local.
class LoadingStepsTest : public DirectorFixture
{
  protected:
    static constexpr float kFrame = 1.0f / 60;

    LoadingSteps::Callbacks callbacks()
    {
        LoadingSteps::Callbacks c;
        c.setLabel = [this](const std::string& text) { labels.push_back(text); };
        c.preloadImage = [this] { ++imagesPreloaded; };
        c.startLogin = [this] { ++loginsStarted; };
        c.openTopScene = [this] { ++topScenes; };
        return c;
    }

    // Steps frames until the predicate holds or the time runs out; the simulated seconds.
    template <typename Pred> float runUntil(LoadingSteps& steps, Pred pred, float limit = 30.0f)
    {
        // The limit keeps a predicate that never holds from hanging the test; the caller's checks
        // then fail on the elapsed time or the state.
        float elapsed = 0.0f;
        while (!pred() && elapsed < limit) {
            steps.update(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }

    // Four waits of 1.2 s, each costing a frame or two more to notice its end.
    static void expectAboutFourPointEight(float seconds, float before = 0.0f)
    {
        // 4 x 1.2 = 4.8 seconds is the least possible; the extra 0.3 covers 18 frames of delay in
        // noticing each end. The argument before shifts both bounds.
        EXPECT_GE(seconds, before + 4.8f);
        EXPECT_LE(seconds, before + 5.1f);
    }

    std::vector<std::string> labels;
    int imagesPreloaded = 0;
    int topScenes = 0;
    int loginsStarted = 0;
};

TEST_F(LoadingStepsTest, FirstStartMakesANewGameAtOnceAndTheLoginHoldsNothing)
{
    LoadingSteps steps(callbacks());
    // Passing step 2 means the save question is settled, here by making a new game.
    float passed = runUntil(steps, [&] { return steps.getStep() > 2; });
    EXPECT_LT(passed, 0.1f) << "no save file: nothing to wait for";
    EXPECT_EQ(steps.getRetries(), 0);
    EXPECT_TRUE(director.isDataLoaded());
    EXPECT_EQ(pool.getInt("hero_unique"), 1);
    EXPECT_EQ(pool.getString("heros.1.class"), "paladin");
    EXPECT_EQ(pool.getString("party_select_hero_0"), "1");
    EXPECT_EQ(pool.getGold(), kStartGold);
    EXPECT_TRUE(dialogs.okMessages.empty());
    // The new game is on disk before it ever went to the background.
    EXPECT_FALSE(readSave().empty());

    // The login is started and the top screen opens without waiting for its answer, once.
    passed = runUntil(steps, [&] { return topScenes > 0; });
    EXPECT_LT(passed, 0.2f);
    // Ten more frames after the top screen has opened must not start a second login or open it
    // again.
    for (int i = 0; i < 10; ++i) {
        steps.update(kFrame);
    }
    EXPECT_EQ(loginsStarted, 1);
    EXPECT_EQ(topScenes, 1);
    EXPECT_TRUE(steps.isFinished());
    EXPECT_EQ(imagesPreloaded, 1);
    // One label per step, not per frame. The dots are padded to three places so the text keeps its
    // length.
    EXPECT_EQ(labels, (std::vector<std::string>{"Now Loading 1 / 3 .  ", "Now Loading 2 / 3 .. ",
                                                "Now Loading 3 / 3 ..."}));
    EXPECT_EQ(sound.preloaded.size(), 11u);
}

TEST_F(LoadingStepsTest, OnlyASaveFileThatIsThereButCannotBeReadIsWaitedFor)
{
    struct Case
    {
        const char* name;
        bool write;
        std::string content;
        bool waits;
    };
    const Case cases[] = {
        {"no file", false, "", false},
        {"an empty file", true, "", true},
        {"a good save", true, encodeSave(R"({"gold":42})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, a fresh director and an empty pool. The dialogs and the
        // clock are handed over again after the reset, before the steps can use them.
        std::filesystem::remove(director.saveFilePath());
        if (c.write) {
            writeSave(c.content);
        }
        director.resetForTest();
        director.setDialogPresenter(&dialogs);
        director.setClock([this] { return clock; });
        pool.copyData(DataModel());
        LoadingSteps steps(callbacks());
        float passed = runUntil(steps, [&] { return steps.getStep() > 2; });
        if (c.waits) {
            // An empty file uses up the retries and then still ends with loaded data, whereas the
            // garbage file in a later test stops at step 2 with a question.
            expectAboutFourPointEight(passed);
            EXPECT_EQ(steps.getRetries(), LoadingSteps::kMaxRetries);
        } else {
            EXPECT_LT(passed, 0.1f);
            EXPECT_EQ(steps.getRetries(), 0);
        }
        EXPECT_TRUE(director.isDataLoaded());
    }
}

TEST_F(LoadingStepsTest, GoodSaveLoadsAtOnce)
{
    writeSave(encodeSave(R"({"gold":42,"heros":{"7":{"uid":7}}})"));
    LoadingSteps steps(callbacks());
    float passed = runUntil(steps, [&] { return steps.getStep() > 2; });
    EXPECT_LT(passed, 0.1f);
    EXPECT_EQ(pool.getGold(), 42);
    EXPECT_EQ(steps.getRetries(), 0);
}

TEST_F(LoadingStepsTest, GarbageSaveShowsTheErrorAndRetryTriesFiveMoreTimes)
{
    const std::string garbage = "definitely not a save";
    writeSave(garbage);
    LoadingSteps steps(callbacks());
    float passed = runUntil(steps, [&] { return !dialogs.yesNoMessages.empty(); });
    expectAboutFourPointEight(passed);
    // The two button texts have no entry in the test's master data, so they appear as the visible
    // markers.
    EXPECT_EQ(dialogs.yesNoMessages,
              (std::vector<std::string>{"Data error|en:BT_RETRY None|en:BT_NEW_GAME None"}));
    // The steps stand still at step 2 until the player answers.
    EXPECT_FALSE(steps.isRunning());
    EXPECT_TRUE(steps.hasDataError());
    EXPECT_EQ(steps.getStep(), 2);

    // Going to the background meanwhile writes nothing over the damaged file.
    EXPECT_FALSE(director.saveData());
    EXPECT_EQ(readSave(), garbage);

    // 1 is the first button, retry. It clears the error's retry count, so a full new round of
    // attempts follows.
    dialogs.answer(1);
    EXPECT_TRUE(steps.isRunning());
    EXPECT_EQ(steps.getRetries(), 0);
    passed = runUntil(steps, [&] { return dialogs.yesNoMessages.size() == 2; });
    // This round is expected to take 0.1 seconds longer, between 4.9 and 5.2.
    expectAboutFourPointEight(passed, 0.1f);
    EXPECT_EQ(readSave(), garbage);

    // Once the file is mended the next round loads it.
    writeSave(encodeSave(R"({"gold":3})"));
    dialogs.answer(1);
    runUntil(steps, [&] { return steps.getStep() > 2; });
    EXPECT_EQ(pool.getGold(), 3);
    // Still two questions: the round that found the mended file asked nothing.
    EXPECT_EQ(dialogs.yesNoMessages.size(), 2u);
}

TEST_F(LoadingStepsTest, SaveMendedDuringRetriesIsLoaded)
{
    writeSave("");
    LoadingSteps steps(callbacks());
    // Stops in the middle of the waiting, so the file changes while retries are still left.
    runUntil(steps, [&] { return steps.getRetries() == 2; });
    writeSave(encodeSave(R"({"gold":8})"));
    runUntil(steps, [&] { return steps.getStep() > 2; });
    EXPECT_EQ(pool.getGold(), 8);
    // A new game would have created heroes, so their absence proves that the mended save was
    // loaded.
    EXPECT_FALSE(pool.has("heros"));
}

} // namespace
