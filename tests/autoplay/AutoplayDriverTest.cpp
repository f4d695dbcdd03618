// The autoplay driver finds buttons the way a finger would and fails with the step's name.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/autoplay/AutoplayDriver.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

// A dialog for the probe: any node whose kind ends in "DialogLayer" takes the touches.
class TestDialogLayer : public Node
{
};

// Gives each test a running engine from the base fixture, plus a temporary folder with a font for
// button labels. Tests put buttons on the scene, queue steps on a driver and let run() advance
// both.
class AutoplayDriverTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/sc_autoplay_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        font = writeTestFont(dir);
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the engine is taken down first and the folder with
        // its font is removed after.
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A 100 x 60 button with a label at (x, y) on parent, counting its taps.
    std::shared_ptr<MenuItem> addButton(const NodePtr& parent, const std::string& text, float x,
                                        float y, int& taps)
    {
        auto item = std::make_shared<MenuItem>();
        item->setContentSize(Size(100, 60));
        item->setPosition(x, y);
        // The counter is held by reference, so the caller's int must outlive the button.
        item->setCallback([&taps](MenuItem*) { ++taps; });
        item->addChild(Label::createWithBMFont(font, text));
        auto menu = Menu::create({item});
        menu->setPosition(0, 0);
        parent->addChild(menu);
        return item;
    }

    // Advances the game in fixed steps of kDt and stops early once the driver has finished. The
    // seconds are simulated time, not clock time, and bound the loop if the driver never finishes.
    // The frame is stepped first, so the driver sees the scene as that frame left it.
    void run(AutoplayDriver& driver, float seconds)
    {
        for (float t = 0; t < seconds && !driver.isFinished(); t += kDt) {
            Director::getInstance().stepFrame(kDt);
            driver.update(kDt);
        }
    }

    std::string dir;
    std::string font;
};

TEST_F(AutoplayDriverTest, TapsTheButtonWithTheTextAndReportsEachStep)
{
    int a = 0, b = 0;
    // A decoy whose label is only the first letter of the wanted one; its counter must stay at 0.
    addButton(scene, "A", 100, 100, a);
    addButton(scene, "AB", 300, 100, b);
    AutoplayDriver driver({});
    driver.addStep({"tap B", {AutoplayDriver::waitForScene("Scene"),
                              AutoplayDriver::tapButton(AutoplayDriver::byText("AB"), "AB")}});
    driver.addStep({"wait", {AutoplayDriver::wait(0.5f)}});
    // Progress is printed to standard output, so the capture has to start before the run and be
    // collected before the text is examined.
    testing::internal::CaptureStdout();
    run(driver, 5);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(driver.isFinished());
    EXPECT_FALSE(driver.hasFailed()) << driver.getFailure();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_NE(out.find("step 1/2 done: tap B"), std::string::npos) << out;
    EXPECT_NE(out.find("all 2 steps done"), std::string::npos) << out;
}

TEST_F(AutoplayDriverTest, HiddenDisabledAndCoveredButtonsAreNotTapped)
{
    int hidden = 0, disabled = 0, covered = 0, inDialog = 0;
    addButton(scene, "A", 100, 100, hidden)->setVisible(false);
    addButton(scene, "A", 100, 300, disabled)->setEnabled(false);
    // Visible and enabled, this button is ruled out only by the dialog added above it at order 10.
    addButton(scene, "B", 300, 300, covered);
    auto dialog = std::make_shared<TestDialogLayer>();
    scene->addChild(dialog, 10);
    addButton(dialog, "A B", 300, 600, inDialog);

    std::vector<UiTarget> targets = UiProbe::findTargets(scene);
    // Of four buttons only the one in the dialog may remain: one is hidden, one disabled and one
    // covered.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].text, "A B");
    EXPECT_EQ(targets[0].kind, "MenuItem");

    AutoplayDriver driver({});
    // The text asked for need not be the whole label: "A" has to find the button labelled "A B".
    driver.addStep({"close the dialog", {AutoplayDriver::tapButton(AutoplayDriver::byText("A"),
                                                                   "A")}});
    run(driver, 3);
    EXPECT_EQ(inDialog, 1);
    EXPECT_EQ(hidden + disabled + covered, 0);
}

TEST_F(AutoplayDriverTest, AStepThatCannotFinishFailsWithItsName)
{
    AutoplayDriver driver({});
    driver.addStep({"find the shop", {AutoplayDriver::tapButton(AutoplayDriver::byText("SHOP"),
                                                                "SHOP")},
                    2.0f});
    testing::internal::CaptureStdout();
    // Five seconds outlast the 2.0 given to the step, so the failure has to come from the driver
    // and not from the loop running out.
    run(driver, 5);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(driver.hasFailed());
    EXPECT_NE(driver.getFailure().find("find the shop"), std::string::npos);
    EXPECT_NE(driver.getFailure().find("no button SHOP"), std::string::npos) << driver.getFailure();
    EXPECT_NE(out.find("FAILED"), std::string::npos);
}

TEST_F(AutoplayDriverTest, EveryNewScreenIsPhotographedOnceItSettles)
{
    std::vector<std::string> shots;
    AutoplayDriver::Options options;
    options.screenshotDir = dir;
    // Stands in for the real writer: it records the file name, reports success and writes no
    // picture.
    options.saveScreenshot = [&](const std::string& path) {
        shots.push_back(std::filesystem::path(path).filename().string());
        return true;
    };
    AutoplayDriver driver(options);
    driver.addStep({"next screen",
                    {AutoplayDriver::wait(1.0f),
                     [](AutoplayDriver&) {
                         // The new scene has the same kind as the old one, so the second picture
                         // shows that a change of scene is noticed even when the name stays the
                         // same.
                         Director::getInstance().replaceScene(Scene::create());
                         return AutoplayDriver::Status::Done;
                     },
                     AutoplayDriver::wait(1.0f)}});
    run(driver, 5);
    // The list is compared whole, so a second picture of either screen during its one second wait
    // would fail the test.
    EXPECT_EQ(shots, (std::vector<std::string>{"001-Scene.png", "002-Scene.png"}));
}

} // namespace
