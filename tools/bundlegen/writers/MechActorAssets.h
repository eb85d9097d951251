#pragma once

// The mechanisms and the rideable rat of the first worlds in the bundle, drawn in code: the
// floating balloon, the gate and its control wheel, the pulley wheel, the blue door and its
// switch, the loose armor and the rat. Also ratRun, the level that holds them.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace ratrun
{
constexpr const char* kName = "ratRun";
constexpr int kWidth = 8400, kHeight = 1800, kGround = 1500;
constexpr int kArmorX = 700, kBalloonX = 1150, kControlX = 1500, kGateX = 1900;
constexpr int kWheelLineLeft = 2400, kWheelLineRight = 3300, kWheelLineY = kGround - 330;
//! How far the pulley wheel hangs below its line (WHEEL_KEY_POINT_Y_OFFSET_SLOPE in the tuning).
constexpr int kPulleyHanger = 100;
constexpr int kSwitchX = 3700, kDoorX = 4000, kDoorTriggerX = 3600;
constexpr int kRatHomeX = 6900, kRatTriggerX = 5000, kRatPickUp = 500, kRatRideLength = 2300;
constexpr int kSwitchId = 30, kDoorId = 31, kRatId = 32;
} // namespace ratrun

//! The switch shows one drawing per menu language: off from this animation on, on from 0.
constexpr int kSwitchLanguages = 6;

std::vector<SpriteAsset> MechActorSprites();
//! ratRun's layout for the level list.
PlayableLevelLayout RatRunLayout();
//! ratRun's actors; none for other levels. Records of `slots` values.
std::vector<std::vector<int16_t>> MechLevelActors(const PlayableLevelLayout& layout, int slots);
//! ratRun's triggers beside its end: the door and switch trigger and the rat's release.
std::vector<TriggerDef> MechLevelTriggers(int firstId);

bool WriteMechActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
