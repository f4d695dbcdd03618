/*
 * Keeps one factory for the whole program and asks it for each battle's presenter, giving null
 * while none is set.
 */
#include "game/battle/BattlePresenter.h"

namespace {

BattlePresenter::Factory& factory()
{
    static BattlePresenter::Factory instance;
    return instance;
}

} // namespace

void BattlePresenter::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}

std::unique_ptr<BattlePresenter> BattlePresenter::create(BattleScene& scene)
{
    return factory() ? factory()(scene) : nullptr;
}
