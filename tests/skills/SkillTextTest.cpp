// Skill descriptions: which templates each action, buff and skill kind contributes, what fills
// them and in which colour.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "tests/skills/SkillFixture.h"

#include <gtest/gtest.h>

namespace {

using V2 = SkillDataStoreV2;
using Lines = std::vector<std::string>;
using Colors = std::vector<V2::TextColor>;

// Describes one record at a time and keeps the result in two parallel lists, the text and the
// colour at the same index.
class SkillTextTest : public SkillTest
{
  protected:
    void describe(const DataModelPtr& record)
    {
        // Several tests describe many records in a loop; starting empty keeps one case's lines out
        // of the next.
        lines_.clear();
        colors_.clear();
        V2::getSkillTextV2(makeHero("knight"), record, lines_, colors_);
        // Every line needs its colour, since the tests check both by one index. A failure here
        // only leaves this helper, so the callers check the number of lines themselves before they
        // index.
        ASSERT_EQ(lines_.size(), colors_.size());
    }

    // Lets a test write just the fields that matter to it; the cases below leave out most of a
    // record, often even its target.
    DataModelPtr parse(const std::string& json) { return DataModel::createWithJson(json); }

    Lines lines_;
    Colors colors_;
};

TEST_F(SkillTextTest, SingleHitAttackHasTargetAndDamageLines)
{
    // Value type 0 makes 120 a percentage, element 1 reads "fire", and a count of 1 picks the
    // template without "x$COUNT$".
    describe(skill("kn_slash_1"));
    EXPECT_EQ(lines_, (Lines{"One enemy", "120% fire damage"}));
    EXPECT_EQ(colors_, (Colors{V2::kWhite, V2::kWhite}));
}

TEST_F(SkillTextTest, SubActionsAreSeparatedAndSuperSkillsEndWithTheCooldown)
{
    // The action's own numbers win over its buff template's: kn_combo_a has value 20, so df_up
    // reads 20.0% and not its own 15, and kn_combo_b has success rate 30, so freeze reads 30.0%
    // and not 50. The time limits, 12 and 3, come from the templates because the actions give
    // none. Each sub-action starts with a blank separator and a "+" before its target, and the
    // missing sub3 adds nothing, not even a separator.
    describe(skill("kn_combo_1"));
    EXPECT_EQ(lines_, (Lines{"All enemies", "100% plain damage x2", " ", "+All allies",
                             "DEF +20.0%\n for 12.0s\n", " ", "+One enemy", "50 plain damage",
                             "Freeze 30.0%\n for 3.0s\n", " ", "Charge 30.0s"}));
    EXPECT_EQ(colors_,
              (Colors{V2::kWhite, V2::kWhite, V2::kWhite, V2::kWhite, V2::kYellow, V2::kWhite,
                      V2::kWhite, V2::kWhite, V2::kYellow, V2::kWhite, V2::kWhite}));
}

TEST_F(SkillTextTest, AuraBuffsNameTheirStat)
{
    struct Case
    {
        const char* buff;
        int type;
        const char* line;
    };
    // These two templates must be in the tree before the loop describes records that name them.
    // With them, types 5 and 8 stand for ATK and types 6 and 9 for DEF.
    master_->getData("SkillData.buff")->setData(parse(R"({"type": 8, "value": 5})"), "at_up2");
    master_->getData("SkillData.buff")->setData(parse(R"({"type": 6, "value": 15})"), "df_plain");
    for (const Case& c : {Case{"df_plain", 6, "DEF +15.0%\n"}, Case{"df_up2", 9, "DEF +25.0%\n"},
                          Case{"at_aura", 5, "ATK +10.0%\n"}, Case{"at_up2", 8, "ATK +5.0%\n"}}) {
        // The record gives no value, so the number shown is the template's: df_plain reads 15.0%.
        // The first raw string stops just after an opening quote and the last one begins with the
        // closing quote, so the buff's name lands between them.
        DataModelPtr record = parse(R"({"id": "x", "effect": 6, "target": 3, "buff": ")" +
                                    std::string(c.buff) + R"("})");
        describe(record);
        ASSERT_EQ(lines_.size(), 2u) << c.buff;
        EXPECT_EQ(lines_[1], c.line) << c.buff;
        EXPECT_EQ(colors_[1], V2::kYellow);
    }
}

TEST_F(SkillTextTest, EffectLinesFillTheirNumbers)
{
    struct Case
    {
        const char* json;
        const char* line;
        V2::TextColor color;
    };
    // The cases differ in rounding: 12.6 becomes 13, while the drain takes sub_value, not value,
    // and keeps one decimal, 12.34 becoming 12.3.
    const Case cases[] = {
        {R"({"effect": 11, "value": 12.6})", "Guard +13", V2::kYellow},
        {R"({"effect": 7, "value": 90, "sub_value": 12.34})", "Drain 12.3%", V2::kGreen},
        {R"({"effect": 0, "value_type": 1, "value": 40, "count": 3, "elements": 6})",
         "40 dark damage x3", V2::kWhite},
        {R"({"effect": 14, "value_type": 1, "value": 30})", "DEF +30", V2::kYellow},
    };
    for (const Case& c : cases) {
        describe(parse(c.json));
        ASSERT_GE(lines_.size(), 2u) << c.json;
        // Compares the last line, so a case may have other lines between the target and the one it
        // is about.
        EXPECT_EQ(lines_.back(), c.line) << c.json;
        EXPECT_EQ(colors_.back(), c.color) << c.json;
    }
}

TEST_F(SkillTextTest, EachEffectLineHasItsTemplateFormatAndColour)
{
    struct Case
    {
        const char* json;
        const char* line; // nullptr: the action has no effect line
        V2::TextColor color;
    };
    // An empty string and nullptr are different results: a summon of type 0 adds a line with no
    // text, while effect 5 or a heal of value type 2 adds no line at all. The enemy "ghost" is not
    // in the data, so its placeholder stays in the text. Value type 1 drops the percent sign for
    // ATK, DEF and HP but not for the guard rate, which reads "+8%".
    const Case cases[] = {
        {R"({"effect": 1, "value_type": 0, "value": 80.4})", "Heal 80%", V2::kGreen},
        {R"({"effect": 1, "value_type": 1, "value": 250})", "Heal 250", V2::kGreen},
        {R"({"effect": 1, "value_type": 2, "value": 250})", nullptr, V2::kWhite},
        {R"({"effect": 8, "value": 45})", "Mend 45%", V2::kGreen},
        {R"({"effect": 9, "value": 3})", "Summons grow", V2::kWhite},
        {R"({"effect": 18, "value": 7.3})", "Find +7.3%", V2::kWhite},
        {R"({"effect": 12, "value": 4.5})", "Speed +4.5", V2::kWhite},
        {R"({"effect": 16})", "Time warp", V2::kWhite},
        {R"({"effect": 19})", "Rage", V2::kWhite},
        {R"({"effect": 20, "value": 15.6})", "Heal 16 per hit", V2::kWhite},
        {R"({"effect": 3, "type": 2, "samon_enemy": "bone"})", "Call Bone", V2::kWhite},
        {R"({"effect": 3, "type": 1, "samon_enemy": "bone"})", "Escort Bone", V2::kWhite},
        {R"({"effect": 3, "type": 1, "samon_enemy": "ghost"})", "Escort $SAMON$", V2::kWhite},
        {R"({"effect": 3, "type": 0, "samon_enemy": "bone"})", "", V2::kWhite},
        {R"({"effect": 14, "value_type": 0, "value": 12.6})", "DEF +13%", V2::kYellow},
        {R"({"effect": 13, "value_type": 1, "value": 4})", "ATK +4", V2::kYellow},
        {R"({"effect": 13, "value_type": 0, "value": 4})", "ATK +4%", V2::kYellow},
        {R"({"effect": 15, "value_type": 1, "value": 35})", "HP +35", V2::kYellow},
        {R"({"effect": 10, "value_type": 1, "value": 8})", "Guard rate +8%", V2::kYellow},
        {R"({"effect": 21, "value": 3.5})", "Critical +3.5%", V2::kYellow},
        {R"({"effect": 22, "value": 10})", "Skill +10.0%", V2::kYellow},
        {R"({"effect": 5, "value": 10})", nullptr, V2::kWhite},
    };
    for (const Case& c : cases) {
        describe(parse(c.json));
        // Leaves before the comparison below, because a string must not be compared with a null
        // pointer. The one line that remains is the target's, which appears even though these
        // records name no target.
        if (!c.line) {
            EXPECT_EQ(lines_.size(), 1u) << c.json;
            continue;
        }
        ASSERT_GE(lines_.size(), 2u) << c.json;
        EXPECT_EQ(lines_[1], c.line) << c.json;
        EXPECT_EQ(colors_[1], c.color) << c.json;
    }
}

TEST_F(SkillTextTest, EachBuffTypeHasItsLine)
{
    struct Case
    {
        const char* buffJson;
        const char* line; // nullptr: no buff line
    };
    // The action is an attack-less record (effect 6) of value 30, so only its buff speaks.
    const Case cases[] = {
        {R"({"type": 12})", "HP +30"},
        {R"({"type": 13, "value": 5, "limit_time": 2.5})", "HP +30 for 2.5s\n"},
        {R"({"type": 24})", "DEF -30%"},
        {R"({"type": 7})", "Taunt\n"},
        {R"({"type": 10, "success_rate": 12.5})", "Death 12.5%"},
        {R"({"type": 11})", "Regenerate\n"},
        {R"({"type": 15})", "Poison\n"},
        {R"({"type": 16})", "Venom\n"},
        {R"({"type": 14})", "Resist all"},
        {R"({"type": 20})", "Resist fire,water,wind,earth"},
        {R"({"type": 21})", "Resist holy"},
        {R"({"type": 22})", "Resist dark"},
        {R"({"type": 23, "value": 40})", "Regain 40 HP\n"},
        {R"({"type": 23})", "Regain $VALUE.0$ HP\n"},
        {R"({"type": 0, "count": 2, "limit_time": 4})", "Block 2\n for 4.0s\n"},
        {R"({"type": 1})", "Berserk\n"},
        {R"({"type": 2, "value": 35})", "Stagger\n"},
        {R"({"type": 3, "level": 2})", "Weaken 16%\n"},
        {R"({"type": 17, "value": 15})", "ATK down 15.0%\n"},
        {R"({"type": 18, "value": 20})", "DEF down 20.0%\n"},
        {R"({"type": 19, "value": 10, "limit_time": 6})", "SPD down 10.0%\n for 6.0s\n"},
        {R"({"type": 99, "limit_time": 4})", " for 4.0s\n"},
        {R"({"type": 99})", nullptr},
    };
    for (const Case& c : cases) {
        // Each pass replaces the whole "probe" record, so a time limit from one case does not
        // carry over to the next.
        master_->getData("SkillData.buff")->setData(parse(c.buffJson), "probe");
        describe(parse(R"({"id": "x", "effect": 6, "value": 30, "target": 0, "buff": "probe"})"));
        if (!c.line) {
            EXPECT_EQ(lines_.size(), 1u) << c.buffJson;
            continue;
        }
        ASSERT_EQ(lines_.size(), 2u) << c.buffJson;
        EXPECT_EQ(lines_[1], c.line) << c.buffJson;
        EXPECT_EQ(colors_[1], V2::kYellow) << c.buffJson;
    }
}

TEST_F(SkillTextTest, KillSummonNamesTheMinion)
{
    // The name is found in steps: samon_enemy "bone" leads to the enemy record, its name EN_BONE
    // to the language table, and that to "Bone".
    describe(skill("kn_bones_1"));
    ASSERT_EQ(lines_.size(), 5u);
    EXPECT_EQ(colors_[2], V2::kMagenta);
    EXPECT_EQ(lines_[2], "Kills raise Bone");
    EXPECT_EQ(lines_[4], "Charge 20.0s");
}

TEST_F(SkillTextTest, TheEmptyRecordShowsOnlyItsText)
{
    // Filled beforehand to show that the call replaces what the lists held instead of adding to
    // it. The empty record also needs no hero.
    lines_ = {"left over"};
    colors_ = {V2::kYellow};
    V2::getSkillTextV2(nullptr, V2::getSkill("basic", "empty"), lines_, colors_);
    EXPECT_EQ(lines_, (Lines{"No skill"}));
    EXPECT_EQ(colors_, (Colors{V2::kWhite}));
}

TEST_F(SkillTextTest, HelpWindowIsAThirdOfTheMainContentWide)
{
    // Without a source the design width; on a screen taller than the design the visible (and
    // so the main content) width is narrower, and the window follows it.
    EXPECT_FLOAT_EQ(V2::getHelpSize().width, 640.0f / 3.0f);
    // A width of 524 gives a window about 174.67 wide and lines of 159.67, the 15 being taken off
    // after the division. The height stays 250 at both widths.
    for (float width : {524.0f, 600.0f}) {
        // The context keeps this function after the statement ends, so it captures the width by
        // value; TearDown removes it.
        GameContext::getInstance().setMainContentWidthSource([width] { return width; });
        V2::HelpContent help = V2::getHelpContent(makeHero("knight"), skill("kn_slash_1"), true);
        EXPECT_FLOAT_EQ(help.size.width, width / 3.0f) << width;
        EXPECT_FLOAT_EQ(help.size.height, 250.0f) << width;
        EXPECT_FLOAT_EQ(help.lineWidth, width / 3.0f - 15.0f) << width;
    }
}

TEST_F(SkillTextTest, HelpContentHoldsTheDescription)
{
    V2::HelpContent help = V2::getHelpContent(makeHero("knight"), skill("kn_slash_1"), true);
    EXPECT_FLOAT_EQ(help.lineWidth, help.size.width - 15.0f);
    EXPECT_EQ(help.fontSize, 18);
    EXPECT_EQ(help.drawOrder, 1);
    EXPECT_EQ(help.lines, (Lines{"One enemy", "120% fire damage"}));
    // The last argument decides the draw order, 1 for true and 0 for false, and a null hero is
    // accepted for an ordinary skill too.
    EXPECT_EQ(V2::getHelpContent(nullptr, skill("kn_slash_1"), false).drawOrder, 0);
}

} // namespace
