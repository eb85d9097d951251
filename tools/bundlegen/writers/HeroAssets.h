#pragma once

// The hero's sprites, drawn in code: the little worm in his suit (and without it) with every
// animation his states play ("data/2d/zov_all.bsprite"), the player indicator, the gun's muzzle
// flash and the two halves of a hero cut in two.
//
// The hero sprite's frames carry rectangle 0, the collision box (feet at the origin, the body
// above it), on every frame, and rectangle 1, the whip's reach, on the frames of a lash that
// reach out. In every frame that holds a gun, frame-module 0 is the muzzle marker: a tiny module
// at the gun's mouth where shots and shells start. The lash frames that show the whip's flash
// have fixed numbers (kHeroLashFlashFrames).

#include "SpriteAssets.h"

#include <vector>

namespace bundle
{

//! Animations of the hero sprite (0 to kHeroAnimCount - 1 all exist).
constexpr int kHeroAnimCount = 102;
//! Frames of the lash forward, up, down, up-forward and in the air at full reach.
constexpr int kHeroLashFlashFrames[5] = {107, 118, 127, 139, 147};
//! The collision box of a standing hero, relative to his position.
constexpr SpriteBox kHeroColBox{-24, -76, 24, 16};

SpriteAsset MakeHeroSprite();

//! How DrawWormFigure shows the little worm.
struct WormFigure
{
	double scale = 1.0;
	double angle = 0.0; //!< radians, clockwise, about his feet (pi: head down)
	bool faceRight = true;
	bool bare = false;
	Argb suit = 0xFF4A78B8;
	Argb suitEdge = 0xFF2E4E80;
};
//! The little worm as his sprite shows him standing (tail, two rings of the suit, the head with
//! its eye and mouth), his feet at (x, y) of the canvas: for the pictures that show him inside
//! another sprite (riding, hanging from a rope, on his rocket).
void DrawWormFigure(Canvas& c, double x, double y, const WormFigure& figure = WormFigure());
//! Animations 0 and 1 the arrow and ring of player 1, 2 and 3 those of the other players.
SpriteAsset MakeIndicatorSprite();
//! Animations 0 to 4 and 6 to 10 flash at the standing and hanging gun's mouth for the five aims;
//! 5 and 11 show nothing.
SpriteAsset MakeShootFlashSprite();
//! Animation 0 the upper half, 2 the lower half, 1 both.
SpriteAsset MakeCutHalvesSprite();

//! Every hero sprite of the bundle.
std::vector<SpriteAsset> BundleHeroSprites();

//! Writes them into dataDir's application folder (dataDir is ".../data").
bool WriteHeroAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
