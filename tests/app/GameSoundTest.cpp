/*
 * Drives GameSound directly, with a recorder in place of the real output, and checks which files
 * and volumes reach it. SetUp builds a Resources table with music under BGM and effects under SE.
 * Music is tracked by its current key, while named effects go through a short history that blocks
 * repeats until enough updateSEList calls have passed. Tests stand in for the frame loop by making
 * those calls themselves. The pool and master data are shared, so both are cleared after each
 * test.
 */
#include "game/app/GameSound.h"
#include "engine/base/Random.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "tests/app/RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Makes one resource entry with text members only, such as {"file", "menu.ogg"}.
DataModelPtr entry(std::initializer_list<std::pair<const char*, const char*>> members)
{
    DataModelPtr model = DataModel::create();
    for (const auto& [key, value] : members) {
        model->setString(value, key);
    }
    return model;
}

class GameSoundTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Starts from an empty pool, so no values from another test carry over.
        GameDataPool::getInstance().copyData(DataModel());
        DataModelPtr bgm = DataModel::create();
        bgm->setData(entry({{"file", "menu.ogg"}}), "menu");
        bgm->setData(entry({{"file", "dungeon.ogg"}}), "dungeon");
        DataModelPtr se = DataModel::create();
        se->setData(entry({{"file", "skill.wav"}}), "skill");
        // The entry "hit" has an empty member between two filled ones, and "silent" is a known
        // name without a file. Both differ from a name that is not in the table.
        se->setData(entry({{"file", "a.wav"}, {"file2", ""}, {"file3", "c.wav"}}), "hit");
        se->setData(entry({{"file", ""}}), "silent");
        DataModelPtr resources = DataModel::create();
        resources->setData(bgm, "BGM");
        resources->setData(se, "SE");
        DataModelPtr master = DataModel::create();
        master->setData(resources, "Resources");
        GameContext::getInstance().setMasterData(master);
        sound.setOutput(&output);
        Random::getInstance().seed(11);
    }
    void TearDown() override
    {
        GameContext::getInstance().setMasterData(nullptr);
        GameDataPool::getInstance().copyData(DataModel());
    }

    GameSound sound;
    RecordingSoundOutput output;
};

// Asking for the key that is already playing does nothing, so the first two calls start one track.
// An unknown key leaves the current track alone. Going to "dungeon" and back starts the menu music
// afresh, which makes three starts in all.
TEST_F(GameSoundTest, MusicStartsOncePerKey)
{
    sound.playMenuBGM();
    sound.playBGM("menu");
    EXPECT_EQ(output.music, (std::vector<std::string>{"res/bgm/menu.ogg loop"}));
    sound.playBGM("missing");
    EXPECT_EQ(sound.getCurrentBGM(), "menu");
    sound.playBGM("dungeon");
    sound.playBGM("menu");
    EXPECT_EQ(output.music,
              (std::vector<std::string>{"res/bgm/menu.ogg loop", "res/bgm/dungeon.ogg loop",
                                        "res/bgm/menu.ogg loop"}));
    EXPECT_FLOAT_EQ(output.musicVolume, 0.3f);
}

TEST_F(GameSoundTest, VolumesHaveFourSteps)
{
    struct Case
    {
        int setting;
        float music;
        float effects;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f}, {1, 0.1f, 0.4f / 3}, {2, 0.2f, 0.8f / 3}, {3, 0.3f, 0.4f}};
    EXPECT_EQ(sound.getBGMVolumeSetting(), 3);
    EXPECT_EQ(sound.getSEVolumeSetting(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        sound.setBGMVolumeSetting(c.setting);
        sound.setSEVolumeSetting(c.setting);
        EXPECT_FLOAT_EQ(sound.getBGMVolume(), c.music);
        EXPECT_FLOAT_EQ(output.musicVolume, c.music); // applied at once
        EXPECT_FLOAT_EQ(sound.getSEVolume(), c.effects);
    }
    // Values outside 0 to 3 are ignored, not clamped: after -1 the effect setting is still 3,
    // where clamping would have made it 0.
    sound.setBGMVolumeSetting(4);
    sound.setSEVolumeSetting(-1);
    EXPECT_EQ(sound.getBGMVolumeSetting(), 3);
    EXPECT_EQ(sound.getSEVolumeSetting(), 3);

    sound.setSEVolumeSetting(0);
    // A muted effect is still sent to the output, with volume 0, so one volume is recorded.
    sound.playSE(3);
    ASSERT_EQ(output.effectVolumes.size(), 1u);
    EXPECT_FLOAT_EQ(output.effectVolumes[0], 0.0f);
}

// Repeats are blocked by name for a few frames. The ten requests start one sound, the next four
// frames are still blocked, and the fifth update since the sound started frees the name.
TEST_F(GameSoundTest, TenRequestsInOneFrameStartOneSound)
{
    sound.updateSEList();
    for (int i = 0; i < 10; ++i) {
        sound.playSE2("skill");
    }
    EXPECT_EQ(output.effects, (std::vector<std::string>{"res/se/skill.wav"}));
    for (int frame = 0; frame < 4; ++frame) {
        sound.updateSEList();
        // These blocked requests do not extend the wait; otherwise the request after the fifth
        // update would be refused too.
        sound.playSE2("skill");
    }
    EXPECT_EQ(output.effects.size(), 1u);
    sound.updateSEList(); // the fifth update since the request
    sound.playSE2("skill");
    EXPECT_EQ(output.effects.size(), 2u);
}

// No update has run yet here, so the history has to accept entries before the first frame.
TEST_F(GameSoundTest, RequestsBeforeTheFirstFrameAreThrottledToo)
{
    for (int i = 0; i < 10; ++i) {
        sound.playSE2("skill");
    }
    EXPECT_EQ(output.effects.size(), 1u);
}

// A name is put in the history before it is known whether it has a file, so "nothing" and "silent"
// count as played although no sound starts. An empty name is not recorded.
TEST_F(GameSoundTest, UnknownNamesAreRecordedAndSilent)
{
    sound.playSE2("nothing");
    sound.playSE2("silent");
    sound.playSE2("");
    EXPECT_TRUE(sound.isPlaySE("nothing"));
    EXPECT_TRUE(sound.isPlaySE("silent"));
    EXPECT_FALSE(sound.isPlaySE(""));
    EXPECT_TRUE(output.effects.empty());
}

// One of the filled members is picked at random for each request. Sixty rounds with the fixed seed
// are enough for both a.wav and c.wav to turn up, and the empty file2 must never cost a sound.
TEST_F(GameSoundTest, VariantsSkipEmptyMembers)
{
    std::set<std::string> played;
    for (int i = 0; i < 60; ++i) {
        // Without a full history of updates between rounds, most requests would be blocked and the
        // count of 60 would not be reached.
        for (int frame = 0; frame < GameSound::kHistoryFrames; ++frame) {
            sound.updateSEList();
        }
        sound.playSE2("hit");
    }
    EXPECT_EQ(output.effects.size(), 60u);
    played.insert(output.effects.begin(), output.effects.end());
    EXPECT_EQ(played, (std::set<std::string>{"res/se/a.wav", "res/se/c.wav"}));
}

// Valid numbers run from 0 to 19. Others give an empty path, and an empty path plays nothing.
// Preloading covers only 11 files, fewer than the numbered list holds.
TEST_F(GameSoundTest, NumberedEffectsAndPreloading)
{
    EXPECT_EQ(GameSound::getSEFile(0), "res/se/swing32.wav");
    EXPECT_EQ(GameSound::getSEFile(15), "res/se/warp01.wav");
    EXPECT_EQ(GameSound::getSEFile(19), "res/se/puu56.wav");
    EXPECT_EQ(GameSound::getSEFile(20), "");
    EXPECT_EQ(GameSound::getSEFile(-1), "");
    sound.playSE(20);
    sound.playSE("");
    EXPECT_TRUE(output.effects.empty());
    sound.playLevelUpSE();
    EXPECT_EQ(output.effects, (std::vector<std::string>{"res/se/power32.wav"}));

    sound.preloadSound();
    ASSERT_EQ(output.preloaded.size(), 11u);
    EXPECT_EQ(output.preloaded.front(), "res/se/power12.wav");
    EXPECT_EQ(output.preloaded.back(), "res/se/power32.wav");
}

// The output may be null: the current music key and the effect history are kept just the same.
TEST_F(GameSoundTest, NoOutputStillKeepsTheState)
{
    sound.setOutput(nullptr);
    sound.playBGM("menu");
    sound.playSE2("skill");
    EXPECT_EQ(sound.getCurrentBGM(), "menu");
    EXPECT_TRUE(sound.isPlaySE("skill"));
}

} // namespace
