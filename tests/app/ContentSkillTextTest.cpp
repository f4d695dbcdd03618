// Every skill of the game's own content says what each of its actions does, in both languages:
// each action's part of the description has a line after its target line that says more than
// how long a buff lasts, and no line keeps a placeholder unfilled.
#include "game/rules/skills/SkillDataStoreV2.h"
#include "tests/app/ContentFixture.h"

#include <regex>

namespace {

class ContentSkillTextTest : public ContentFixture
{
  protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        boot();
    }

    // The description split into the parts of its actions (the blank separator lines between
    // them; a super skill's cooldown part comes last).
    static std::vector<std::vector<std::string>> parts(const std::vector<std::string>& lines)
    {
        std::vector<std::vector<std::string>> out(1);
        for (const std::string& line : lines) {
            if (line == " ") {
                out.emplace_back();
            } else {
                out.back().push_back(line);
            }
        }
        return out;
    }

    // True when the line says nothing but, at most, how long a buff lasts.
    static bool isBlank(const std::string& line)
    {
        std::string limit = GameContext::getInstance().getLanguage("SKT_LIMIT");
        size_t at = limit.find("$LIMIT$");
        std::string said = line;
        if (at != std::string::npos) {
            std::regex duration(std::regex_replace(limit.substr(0, at), special, R"(\$&)") +
                                "[0-9.]+" +
                                std::regex_replace(limit.substr(at + 7), special, R"(\$&)"));
            said = std::regex_replace(said, duration, "");
        }
        return said.find_first_not_of(" \n") == std::string::npos;
    }
    static inline const std::regex special{R"([.^$|()\[\]{}*+?\\])"};

    // Problems of one skill's description, "" when there are none.
    static std::string problemsOf(const DataModelPtr& hero, const DataModelPtr& skill)
    {
        std::vector<std::string> lines;
        std::vector<SkillDataStoreV2::TextColor> colors;
        SkillDataStoreV2::getSkillTextV2(hero, skill, lines, colors);
        size_t actions = 1 + SkillDataStoreV2::getSubSkillList(hero, skill).size();
        std::vector<std::vector<std::string>> split = parts(lines);
        std::string problems;
        static const std::regex placeholder(R"(\$[A-Z_.0-9]+\$)");
        for (const std::string& line : lines) {
            if (std::regex_search(line, placeholder)) {
                problems += " unfilled placeholder in \"" + line + "\";";
            }
        }
        for (size_t i = 0; i < actions && i < split.size(); ++i) {
            const std::vector<std::string>& part = split[i];
            bool said = part.size() >= 2 && std::none_of(part.begin() + 1, part.end(), isBlank);
            if (!said) {
                std::string shown;
                for (const std::string& line : part) {
                    shown += "[" + line + "]";
                }
                problems += " action " + std::to_string(i) + " says only " + shown + ";";
            }
        }
        if (split.size() < actions) {
            problems += " fewer parts than actions;";
        }
        return problems;
    }
};

TEST_F(ContentSkillTextTest, EveryActionOfEverySkillHasItsLineInBothLanguages)
{
    DataModelPtr skills = director.getMasterData()->getData("SkillData");
    ASSERT_NE(skills, nullptr);
    int checked = 0;
    for (bool japanese : {false, true}) {
        GameContext::getInstance().setDeviceLanguageJapanese(japanese);
        for (const std::string& owner : skills->allKeys()) {
            if (owner == "buff") {
                continue;
            }
            DataModelPtr hero = DataModel::create();
            hero->setString(owner, "class");
            hero->setInt(30, "level");
            DataModelPtr records = skills->getData(owner);
            for (const std::string& id : records->allKeys()) {
                DataModelPtr skill = records->getData(id);
                if (!skill || skill->getInt("is_empty") == 1) {
                    continue;
                }
                std::string problems = problemsOf(hero, skill);
                EXPECT_EQ(problems, "") << (japanese ? "ja " : "en ") << owner << "." << id;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100) << "the content's skills were found";
}

} // namespace
