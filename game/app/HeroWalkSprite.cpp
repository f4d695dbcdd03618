/*
 * Builds the sprite from the view data that CharacterDataStore gives for an image id. The kind
 * decides the path: monsters and unknown ids give null, a single chip becomes a still sprite of
 * the whole texture, and other kinds get a looping animation cut from one row of the sheet.
 */
#include "game/app/HeroWalkSprite.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/TextureCache.h"
#include "game/rules/characters/CharacterDataStore.h"

SpritePtr HeroWalkSprite::create(const std::string& imageId)
{
    CharacterDataStore::ChipViewSpec spec;
    if (!CharacterDataStore::getChipViewSpec(imageId, spec) ||
        spec.kind == CharacterDataStore::ChipViewSpec::Kind::Monster) {
        return nullptr;
    }
    TexturePtr sheet = TextureCache::getInstance().getTexture(spec.file);
    if (!sheet) {
        return nullptr;
    }
    if (spec.kind == CharacterDataStore::ChipViewSpec::Kind::Single) {
        SpritePtr chip = Sprite::createWithTexture(sheet);
        chip->setAliased(true);
        return chip;
    }
    // Row 0 of the block faces the viewer; its columns are left stride, standing, right stride.
    const int walk[] = {0, 1, 2, 1};
    Animation animation;
    animation.delayPerFrame = kStepSeconds;
    for (int column : walk) {
        // The offsets locate the block and the column steps across it: with offx 96 and a width of
        // 32, column 2 starts at 160.
        Rect rect(spec.offx + static_cast<float>(column * spec.frameWidth), spec.offy,
                  static_cast<float>(spec.frameWidth), static_cast<float>(spec.frameHeight));
        animation.frames.push_back(SpriteFrame{sheet, rect});
    }
    // Starts from the standing frame, the second in the walk order, so that is the sprite's look
    // before the animation first runs.
    SpritePtr sprite = Sprite::createWithSpriteFrame(animation.frames[1]);
    sprite->setAliased(true);
    sprite->runAction(Actions::repeatForever(Actions::animate(animation)));
    return sprite;
}
