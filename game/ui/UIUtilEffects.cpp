// The battle effect players: the effect table's sheets played by EasyEffectFactory.
#include "game/ui/UIUtil.h"

#include "game/ui/EasyEffectFactory.h"

// Forwards effect requests by id to EasyEffectFactory; both players return null when there is no
// parent, because they must hand the factory the raw pointer of a live node, while preloading
// needs no parent and goes straight through.
SpritePtr UIUtil::addEffect(int id, const NodePtr& parent, const Vec2& position, float scale)
{
    if (!parent) {
        return nullptr;
    }
    return EasyEffectFactory::addEffectById(id, parent.get(), position, scale);
}

SpritePtr UIUtil::addRepeatEffect(int id, const NodePtr& parent, const Vec2& position, int tag,
                                  int zOrder, float scale, float speed)
{
    if (!parent) {
        return nullptr;
    }
    return EasyEffectFactory::addRepeatEffectById(id, parent.get(), position, tag, zOrder, scale,
                                                  speed);
}

void UIUtil::preloadEffect(int id)
{
    EasyEffectFactory::preloadEffect(id);
}
