#pragma once
// The game's sound through the engine's audio player.
#include "game/app/SoundOutput.h"

class EngineSoundOutput : public SoundOutput
{
  public:
    void playMusic(const std::string& path, bool loop) override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
};
