#pragma once

// The intestine's boss and its dung ball and organ wheel emitters: their sprites drawn in code
// (every animation their states play, the collision box on every frame), and the intestine
// level that holds them: bands and slopes one under another down which the balls bounce and the
// wheels roll, the boss's arena at its top left, and the boss trigger at the arena's edge.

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
//! A deep level: the hero starts at its top right and goes down through it, band under band, to
//! a transfer pad near its bottom, which takes him up to the organ boss's arena at its top left
//! (the boss keeps to x 14..1000, y 484..1203). The main ground is the bottom, below the wheels'
//! last kill line (9050): a wheel that falls that far is gone before it lands.
constexpr int kWidth = 3400, kHeight = 9300, kGround = 9200;
constexpr int kStartX = 3100, kStartY = 1200;
//! The arena and the room before it (floor y 1200, x 0..2600), walled off from the start ledge
//! (2900..3400) by a wall up to the level's top; the hero drops between them (2700..2900).
constexpr int kArenaFloor = 1200, kArenaRight = 2600, kStartLedgeLeft = 2900;
constexpr int kBossX = 500, kBossY = 700, kBossId = 400;
constexpr int kBossTriggerLeft = 900, kBossTriggerRight = 1000;
//! The transfer pad's target in the room before the arena, and the checkpoint post on the way
//! from there to the arena.
constexpr int kTransferTargetX = 2500, kCheckpointX = 2400;
//! The wheels' slope at the top left: from the left wall (0, 2080) down to its foot (384, 2200),
//! where the wheels' first ramp point lies; past a hole (384..560) the band the hero comes along
//! (y 2200, 560..3000). The wheels' emitter stands on the slope, where a lone hero walking up it
//! stands on it.
constexpr int kWheelSlopeTop = 2080, kWheelSlopeFootX = 384, kBandOneY = 2200, kBandOneLeft = 560, kBandOneRight = 3000;
constexpr int kWheelEmitterX = 200, kWheelEmitterY = 2150;
//! Under it a band sloping down to the left (3400, 2360) to (400, 2480), past the second ramp
//! point (447, 2473); the hole at its left end (0..400) leads down.
constexpr int kBandTwoLeft = 400, kBandTwoLeftY = 2480, kBandTwoRightY = 2360;
//! The dung balls' band, sloping down to the left through their drop point (305, 3776), 1 in 10,
//! from the right wall to x 150; the hole left of it leads down. Their emitter above it: a ball
//! lands under it and leaps 340 px to the left at each bounce, so that its fourth leap lands it on
//! the drop point, where it drops through the band.
constexpr int kBallBandLeft = 150;
constexpr int kBallEmitterX = 1665, kBallEmitterY = 3300;
//! The ramp band, sloping down to the right from (0, 4300) to its lip (2120, 4482), on which
//! the wheels come to the third ramp point (2086, 4479) and fly right over the gap the hero drops
//! through (2120..2450) onto the landing band (2450, 4660) to (3250, 4720), off whose end they
//! fall into the pit.
constexpr int kRampTop = 4300, kRampLipX = 2120, kRampLipY = 4482;
constexpr int kLandingLeft = 2450, kLandingRight = 3250;
//! A second dung ball emitter over the ramp band, deep enough for the balls' lower bounces.
constexpr int kLowBallEmitterX = 1000, kLowBallEmitterY = 4100;
//! The pit band (y 5970, x 1700..3400): wheels that reach it are swallowed; the hero lands on it
//! with the view inside the window where no wheel is let go (1900 < x < 3200, 5100 < y < 5900).
constexpr int kPitY = 5970, kPitLeft = 1700;
//! The long slope from (0, 6700) down to the fourth ramp point (2034, 8155), the floor on from
//! there to x 3000 and the drop past it to the bottom. A second wheel emitter on the slope, near
//! enough to the pit band to wake while the hero stands there.
constexpr int kDeepSlopeTop = 6700, kDeepFloorLeft = 2034, kDeepFloorY = 8155, kDeepFloorRight = 3000;
constexpr int kDeepWheelEmitterX = 500, kDeepWheelEmitterY = 7040;
//! The transfer pad on the deep floor.
constexpr int kPadLeft = 2500, kPadRight = 2700;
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
