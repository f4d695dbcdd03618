/*
 * Plays sprite-sheet effects and weapon pictures on a parent node. The calls by id fetch the file,
 * the grid and the figures from BattleEffectTable and pass them to the calls by file, which cut
 * the sheet into frames and run them once or for ever. The weapon calls put one picture on the
 * parent and move it with a sequence that ends in the callback, if there is one, and the sprite's
 * removal. Where the picture or the parent is missing, the callback goes to callLater() instead,
 * so whoever waits for it still goes on.
 */
#include "game/ui/EasyEffectFactory.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "game/ui/BattleEffectTable.h"

namespace {

// The frames of a sheet of columns x rows equal cells, row by row or column by column.
std::vector<SpriteFrame> cutFrames(const TexturePtr& texture, int columns, int rows,
                                   bool columnByColumn)
{
    std::vector<SpriteFrame> frames;
    float w = static_cast<float>(texture->getWidth()) / static_cast<float>(columns);
    float h = static_cast<float>(texture->getHeight()) / static_cast<float>(rows);
    // A sheet with fewer pixels across than columns, or down than rows, has no whole pixel per
    // cell; the empty list makes createSheetSprite() give up.
    if (w < 1 || h < 1) {
        return frames;
    }
    frames.reserve(static_cast<size_t>(columns * rows));
    int outer = columnByColumn ? columns : rows;
    int inner = columnByColumn ? rows : columns;
    // The outer loop walks the columns in one order and the rows in the other. For 2 columns x 3
    // rows, written (column, row), column by column starts (0,0) (0,1) (0,2) (1,0), and row by row
    // starts (0,0) (1,0) (0,1) (1,1).
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            int column = columnByColumn ? a : b;
            int row = columnByColumn ? b : a;
            frames.push_back(SpriteFrame{texture, Rect(column * w, row * h, w, h)});
        }
    }
    return frames;
}

// A sprite on the first frame of the sheet, or null when there is nothing to play.
SpritePtr createSheetSprite(const std::string& file, int columns, int rows, bool columnByColumn,
                            Animation& animation, float speed)
{
    if (columns <= 0 || rows <= 0) {
        return nullptr;
    }
    TexturePtr texture = TextureCache::getInstance().getTexture(file);
    if (!texture) {
        return nullptr;
    }
    animation.frames = cutFrames(texture, columns, rows, columnByColumn);
    if (animation.frames.empty()) {
        return nullptr;
    }
    // Speed 1.5 gives 1.5 / 30 = 0.05 seconds a frame, so a sheet of 5 x 4 frames plays for 1
    // second.
    animation.delayPerFrame = speed / 30.0;
    SpritePtr sprite = Sprite::createWithSpriteFrame(animation.frames.front());
    sprite->setAliased(true);
    return sprite;
}

} // namespace

Vec2 EasyEffectFactory::placeOn(const Node* parent, const Vec2& offset)
{
    // The calls by id work out the position before the call by file turns a null parent away, so
    // null has to be accepted here.
    if (!parent) {
        return offset;
    }
    // The offset counts from the middle of the parent: on a node of 100 x 60, offset (10, -5)
    // gives (60, 25).
    const Size& size = parent->getContentSize();
    return Vec2(size.width * 0.5f + offset.x, size.height * 0.5f + offset.y);
}

SpritePtr EasyEffectFactory::addEffect(const std::string& file, int columns, int rows, Node* parent,
                                       const Vec2& position, float scale, float speed,
                                       float rotation, const Vec2& anchor)
{
    if (!parent) {
        return nullptr;
    }
    Animation animation;
    SpritePtr sprite = createSheetSprite(file, columns, rows, false, animation, speed);
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    sprite->setAnchorPoint(anchor);
    parent->addChild(sprite);
    // The removal comes last, so the sprite leaves the parent after its last frame without a call
    // from outside; a caller who keeps the returned pointer may hold a sprite that is no longer
    // shown.
    sprite->runAction(Actions::sequence(Actions::animate(animation), Actions::removeSelf()));
    return sprite;
}

SpritePtr EasyEffectFactory::addRepeatEffect(const std::string& file, int columns, int rows,
                                             Node* parent, const Vec2& position, float scale,
                                             float speed, int tag, int zOrder)
{
    if (!parent) {
        return nullptr;
    }
    Animation animation;
    SpritePtr sprite = createSheetSprite(file, columns, rows, true, animation, speed);
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    // Nothing here ends the loop, so the tag or the returned pointer is how other code gets at the
    // sprite to remove it.
    parent->addChild(sprite, zOrder, tag);
    sprite->runAction(Actions::repeatForever(Actions::animate(animation)));
    return sprite;
}

SpritePtr EasyEffectFactory::addEffectById(int id, Node* parent, const Vec2& offset,
                                           float scaleFactor)
{
    BattleEffectPlay play;
    if (!BattleEffectTable::getPlay(id, scaleFactor, play)) {
        return nullptr;
    }
    return addEffect(play.file, play.columns, play.rows, parent, placeOn(parent, offset),
                     play.scale, play.speed, play.rotation, play.anchor);
}

SpritePtr EasyEffectFactory::addRepeatEffectById(int id, Node* parent, const Vec2& offset, int tag,
                                                 int zOrder, float scaleFactor, float speedFactor)
{
    BattleEffectPlay play;
    if (!BattleEffectTable::getRepeatPlay(id, scaleFactor, speedFactor, play)) {
        return nullptr;
    }
    return addRepeatEffect(play.file, play.columns, play.rows, parent, placeOn(parent, offset),
                           play.scale, play.speed, tag, zOrder);
}

void EasyEffectFactory::preloadEffect(int id)
{
    if (const BattleEffectRow* row = BattleEffectTable::getRow(id)) {
        // The returned texture is not used; the request goes to the same cache, for the same file,
        // that createSheetSprite() asks when the effect is played.
        TextureCache::getInstance().getTexture(row->file);
    }
}

void EasyEffectFactory::callLater(Node* parent, double seconds, Callback done)
{
    if (!done) {
        return;
    }
    // Without a node to run the wait on, the callback comes at once, inside this call, so a caller
    // must be ready for it before the call returns.
    if (!parent) {
        done();
        return;
    }
    parent->runAction(Actions::sequence(Actions::delay(seconds), Actions::call(std::move(done))));
}

SpritePtr EasyEffectFactory::createWeaponSprite(const std::string& image, bool isEnemy,
                                                Node* parent, const Vec2& offset, float scale)
{
    if (!parent) {
        return nullptr;
    }
    SpritePtr sprite = Sprite::create(image);
    if (!sprite) {
        return nullptr;
    }
    sprite->setAliased(true);
    sprite->setScale(scale);
    // The picture is mirrored for enemies, so the callers mirror the signs of their angles and
    // moves with it.
    sprite->setFlippedX(isEnemy);
    sprite->setPosition(placeOn(parent, offset));
    parent->addChild(sprite, 5);
    return sprite;
}

void EasyEffectFactory::addSwordEffect(const std::string& image, bool isEnemy, Node* parent,
                                       const Vec2& offset, float scale)
{
    SpritePtr sprite = createWeaponSprite(image, isEnemy, parent, offset, scale);
    if (!sprite) {
        return;
    }
    // Raised behind the shoulder, then brought down in front: clockwise for the player side,
    // which faces right, mirrored for enemies.
    float side = isEnemy ? 1.0f : -1.0f;
    // The player side turns from -40 by +135 to 95 degrees, an enemy from 40 by -135 to -95.
    sprite->setRotation(40.0f * side);
    sprite->runAction(
        Actions::sequence(Actions::easeOut(Actions::rotateBy(kSwordSwing, -135.0f * side), 0.5),
                          Actions::removeSelf()));
}

void EasyEffectFactory::addThrust(const std::string& image, bool isEnemy, Node* parent,
                                  const Vec2& offset, float scale, Callback done)
{
    SpritePtr sprite = createWeaponSprite(image, isEnemy, parent, offset, scale);
    if (!sprite) {
        callLater(parent, getThrustDuration(), std::move(done));
        return;
    }
    // Item pictures lie diagonally (point up and to the right): turn the point to the foe.
    float side = isEnemy ? -1.0f : 1.0f;
    sprite->setRotation(45.0f * side);
    // The reach is 40 units towards the foe, and the second move takes the same 40 back, so the
    // sprite ends where it began.
    Vec2 reach(40.0f * side, 0);
    std::vector<ActionPtr> steps = {
        Actions::easeOut(Actions::moveBy(kThrustOut, reach), 0.1),
        Actions::easeIn(Actions::moveBy(kThrustBack, Vec2(-reach.x, 0)), 0.1)};
    // Calling an empty std::function throws, so the step is left out for one. It goes in ahead of
    // removeSelf, so the callback runs while the sprite is still on the parent.
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    steps.push_back(Actions::removeSelf());
    sprite->runAction(Actions::sequence(std::move(steps)));
}

void EasyEffectFactory::addSpearEffect(const std::string& image, bool isEnemy, Node* parent,
                                       const Vec2& offset, float scale)
{
    addThrust(image, isEnemy, parent, offset, scale, nullptr);
}

void EasyEffectFactory::addDaggerEffect(const std::string& image, bool isEnemy, Node* parent,
                                        const Vec2& offset, float scale, Callback done)
{
    addThrust(image, isEnemy, parent, offset, scale, std::move(done));
}

void EasyEffectFactory::addBowEffect(const std::string& image, bool isEnemy, Node* parent,
                                     const Vec2& offset, float scale, Callback done)
{
    SpritePtr sprite = createWeaponSprite(image, isEnemy, parent, offset, scale);
    if (!sprite) {
        callLater(parent, getBowDuration(), std::move(done));
        return;
    }
    // Raised, drawn back slowly, held, then loosed with a short kick towards the foe.
    float side = isEnemy ? -1.0f : 1.0f;
    sprite->setRotation(-45.0f * side);
    // The player side moves 14 back and then 20 forward, ending 6 nearer to the foe than it
    // started; the callback follows the last move.
    std::vector<ActionPtr> steps = {
        Actions::delay(kBowDraw), Actions::moveBy(kBowFlight, Vec2(-14.0f * side, 0)),
        Actions::delay(kBowHold), Actions::moveBy(kBowRelease, Vec2(20.0f * side, 0))};
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    steps.push_back(Actions::removeSelf());
    sprite->runAction(Actions::sequence(std::move(steps)));
}

void EasyEffectFactory::addHeavySwing(const std::string& image, bool isEnemy, Node* parent,
                                      const Vec2& offset, float scale, Callback done)
{
    SpritePtr sprite = createWeaponSprite(image, isEnemy, parent, offset, scale);
    if (!sprite) {
        callLater(parent, kHeavySwing, std::move(done));
        return;
    }
    // Lifted right back and brought down over the head: a half turn that gathers speed.
    float side = isEnemy ? 1.0f : -1.0f;
    // The player side turns from -90 to 90 degrees by way of upright, and an enemy the other way,
    // from 90 to -90.
    sprite->setRotation(90.0f * side);
    std::vector<ActionPtr> steps = {
        Actions::easeIn(Actions::rotateBy(kHeavySwing, -180.0f * side), 0.4)};
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    steps.push_back(Actions::removeSelf());
    sprite->runAction(Actions::sequence(std::move(steps)));
}

void EasyEffectFactory::addAxeEffect(const std::string& image, bool isEnemy, Node* parent,
                                     const Vec2& offset, float scale, Callback done)
{
    addHeavySwing(image, isEnemy, parent, offset, scale, std::move(done));
}

void EasyEffectFactory::addTwoHandEffect(const std::string& image, bool isEnemy, Node* parent,
                                         const Vec2& offset, float scale, Callback done)
{
    addHeavySwing(image, isEnemy, parent, offset, scale, std::move(done));
}

void EasyEffectFactory::addRodEffect(const std::string& image, bool isEnemy, Node* parent,
                                     const Vec2& offset, float scale, Callback done)
{
    addHeavySwing(image, isEnemy, parent, offset, scale, std::move(done));
}

void EasyEffectFactory::addShieldEffect(const std::string& image, Node* parent, const Vec2& offset,
                                        float scale, Callback done)
{
    SpritePtr sprite = parent ? Sprite::create(image) : nullptr;
    if (!sprite) {
        callLater(parent, getShieldDuration(), std::move(done));
        return;
    }
    sprite->setAliased(true);
    // The sprite begins invisible and at no size, because the first step below grows it to the
    // wanted scale, a little past it on the way, and fades it in meanwhile. Its z order of 6 puts
    // it over the weapons' 5.
    sprite->setScale(0);
    sprite->setOpacity(0);
    sprite->setPosition(placeOn(parent, offset));
    parent->addChild(sprite, 6);
    std::vector<ActionPtr> steps = {
        Actions::spawn(Actions::easeBackOut(Actions::scaleTo(kShieldGrow, scale)),
                       Actions::fadeIn(kShieldGrow)),
        Actions::delay(kShieldStay), Actions::fadeOut(kShieldFade)};
    // The callback follows the fade, so it comes kShieldGrow + kShieldStay + kShieldFade seconds
    // after the start; growing and fading in run together and count once.
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    steps.push_back(Actions::removeSelf());
    sprite->runAction(Actions::sequence(std::move(steps)));
}
