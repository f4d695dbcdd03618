// Skill descriptions assembled from language templates, and the help window's content.
#include "game/rules/skills/SkillDataStoreV2.h"

#include "game/data/BaseUtility.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/RuleMath.h"
#include "game/state/GameContext.h"

namespace {

using TextColor = SkillDataStoreV2::TextColor;

// The template is looked up again on each call, so a description follows the language the context
// serves at that moment.
std::string text(const char* key)
{
    return GameContext::getInstance().getLanguage(key);
}

std::string replace(const std::string& source, std::string_view from, const std::string& to)
{
    return BaseUtility::replace(source, from, to);
}

// "%.0f" rounds instead of cutting off the decimals: 12.6 prints as "13".
std::string fixed0(double value)
{
    return RuleMath::format("%.0f", value);
}

std::string fixed1(double value)
{
    return RuleMath::format("%.1f", value);
}

std::string getTargetText(int target)
{
    // The action's "target" number is the index into this table, so the order of the keys is tied
    // to the skill data and a new key belongs at the end. The bound 5 in the check below has to
    // grow with it. A number outside 0 to 5 gives an empty text, and addAction still adds its
    // target line.
    static constexpr const char* kKeys[] = {"TR_ENEMY",      "TR_ENEMY_ALL", "TR_FRIEND",
                                            "TR_FRIEND_ALL", "TR_SELF",      "TR_ALL"};
    return target >= 0 && target <= 5 ? text(kKeys[target]) : std::string();
}

std::string getElementText(int element)
{
    // Indexed by the action's "elements" number, 0 to 6. The order differs from the one in which
    // the resist text of buff type 20 lists its elements, so the two cannot share one list.
    static constexpr const char* kKeys[] = {"DMG_NORMAL", "DMG_FIRE", "DMG_WATER", "DMG_EARTH",
                                            "DMG_WIND",   "DMG_HOLY", "DMG_DARK"};
    return element >= 0 && element <= 6 ? text(kKeys[element]) : std::string();
}

// The numbers of one action record that its lines are made from.
struct ActionNumbers
{
    int effect;
    float value;
    // Attack lines treat 0 as a rate and every other number as an absolute amount, while stat
    // lines treat 1 as an amount and every other number as a percentage. A new value type
    // therefore needs a look at both.
    int valueType;
    // Used for the drain line of effect 7, where it is printed with one decimal.
    float subValue;
    // The number of hits. From 2 up it switches the attack line to the repeated template.
    int count;
    int type;

    explicit ActionNumbers(const DataModel& action)
        : effect(action.getInt("effect")), value(static_cast<float>(action.getDouble("value"))),
          valueType(action.getInt("value_type")),
          subValue(static_cast<float>(action.getDouble("sub_value"))),
          count(action.getInt("count")), type(action.getInt("type"))
    {
    }
};

// Appends the lines of one action after another to two vectors owned by the caller. It keeps
// references to them, so both must outlive the builder, and they must have equal length when it is
// created or colours will be paired with the wrong lines.
class DescriptionBuilder
{
  public:
    DescriptionBuilder(const DataModelPtr& hero, std::vector<std::string>& lines,
                       std::vector<TextColor>& colors)
        : hero_(hero), lines_(lines), colors_(colors)
    {
    }

    // Every line of the builder goes through here, which keeps colors_[i] the colour of lines_[i].
    void add(std::string line, TextColor color)
    {
        lines_.push_back(std::move(line));
        colors_.push_back(color);
    }

    // Writes the target first, then what the action does, then the buff it leaves. The action is
    // dereferenced at once, so it must not be null.
    void addAction(const DataModelPtr& action)
    {
        ActionNumbers n(*action);
        std::string target = getTargetText(action->getInt("target"));
        // Actions of type 3 are marked by a leading plus: target 4 gives "+" followed by the text
        // of TR_SELF.
        add(n.type == 3 ? "+" + target : target, SkillDataStoreV2::kWhite);
        addEffectLines(action, n);
        addBuffLine(action, n);
    }

  private:
    void addAttackLines(const DataModelPtr& action, const ActionNumbers& n)
    {
        // The same condition picks the "_N" template here and fills $COUNT$ further down, so the
        // two tests must stay in step. Value 150 with value type 0 and count 3 takes SKT_ATK_N and
        // puts in "150" and "3".
        bool repeated = n.count >= 2;
        std::string line;
        // The rate and absolute templates use different placeholders, so template and replacement
        // have to be chosen together in each branch.
        if (n.valueType == 0) {
            line = text(repeated ? "SKT_ATK_N" : "SKT_ATK");
            line = replace(line, "$ATK_RATE$", fixed0(n.value));
        } else {
            line = text(repeated ? "SKT_ATK_N_ABS" : "SKT_ATK_ABS");
            line = replace(line, "$VALUE.0$", fixed0(n.value));
        }
        line = replace(line, "$DMG_TYPE$", getElementText(action->getInt("elements")));
        if (n.count > 1) {
            line = replace(line, "$COUNT$", RuleMath::decimal(n.count));
        }
        add(line, SkillDataStoreV2::kWhite);

        // Effects 4 and 7 are attacks with an extra second line. For effect 4 that line needs the
        // name of a minion, so it is left out when getSamonMinion finds none.
        if (n.effect == 4) {
            if (DataModelPtr minion = SkillDataStoreV2::getSamonMinion(hero_, action)) {
                add(replace(text("SKT_KILLSAMON"), "$SAMON$", minion->getString("name")),
                    SkillDataStoreV2::kMagenta);
            }
        } else if (n.effect == 7) {
            add(replace(text("SKT_DRAIN"), "$SUB_RATE$", fixed1(n.subValue)),
                SkillDataStoreV2::kGreen);
        }
    }

    void addSummonLine(const DataModelPtr& action, const ActionNumbers& n)
    {
        std::string line;
        // The wording depends on whether the summon comes from a super or a passive skill. Any
        // other type keeps the line empty.
        if (n.type == SkillDataStoreV2::kTypeSuper) {
            line = text("SKT_SP_SAMON");
        } else if (n.type == SkillDataStoreV2::kTypePassive) {
            line = text("SKT_PS_SAMON");
        }
        if (DataModelPtr minion = SkillDataStoreV2::getSamonMinion(hero_, action)) {
            line = replace(line, "$SAMON$", minion->getString("name"));
        }
        add(line, SkillDataStoreV2::kWhite);
    }

    // A passive stat bonus: an amount when the value type is 1, else a percentage.
    void addStatLine(const std::string& stat, const ActionNumbers& n)
    {
        // Both templates take the same two placeholders, so the choice affects just the wording:
        // value 20 goes in as "20" either way.
        std::string line = text(n.valueType == 1 ? "SKT_AURA_A" : "SKT_AURA");
        line = replace(line, "$STAT$", stat);
        add(replace(line, "$BUFF_RATE$", fixed0(n.value)), SkillDataStoreV2::kYellow);
    }

    void addEffectLines(const DataModelPtr& action, const ActionNumbers& n)
    {
        const TextColor white = SkillDataStoreV2::kWhite;
        const TextColor yellow = SkillDataStoreV2::kYellow;
        const TextColor green = SkillDataStoreV2::kGreen;
        // Each effect number picks its template, the placeholder to fill, the decimals and the
        // colour. Numbers without a case add no line here, but addAction still goes on to the
        // buff.
        switch (n.effect) {
        case 0:
        case 4:
        case 7:
            addAttackLines(action, n);
            break;
        case 1:
            // Unlike attacks, heals name both value types, so a value type other than 0 or 1 adds
            // no heal line.
            if (n.valueType == 0) {
                add(replace(text("SKT_HEAL_R"), "$ATK_RATE$", fixed0(n.value)), green);
            } else if (n.valueType == 1) {
                add(replace(text("SKT_HEAL_A"), "$VALUE$", fixed0(n.value)), green);
            }
            break;
        case 8:
            add(replace(text("SKT_MHEAL"), "$ATK_RATE$", fixed0(n.value)), green);
            break;
        case 9:
            add(text("SKT_SAMON_M"), white);
            break;
        case 18:
            add(replace(text("SKT_TREASURE"), "$VALUE.1$", fixed1(n.value)), white);
            break;
        case 12:
            add(replace(text("SKT_SPD"), "$VALUE.1$", fixed1(n.value)), white);
            break;
        case 16:
            add(text("SKT_TIME"), white);
            break;
        case 19:
            add(text("SKT_RAGE"), white);
            break;
        case 20:
            add(replace(text("SKT_HONOR"), "$VALUE.0$", fixed0(n.value)), white);
            break;
        case 3:
            addSummonLine(action, n);
            break;
        case 13:
            addStatLine(text("STAT_ATK"), n);
            break;
        case 14:
            addStatLine(text("STAT_DEF"), n);
            break;
        case 15:
            // "HP" is passed as plain text and not looked up, so it reads the same in every
            // language.
            addStatLine("HP", n);
            break;
        case 10:
            // A guard chance is a percentage whatever the value type.
            add(replace(replace(text("SKT_AURA"), "$STAT$", text("STAT_GD_RATE")), "$BUFF_RATE$",
                        fixed0(n.value)),
                yellow);
            break;
        case 11:
            // The placeholder is just the text to search for. The decimals come from the helper,
            // so a value of 30 appears as "30" here.
            add(replace(text("SKT_GUARD_UP"), "$VALUE.1$", fixed0(n.value)), yellow);
            break;
        case 21:
            add(replace(text("SKT_CTUP"), "$VALUE.1$", fixed1(n.value)), yellow);
            break;
        case 22:
            add(replace(text("SKT_MGUP"), "$VALUE.1$", fixed1(n.value)), yellow);
            break;
        default:
            break;
        }
    }

    // The text of a buff by its type, before the shared value and time parts.
    static std::string getBuffTypeText(const DataModel& buff, const ActionNumbers& n)
    {
        // This is the type of the buff record, a different numbering from n.type, which belongs to
        // the action.
        int type = buff.getInt("type");
        float successRate = static_cast<float>(buff.getDouble("success_rate"));
        switch (type) {
        case 5:
        case 8:
            // $BUFF_RATE$ is left in the text on purpose: addBuffLine fills it afterwards from the
            // buff's own value.
            return replace(text("SKT_AURA"), "$STAT$", text("STAT_ATK")) + "\n";
        case 6:
        case 9:
            return replace(text("SKT_AURA"), "$STAT$", text("STAT_DEF")) + "\n";
        case 12:
        case 13:
            // Here the rate comes from the action's value, so the later replacement in addBuffLine
            // finds no placeholder left. No newline is added either, so a time limit continues on
            // the same line.
            return replace(replace(text("SKT_AURA_A"), "$STAT$", "HP"), "$BUFF_RATE$",
                           fixed0(n.value));
        case 24:
            return replace(replace(text("SKT_AURA_DOWN"), "$STAT$", text("STAT_DEF")),
                           "$BUFF_RATE$", fixed0(n.value));
        case 17:
            return replace(text("SKT_AURA_DOWN_R"), "$STAT$", text("STAT_ATK")) + "\n";
        case 18:
            return replace(text("SKT_AURA_DOWN_R"), "$STAT$", text("STAT_DEF")) + "\n";
        case 19:
            return replace(text("SKT_AURA_DOWN_R"), "$STAT$", text("STAT_SPD")) + "\n";
        case 0:
            return replace(text("SKT_BARRIER"), "$COUNT$", RuleMath::decimal(buff.getInt("count"))) +
                   "\n";
        case 1:
            return text("SKT_BERSERK") + "\n";
        case 2:
            return text("SKT_STAGGER") + "\n";
        // A weakening of level 3 shows 8.0 * 3, printed as "24".
        case 3:
            // Each level of a weakening takes 8 % off attack and armour.
            return replace(text("SKT_WEAKEN"), "$VALUE.0$", fixed0(8.0 * buff.getInt("level"))) +
                   "\n";
        case 7:
            return text("SKT_STAUNT") + "\n";
        case 4:
            return replace(text("SKT_FREEZE"), "$SUC_RATE$", fixed1(successRate)) + "\n";
        case 10:
            return replace(text("SKT_DEATH"), "$SUC_RATE$", fixed1(successRate));
        case 11:
            return text("SKT_REGENE") + "\n";
        case 15:
            return text("SKT_POISON") + "\n";
        case 16:
            return text("SKT_POISON2") + "\n";
        case 14:
            return text("SKT_RESIST_ALL");
        case 20:
            return replace(text("SKT_RESIST"), "$ELEMENTS$",
                           text("DMG_FIRE") + "," + text("DMG_WATER") + "," + text("DMG_WIND") +
                               "," + text("DMG_EARTH"));
        case 21:
            return replace(text("SKT_RESIST"), "$ELEMENTS$", text("DMG_HOLY"));
        case 22:
            return replace(text("SKT_RESIST"), "$ELEMENTS$", text("DMG_DARK"));
        case 23: {
            std::string line = text("SKT_REGENE_ABS");
            // This template has its own placeholder, which the shared $BUFF_RATE$ step in
            // addBuffLine does not touch, so the buff's value is put in here.
            double value = buff.getDouble("value");
            if (value > 0.0) {
                line = replace(line, "$VALUE.0$", fixed0(value));
            }
            return line + "\n";
        }
        default:
            return std::string();
        }
    }

    void addBuffLine(const DataModelPtr& action, const ActionNumbers& n)
    {
        // The buff is built for this hero, so the numbers shown are those of the created record. A
        // null result means the action leaves no buff and gets no line.
        DataModelPtr buff = SkillDataStoreV2::createBuff(hero_, action);
        if (!buff) {
            return;
        }
        // The whole buff becomes one entry with one colour even when it holds newlines, so an
        // entry of lines_ can take up several rows on screen.
        std::string line = getBuffTypeText(*buff, n);
        double value = buff->getDouble("value");
        if (value > 0.0) {
            line = replace(line, "$BUFF_RATE$", fixed1(value));
        }
        // A limit of 5 seconds or other units appends SKT_LIMIT with "5.0". Zero or less adds no
        // time part.
        double time = buff->getDouble("limit_time");
        if (time > 0.0) {
            line += replace(text("SKT_LIMIT"), "$LIMIT$", fixed1(time)) + "\n";
        }
        // Drops an empty text and a lone newline, which is what remains when a template is empty.
        // A buff type without a text still shows its time limit if it has one.
        if (line.size() > 1) {
            add(line, SkillDataStoreV2::kYellow);
        }
    }

    DataModelPtr hero_;
    std::vector<std::string>& lines_;
    std::vector<TextColor>& colors_;
};

} // namespace

void SkillDataStoreV2::getSkillTextV2(const DataModelPtr& hero, const DataModelPtr& skill,
                                      std::vector<std::string>& lines,
                                      std::vector<TextColor>& colors)
{
    // A null skill leaves both vectors as they were.
    if (!skill) {
        return;
    }
    // The empty slot replaces whatever the vectors held, while the normal path below appends to
    // it. Callers who want the text of one skill alone must pass empty vectors.
    if (skill->getString("id") == "empty") {
        lines.assign(1, text("sk_empty"));
        colors.assign(1, kWhite);
        return;
    }
    DescriptionBuilder builder(hero, lines, colors);
    // The skill is treated as its own first action, so its lines come before those of its
    // sub-skills.
    std::vector<DataModelPtr> actions{skill};
    for (DataModelPtr& sub : getSubSkillList(hero, skill)) {
        actions.push_back(std::move(sub));
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        // A single space makes a blank row between actions. It goes before each action but the
        // first, so the text neither starts nor ends with one.
        if (i > 0) {
            builder.add(" ", kWhite);
        }
        builder.addAction(actions[i]);
    }
    // The cooldown belongs to the skill as a whole, so it is written once after all actions and
    // not per action.
    if (skill->getInt("type") == kTypeSuper) {
        builder.add(" ", kWhite);
        // getSkillCooldown takes the skill before the hero, the reverse of the order used in this
        // function.
        float cooldown = SkillDataStore::getSkillCooldown(skill, hero);
        builder.add(replace(text("SKT_CD"), "$COOLDOWN$", fixed1(cooldown)), kWhite);
    }
}

SkillDataStoreV2::HelpSize SkillDataStoreV2::getHelpSize()
{
    // The width follows the layout while the height is fixed: a main content width of 960 gives a
    // window of 320 by 250.
    return {GameContext::getInstance().getMainContentWidth() / 3.0f, 250.0f};
}

SkillDataStoreV2::HelpContent
SkillDataStoreV2::getHelpContent(const DataModelPtr& hero, const DataModelPtr& skill, bool onTop)
{
    HelpContent content;
    content.size = getHelpSize();
    // Text wraps 15 short of the window's width, so a window 320 wide has lines of 305.
    content.lineWidth = content.size.width - 15.0f;
    content.drawOrder = onTop ? 1 : 0;
    // The content was created just above, so the text is appended to fresh vectors and lines and
    // colours start out paired.
    getSkillTextV2(hero, skill, content.lines, content.colors);
    return content;
}
