// The UI half of the look rules: CharacterDataStore decides what a look is (getChipViewSpec);
// this builds it. It lives in the UI layer because the rules library has no engine.
#include "game/rules/characters/CharacterDataStore.h"
#include "game/ui/CharacterChipView.h"

std::shared_ptr<CharacterChipView>
CharacterDataStore::createCharacterChipView(const std::string& imageId)
{
    ChipViewSpec spec;
    if (imageId.empty() || !getChipViewSpec(imageId, spec)) {
        return nullptr;
    }
    switch (spec.kind) {
    case ChipViewSpec::Kind::Single:
        return CharacterChipView::createChipView(spec.file, spec.frameWidth, spec.frameHeight,
                                                 true);
    case ChipViewSpec::Kind::Multi:
        return CharacterChipView::createChipViewWithMulti(spec.file, spec.offx, spec.offy,
                                                          spec.pattern, true);
    case ChipViewSpec::Kind::Monster:
        return CharacterChipView::createChipViewMonster(spec.file, spec.monsterIndex, true);
    }
    return nullptr;
}
