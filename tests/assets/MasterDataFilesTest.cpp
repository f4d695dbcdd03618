// Every resource file the master data names exists and loads; the manifest lists what was made;
// generating twice gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "tests/assets/AssetTestUtil.h"
#include "tools/assets/AssetGenerator.h"
#include "tools/assets/MasterDataScan.h"

namespace fs = std::filesystem;

namespace {
// Two kinds of check run here: the resource folder as it stands is compared with its manifest and
// with the master data, and the generator is run on small documents in temporary folders. The
// manifest is read into a set of non-empty lines, so order and repeats do not matter when names
// are looked up. Generator tests follow one path: make a fresh folder, write the input, fill the
// options, run, then inspect the report and the files. Each of them works in its own folder, so
// none depends on what another has made.
std::set<std::string> manifest()
{
    std::set<std::string> lines;
    std::istringstream in(slurp(resPath("manifest.txt")));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            lines.insert(line);
        }
    }
    return lines;
}

// Picks the decoder by the file name's ending: .wav must have a length above zero, and anything
// else must decode as an image. A missing file ends only this helper, so the caller carries on
// with the next name.
void expectLoads(const std::string& rel)
{
    SCOPED_TRACE(rel);
    std::string path = resPath(rel);
    ASSERT_TRUE(fs::exists(path));
    if (rel.ends_with(".wav")) {
        EXPECT_GT(wavSeconds(path), 0);
    } else {
        EXPECT_TRUE(decodeImage(path).has_value());
    }
}

TEST(Manifest, ListsOnlyFilesThatExist)
{
    std::set<std::string> lines = manifest();
    // Without a minimum, an empty manifest would pass, since the loop below would have nothing to
    // check.
    EXPECT_GT(lines.size(), 300u);
    for (const std::string& line : lines) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix. It must hold before substr(4) cuts those four characters off.
        ASSERT_EQ(line.rfind("res/", 0), 0u) << line;
        EXPECT_TRUE(fs::exists(resPath(line.substr(4)))) << line;
    }
}

TEST(MasterDataFiles, EveryNamedResourceExistsLoadsAndIsInTheManifest)
{
    MasterDataResources md = scanMasterData(masterJsonPath());
    // The master data may be absent on a machine; the test is then reported as skipped rather than
    // failed.
    if (!md.loaded) {
        GTEST_SKIP() << "no master data at " << masterJsonPath();
    }
    // Collects paths relative to the resource folder, so that loading and the manifest lookup are
    // done in one loop at the end.
    std::vector<std::string> files;
    for (const auto& [sheet, slots] : md.charSheets) {
        files.push_back("char/" + sheet);
        auto img = decodeImage(resPath("char/" + sheet));
        ASSERT_TRUE(img.has_value()) << sheet;
        for (const SheetSlot& s : slots) {
            // The whole 72 x 128 block must lie on the sheet: a slot at x 216 needs a width of at
            // least 288.
            EXPECT_LE(s.offx + 72, img->width()) << s.id;
            EXPECT_LE(s.offy + 128, img->height()) << s.id;
            EXPECT_GT(opaquePixels(*img, s.offx, s.offy, 72, 128), 200) << s.id << " is drawn";
        }
    }
    for (const auto& [file, pic] : md.itemImages) {
        files.push_back("icon/" + file);
    }
    for (const auto& [file, cuts] : md.icons) {
        files.push_back("icon/" + file);
        auto img = decodeImage(resPath("icon/" + file));
        ASSERT_TRUE(img.has_value()) << file;
        for (const IconCut& c : cuts) {
            // Only entries of type 1 have their rectangle checked; for other types the file just
            // has to decode and be listed.
            if (c.type == 1) {
                EXPECT_LE(c.x + c.w, img->width()) << c.name;
                EXPECT_LE(c.y + c.h, img->height()) << c.name;
                EXPECT_GT(opaquePixels(*img, c.x, c.y, c.w, c.h), 0) << c.name;
            }
        }
    }
    for (const std::string& bg : md.backgrounds) {
        files.push_back("map/" + bg);
    }
    for (const auto& [name, variants] : md.se) {
        for (const std::string& f : variants) {
            files.push_back("se/" + f);
        }
    }
    for (const auto& [key, file] : md.bgm) {
        files.push_back("bgm/" + file);
    }
    // These names are added without a folder, so they must already be relative to the resource
    // folder.
    files.insert(files.end(), md.otherFiles.begin(), md.otherFiles.end());
    std::set<std::string> listed = manifest();
    for (const std::string& rel : files) {
        expectLoads(rel);
        // Manifest lines carry the res/ prefix and the collected names do not: char/a.png is
        // looked up as res/char/a.png.
        EXPECT_TRUE(listed.count("res/" + rel)) << rel;
    }
}

// Maps each file's path relative to dir to its full contents, so trees under different roots can
// be compared key by key. Folders are not recorded, and an empty one leaves no trace.
std::map<std::string, std::string> readTree(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            files[fs::relative(e.path(), dir).string()] = slurp(e.path().string());
        }
    }
    return files;
}

// A small master data document naming one of each kind of resource.
const char* kFixtureMaster = R"({
  "CharacterData": {"ImageData": {
    "hero": {"id": "hero", "img": "char_p_hero01.png", "offx": 0, "offy": 0, "type": 1},
    "witch": {"id": "witch", "img": "char_p_new01.png", "offx": 72, "offy": 128, "type": 1},
    "dragon": {"id": "dragon", "img": "char_m_dragon.png", "offx": 216, "offy": 0, "type": 1}}},
  "Resources": {
    "BGM": {"menu": {"file": "bgm_menu.wav"}, "boss": {"file": "bgm_boss.wav"}},
    "SE": {"heal": {"file": "heal01.wav", "file2": "", "file3": "heal03.wav"}},
    "icon": {"coin": {"type": 1, "file": "ui_icons.png", "x": 0, "y": 0, "w": 16, "h": 16},
             "dia": {"type": 1, "file": "ui_icons.png", "x": 16, "y": 0, "w": 16, "h": 16},
             "atk_up": {"type": 2, "file": "buff_atk.png"}}},
  "ItemData": {"weapon": {"1": {"id": "1", "name": "IT_1", "image": "w_axe_3.png",
                                "rarity": 3, "type": 0, "category": 4}}},
  "DungeonData": {"1": {"bg": "dg_cave01.jpg", "name": "洞窟の奥"}},
  "Language": {"ja": {"LB_X": "草彅"}}
})";

// The tag keeps the tests apart and the process id keeps parallel runs apart. Anything left under
// the same name is deleted first, so the caller starts with an empty folder.
fs::path tempBase(const char* tag)
{
    fs::path base = fs::temp_directory_path() /
                    (std::string("sc-assets-") + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    return base;
}

TEST(Generator, MakesEveryFileAFixtureMasterDataNames)
{
    fs::path base = tempBase("fixture");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the generator reads it.
    std::ofstream(base / "master.json") << kFixtureMaster;
    GeneratorOptions o;
    o.resDir = (base / "res").string();
    o.assetsDir = SABLECREST_ASSETS_SRC;
    o.masterJson = (base / "master.json").string();
    GeneratorReport report = runGenerator(o);
    EXPECT_TRUE(report.masterLoaded);
    ASSERT_EQ(report.failures, 0);
    const char* named[] = {"char/char_p_new01.png", "char/char_m_dragon.png", "bgm/bgm_menu.wav",
                           "bgm/bgm_boss.wav",      "se/heal01.wav",          "se/heal03.wav",
                           "icon/ui_icons.png",     "icon/buff_atk.png",      "icon/w_axe_3.png",
                           "map/dg_cave01.jpg"};
    for (const char* rel : named) {
        EXPECT_TRUE(fs::exists(o.resDir + "/" + rel)) << rel;
    }
    EXPECT_FALSE(fs::exists(o.resDir + "/se/.wav")) << "an empty variant names no file";
    // The new character stands in its block; the sheet grows to hold a block past 288 x 256.
    auto sheet = decodeImage(o.resDir + "/char/char_p_new01.png");
    ASSERT_TRUE(sheet.has_value());
    // The fixture puts this character at (72, 128), the second block of the second row, so that
    // block must be drawn and the first one must stay empty.
    EXPECT_GT(opaquePixels(*sheet, 72, 128, 72, 128), 200);
    EXPECT_EQ(opaquePixels(*sheet, 0, 0, 72, 128), 0);
    auto icons = decodeImage(o.resDir + "/icon/ui_icons.png");
    ASSERT_TRUE(icons.has_value());
    // The second icon starts at x 16 and is 16 wide, so the sheet must reach 32.
    EXPECT_GE(icons->width(), 32);
    EXPECT_GT(opaquePixels(*icons, 16, 0, 16, 16), 20);
    // Texts of the document reach the fonts.
    std::string fnt = slurp(o.resDir + "/basesystem/bmfont/notor.fnt");
    // 24389 is the decimal form of 0x5F45, a character that the fixture has in its language text.
    // The space after the number stops a longer id with the same first digits from matching.
    EXPECT_NE(fnt.find("char id=24389 "), std::string::npos) << "彅 (U+5F45), outside JIS X 0208";
    fs::remove_all(base);
}

TEST(Generator, HostileMasterDataNeitherCrashesNorWritesOutsideTheResourceFolder)
{
    fs::path base = tempBase("hostile");
    // Each entry breaks one expectation: offsets far away, negative or not numeric, paths that
    // climb out or are absolute, values of the wrong type, and sizes or numbers out of range.
    std::ofstream(base / "master.json") << R"({
      "CharacterData": {"ImageData": {
        "far": {"img": "far.png", "offx": 2000000000, "offy": 5, "type": 1},
        "neg": {"img": "neg.png", "offx": -72, "offy": "x", "type": 1},
        "esc": {"img": "../../escaped.png", "offx": 0, "offy": 0, "type": 1},
        "num": {"img": 42, "type": "1"}}},
      "Resources": {"BGM": {"menu": {"file": "/tmp/abs.wav"}, "odd": 7},
                    "SE": {"x": {"file": "ok.wav", "file2": "a/../../b.wav"}},
                    "icon": {"huge": {"type": 1, "file": "huge.png", "x": 0, "y": 0,
                                      "w": 99999999, "h": 99999999}}},
      "ItemData": {"weapon": {"1": {"image": "w.png", "rarity": 99, "type": -4, "category": 1e300}}}
    })";
    GeneratorOptions o;
    o.resDir = (base / "res").string();
    o.assetsDir = SABLECREST_ASSETS_SRC;
    o.masterJson = (base / "master.json").string();
    GeneratorReport report = runGenerator(o);
    EXPECT_TRUE(report.masterLoaded);
    EXPECT_GT(report.failures, 0) << "the refused names are reported";
    // From res/char, two steps up lead to the base folder; from res itself they lead to its
    // parent. Both places are checked.
    EXPECT_FALSE(fs::exists(base / "escaped.png"));
    EXPECT_FALSE(fs::exists(base.parent_path() / "escaped.png"));
    EXPECT_FALSE(fs::exists(base / "b.wav"));
    // A refused name must not take its neighbours with it: this file is named in the same entry as
    // a refused one.
    EXPECT_TRUE(fs::exists(o.resDir + "/se/ok.wav"));
    EXPECT_TRUE(fs::exists(o.resDir + "/icon/w.png"));
    auto huge = decodeImage(o.resDir + "/icon/huge.png");
    ASSERT_TRUE(huge.has_value());
    // The document asks for 99999999 pixels a side; the sheet must still be made, with its width
    // held to 4096 at most.
    EXPECT_LE(huge->width(), 4096);
    EXPECT_FALSE(fs::exists(o.resDir + "/char/far.png")) << "no block to draw, no sheet";
    fs::remove_all(base);
}

// Nothing is written from broken inputs or into folders that cannot take it: one line says why.
TEST(Generator, RefusesBrokenInputsBeforeWritingAnything)
{
    fs::path base = tempBase("refused");
    std::ofstream(base / "garbage.json") << "{ not json";
    std::ofstream(base / "list.json") << "[1, 2]";
    // A folder cannot be created beneath a regular file whatever the user's rights, so this fails
    // even where permissions would not stop the write.
    std::ofstream(base / "plain-file") << "x";
    struct Case
    {
        std::string assets, master, res;
        std::string error; // how the error starts
    };
    const std::string assets = SABLECREST_ASSETS_SRC;
    const std::string res = (base / "res").string();
    // The master data is in turn absent, not JSON, JSON with a list at the top, and a folder in
    // place of a file; then the assets folder is missing, and last the output folder cannot be
    // made.
    const Case cases[] = {
        {assets, (base / "missing.json").string(), res, "the master data "},
        {assets, (base / "garbage.json").string(), res, "the master data "},
        {assets, (base / "list.json").string(), res, "the master data "},
        {assets, base.string(), res, "the master data "},
        {(base / "no-assets").string(), "", res, "the assets folder "},
        {assets, "", (base / "plain-file" / "res").string(), "cannot write to the folder "},
    };
    for (const Case& c : cases) {
        GeneratorOptions o;
        o.assetsDir = c.assets;
        o.masterJson = c.master;
        o.resDir = c.res;
        GeneratorReport report = runGenerator(o);
        // Only the start of the message is compared, because the rest holds paths and details that
        // differ from case to case.
        EXPECT_EQ(report.error.rfind(c.error, 0), 0u) << c.master << c.assets << ": " << report.error;
        EXPECT_EQ(report.files, 0);
        EXPECT_FALSE(fs::exists(res + "/manifest.txt"));
    }
    GeneratorOptions o;
    o.assetsDir = assets;
    o.masterJson = (base / "garbage.json").string();
    o.resDir = res;
    // Here the whole message is pinned, including the parser's own wording and line number, so a
    // change of JSON parser can alter the expected text.
    EXPECT_EQ(runGenerator(o).error,
              "the master data " + o.masterJson + " is not JSON (line 1: Missing a name for object "
              "member.)");
    fs::remove_all(base);
}

TEST(Generator, TwoRunsGiveTheSameBytesAndAnUnchangedInputIsNotRedone)
{
    fs::path base = tempBase("twice");
    std::ofstream(base / "master.json") << kFixtureMaster;
    std::map<std::string, std::string> trees[2];
    for (int run = 0; run < 2; ++run) {
        GeneratorOptions o;
        // Each run writes to a folder of its own; in a shared one the second run could find its
        // work already done and prove nothing.
        o.resDir = (base / ("res" + std::to_string(run))).string();
        o.assetsDir = SABLECREST_ASSETS_SRC;
        o.masterJson = (base / "master.json").string();
        o.seed = 7;
        GeneratorReport report = runGenerator(o);
        ASSERT_EQ(report.failures, 0);
        ASSERT_GT(report.files, 300);
        // The tree is read before the repeated run below, so it holds what a single full run
        // wrote.
        trees[run] = readTree(o.resDir);
        if (run == 0) {
            // The same options on a finished folder must be recognised as already done.
            EXPECT_TRUE(runGenerator(o).upToDate);
        }
    }
    // Equal sizes, plus every path of the first tree found in the second, mean that both hold
    // exactly the same names.
    ASSERT_EQ(trees[0].size(), trees[1].size());
    for (const auto& [rel, bytes] : trees[0]) {
        auto it = trees[1].find(rel);
        ASSERT_TRUE(it != trees[1].end()) << rel;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both files.
        EXPECT_TRUE(it->second == bytes) << rel << " differs between runs";
    }
    fs::remove_all(base);
}
} // namespace
