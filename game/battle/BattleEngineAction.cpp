// Playing one action: the lead-in, the step forward, each action record with its targets, the
// finishing sequence (pay-out, minions, release of the actor) and the detection of the end.
#include "game/battle/BattleEngine.h"

#include "game/battle/BattleHost.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleTargetSelector.h"
#include "game/battle/BattleTimings.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameDataPool.h"

namespace {

constexpr int kEffectFlash = 6;
constexpr int kEffectBigSkill = 41;
constexpr int kSoundFlash = 15;

// Values of a record's "effect" that dispatchTarget handles itself; any other value is played as
// an attack.
constexpr int kEffectHeal = 1;
constexpr int kEffectBuff = 2;
constexpr int kEffectSummon = 3;
constexpr int kEffectEndHeal = 8;
constexpr int kEffectTimeWarp = 16;

} // namespace

// Starts the action of the queue head, which stays at the head until releaseActor pops it; the
// steps between read the actor from there. A fighter that died while waiting is dropped, one per
// call, and the next one gets its chance on a later frame.
void BattleEngine::performAction()
{
    if (actionQueue_.empty()) {
        return;
    }
    if (CharUtil::isDead(actionQueue_.head())) {
        actionQueue_.popHead();
        return;
    }
    // Set before the lead-in is scheduled, or the next frame would start the same fighter's action
    // again.
    inAction_ = true;
    finishStep_ = 0;
    actionExp_ = 0;
    actionGold_ = 0;
    // Actions that start close together are spaced by a short wait; after a longer gap the wait is
    // zero.
    float leadIn =
        sinceActionStart_ < BattleTimings::kLeadInWindowSeconds ? BattleTimings::kLeadInSeconds : 0;
    sinceActionStart_ = 0.0f;
    runSequence({{leadIn, [this] { performV2Start(); }}});
}

// Turns the readied skill, or the normal attack, into a list of records and plays the step
// forward. From there performV2ActionOne and performV2ActionOneEnd take turns until the list is
// empty, and finishAction closes the action.
void BattleEngine::performV2Start()
{
    DataModelPtr actor = actionQueue_.head();
    actionList_.clear();
    summonQueue_.clear();
    if (!actor) {
        // The queue was emptied under a running action (the battle ended): nothing to play.
        finishAction();
        return;
    }
    DataModelPtr skill = actor->getData("use_skill");
    bool super = false;
    bool flash = false;
    if (skill) {
        actionList_ = SkillDataStoreV2::getBattleActionList(actor, skill);
        super = skill->getInt("type") == SkillDataStoreV2::kTypeSuper;
        flash = super && skill->getInt("attribute") == 1;
    } else {
        actionList_ = SkillDataStoreV2::getBattleActionList(actor, normalAttack_);
    }

    // Captures actor and flash by value, because it may run from the timeline after this method
    // has returned.
    auto step = [this, actor, flash] {
        presenter_->onStepForward(actor);
        std::vector<std::pair<float, std::function<void()>>> steps;
        if (flash) {
            steps.push_back({BattleTimings::kStepSeconds, [this, actor] {
                                 presenter_->onEffect(actor, kEffectFlash, Vec2(0, 0), 1.0f);
                                 host().playSE(kSoundFlash);
                             }});
            steps.push_back({BattleTimings::kFlashWaitSeconds, [this] { performV2ActionOne(); }});
        } else {
            steps.push_back({BattleTimings::kStepSeconds, [this] { performV2ActionOne(); }});
        }
        runSequence(std::move(steps));
    };

    if (!super) {
        step();
        return;
    }
    presenter_->onSkillCaption(actor, host().getLanguage(skill->getString("name")));
    // Only a super skill of level 3 or more holds the step back while its caption shows; at level
    // 2 the caption appears and the actor steps forward at once.
    if (skill->getInt("level") > 2) {
        presenter_->onEffect(actor, kEffectBigSkill, Vec2(0, 0), 1.0f);
        host().playSE2("skill");
        runSequence({{BattleTimings::kSkillCaptionSeconds, step}});
    } else {
        step();
    }
}

// Plays the front record of actionList_. Targets are chosen here and not at the start of the
// action, so the choice sees what earlier records did. A record without targets is skipped, and
// the action goes on with the next.
void BattleEngine::performV2ActionOne()
{
    DataModelPtr actor = actionQueue_.head();
    if (actionList_.empty() || !actor) {
        performV2ActionOneEnd();
        return;
    }
    DataModelPtr record = actionList_.front();
    std::vector<DataModelPtr> targets = selectTarget(actor, record);
    if (targets.empty()) {
        performV2ActionOneEnd();
        return;
    }
    std::vector<std::pair<float, std::function<void()>>> steps;
    DataModelPtr weapon = CharacterDataStore::getEquipItemAtType(actor, 0);
    if (record->getInt("weapon_effect") == 1 && weapon) {
        presenter_->onWeaponSwing(actor, weapon);
        float speed = GameDataPool::getInstance().getCurrentSpeedValue();
        // A step without a function only waits, so the record takes effect after the swing. The
        // wait grows with the current speed value.
        steps.push_back({BattleTimings::kWeaponWaitSeconds +
                             speed * BattleTimings::kWeaponDelaySeconds,
                         nullptr});
    }
    steps.push_back({0.0f, [this, actor, record, targets] {
                         dispatchRecord(actor, record, targets);
                     }});
    runSequence(std::move(steps));
}

void BattleEngine::dispatchRecord(const DataModelPtr& actor, const DataModelPtr& record,
                                 const std::vector<DataModelPtr>& targets)
{
    int actionEffect = record->getInt("action_effect");
    for (size_t i = 0; i < targets.size(); ++i) {
        presenter_->onEffect(targets[i], actionEffect, Vec2(0, 0), 1.0f);
        dispatchTarget(actor, record, targets[i], i);
    }
}

// Actor and record come in as arguments because a buff, summon or time warp calls next at once:
// the first target's call may already have moved actionList_ on while dispatchRecord still walks
// the other targets.
void BattleEngine::dispatchTarget(const DataModelPtr& actor, const DataModelPtr& record,
                                 const DataModelPtr& target, size_t index)
{
    // Only the first target's step moves the action on; the others end silently.
    auto next = [this, index] {
        if (index == 0) {
            performV2ActionOneEnd();
        }
    };
    switch (record->getInt("effect")) {
    case kEffectHeal:
    case kEffectEndHeal:
        performHeal(actor, record, target, next);
        return;
    case kEffectBuff:
        // If no buff can be made, the target is left as it was, but next still runs; without that
        // call the action would never finish.
        if (DataModelPtr buff = SkillDataStoreV2::createBuff(actor, record)) {
            CharUtil::addBuff(target, buff->getInt("type"), buff);
        }
        next();
        return;
    case kEffectSummon:
        if (DataModelPtr minion = SkillDataStoreV2::getSamonMinion(actor, record)) {
            // The minion is only noted here; it joins in doFinishActions, after all records have
            // played.
            summonQueue_.push_back(minion);
        }
        next();
        return;
    case kEffectTimeWarp:
        performTimeWarp(actor, target, record);
        // The skill part of a time warp belongs to the record and not to a target, so it runs once
        // however many targets there are.
        if (index == 0) {
            performTimeWarpSkill(actor, record);
        }
        next();
        return;
    default:
        performV2Attack(actor, target, record, next);
        return;
    }
}

// Removes the played record and starts the next, or ends the action after the last. It accepts an
// empty list, which is how performV2ActionOne reports that there is nothing to play.
void BattleEngine::performV2ActionOneEnd()
{
    if (!actionList_.empty()) {
        actionList_.erase(actionList_.begin());
    }
    if (!actionList_.empty()) {
        performV2ActionOne();
        return;
    }
    // The head is null if the queue was cleared during the action; the finishing steps must still
    // run, as they reset inAction_.
    if (DataModelPtr actor = actionQueue_.head()) {
        presenter_->onStepBack(actor);
    }
    finishAction();
}

std::vector<DataModelPtr> BattleEngine::selectTarget(const DataModelPtr& actor,
                                                    const DataModelPtr& record)
{
    return BattleTargetSelector::select(actor, record, friendsOf(actor), foesOf(actor));
}

void BattleEngine::finishAction()
{
    finishStep_ = 0;
    doFinishActions();
}

// A small state machine that can stop and resume: step 0 pays, step 1 brings in the minions, and
// anything later releases the actor. Without summons it runs through in a single call.
void BattleEngine::doFinishActions()
{
    while (true) {
        switch (finishStep_) {
        case 0:
            payActionTally();
            ++finishStep_;
            break;
        case 1:
            // Raised before performAddMinion, so that its continuation enters at step 2; otherwise
            // the resumed call would be back at the summoning step.
            ++finishStep_;
            if (!summonQueue_.empty()) {
                performAddMinion([this] { doFinishActions(); });
                // The queue is emptied as soon as performAddMinion returns, so that method must
                // take what it needs from it during the call.
                summonQueue_.clear();
                return;
            }
            break;
        default:
            releaseActor();
            return;
        }
    }
}

// Each living hero of the party gets the full experience, not a share: a tally of 50 gives three
// heroes 50 each. Gold is added only when there is experience to pay.
void BattleEngine::payActionTally()
{
    if (actionExp_ <= 0) {
        return;
    }
    GameDataPool& pool = GameDataPool::getInstance();
    for (const DataModelPtr& hero : pool.getCurrentParty()) {
        if (CharUtil::isDead(hero) || !CharUtil::isMyHero(hero)) {
            continue;
        }
        if (pool.addHeroExp(hero, actionExp_)) {
            // The party comes from the pool and not from players_, so a hero without a slot can
            // level up too; only the display is skipped.
            if (hasView(hero)) {
                presenter_->onLevelUp(hero);
            }
            host().playSE2("lvup");
        }
    }
    pool.addGold(static_cast<int>(actionGold_));
    presenter_->onHeaderChanged();
}

void BattleEngine::releaseActor()
{
    DataModelPtr actor = actionQueue_.head();
    actionQueue_.popHead();
    if (actor) {
        // Held in a local pointer, since stripActionKeys removes it from the actor before the
        // charge is reset.
        DataModelPtr skill = actor->getData("use_skill");
        bool fromBar = actor->getInt("bt_action") == kActionSkill && CharUtil::isPlayHero(actor) &&
                       skill && skill->getInt("type") == SkillDataStoreV2::kTypeSuper;
        // The action's keys go first: restarting the gauge may ready an enemy's skill for its
        // next turn, and clearing the keys after it would throw that roll away.
        stripActionKeys(actor);
        if (fromBar) {
            // The out-of-turn action costs the owner only the charge, not its gauge.
            skill->setDouble(0.0, "bt_prog_cooldown");
        } else {
            initActiveTime(actor);
        }
    }
    // Cleared before the end check, so that the next frame can start the next queued action,
    // end-of-battle skills included.
    inAction_ = false;
    checkBattleEnd();
}

// Runs after each action. Only living heroes count for the player side: minions left alone lose
// the battle, and so does a last hero who falls together with the last enemy. While end skills
// play, it only waits for the queue to run dry.
void BattleEngine::checkBattleEnd()
{
    if (battleState_ == kStateEndSkills) {
        if (!actionQueue_.empty()) {
            return;
        }
        battleState_ = kStateEnded;
        setNextBattle();
        return;
    }
    if (battleState_ == kStateEnded) {
        return;
    }
    int heroes = 0;
    for (const DataModelPtr& player : players_) {
        if (!CharUtil::isDead(player) && player->getInt("is_hero") == 1) {
            ++heroes;
        }
    }
    if (heroes > 0 && CharUtil::getAliveList(enemies_).empty()) {
        battleResult_ = 1;
        battleState_ = kStateEnded;
    } else if (heroes == 0) {
        battleResult_ = 0;
        battleState_ = kStateEnded;
    }
    if (battleState_ != kStateEnded) {
        return;
    }
    // Must come before checkBattleEndSkill, which fills the queue again; clearing afterwards would
    // throw the end skills away.
    actionQueue_.clear();
    if (battleResult_ == 1) {
        checkBattleEndSkill();
    }
    // With end skills queued, setNextBattle waits until the last of them has played and
    // checkBattleEnd is reached again.
    if (battleState_ != kStateEndSkills) {
        setNextBattle();
    }
}

// Queues each living player that has an end-of-battle skill, with the first such skill replacing
// whatever was readied. The state changes only if somebody was queued, so a win without such
// skills moves straight on.
void BattleEngine::checkBattleEndSkill()
{
    bool queued = false;
    for (const DataModelPtr& player : players_) {
        if (CharUtil::isDead(player)) {
            continue;
        }
        std::vector<DataModelPtr> skills = SkillDataStoreV2::getBattleEndSkill(player);
        if (skills.empty()) {
            continue;
        }
        player->setData(skills.front(), "use_skill");
        actionQueue_.append(player);
        queued = true;
    }
    if (queued) {
        battleState_ = kStateEndSkills;
    }
}
