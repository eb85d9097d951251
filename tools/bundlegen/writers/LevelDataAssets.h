#pragma once

// What makes every level of the bundle's level table playable: its physics file (the ground, walls
// at both ends, floating girders and a walkable slope up a pile of crates), its actors file (the
// hero's record at the start), its bonus file where the table names one, the level background of
// the levels that have one besides scrapTown (drawn in the same style, with the same girders and
// crates the physics holds). The level-end trigger of every level is in TriggerFileWriter; the
// hero's sprites are in HeroAssets.

#include "LevelBackgroundAssets.h"
#include "LevelFileWriters.h"
#include "SpriteAssets.h"

#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! Where a level's ground, girders and crate piles lie.
struct PlayableLevelLayout
{
	std::string name;     //!< the level's name in the table, without "@"
	int levelType = 1;    //!< 1 platform, 2 space race, 4 falling
	int width = 0;        //!< right fringe, level pixels
	int height = 0;       //!< bottom fringe
	int groundTop = 0;    //!< top of the ground
	int startX = 0;       //!< the hero's start, standing on the ground
	bool background = true; //!< a level background file is written (scrapTown's is its own)
	bool bonuses = false;   //!< the table names a bonus file
	int checkpointX = 0;    //!< the checkpoint post on the ground (0: none)
	int treasureX = 0;      //!< a treasure box on the ground (0: none; scrapTown's is in its trigger list)
	//! Where the post stands and the box rests when not on the ground (0: on the ground); a
	//! falling level hangs them in its shaft, where the floating hero passes.
	int checkpointY = 0, treasureY = 0;
	int bonusX = 0;         //!< the first bonus of the row (0: 600 past the start)
	std::pair<int, int> hurt; //!< a strip of hurt ground (left, right) on the ground; none when equal
	Argb tint = 0xFFFFFFFF; //!< multiplies the background's pictures
	//! Girders (left, top): 576 x 48 each. Crate piles: x of the pile's left edge.
	std::vector<std::pair<int, int>> girders;
	std::vector<int> cratePiles;
	//! Openings in the ground (left, right), down to the bottom edge: a hero who falls in is lost.
	std::vector<std::pair<int, int>> gaps;
	//! Further ground and lines: the hero course's blocks, slide and hanging line.
	std::vector<PhysicsShapeDef> extraShapes;
	//! Slopes the background draws as ground: the high end (left, top) and the foot (right, ground).
	std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> slopes;
	//! The hero starts without his suit (the record's WORM_NAKED).
	bool heroBare = false;
	//! Where the hero starts and the bonus row lies when not on the ground (0: on the ground).
	int startY = 0, bonusY = 0;
	//! Ground pieces above the main ground, solid (plain ground) and drawn as ground.
	std::vector<GroundPiece> pieces;

	int CheckpointBottom() const { return checkpointY > 0 ? checkpointY : groundTop; }
	int TreasureBottom() const { return treasureY > 0 ? treasureY : groundTop; }
};

//! The hero course (a level inside scrapTown): ground top, and where its parts lie.
namespace herocourse
{
constexpr int kGround = 1200;
constexpr int kWidth = 5600;
//! The start block (a girder), the slide down from it, the hanging line, the ledge with its climb trigger,
//! the swing point, the transfer pad and its target.
constexpr int kStartBlockRight = 576, kStartBlockTop = kGround - 300;
constexpr int kSlideRight = 1076;
constexpr int kLineLeft = 1300, kLineRight = 2100, kLineY = kGround - 240;
constexpr int kLedgeLeft = 2500, kLedgeRight = 3076, kLedgeTop = kGround - 160;
constexpr int kSwingX = 2980, kSwingY = kGround - 360;
constexpr int kPadLeft = 3900, kPadRight = 4100;
constexpr int kTransferX = 4700;
} // namespace herocourse

//! The deeper fire level: its ground lies just below the height the snowman is put at after each
//! hide (the game's snowman tuning, SNOWMAN_RANDOM_POS_Y 400): hidden, it drops the 140 px onto the
//! ground of its arena well before it rises, so it comes up there and its volleys fly at a hero
//! there. The ground is no higher so that the view frames it as in the other levels (the view's
//! centre stays 360 or more below the level's top). Its arena: the snowman and its gem at kArenaX,
//! the transfer trigger over them.
namespace inferno2
{
constexpr int kWidth = 12800, kHeight = 1040, kGround = 540;
constexpr int kArenaX = 900;
} // namespace inferno2

//! A platform level's layout (type 1) with a background and bonuses: its size, ground top, the
//! hero's start and the background's tint.
PlayableLevelLayout PlatformLayout(const std::string& name, int width, int height, int ground, int startX, Argb tint);

//! The layout of every level of samples/bundle/scripts/level_config.lua, in table order.
std::vector<PlayableLevelLayout> BundleLevelLayouts();
//! The layout of the named level; the first one for an unknown name.
PlayableLevelLayout LevelLayout(const std::string& name);

//! The physics file of a layout: ground (open over its gaps), side walls, girders (category 2, pushing up), one
//! walkable slope (line type 4) over every crate pile and the strip of hurt ground (category 0x40).
PhysicsFileDef MakeLevelPhysics(const PlayableLevelLayout& layout);
//! The binary actors file: the hero (class 1) at the start and the checkpoint post (class 90, id
//! 1); in the space race the space hero (class 29).
std::vector<unsigned char> MakeLevelActors(const PlayableLevelLayout& layout);
//! The bonus file: a row of bonuses of classes 0 to 8 above the ground; in a falling level a
//! zigzag down the shaft.
std::string MakeLevelBonuses(const PlayableLevelLayout& layout);
//! The level background of a layout in the style of scrapTown's (far heaps, ground, girders,
//! crate piles), its pictures tinted.
LevelBackgroundAsset MakeLevelBackground(const PlayableLevelLayout& layout);

//! Writes every level's physics, actors and bonus files and the other levels' backgrounds into
//! dataDir's application folder (dataDir is ".../data").
bool WriteLevelData(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
