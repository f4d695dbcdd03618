/*
 * Gives tests a small world of their own in place of the game's generated files. SetUp first saves
 * the file search paths, then points them at a temporary folder holding only the test font, and
 * then fills the shared singletons with the master data and pictures below. Those singletons
 * outlive a test, so TearDown empties them, restores the paths and deletes the folder. A derived
 * fixture that adds its own SetUp or TearDown has to call these as well.
 */
#pragma once
// A headless engine with a running empty scene, pictures made by the test and registered under
// the game's resource names (so no files are needed for sheets and windows), a tiny bitmap font
// written under the default font's name, and a small master data of looks, skills and texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

// Looks of every kind; "broken" has no picture and "off_sheet" stands beyond its sheet.
// Texts use only the test font's letters A, B and the space.
inline const char* kUiMasterData = R"json({
  "CharacterData": {
    "ClassData": {"knight": {"id": "knight", "imageid": "walker"}},
    "ImageData": {
      "chip": {"id": "chip", "img": "chip.png", "offx": 0, "offy": 0, "type": 0},
      "walker": {"id": "walker", "img": "multi.png", "offx": 72, "offy": 128, "type": 1},
      "giant": {"id": "giant", "img": "big.png", "offx": 96, "offy": 0, "type": 2},
      "imp": {"id": "imp", "img": "monsters.png", "offx": 5, "offy": 0, "type": 3},
      "broken": {"id": "broken", "img": "nowhere.png", "offx": 0, "offy": 0, "type": 1},
      "off_sheet": {"id": "off_sheet", "img": "monsters.png", "offx": 40, "offy": 0,
                    "type": 3},
      "strange": {"id": "strange", "img": "multi.png", "offx": 0, "offy": 0, "type": 4},
      "negative": {"id": "negative", "img": "multi.png", "offx": 0, "offy": 0, "type": -1}
    }
  },
  "BalanceData": {"GameBalance": {}},
  "SkillData": {
    "knight": {
      "kn_cut_1": {"id": "kn_cut_1", "name": "sk_cut", "level": 1, "max_level": 1, "type": 0,
                   "effect": 0, "value_type": 0, "value": 120, "elements": 1, "target": 0,
                   "count": 1},
      "kn_storm_1": {"id": "kn_storm_1", "name": "sk_storm", "level": 1, "max_level": 1,
                     "type": 2, "effect": 0, "value_type": 0, "value": 100, "elements": 0,
                     "target": 1, "count": 1, "cooldown": 30, "sub1": "kn_storm_a",
                     "buff": "guard"},
      "kn_storm_a": {"id": "kn_storm_a", "name": "sk_storm_a", "level": 0, "type": 3,
                     "effect": 1, "value_type": 1, "value": 40, "target": 3, "count": 1}
    },
    "basic": {
      "empty": {"id": "empty", "name": "empty", "is_empty": 1, "type": 2}
    },
    "buff": {
      "guard": {"type": 6, "value": 15, "value_type": 1}
    }
  },
  "Language": {
    "data": {
      "TR_ENEMY": {"en": "A"}, "TR_ENEMY_ALL": {"en": "AA"}, "TR_FRIEND_ALL": {"en": "BB"},
      "DMG_NORMAL": {"en": "B"}, "DMG_FIRE": {"en": "AB"},
      "STAT_DEF": {"en": "BA"},
      "SKT_ATK": {"en": "AAA $DMG_TYPE$"},
      "SKT_HEAL_A": {"en": "BBB"},
      "SKT_AURA": {"en": "$STAT$ AB"},
      "SKT_CD": {"en": "ABBA"},
      "sk_empty": {"en": "BAAB"}
    }
  }
})json";

// Tests add further pictures with addPicture and reach the records through master_. Whatever else
// they put into a singleton they must undo themselves.
class UiTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Saved before anything can fail. If the ASSERT below stops SetUp, the test body is
        // skipped but TearDown still runs and restores these paths.
        savedPaths_ = FileUtil::getInstance().getSearchPaths();
        dir_ = testTempDir("ui");
        const std::string& dir = dir_;
        writeTestFont(dir + "/res/basesystem/bmfont");
        // The widgets ask for the font by the name pixelm10, so the test font is copied under it.
        // Overwriting matters when the folder is left from an earlier run, because copy_file would
        // otherwise throw on the existing file.
        std::filesystem::copy_file(dir + "/res/basesystem/bmfont/test.fnt",
                                   dir + "/res/basesystem/bmfont/pixelm10.fnt",
                                   std::filesystem::copy_options::overwrite_existing);
        // The temporary folder becomes the only search path, so a lookup cannot fall through to
        // real game files and hide a missing picture.
        FileUtil::getInstance().setSearchPaths({dir});

        master_ = DataModel::createWithJson(kUiMasterData);
        ASSERT_NE(master_, nullptr);
        GameContext::getInstance().setMasterData(master_);
        GameContext::getInstance().setDeviceLanguageJapanese(false);
        // Fixes the content width at 600, so sizes derived from it are the same in each test.
        GameContext::getInstance().setMainContentWidthSource([] { return 600.0f; });
        // Drops a language choice left behind by an earlier test, which would otherwise stay in
        // the pool.
        GameDataPool::getInstance().remove("language");
        CharacterDataStore::initData(master_);
        // A fixed seed makes tests that draw random numbers repeat exactly.
        Random::getInstance().seed(11);

        // The file names match the "img" fields in the master data. chip.png is registered under
        // res/sample, the others under res/char.
        addPicture("res/sample/chip.png", 96, 128);
        addPicture("res/char/multi.png", 288, 256);
        addPicture("res/char/big.png", 384, 384);
        addPicture("res/char/monsters.png", 288, 256);
    }
    void TearDown() override
    {
        // Drops the made-up pictures, so a later test asking for the same names does not receive
        // them.
        TextureCache::getInstance().clear();
        GameContext::getInstance().setMasterData(nullptr);
        GameContext::getInstance().setMainContentWidthSource(nullptr);
        CharacterDataStore::initData(nullptr);
        FileUtil::getInstance().setSearchPaths(savedPaths_);
        std::error_code ignored;
        // The error_code overload reports a failed delete through its argument instead of
        // throwing, so a locked file does not fail the test.
        std::filesystem::remove_all(dir_, ignored);
        EngineTest::TearDown();
    }

    // Registers a picture of that size under a resource name; returns it for drawing on.
    static TexturePtr addPicture(const std::string& name, const Image& image)
    {
        TexturePtr texture = Texture::createFromImage(image);
        TextureCache::getInstance().addTexture(name, texture);
        // The caller gets the very texture that was registered, so what is drawn on it later shows
        // wherever the name is used.
        return texture;
    }
    static TexturePtr addPicture(const std::string& name, int width, int height)
    {
        // Plain opaque grey, for tests that need only a picture of the right size.
        return addPicture(name, Image(width, height, Color4B(90, 90, 90, 255)));
    }

    DataModelPtr master_;

  private:
    std::vector<std::string> savedPaths_;
    std::string dir_;
};
