/*
 * Turns finished pixels and samples into files on disk. A PNG is planned before it is written: one
 * pass over the pixels picks the colour type and palette, a reverse map gives each colour its
 * palette position, and rows are then packed and handed to libpng one at a time. JPEG rows go to
 * libjpeg in the same streaming way, while a WAV is built whole in memory and passed to the plain
 * byte writer. Files are opened through one helper that makes the parent folders and closes the
 * handle on return.
 */
#include "tools/assets/FileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <jpeglib.h>
#include <png.h>

namespace {
// unique_ptr calls its deleter for a non-null pointer only, so a failed fopen never reaches
// fclose.
struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openForWrite(const std::string& path)
{
    // The error code is dropped on purpose: a bare file name has an empty parent path, which is no
    // problem, and a folder that really could not be made shows up as a null handle from fopen.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return FilePtr(std::fopen(path.c_str(), "wb"));
}

// Appends the low bytes of v, least significant first, whatever the byte order of the host: 0x1234
// in 2 bytes gives 34 12.
void putLe(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// The smallest exact form of an image in PNG: a palette when it has at most 256 colours (alpha
// included, so a font atlas of white with coverage takes one byte a pixel), else RGB when every
// pixel is opaque, else RGBA. Every form decodes to the very same RGBA.
struct PngForm
{
    int colorType = PNG_COLOR_TYPE_RGBA;
    std::vector<Rgba> palette; // sorted by alpha, so the see-through entries come first
    int seeThroughEntries = 0;
};

// Alpha sits in the top byte, so sorting keys as plain numbers sorts by alpha first. Red at alpha
// 128 becomes 0x80ff0000 and comes before opaque black, 0xff000000.
uint32_t colorKey(Rgba c)
{
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

PngForm pngFormOf(const Image& image)
{
    PngForm form;
    std::unordered_set<uint32_t> colours;
    bool opaque = true;
    for (const Rgba& c : image.pixels()) {
        opaque = opaque && c.a == 255;
        // Insertion stops once the set holds 257 colours, which is enough to rule out a palette
        // and keeps a photo-like image from filling the set. The loop still runs on, because the
        // opaque test needs the remaining pixels.
        if (colours.size() <= 256) {
            colours.insert(colorKey(c));
        }
    }
    if (colours.size() <= 256) {
        std::vector<uint32_t> keys(colours.begin(), colours.end());
        // The set's iteration order is unspecified; sorting makes the palette, and so the file's
        // bytes, depend on the colours alone.
        std::sort(keys.begin(), keys.end());
        for (uint32_t k : keys) {
            form.palette.push_back({uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k), uint8_t(k >> 24)});
            // Because the keys are sorted by alpha, this count is also the length of the leading
            // run of entries that are not fully opaque.
            form.seeThroughEntries += (k >> 24) != 255;
        }
        form.colorType = PNG_COLOR_TYPE_PALETTE;
    } else if (opaque) {
        form.colorType = PNG_COLOR_TYPE_RGB;
    }
    return form;
}

// One row of the image in the chosen form.
void packRow(const Image& image, int y, const PngForm& form,
             const std::unordered_map<uint32_t, uint8_t>& index, std::vector<png_byte>& row)
{
    // The caller reuses one buffer for all rows, so the previous row has to go first.
    row.clear();
    const Rgba* pixel = image.pixels().data() + static_cast<size_t>(y) * image.width();
    for (int x = 0; x < image.width(); ++x, ++pixel) {
        if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
            // at() throws for an unknown colour, so the index must come from the form computed for
            // this same image.
            row.push_back(index.at(colorKey(*pixel)));
            continue;
        }
        row.insert(row.end(), {pixel->r, pixel->g, pixel->b});
        if (form.colorType == PNG_COLOR_TYPE_RGBA) {
            row.push_back(pixel->a);
        }
    }
}

// Reverse of the palette, from colour key to position. Positions fit a byte because a palette has
// at most 256 entries; for the RGB and RGBA forms the map stays empty and packRow does not consult
// it.
std::unordered_map<uint32_t, uint8_t> paletteIndex(const PngForm& form)
{
    std::unordered_map<uint32_t, uint8_t> index;
    for (size_t i = 0; i < form.palette.size(); ++i) {
        index[colorKey(form.palette[i])] = static_cast<uint8_t>(i);
    }
    return index;
}

void setPalette(png_structp png, png_infop info, const PngForm& form)
{
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const Rgba& c : form.palette) {
        colours.push_back({c.r, c.g, c.b});
        alphas.push_back(c.a);
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    // PNG lets the tRNS chunk be shorter than the palette and treats the entries after it as
    // opaque. With 10 colours of which 3 are see-through, 3 alphas are written, and a fully opaque
    // palette gets no chunk.
    if (form.seeThroughEntries > 0) {
        png_set_tRNS(png, info, alphas.data(), form.seeThroughEntries, nullptr);
    }
}
} // namespace

bool writePng(const std::string& path, const Image& image)
{
    // Everything that owns memory is made before setjmp, which would skip its destructor.
    const PngForm form = pngFormOf(image);
    const std::unordered_map<uint32_t, uint8_t> index = paletteIndex(form);
    std::vector<png_byte> row;
    FilePtr file = openForWrite(path);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is also null when png could not be made, so this one test covers both failures.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when first passed; an error inside a later libpng call jumps back here with a
    // non-zero value, so the calls below need no checks of their own.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    // Palette rows compress best unfiltered; colour rows get the best filter of each row.
    png_set_filter(png, 0,
                   form.colorType == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, image.width(), image.height(), 8, form.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        setPalette(png, info, form);
    }
    // The header, palette and transparency must be set by now, since this call writes the chunks
    // that precede the pixel data.
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        packRow(image, y, form, index, row);
        png_write_row(png, row.data());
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
    cinfo.image_width = image.width();
    cinfo.image_height = image.height();
    // Three components a pixel, so alpha is dropped without blending: a see-through pixel is
    // stored with its plain r, g, b.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, or the
    // defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(image.width()) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what moves this loop to the next row.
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
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. Three samples give 6 data bytes, a size field of 42 and a file
    // of 50 bytes.
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, sampleRate, 4);
    // Bytes per second, then bytes per sample frame and bits per sample; at 22050 Hz the first is
    // 44100.
    putLe(out, sampleRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends in int16 range: 1 gives 32767, -1 gives -32767, and 0.5
        // gives 16383.5, which lround takes to 16384.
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
    // A short write counts as failure; empty input succeeds and leaves an empty file.
    return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}
