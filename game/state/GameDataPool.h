#pragma once
// The player's whole state: the save document itself. It is a DataModel, so every key of the
// save document is read and written with the DataModel operations; the operations below are
// the game's rules over those keys.
//
// A process-wide singleton; loading a save makes it adopt the parsed document's map
// (DataModel::copyData), so holders of the singleton see the loaded state at once.
#include "game/data/DataModel.h"

class GameDataPool : public DataModel
{
public:
    static GameDataPool& getInstance();

private:
    GameDataPool() = default;
};
