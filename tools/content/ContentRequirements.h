#pragma once
// What the game's code asks of the master data by name: message keys, sound and music keys,
// icon keys, balance constants, shop and reward entries, basic skill records and the skill
// names that rules recognise. The validator checks that the document holds every one.
#include <string>
#include <vector>

class ContentRequirements
{
  public:
    static const std::vector<std::string>& messageKeys();
    static const std::vector<std::string>& soundNames();
    static const std::vector<std::string>& musicKeys();
    static const std::vector<std::string>& iconKeys();
    static const std::vector<std::string>& gameBalanceNames();
    static const std::vector<std::string>& battleBalanceNames();
    static const std::vector<std::string>& expNames();
    static const std::vector<std::string>& growRows();
    static const std::vector<std::string>& rewardEntries();
    static const std::vector<std::string>& shopEntries();
    static const std::vector<std::string>& basicSkills();
    // Skill names with rules of their own (count, damage, target and summon boosts, automatic
    // firing); each must be the name of some class skill.
    static const std::vector<std::string>& recognisedSkillNames();
    // Skill record ids with automatic firing rules.
    static const std::vector<std::string>& recognisedSkillIds();
    static const std::vector<std::string>& adUnits();
    // Sections of the document the game reads.
    static const std::vector<std::string>& sections();
    // Highest effect animation number the battle can play.
    static constexpr int kLastActionEffect = 58;
};
