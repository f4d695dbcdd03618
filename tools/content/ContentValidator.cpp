/*
 * Checks the merged master data for references and rules that span sections: message keys, image
 * ids, skills, tribes and classes must lead to entries that exist. validate runs the checks one
 * after another, and each walks its section and goes on after a problem, so one run reports as
 * much as it can. Findings pass through problem, which adds the file that supplied the value. A
 * check whose section is absent returns quietly, since checkSections reports the required sections
 * that are missing. The source has to be loaded before validate is called.
 */
#include "tools/content/ContentValidator.h"

#include "tools/content/ContentRequirements.h"

#include <map>

ContentValidator::ContentValidator(const ContentSource& source, ContentReport& report)
    : source_(source), doc_(*source.document()), report_(report)
{
}

bool ContentValidator::validate()
{
    // The report may already hold problems from loading, so the result depends on whether the
    // count grew during this run, not on whether it is zero.
    int before = report_.count();
    checkSections();
    checkLanguage();
    checkFixedNames();
    checkImages();
    checkClasses();
    checkEnemies();
    checkTribes();
    checkNpcs();
    checkSkills();
    checkBuffs();
    checkItemEffects();
    checkEffectSets();
    checkCatalogue();
    checkCatalogueCoverage();
    checkStages();
    checkBalance();
    checkResources();
    return report_.count() == before;
}

void ContentValidator::problem(const std::string& path, const std::string& message)
{
    // fileOf falls back to the nearest ancestor, so a problem about a member that is absent is
    // still put down to the file that supplied its row.
    report_.add(source_.fileOf(path), path, message);
}

// Reports the absence itself and still returns null, so a caller must test the result but need not
// report again.
DataModelPtr ContentValidator::section(const std::string& path)
{
    auto model = doc_.getData(path);
    if (!model)
        problem(path, "section missing");
    return model;
}

bool ContentValidator::hasEntry(const std::string& sectionPath, const std::string& key) const
{
    // A key is one name, not a path. With a dot in it, the lookup below would descend further, and
    // "a.b" could match member b of entry a.
    if (key.empty() || key.find('.') != std::string::npos)
        return false;
    return doc_.getData(sectionPath + "." + key) != nullptr;
}

// The problem is placed at usedAt, where the reference is written, and not at the table that lacks
// the entry. An empty key counts as not found, so callers with an optional reference must test for
// empty first.
void ContentValidator::requireEntry(const std::string& sectionPath, const std::string& key,
                                    const std::string& usedAt, const std::string& what)
{
    if (!hasEntry(sectionPath, key))
        problem(usedAt, what + " \"" + key + "\" is not in " + sectionPath);
}

void ContentValidator::requireText(const std::string& key, const std::string& usedAt)
{
    // Handled apart so that the report says the key is empty instead of quoting "" as an unknown
    // one.
    if (key.empty()) {
        problem(usedAt, "empty message key");
        return;
    }
    if (!hasEntry("Language.data", key))
        problem(usedAt, "message key \"" + key + "\" has no entry in Language.data");
}

void ContentValidator::checkSections()
{
    for (const auto& path : ContentRequirements::sections())
        section(path);
}

void ContentValidator::checkLanguage()
{
    auto texts = doc_.getData("Language.data");
    if (!texts)
        return;
    texts->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "Language.data." + key;
        if (!value->isModel()) {
            problem(path, "a text entry must be an object with \"jp\" and \"en\"");
            return;
        }
        for (const char* language : {"jp", "en"}) {
            auto text = value->modelValue()->get(language);
            // Both languages are needed, and a number or an empty string counts as missing just as
            // an absent member does.
            if (!text || !text->isString() || text->stringValue().empty())
                problem(path + "." + language,
                        std::string("missing the \"") + language + "\" text");
        }
    });
}

void ContentValidator::checkFixedNames()
{
    // These keys come from ContentRequirements and not from a data row, so there is no using row
    // to point at and the section itself is given as the place.
    for (const auto& key : ContentRequirements::messageKeys())
        requireText(key, "Language.data");
}

void ContentValidator::checkImages()
{
    auto images = doc_.getData("CharacterData.ImageData");
    if (!images)
        return;
    images->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "CharacterData.ImageData." + key;
        if (!value->isModel()) {
            problem(path, "an image row must be an object");
            return;
        }
        const auto& row = *value->modelValue();
        // Other sections refer to images by entry key, as requireEntry looks them up. Keeping id
        // equal to the key means both name the same row.
        if (row.getString("id") != key)
            problem(path + ".id", "must equal the entry's key \"" + key + "\"");
        if (row.getString("img").empty())
            problem(path + ".img", "image file name missing");
        // The default of -1 lies outside the range, so a row without a type is reported instead of
        // passing as type 0.
        int type = row.getInt("type", -1);
        if (type < 0 || type > 3)
            problem(path + ".type", "must be 0, 1, 2 or 3");
    });
}

void ContentValidator::checkClasses()
{
    auto classes = doc_.getData("CharacterData.ClassData");
    if (!classes)
        return;
    // Tested outside the loop, because a class that is absent has no row for the loop to visit.
    if (!classes->getData("paladin"))
        problem("CharacterData.ClassData", "the starting class \"paladin\" is missing");
    classes->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "CharacterData.ClassData." + key;
        if (!value->isModel()) {
            problem(path, "a class must be an object");
            return;
        }
        const auto& row = *value->modelValue();
        if (row.getString("id") != key)
            problem(path + ".id", "must equal the entry's key \"" + key + "\"");
        requireText(row.getString("name"), path + ".name");
        requireText(row.getString("help"), path + ".help");
        // Collects the sexes that the class's looks use, so that generated names are demanded only
        // for those. A class without any look leaves it empty and no name keys are checked.
        std::set<int> sexes;
        const char* looks[] = {"imageid", "imageid2", "imageid3"};
        const char* sexKeys[] = {"image1sex", "image2sex", "image3sex"};
        // The two arrays are read in step: looks[i] has its sex under sexKeys[i]. A look with no
        // image is skipped along with its sex, and any sex other than 2 counts as 1.
        for (int i = 0; i < 3; ++i) {
            std::string look = row.getString(looks[i]);
            if (look.empty())
                continue;
            requireEntry("CharacterData.ImageData", look, path + "." + looks[i], "image id");
            sexes.insert(row.getInt(sexKeys[i], 1) == 2 ? 2 : 1);
        }
        if (row.getString("imageid").empty())
            problem(path + ".imageid", "a class needs its first look");
        std::string prefix = row.getString("random_name");
        if (prefix.empty())
            problem(path + ".random_name", "prefix of the generated names missing");
        // Each sex needs two message keys. With the prefix "x" and looks of both sexes these are
        // x1_M, x2_M, x1_F and x2_F.
        for (int sex : sexes) {
            for (int n = 1; n <= 2; ++n)
                requireText(prefix + std::to_string(n) + (sex == 2 ? "_F" : "_M"),
                            path + ".random_name");
        }
        // The skill table is found by the class's own key, so renaming a class means renaming its
        // table under SkillData too.
        if (!doc_.getData("SkillData." + key))
            problem(path, "class has no skill table SkillData." + key);
    });
}

// Enemy rows are identified by their id member, which need not equal the entry key, so hasEntry
// cannot answer this and the rows are searched one by one.
bool ContentValidator::hasEnemyId(const std::string& id) const
{
    if (id.empty())
        return false;
    bool found = false;
    if (auto enemies = doc_.getData("CharacterData.EnemyData")) {
        enemies->forEach([&](const std::string&, const DataValuePtr& value) {
            if (value->isModel() && value->modelValue()->getString("id") == id)
                found = true;
        });
    }
    return found;
}

bool ContentValidator::isBossRow(const std::string& id) const
{
    bool boss = false;
    if (auto enemies = doc_.getData("CharacterData.EnemyData")) {
        enemies->forEach([&](const std::string&, const DataValuePtr& value) {
            // Either bit 1 or bit 128 of option is enough: 130 (128 + 2) matches, 6 (4 + 2) does
            // not. An id that no row has gives false.
            if (value->isModel() && value->modelValue()->getString("id") == id &&
                (value->modelValue()->getInt("option") & (1 | 128)))
                boss = true;
        });
    }
    return boss;
}

void ContentValidator::checkEnemies()
{
    auto enemies = doc_.getData("CharacterData.EnemyData");
    if (!enemies)
        return;
    // Maps each id to the path of the first row that used it. emplace leaves an existing entry
    // alone, so a second and a third duplicate both name that first row.
    std::map<std::string, std::string> ids;
    enemies->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "CharacterData.EnemyData." + key;
        if (!value->isModel()) {
            problem(path, "an enemy row must be an object");
            return;
        }
        const auto& row = *value->modelValue();
        std::string id = row.getString("id");
        if (id.empty())
            problem(path + ".id", "enemy id missing");
        else if (!ids.emplace(id, path).second)
            problem(path + ".id", "enemy id \"" + id + "\" also used by " + ids[id]);
        requireText(row.getString("name"), path + ".name");
        requireEntry("CharacterData.ImageData", row.getString("imageid"), path + ".imageid",
                     "image id");
        int tier = row.getInt("tier");
        if (tier < 1 || tier > 4)
            problem(path + ".tier", "tier must be 1 to 4");
        for (const char* skillKey : {"skill_n", "skill_s", "skill_p"}) {
            std::string skill = row.getString(skillKey);
            // Skills are optional, and so is the tribe below. Without this test requireEntry would
            // report every empty slot as an unknown skill.
            if (!skill.empty())
                requireEntry("SkillData.enemy", skill, path + "." + skillKey, "enemy skill");
        }
        std::string tribe = row.getString("tribe");
        if (!tribe.empty())
            requireEntry("CharacterData.EnemyTribe", tribe, path + ".tribe", "tribe");
    });
}

void ContentValidator::checkTribes()
{
    auto tribes = doc_.getData("CharacterData.EnemyTribe");
    if (!tribes)
        return;
    tribes->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "CharacterData.EnemyTribe." + key;
        if (!value->isModel()) {
            problem(path, "a tribe must be an object");
            return;
        }
        for (const char* skillKey : {"skill_n", "skill_s", "skill_p"}) {
            std::string skill = value->modelValue()->getString(skillKey);
            // Tribe skills come from SkillData.enemy, the same table the enemy rows use, so
            // removing a skill there can break both sections.
            if (!skill.empty())
                requireEntry("SkillData.enemy", skill, path + "." + skillKey, "enemy skill");
        }
    });
}

void ContentValidator::checkNpcs()
{
    auto npcs = doc_.getData("CharacterData.NPC");
    if (!npcs)
        return;
    int priests = 0, others = 0;
    npcs->forEach([&](const std::string& key, const DataValuePtr& value) {
        std::string path = "CharacterData.NPC." + key;
        if (!value->isModel()) {
            problem(path, "an NPC must be an object");
            return;
        }
        const auto& npc = *value->modelValue();
        std::string cls = npc.getString("class");
        // The class decides which skill table the slots are looked up in, so without a known one
        // the rest of the row cannot be checked. Such an NPC is not counted for the party either,
        // and the party rule at the end may then fail as well.
        if (!hasEntry("CharacterData.ClassData", cls)) {
            problem(path + ".class", "class \"" + cls + "\" is not in CharacterData.ClassData");
            return;
        }
        (cls == "priest" ? priests : others) += 1;
        // Unlike a class or enemy name, this one is not looked up in Language.data; it only has to
        // be non-empty.
        if (npc.getString("name").empty())
            problem(path + ".name", "NPC name missing");
        for (const char* slot : {"primary", "super_0", "passive_0"}) {
            std::string skill = npc.getString(slot);
            // The slots are looked up in the table of the NPC's own class: a priest's skills must
            // be in SkillData.priest.
            if (!skill.empty())
                requireEntry("SkillData." + cls, skill, path + "." + slot, "skill");
        }
    });
    // The two counts are separate minimums, not a total: one priest and three others pass, two
    // priests and two others do not.
    if (priests < 1 || others < 3)
        problem("CharacterData.NPC", "the supporter party needs a priest and three others");
}
