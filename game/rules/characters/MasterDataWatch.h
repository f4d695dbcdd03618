#pragma once
// Remembers which master data a table was built from, so that a table built once and kept
// follows the master data GameContext holds: when the director loads a document (or a test
// installs its fixture) the next look-up rebuilds the table from it instead of answering from
// the old one. The watched document is held, so a new document can never be mistaken for the
// old one at the same address.
#include "game/data/DataModel.h"
#include "game/state/GameContext.h"

class MasterDataWatch
{
  public:
    // True (once) when GameContext's master data is not the one last seen; then remembers it.
    bool changed()
    {
        const DataModelPtr& current = GameContext::getInstance().getMasterData();
        if (seen_ && source_ == current) {
            return false;
        }
        seen_ = true;
        source_ = current;
        return true;
    }

    // Marks the given document as the one the table was built from.
    void markBuiltFrom(const DataModelPtr& source)
    {
        seen_ = true;
        source_ = source;
    }

  private:
    bool seen_ = false;
    DataModelPtr source_;
};
