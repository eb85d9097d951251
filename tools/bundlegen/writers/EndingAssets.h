#pragma once

// The ending scene: the girl's sprite (with her crown's animations), the rock over the water, the
// lava and the arrow sign, and the ending level's layout and actor records (the scripted hero,
// the girl, the rock and the two decorations; no player hero).

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace endinglevel
{
constexpr const char* kName = "end";
constexpr int kWidth = 2400, kHeight = 1200, kGround = 900;
//! The scripted hero's start (he runs in from the view's left edge), the girl, the rock over the
//! water, the arrow sign and the lava.
constexpr int kHeroX = 600, kGirlX = 1300, kRockX = 1560, kRockY = 760, kArrowX = 880, kLavaX = 1560;
} // namespace endinglevel

std::vector<SpriteAsset> EndingSprites();
PlayableLevelLayout EndingLayout();
//! The ending level's records; none for any other level.
std::vector<std::vector<int16_t>> EndingLevelActors(const PlayableLevelLayout& layout, int slots);
bool WriteEndingAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
