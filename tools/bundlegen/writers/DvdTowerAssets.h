#pragma once

// The electric world's disk-drive towers: their sprite drawn in code (the jump, the shot, the idle
// loop and the flying disk, every frame with the tower's collision box), and the stack the
// electric works holds: an invisible manager and its towers on a girder over the hero's path,
// with the second site a fixed offset along the girder.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

namespace dvdstack
{
constexpr int kGirderLeft = 4000, kGirderTop = 1400 - 260;
constexpr int kManagerX = 4140, kOffset = 300, kShootInterval = 300;
constexpr int kManagerId = 80, kFirstTowerId = 81, kTowers = 3;
} // namespace dvdstack

SpriteAsset MakeDvdTowerSprite();
//! The stack's girder, added to the electric works' layout.
void AddDvdStackGirder(PlayableLevelLayout& layout);
//! The stack's manager and towers (none for other levels than the electric works), records of
//! `slots` values.
std::vector<std::vector<int16_t>> DvdTowerLevelActors(const PlayableLevelLayout& layout, int slots);

bool WriteDvdTowerAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
