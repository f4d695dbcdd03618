// Touches: top-most first, swallowing, menus, scroll views that turn taps into drags, edit
// boxes and the back key.
#include "engine/actions/Actions.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

// Drives the director's own dispatchers by hand, always with finger 0, against the running scene
// set up by EngineTest. Handlers react within the dispatch call, so most tests need no frame step.
class InputTest : public EngineTest
{
  protected:
    TouchDispatcher& touches() { return Director::getInstance().getTouchDispatcher(); }
    void tap(Vec2 p)
    {
        touches().touchBegan(0, p);
        touches().touchEnded(0, p);
    }
    // A 100 x 50 button centred at p, counting its presses.
    MenuItemPtr button(const NodePtr& parent, Vec2 p, int& presses)
    {
        // A bare node is enough as the picture, because its content size alone gives the button
        // its touch area. The counter is captured by reference and has to outlive the item.
        auto image = Node::create();
        image->setContentSize(Size(100, 50));
        auto item = MenuItemSprite::create(image, nullptr, [&presses](MenuItem*) { ++presses; });
        item->setPosition(p);
        auto menu = Menu::create({item});
        parent->addChild(menu);
        return item;
    }
    // A layer that takes every touch (like a modal dialog).
    static NodePtr blocker()
    {
        auto layer = LayerColor::create(Color4B(0, 0, 0, 100));
        auto listener = std::make_shared<TouchListener>();
        // Returning true from onBegan claims the touch, so nothing beneath the layer sees it. The
        // listener is tied to the layer's node and stops working once the layer is removed.
        listener->onBegan = [](const Touch&) { return true; };
        Director::getInstance().getTouchDispatcher().addListener(layer.get(), listener);
        return layer;
    }
};

TEST_F(InputTest, MenuFiresOnReleaseInsideOnly)
{
    int presses = 0;
    button(scene, Vec2(200, 200), presses);
    tap(Vec2(200, 200));
    EXPECT_EQ(presses, 1);
    tap(Vec2(400, 400));
    EXPECT_EQ(presses, 1) << "a tap beside it";
    // The button covers x 150 to 250 and y 175 to 225, so (300, 300) is outside. The press begins
    // inside, which shows that the place of release matters too.
    touches().touchBegan(0, Vec2(200, 200));
    touches().touchMoved(0, Vec2(300, 300));
    touches().touchEnded(0, Vec2(300, 300));
    EXPECT_EQ(presses, 1) << "released outside";
    touches().touchBegan(0, Vec2(200, 200));
    touches().touchCancelled(0);
    EXPECT_EQ(presses, 1) << "cancelled";
}

TEST_F(InputTest, DisabledAndHiddenItemsDoNotFire)
{
    int presses = 0;
    auto item = button(scene, Vec2(200, 200), presses);
    item->setEnabled(false);
    tap(Vec2(200, 200));
    item->setEnabled(true);
    // Hiding the menu, the item's parent, is enough: the item's own flag stays visible, yet it
    // must not fire.
    item->getParent()->setVisible(false);
    tap(Vec2(200, 200));
    EXPECT_EQ(presses, 0);
}

TEST_F(InputTest, ADialogOnTopSwallowsTouchesMeantForWhatIsBelow)
{
    int below = 0;
    int onDialog = 0;
    button(scene, Vec2(200, 200), below);
    auto dialog = blocker();
    scene->addChild(dialog);
    // The button is a child of the dialog's layer and so lies above it; it gets the touch before
    // the layer can claim it.
    button(dialog, Vec2(200, 300), onDialog);
    tap(Vec2(200, 200));
    tap(Vec2(200, 300));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(onDialog, 1);
    dialog->removeFromParent();
    tap(Vec2(200, 200));
    EXPECT_EQ(below, 1);
}

TEST_F(InputTest, ZOrderDecidesWhoIsOnTop)
{
    int low = 0, high = 0;
    auto highLayer = Node::create();
    auto lowLayer = Node::create();
    scene->addChild(highLayer, 5);
    scene->addChild(lowLayer, 1); // added later but drawn below
    button(highLayer, Vec2(200, 200), high);
    button(lowLayer, Vec2(200, 200), low);
    tap(Vec2(200, 200));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(InputTest, PausedNodesAndTransitionsIgnoreTouches)
{
    int presses = 0;
    auto item = button(scene, Vec2(200, 200), presses);
    // The pause is set on the menu, not on the item, and it silences the item inside.
    item->getParent()->pause();
    tap(Vec2(200, 200));
    EXPECT_EQ(presses, 0);
    item->getParent()->resume();
    tap(Vec2(200, 200));
    EXPECT_EQ(presses, 1);

    auto next = Scene::create();
    int inNext = 0;
    button(next, Vec2(200, 200), inNext);
    // The slide takes 0.2 s, or 12 frames of 1/60 s. Two steps land in the middle of it, and
    // twenty more are well past its end.
    Director::getInstance().replaceScene(TransitionScene::slideIn(0.2, next, false));
    step(2);
    tap(Vec2(200, 200));
    EXPECT_EQ(inNext, 0) << "no touches during a transition";
    step(20);
    tap(Vec2(200, 200));
    EXPECT_EQ(inNext, 1);
}

TEST_F(InputTest, ACallbackThatReplacesTheSceneIsSafe)
{
    int presses = 0;
    auto image = Node::create();
    image->setContentSize(Size(100, 50));
    auto item = MenuItemSprite::create(image, nullptr, [&](MenuItem*) {
        ++presses;
        Director::getInstance().replaceScene(Scene::create());
        scene.reset(); // the test lets go too: the old scene dies at the end of the frame
    });
    item->setPosition(200, 200);
    scene->addChild(Menu::create({item}));
    // The test gives up its own handle, so only the scene tree keeps the item alive. The callback
    // then drops that scene while the item's press is still being handled.
    item.reset();
    tap(Vec2(200, 200));
    // The steps let the new scene take over; the second tap then meets an empty scene and must not
    // reach the old button.
    step(2);
    tap(Vec2(200, 200));
    EXPECT_EQ(presses, 1);
}

class ScrollInputTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        view = ScrollView::create(Size(300, 400));
        view->setPosition(100, 100);
        view->setInnerSize(Size(300, 1200));
        scene->addChild(view);
        // The content is 1200 high in a window of 400, so at the opening offset of -800 the
        // button's centre is at y 100 - 800 + 1100 = 400, inside the window's 100 to 500.
        item = button(view->getContainer(), Vec2(150, 1100), presses); // near the top
    }
    ScrollViewPtr view;
    MenuItemPtr item;
    int presses = 0;
};

TEST_F(ScrollInputTest, OpensAtTheTopAndClampsAtTheEnds)
{
    // The lowest offset is window height minus content height, 400 - 1200 = -800, and shows the
    // top; 0 shows the bottom. Content of only 100 gives 400 - 100 = 300.
    EXPECT_EQ(view->getContentOffset().y, -800);
    view->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(view->getContentOffset().y, 0);
    view->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(view->getContentOffset().y, -800);
    view->setInnerSize(Size(300, 100));
    EXPECT_EQ(view->getContentOffset().y, 300) << "short content sits at the top";
}

TEST_F(ScrollInputTest, ATapOnAButtonInsideFires)
{
    // (50, 25) is the middle of the 100 x 50 button in its own coordinates. Converting it keeps
    // the test independent of the scroll position.
    Vec2 onButton = item->convertToWorldSpace(Vec2(50, 25));
    tap(onButton);
    EXPECT_EQ(presses, 1);
}

TEST_F(ScrollInputTest, ADragDoesNotFireTheButtonItStartedOn)
{
    Vec2 onButton = item->convertToWorldSpace(Vec2(50, 25));
    touches().touchBegan(0, onButton);
    touches().touchMoved(0, onButton + Vec2(0, -4));
    touches().touchMoved(0, onButton + Vec2(0, -40));
    EXPECT_TRUE(view->isDragging());
    // Once a drag has begun it stays one until release, so returning to the starting point does
    // not turn it back into a tap.
    touches().touchMoved(0, onButton);
    touches().touchEnded(0, onButton); // back on the button, but it was a drag
    EXPECT_EQ(presses, 0);
}

TEST_F(ScrollInputTest, DraggingMovesTheContentAndInertiaCarriesOn)
{
    // The start lies in the view but beside the button. Five moves of 20 add up to 100, with a
    // frame after each so that time passes between them.
    Vec2 start(250, 300);
    touches().touchBegan(0, start);
    for (int i = 1; i <= 5; ++i) {
        touches().touchMoved(0, start + Vec2(0, 20.0f * i));
        step();
    }
    float afterDrag = view->getContentOffset().y;
    EXPECT_NEAR(afterDrag, -800 + 100, 1e-3) << "follows the finger 1:1";
    touches().touchEnded(0, start + Vec2(0, 100));
    step(5);
    EXPECT_GT(view->getContentOffset().y, afterDrag) << "keeps gliding";
    // Five seconds are enough for the glide to die out, and the content must not have run past its
    // lower end.
    step(300);
    EXPECT_FALSE(view->isMoving());
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollInputTest, ButtonsScrolledOutOfTheWindowCannotBeTapped)
{
    // At offset 0 the button's centre is at 100 + 1100 = 1200, far above the window's upper edge
    // at 500. Its node still exists there, so the view must refuse the touch.
    view->setContentOffset(Vec2(0, 0)); // the button is now far above the window
    Vec2 onButton = item->convertToWorldSpace(Vec2(50, 25));
    EXPECT_GT(onButton.y, 500);
    tap(onButton);
    EXPECT_EQ(presses, 0);
}

TEST_F(ScrollInputTest, TheMouseWheelScrollsUnlessADialogCoversIt)
{
    view->setContentOffset(Vec2(0, -400));
    touches().mouseWheel(Vec2(250, 300), -1); // towards the player: show what is below
    // One notch is worth 60 units: -400 becomes -340.
    EXPECT_EQ(view->getContentOffset().y, -340);
    touches().mouseWheel(Vec2(50, 50), -1); // not over the view
    EXPECT_EQ(view->getContentOffset().y, -340);
    // The layer is added last and covers the view. Its listener only handles touches, yet it also
    // keeps the wheel from what lies below.
    scene->addChild(blocker());
    touches().mouseWheel(Vec2(250, 300), -1);
    EXPECT_EQ(view->getContentOffset().y, -340);
}

class EditBoxTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        box = EditBox::create(Size(480, 60), writeTestFont(testTempDir("editbox")), 2);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use box without checking it.
        ASSERT_NE(box, nullptr);
        box->setPosition(320, 500);
        box->setMaxLength(4);
        scene->addChild(box);
    }
    KeyDispatcher& keys() { return Director::getInstance().getKeyDispatcher(); }
    EditBoxPtr box;
};

TEST_F(EditBoxTest, TypesUpToTheLimitAndConfirmsWithReturn)
{
    std::string confirmed = "none";
    box->setOnReturn([&](const std::string& text) { confirmed = text; });
    tap(Vec2(320, 500));
    ASSERT_TRUE(box->isEditing());
    keys().textInput("あい");
    keys().textInput("AB\nC"); // cut at four characters, the line break never enters
    EXPECT_EQ(box->getText(), "あいAB");
    // One backspace removes one character, whatever its length in bytes.
    keys().keyPressed(KeyCode::Backspace);
    EXPECT_EQ(box->getText(), "あいA");
    keys().keyPressed(KeyCode::Enter);
    EXPECT_EQ(confirmed, "あいA");
    EXPECT_FALSE(box->isEditing());
    keys().textInput("X");
    EXPECT_EQ(box->getText(), "あいA") << "not editing any more";
}

TEST_F(EditBoxTest, TypingStopsWhereTheFilterWouldRefuseTheText)
{
    // A rule of the screen's own: at most five bytes.
    box->setMaxLength(0);
    // The filter is asked about the whole text as it would become, not about the typed part. A
    // maximum length of 0 sets no limit, so the filter alone decides here.
    box->setAcceptFilter([](const std::string& text) { return text.size() <= 5; });
    int refused = 0;
    std::vector<std::string> changes;
    box->setOnRefused([&] { ++refused; });
    box->setOnChanged([&](const std::string& text) { changes.push_back(text); });
    tap(Vec2(320, 500));
    struct Case
    {
        const char* typed;
        const char* text;
        int refusals;
    };
    // Input is taken character by character until one is refused. From "あc" the first fits, 2 + 3
    // = 5 bytes, and is kept; the whole input still counts as one refusal.
    const Case cases[] = {
        {"ab", "ab", 0},
        {"あc", "abあ", 1},   // "あ" is three bytes: "c" would make six
        {"d", "abあ", 2},     // nothing more fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        keys().textInput(c.typed);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(refused, c.refusals);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abあ"})) << "a refused input changes nothing";
    // Removing "あ" frees three bytes, leaving two, so both letters of "xy" fit.
    keys().keyPressed(KeyCode::Backspace);
    keys().textInput("xy");
    EXPECT_EQ(box->getText(), "abxy");
    // The length limit refuses in the same way.
    box->setMaxLength(4);
    keys().textInput("z");
    EXPECT_EQ(box->getText(), "abxy");
    EXPECT_EQ(refused, 3);
}

TEST_F(EditBoxTest, BackKeyAndOutsideTapsEndEditingWithoutConfirming)
{
    int backs = 0;
    // The scene listens for the same key, and the box must take it first while it is being edited.
    keys().addListener(scene.get(), [&](KeyCode) { ++backs; });
    bool confirmed = false;
    box->setOnReturn([&](const std::string&) { confirmed = true; });
    tap(Vec2(320, 500));
    keys().keyPressed(KeyCode::Back);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(backs, 0) << "the back key closed the input, it does not navigate";
    tap(Vec2(320, 500));
    // The box reaches from y 470 to 530, so this tap lands outside and closes it.
    tap(Vec2(320, 100));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(confirmed);
    keys().keyPressed(KeyCode::Back);
    EXPECT_EQ(backs, 1);
}

TEST_F(InputTest, BackKeyReachesRunningListenersOnly)
{
    int backs = 0;
    auto node = Node::create();
    scene->addChild(node);
    Director::getInstance().getKeyDispatcher().addListener(node.get(), [&](KeyCode) { ++backs; });
    Director::getInstance().getKeyDispatcher().keyPressed(KeyCode::Back);
    node->pause();
    Director::getInstance().getKeyDispatcher().keyPressed(KeyCode::Back);
    // The node is resumed before it is removed, so the last press tests the removal and not the
    // pause.
    node->resume();
    node->removeFromParent();
    Director::getInstance().getKeyDispatcher().keyPressed(KeyCode::Back);
    EXPECT_EQ(backs, 1);
}

} // namespace
