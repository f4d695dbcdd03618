/*
 * Builds one sound effect as float samples by layering tones and filtered noise. effect() joins
 * the hint and the file name into one string, and the first keyword test that matches picks the
 * recipe, so the order of the tests is part of the behaviour. A recipe adds overlapping layers to
 * a Voice buffer and ends with finish(), which sets the level and fades the end. The caller's rng
 * is shared by the pitch variation, the random notes and the noise, so the samples depend on its
 * state and on the order of the draws.
 */
#include "tools/assets/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/AssetRandom.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kRate = static_cast<float>(SoundSynth::kRate);

// A mixing buffer of fixed length. Layers are summed without clamping, so their amplitudes matter
// only relative to each other until finish() rescales the sum.
struct Voice
{
    std::vector<float> s;
    // The length is cut to whole samples: 0.25 s gives 5512, not 5512.5.
    explicit Voice(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}

    // Adds a tone whose frequency glides from f0 to f1, with an attack/decay envelope.
    void tone(float start, float dur, float f0, float f1, float amp, int wave = 0,
              float attack = 0.005f)
    {
        // Phase is counted in cycles and accumulated sample by sample, so a gliding frequency
        // bends the wave without jumps.
        float phase = 0;
        size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
        // Samples past the end of the buffer are dropped, so a layer may be longer than the voice.
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            float t = static_cast<float>(i) / n;
            // Equal times cover equal musical intervals: a glide from 200 to 900 Hz is at about
            // 424 Hz halfway, not 550. The ratio needs both frequencies above zero.
            float f = f0 * std::pow(f1 / f0, t);
            phase += f / kRate;
            float x = phase - std::floor(phase);
            // Wave 0 is a sine, 1 a square, 2 a triangle and any other value a sawtooth. Square
            // and sawtooth swing to 0.6, the other two to 1.
            float w = wave == 0   ? std::sin(2 * kPi * x)
                      : wave == 1 ? (x < 0.5f ? 0.6f : -0.6f)
                      : wave == 2 ? (4 * std::fabs(x - 0.5f) - 1)
                                  : (2 * x - 1) * 0.6f;
            // The decay spans the whole duration and already runs during the attack, so the top
            // stays a little under amp. Halfway through, the factor is 0.25.
            float env = std::min(1.0f, (i / kRate) / attack) * std::pow(1 - t, 2.0f);
            s[a + i] += w * env * amp;
        }
    }

    // Adds noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
    void noise(float start, float dur, float c0, float c1, float amp, std::mt19937& rng,
               float attack = 0.002f, float curve = 2.0f)
    {
        float lp = 0, lp2 = 0;
        size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            float t = static_cast<float>(i) / n;
            float c = c0 + (c1 - c0) * t;
            // A value is taken from rng for each sample written, so changing a noise's length
            // shifts the random choices that follow it.
            float w = randUnit(rng) * 2 - 1;
            // Two low-pass stages in series share the coefficient c, the part of the remaining gap
            // closed per sample: near 1 the noise passes almost unchanged, near 0 only a low
            // rumble is left.
            lp += (w - lp) * c;
            lp2 += (lp - lp2) * c;
            float env = std::min(1.0f, (i / kRate) / attack) * std::pow(1 - t, curve);
            s[a + i] += lp2 * env * amp * 2.0f;
        }
    }

    // Scales the loudest sample to gain, which makes gain the level of one effect against another.
    // The buffer itself is changed, so call this once, after the last layer.
    std::vector<float> finish(float gain = 0.8f)
    {
        // The floor keeps a silent buffer from dividing by zero.
        float peak = 0.0001f;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
        }
        for (float& v : s) {
            v = v / peak * gain;
        }
        // A few milliseconds of fade at the end avoid a click.
        size_t fade = std::min<size_t>(s.size(), 64);
        // Counts back from the end: the last sample becomes exactly 0, and 64 samples last about
        // 2.9 ms. A shorter buffer is faded over its whole length.
        for (size_t i = 0; i < fade; ++i) {
            s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
        }
        return s;
    }
};

// Case-sensitive, and the word may sit inside a longer one: "ice" is also found in "voice".
bool has(const std::string& s, const char* word)
{
    return s.find(word) != std::string::npos;
}

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and 3 about 523.
float noteHz(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}
} // namespace

std::vector<float> SoundSynth::effect(const std::string& fileName, const std::string& hint,
                                      std::mt19937& rng)
{
    // The space keeps the two names from forming a keyword across the join, and lets "skill "
    // match a hint that ends in "skill".
    std::string n = hint + " " + fileName;
    float v = randRange(rng, 0.9f, 1.1f); // small pitch variation between files of one kind
    // Must come before the "power" test below, which would also accept "power32".
    if (has(n, "lvup") || has(n, "power32") || has(n, "fanfare")) {
        Voice x(1.2f);
        int notes[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i) {
            x.tone(i * 0.09f, 0.5f, noteHz(notes[i]), noteHz(notes[i]), 0.5f, 1);
        }
        // The top note and a sine seven semitones above it close the run; they end at 1.16 s,
        // inside the 1.2 s buffer.
        x.tone(0.36f, 0.8f, noteHz(15), noteHz(15), 0.5f, 1);
        x.tone(0.36f, 0.8f, noteHz(22), noteHz(22), 0.3f, 0);
        return x.finish();
    }
    if (has(n, "power") || has(n, "skillup") || has(n, "skill ")) {
        Voice x(0.7f);
        x.tone(0, 0.6f, 200 * v, 900 * v, 0.5f, 3, 0.05f);
        x.noise(0, 0.5f, 0.05f, 0.5f, 0.4f, rng, 0.1f);
        x.tone(0.3f, 0.4f, 1320 * v, 1320 * v, 0.3f, 0);
        return x.finish();
    }
    if (has(n, "heal")) {
        Voice x(0.9f);
        int notes[] = {12, 16, 19, 24, 28};
        for (int i = 0; i < 5; ++i) {
            x.tone(i * 0.07f, 0.5f, noteHz(notes[i]), noteHz(notes[i]), 0.35f, 0, 0.02f);
        }
        return x.finish(0.7f);
    }
    if (has(n, "thunder") || has(n, "bolt")) {
        Voice x(0.9f);
        // A 60 ms crack through a nearly open filter, then a long rumble whose filter closes from
        // 0.3 to 0.02 over a falling bass tone.
        x.noise(0, 0.06f, 0.95f, 0.8f, 1.0f, rng);
        x.noise(0.03f, 0.85f, 0.3f, 0.02f, 0.8f, rng, 0.01f, 1.5f);
        x.tone(0.02f, 0.6f, 90 * v, 40 * v, 0.6f, 0);
        return x.finish(0.9f);
    }
    if (has(n, "holy")) {
        Voice x(1.0f);
        // Each k is both the interval and the delay, so the chord is strummed over 160 ms. The
        // last note would end at 1.11 s; the buffer cuts its faint tail at 1 s.
        for (int k : {0, 4, 7, 12, 16}) {
            x.tone(k * 0.01f, 0.95f, noteHz(12 + k) * v, noteHz(12 + k) * v, 0.25f, 0, 0.08f);
        }
        x.noise(0, 0.8f, 0.9f, 0.9f, 0.08f, rng, 0.1f);
        return x.finish(0.7f);
    }
    if (has(n, "dark")) {
        Voice x(0.9f);
        // Two sawtooths a few hertz apart beat against each other, about three times a second at
        // first and two at the end.
        x.tone(0, 0.85f, 110 * v, 70 * v, 0.5f, 3, 0.05f);
        x.tone(0, 0.85f, 113 * v, 72 * v, 0.5f, 3, 0.05f);
        x.noise(0, 0.7f, 0.05f, 0.02f, 0.5f, rng, 0.2f);
        return x.finish(0.8f);
    }
    // Has to precede the "buff" test, because "debuff" contains "buff".
    if (has(n, "debuff")) {
        Voice x(0.6f);
        x.tone(0, 0.55f, 700 * v, 180 * v, 0.5f, 2, 0.01f);
        x.tone(0.05f, 0.5f, 720 * v, 190 * v, 0.3f, 0, 0.01f);
        return x.finish(0.7f);
    }
    if (has(n, "buff")) {
        Voice x(0.6f);
        // Rises two octaves, with a second voice at 1.5 times the frequency, a fifth above.
        x.tone(0, 0.55f, 260 * v, 1040 * v, 0.5f, 2, 0.01f);
        x.tone(0.05f, 0.5f, 390 * v, 1560 * v, 0.3f, 0, 0.01f);
        return x.finish(0.7f);
    }
    if (has(n, "magic")) {
        Voice x(0.8f);
        for (int i = 0; i < 10; ++i) {
            float f = noteHz(randInt(rng, 12, 30)) * v;
            x.tone(i * 0.05f, 0.3f, f, f, 0.25f, 0, 0.005f);
        }
        x.tone(0, 0.75f, 300 * v, 600 * v, 0.3f, 2, 0.1f);
        return x.finish(0.7f);
    }
    if (has(n, "arrow") || has(n, "shot")) {
        Voice x(0.25f);
        x.noise(0, 0.2f, 0.5f, 0.9f, 0.7f, rng, 0.01f);
        x.tone(0, 0.12f, 900 * v, 400 * v, 0.3f, 2, 0.002f);
        return x.finish(0.6f);
    }
    if (has(n, "swing")) {
        Voice x(0.3f);
        x.noise(0, 0.28f, 0.05f * v, 0.6f * v, 1.0f, rng, 0.06f, 1.5f);
        return x.finish(0.7f);
    }
    if (has(n, "metal") || has(n, "shield") || has(n, "equip")) {
        Voice x(0.6f);
        x.noise(0, 0.03f, 0.9f, 0.9f, 0.6f, rng);
        // The ratios are not whole multiples, which gives the clang of struck metal. The highest
        // partial stays near 6.1 kHz even at v = 1.1, below the 11025 Hz limit of the sample rate.
        for (float ratio : {1.0f, 2.76f, 5.4f, 8.93f}) {
            x.tone(0, 0.55f, 620 * ratio * v, 610 * ratio * v, 0.25f / ratio, 0, 0.001f);
        }
        return x.finish();
    }
    // Tested before "fire" and "freeze", so "hit65.wav" with the hint "fire" still thumps.
    if (has(n, "hit")) {
        Voice x(0.22f);
        x.noise(0, 0.12f, 0.6f, 0.1f, 0.8f, rng);
        x.tone(0, 0.18f, 180 * v, 60 * v, 0.9f, 0);
        return x.finish();
    }
    if (has(n, "bosu") || has(n, "don")) {
        float len = has(n, "don") ? 0.7f : 0.35f;
        Voice x(len);
        x.tone(0, len, 120 * v, 35 * v, 1.0f, 0);
        x.noise(0, len * 0.6f, 0.2f, 0.02f, 0.6f, rng);
        return x.finish(0.9f);
    }
    if (has(n, "warp") || has(n, "samon") || has(n, "summon")) {
        Voice x(0.8f);
        x.tone(0, 0.75f, 220 * v, 1760 * v, 0.5f, 2, 0.05f);
        x.tone(0.05f, 0.7f, 330 * v, 2640 * v, 0.25f, 0, 0.05f);
        return x.finish(0.7f);
    }
    if (has(n, "fire")) {
        Voice x(0.8f);
        x.noise(0, 0.75f, 0.08f, 0.3f, 1.0f, rng, 0.05f, 1.0f);
        // Crackles: twelve 20 ms bursts at random times up to 0.6 s, laid over the steady roar.
        for (int i = 0; i < 12; ++i) {
            x.noise(randRange(rng, 0, 0.6f), 0.02f, 0.9f, 0.9f, 0.5f, rng);
        }
        return x.finish(0.8f);
    }
    if (has(n, "freeze") || has(n, "ice")) {
        Voice x(0.8f);
        for (int i = 0; i < 8; ++i) {
            float f = randRange(rng, 1800, 3600);
            x.tone(i * 0.06f, 0.3f, f, f * 1.05f, 0.25f, 0);
        }
        x.noise(0, 0.6f, 0.9f, 0.6f, 0.2f, rng, 0.01f);
        return x.finish(0.7f);
    }
    if (has(n, "puu")) {
        Voice x(0.35f);
        x.tone(0, 0.33f, 320 * v, 140 * v, 0.6f, 1, 0.01f);
        return x.finish(0.7f);
    }
    // Two square notes seven semitones apart, about 2093 and 3136 Hz; a box adds a short knock in
    // front.
    if (has(n, "box") || has(n, "coin") || has(n, "shop") || has(n, "gold")) {
        Voice x(0.6f);
        x.tone(0, 0.12f, noteHz(27), noteHz(27), 0.5f, 1);
        x.tone(0.08f, 0.45f, noteHz(34), noteHz(34), 0.5f, 1);
        if (has(n, "box")) {
            x.noise(0, 0.08f, 0.3f, 0.1f, 0.6f, rng);
        }
        return x.finish(0.6f);
    }
    if (has(n, "back") || has(n, "close") || has(n, "cancel")) {
        Voice x(0.18f);
        x.tone(0, 0.07f, 880, 880, 0.5f, 1);
        x.tone(0.07f, 0.1f, 660, 660, 0.5f, 1);
        return x.finish(0.5f);
    }
    // Buttons ("cursol", "on04") and anything unknown: a short bright blip.
    Voice x(0.1f);
    x.tone(0, 0.09f, 1320 * v, 1320 * v, 0.5f, 1, 0.002f);
    return x.finish(0.5f);
}
