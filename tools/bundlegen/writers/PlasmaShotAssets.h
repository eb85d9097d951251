#pragma once

// The hero's plasma shot, drawn in code: a bolt that leaves the muzzle and stretches out along
// the shot. Every frame holds two modules: module 0 is the beam's body, its left edge where the
// beam starts; module 1 is the bolt's head, its left edge where the beam ends. The hero's plasma
// hit test reads the beam's start and length from these two modules, so the picture and the
// reach are the same thing. The picture points right; the effect turns it toward the shot.

#include "SpriteAssets.h"

namespace bundle
{

namespace plasmashot
{
constexpr const char* kPath = "data/2d/lv_common/big_shot.bsprite";
constexpr int kFrames = 5;       //!< frames of animation 0: the shot lasts as long as the hero's plasma pose
constexpr int kTicks = 2;        //!< ticks each frame shows
constexpr int kReach = 480;      //!< beam length (pixels from the muzzle) in the last frames
constexpr int kThickness = 48;   //!< the beam's height: twice the gun round's half height of 12 each side
} // namespace plasmashot

//! The beam's length in frame f of animation 0 (it grows over the first frames, then holds).
int PlasmaShotLength(int frame);

SpriteAsset MakePlasmaShotSprite();

} // namespace bundle
