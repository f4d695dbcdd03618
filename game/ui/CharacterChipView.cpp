/*
 * Shows one character cut from a sheet image and plays its step animations. The create functions
 * work out a frame size and offset and pass them to build(), which loads the sheet, refuses one
 * that cannot hold frame 0 and starts the front motion. Frames are numbered row by row,
 * kFramesPerRow to a row and one row per motion. setMotion() and showFrame() turn these numbers
 * into sprite frames, with frame 0 standing in for a frame that lies off the sheet.
 */
#include "game/ui/CharacterChipView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/TextureCache.h"

namespace {

// A block has room for three columns and four rows of the 24 by 32 small frame.
constexpr float kMonsterBlockWidth = 72.0f;
constexpr float kMonsterBlockHeight = 128.0f;
const Size kSmallFrame(24.0f, 32.0f);
const Size kLargeFrame(32.0f, 48.0f);

// For other patterns the result is false and size stays untouched, as their frame size does not
// follow from the pattern.
bool frameSizeOfPattern(int pattern, Size& size)
{
    if (pattern == CharacterChipView::kPatternMulti) {
        size = kSmallFrame;
        return true;
    }
    if (pattern == CharacterChipView::kPatternMultiLarge) {
        size = kLargeFrame;
        return true;
    }
    return false;
}

} // namespace

CharacterChipView::CharacterChipView()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A tint of the view (the heal flash) reaches the character.
    setCascadeColorEnabled(true);
}

std::shared_ptr<CharacterChipView> CharacterChipView::build(const std::string& file, Size frameSize,
                                                            Vec2 offset, int pattern, bool pixelArt)
{
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        return nullptr;
    }
    TexturePtr sheet = TextureCache::getInstance().getTexture(file);
    if (!sheet) {
        return nullptr;
    }
    auto view = std::make_shared<CharacterChipView>();
    view->file_ = file;
    view->frameSize_ = frameSize;
    view->frameOffset_ = offset;
    view->pattern_ = pattern;
    view->sprite_ = Sprite::createWithTexture(sheet);
    // Frame 0 must fit because it replaces frames that do not. The test reads the sprite, frame
    // size and offset, so they are set before it.
    if (!view->isOnSheet(0)) {
        return nullptr;
    }
    view->sprite_->setAliased(pixelArt);
    view->addChild(view->sprite_);
    view->resize();
    view->setMotion(kMotionFront);
    return view;
}

std::shared_ptr<CharacterChipView>
CharacterChipView::createChipView(const std::string& file, int width, int height, bool pixelArt)
{
    return build(file, Size(static_cast<float>(width), static_cast<float>(height)), Vec2(),
                 kPatternSingle, pixelArt);
}

std::shared_ptr<CharacterChipView>
CharacterChipView::createChipViewWithMulti(const std::string& file, float offx, float offy,
                                           int pattern, bool pixelArt)
{
    Size frameSize;
    if (!frameSizeOfPattern(pattern, frameSize)) {
        return nullptr;
    }
    return build(file, frameSize, Vec2(offx, offy), pattern, pixelArt);
}

std::shared_ptr<CharacterChipView> CharacterChipView::createChipViewMonster(const std::string& file,
                                                                            int kind, bool pixelArt)
{
    if (kind < 0) {
        return nullptr;
    }
    TexturePtr sheet = TextureCache::getInstance().getTexture(file);
    if (!sheet) {
        return nullptr;
    }
    // At least 1, so that a sheet narrower than a block does not lead to a division by 0 below.
    int perRow =
        std::max(1, static_cast<int>(static_cast<float>(sheet->getWidth()) / kMonsterBlockWidth));
    // On a sheet 288 pixels wide there are 4 blocks to a row, so kind 5 is in column 1, row 1, at
    // offset (72, 128). A kind past the end of the sheet is refused by build().
    Vec2 offset(static_cast<float>(kind % perRow) * kMonsterBlockWidth,
                static_cast<float>(kind / perRow) * kMonsterBlockHeight);
    return build(file, kSmallFrame, offset, kPatternMonster, pixelArt);
}

SpriteFrame CharacterChipView::createFrame(int index) const
{
    int column = index % kFramesPerRow;
    int row = index / kFramesPerRow;
    Rect rect(frameOffset_.x + static_cast<float>(column) * frameSize_.width,
              frameOffset_.y + static_cast<float>(row) * frameSize_.height, frameSize_.width,
              frameSize_.height);
    return SpriteFrame{sprite_ ? sprite_->getTexture() : nullptr, rect};
}

bool CharacterChipView::isOnSheet(int index) const
{
    // Negative numbers are turned away before createFrame(), where -1 would give a column left of
    // the offset, possibly still on the sheet.
    if (index < 0 || !sprite_ || !sprite_->getTexture()) {
        return false;
    }
    const Rect rect = createFrame(index).rect;
    const Texture& sheet = *sprite_->getTexture();
    return rect.getMinX() >= 0 && rect.getMinY() >= 0 &&
           rect.getMaxX() <= static_cast<float>(sheet.getWidth()) &&
           rect.getMaxY() <= static_cast<float>(sheet.getHeight());
}

std::vector<int> CharacterChipView::getMotionFrames(int motion)
{
    if (motion < 0 || motion >= kMotionCount) {
        return {};
    }
    int first = motion * kFramesPerRow;
    // The fallen row runs straight through, without returning to its middle frame as a walk does.
    if (motion == kMotionFallen) {
        return {first, first + 1, first + 2};
    }
    // Left stride, standing, right stride, standing.
    return {first, first + 1, first + 2, first + 1};
}

void CharacterChipView::setMotion(int motion, bool loop)
{
    std::vector<int> frames = getMotionFrames(motion);
    if (frames.empty() || !sprite_) {
        return;
    }
    motion_ = motion;
    loop_ = loop;
    Animation animation;
    animation.delayPerFrame = kStepSeconds;
    bool still = true;
    for (int& index : frames) {
        // The loop changes the list in place, so front() is already the replaced number when it is
        // compared. On a sheet with a single frame all entries become 0, still stays true and no
        // action is started.
        index = isOnSheet(index) ? index : 0;
        still = still && index == frames.front();
        animation.frames.push_back(createFrame(index));
    }
    // The running animation is stopped first, or it would go on changing the frame set here.
    sprite_->stopAllActions();
    sprite_->setSpriteFrame(animation.frames.front());
    if (still) {
        return;
    }
    ActionPtr play = Actions::animate(animation);
    sprite_->runAction(loop ? Actions::repeatForever(play) : play);
}

void CharacterChipView::showFrame(int index)
{
    if (!sprite_) {
        return;
    }
    sprite_->stopAllActions();
    // motion_ and loop_ keep their values, so a later change of frame size in setPatternType()
    // goes back to the last motion rather than to this frame.
    sprite_->setSpriteFrame(createFrame(isOnSheet(index) ? index : 0));
}

void CharacterChipView::setPatternType(int pattern)
{
    pattern_ = pattern;
    Size frameSize;
    if (!frameSizeOfPattern(pattern, frameSize) || frameSize == frameSize_) {
        return;
    }
    // The new size must be in place before setMotion(), which cuts its frames by it. The last
    // motion then starts over.
    frameSize_ = frameSize;
    resize();
    setMotion(motion_, loop_);
}

void CharacterChipView::resize()
{
    // The sprite sits in the middle of the content size, so both have to change together. Unlike
    // setMotion(), this relies on sprite_ being set.
    setContentSize(frameSize_);
    sprite_->setPosition(Vec2(frameSize_.width / 2, frameSize_.height / 2));
}
