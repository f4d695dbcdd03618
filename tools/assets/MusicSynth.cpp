/*
 * Composes a tune and renders it to float samples that loop. track gets tempo, scale, chords and
 * drum density from moodFor, draws two four-bar phrases, then adds bass, pad, drums and melody bar
 * by bar into a Mixer, whose finish must come last because it sets the level. Random choices and
 * drum noise all draw from the caller's generator, so changing the order or number of draws
 * changes the rest of the tune for the same seed.
 */
#include "tools/assets/MusicSynth.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/AssetRandom.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kRate = static_cast<float>(MusicSynth::kRate);

struct Mood
{
    float bpm;
    int root; // semitones from A4 of the tonic, usually below
    int scale[7];
    int progression[4]; // scale degrees of the four chords
    float drive;        // drum density 0..1
};

Mood moodFor(const std::string& key, std::mt19937& rng)
{
    const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int harmonic[7] = {0, 2, 3, 5, 7, 8, 11};
    const int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
    Mood m{};
    const int* scale = minor;
    // Tests run in order and the first match wins, so a key holding both "last" and "boss" gets
    // the "last" mood.
    if (key.find("last") != std::string::npos) {
        m.bpm = 150;
        scale = harmonic;
        m.drive = 1.0f;
        int prog[4] = {0, 5, 3, 4};
        std::copy(prog, prog + 4, m.progression);
    } else if (key.find("boss") != std::string::npos) {
        m.bpm = 140;
        scale = harmonic;
        m.drive = 0.9f;
        int prog[4] = {0, 5, 6, 4};
        std::copy(prog, prog + 4, m.progression);
    } else if (key.find("menu") != std::string::npos || key.find("town") != std::string::npos) {
        m.bpm = 100;
        scale = major;
        m.drive = 0.3f;
        int prog[4] = {0, 5, 3, 4};
        std::copy(prog, prog + 4, m.progression);
    } else {
        m.bpm = static_cast<float>(randInt(rng, 108, 128));
        scale = randInt(rng, 0, 1) ? dorian : minor;
        m.drive = 0.6f;
        const int progs[3][4] = {{0, 6, 5, 4}, {0, 3, 6, 4}, {0, 5, 2, 6}};
        const int* p = progs[randInt(rng, 0, 2)];
        std::copy(p, p + 4, m.progression);
    }
    std::copy(scale, scale + 7, m.scale);
    // Puts the tonic around an octave below A4, a few semitones either way.
    m.root = -12 + randInt(rng, -4, 3);
    return m;
}

// Equal temperament: twelve semitones double the frequency, so 0 gives 440 Hz and -12 gives 220
// Hz.
float hz(int semis)
{
    return 440.0f * std::pow(2.0f, semis / 12.0f);
}

// Sums all voices into one circular buffer. The length must not be zero, because every write takes
// its index modulo the buffer size.
class Mixer
{
  public:
    explicit Mixer(size_t length) : buf_(length, 0.0f) {}

    // A note; samples past the end wrap to the start so the track loops seamlessly.
    void note(double start, double dur, float freq, float amp, int wave, float decay)
    {
        size_t a = static_cast<size_t>(start * kRate);
        // The extra 0.15 seconds hold the release fade after the nominal duration.
        size_t n = static_cast<size_t>((dur + 0.15) * kRate);
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            float t = i / kRate;
            // Phase counts cycles, not radians; its fractional part is the position within the
            // waveform.
            phase += freq / kRate;
            float x = phase - std::floor(phase);
            // 0 is a sine, 1 a pulse that is high for a quarter of the cycle, 2 a triangle, and
            // other values a half-strength sawtooth.
            float w = wave == 0   ? std::sin(2 * kPi * x)
                      : wave == 1 ? (x < 0.25f ? 0.5f : -0.5f) + 0.0f
                      : wave == 2 ? (4 * std::fabs(x - 0.5f) - 1)
                                  : (2 * x - 1) * 0.5f;
            // An 8 ms linear rise avoids a click at the start; the exponential then lets the note
            // die away.
            float env = std::min(1.0f, t / 0.008f) * std::exp(-t * decay);
            if (t > dur) {
                env *= std::max(0.0f, 1 - (t - static_cast<float>(dur)) / 0.15f);
            }
            buf_[(a + i) % buf_.size()] += w * env * amp;
        }
    }

    void drum(double start, float amp, bool kick, std::mt19937& rng)
    {
        size_t a = static_cast<size_t>(start * kRate);
        size_t n = static_cast<size_t>((kick ? 0.2 : 0.08) * kRate);
        float phase = 0, lp = 0;
        for (size_t i = 0; i < n; ++i) {
            float t = i / kRate;
            float env = std::exp(-t * (kick ? 18.0f : 45.0f));
            float w;
            if (kick) {
                // The pitch drops from 170 Hz towards 50 Hz, reaching about 56 Hz after 0.1 s.
                // Accumulating the phase keeps the wave continuous while the frequency moves.
                phase += (50 + 120 * std::exp(-t * 30)) / kRate;
                w = std::sin(2 * kPi * phase);
            } else {
                float r = randUnit(rng) * 2 - 1;
                // lp follows the noise as a low-pass filter; subtracting it leaves the bright
                // part. Only this branch draws random numbers.
                lp += (r - lp) * 0.6f;
                w = r - lp;
            }
            buf_[(a + i) % buf_.size()] += w * env * amp;
        }
    }

    std::vector<float> finish()
    {
        // The small starting value prevents division by zero on a silent buffer. Overlapping
        // voices can sum past 1, so the loudest sample is scaled to 0.8.
        float peak = 0.0001f;
        for (float v : buf_) {
            peak = std::max(peak, std::fabs(v));
        }
        for (float& v : buf_) {
            v = v / peak * 0.8f;
        }
        return buf_;
    }

  private:
    std::vector<float> buf_;
};
} // namespace

std::vector<float> MusicSynth::track(const std::string& key, std::mt19937& rng)
{
    Mood m = moodFor(key, rng);
    double beat = 60.0 / m.bpm;
    int beatsPerBar = 4;
    int bars = 16;
    // Grows in steps of four bars so that the chord progression always ends complete at the loop
    // point. At 150 bpm, 16 bars last 25.6 s, so 20 bars (32 s) are used.
    while (bars * beatsPerBar * beat < 30.5) {
        bars += 4;
    }
    double length = bars * beatsPerBar * beat;
    Mixer mix(static_cast<size_t>(length * kRate));
    // Turns a scale degree into semitones from A4, for degrees beyond one octave too. Degree 9 is
    // step 2 one octave up; degree -1 is step 6 one octave down, which needs the rounding-down
    // division.
    auto degree = [&](int d) {
        int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
        int idx = ((d % 7) + 7) % 7;
        return m.root + octave * 12 + m.scale[idx];
    };
    // Two melodic phrases (A and B), each one bar per chord, played A A B A over the bars.
    std::vector<std::vector<std::pair<int, int>>> phrases(2); // (degree or -99 rest, eighths)
    for (auto& phrase : phrases) {
        for (int bar = 0; bar < 4; ++bar) {
            int chord = m.progression[bar];
            int left = 8;
            while (left > 0) {
                // Capping by left makes the lengths in each bar add up to exactly eight eighths;
                // the playback loop below relies on this to find bar boundaries.
                int len =
                    std::min(left, randInt(rng, 0, 3) == 0 ? 2 : (randInt(rng, 0, 2) ? 1 : 4));
                // Picks the chord's root, third or fifth, sometimes moved up one step. The later +
                // 7 lifts the melody an octave; tones never go negative, so -99 cannot be mistaken
                // for a note.
                int tone = chord + 2 * randInt(rng, 0, 2) + (randInt(rng, 0, 4) == 0 ? 1 : 0);
                phrase.push_back({randInt(rng, 0, 9) == 0 ? -99 : tone + 7, len});
                left -= len;
            }
        }
    }
    const int order[4] = {0, 0, 1, 0};
    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * beatsPerBar * beat;
        int chord = m.progression[bar % 4];
        // Bass on every beat, root and fifth.
        for (int b = 0; b < beatsPerBar; ++b) {
            // Odd beats go four scale steps up, to the fifth; the - 12 puts the line an octave
            // lower.
            int d = chord + (b % 2 ? 4 : 0);
            mix.note(t0 + b * beat, beat * 0.9, hz(degree(d) - 12), 0.35f, 2, 2.0f);
        }
        // Pad chord.
        for (int k = 0; k < 3; ++k) {
            mix.note(t0, beatsPerBar * beat * 0.98, hz(degree(chord + 2 * k)), 0.08f, 3, 0.4f);
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            double t = t0 + e * beat / 2;
            // Kicks fall on beats one and three, or on every beat when drive exceeds 0.8. The
            // noise hit below takes beats two and four, plus the off-beat eighths above 0.5.
            if (e % 4 == 0 || (m.drive > 0.8f && e % 2 == 0)) {
                mix.drum(t, 0.5f, true, rng);
            }
            if (e % 4 == 2 || (m.drive > 0.5f && e % 2 == 1)) {
                mix.drum(t, 0.15f + 0.1f * m.drive, false, rng);
            }
        }
        // Melody: the first four bars of every sixteen introduce, then the phrases follow.
        if (bar % 16 < 4 && bar < 4) {
            // Only bars 0 to 3 of the whole track skip the melody. A 20-bar track therefore plays
            // A, B, A, A after its introduction.
            continue;
        }
        const auto& phrase = phrases[order[(bar / 4) % 4]];
        int inPhraseBar = bar % 4;
        // Replays the phrase's lengths from the start, counting eighths, and sounds only the notes
        // belonging to the current bar. Rests still advance the count, which keeps later notes in
        // time.
        int eighth = 0, barIndex = 0;
        for (const auto& [deg, len] : phrase) {
            if (barIndex == inPhraseBar && deg != -99) {
                double t = t0 + eighth * beat / 2;
                mix.note(t, len * beat / 2 * 0.9, hz(degree(deg)), 0.22f, 1, 1.5f);
            }
            eighth += len;
            if (eighth >= 8) {
                eighth -= 8;
                ++barIndex;
            }
        }
    }
    return mix.finish();
}
