/*
 * Stores three channel bytes as a value usable in constant expressions, white unless told
 * otherwise, with exact comparison and a few named colours.
 */
#pragma once
// An opaque colour, 8 bits per channel.
#include <cstdint>

struct Color3B
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    // Arguments are converted to bytes modulo 256, so a computed int of 256 arrives as 0; clamp
    // before calling.
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
    static constexpr Color3B green() { return {0, 255, 0}; }
    static constexpr Color3B blue() { return {0, 0, 255}; }
    static constexpr Color3B yellow() { return {255, 255, 0}; }
    // Lighter than the middle of the range, which would be near 128.
    static constexpr Color3B gray() { return {166, 166, 166}; }
};
