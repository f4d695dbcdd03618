/*
 * Builds a party straight into the game's data pool and writes the pool out as a save file.
 * parseHero turns text into a class and level; writeSave empties the pool, creates each hero and
 * passes it through equipFullSet and spendSkillPoints before the whole pool is serialized and
 * enciphered. The pool is shared with the rest of the game, so whatever it held before is gone,
 * even when writeSave fails after clearing it.
 */
#include "tools/sim/PartyMaker.h"

#include "game/app/GameDirector.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameDataPool.h"

#include <cstdlib>
#include <fstream>

bool PartyMaker::parseHero(const std::string& text, PartyHero& hero, std::string& error)
{
    size_t colon = text.find(':');
    // Refuses a text with no colon, with nothing before it (":5") or with nothing after it ("X:").
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        error = "a hero is CLASS:LEVEL, not \"" + text + "\"";
        return false;
    }
    std::string level = text.substr(colon + 1);
    char* end = nullptr;
    long value = std::strtol(level.c_str(), &end, 10);
    // strtol stops at the first character that is not part of the number, so "5x" leaves end on
    // the x and is refused. A number too large for long is held at the limit and fails the range
    // test.
    if (*end != '\0' || value < 1 || value > 99) {
        error = "the level of \"" + text + "\" must be a whole number from 1 to 99";
        return false;
    }
    // hero is written only once both parts have passed, so a refused text leaves it unchanged.
    hero.heroClass = text.substr(0, colon);
    hero.level = static_cast<int>(value);
    return true;
}

void PartyMaker::equipFullSet(const PartyHero& spec, const DataModelPtr& hero, int rarity)
{
    std::vector<int> categories = CharacterDataStore::getEquipCategory(spec.heroClass);
    for (int type : ItemDataStore::getEquipTypes()) {
        // A slot the class has no category for (a shield for a caster) stays empty.
        if (DataModelPtr item =
                ItemDataStore::itemCreateDetail(spec.level, rarity, type, categories)) {
            CharacterDataStore::equipItem(hero, item);
            GameDataPool::getInstance().addItem(item);
        }
    }
}

void PartyMaker::spendSkillPoints(const DataModelPtr& hero)
{
    std::string cls = hero->getString("class");
    // The value comes first and the key second. The points must be set before the loop below,
    // which spends them through addSkillLevel.
    hero->setInt(SkillDataStoreV2::getSkillPointTotal(hero->getInt("level")), "skill_point");
    std::vector<DataModelPtr> primaries =
        SkillDataStoreV2::getBaseSkillList(cls, SkillDataStoreV2::kTypePrimary);
    std::vector<DataModelPtr> supers =
        SkillDataStoreV2::getBaseSkillList(cls, SkillDataStoreV2::kTypeSuper);
    std::vector<DataModelPtr> passives =
        SkillDataStoreV2::getBaseSkillList(cls, SkillDataStoreV2::kTypePassive);
    // The first skill of each slot kind in the class's list, two passives.
    std::vector<DataModelPtr> chosen;
    if (!primaries.empty()) chosen.push_back(primaries[0]);
    if (!supers.empty()) chosen.push_back(supers[0]);
    for (size_t i = 0; i < passives.size() && i < 2; ++i) chosen.push_back(passives[i]);
    std::vector<DataModelPtr> placed(chosen.size());
    // Goes round the chosen skills one level at a time until a whole round raises nothing. If a
    // level costs one point and no skill hits a limit, 6 points over 4 skills give levels 2, 2, 1,
    // 1. The loop ends only because addSkillLevel returns null when it cannot raise a skill.
    for (bool raised = true; raised;) {
        raised = false;
        for (size_t i = 0; i < chosen.size(); ++i) {
            if (DataModelPtr level = SkillDataStoreV2::addSkillLevel(hero, chosen[i])) {
                placed[i] = level;
                raised = true;
            }
        }
    }
    int passive = 0;
    for (const DataModelPtr& skill : placed) {
        // A skill that never got a level has no entry and takes no slot.
        if (!skill) {
            continue;
        }
        int type = skill->getInt("type");
        if (type == SkillDataStoreV2::kTypePrimary) {
            SkillDataStoreV2::setPrimarySkill(hero, skill);
        } else if (type == SkillDataStoreV2::kTypeSuper) {
            SkillDataStoreV2::setSuperSkill(hero, skill, 0);
        } else {
            // The slot number moves on only for a passive that was learned, so the passives fill
            // the slots from 0 without a gap.
            SkillDataStoreV2::setPassiveSkill(hero, skill, passive++);
        }
    }
}

bool PartyMaker::writeSave(const std::vector<PartyHero>& heroes, int rarity,
                           const std::string& path, std::string& error)
{
    if (heroes.empty() || heroes.size() > static_cast<size_t>(GameDataPool::kPartySize)) {
        error = "a party has 1 to 4 heroes";
        return false;
    }
    GameDirector& director = GameDirector::getInstance();
    GameDataPool& pool = GameDataPool::getInstance();
    pool.clear();
    pool.addGold(static_cast<int>(director.getGameBalanceValue("START_GOLD")));
    for (size_t i = 0; i < heroes.size(); ++i) {
        DataModelPtr hero = CharacterDataStore::createClass(heroes[i].heroClass, heroes[i].level);
        // Returns before the file is opened, so a save already at path is left as it was.
        if (!hero) {
            error = "unknown class \"" + heroes[i].heroClass + "\"";
            return false;
        }
        pool.addHero(hero);
        // The party slot refers to the hero by uid, so the hero goes into the pool first.
        pool.setPartyHero(hero->getString("uid"), static_cast<int>(i));
        equipFullSet(heroes[i], hero, rarity);
        spendSkillPoints(hero);
        // Comes last so that recovery works on the hero with its gear and skills in place.
        CharacterDataStore::fullRecovery(hero);
    }
    // Enciphered as the game writes its save file, so that --save and the game read it.
    std::string text = DataEncryption::encryptWithBase64(pool.serializeForSave(),
                                                         AppSettings::getInstance().saveKey());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // One test covers the open as well: a stream that failed to open stays failed through the
    // write.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
