#pragma once
// What the game needs of the audio player: one looping music channel and one effects channel,
// each with its own volume. The app connects the engine's audio player; tests use a recorder.
// Missing files are the player's concern: it plays nothing and reports nothing.
#include <string>

class SoundOutput
{
  public:
    virtual ~SoundOutput() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
};
