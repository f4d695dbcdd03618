#pragma once
// The UI half of the look rules: CharacterDataStore decides what a look is (getChipViewSpec);
// this builds it.
#include "game/ui/CharacterChipView.h"

#include <string>

class CharacterChipViewFactory
{
  public:
    // The animated sprite of a look, as CharacterDataStore::getChipViewSpec describes it,
    // drawn as pixel art and showing its front walk; null where getChipViewSpec is false and
    // when the sheet cannot be loaded.
    static CharacterChipViewPtr createCharacterChipView(const std::string& imageId);
};
