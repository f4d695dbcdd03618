/*
 * Reads .fnt text line by line into glyph, kerning and page tables, and keeps the finished fonts
 * in a cache by file name. Each line is split into a tag and key/value pairs, and the tag decides
 * which table the values go to. Page pictures are not touched while parsing: getPage fetches them
 * through TextureCache on first request, with the filter last set on the font.
 */
#include "engine/text/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/FileUtil.h"
#include "engine/render/TextureCache.h"

namespace {

// Splits `key=value key="quoted value"` pairs of one line; the first word is the line's tag.
std::unordered_map<std::string, std::string> parsePairs(const std::string& line, std::string& tag)
{
    std::unordered_map<std::string, std::string> pairs;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        ++i;
    }
    tag = line.substr(start, i - start);
    while (i < line.size()) {
        skipSpace();
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without "=" is dropped, and the loop goes on with the next one.
        if (i >= line.size() || line[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // Without a closing quote the value runs to the end of the line; i then lands past the
            // end, which the loop conditions allow for.
            if (close == std::string::npos) {
                close = line.size();
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) {
            // When a key is repeated on a line, the last value wins.
            pairs[key] = value;
        }
    }
    return pairs;
}

int number(const std::unordered_map<std::string, std::string>& pairs, const char* key)
{
    auto it = pairs.find(key);
    if (it == pairs.end()) {
        return 0;
    }
    // A missing key and text without leading digits both give 0, while "12px" gives 12.
    return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

uint64_t pairKey(uint32_t a, uint32_t b)
{
    // The first code point fills the upper 32 bits and the second the lower, so the pairs (65, 86)
    // and (86, 65) get different keys.
    return (static_cast<uint64_t>(a) << 32) | b;
}

} // namespace

namespace {

std::unordered_map<std::string, std::shared_ptr<BMFont>>& fontCache()
{
    static std::unordered_map<std::string, std::shared_ptr<BMFont>> cache;
    return cache;
}

} // namespace

void BMFont::clearCache()
{
    // Page pictures stay in TextureCache; only the fonts' own shares can go here.
    fontCache().clear();
}

std::shared_ptr<BMFont> BMFont::get(const std::string& fntFile)
{
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    if (it != cache.end()) {
        return it->second;
    }
    FileUtil& files = FileUtil::getInstance();
    std::string path = files.fullPathForFilename(fntFile);
    std::string text = files.getStringFromFile(path);
    // A missing or empty file is not cached, so a later call tries it again.
    if (text.empty()) {
        return nullptr;
    }
    // The directory keeps its slash: "fonts/a.fnt" gives "fonts/", and a bare file name gives an
    // empty string.
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    auto font = parse(text, dir);
    if (font) {
        cache[fntFile] = font;
    }
    return font;
}

std::shared_ptr<BMFont> BMFont::parse(const std::string& text, const std::string& directory)
{
    auto font = std::make_shared<BMFont>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string tag;
        auto pairs = parsePairs(line, tag);
        if (tag == "info") {
            // Only the magnitude is kept, so -32 and 32 both give 32.
            font->size_ = std::abs(number(pairs, "size"));
        } else if (tag == "common") {
            font->lineHeight_ = number(pairs, "lineHeight");
            font->base_ = number(pairs, "base");
        } else if (tag == "page") {
            int id = number(pairs, "id");
            // The id becomes a vector index below, so this limit keeps one line from forcing a
            // huge resize.
            if (id < 0 || id > 255) {
                continue;
            }
            // Page lines may come in any order: id 2 read first makes three entries, with 0 and 1
            // left empty until their own lines are read.
            if (font->pageFiles_.size() <= static_cast<size_t>(id)) {
                font->pageFiles_.resize(static_cast<size_t>(id) + 1);
            }
            font->pageFiles_[static_cast<size_t>(id)] = directory + pairs["file"];
        } else if (tag == "char") {
            Glyph g;
            g.x = number(pairs, "x");
            g.y = number(pairs, "y");
            g.width = std::max(0, number(pairs, "width"));
            g.height = std::max(0, number(pairs, "height"));
            g.xoffset = number(pairs, "xoffset");
            g.yoffset = number(pairs, "yoffset");
            g.xadvance = number(pairs, "xadvance");
            g.page = number(pairs, "page");
            int id = number(pairs, "id");
            // Negative ids are skipped, since the cast would turn -1 into 4294967295.
            if (id >= 0) {
                font->glyphs_[static_cast<uint32_t>(id)] = g;
            }
        } else if (tag == "kerning") {
            int first = number(pairs, "first");
            int second = number(pairs, "second");
            if (first >= 0 && second >= 0) {
                font->kerning_[pairKey(static_cast<uint32_t>(first),
                                       static_cast<uint32_t>(second))] = number(pairs, "amount");
            }
        }
    }
    if (font->glyphs_.empty()) {
        return nullptr;
    }
    // Sized only after the whole text is read, because the three page vectors must have equal
    // length for getPage to index them together.
    font->pages_.resize(font->pageFiles_.size());
    font->pageTried_.assign(font->pageFiles_.size(), false);
    return font;
}

const BMFont::Glyph* BMFont::getGlyph(uint32_t codepoint) const
{
    auto it = glyphs_.find(codepoint);
    // The pointer leads into the font's own table, so it must not be used after the font is gone.
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFont::getKerning(uint32_t first, uint32_t second) const
{
    if (kerning_.empty()) {
        return 0;
    }
    auto it = kerning_.find(pairKey(first, second));
    return it == kerning_.end() ? 0 : it->second;
}

const std::string& BMFont::getPageFile(size_t page) const
{
    // Static, so that the returned reference stays valid for a page out of range.
    static const std::string none;
    return page < pageFiles_.size() ? pageFiles_[page] : none;
}

Texture* BMFont::getPage(size_t page)
{
    if (page >= pages_.size()) {
        return nullptr;
    }
    if (!pageTried_[page]) {
        // Marked before loading, so a missing picture is looked up once per font and not on every
        // draw; TextureCache itself does not remember failures.
        pageTried_[page] = true;
        pages_[page] = TextureCache::getInstance().getTexture(pageFiles_[page]);
        if (pages_[page]) {
            pages_[page]->setAliased(aliased_);
        }
    }
    return pages_[page].get();
}

void BMFont::setAliased(bool aliased)
{
    // Stored for pages that load later; those already loaded are changed below, which also affects
    // anything else drawing from the same cached texture.
    aliased_ = aliased;
    for (auto& page : pages_) {
        if (page) {
            page->setAliased(aliased);
        }
    }
}
