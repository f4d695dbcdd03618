// The skill help window and the line box inside it.
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/ui/MultiLineLabelBox.h"
#include "game/ui/SkillHelpViewFactory.h"
#include "game/ui/TesselAssetsFactory.h"

#include "tests/ui/UiFixture.h"

namespace {

// Checks that a skill's texts arrive in a framed window as one coloured, wrapped label per line.
// The window tests hand hero_ and a skill record to the factory, then use boxOf to reach the line
// box among the window's children and read its labels. Two cases replace the source of the content
// width, which has to happen before the window is created. The last case builds a line box
// directly from known texts and sizes, so the stacking is checked apart from the skill data.
class HelpViewTest : public UiTest
{
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        hero_ = DataModel::create();
        hero_->setString("knight", "class");
        hero_->setInt(1, "level");
        // Puts a picture under the path of the window's frame, so the texture comparison in the
        // first test has something to match. EmptySkillAndMissingFrame takes it away again by
        // clearing the cache.
        addPicture(TesselAssetsFactory::getImagePath48(16), 48, 48);
    }
    static DataModelPtr skill(const std::string& cls, const std::string& id)
    {
        return SkillDataStoreV2::getSkill(cls, id);
    }
    // Searches direct children only and returns the first line box, or null if there is none, so
    // callers assert on the result. The raw pointer does not own the box: the window must stay
    // alive while it is used.
    static MultiLineLabelBox* boxOf(const NodePtr& window)
    {
        for (const NodePtr& child : window->getChildren()) {
            if (auto* box = dynamic_cast<MultiLineLabelBox*>(child.get())) {
                return box;
            }
        }
        return nullptr;
    }

    DataModelPtr hero_;
};

TEST_F(HelpViewTest, WindowHoldsTheDescriptionLineByLine)
{
    DataModelPtr storm = skill("knight", "kn_storm_1");
    ASSERT_NE(storm, nullptr);
    std::vector<std::string> lines;
    std::vector<SkillDataStoreV2::TextColor> colors;
    // The expected lines come from the data store rather than from literals, so the test follows
    // the skill data. Entry i of colors belongs to entry i of lines.
    SkillDataStoreV2::getSkillTextV2(hero_, storm, lines, colors);
    ASSERT_GE(lines.size(), 6u) << "target, attack, buff, blank, target, heal, ...";

    NodePtr window = SkillHelpViewFactory::createHelpView(hero_, storm, false);
    ASSERT_NE(window, nullptr);
    auto* frame = dynamic_cast<NineSliceSprite*>(window.get());
    ASSERT_NE(frame, nullptr) << "a framed window";
    EXPECT_EQ(frame->getTexture(),
              TextureCache::getInstance().getTexture(TesselAssetsFactory::getImagePath48(16)))
        << "style 16 of the 48-pixel set";
    EXPECT_EQ(window->getContentSize(), Size(200, 250)) << "a third of the content width";

    MultiLineLabelBox* box = boxOf(window);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getLineLabels().size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const LabelPtr& label = box->getLineLabels()[i];
        std::string text = lines[i];
        while (!text.empty() && text.back() == '\n') {
            text.pop_back(); // a buff text ends with a break that takes no room
        }
        EXPECT_EQ(label->getString(), text) << i;
        EXPECT_EQ(label->getColor(), Color3B(colors[i].r, colors[i].g, colors[i].b)) << i;
        EXPECT_FLOAT_EQ(label->getWrapWidth(), 185.0f) << "window width - 15";
        EXPECT_FLOAT_EQ(label->getFontScale(), BMFontFactory::chooseFont(1, 18).scale)
            << "size 18 in the default font";
        EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 0.0f);
    }
    // Half of the 200 by 250 window in each direction.
    EXPECT_EQ(box->getPosition(), Vec2(100, 125)) << "centred";
    EXPECT_FLOAT_EQ(window->getGlobalZOrder(), 0.0f);
}

TEST_F(HelpViewTest, OnTopDrawsWindowAndEveryLineAtOrderOne)
{
    NodePtr window = SkillHelpViewFactory::createHelpView(hero_, skill("knight", "kn_cut_1"), true);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->getGlobalZOrder(), 1.0f);
    MultiLineLabelBox* box = boxOf(window);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getLineLabels().size(), 2u) << "target and attack";
    EXPECT_EQ(box->getLineLabels()[1]->getString(), "AAA AB");
    for (const LabelPtr& label : box->getLineLabels()) {
        EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 1.0f);
    }
}

TEST_F(HelpViewTest, EmptySkillAndMissingFrame)
{
    // Must come before the window is created, as it removes the frame picture that SetUp added.
    TextureCache::getInstance().clear();
    NodePtr window = SkillHelpViewFactory::createHelpView(hero_, skill("basic", "empty"), false);
    ASSERT_NE(window, nullptr) << "without its picture the window still carries the text";
    EXPECT_EQ(window->getContentSize(), Size(200, 250));
    MultiLineLabelBox* box = boxOf(window);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getLineLabels().size(), 1u);
    EXPECT_EQ(box->getLineLabels()[0]->getString(), "BAAB");

    // With neither hero nor skill a window is still expected, not null.
    EXPECT_NE(SkillHelpViewFactory::createHelpView(nullptr, nullptr, true), nullptr);
}

TEST_F(HelpViewTest, WindowIsWholeUnitsWide)
{
    // A third of 640 would put the frame's slices between pixels.
    GameContext::getInstance().setMainContentWidthSource([] { return 640.0f; });
    // 640 / 3 is 213.33, which becomes a width of 213; the wrap width follows from that rounded
    // value, 213 - 15 = 198.
    NodePtr window = SkillHelpViewFactory::createHelpView(hero_, skill("knight", "kn_cut_1"), false);
    EXPECT_EQ(window->getContentSize(), Size(213, 250));
    MultiLineLabelBox* box = boxOf(window);
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->getLineLabels().empty());
    EXPECT_FLOAT_EQ(box->getLineLabels()[0]->getWrapWidth(), 198.0f);
}

TEST_F(HelpViewTest, LongDescriptionStaysInsideTheFrame)
{
    // A narrow content area wraps every line many times.
    GameContext::getInstance().setMainContentWidthSource([] { return 150.0f; });
    NodePtr window = SkillHelpViewFactory::createHelpView(hero_, skill("knight", "kn_storm_1"), false);
    MultiLineLabelBox* box = boxOf(window);
    ASSERT_NE(box, nullptr);
    // The content size is the height before scaling, so the height on screen is that times the
    // box's scale.
    float drawnHeight = box->getContentSize().height * box->getScaleY();
    // Without this check the next one would also pass for a short text that never had to shrink.
    EXPECT_GT(box->getContentSize().height, 250.0f) << "the case needs an overlong text";
    // The room is the 250-unit window less the border at top and bottom; 0.01 allows for float
    // rounding.
    EXPECT_LE(drawnHeight, 250.0f - 2 * TesselAssetsFactory::kBorder48 + 0.01f);
}

TEST_F(HelpViewTest, LineBoxStacksCentredLinesFromTheTop)
{
    // Three texts but two colours, so the third line has none of its own.
    MultiLineLabelBoxPtr box = MultiLineLabelBox::create(
        {"AA", "B\n", "AA AA AA"}, {Color3B(1, 2, 3), Color3B(4, 5, 6)}, 20, 60);
    ASSERT_EQ(box->getLineLabels().size(), 3u);
    const auto& labels = box->getLineLabels();
    // Size 20 in a font of base size 10: scale 2, 24 per line; the third line wraps at 60 into
    // three lines.
    EXPECT_EQ(labels[0]->getLineCount(), 1u);
    EXPECT_EQ(labels[1]->getLineCount(), 1u) << "a trailing break adds no empty line";
    EXPECT_EQ(labels[2]->getLineCount(), 3u);
    // 1 + 1 + 3 wrapped lines of 24 make 120.
    EXPECT_EQ(box->getContentSize(), Size(60, 5 * 24));
    // Positions mark the top centre of a label: x is half of 60, and each y is the one above less
    // that label's height, so 120, 120 - 24 = 96, 96 - 24 = 72. The last label's three lines fill
    // the remaining 72 down to 0.
    EXPECT_EQ(labels[0]->getPosition(), Vec2(30, 120));
    EXPECT_EQ(labels[1]->getPosition(), Vec2(30, 96));
    EXPECT_EQ(labels[2]->getPosition(), Vec2(30, 72));
    EXPECT_EQ(labels[2]->getAlignment(), Label::Alignment::Center);
    EXPECT_EQ(labels[1]->getColor(), Color3B(4, 5, 6));
    EXPECT_EQ(labels[2]->getColor(), Color3B::white()) << "a missing colour reads as white";
}

} // namespace
