/*
 * Draws the image sets and hands them to AssetOutput under their relative paths. Layouts and names
 * come from the scanned master data, from characters/sheets.txt and from short fixed lists; the
 * pixels come from the painter classes. generateImages runs the steps in an order that matters:
 * the last one fills in just those paths that the output does not have yet. Within the item
 * pictures, the icon loop likewise relies on the item loop having run first.
 */
#include "tools/assets/FixedSets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/assets/AssetRandom.h"
#include "tools/assets/BackgroundPainter.h"
#include "tools/assets/CharacterLook.h"
#include "tools/assets/CharacterPainter.h"
#include "tools/assets/EffectSheets.h"
#include "tools/assets/IconPainter.h"

namespace {
// A block is 3 x 4 walking frames of 24 x 32, hence 72 x 128. A standard sheet is 4 x 2 blocks, or
// 288 x 256.
const int kBlockW = 72, kBlockH = 128;
const int kSheetW = 4 * kBlockW, kSheetH = 2 * kBlockH;

// File name without folder and last extension: "map/04room.jpg" gives "04room". The folder is cut
// first so that a dot in a folder name is not taken for the extension.
std::string stem(const std::string& file)
{
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// The comparison is case-sensitive, and a name that is nothing but ".jpg" does not count.
bool isJpeg(const std::string& file)
{
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
}

// Sheet name -> (offx, offy) -> id, from sheets.txt, then the master data's rows on top: the
// master data decides which character stands at which place.
std::map<std::string, std::map<std::pair<int, int>, std::string>>
sheetLayout(const std::string& assetsDir, const MasterDataResources& md)
{
    std::map<std::string, std::map<std::pair<int, int>, std::string>> layout;
    std::ifstream in(assetsDir + "/characters/sheets.txt");
    std::string line;
    // If the list cannot be opened, this loop does not run and the layout comes from the master
    // data alone.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        std::string sheet, id;
        ls >> sheet;
        // Up to eight ids fill the sheet row by row. A "-" leaves its place empty but still uses
        // up the position, so the sixth id (pos 5) lands at (72, 128) either way.
        for (int pos = 0; pos < 8 && ls >> id; ++pos) {
            if (id != "-") {
                layout[sheet][{(pos % 4) * kBlockW, (pos / 4) * kBlockH}] = id;
            }
        }
    }
    for (const auto& [sheet, slots] : md.charSheets) {
        // The lookup creates the entry, so a sheet known to the master data alone is added too. An
        // equal offset replaces the id from the list, and other places are kept.
        auto& places = layout[sheet];
        for (const SheetSlot& s : slots) {
            places[{s.offx, s.offy}] = s.id;
        }
    }
    return layout;
}

// Writes four layouts from the same 72 x 128 block: standard sheets, enlarged sheets, indexed
// monster sheets and sample chips. The last three take the block as it is or cut it into its 12
// frames.
void characterSheets(const std::string& assetsDir, const MasterDataResources& md, AssetOutput& out)
{
    CharacterLooks looks(assetsDir);
    for (const auto& [sheet, places] : sheetLayout(assetsDir, md)) {
        // The standard size is a minimum; a slot placed further out makes the sheet grow until its
        // whole block fits.
        int w = kSheetW, h = kSheetH;
        for (const auto& [pos, id] : places) {
            w = std::max(w, pos.first + kBlockW);
            h = std::max(h, pos.second + kBlockH);
        }
        Image img(w, h);
        for (const auto& [pos, id] : places) {
            img.blit(CharacterPainter::block(looks.lookFor(id)), pos.first, pos.second);
        }
        out.png("char/" + sheet, img, "characters");
    }
    // Sheets with 32 x 48 frames: the 24 x 32 block enlarged into a 96 x 192 block.
    for (const auto& [sheet, slots] : md.bigCharSheets) {
        int w = 4 * 96, h = 2 * 192;
        for (const SheetSlot& s : slots) {
            w = std::max(w, s.offx + 96);
            h = std::max(h, s.offy + 192);
        }
        Image img(w, h);
        for (const SheetSlot& s : slots) {
            Image block = CharacterPainter::block(looks.lookFor(s.id));
            for (int i = 0; i < 12; ++i) {
                Image f = block.crop((i % 3) * 24, (i / 3) * 32, 24, 32);
                // A frame is scaled to 30 x 42 and centred in its 32 x 48 cell, leaving 1 pixel at
                // the sides and 3 above and below. Frame 5 is cut at (48, 32) and lands at offset
                // (65, 51) in the block.
                img.blitScaled(f, s.offx + (i % 3) * 32 + 1, s.offy + (i / 3) * 48 + 3, 30, 42);
            }
        }
        out.png("char/" + sheet, img, "characters");
    }
    // Monster sheets addressed by index: eight 72 x 128 blocks in a row per index.
    for (const auto& [sheet, indices] : md.monsterSheets) {
        // The last index sets the size, so gaps below it are drawn as well: a last index of 5
        // gives 6 blocks on a 4 x 2 sheet of 288 x 256. The clamp bounds the image when an index
        // is negative or very large.
        int count = indices.empty() ? 1 : *indices.rbegin() + 1;
        count = std::clamp(count, 1, 64);
        Image img(std::min(count, 4) * kBlockW, ((count + 3) / 4) * kBlockH);
        for (int i = 0; i < count; ++i) {
            // The look is chosen by sheet name plus index, so block 3 of "abc.png" uses the look
            // "abc3".
            img.blit(CharacterPainter::block(looks.lookFor(stem(sheet) + std::to_string(i))),
                     (i % 4) * kBlockW, (i / 4) * kBlockH);
        }
        out.png("char/" + sheet, img, "characters");
    }
    for (const std::string& chip : md.sampleChips) {
        Image img(96, 128);
        Image block = CharacterPainter::block(looks.lookFor(stem(chip)));
        for (int i = 0; i < 12; ++i) {
            // Sample chips have 32 x 32 cells; the 4 pixel shift centres the 24 pixel wide frame.
            img.blit(block.crop((i % 3) * 24, (i / 3) * 32, 24, 32), (i % 3) * 32 + 4,
                     (i / 3) * 32);
        }
        out.png("sample/" + chip, img, "characters");
    }
}

void itemPictures(const MasterDataResources& md, AssetOutput& out)
{
    // The position in this array is the item type that IconPainter expects, from 0 for weapons to
    // 6 for accessories, so the order must stay.
    const char* placeholders[7] = {"Swo", "Bdy", "Hed", "Leg", "Hnd", "Shi", "Ace"};
    for (int type = 0; type < 7; ++type) {
        out.png(std::string("icon/") + placeholders[type] + "-001.png",
                IconPainter::emptySlot(type), "icons");
    }
    out.png("icon/icon025.png", IconPainter::named("icon025", 24, 24), "icons");
    out.png("icon/Etc-062.png", IconPainter::named("Etc-062", 24, 24), "icons");
    for (const auto& [file, pic] : md.itemImages) {
        // The random number picks one of the five metal shades, so items of equal type, category
        // and rarity can still differ.
        auto rng = out.rng(file);
        out.png("icon/" + file,
                IconPainter::item(pic.type, pic.category, pic.rarity, randInt(rng, 0, 4)), "icons");
    }
    for (const auto& [file, cuts] : md.icons) {
        // A cut of type 1 is a rectangle within the sheet; other types stand for the whole file.
        // Starting at 1 x 1 keeps the size valid when there are no usable cuts.
        int w = 1, h = 1;
        bool whole = false;
        for (const IconCut& c : cuts) {
            if (c.type == 1) {
                w = std::max(w, c.x + c.w);
                h = std::max(h, c.y + c.h);
            } else {
                whole = true;
            }
        }
        // A lone whole-file icon already written by the loop above is kept. A file with several
        // cuts is drawn regardless, since an item picture would not fill its rectangles.
        if (whole && cuts.size() == 1 && out.has("icon/" + file)) {
            continue;
        }
        if (whole) {
            w = std::max(w, 32);
            h = std::max(h, 32);
        }
        Image sheet(w, h);
        // Cuts are painted in list order, so a later one lands on top where they overlap.
        // Rectangles without an area are left out.
        for (const IconCut& c : cuts) {
            if (c.type == 1 && c.w > 0 && c.h > 0) {
                sheet.blit(IconPainter::named(c.name, c.w, c.h), c.x, c.y);
            } else if (c.type != 1) {
                sheet.blit(IconPainter::named(c.name, w, h), 0, 0);
            }
        }
        out.png("icon/" + file, sheet, "icons");
    }
}

void buttons(AssetOutput& out)
{
    struct Button
    {
        const char* file;
        const char* emblem;
        Rgba color;
    };
    // The emblem must match a word tested in IconPainter::skillButton; "summon" has no test there
    // and gets the ring design of the final branch.
    const Button list[] = {
        {"tessel_spicon_001-012.png", "sword", {200, 70, 50, 255}},
        {"tessel_spicon_001-c04-060.png", "magic", {120, 70, 210, 255}},
        {"tessel_spicon_001-001.png", "fist", {220, 140, 40, 255}},
        {"tessel_spicon_001-c05-058.png", "guard", {50, 130, 210, 255}},
        {"tessel_spicon_001-004.png", "arrow", {60, 170, 80, 255}},
        {"tessel_spicon_001-003.png", "summon", {200, 60, 160, 255}},
    };
    for (const Button& b : list) {
        out.png(std::string("button/") + b.file, IconPainter::skillButton(b.emblem, b.color),
                "icons");
    }
    out.png("basesystem/ui/trans.png", Image(8, 8), "icons");
    // The social-media button: a white speech bubble on a blue disc, no brand mark.
    Image social(96, 96);
    social.fillCircle(48, 48, 46, {40, 150, 230, 255});
    social.fillEllipse(48, 44, 28, 20, {255, 255, 255, 255});
    social.fillTriangle(34, 56, 46, 60, 28, 76, {255, 255, 255, 255});
    for (int i = 0; i < 3; ++i) {
        // The dots sit at x = 36, 48 and 60, evenly spaced about the bubble's centre.
        social.fillCircle(36.0f + i * 12, 44, 3.5f, {40, 150, 230, 255});
    }
    out.png("basesystem/ui/twitter.png", social, "icons");
}

void backgrounds(const MasterDataResources& md, AssetOutput& out)
{
    std::vector<std::string> files = {"24rouka.jpg", "04room.jpg", "08konkuri.jpg"};
    files.insert(files.end(), md.backgrounds.begin(), md.backgrounds.end());
    for (const std::string& f : files) {
        auto rng = out.rng(f);
        Image img = BackgroundPainter::scene(f, rng);
        // The extension picks the encoder, so the content always fits the name.
        if (isJpeg(f)) {
            out.jpeg("map/" + f, img, "backgrounds");
        } else {
            out.png("map/" + f, img, "backgrounds");
        }
    }
}

// Files the master data names by a full path that no other generator made: pictures by folder.
void otherFiles(const MasterDataResources& md, AssetOutput& out)
{
    for (const std::string& rel : md.otherFiles) {
        if (out.has(rel)) {
            continue;
        }
        std::string name = stem(rel);
        auto rng = out.rng(rel);
        // Searching backwards from position 0 is a prefix test. Under map/, a name that does not
        // end in .jpg is written as PNG.
        if (rel.rfind("map/", 0) == 0) {
            Image img = BackgroundPainter::scene(name, rng);
            isJpeg(rel) ? out.jpeg(rel, img, "backgrounds") : out.png(rel, img, "backgrounds");
        } else if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".png") == 0) {
            // Outside map/, a PNG is taken for an icon and a JPEG for a scene. Paths with other
            // extensions produce no file.
            out.png(rel, IconPainter::named(name, 32, 32), "icons");
        } else if (isJpeg(rel)) {
            out.jpeg(rel, BackgroundPainter::scene(name, rng), "backgrounds");
        }
    }
}
} // namespace

namespace FixedSets {
const std::vector<std::string>& soundFiles()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> files = {
        "swing32.wav",   "swing37_a.wav", "swing40_a.wav", "bosu16.wav",   "hit65.wav",
        "hit67.wav",     "hit43_b.wav",   "bosu17.wav",    "hit03.wav",    "hit11.wav",
        "hit_s01_a.wav", "hit_s07_b.wav", "hit_s09.wav",   "don06.wav",    "metal44.wav",
        "warp01.wav",    "fire00.wav",    "fire01.wav",    "freeze09.wav", "puu56.wav",
        "power12.wav",   "on04.wav",      "hit32_c.wav",   "power32.wav",
    };
    return files;
}

void generateImages(const std::string& assetsDir, const MasterDataResources& md, AssetOutput& out)
{
    characterSheets(assetsDir, md, out);
    EffectSheets::generate(assetsDir, out);
    itemPictures(md, out);
    buttons(out);
    backgrounds(md, out);
    otherFiles(md, out);
}
} // namespace FixedSets
