#pragma once

// The sprites of the falling refrigerator and its cow, the bomb cat, the office worker and the
// Hercules, drawn in code with every animation their states play and the collision box on every
// frame; and the odd-jobs level that holds them.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

constexpr int kOfficeWorkerAnimCount = 11; //!< 0 walk, 1/2 shot, 3 dazed, 4 throw, 5-9 notes, 10 money
constexpr int kOfficeWorkerDazedFrames = 12;
constexpr int kBombCatThrowFrames = 12;    //!< the bomb leaves the paw on frame 8
constexpr int kCowWaitFrames = 12;         //!< she may moo on frame 8

SpriteAsset MakeFridgeSprite();
SpriteAsset MakeCowSprite();
SpriteAsset MakeBombCatSprite();
SpriteAsset MakeOfficeWorkerSprite();
SpriteAsset MakeHerculesSprite();
std::vector<SpriteAsset> OfficeFamilySprites();

//! The odd-jobs level: a flat street with the refrigerator over its cow, an office worker, a bomb
//! cat and a Hercules.
PlayableLevelLayout OddJobsLayout();
//! Its actors (none for other levels), records of `slots` values.
std::vector<std::vector<int16_t>> OfficeLevelActors(const PlayableLevelLayout& layout, int slots);
bool WriteOfficeFamilyAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
