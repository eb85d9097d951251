#pragma once

// The sprites of the electric world's mechanisms (the bee, the laser camera and its beam, the fan
// and its wind, the capacitor, the lightning arc, the fan button and the gold fish tank), drawn in
// code with every animation their states play; and the electric works level that holds them.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

namespace electricworks
{
constexpr const char* kName = "electWorks";
constexpr int kWidth = 5600, kHeight = 1800, kGround = 1400;
constexpr int kLighteningX = 600, kBeeX = 1300, kCameraX = 2000, kCheckpointX = 2500, kFanX = 2900;
constexpr int kCapacitorX = 3500, kSecondCapacitorX = 3800, kSecondBeeX = 3650, kBlastFanX = 3650, kFishTankX = 5000;
constexpr int kFirstId = 60;
//! The fan button before the fan and the fan's id; the touch triggers over the button switch both.
constexpr int kButtonX = 2680, kFanId = 64, kButtonId = 69;
} // namespace electricworks

std::vector<SpriteAsset> ElectricActorSprites();
PlayableLevelLayout ElectricWorksLayout();
//! The electric works' actors (none for other levels), records of `slots` values.
std::vector<std::vector<int16_t>> ElectricLevelActors(const PlayableLevelLayout& layout, int slots);
//! The electric works' triggers past the level end: the fan button's two touch triggers (one
//! switches the fan, the other flips the button), ids from firstId.
std::vector<TriggerDef> ElectricLevelTriggers(int firstId);
bool WriteElectricActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
