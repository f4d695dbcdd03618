/*
 * Turns a look's image id into its animated sprite: the data store resolves the id to a spec, and
 * the spec's kind picks the builder for that sort of sheet.
 */
#include "game/ui/CharacterChipViewFactory.h"

#include "game/rules/characters/CharacterDataStore.h"

CharacterChipViewPtr CharacterChipViewFactory::createCharacterChipView(const std::string& imageId)
{
    CharacterDataStore::ChipViewSpec spec;
    if (imageId.empty() || !CharacterDataStore::getChipViewSpec(imageId, spec)) {
        return nullptr;
    }
    // Each kind reads just its own fields of the spec; the closing true asks for pixel-art drawing
    // in all three cases.
    switch (spec.kind) {
    case CharacterDataStore::ChipViewSpec::Kind::Single:
        return CharacterChipView::createChipView(spec.file, spec.frameWidth, spec.frameHeight,
                                                 true);
    case CharacterDataStore::ChipViewSpec::Kind::Multi:
        return CharacterChipView::createChipViewWithMulti(spec.file, spec.offx, spec.offy,
                                                          spec.pattern, true);
    case CharacterDataStore::ChipViewSpec::Kind::Monster:
        return CharacterChipView::createChipViewMonster(spec.file, spec.monsterIndex, true);
    }
    return nullptr;
}
