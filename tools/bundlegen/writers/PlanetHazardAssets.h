#pragma once

// The planet world's hazards in the bundle, drawn in code: the meteor shower's stones, the
// carnivorous plant with its splinters and the flying saucer. Also the planet level that holds
// them, after the escort.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace hazard
{
//! The planet's surface, high up: the shower's stones come in from above the view's top right.
constexpr const char* kName = "planetHazard";
constexpr int kWidth = 4000, kHeight = 800, kGround = 300, kStartX = 200;
//! The saucer waits over the way, the plant stands on it, the shower starts at its trigger.
constexpr int kUfoX = 1000, kUfoY = 0, kPlantX = 1700, kMeteorX = 2500, kShowerTriggerX = 2300;
constexpr int kFirstId = 10, kMeteorId = 12, kShowerTriggerId = 2;
} // namespace hazard

SpriteAsset MakeMeteorSprite();
SpriteAsset MakePlantSprite();
SpriteAsset MakeUfoSprite();
std::vector<SpriteAsset> PlanetHazardSprites();

PlayableLevelLayout PlanetHazardLayout();
//! The hazard level's records (none for other levels) of `slots` values.
std::vector<std::vector<int16_t>> PlanetHazardActors(const PlayableLevelLayout& layout, int slots);
//! Its triggers: the level end, and the boss trigger that starts the shower.
std::vector<TriggerDef> PlanetHazardTriggers();

bool WritePlanetHazardAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
