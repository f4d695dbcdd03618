#pragma once
// The UI half of the skill descriptions: SkillDataStoreV2 assembles what the help window says
// (getHelpContent); this draws it.
#include "engine/core/Node.h"
#include "game/data/DataModel.h"

class SkillHelpViewFactory
{
  public:
    // The help window of SkillDataStoreV2::getHelpContent: a window of the 48-pixel set in its
    // style and size (rounded to whole units, the line width following it) holding, centred,
    // the description as a multi-line label box (a box taller than the window is scaled down
    // to fit inside its frame); with onTop the window and every line draw at global order 1. A
    // window picture that cannot be loaded leaves a plain node of the size, so the text still
    // shows.
    static NodePtr createHelpView(const DataModelPtr& hero, const DataModelPtr& skill, bool onTop);
};
