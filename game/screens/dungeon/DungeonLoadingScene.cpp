/*
 * Builds the whole loading screen in init: the party, a tip when a supporter is along, the label
 * and a hidden skip button, then one action sequence that reveals the button and counts the label
 * down. The last step of that sequence and the skip button both lead to finish, where finished_
 * lets the first call through and turns later ones away. Pausing the node for the review prompt
 * holds the sequence still until the answer resumes it. The label may be missing, so it is checked
 * before each use, while skipMenu_ is taken as present once init has run.
 */
#include "game/screens/dungeon/DungeonLoadingScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/dungeon/DungeonScreenParts.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UiServices.h"

#include <string>

namespace {

// How far the supporters' tip keeps from the sides of the screen.
constexpr float kTipMargin = 30.0f;

// How many loading screens finished their entry in this process (the review prompt waits
// for the second).
int& entriesFinished()
{
    // Local to the function but static, so the count outlives the single screens and runs on over
    // all of them.
    static int count = 0;
    return count;
}

// Offsets from the centre in party order: the first two members stand right and left of it, the
// next two 180 higher. init stops at four members because this table has four entries.
const Vec2 kOffsets[] = {{80, 0}, {-80, 0}, {80, 180}, {-80, 180}};
constexpr float kMemberScale = 2.5f;
constexpr int kNpcWindow = 0;
constexpr int kHeroWindow = 17;

// The figure and the name window are added to the layer separately, so a member whose picture
// yields no chip still shows the name.
void addMember(Layer& layer, const DataModelPtr& member, Vec2 at)
{
    if (auto chip =
            CharacterChipViewFactory::createCharacterChipView(member->getString("image_info"))) {
        chip->setScale(kMemberScale);
        chip->setPosition(at);
        layer.addChild(chip);
    }
    bool npc = member->getInt("NPC") == 1;
    std::string name = member->getString("name");
    LabelPtr label = BMFontFactory::createBMFont(22.0f, name);
    // Leaves 12 on each side of the name: a text 76 wide gets a window of 100. Without a label 60
    // stands in for the text, which gives 84.
    float width = (label ? label->getTextWidth() : 60.0f) + 24.0f;
    NodePtr window = TesselAssetsFactory::createWindow48(npc ? kNpcWindow : kHeroWindow, width, 40);
    // An empty node of the same size replaces a missing frame, so the name keeps its place.
    if (!window) {
        window = Node::create();
        window->setContentSize(Size(width, 40));
    }
    window->setAnchorPoint(Vec2(0.5f, 0.5f));
    window->setPosition(at + Vec2(0, 80));
    if (label) {
        label->setPosition(Vec2(width / 2, 20));
        window->addChild(label);
    }
    layer.addChild(window);
}

} // namespace

ScenePtr DungeonLoadingScene::createScene()
{
    ScenePtr scene = Scene::create();
    auto layer = std::make_shared<DungeonLoadingScene>();
    scene->addChild(layer);
    // make_shared only constructs the layer. Until init has run skipMenu_ is null, and finish uses
    // it unchecked.
    layer->init();
    return scene;
}

bool DungeonLoadingScene::init()
{
    addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    Vec2 centre = UiServices::geometry().centerPoint();
    if (UiServices::geometry().isTabletResolution()) {
        centre.y -= 100;
    }
    bool anyNpc = false;
    std::vector<DataModelPtr> party = GameDataPool::getInstance().getCurrentParty();
    for (size_t i = 0; i < party.size() && i < 4; ++i) {
        addMember(*this, party[i], centre + kOffsets[i]);
        anyNpc = anyNpc || party[i]->getInt("NPC") == 1;
    }
    if (anyNpc) {
        if (LabelPtr tip =
                BMFontFactory::createBMFont(22.0f, UiServices::texts().getLanguage("TIPS_NPC"))) {
            // A tip wider than the screen wraps onto more lines, clear of the edges.
            tip->setWrapWidth(UiServices::geometry().visibleRect().size.width - 2 * kTipMargin);
            tip->setLineBreak(Label::LineBreak::Words);
            tip->setAlignment(Label::Alignment::Center);
            tip->setPosition(centre + Vec2(0, 320));
            addChild(tip);
        }
    }
    label_ = BMFontFactory::createBMFont(36.0f, "Now Loading...");
    if (label_) {
        label_->setPosition(centre + Vec2(0, -200));
        addChild(label_);
    }
    skipMenu_ =
        Menu::create({DungeonScreenParts::createTypedButton(4, "SKIP", [this] { finish(); })});
    skipMenu_->getChildren().front()->setPosition(centre + Vec2(0, -320));
    skipMenu_->setVisible(false);
    addChild(skipMenu_);

    // The button and the 5 appear together at 1.5 s, then 4 at 2.4, 3 at 3.3, 2 at 4.2 and 1 at
    // 5.1.
    std::vector<ActionPtr> steps{Actions::delay(kSkipAfterSeconds), Actions::call([this] {
                                     skipMenu_->setVisible(true);
                                     setCount(kCountFrom);
                                 })};
    for (int n = kCountFrom - 1; n >= 1; --n) {
        steps.push_back(Actions::delay(kCountStepSeconds));
        steps.push_back(Actions::call([this, n] { setCount(n); }));
    }
    // The 1 stays for a full step like the other numbers, so an untouched screen finishes at 1.5 +
    // 5 * 0.9 = 6 s.
    steps.push_back(Actions::delay(kCountStepSeconds));
    steps.push_back(Actions::call([this] { finish(); }));
    runAction(Actions::sequence(std::move(steps)));
    return true;
}

void DungeonLoadingScene::setCount(int n)
{
    if (label_) {
        label_->setString("Now Loading... " + std::to_string(n));
    }
}

void DungeonLoadingScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    // Counted before the test: the first entry makes 1 and returns, the second makes 2 and goes
    // on.
    if (++entriesFinished() < 2) {
        return;
    }
    // The countdown waits for the answer: a prompt that left with this screen would be lost
    // unanswered and come back at the next boss floor.
    std::weak_ptr<Node> weak = weak_from_this();
    // The screen pauses only when the call reports true, and then the answer is what resumes it.
    // The weak pointer lets the answer come after the screen is gone.
    if (ScreenServices::session().showReviewDialog(this, [weak] {
            if (NodePtr self = weak.lock()) {
                self->resume();
            }
        })) {
        pause();
    }
}

void DungeonLoadingScene::finish()
{
    if (finished_) {
        return;
    }
    // Set before the session is told, so a call that comes back here from endBattleLoading returns
    // at once.
    finished_ = true;
    // Drops the rest of the countdown, whose steps would otherwise go on after a skip.
    stopAllActions();
    if (label_) {
        label_->setVisible(false);
    }
    skipMenu_->setVisible(false);
    ScreenServices::session().endBattleLoading();
}
