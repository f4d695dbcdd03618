/*
 * Turns requests for music and effects into calls on the connected output, taking file names from
 * the master data and volumes from the save document. Named effects go through playSE2, which
 * checks the recent requests, records the name, picks a variant and hands the path to playSE;
 * numbered effects and full paths enter at playSE directly. The throttle moves only when
 * updateSEList is called, so without that call a named effect would play once and then stay silent
 * until reset.
 */
#include "game/app/GameSound.h"

#include "engine/base/Random.h"
#include "game/app/SoundOutput.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>
#include <array>

namespace {

// This is the highest setting and also the value used when the save holds none, so a new player
// starts at full volume.
constexpr int kVolumeSteps = 3;
// Full volume on the settings scale maps to these output levels, not to 1.0.
constexpr float kMaxMusicVolume = 0.3f;
constexpr float kMaxEffectsVolume = 0.4f;

int readVolumeSetting(const char* key)
{
    return GameDataPool::getInstance().getInt(key, kVolumeSteps);
}

DataModelPtr masterModel(const std::string& path)
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData(path) : nullptr;
}

} // namespace

int GameSound::getBGMVolumeSetting() const
{
    return readVolumeSetting("bgm_volume");
}

int GameSound::getSEVolumeSetting() const
{
    return readVolumeSetting("se_volume");
}

// The cast comes before the division, since whole-number division would give 0 for every setting
// below 3. Setting 2 gives 2 / 3 * 0.3 = 0.2.
float GameSound::getBGMVolume() const
{
    return static_cast<float>(getBGMVolumeSetting()) / kVolumeSteps * kMaxMusicVolume;
}

float GameSound::getSEVolume() const
{
    return static_cast<float>(getSEVolumeSetting()) / kVolumeSteps * kMaxEffectsVolume;
}

void GameSound::setBGMVolumeSetting(int n)
{
    if (n < 0 || n > kVolumeSteps) {
        return;
    }
    // Stored first, because getBGMVolume below reads the setting back from the pool.
    GameDataPool::getInstance().setInt(n, "bgm_volume");
    if (output_) {
        output_->setMusicVolume(getBGMVolume());
    }
}

// Nothing is sent to the output here: playSE sets the effects volume before each effect, so the
// new value is heard from the next one on.
void GameSound::setSEVolumeSetting(int n)
{
    if (n >= 0 && n <= kVolumeSteps) {
        GameDataPool::getInstance().setInt(n, "se_volume");
    }
}

void GameSound::playBGM(const std::string& key)
{
    if (key == currentBGM_) {
        return;
    }
    DataModelPtr track = masterModel("Resources.BGM." + key);
    if (!track) {
        return;
    }
    // Recorded only once the track is found, so an unknown key leaves the running track as the
    // current one. It is recorded even with no output connected.
    currentBGM_ = key;
    if (output_) {
        output_->setMusicVolume(getBGMVolume());
        output_->playMusic("res/bgm/" + track->getString("file"), true);
    }
}

void GameSound::playSE2(const std::string& name)
{
    if (name.empty() || isPlaySE(name)) {
        return;
    }
    // Recorded before the lookup, so a name with no entry is also looked up only once within the
    // throttle window.
    addSEList(name);
    DataModelPtr effect = masterModel("Resources.SE." + name);
    if (!effect) {
        return;
    }
    std::vector<std::string> variants;
    // Empty members are skipped, so the variants need not fill the slots in order and each one
    // found has an equal place in the pick.
    for (const char* member : {"file", "file2", "file3"}) {
        std::string file = effect->getString(member);
        if (!file.empty()) {
            variants.push_back(std::move(file));
        }
    }
    if (variants.empty()) {
        return;
    }
    // Bounds are indexes into the list: 0 and 1 for two variants, 0 and 0 for one. The empty list
    // was turned away above, as it would give -1.
    int pick = Random::getInstance().nextInt(0, static_cast<int>(variants.size()) - 1);
    playSE("res/se/" + variants[pick]);
}

void GameSound::playSE(const std::string& file)
{
    if (file.empty() || !output_) {
        return;
    }
    output_->setEffectsVolume(getSEVolume());
    output_->playEffect(file);
}

std::string GameSound::getSEFile(int n)
{
    static const std::array<const char*, 20> kFiles = {
        "res/se/swing32.wav",  "res/se/swing37_a.wav", "res/se/swing40_a.wav",
        "res/se/bosu16.wav",   "res/se/hit65.wav",     "res/se/hit67.wav",
        "res/se/hit43_b.wav",  "res/se/bosu17.wav",    "res/se/hit03.wav",
        "res/se/hit11.wav",    "res/se/hit_s01_a.wav", "res/se/hit_s07_b.wav",
        "res/se/hit_s09.wav",  "res/se/don06.wav",     "res/se/metal44.wav",
        "res/se/warp01.wav",   "res/se/fire00.wav",    "res/se/fire01.wav",
        "res/se/freeze09.wav", "res/se/puu56.wav"};
    // The empty name returned here is ignored by playSE, so a bad number is silent rather than an
    // error.
    if (n < 0 || n >= static_cast<int>(kFiles.size())) {
        return "";
    }
    return kFiles[n];
}

const std::vector<std::string>& GameSound::preloadList()
{
    static const std::vector<std::string> kList = {
        "res/se/power12.wav", "res/se/bosu16.wav",  "res/se/on04.wav",   "res/se/bosu16.wav",
        "res/se/bosu17.wav",  "res/se/hit03.wav",   "res/se/hit11.wav",  "res/se/hit32_c.wav",
        "res/se/on04.wav",    "res/se/power12.wav", "res/se/power32.wav"};
    return kList;
}

void GameSound::preloadSound()
{
    if (!output_) {
        return;
    }
    for (const std::string& file : preloadList()) {
        output_->preloadEffect(file);
    }
}

void GameSound::addSEList(const std::string& name)
{
    if (!history_.empty()) {
        history_.front().push_back(name);
    }
}

// Looks through the current frame's list as well as the older ones, which is what stops repeats
// within a single frame.
bool GameSound::isPlaySE(const std::string& name) const
{
    return std::any_of(history_.begin(), history_.end(), [&name](const auto& frame) {
        return std::find(frame.begin(), frame.end(), name) != frame.end();
    });
}

// The oldest list drops off the far end. A name requested now is still found after four updates
// and can play again after the fifth.
void GameSound::updateSEList()
{
    history_.emplace_front();
    while (history_.size() > static_cast<size_t>(kHistoryFrames)) {
        history_.pop_back();
    }
}

void GameSound::reset()
{
    currentBGM_.clear();
    history_.clear();
    // The front list must exist, because addSEList drops names when the history is empty and
    // nothing would be throttled until the next update.
    history_.emplace_front();
}
