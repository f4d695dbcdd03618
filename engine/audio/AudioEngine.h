#pragma once
// The audio player: one looping music channel and short sound effects, each with its own
// volume (0 … 1). Files are found through the search path; effects are kept once loaded
// (preload them to avoid a stall on first play).
//
// Without a sound device (a CI machine, a desktop without /dev/snd) opening the device fails;
// the player then tries SDL's dummy driver, and if even that fails it stays silent: every call
// still works and reports nothing. A missing or unreadable file plays nothing.
#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class AudioEngine
{
  public:
    static AudioEngine& getInstance();

    // Opens the device (called by the app; safe to call again). False when it runs silent.
    bool init();
    void shutdown();
    bool isSilent() const { return !open_; }

    // Starts the file as the music, replacing what played. loop: for ever. A compressed copy
    // beside a WAVE file (x.ogg for x.wav) plays instead when there is one, for the music and
    // the effects alike: the browser build ships its sounds as Ogg Vorbis so that the first
    // download stays small. getCurrentMusic still names the file asked for.
    void playMusic(const std::string& file, bool loop = true);
    // The file that plays for file (its compressed copy, or itself), as a path.
    static std::string soundPath(const std::string& file);
    void stopMusic();
    bool isMusicPlaying() const;
    const std::string& getCurrentMusic() const { return currentMusic_; }
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }

    // Plays an effect once; returns its channel, or -1 when nothing plays.
    int playEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    // Loads the effect now; false when the file cannot be read (or the player is silent).
    bool preloadEffect(const std::string& file);
    bool isEffectLoaded(const std::string& file) const { return effects_.count(file) != 0; }
    void stopAllEffects();
    void unloadEffects();

    // Both channels (the app pauses them in the background).
    void pauseAll();
    void resumeAll();

    // How many effects were asked to play (also when silent): lets tests check sound calls.
    unsigned long getEffectPlayCount() const { return effectPlays_; }

  private:
    AudioEngine() = default;
    Mix_Chunk* loadEffect(const std::string& file);

    bool open_ = false;
    bool triedInit_ = false;
    Mix_Music* music_ = nullptr;
    std::string currentMusic_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    unsigned long effectPlays_ = 0;
};
