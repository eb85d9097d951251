#pragma once

// The planet world's hazards in the bundle, drawn in code: the meteor shower's stones, the
// carnivorous plant with its splinters and the flying saucer. Also where the escort level holds
// them.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace hazard
{
//! Places in the escort level: the plant stands past the exit door (Duzi leaves before it), the
//! saucer hunts over the start, the meteor shower is started by a boss trigger near the seesaw.
constexpr int kPlantX = 3480, kUfoX = 700, kUfoY = 1000, kMeteorX = 1500, kMeteorY = 1000;
constexpr int kShowerTriggerLeft = 1300, kShowerTriggerRight = 1400;
} // namespace hazard

SpriteAsset MakeMeteorSprite();
SpriteAsset MakePlantSprite();
SpriteAsset MakeUfoSprite();
std::vector<SpriteAsset> PlanetHazardSprites();

//! The hazards' records for the escort level (none for other levels), ids from firstId.
std::vector<std::vector<int16_t>> PlanetHazardActors(const PlayableLevelLayout& layout, int slots, int firstId);

bool WritePlanetHazardAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
