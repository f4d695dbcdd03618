#pragma once
// Checks a merged master data document for everything the game relies on and reports each
// problem with the source file and the dotted path where it was found:
// - message keys (those the code asks for and those entries name) without a "jp" or "en" text;
// - ids named but absent: sub actions, buffs, summoned enemies, chapter bosses, NPC and tribe
//   skills, effect sets and effect ids, images, icons, music and sound keys, shop and reward
//   entries, balance constants;
// - list shapes: dungeons numbered from 1 without gaps, four chapters per dungeon, every map
//   with its dungeons, skill levels 1..max_level, a catalogue entry for every slot type and
//   rarity (and for every class's equippable categories).
#include "tools/content/ContentReport.h"
#include "tools/content/ContentSource.h"

#include <set>
#include <string>
#include <vector>

class ContentValidator
{
  public:
    ContentValidator(const ContentSource& source, ContentReport& report);

    // Runs every check; true when nothing was reported.
    bool validate();

  private:
    void problem(const std::string& path, const std::string& message);
    DataModelPtr section(const std::string& path); // reports a missing section
    void requireText(const std::string& key, const std::string& usedAt);
    void requireEntry(const std::string& sectionPath, const std::string& key,
                      const std::string& usedAt, const std::string& what);
    bool hasEntry(const std::string& sectionPath, const std::string& key) const;

    // Characters (ContentValidator.cpp)
    void checkSections();
    void checkLanguage();
    void checkFixedNames();
    void checkClasses();
    void checkImages();
    void checkEnemies();
    void checkTribes();
    void checkNpcs();
    bool hasEnemyId(const std::string& id) const;
    bool isBossRow(const std::string& id) const;

    // Skills and buffs (ContentValidatorSkills.cpp)
    void checkSkills();
    void checkSkillMap(const std::string& group, bool classSkills);
    void checkSkillRecord(const std::string& group, const std::string& id, const DataModel& skill);
    void checkSkillLevels(const std::string& group, const DataModel& map, bool classSkills);
    void checkBuffs();
    bool hasClassSkill(const std::string& id) const;

    // Items, stages, balance and resources (ContentValidatorItems.cpp)
    void checkItemEffects();
    void checkEffectSets();
    void checkCatalogue();
    void checkCatalogueCoverage();
    void checkEffectCode(int code, const std::string& path);
    void checkStages();
    void checkDungeon(const std::string& path, const DataModel& dungeon, std::set<int>& mapsUsed);
    void checkMaps(const std::set<int>& mapsUsed);
    void checkBalance();
    void checkResources();

    const ContentSource& source_;
    const DataModel& doc_;
    ContentReport& report_;
    std::set<int> weaponCategories_;
};
