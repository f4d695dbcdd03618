#pragma once
// Synthesised sound effects. The kind of sound is chosen from the file name and the effect name
// ("swing32.wav" swishes, "hit65.wav" thumps, "freeze09.wav" shimmers, an effect named "heal"
// rises and sparkles); a name that fits no kind gives a short neutral blip.
#include <random>
#include <string>
#include <vector>

class SoundSynth
{
  public:
    static constexpr int kRate = 22050;

    // Samples in [-1, 1] at kRate. `hint` is the effect's name in the master data, or "".
    static std::vector<float> effect(const std::string& fileName, const std::string& hint,
                                     std::mt19937& rng);
};
