/*
 * Parses a JSON document with RapidJSON and sorts the file names found in it into the containers
 * of one result. scanImages and scanResources read two known sections by their structure; walk
 * then recurses through the whole tree, collecting characters and the names it recognises by key,
 * prefix or extension. The three passes fill separate members, so none depends on another's
 * output. The lookup helpers turn missing or wrongly typed members into null, zero or empty text,
 * which lets the scanners skip bad entries without failing.
 */
#include "tools/assets/MasterDataScan.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "tools/assets/BitmapFontBuilder.h"

namespace {
using Value = rapidjson::Value;

// Sheets never grow beyond this many pixels, whatever offsets the document holds.
constexpr int kMaxOffset = 4096;

bool endsWith(const std::string& s, const std::string& suffix)
{
    // The size test must come first, since the unsigned subtraction would wrap for a shorter
    // string.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The comparison is case-sensitive: "a.PNG" is not taken as an image.
bool isImageName(const std::string& s)
{
    return endsWith(s, ".png") || endsWith(s, ".jpg");
}

bool isSoundName(const std::string& s)
{
    return endsWith(s, ".wav") || endsWith(s, ".ogg") || endsWith(s, ".mp3");
}

// Accepts integers, fractions (truncated) and numeric text, so "72" gives 72. Missing members and
// text without a leading number give 0.
int intMember(const Value& obj, const char* key)
{
    if (!obj.IsObject()) {
        return 0;
    }
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        return 0;
    }
    if (it->value.IsInt()) {
        return it->value.GetInt();
    }
    if (it->value.IsNumber()) {
        double d = it->value.GetDouble();
        // Converting an out-of-range double to int is undefined, so huge values become -1, which
        // the offset and rectangle checks then reject as negative.
        return d > 1e9 || d < -1e9 ? -1 : static_cast<int>(d);
    }
    if (it->value.IsString()) {
        long v = std::strtol(it->value.GetString(), nullptr, 10);
        return v > 1000000000L || v < -1000000000L ? -1 : static_cast<int>(v);
    }
    return 0;
}

std::string stringMember(const Value& obj, const char* key)
{
    if (!obj.IsObject()) {
        return "";
    }
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// Follows the keys down from root and returns null as soon as one is missing or its holder is not
// an object. The pointer refers into the document and is valid only while that lives.
const Value* path(const Value& root, std::initializer_list<const char*> keys)
{
    const Value* v = &root;
    for (const char* k : keys) {
        if (!v->IsObject()) {
            return nullptr;
        }
        auto it = v->FindMember(k);
        if (it == v->MemberEnd()) {
            return nullptr;
        }
        v = &it->value;
    }
    return v;
}

void scanImages(const Value& images, MasterDataResources& r)
{
    for (auto& m : images.GetObject()) {
        std::string img = stringMember(m.value, "img");
        if (img.empty()) {
            continue;
        }
        SheetSlot slot{m.name.GetString(), intMember(m.value, "offx"), intMember(m.value, "offy")};
        if (slot.offx < 0 || slot.offy < 0 || slot.offx > kMaxOffset || slot.offy > kMaxOffset) {
            continue; // a block outside any sensible sheet: nothing to draw
        }
        // A missing type reads as 0 and so lands with the sample chips; unknown types are ignored.
        switch (intMember(m.value, "type")) {
        case 0:
            r.sampleChips.insert(img);
            break;
        case 1:
            r.charSheets[img].push_back(slot);
            break;
        case 2:
            r.bigCharSheets[img].push_back(slot);
            break;
        case 3:
            // Here offx serves as an index, and the set merges repeated ones; offy is not kept.
            r.monsterSheets[img].insert(slot.offx);
            break;
        default:
            break;
        }
    }
}

void scanResources(const Value& res, MasterDataResources& r)
{
    if (const Value* bgm = path(res, {"BGM"}); bgm && bgm->IsObject()) {
        for (auto& m : bgm->GetObject()) {
            std::string file = stringMember(m.value, "file");
            if (!file.empty()) {
                r.bgm[m.name.GetString()] = file;
            }
        }
    }
    if (const Value* se = path(res, {"SE"}); se && se->IsObject()) {
        for (auto& m : se->GetObject()) {
            // One sound may name up to three files; those present are kept in this order.
            for (const char* key : {"file", "file2", "file3"}) {
                std::string file = stringMember(m.value, key);
                if (!file.empty()) {
                    r.se[m.name.GetString()].push_back(file);
                }
            }
        }
    }
    if (const Value* icon = path(res, {"icon"}); icon && icon->IsObject()) {
        for (auto& m : icon->GetObject()) {
            std::string file = stringMember(m.value, "file");
            if (file.empty()) {
                continue;
            }
            IconCut cut{m.name.GetString(),      intMember(m.value, "type"),
                        intMember(m.value, "x"), intMember(m.value, "y"),
                        intMember(m.value, "w"), intMember(m.value, "h")};
            if (cut.x < 0 || cut.y < 0 || cut.w < 0 || cut.h < 0 || cut.x + cut.w > kMaxOffset ||
                cut.y + cut.h > kMaxOffset) {
                cut.type = 2; // an impossible rectangle: the whole picture instead
                cut.x = cut.y = cut.w = cut.h = 0;
            }
            // Several icons can be cut from one picture, so the cuts are grouped under its file
            // name.
            r.icons[file].push_back(cut);
        }
    }
}

// Walks the whole document for texts (font coverage), item pictures, backgrounds and full paths.
void walk(const Value& v, const std::string& key, const Value* parent, MasterDataResources& r)
{
    if (v.IsObject()) {
        for (auto& m : v.GetObject()) {
            // Member names count as text too, so their characters are collected along with the
            // values.
            for (char32_t c : decodeUtf8(m.name.GetString())) {
                r.characters.insert(c);
            }
            // The enclosing object goes along as parent so that an image string can read its
            // sibling members.
            walk(m.value, m.name.GetString(), &v, r);
        }
        return;
    }
    if (v.IsArray()) {
        for (auto& e : v.GetArray()) {
            // Elements inherit the array's key and parent, so in "bg": ["a.png", "b.png"] both
            // names are recognised as backgrounds.
            walk(e, key, parent, r);
        }
        return;
    }
    if (!v.IsString()) {
        return;
    }
    std::string s = v.GetString();
    for (char32_t c : decodeUtf8(s)) {
        r.characters.insert(c);
    }
    // Full paths are tested first and win over the key rules. The four-character prefix is cut
    // off: "res/map/a.png" is stored as "map/a.png".
    if (s.rfind("res/", 0) == 0 && (isImageName(s) || isSoundName(s))) {
        r.otherFiles.insert(s.substr(4));
    } else if (key == "image" && isImageName(s) && parent) {
        // The slot, category and rarity come from the object holding the string. If several
        // objects name the same picture, the last one visited wins.
        r.itemImages[s] = {intMember(*parent, "type"), intMember(*parent, "category"),
                           intMember(*parent, "rarity")};
    } else if ((key == "bg" || key == "map_bg" || key == "background") && isImageName(s)) {
        r.backgrounds.insert(s);
    }
}
} // namespace

MasterDataResources scanMasterData(const std::string& jsonPath)
{
    MasterDataResources r;
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        return r;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return r;
    }
    // Set only once the text has parsed to an object, so callers can tell an unreadable document
    // from one that names nothing.
    r.loaded = true;
    if (const Value* images = path(doc, {"CharacterData", "ImageData"});
        images && images->IsObject()) {
        scanImages(*images, r);
    }
    if (const Value* res = path(doc, {"Resources"}); res && res->IsObject()) {
        scanResources(*res, r);
    }
    // Runs even when both sections above are absent.
    walk(doc, "", nullptr, r);
    return r;
}
