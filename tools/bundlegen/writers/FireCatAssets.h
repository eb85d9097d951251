#pragma once

// The fire world's boss arena, drawn in code: the fire cat with every animation its states play
// and the platform's picture ("data/2d/lv03/fire_cat.bsprite"), the fires and flames
// ("data/2d/lv03/effect_fire.bsprite") and the pillar with its damage pictures
// ("data/2d/lv03/pillar.bsprite"). Every frame carries rectangle 0, the collision box.

#include "LevelFileWriters.h"
#include "SpriteAssets.h"

#include <cstdint>
#include <functional>

#include <string>
#include <vector>

namespace bundle
{

constexpr int kFireCatAnimCount = 20;  //!< 0-8 heaven, 9 bite, ..., 16 platform, 19 running
constexpr int kFireAnimCount = 8;      //!< 0 burst/flame, 1 rolling flame, 3-4 spout, 5 roll start, 6 burn out, 7 ball
constexpr int kPillarAnimCount = 4;    //!< whole to destroyed
//! The cat's collision box (feet at the position) and the platform's (its top at the position).
constexpr SpriteBox kFireCatColBox{-40, -80, 40, 0};
constexpr SpriteBox kFireCatPlatformColBox{-120, 0, 120, 160};
//! Fires reach a little below their feet, onto the walkable line they roll along.
constexpr SpriteBox kFireColBox{-20, -40, 20, 10};
constexpr SpriteBox kPillarColBox{-40, -300, 40, 0};

//! The fire cat's lair (ground top `groundTop`): its actors (the pillar, the platform with the
//! perched cat on it, a spout and a line fire) and the walkable ground line the fires roll along,
//! drawn toward smaller x so the cat's positive roll speed takes its balls to the pillar.
// The lair's records: the pillar, the platform with the perched cat on it, two fires past them and
// the cat fought past the arena (id kFireCatId, the id its boss trigger names). The arena (pillar
// to platform) ends before kFireCatArenaRight, and the boss trigger lies past
// kFireCatBossTriggerX. The lair is kFireCatLairWidth wide, so the perched cat, which runs off
// toward greater x when its pillar falls and is never put to sleep, ends its run far from the
// fight.
constexpr int kFireCatId = 22;
constexpr int kPerchedFireCatId = 25;
constexpr int kFireCatLairWidth = 4400;
constexpr int kFireCatArenaRight = 2500;
constexpr int kFireCatBossTriggerX = 2800;
std::vector<std::vector<int16_t>> FireCatArenaActors(int groundTop, int slots);
PhysicsShapeDef FireCatArenaLine(int width, int groundTop);

//! Draws frame `frame` of an animation as a figure, the frame's origin at (x, y) of the canvas.
using FigureDraw = std::function<void(Canvas& canvas, double x, double y, int frame)>;

//! One animation: `frames` frames of one picture (a disc or a block) moved `step` units right
//! frame by frame, each `ticks` ticks, with its collision box. With a `figure`, every frame has a
//! picture of its own drawn by it instead. Either picture covers `art` around the origin (the
//! collision box when `art` is empty).
struct AnimSpec
{
	int frames;
	int ticks;
	Argb colour;
	SpriteBox box;
	bool disc;
	int step;
	FigureDraw figure = nullptr;
	SpriteBox art{0, 0, 0, 0};
};
//! A sprite of such animations on one picture, every frame carrying its collision box.
SpriteAsset MakeShapesSprite(const std::string& path, const std::vector<AnimSpec>& anims);

SpriteAsset MakeFireCatSprite();
SpriteAsset MakeFireSprite();
SpriteAsset MakePillarSprite();
std::vector<SpriteAsset> BundleFireCatSprites();
bool WriteFireCatAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
