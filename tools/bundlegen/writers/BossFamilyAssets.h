#pragma once

// The sprites of the raven, the duel's raven boss, the snowman boss, the fire world's gems and
// the scrap city's conveyor belt, drawn in code with every animation their states play and the
// collision box (rectangle 0) on every frame.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

constexpr int kRavenAnimCount = 12;    //!< 0 wind-up, 1 dive, 2 fly, 3 peck, 4 hurt, 10 feather, 11 dead
constexpr int kZazudedAnimCount = 13;  //!< 0/7/9 aiming, 1/11 firing, 3 stun, 4 flee, 5 thrown, 6 hook, 12 turn
constexpr int kSnowmanAnimCount = 6;   //!< 0 stand, 1 throw, 2 sink, 3 rise, 4 die, 5 fire ball
constexpr int kGemAnimCount = 3;       //!< 0 stand, 1 lift, 2 rolling
constexpr int kConveyStuffFrames = 4;  //!< the scrap pieces' pictures (the last one never shows)

SpriteAsset MakeRavenSprite();
SpriteAsset MakeZazudedSprite();
SpriteAsset MakeSnowmanSprite();
SpriteAsset MakeGemSprite();
SpriteAsset MakeConveyBeltSprite();
std::vector<SpriteAsset> BossFamilySprites();
//! The families' places in the level table: the duel's raven boss in zazuded; ravens (one that
//! pecks) and the conveyor belt in scrapTown; the snowman with its gem (kind 3), a lift pair, a
//! rising gem and a still gem in inferno_2. Records of `slots` values; none for other levels.
std::vector<std::vector<int16_t>> BossLevelActors(const PlayableLevelLayout& layout, int slots);
bool WriteBossFamilyAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
