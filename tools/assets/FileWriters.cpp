/*
 * Turns pixels, audio samples and raw bytes into files on disk. The writers get their file from
 * openForWrite, whose owning handle closes it on whichever return is taken, and give false when it
 * cannot be opened. PNG and JPEG go row by row through libpng and libjpeg straight to that handle,
 * while the WAV is assembled in memory and passed to writeBytes.
 */
#include "tools/assets/FileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace {
struct FileCloser
{
    // unique_ptr skips its deleter for a null pointer, so fclose never receives null after a
    // failed open.
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openForWrite(const std::string& path)
{
    // The error code overload does not throw. Its result is not read, because a missing folder
    // makes fopen fail and the caller then sees an empty pointer.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return FilePtr(std::fopen(path.c_str(), "wb"));
}

// Appends the low bytes of v, lowest first, whatever the host's byte order: 44100 (0xAC44) in 4
// bytes gives 44 AC 00 00.
void putLe(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}
} // namespace

bool writePng(const std::string& path, const Image& image)
{
    FilePtr file = openForWrite(path);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either creation failed, so one test covers both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here. No local with a destructor is declared below
    // this point, so the jump skips no cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto* base = reinterpret_cast<const png_byte*>(image.pixels().data());
    for (int y = 0; y < image.height(); ++y) {
        png_write_row(png, base + static_cast<size_t>(y) * image.width() * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writeJpeg(const std::string& path, const Image& image)
{
    FilePtr file = openForWrite(path);
    if (!file) {
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    // Size and input colour space must be set before jpeg_set_defaults, which derives its settings
    // from the colour space.
    cinfo.image_width = image.width();
    cinfo.image_height = image.height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(image.width()) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < image.width(); ++x) {
            Rgba c = image.get(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate)
{
    std::string out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, a size of
    // 2036 and a file of 2044 bytes.
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the result within 16 bits: 0.5 becomes 16384 and -1 becomes -32767.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        putLe(out, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    }
    return writeBytes(path, out);
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    FilePtr file = openForWrite(path);
    if (!file) {
        return false;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}
