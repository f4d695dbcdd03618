/*
 * Passes each sound request straight to the engine's AudioEngine singleton. It keeps no state of
 * its own, so paths, volumes and the loop flag arrive exactly as the caller gave them.
 */
#include "game/app/EngineSoundOutput.h"

#include "engine/audio/AudioEngine.h"

void EngineSoundOutput::playMusic(const std::string& path, bool loop)
{
    AudioEngine::getInstance().playMusic(path, loop);
}

void EngineSoundOutput::setMusicVolume(float volume)
{
    AudioEngine::getInstance().setMusicVolume(volume);
}

void EngineSoundOutput::playEffect(const std::string& path)
{
    AudioEngine::getInstance().playEffect(path);
}

void EngineSoundOutput::setEffectsVolume(float volume)
{
    AudioEngine::getInstance().setEffectsVolume(volume);
}

void EngineSoundOutput::preloadEffect(const std::string& path)
{
    AudioEngine::getInstance().preloadEffect(path);
}
