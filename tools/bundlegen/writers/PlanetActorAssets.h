#pragma once

// The planet world's escort actors in the bundle, drawn in code: the companion Duzi (whose sprite
// also holds the exit door), the seesaw and spring board, the moving hook and the walking
// machine. Also the escort level that holds them, with the gap the hook carries Duzi over and the
// plant (drawn with the planet's hazards) that swallows him.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace escort
{
constexpr const char* kName = "planetEscort";
// The plant's splinters fall away at world y 1000 and the monster spits a carried hero out at or
// above world y 200: the ground stands at y 800, 200 above the level's bottom (its bottomFringe in
// level_config.lua), so the splinters are seen to fly and fall out at the view's bottom edge.
constexpr int kWidth = 3600, kHeight = 1000, kGround = 800;
constexpr int kDuziX = 420, kHookX = 900, kHookRight = 500, kSeesawX = 2000, kSpringX = 2400, kMachineX = 2900;
constexpr int kDoorX = 3300;
//! The carnivorous plant on Duzi's way past the gap, before the seesaw: a hero's round stuns it
//! while Duzi walks by; left alone it swallows him, and he comes out of it as the monster.
constexpr int kPlantX = 1700;
//! The gap in the ground the hook carries Duzi over: he grabs the hook short of it and is let go
//! past it; fallen in, he comes back as the monster.
constexpr int kGapLeft = 950, kGapRight = 1350;
constexpr int kSlotLeftEnd = 10, kSlotRightEnd = 11, kSlotSeesawAngle = 38;
} // namespace escort

SpriteAsset MakeDuziSprite();
SpriteAsset MakeSeesawSprite();
SpriteAsset MakeMovingHookSprite();
SpriteAsset MakeMachineSprite();
std::vector<SpriteAsset> PlanetActorSprites();

//! The escort level's layout for the level list.
PlayableLevelLayout PlanetEscortLayout();
//! The escort level's actors; none for other levels. Records of `slots` values, ids from firstId.
std::vector<std::vector<int16_t>> PlanetLevelActors(const PlayableLevelLayout& layout, int slots, int firstId);

bool WritePlanetActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
