/*
 * Plays one music track and overlapping short effects through SDL_mixer. init opens the device, or
 * SDL's dummy driver when that fails, and sets open_, which the mixer calls depend on. Music and
 * effects load through one helper that tries the compressed copy first and then the file asked
 * for. Volumes are kept as floats and reach the mixer when a sound starts or the music volume
 * changes. shutdown frees the sounds before it closes the mixer.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "engine/base/FileUtil.h"

namespace {

int toMixVolume(float v)
{
    // MIX_MAX_VOLUME is 128, and adding 0.5 turns the cast's truncation into rounding: 0.7 gives
    // 89.6 + 0.5 = 90.1, so 90 rather than 89.
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Holds back what is written to stderr while it lives: the sound library reports every device
// it fails to try (eight lines on a machine without a sound card), which says nothing to a
// player once the game has said in one line that sound is off.
class HeldStderr
{
  public:
    HeldStderr()
    {
        std::fflush(stderr);
        held_ = std::tmpfile();
        saved_ = held_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ < 0 || ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
            restore();
        }
    }
    ~HeldStderr() { restore(); }
    // Ends the hold and writes out what was held (when the lines may matter).
    void release()
    {
        if (!restore() || !held_) {
            return;
        }
        // The redirected stderr and held_ share one file offset, which now stands at the end;
        // without the rewind the loop would read nothing.
        std::rewind(held_);
        char chunk[4096];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, held_)) {
            std::fwrite(chunk, 1, n, stderr);
        }
    }

  private:
    // True when the hold was on until now.
    bool restore()
    {
        // The call that ends the hold leaves held_ open for release to read; a later call finds
        // saved_ at -1 and closes it.
        bool wasHeld = saved_ >= 0;
        if (wasHeld) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        if (held_ && !wasHeld) {
            std::fclose(held_);
            held_ = nullptr;
        }
        return wasHeld;
    }

    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

bool openDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // SDL picks its driver during this init, so it is undone here: the second attempt must
        // start anew to see SDL_AUDIODRIVER.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // With 16 effects sounding, a 17th finds no free channel and playEffect returns -1.
    Mix_AllocateChannels(16);
    return true;
}

} // namespace

AudioEngine& AudioEngine::getInstance()
{
    static AudioEngine* instance = new AudioEngine();
    return *instance;
}

bool AudioEngine::init()
{
    if (open_) {
        return true;
    }
    triedInit_ = true;
    {
        // The inner scope ends the hold before the message below is printed, which would otherwise
        // be held back too.
        HeldStderr held;
        open_ = openDevice();
        if (open_) {
            held.release();
        }
    }
    if (!open_) {
        // No device: the dummy driver keeps timing and mixing working without sound.
        std::fprintf(stderr, "%s: no sound device (%s); sound is off\n",
                     program_invocation_short_name, SDL_GetError());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = openDevice();
    }
    if (open_) {
        Mix_VolumeMusic(toMixVolume(musicVolume_));
    }
    return open_;
}

void AudioEngine::shutdown()
{
    if (!open_) {
        return;
    }
    // Both calls need the mixer still open and test open_ themselves, so open_ turns false last.
    stopMusic();
    unloadEffects();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::string AudioEngine::soundPath(const std::string& file)
{
    FileUtil& files = FileUtil::getInstance();
    size_t dot = file.rfind('.');
    // Only the last extension counts, in lower case: "hit.v2.wav" looks for "hit.v2.ogg", while
    // "hit.WAV" plays as it is.
    if (dot != std::string::npos && file.compare(dot, std::string::npos, ".wav") == 0) {
        std::string compressed = file.substr(0, dot) + ".ogg";
        if (files.isFileExist(compressed)) {
            return files.fullPathForFilename(compressed);
        }
    }
    return files.fullPathForFilename(file);
}

namespace {

// Loads file's compressed copy through load, or the original when the copy cannot be read (a
// damaged copy: the original still plays).
template <typename Load>
auto loadSound(const std::string& file, Load load)
{
    std::string path = AudioEngine::soundPath(file);
    auto loaded = load(path.c_str());
    std::string original = FileUtil::getInstance().fullPathForFilename(file);
    if (!loaded && path != original) {
        loaded = load(original.c_str());
    }
    return loaded;
}

} // namespace

void AudioEngine::playMusic(const std::string& file, bool loop)
{
    stopMusic();
    // Set after stopMusic, which clears it, and before the checks, so the name stands even when
    // nothing can play.
    currentMusic_ = file;
    if (!open_ || file.empty()) {
        return;
    }
    music_ = loadSound(file, [](const char* path) { return Mix_LoadMUS(path); });
    if (!music_) {
        return;
    }
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel counts repeats, where once is
    // 0.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void AudioEngine::stopMusic()
{
    currentMusic_.clear();
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

bool AudioEngine::isMusicPlaying() const
{
    return open_ && music_ && Mix_PlayingMusic();
}

void AudioEngine::setMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        Mix_VolumeMusic(toMixVolume(musicVolume_));
    }
}

Mix_Chunk* AudioEngine::loadEffect(const std::string& file)
{
    auto it = effects_.find(file);
    if (it != effects_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = loadSound(file, [](const char* path) { return Mix_LoadWAV(path); });
    // A failed load is not kept, so the next request tries the file again.
    if (chunk) {
        effects_[file] = chunk;
    }
    return chunk;
}

int AudioEngine::playEffect(const std::string& file)
{
    if (file.empty()) {
        return -1;
    }
    ++effectPlays_;
    if (!open_) {
        return -1;
    }
    Mix_Chunk* chunk = loadEffect(file);
    if (!chunk) {
        return -1;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        // The channel is known only once the effect has started, and it keeps the volume of its
        // last use until set. Effects already sounding don't follow setEffectsVolume.
        Mix_Volume(channel, toMixVolume(effectsVolume_));
    }
    return channel;
}

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioEngine::preloadEffect(const std::string& file)
{
    return open_ && !file.empty() && loadEffect(file) != nullptr;
}

void AudioEngine::stopAllEffects()
{
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void AudioEngine::unloadEffects()
{
    if (open_) {
        // Channels stop first, as they may still be reading the chunks freed below.
        Mix_HaltChannel(-1);
    }
    for (auto& [name, chunk] : effects_) {
        Mix_FreeChunk(chunk);
    }
    effects_.clear();
}

void AudioEngine::pauseAll()
{
    if (open_) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    }
}

void AudioEngine::resumeAll()
{
    if (open_) {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}
