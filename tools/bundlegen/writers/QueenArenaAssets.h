#pragma once

// The thorn queen's arena in the bundle, drawn in code: the queen with her circling platforms, the
// wounds' animations in the blood sprite, and the electric spider with its venom drops. Also where
// they stand in the thorn level: past the maggot's wall, asleep until the maggot dies, and the
// queen's boss trigger.

#include "ActorSpriteBuilder.h"
#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace queenarena
{
constexpr int kWoundX = 5000, kPlatformCentreX = 5750, kQueenX = 6300, kSpiderX = 7700;
constexpr int kPlatformRadius = 110, kPlatformFirstId = 80, kWoundId = 84, kQueenId = 85, kSpiderId = 86;
constexpr int kQueenTriggerX = kQueenX - 600;
} // namespace queenarena

//! The queen (with her platforms' animation 0), the spider and its venom.
std::vector<SpriteAsset> QueenArenaSprites();

//! Animations 3 (the wound waiting) and 4 (the wound spitting), added to the blood sprite after
//! its own three.
void AddWoundAnimations(ActorSpriteBuilder& blood);

//! The arena's actors in the thorn level; none for other levels.
std::vector<std::vector<int16_t>> QueenArenaActors(const PlayableLevelLayout& layout, int slots);

//! The queen's boss trigger in the thorn level (she wakes as the view reaches her; the trigger,
//! where she is in view, opens her hint); none for other levels.
std::vector<TriggerDef> QueenArenaTriggers(const std::string& levelName, int firstId);

bool WriteQueenArenaAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
