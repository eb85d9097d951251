#pragma once

// The sprites of the level's pick-ups and of the level's life: the bonuses
// ("data/2d/lv_common/bonus.bsprite": one animation per kind, the pick-up sparkle and the
// decorations), the checkpoint post ("data/2d/lv_common/continue.bsprite": waiting and reached,
// one animation per language each) and the trophy icons of the trophy screen
// ("data/2d/tslive.bsprite": one frame per achievement).

#include "SpriteAssets.h"

#include <string>

namespace bundle
{

//! Animations of the bonus sprite.
namespace bonusanim
{
constexpr int LIFE = 0, ATOM = 1, HEALTH = 2, GUN = 3, PLASMA = 4, NOTHING = 5, SPARKLE = 6, DECOR_FLOWER = 11,
			  DECOR_SIGN = 13, COUNT = 14;
//! Half the size of a bonus picture: a bonus's box is (0, 0) to (2 HALF, 2 HALF) from its
//! position, the sparkle's and the stars' (-HALF, -HALF) to (HALF, HALF) around theirs.
constexpr int HALF = 24;
} // namespace bonusanim

//! Animations of the checkpoint post: WAITING + language, REACHED + language.
namespace checkpointanim
{
constexpr int WAITING = 0, REACHED = 6, LANGUAGES = 6;
//! The post stands on its position: (-HALF_WIDTH, -HEIGHT) to (HALF_WIDTH, 0).
constexpr int HALF_WIDTH = 40, HEIGHT = 160;
} // namespace checkpointanim

constexpr int kTrophyCount = 20;

SpriteAsset MakeBonusSprite();
SpriteAsset MakeCheckPointSprite();
SpriteAsset MakeTrophyIconSprite();

//! Writes the checkpoint and trophy sprites into dataDir's application folder (the bonus sprite
//! is one of the effect sprites).
bool WriteLifeSprites(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
