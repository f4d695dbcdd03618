/*
 * Stands in for a real sound output: calls append to lists or overwrite a level, and a test reads
 * these members afterwards. effects and effectVolumes grow together, so the same index in both
 * describes one effect.
 */
#pragma once
// A sound output that writes down what it was asked to do.
#include "game/app/SoundOutput.h"

#include <string>
#include <vector>

class RecordingSoundOutput : public SoundOutput
{
  public:
    void playMusic(const std::string& path, bool loop) override
    {
        music.push_back(path + (loop ? " loop" : ""));
    }
    void setMusicVolume(float volume) override { musicVolume = volume; }
    void playEffect(const std::string& path) override
    {
        effects.push_back(path);
        // Stores the level in force now, so a later setEffectsVolume leaves earlier entries alone.
        effectVolumes.push_back(effectsVolume);
    }
    void setEffectsVolume(float volume) override { effectsVolume = volume; }
    void preloadEffect(const std::string& path) override { preloaded.push_back(path); }

    std::vector<std::string> music;
    std::vector<std::string> effects;
    std::vector<float> effectVolumes;
    std::vector<std::string> preloaded;
    // Stays at -1 until a volume is set.
    float musicVolume = -1.0f;
    float effectsVolume = -1.0f;
};
