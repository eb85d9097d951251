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

//! The dogs, a submarine with a valve, and the garbage truck of scrapTown (the truck answers its
//! boss trigger's id 100); none for other levels. Records of `slots` values.
std::vector<std::vector<int16_t>> RoadLevelActors(const PlayableLevelLayout& layout, int slots);

//! Writes the sprites into dataDir's application folder (dataDir is ".../data").
bool WriteRoadActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
