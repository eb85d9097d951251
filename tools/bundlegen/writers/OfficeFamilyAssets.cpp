/*
 * Builds five sprites from plain coloured shapes and places their actors in one flat level. An
 * AnimSpec's position in its list is the animation number, so an entry cannot be dropped or moved
 * without shifting those after it. The level name ties OddJobsLayout to OfficeLevelActors, and the
 * ground height reaches the actors through the layout. WriteOfficeFamilyAssets writes only the
 * sprites; layout and records go back to the caller.
 */
#include "OfficeFamilyAssets.h"

#include "FireCatAssets.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

constexpr int kWidth = 6000;
constexpr int kHeight = 1600;
constexpr int kGround = 1400;
// Where the families stand, left to right.
constexpr int kFridgeX = 1000, kFridgeLift = 190, kCowX = 1070;
constexpr int kWorkerX = 2200, kBombCatX = 3400, kHerculesX = 4800;
constexpr int kFirstId = 300;

} // namespace

SpriteAsset MakeFridgeSprite()
{
	return MakeShapesSprite("data/2d/lv_scraptown/fridge.bsprite", {{1, 1, 0xffe8f0f0u, {-40, -120, 40, 0}, false, 0}});
}

SpriteAsset MakeCowSprite()
{
	const SpriteBox cow{-50, -70, 50, 0};
	return MakeShapesSprite("data/2d/lv_scraptown/cow.bsprite",
		{
			{kCowWaitFrames, 3, 0xfff8f8f8u, cow, false, 0}, // waiting, chewing
			{4, 3, 0xfff0d0d0u, cow, false, -6},             // launched
		});
}

SpriteAsset MakeBombCatSprite()
{
	// The throw must keep more than 8 frames, as the bomb leaves the paw on frame 8. The bomb's
	// box is centred on its origin, while the cat's and the sinker's stand on theirs.
	return MakeShapesSprite("data/2d/lv03/bomb_cat.bsprite",
		{
			{kBombCatThrowFrames, 2, 0xffc08040u, {-30, -60, 30, 0}, false, 0}, // the throw
			{3, 3, 0xff404048u, {-12, -24, 12, 0}, false, 0},                  // a sinker
			{8, 3, 0xff202020u, {-14, -14, 14, 14}, true, 0},                  // the bomb
		});
}

SpriteAsset MakeOfficeWorkerSprite()
{
	const SpriteBox body{-25, -90, 25, 0};
	const SpriteBox note{-8, -5, 8, 5};
	// Every entry starts as a note, so 5 to 9 need only a new colour below.
	std::vector<AnimSpec> anims(kOfficeWorkerAnimCount, AnimSpec{2, 3, 0xff60a060u, note, false, 0});
	anims[0] = {4, 3, 0xff4060a0u, body, false, 0};                           // walking
	anims[1] = {3, 2, 0xffa04060u, body, false, 0};                           // shot while throwing
	anims[2] = {4, 2, 0xffa06040u, body, false, 0};                           // shot
	anims[3] = {kOfficeWorkerDazedFrames, 2, 0xffa0a040u, body, false, 0};    // dazed
	anims[4] = {5, 2, 0xff406080u, body, false, 0};                           // throwing
	// Red and blue rise by 0x10 a note, from 0xff60a060 for 5 to 0xffa0a0a0 for 9, without
	// carrying into another channel.
	for (int i = 5; i < 10; ++i)
		anims[static_cast<size_t>(i)].colour = 0xff60a060u + static_cast<Argb>((i - 5) * 0x00100010u);
	anims[10] = {2, 2, 0xff50c050u, {-20, -12, 20, 12}, false, 0};            // the money bundle
	return MakeShapesSprite("data/2d/lv03/office_worker.bsprite", anims);
}

SpriteAsset MakeHerculesSprite()
{
	const SpriteBox body{-40, -110, 40, 0};
	// The third entry holds index 2, so that winding up and punching stay at 3 and 4.
	return MakeShapesSprite("data/2d/lv_underwater/muscle_cat.bsprite",
		{
			{2, 4, 0xff8060a0u, body, false, 0},  // on guard
			{4, 3, 0xff9070b0u, body, false, 0},  // walking
			{1, 1, 0xff9070b0u, body, false, 0},  // (unused)
			{4, 3, 0xffb06080u, body, false, 0},  // winding up
			{3, 2, 0xffd05060u, body, false, 6},  // punching
		});
}

std::vector<SpriteAsset> OfficeFamilySprites()
{
	return {MakeFridgeSprite(), MakeCowSprite(), MakeBombCatSprite(), MakeOfficeWorkerSprite(), MakeHerculesSprite()};
}

PlayableLevelLayout OddJobsLayout()
{
	PlayableLevelLayout l;
	l.name = "oddJobs";
	l.levelType = 1;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = 200;
	l.background = true;
	l.bonuses = true;
	l.tint = 0xFFD8C8B0;
	l.bonusX = 1500;
	l.checkpointX = 2900;
	return l;
}

std::vector<std::vector<int16_t>> OfficeLevelActors(const PlayableLevelLayout& l, int slots)
{
	if (l.name != "oddJobs")
		return {};
	// Record slots: 0 class, 1 id, 2-3 position, 4 flags (bit 0 faces right), 5 filter, 6 frame,
	// 10-11 the worker's patrol to the left and right.
	int id = kFirstId;
	// Ids count up in call order, and a braced list is evaluated left to right: the refrigerator
	// gets 300, the Hercules 304. Reordering the list renumbers them.
	auto actor = [slots, &id](int classId, int x, int y, std::vector<std::pair<int, int>> more) {
		std::vector<std::pair<int, int>> values = {{0, classId}, {1, id++}, {2, x}, {3, y}, {4, 0}, {5, 0}, {6, 0}};
		values.insert(values.end(), more.begin(), more.end());
		return ActorValues(slots, values);
	};
	const int g = l.groundTop;
	return {
		actor(45, kFridgeX, g - kFridgeLift, {}),
		actor(46, kCowX, g, {}),
		actor(38, kWorkerX, g, {{10, 300}, {11, 300}}),
		actor(51, kBombCatX, g, {}),
		actor(33, kHerculesX, g, {}),
	};
}

bool WriteOfficeFamilyAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	// Sprite paths already start with data/, so the folder above dataDir is passed on. dataDir
	// must not end in a slash, or parent_path strips only that.
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : OfficeFamilySprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
