#pragma once
// The files the code names by itself (sound table, preloaded sounds, item placeholders, skill
// button pictures, interface pictures, menu backgrounds, the reference character sheets and the
// effect table) together with every image the master data names.
#include <string>
#include <vector>

#include "tools/assets/AssetOutput.h"
#include "tools/assets/MasterDataScan.h"

namespace FixedSets {
// Sound effect file names under res/se/ that the code plays by number or preloads.
const std::vector<std::string>& soundFiles();
// Writes every image: characters, effects, windows are elsewhere, icons, buttons, backgrounds.
void generateImages(const std::string& assetsDir, const MasterDataResources& md, AssetOutput& out);
} // namespace FixedSets
