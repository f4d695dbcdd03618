// The modal dialog: message layout and scrolling, answers, the item dialog, the opening and the
// close sound, and pictures of dialogs over a screen in both languages.
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "game/app/SceneDialogPresenter.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/ui/DialogLayer.h"

#include "tests/screens/SharedScreenFixture.h"

namespace {

using DialogLayerTest = ScreenTest;

// A message of that many characters, Japanese and ASCII mixed, with a line break now and then.
std::string longMessage(size_t characters)
{
    // One round of the six pieces is 28 characters with a single line break.
    const std::string pieces[] = {"勇者", "Gold 1,250", " ", "ダンジョン", "\n", "Lv 1 150%"};
    std::string text;
    size_t count = 0;
    // Whole pieces are added until the count is reached, so the text can run slightly over: 900
    // asked for gives 908, 5000 gives 5002.
    for (size_t i = 0; count < characters; ++i) {
        const std::string& piece = pieces[i % std::size(pieces)];
        text += piece;
        // size() counts bytes, and these Japanese characters take three each in UTF-8, so the two
        // Japanese pieces are counted by hand as 2 and 5 characters.
        count += piece == "勇者" ? 2 : piece == "ダンジョン" ? 5 : piece.size();
    }
    return text;
}

int secondsToFrames(double seconds)
{
    // At 60 frames a second the fraction is cut off and one frame added, so the result lies past
    // the given time: 0.5 s gives 30 + 1 = 31 frames.
    return static_cast<int>(seconds * 60) + 1;
}

// Centre of the OK button in world coordinates, or a point off the screen when the dialog has no
// such button.
Vec2 okCentre(const DialogLayerPtr& dialog)
{
    NodePtr ok = dialog->findChildByName(DialogLayer::kOkName);
    if (!ok) {
        return Vec2(-1, -1);
    }
    Rect box = ok->getWorldBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

TEST_F(DialogLayerTest, LongMessagesScrollAndOkStaysWhereItIs)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool large;
        bool scrolls;
    };
    const Case cases[] = {
        {"short", "Saved.", false, false},
        {"5000 characters", longMessage(5000), false, true},
        {"5000 characters, tall dialog", longMessage(5000), true, true},
        {"empty", "", false, false},
    };
    // Reference places taken from one-letter dialogs of each size; the button must stand there
    // whatever the length of the message.
    Vec2 smallOk = okCentre(DialogLayer::createOkDialog("x", nullptr));
    Vec2 largeOk = okCentre(DialogLayer::createOkDialogLarge("x", nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pressed = 0;
        auto onOk = [&pressed] { ++pressed; };
        DialogLayerPtr dialog = c.large ? DialogLayer::createOkDialogLarge(c.text, 2, onOk)
                                        : DialogLayer::createOkDialog(c.text, onOk);
        dialog->show(nullptr);
        // The panel grows while it opens, so the button is measured only after the opening has
        // ended.
        step(4);
        EXPECT_EQ(dialog->getMessageScroll() != nullptr, c.scrolls);
        EXPECT_EQ(okCentre(dialog), c.large ? largeOk : smallOk);
        if (ScrollView* scroll = dialog->getMessageScroll()) {
            // The window shows the message area; a finger drags the rest into view.
            EXPECT_EQ(scroll->getContentSize(), dialog->getMessageAreaSize());
            // Well over one window of text is needed, or the drag below would run out of lines to
            // show.
            EXPECT_GT(scroll->getInnerSize().height, 3 * scroll->getContentSize().height);
            Rect box = scroll->getWorldBoundingBox();
            // The finger starts 20 units above the lower edge of the window and moves up 20 units
            // a frame, 200 in all, of which the text must follow more than 150.
            Vec2 from(box.getMidX(), box.getMinY() + 20);
            Vec2 before = scroll->getContentOffset();
            TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
            touches.touchBegan(3, from);
            for (int i = 1; i <= 10; ++i) {
                touches.touchMoved(3, from + Vec2(0, 20.0f * i));
                step();
            }
            touches.touchEnded(3, from + Vec2(0, 200));
            step(30);
            EXPECT_GT(scroll->getContentOffset().y, before.y + 150) << "dragged upwards";
            EXPECT_EQ(okCentre(dialog), c.large ? largeOk : smallOk);
            EXPECT_NE(openDialog(), nullptr) << "a drag does not close the dialog";
        }
        tap(okCentre(dialog));
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(openDialog(), nullptr);
        // The local pointer still holds the closed dialog, so its button's place can be asked for
        // again; a tap there must not run the callback a second time.
        tap(okCentre(dialog));
        EXPECT_EQ(pressed, 1) << "an answer runs once";
    }
}

// Through the game's presenter a notice too tall for the small window (a hero's stats) opens
// in the tall one, whole; a short one stays small.
TEST_F(DialogLayerTest, ANoticeTooTallForTheSmallWindowOpensInTheTallOne)
{
    SceneDialogPresenter presenter;
    struct Case
    {
        std::string text;
        bool tall;
    };
    std::string stats;
    for (int i = 0; i < 10; ++i) {
        // Gives ten lines, "ATK 100" to "ATK 109", with breaks only between them. The std::string
        // is needed because two plain character pointers cannot be added.
        stats += (i ? "\n" : "") + std::string("ATK ") + std::to_string(100 + i);
    }
    for (const Case& c : {Case{"You can't afford that.", false}, Case{stats, true}}) {
        SCOPED_TRACE(c.text);
        presenter.showOkDialog(nullptr, c.text, nullptr);
        step(1);
        DialogLayerPtr dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getMessageScroll(), nullptr) << "the whole message shows";
        // The window is recognised by its share of the visible height: on a screen 1136 units
        // high, 0.4 is about 454 units and 0.8 about 909.
        float share =
            dialog->getDialogSize().height / Director::getInstance().getVisibleRect().size.height;
        EXPECT_NEAR(share, c.tall ? 0.8f : 0.4f, 0.01f);
        // Taken down without an answer, so that the next round's openDialog() finds its own
        // dialog.
        dialog->removeFromParent();
    }
}

TEST_F(DialogLayerTest, TheMouseWheelScrollsALongMessageAndNothingBelow)
{
    // A list on the screen below the dialog, which the wheel must not reach.
    auto below = ScrollView::create(Size(640, 1136));
    // The list is taller than its window and could therefore scroll; otherwise its unchanged
    // offset at the end would prove nothing.
    below->setInnerSize(Size(640, 5000));
    Director::getInstance().getRunningScene()->addChild(below, 1);
    // The credits' dialog: the tall one with the small font.
    DialogLayerPtr dialog = DialogLayer::createOkDialogLarge(longMessage(5000), 2, nullptr);
    dialog->show(nullptr);
    step(4);
    ScrollView* scroll = dialog->getMessageScroll();
    ASSERT_NE(scroll, nullptr);
    float top = scroll->getContentOffset().y;
    float belowTop = below->getContentOffset().y;
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    touches.mouseWheel(centreOf(*scroll), -2.0f);
    step();
    EXPECT_GT(scroll->getContentOffset().y, top) << "wheel down shows the lines below";
    // Five steps up after two down is more than was scrolled, so the offset has to stop exactly at
    // the first line.
    touches.mouseWheel(centreOf(*scroll), 5.0f);
    step();
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, top) << "and back up to the first line";
    // This corner lies outside the dialog's window but over the list, which fills the screen.
    touches.mouseWheel(Vec2(5, 5), -2.0f);
    step();
    EXPECT_FLOAT_EQ(below->getContentOffset().y, belowTop) << "the dialog covers the screen";
    dialog->removeFromParent();
}

TEST_F(DialogLayerTest, YesIsTheRightHandButtonAndAnswersOne)
{
    struct Case
    {
        const char* button;
        int answer;
    };
    for (const Case& c : {Case{DialogLayer::kYesName, 1}, Case{DialogLayer::kNoName, 0}}) {
        SCOPED_TRACE(c.button);
        // A list instead of a counter shows both the value of the answer and that it came exactly
        // once.
        std::vector<int> answers;
        DialogLayerPtr dialog = DialogLayer::createYesNoDialog(
            "Open?", "Yes", "No", [&answers](int answer) { answers.push_back(answer); });
        dialog->show(nullptr);
        step(4);
        // The dialog turns the way back off while it is open; closing it by either button must
        // turn it on again, as checked at the end of the round.
        EXPECT_FALSE(GameDirector::getInstance().isBackScene());
        Vec2 yes = centreOf(*dialog->findChildByName(DialogLayer::kYesName));
        Vec2 no = centreOf(*dialog->findChildByName(DialogLayer::kNoName));
        EXPECT_GT(yes.x, no.x);
        EXPECT_EQ(yes.y, no.y);
        tap(Vec2(20, 20)); // the dimmed screen: swallowed, nothing happens
        EXPECT_TRUE(answers.empty());
        EXPECT_NE(openDialog(), nullptr);
        tapNamed(dialog, c.button);
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_EQ(openDialog(), nullptr);
        EXPECT_TRUE(GameDirector::getInstance().isBackScene());
    }
}

TEST_F(DialogLayerTest, TouchesDoNotReachTheScreenBelow)
{
    int below = 0;
    // A button as large as the screen, so that a tap on it counts wherever it lands.
    auto item = MenuItemSprite::create(LayerColor::create(Color4B(0, 0, 0, 255), 640, 1136),
                                       nullptr, [&below](MenuItem*) { ++below; });
    scene->addChild(Menu::create({item}));
    // First proves that the button works without a dialog; only then does a count that stays at 1
    // mean that the dialog swallowed the taps.
    tap(Vec2(320, 100));
    EXPECT_EQ(below, 1);
    DialogLayer::createOkDialog("Wait", nullptr)->show(nullptr);
    step(4);
    // The place that worked before, the middle of the window, and a corner far outside it.
    for (Vec2 point : {Vec2(320, 100), Vec2(320, 568), Vec2(5, 1130)}) {
        tap(point);
    }
    EXPECT_EQ(below, 1);
}

TEST_F(DialogLayerTest, OpensFromHalfSizeAndClosesWithItsSound)
{
    DialogLayerPtr dialog = DialogLayer::createOkDialog("Hello", nullptr);
    dialog->show(nullptr);
    NodePtr window = dialog->findChildByName(DialogLayer::kWindowName);
    ASSERT_NE(window, nullptr);
    // The scale is set on the window's parent and the opacity on the dialog itself, so the two are
    // read from different nodes.
    Node* panel = window->getParent();
    // No frame has run yet: show() itself must set the starting state, or the dialog would flash
    // at full size first.
    EXPECT_FLOAT_EQ(panel->getScale(), 0.5f);
    EXPECT_EQ(dialog->getOpacity(), 0);
    step(4); // 0.05 s and the frame the actions start in
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    // Forgets the sounds of the opening, so that the count below is the closing alone.
    sound.effects.clear();
    tapNamed(dialog, DialogLayer::kOkName);
    EXPECT_EQ(effectsPlayed("res/se/"), 1) << "the close sound";
}

TEST_F(DialogLayerTest, ItemDialogClosesOnAnyTapWithoutSound)
{
    struct Case
    {
        const char* name;
        bool onOk;
    };
    for (const Case& c : {Case{"tap beside", false}, Case{"OK", true}}) {
        SCOPED_TRACE(c.name);
        int closed = 0;
        // A new dialog for each case, because the time in which taps are ignored starts anew with
        // it.
        DialogLayerPtr dialog =
            DialogLayer::createItemDialog(makeItem(2), [&closed] { ++closed; });
        EXPECT_FALSE(dialog->isCloseSound());
        dialog->show(nullptr);
        step(4);
        EXPECT_NE(dialog->findChildByName(DialogLayer::kWindowName), nullptr)
            << "the prize stands in a window, not over the buttons behind";
        ASSERT_NE(dialog->findChildByName(DialogLayer::kItemPanelName), nullptr);
        sound.effects.clear();
        // The same press is used before and after the guard time, so only the time passed can
        // explain the different outcome.
        auto press = [&] {
            if (c.onOk) {
                tapNamed(dialog, DialogLayer::kOkName);
            } else {
                tap(Vec2(30, 30));
            }
        };
        // The second tap of a double tap on what opened it must not close it unseen.
        press();
        EXPECT_EQ(closed, 0) << "taps in the first half second are ignored";
        EXPECT_NE(openDialog(), nullptr);
        // The whole guard time is stepped on top of the four opening frames, so the next press
        // falls surely after it.
        step(secondsToFrames(DialogLayer::kItemTapGuardSeconds));
        press();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(openDialog(), nullptr);
        // Covers both presses, the ignored one and the one that closed the dialog.
        EXPECT_EQ(effectsPlayed("res/se/"), 0);
    }
    // A missing record still gives a dialog that closes.
    int closed = 0;
    DialogLayerPtr empty = DialogLayer::createItemDialog(nullptr, [&closed] { ++closed; });
    empty->show(nullptr);
    step(secondsToFrames(DialogLayer::kItemTapGuardSeconds));
    tap(Vec2(30, 30));
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogLayerTest, TextsWithoutAnEntryShowWhatIsMissing)
{
    // A key the master data lacks shows its name; an empty text shows an empty window.
    std::string missing = GameDirector::getInstance().getLanguage("DL_NO_SUCH_KEY");
    EXPECT_EQ(missing, "en:DL_NO_SUCH_KEY None");
    DialogLayerPtr dialog = DialogLayer::createOkDialog(missing, nullptr);
    // The cast gives null both when the node is missing and when it is not a label, so the one
    // check below covers both.
    auto label = std::dynamic_pointer_cast<Label>(dialog->findChildByName(DialogLayer::kMessageName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), missing);
    DialogLayerPtr empty = DialogLayer::createOkDialog("", nullptr);
    // An empty text creates no message node at all, while the OK button is still there to close
    // the dialog.
    EXPECT_EQ(empty->findChildByName(DialogLayer::kMessageName), nullptr);
    EXPECT_NE(empty->findChildByName(DialogLayer::kOkName), nullptr);
}

TEST_F(DialogLayerTest, PicturesOverTheTopScreen)
{
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        setJapanese(japanese);
        GameDirector& director = GameDirector::getInstance();
        ScenePtr top = DungeonSelectScene::createScene();
        Director::getInstance().replaceScene(top);
        step(2);
        // Drawn before the dialog opens, as the picture the dimmed one is compared with.
        Image plain = drawScene();
        DialogLayer::createYesNoDialog(director.getLanguage("DL_REWARD"),
                                       director.getLanguage("BT_YES"),
                                       director.getLanguage("BT_CANCEL"), nullptr)
            ->show(nullptr);
        step(4);
        Image image = drawScene();
        ASSERT_TRUE(image.savePng(shotPath(std::string("dialog") + languageSuffix(japanese) + ".png")));
        // The screen beside the window is dimmed: darker than without the dialog.
        Color4B before = at(plain, 10, 950);
        Color4B after = at(image, 10, 950);
        // Compares the sums of red, green and blue. The spot must not be black in the plain
        // picture, since nothing could be darker then.
        EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
        // The window sits at the centre and differs from the dimmed screen there.
        EXPECT_NE(at(image, 100, 568), at(plain, 100, 568));
        // Each dialog is removed before the next opens, so that each picture shows one dialog and
        // the next language starts with none.
        openDialog()->removeFromParent();

        std::string credits = longMessage(900);
        DialogLayer::createOkDialogLarge(credits, 2, nullptr)->show(nullptr);
        step(4);
        ASSERT_TRUE(drawScene().savePng(
            shotPath(std::string("dialog_large") + languageSuffix(japanese) + ".png")));
        openDialog()->removeFromParent();
        DialogLayer::createItemDialog(makeItem(3), nullptr)->show(nullptr);
        step(4);
        ASSERT_TRUE(drawScene().savePng(
            shotPath(std::string("dialog_item") + languageSuffix(japanese) + ".png")));
        openDialog()->removeFromParent();
    }
}

} // namespace
