/*
 * Decides how a character looks from its id. The constructor reads the table of listed looks once,
 * and lookFor() returns a copy of the listed entry or builds a guess. In a guess, words found in
 * the id choose the family and features, while hashes of the id supply the colours, so an unlisted
 * id gets the same look each time.
 */
#include "tools/assets/CharacterLook.h"

#include <fstream>
#include <sstream>

#include "tools/assets/AssetOutput.h"

namespace {
// The salt gives one id several different colours. Each channel stays within 60 to 229, avoiding
// the extremes: h = 500 gives red 60 + 160 = 220, green 61 and blue 60.
Rgba hashColor(const std::string& id, int salt)
{
    uint64_t h = fnv1a(id + std::to_string(salt));
    return {uint8_t(60 + h % 170), uint8_t(60 + (h >> 8) % 170), uint8_t(60 + (h >> 16) % 170),
            255};
}

bool contains(const std::string& s, const char* w)
{
    return s.find(w) != std::string::npos;
}

// Word -> (family, flags) for ids without an entry in looks.txt.
CharacterLook guess(const std::string& id)
{
    struct Rule
    {
        const char* word;
        const char* family;
        const char* flags;
    };
    // The first word found anywhere in the id wins, so order matters: "fire_mage" becomes a flame,
    // not a mage. Keep longer words before their own beginnings, as "warrior" before "war", or the
    // shorter rule takes over. An id that matches nothing stays a human without features from this
    // table.
    static const Rule rules[] = {
        {"slime", "slime", ""},
        {"sl_", "slime", ""},
        {"ghost", "ghost", ""},
        {"fire", "flame", ""},
        {"flame", "flame", ""},
        {"golem", "golem", ""},
        {"doll", "golem", ""},
        {"ari", "ant", ""},
        {"ant", "ant", ""},
        {"kumo", "spider", ""},
        {"spider", "spider", ""},
        {"wolf", "beast", ""},
        {"kemono", "beast", ""},
        {"beast", "beast", ""},
        {"dragon", "lizard", "wings,big"},
        {"ika", "squid", ""},
        {"kani", "crab", ""},
        {"kaeru", "frog", ""},
        {"frog", "frog", ""},
        {"snake", "snake", ""},
        {"himo", "snake", ""},
        {"bird", "bird", ""},
        {"skeleton", "human", "bones"},
        {"zonbi", "human", "bandage"},
        {"zombie", "human", "bandage"},
        {"miira", "human", "bandage"},
        {"devil", "human", "horns,wings,tail"},
        {"imp", "human", "horns,wings,tail"},
        {"boss", "human", "horns,crown,cape,big,glow"},
        {"magi", "human", "robe,hat,staff"},
        {"mage", "human", "robe,hat,staff"},
        {"wizard", "human", "robe,hat,staff"},
        {"witch", "human", "robe,hat,female,staff"},
        {"priest", "human", "robe,hood"},
        {"cleric", "human", "robe,hood"},
        {"healer", "human", "robe"},
        {"paladin", "human", "armor,helm,cape"},
        {"knight", "human", "armor,helm,visor"},
        {"warrior", "human", "armor"},
        {"fighter", "human", "armor"},
        {"thief", "human", "hood"},
        {"rogue", "human", "hood"},
        {"ninja", "human", "hood"},
        {"archer", "human", ""},
        {"hunter", "human", ""},
        {"yoroi", "human", "armor,helm,visor,glow"},
        {"pal", "human", "armor,helm,cape"},
        {"war", "human", "armor"},
        {"pri", "human", "robe,hood"},
        {"ran", "human", "hood"},
        {"nec", "human", "robe,hood,staff,glow"},
        {"sam", "human", "armor"},
    };
    CharacterLook look;
    for (const Rule& r : rules) {
        if (contains(id, r.word)) {
            look.family = r.family;
            std::stringstream fs(r.flags);
            std::string f;
            while (std::getline(fs, f, ',')) {
                look.flags.insert(f);
            }
            break;
        }
    }
    // Tested after the table and independently of it, so this flag adds to those of the matched
    // rule.
    if (contains(id, "_f") || contains(id, "female") || contains(id, "girl")) {
        look.flags.insert("female");
    }
    look.main = hashColor(id, 1);
    look.second = hashColor(id, 2);
    look.skin = look.family == "human" && !look.has("bones") ? Rgba{240, 200, 160, 255} : look.main;
    look.hair = hashColor(id, 3);
    look.accent = hashColor(id, 4);
    return look;
}
} // namespace

CharacterLooks::CharacterLooks(const std::string& assetsDir)
{
    // If the file cannot be opened the loop never runs, and lookFor() guesses for every id.
    std::ifstream in(assetsDir + "/characters/looks.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        std::string id, family, c[5], flags;
        // Id, family and five colours are required, and a shorter line is dropped. The flags
        // column is optional; when it is absent, flags stays empty. It is read as one word, so the
        // list must not contain spaces.
        if (!(ls >> id >> family >> c[0] >> c[1] >> c[2] >> c[3] >> c[4])) {
            continue;
        }
        ls >> flags;
        CharacterLook look;
        look.family = family;
        look.main = parseColor(c[0].c_str());
        look.second = parseColor(c[1].c_str());
        look.skin = parseColor(c[2].c_str());
        look.hair = parseColor(c[3].c_str());
        look.accent = parseColor(c[4].c_str());
        std::stringstream fs(flags);
        std::string f;
        while (std::getline(fs, f, ',')) {
            if (!f.empty()) {
                look.flags.insert(f);
            }
        }
        // A later line with the same id replaces the earlier one.
        looks_[id] = look;
    }
}

CharacterLook CharacterLooks::lookFor(const std::string& id) const
{
    auto it = looks_.find(id);
    return it != looks_.end() ? it->second : guess(id);
}
