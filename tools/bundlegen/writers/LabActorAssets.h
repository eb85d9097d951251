#pragma once

// The sprites of the laboratory's actors (and the thorn world's long tongue and the intestine's
// iron fish), drawn in code: each a few frames of simple shapes per animation, with collision
// (rectangle 0) and attack (rectangle 1) boxes on every frame; and the laboratory level's actors.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

//! The laboratory level: record slots of its families, the cage's line, the launcher's actor id
//! and the ids of its triggers (TriggerFileWriter writes them).
constexpr int kSlotLeftEnd = 10, kSlotRightEnd = 11, kSlotBeltType = 23, kSlotBeltLength = 24, kSlotBeltSpeed = 25, kSlotAttachActorId = 35,
	kSlotEyeWindowType = 37;
constexpr int kLabCageX = 2400, kLabLineY = 1400, kLabLineEndX = 3200;
constexpr int kLabLauncherId = 50;
constexpr int kLabLaunchTriggerA = 2, kLabLaunchTriggerB = 3, kLabBossTrigger = 4;

SpriteAsset MakeLongTongueSprite();
SpriteAsset MakeTransferBeltSprite();
SpriteAsset MakeJumpBrainSprite();
SpriteAsset MakeLevinBallSprite();
SpriteAsset MakeEyeWindowSprite();
SpriteAsset MakeIronCageSprite();
SpriteAsset MakeLauncherBallSprite();
SpriteAsset MakeIronFishSprite();
SpriteAsset MakeFanSprite();
SpriteAsset MakeRollUpFanSprite();
SpriteAsset MakeVoltSprite();
SpriteAsset MakeRollerSprite();
std::vector<SpriteAsset> LabActorSprites();

//! The laboratory level's actors (none for other levels): records of `slots` values, ids from
//! firstId on.
std::vector<std::vector<int16_t>> LabLevelActors(const PlayableLevelLayout& layout, int slots, int firstId);

bool WriteLabActorAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
