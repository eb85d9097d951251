#pragma once

// The laboratory's bosses and monkeys drawn in code (the cock, with its eggs; the monkey, with its
// bottles), and their level: a working monkey and its machine, a bottle monkey on its line, the
// egg-laying cock's arena (a boss trigger, a flight line, the launcher whose balls alone hurt the
// cock, worked by a switch the hero whips, and the transfer its death opens) and the flying
// chicken, whose death leads on; each boss's hint opens at its boss trigger.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace labboss
{
constexpr const char* kName = "labBoss";
constexpr int kWidth = 4400, kHeight = 1600, kGround = 1400;
constexpr int kPartnerId = 30, kCockId = 31, kLauncherId = 35;
// The bottle monkey's feet are this far below its origin, the top of its head, and its line.
constexpr int kBottleMonkeyFeet = 118;
constexpr int kMonkeyLineLeft = 800, kMonkeyLineRight = 1700, kMonkeyLineY = kGround - kBottleMonkeyFeet;
constexpr int kArenaLeft = 2100, kArenaRight = 3100, kFlightLineY = kGround - 60;
constexpr int kBossTriggerX = 2000, kTransferTriggerId = 3, kBossTriggerId = 2, kLaunchTriggerId = 4,
	kLauncherBossTriggerId = 5, kChickenBossTriggerId = 6;
constexpr int kSwitchX = 2150, kSwitchY = kGround - 80, kLaunchX = 2500, kLaunchY = kGround - 300;
constexpr int kAfterArenaX = 3300, kChickenX = 3800, kChickenId = 34;
} // namespace labboss

SpriteAsset MakeCockSprite();
SpriteAsset MakeMonkeySprite();

PlayableLevelLayout LabBossLayout();
std::vector<std::vector<int16_t>> LabBossLevelActors(const PlayableLevelLayout& layout, int slots);
std::vector<TriggerDef> LabBossLevelTriggers(int firstId);

bool WriteLabBossAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
