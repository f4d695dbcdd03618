#pragma once
// The game's music and sound effects: one looping track chosen by key from the master data
// ("Resources.BGM.<key>.file" under res/bgm/), named effects with up to three variants picked
// at random ("Resources.SE.<name>": "file", "file2", "file3" under res/se/), and the numbered
// effect table. Volumes are two settings of four steps (0..3, default 3) in the save document.
//
// Named effects are throttled: a name requested within the last five history updates (one per
// frame) does not start again, so many hits in one frame make one sound.
//
// With no output connected everything still keeps its state and plays nothing.
#include <deque>
#include <string>
#include <vector>

class SoundOutput;

class GameSound
{
  public:
    static constexpr int kHistoryFrames = 5;

    GameSound() { reset(); }

    void setOutput(SoundOutput* output) { output_ = output; }

    int getBGMVolumeSetting() const;
    int getSEVolumeSetting() const;
    float getBGMVolume() const;
    float getSEVolume() const;
    // Values outside 0..3 are ignored; the music volume applies at once.
    void setBGMVolumeSetting(int n);
    void setSEVolumeSetting(int n);

    // Starts the key's track, looping; the same key again keeps the track playing and an
    // unknown key changes nothing.
    void playBGM(const std::string& key);
    void playMenuBGM() { playBGM("menu"); }
    const std::string& getCurrentBGM() const { return currentBGM_; }

    void playSE2(const std::string& name);
    void playButtonSE() { playSE2("cursol"); }
    void playBackSE() { playSE2("back"); }
    void playHealSE() { playSE2("heal"); }
    // Plays a full path at once, unthrottled; "" plays nothing.
    void playSE(const std::string& file);
    void playSE(int n) { playSE(getSEFile(n)); }
    void playLevelUpSE() { playSE("res/se/power32.wav"); }
    // The numbered effect table; "" outside 0..19.
    static std::string getSEFile(int n);
    void preloadSound();
    static const std::vector<std::string>& preloadList();

    void addSEList(const std::string& name);
    bool isPlaySE(const std::string& name) const;
    // Once per frame: a new empty request list in front, at most five kept.
    void updateSEList();

    // The state at start: no track, and an empty request list for the current frame.
    void reset();

  private:
    std::string currentBGM_;
    std::deque<std::vector<std::string>> history_;
    SoundOutput* output_ = nullptr;
};
