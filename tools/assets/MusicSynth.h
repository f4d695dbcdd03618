#pragma once
// Synthesised looping music: a chord progression with bass, pads, drums and a melody made of
// chord tones, composed from the track's key so every key gets its own tune. Tracks are at least
// 30 seconds long and loop without a click (the tails of the last notes wrap to the start).
#include <random>
#include <string>
#include <vector>

class MusicSynth
{
  public:
    static constexpr int kRate = 22050;

    // Mood from the key: "menu" is bright, keys with "boss" are fast and dark, "last" darker still.
    static std::vector<float> track(const std::string& key, std::mt19937& rng);
};
