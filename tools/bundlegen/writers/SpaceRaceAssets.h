#pragma once

// The space race's sprites (the hero on his rocket, its flame, the racing raven, the tunnel's
// objects, rings, clouds and HUD frames, the stars) and the race level's actor records.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

//! The race level's tunnel: its depth per row of objects and the rows.
namespace spacerace
{
constexpr int kRows = 24;         //!< rows of rocks down the tunnel's bottom
constexpr int kRowStep = 25;      //!< POSY between rows (1000 world units)
constexpr int kFirstRow = -40;    //!< POSY of the first row
constexpr int kManagerX = 640;    //!< the manager's POSX: a record there sits at the bottom (90°)
} // namespace spacerace

SpriteAsset MakeFlyWormSprite();
SpriteAsset MakeSpaceSprite();
std::vector<SpriteAsset> SpaceRaceSprites();
std::vector<std::vector<int16_t>> SpaceLevelActors(const PlayableLevelLayout& layout, int slots);
bool WriteSpaceRaceAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
