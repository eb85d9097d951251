#pragma once

// The intestine's boss and its dung ball and organ wheel emitters: their sprites drawn in code
// (every animation their states play, the collision box on every frame), and the intestine
// level that holds them: two crate piles, the balls bouncing before one and the wheels rolling down
// the other, the boss's arena at the left end, and the boss trigger at the arena's edge.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"
#include "TriggerFileWriter.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

namespace intestine
{
constexpr const char* kName = "intestine";
constexpr int kWidth = 5200, kHeight = 1600, kGround = 1200;
constexpr int kStartX = 4900;
//! Two crate piles (their left edges): the balls fall before the one, the wheels roll down the
//! other's slope, which faces left, toward the arena.
constexpr int kWheelPileX = 3300, kBallPileX = 4300;
//! The wheels' emitter stands at the foot of its pile's slope, just above it, so the wheels it
//! lets go roll down toward the arena; a lone hero standing on the floor there, on his way to the
//! arena, is on it and holds the wheels back.
constexpr int kWheelEmitterX = kWheelPileX - 50, kWheelEmitterY = kGround - 60;
//! The ground layer of the piles' slopes: the balls and wheels land on them, the hero (on layer
//! 0) passes by.
constexpr int kPileLayer = 10;
constexpr int kBallEmitterX = kBallPileX, kBallEmitterY = 700;
constexpr int kBossX = 500, kBossY = 700, kBossId = 400;
constexpr int kBossTriggerLeft = 900, kBossTriggerRight = 1000;
} // namespace intestine

SpriteAsset MakeOrganBossSprite();
SpriteAsset MakeDungBallSprite();
SpriteAsset MakeOrganWheelSprite();
std::vector<SpriteAsset> IntestineSprites();

PlayableLevelLayout IntestineLayout();
//! Its actors (none for other levels), records of `slots` values.
std::vector<std::vector<int16_t>> IntestineLevelActors(const PlayableLevelLayout& layout, int slots);
//! Its triggers: the boss trigger only (the boss's death ends the level).
std::vector<TriggerDef> IntestineLevelTriggers();

bool WriteIntestineAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
