// The battle screen around the engine: building, the frame, the furniture, pause, speed, exit.
#include "game/battle/BattleScene.h"

#include "engine/core/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleHost.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleSceneFurniture.h"
#include "game/battle/BattleScreenHold.h"
#include "game/battle/BattleSkillLayer.h"
#include "game/state/GameDataPool.h"

ScenePtr BattleScene::createScene(bool firstBattle)
{
    ScenePtr scene = Scene::create();
    auto battle = std::make_shared<BattleScene>();
    scene->addChild(battle);
    // The battle is already a child, and already owned by a shared pointer, when init builds
    // presenter nodes and furniture under it.
    battle->init(firstBattle);
    return scene;
}

std::shared_ptr<BattleScene> BattleScene::fromScene(const ScenePtr& scene)
{
    if (!scene) {
        return nullptr;
    }
    // Looks at direct children only, which is where createScene puts the battle; the first match
    // wins.
    for (const NodePtr& child : scene->getChildren()) {
        if (auto battle = std::dynamic_pointer_cast<BattleScene>(child)) {
            return battle;
        }
    }
    return nullptr;
}

BattleScene::BattleScene() = default;

// presenter_ is declared after engine_ and so is destroyed first; without this the engine would
// keep a pointer to a dead presenter in between.
BattleScene::~BattleScene()
{
    // The engine outlives nothing it reports to.
    engine_.setPresenter(nullptr);
}

bool BattleScene::init(bool firstBattle)
{
    // The presenter is attached and has built its layers before engine_.init, so whatever the
    // engine reports while setting up has nodes to land in.
    presenter_ = BattlePresenter::create(*this);
    engine_.setPresenter(presenter_.get());
    if (presenter_) {
        presenter_->onBuild(*this, GameDataPool::getInstance().getCurrentDungeon());
    }
    engine_.init(firstBattle);
    // This has to follow engine_.init, because the skill bar is made from the engine's skill and
    // owner lists.
    if (presenter_) {
        buildFurniture();
        buildPauseMenu();
        if (skillLayer_) {
            skillLayer_->updateView();
        }
    }
    // Called for its side effect: the first call creates the hold.
    screenHold();
    return true;
}

void BattleScene::setPresenter(std::unique_ptr<BattlePresenter> presenter)
{
    // The replacement gets no onBuild call from here; a null one leaves the engine with a null
    // presenter.
    presenter_ = std::move(presenter);
    engine_.setPresenter(presenter_.get());
}

void BattleScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    // A battle without a presenter skips the tutorial, since nobody could close it and the engine
    // would stay held. The menu and the engine are held only when the tutorial really opened; the
    // closing callback releases both.
    if (!BattleHost::get().isTutorialDone(0) && presenter_ &&
        BattleSceneFurniture::showFirstTutorial(*this, [this] {
            if (pauseMenu_) {
                pauseMenu_->setEnabled(true);
            }
            engine_.releaseTutorial();
        })) {
        if (pauseMenu_) {
            pauseMenu_->setEnabled(false);
        }
        engine_.holdForTutorial();
    }
    // The flag keeps a second entry from scheduling update again.
    if (!updateScheduled_) {
        updateScheduled_ = true;
        scheduleUpdate();
    }
    applySpeed();
}

void BattleScene::onExitTransitionDidStart()
{
    // The time scale is given back as soon as the exit transition starts, while the hold itself
    // lasts until onExit.
    releaseSpeed();
    Layer::onExitTransitionDidStart();
}

void BattleScene::onExit()
{
    screenHold_.reset();
    Layer::onExit();
}

void BattleScene::update(float dt)
{
    // The engine moves first, so the skill bar and the end check below see this frame's state.
    engine_.advanceBattleTime(dt);
    if (skillLayer_) {
        skillLayer_->updateView();
    }
    disableMenusWhenOver();
}

void BattleScene::disableMenusWhenOver()
{
    if (menusDisabled_ || engine_.getBattleState() != kStateEnded) {
        return;
    }
    menusDisabled_ = true;
    if (pauseMenu_) {
        pauseMenu_->setEnabled(false);
    }
    if (resumeMenu_) {
        resumeMenu_->setEnabled(false);
    }
}

BattleScreenHold& BattleScene::screenHold()
{
    // After onExit has dropped the hold, the next call makes a new one.
    if (!screenHold_) {
        screenHold_ = std::make_unique<BattleScreenHold>();
    }
    return *screenHold_;
}

void BattleScene::applySpeed()
{
    screenHold().applySpeed(engine_.getSpeed());
}

void BattleScene::releaseSpeed()
{
    // Tests the member rather than calling screenHold(), which would create a hold just to release
    // it.
    if (screenHold_) {
        screenHold_->releaseSpeed();
    }
}

void BattleScene::onSpeedButton()
{
    engine_.toggleSpeed();
    // Off screen only the choice changes; onEnterTransitionDidFinish applies it later.
    if (isRunning()) {
        applySpeed();
    }
    if (speedButton_) {
        BattleSceneFurniture::setSpeedCaption(*speedButton_, engine_.getSpeed());
    }
}

void BattleScene::onMenuPause()
{
    if (engine_.isPaused()) {
        return;
    }
    engine_.setPaused(true);
    // Must come before showPause, which wakes the overlay and the resume menu again; the other way
    // round they would be frozen with the rest.
    pauseRecursively();
    BattleSceneFurniture::showPause(*this, pauseMenu_, resumeMenu_, pauseOverlay_, true);
    if (presenter_) {
        presenter_->onPauseChanged(true);
    }
}

void BattleScene::onMenuResume()
{
    if (!engine_.isPaused()) {
        return;
    }
    engine_.setPaused(false);
    resumeRecursively();
    BattleSceneFurniture::showPause(*this, pauseMenu_, resumeMenu_, pauseOverlay_, false);
    if (presenter_) {
        presenter_->onPauseChanged(false);
    }
}

void BattleScene::onMenuExit()
{
    engine_.requestExit();
}

void BattleScene::buildFurniture()
{
    skillLayer_ = BattleSceneFurniture::createSkillBar(
        *this, engine_.getSkillList(), engine_.getSkillOwners(),
        [this](const DataModelPtr& owner, const DataModelPtr& skill) {
            engine_.onUseSkillButton(owner, skill);
        });
}

void BattleScene::buildPauseMenu()
{
    BattleSceneFurniture::PauseParts parts = BattleSceneFurniture::createPauseParts(
        *this, [this] { onMenuPause(); }, [this] { onMenuResume(); }, [this] { onMenuExit(); },
        [this] { onSpeedButton(); });
    pauseMenu_ = parts.pauseMenu;
    speedButton_ = parts.speedButton;
    resumeMenu_ = parts.resumeMenu;
    pauseOverlay_ = parts.overlay;
}
