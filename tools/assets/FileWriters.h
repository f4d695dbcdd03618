#pragma once
// Encoders for the generated files. Every encoder is deterministic: fixed compression settings
// and no time stamps, so the same pixels or samples give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/Image.h"

// PNG in the smallest exact form (a palette for up to 256 colours, RGB when opaque, else RGBA),
// zlib level 9. It decodes to the same RGBA. Returns false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);
// Baseline JPEG of the opaque colours, quality 90. Returns false when the file cannot be written.
bool writeJpeg(const std::string& path, const Image& image);
// Mono 16-bit PCM WAV. Samples are clamped to [-1, 1].
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
// Writes bytes, creating parent folders. Returns false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);
