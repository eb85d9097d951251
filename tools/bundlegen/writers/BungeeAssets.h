#pragma once

// The bungee duel: the rope hero's and the rival's sprites (their HUD pictures included), the
// biting mouth, and the duel level's layout and actor records.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

namespace bungee
{
constexpr const char* kName = "bungee_01";
constexpr int kWidth = 2020;
constexpr int kHeight = 10060;
constexpr int kMouthX = 1000; //!< the mouth's start, beside the hero's drop line
constexpr int kMouthY = 9200; //!< the mouth's jaw, below the rope's lowest point
} // namespace bungee

//! The rope hero (class 48): his actor animations and, on 13 to 22 and 24, the HUD's rope pictures.
SpriteAsset MakeBungeeHeroSprite();
//! The rival (class 44): its actor animations, drops 14 and 15, and the HUD's pictures 16 to 25.
SpriteAsset MakeBungeeRivalSprite();
//! The biting mouth (class 52): 1 following, 3 the bite (its frames 3 to 5 reach up).
SpriteAsset MakeWeirdMouthSprite();
PlayableLevelLayout BungeeLayout();
std::vector<std::vector<int16_t>> BungeeLevelActors(const PlayableLevelLayout& layout, int slots);
bool WriteBungeeAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
