#include "engine/base/Random.h"

#include <ctime>

namespace {

// SplitMix64 spreads one seed over the generator's 256 bits of state.
uint64_t splitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

Random& Random::getInstance()
{
    static Random instance;
    return instance;
}

Random::Random()
{
    seed(static_cast<uint64_t>(std::time(nullptr)));
}

void Random::seed(uint64_t value)
{
    for (uint64_t& word : state_) {
        word = splitMix(value);
    }
}

// xoshiro256** by Blackman and Vigna: fast, small, and good enough for a game.
uint64_t Random::next64()
{
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

uint32_t Random::next32()
{
    return static_cast<uint32_t>(next64() >> 32);
}

int32_t Random::nextInt(int32_t low, int32_t high)
{
    if (high <= low) {
        return low;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t draw;
    do {
        draw = next64();
    } while (draw >= limit);
    return static_cast<int32_t>(low + static_cast<int64_t>(draw % span));
}

double Random::nextReal()
{
    return next32() * (1.0 / 4294967296.0);
}
