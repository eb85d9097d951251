#pragma once

// The thorn world's actors in the bundle, drawn in code: the hive and its swarms, the centipede,
// the blood drops and exudants, the maggot with its tentacle platforms and walls, the slide
// platform, and the green organ with its worms. Also where they stand in the thorn level, the
// boss triggers that start the maggot's platform chain and the maggot's boss trigger.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

//! The thorn level: its name, size and ground.
namespace thornlevel
{
constexpr const char* kName = "thorn_01";
constexpr int kWidth = 9600, kHeight = 2000, kGround = 1700;
constexpr int kHiveX = 1400, kShownSlideX = 1900, kCheckpointX = 2100, kChainTriggerX = 2300;
constexpr int kChainFirstX = 2700, kChainSpacing = 200, kChainLinks = 5, kChainFirstId = 60;
constexpr int kMaggotX = 3900, kHiddenSlideX = 4300, kWallX = 4600, kOrganX = 5400, kCentipedeX = 7000;
constexpr int kMaggotId = 44, kMaggotTriggerX = kMaggotX - 450;
//! How far above the ground the centipede's origin (where its blood bursts from) stands.
constexpr int kCentipedeRise = 30;
} // namespace thornlevel

std::vector<SpriteAsset> ThornActorSprites();

//! The thorn level's actors; none for other levels. Records of `slots` values.
std::vector<std::vector<int16_t>> ThornLevelActors(const PlayableLevelLayout& layout, int slots);

//! The thorn level's triggers beside its end: one boss trigger per platform of the maggot's chain,
//! then the maggot's own, which opens its hint.
std::vector<TriggerDef> ThornLevelTriggers(int firstId);

bool WriteThornActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
