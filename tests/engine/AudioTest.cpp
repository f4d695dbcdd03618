// The audio player on SDL's dummy driver: effects and music play and keep their volumes; bad
// files and a missing device are silent, never errors.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

// A short mono 16-bit WAV file of a square wave.
std::string writeWav(const std::string& path)
{
    const uint32_t rate = 22050, samples = 2205;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        u16(static_cast<uint16_t>((i / 25) % 2 ? 8000 : -8000));
    }
    return path;
}

class AudioTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        wav = writeWav(testTempDir("audio") + "/beep.wav");
    }
    void TearDown() override
    {
        AudioEngine::getInstance().shutdown();
        EngineTest::TearDown();
    }
    std::string wav;
};

TEST_F(AudioTest, PlaysEffectsAndMusicWithTheirVolumes)
{
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio.init());
    EXPECT_TRUE(audio.preloadEffect(wav));
    EXPECT_TRUE(audio.isEffectLoaded(wav));
    audio.setEffectsVolume(0.4f);
    EXPECT_GE(audio.playEffect(wav), 0);
    audio.setMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.0f) << "volumes are clamped to 0 … 1";
    audio.playMusic(wav, true);
    EXPECT_EQ(audio.getCurrentMusic(), wav);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, ACompressedCopyBesideAWaveFilePlaysInstead)
{
    std::string dir = testTempDir("audio");
    EXPECT_EQ(AudioEngine::soundPath(wav), wav) << "no copy yet";
    std::string ogg = dir + "/beep.ogg";
    if (std::system(("oggenc -Q -o " + ogg + " " + wav + " 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    }
    EXPECT_EQ(AudioEngine::soundPath(wav), ogg);
    EXPECT_EQ(AudioEngine::soundPath(dir + "/beep.flac"), dir + "/beep.flac");
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio.init());
    audio.playMusic(wav);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), wav) << "the name asked for";
    // The effects take the same copy: with the WAVE file gone (as in the browser's package),
    // the effect still loads and plays from the Ogg file.
    std::string effectDir = testTempDir("audio-effect");
    std::string effectWav = writeWav(effectDir + "/beep.wav");
    ASSERT_EQ(std::system(("oggenc -Q -o " + effectDir + "/beep.ogg " + effectWav +
                           " 2>/dev/null").c_str()), 0);
    std::remove(effectWav.c_str());
    EXPECT_TRUE(audio.preloadEffect(effectWav));
    EXPECT_GE(audio.playEffect(effectWav), 0);

    // A damaged copy: the WAVE file plays.
    std::string other = writeWav(dir + "/other.wav");
    std::ofstream(dir + "/other.ogg") << "OggS but nothing after";
    audio.playMusic(other);
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(AudioTest, MissingFilesPlayNothing)
{
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio.init());
    EXPECT_FALSE(audio.preloadEffect("res/se/none.wav"));
    EXPECT_EQ(audio.playEffect("res/se/none.wav"), -1);
    EXPECT_EQ(audio.playEffect(""), -1);
    audio.playMusic("res/bgm/none.ogg");
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, WithoutADeviceItFallsBackAndStillWorks)
{
    // A driver that does not exist stands for a machine without sound hardware.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_TRUE(audio.init()) << "falls back to the dummy driver";
    EXPECT_GE(audio.playEffect(wav), 0);
    audio.shutdown();
    EXPECT_TRUE(audio.isSilent());
    // Never opened: every call is a quiet no-op.
    unsigned long before = audio.getEffectPlayCount();
    EXPECT_EQ(audio.playEffect(wav), -1);
    audio.playMusic(wav);
    audio.pauseAll();
    audio.resumeAll();
    EXPECT_EQ(audio.getEffectPlayCount(), before + 1);
}

} // namespace
