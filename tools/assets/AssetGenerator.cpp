/*
 * Turns the assets folder and optional master data into a resource folder of windows, fonts,
 * sounds and images. runGenerator() first checks the inputs and compares a hash of them with the
 * stamp of an earlier run, and stops there if nothing changed. Otherwise the scanned master data
 * goes to the font, sound and image stages, and all stages write through one AssetOutput, whose
 * record then supplies the manifest, the contact sheets and the file count. The stages share that
 * record and the first to write a path keeps it, so their order matters.
 */
#include "tools/assets/AssetGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/FileUtil.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/BitmapFontBuilder.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/FileWriters.h"
#include "tools/assets/FixedSets.h"
#include "tools/assets/MasterDataScan.h"
#include "tools/assets/MusicSynth.h"
#include "tools/assets/SoundSynth.h"
#include "tools/assets/WindowSets.h"

namespace fs = std::filesystem;

namespace {
// Both fonts are read from fixed system paths and must be installed there. Every FontSpec below
// names both, in swapped places for the pixel and the smooth fonts.
const char* kMisaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
const char* kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// A file that cannot be opened gives an empty string, not an error. The callers rely on this: a
// missing stamp file simply matches no stamp.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Hash of everything the output depends on: the generator itself, the asset sources, the master
// data and the seed.
uint64_t inputStamp(const GeneratorOptions& o)
{
    // Each hash is the starting value of the next, so the order of the inputs is part of the
    // result.
    uint64_t h = fnv1a(std::to_string(o.seed));
    // On Linux this path is the running program itself, so a rebuilt generator with different code
    // makes the old output out of date.
    h = fnv1a(readFile("/proc/self/exe"), h);
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(o.assetsDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            files.push_back(it->path().string());
        }
    }
    // The order in which a folder is walked is not specified. Without sorting, the same files
    // could give a different stamp.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        // The path is hashed along with the content, so renaming a file also changes the stamp.
        h = fnv1a(f + "\n" + readFile(f), h);
    }
    if (!o.masterJson.empty()) {
        h = fnv1a(readFile(o.masterJson), h);
    }
    return h;
}

std::set<char32_t> fontCharacterSet(const GeneratorOptions& o, const MasterDataResources& md)
{
    std::set<char32_t> chars = fontCharacters(kMisaki, 0);
    for (char32_t c = 0x20; c < 0x7f; ++c) {
        chars.insert(c);
    }
    for (char32_t c = 0xff61; c <= 0xff9f; ++c) { // half-width katakana
        chars.insert(c);
    }
    for (char32_t c : decodeUtf8(readFile(o.assetsDir + "/fonts/extra_chars.txt"))) {
        // Drops line breaks and other control characters, which separate text but have no glyph to
        // draw.
        if (c >= 0x20) {
            chars.insert(c);
        }
    }
    for (char32_t c : md.characters) {
        if (c >= 0x20) {
            chars.insert(c);
        }
    }
    return chars;
}

Image fontSample(const BitmapFontBuilder& font, int scale)
{
    std::vector<Image> lines;
    for (const char* text : {"Sablecrest 0123456789 Level Up!! ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                             "勇者様の冒険が始まる。「ダンジョン」★　攻撃力+25 一時停止中",
                             "あいうえお カタカナ 漢字テスト：剣・盾・魔法・回復"}) {
        Image line = font.sample(text, {255, 255, 255, 255});
        // Pixel fonts are shown at scale 3, so an 8-pixel glyph becomes 24 pixels high and its
        // dots can be judged; smooth fonts stay at scale 1.
        Image big(line.width() * scale, line.height() * scale);
        big.blitScaled(line, 0, 0, big.width(), big.height());
        lines.push_back(big);
    }
    return ContactSheet::stack(lines, 4);
}

// A font that cannot be built is counted and left out of the samples, and the others are still
// made. runGenerator() adds this count to the failures that AssetOutput keeps.
int generateFonts(const GeneratorOptions& o, const MasterDataResources& md, AssetOutput& out,
                  std::vector<Image>& samples)
{
    std::set<char32_t> chars = fontCharacterSet(o, md);
    // The pixel fonts use the face's own 8-pixel bitmaps, crisp, inside lines of 12 and 10
    // pixels, digits and letters alike (one label, one look). The smooth font is drawn near
    // the size it was made at: 26 pixels for titles, and 13, 14 and 18 pixels for the small
    // text that a pixel font cannot draw at a whole multiple of its pixels on a small screen
    // (13 is the smallest text there is, drawn pixel for pixel), and 16 and 24 pixels for
    // Japanese text that a pixel font would draw at twice or three times its pixels, where its
    // voiced marks are single dots (in lines as tall as the pixel font's: the layout stays).
    FontSpec specs[] = {
        {"misaki_g3", kMisaki, 0, kNoto, 0, 8, 12, 2, false, ""},
        {"pixelm10", kMisaki, 0, kNoto, 0, 8, 10, 1, false, ""},
        {"notor", kNoto, 0, kMisaki, 0, 26, 34, 0, true, ""},
        {"notor13", kNoto, 0, kMisaki, 0, 13, 17, 0, true, ""},
        {"notor14", kNoto, 0, kMisaki, 0, 14, 18, 0, true, ""},
        {"notor16", kNoto, 0, kMisaki, 0, 16, 24, 0, true, ""},
        {"notor18", kNoto, 0, kMisaki, 0, 18, 24, 0, true, ""},
        {"notor24", kNoto, 0, kMisaki, 0, 24, 36, 0, true, ""},
    };
    int failures = 0;
    for (const FontSpec& spec : specs) {
        BitmapFontBuilder builder;
        if (!builder.build(spec, chars, out)) {
            ++failures;
            continue;
        }
        samples.push_back(fontSample(builder, spec.smooth ? 1 : 3));
    }
    return failures;
}

void generateSounds(const MasterDataResources& md, AssetOutput& out)
{
    // The fixed sounds go first because AssetOutput skips a path already written: a master data
    // entry that names the same file does not replace them.
    for (const std::string& file : FixedSets::soundFiles()) {
        auto rng = out.rng(file);
        out.wav("se/" + file, SoundSynth::effect(file, "", rng), SoundSynth::kRate);
    }
    for (const auto& [name, files] : md.se) {
        for (const std::string& file : files) {
            // Seeded by file name, so a sound does not change when others are added. If several
            // names list one file, the first decides how it sounds.
            auto rng = out.rng(file);
            out.wav("se/" + file, SoundSynth::effect(file, name, rng), SoundSynth::kRate);
        }
    }
    std::map<std::string, std::string> music = md.bgm;
    // Without music in the master data, or without master data, there is still one track for the
    // menu.
    if (music.empty()) {
        music["menu"] = "menu.wav";
    }
    for (const auto& [key, file] : music) {
        // Seeded by key, not by file. The prefix keeps the seed of "bgm:menu" apart from that of a
        // sound effect called "menu".
        auto rng = out.rng("bgm:" + key);
        out.wav("bgm/" + file, MusicSynth::track(key, rng), MusicSynth::kRate);
    }
}

void writeContactSheets(const GeneratorOptions& o, const AssetOutput& out,
                        const std::vector<Image>& fontSamples)
{
    if (o.contactDir.empty()) {
        return;
    }
    for (const auto& [family, images] : out.families()) {
        // Character sheets are shown twice their size so single pixels can be judged.
        int minSide = family == "characters" ? 512 : 64;
        // Written directly and not through AssetOutput, so contact sheets appear neither in the
        // manifest nor in the counts.
        writePng(o.contactDir + "/" + family + ".png",
                 ContactSheet::compose(images, 2048, minSide));
    }
    if (!fontSamples.empty()) {
        writePng(o.contactDir + "/fonts.png", ContactSheet::stack(fontSamples));
    }
}
// Returns the first problem as one line of text, or an empty string when the file can be used.
std::string masterDataProblem(const std::string& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return "the master data " + path + " does not exist";
    }
    if (!fs::is_regular_file(path, ec)) {
        return "the master data " + path + " is not a file";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "cannot read the master data " + path;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        size_t offset = std::min<size_t>(doc.GetErrorOffset(), text.size());
        long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
        return "the master data " + path + " is not JSON (line " + std::to_string(line) + ": " +
               rapidjson::GetParseError_En(doc.GetParseError()) + ")";
    }
    // Valid JSON is not enough: a file holding just an array parses but is refused here.
    if (!doc.IsObject()) {
        return "the master data " + path + " is not a JSON object";
    }
    return "";
}

// Checked before anything is written, so a broken input never leaves a partial set behind.
std::string inputProblem(const GeneratorOptions& o)
{
    std::error_code ec;
    if (!fs::is_directory(o.assetsDir, ec)) {
        return "the assets folder " + o.assetsDir +
               (fs::exists(o.assetsDir, ec) ? " is not a folder" : " does not exist");
    }
    if (!o.masterJson.empty()) {
        if (std::string problem = masterDataProblem(o.masterJson); !problem.empty()) {
            return problem;
        }
    }
    for (const std::string& dir : {o.resDir, o.contactDir}) {
        if (dir.empty()) {
            continue;
        }
        if (std::string problem = FileUtil::folderWriteProblem(dir); !problem.empty()) {
            return "cannot write to the folder " + dir + ": " + problem;
        }
    }
    return "";
}

} // namespace

GeneratorReport runGenerator(const GeneratorOptions& options)
{
    GeneratorReport report;
    report.error = inputProblem(options);
    if (!report.error.empty()) {
        return report;
    }
    // The total of 6 is fixed here, so adding or removing a stage means changing it along with the
    // numbers passed below.
    auto stage = [&](int index, const char* what) {
        if (options.onStage) {
            options.onStage(index, 6, what);
        }
    };
    std::string stampPath = options.resDir + "/.assets-stamp";
    std::string stamp = std::to_string(inputStamp(options));
    // Of the output, only the manifest is looked for. After deleting a single generated file,
    // force is needed to get it back.
    if (!options.force && readFile(stampPath) == stamp &&
        fs::exists(options.resDir + "/manifest.txt")) {
        report.upToDate = true;
        return report;
    }
    MasterDataResources md;
    if (!options.masterJson.empty()) {
        md = scanMasterData(options.masterJson);
    }
    report.masterLoaded = md.loaded;

    AssetOutput out(options.resDir, options.seed);
    stage(1, "window sets");
    WindowSets(options.assetsDir).generate(out);
    std::vector<Image> fontSamples;
    stage(2, "fonts");
    report.failures += generateFonts(options, md, out, fontSamples);
    stage(3, "sounds and music");
    generateSounds(md, out);
    stage(4, "characters, icons and backgrounds");
    FixedSets::generateImages(options.assetsDir, md, out);

    stage(5, "manifest");
    std::string manifest;
    // written() is a sorted set, so the manifest has a stable order without duplicates:
    // "char/char_m01.png" becomes "res/char/char_m01.png".
    for (const std::string& rel : out.written()) {
        manifest += "res/" + rel + "\n";
    }
    writeBytes(options.resDir + "/manifest.txt", manifest);
    stage(6, "contact sheets");
    writeContactSheets(options, out, fontSamples);
    report.files = static_cast<int>(out.written().size());
    report.failures += out.failures();
    // A failed run records no stamp, so new inputs that failed are tried again next time and do
    // not pass as up to date.
    if (report.failures == 0) {
        writeBytes(stampPath, stamp);
    }
    return report;
}
