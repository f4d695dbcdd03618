#pragma once
// Reads the merged master data (plain JSON) and lists every resource file it names, so that the
// generators can make each one. A missing or unreadable document gives an empty result.
#include <map>
#include <set>
#include <string>
#include <vector>

struct SheetSlot
{
    std::string id;
    int offx = 0;
    int offy = 0;
};

struct IconCut
{
    std::string name; // the "Resources.icon" key
    int type = 2;     // 1 cut from a sheet, 2 the whole image
    int x = 0, y = 0, w = 0, h = 0;
};

struct ItemPicture
{
    int type = 0;     // equipment slot 0..6
    int category = 0; // weapon category
    int rarity = 0;
};

struct MasterDataResources
{
    bool loaded = false;
    std::map<std::string, std::vector<SheetSlot>> charSheets;    // res/char/, 72 x 128 blocks
    std::map<std::string, std::vector<SheetSlot>> bigCharSheets; // res/char/, 32 x 48 frames
    std::map<std::string, std::set<int>> monsterSheets;          // res/char/, by monster index
    std::set<std::string> sampleChips;                           // res/sample/
    std::map<std::string, std::string> bgm;                      // key -> file under res/bgm/
    std::map<std::string, std::vector<std::string>> se;          // name -> files under res/se/
    std::map<std::string, std::vector<IconCut>> icons;           // file under res/icon/
    std::map<std::string, ItemPicture> itemImages;               // file under res/icon/
    std::set<std::string> backgrounds;                           // file under res/map/
    std::set<std::string> otherFiles;                            // full paths below res/
    std::set<char32_t> characters;                               // every character of every text
};

MasterDataResources scanMasterData(const std::string& jsonPath);
