#pragma once

// The sprites of the scrap city's and the underwater levels' actors, drawn in code: the dog, the
// garbage truck (its driver, the trump and the stithy included), the submarine with its engine
// jets, and the valve. Each carries the animations its states play, with collision (rectangle
// 0) and attack (rectangle 1) boxes on every frame.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

SpriteAsset MakeDogSprite();
SpriteAsset MakeGarbageTruckSprite();
SpriteAsset MakeSubmarineSprite();
SpriteAsset MakeSubmarineJetSprite();
SpriteAsset MakeValveSprite();
//! The actor sprites above.
std::vector<SpriteAsset> RoadActorSprites();

//! The first underwater level: the hero walks the sea floor to the submarine, jumps in and drives
//! it up to the valve hanging in the water, which refills its air, then on to the vehicle exit;
//! the level's end lies past it.
namespace underwater
{
constexpr const char* kName = "underWater_1";
constexpr int kWidth = 4800;
constexpr int kHeight = 2000;
constexpr int kGround = 1700;
constexpr int kSubmarineX = 900;
constexpr int kValveX = 2200;
constexpr int kValveY = kGround - 560;
constexpr int kExitLeft = 3400;
constexpr int kExitRight = 3800;
constexpr int kSubmarineId = 30;
constexpr int kValveId = 31;
} // namespace underwater

//! The dogs, a submarine with a valve, and the garbage truck of scrapTown (the truck answers its
//! boss trigger's id 100); the submarine and valve of the underwater level; none for other
//! levels. Records of `slots` values.
std::vector<std::vector<int16_t>> RoadLevelActors(const PlayableLevelLayout& layout, int slots);

//! Writes the sprites into dataDir's application folder (dataDir is ".../data").
bool WriteRoadActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
