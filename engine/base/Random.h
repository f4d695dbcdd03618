#pragma once
// The game's one random generator. Every draw of the rules, the battle and the presentation
// goes through it, so seeding it makes a whole run reproducible. Not thread-safe: the game
// draws on the main thread only.
//
// The draws are defined here (not by the standard library's distributions, whose results
// differ between implementations) so that a seed gives the same game on every platform.
#include <cstdint>

class Random
{
public:
    static Random& getInstance();

    void seed(uint64_t seed);
    // A uniform 32-bit draw.
    uint32_t next32();
    // A uniform integer in [low, high], both ends included; low when high < low.
    int32_t nextInt(int32_t low, int32_t high);
    // A uniform real in [0, 1): one 32-bit draw times 2^-32.
    double nextReal();

private:
    Random();
    uint64_t next64();

    uint64_t state_[4];
};
