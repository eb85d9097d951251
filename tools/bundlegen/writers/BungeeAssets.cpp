#include "BungeeAssets.h"

#include "FireCatAssets.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

// The heroes hang head down from the rope's point: their boxes lie below their position.
const SpriteBox kHeroBody{-30, 0, 30, 110};
const SpriteBox kRivalBody{-60, 0, 60, 150};
const SpriteBox kHudPicture{-48, -48, 48, 48};

} // namespace

SpriteAsset MakeBungeeHeroSprite()
{
	// 0 falling, 1 rising, 2 bottom grunt, 3 turning, 4 and 5 thrown, 7 recoil, 8 kick, 9 hit,
	// 10 half cut, 11 the fly sprite, 12 into the mouth, 23 rope given way; the HUD's rope
	// pictures on 13 to 22 and its hit on 24.
	std::vector<AnimSpec> anims(26, AnimSpec{1, 2, 0xff70d050u, kHeroBody, false, 0});
	anims[1].colour = 0xff60c0a0u;
	anims[2] = {3, 3, 0xff50a040u, kHeroBody, false, 0};
	anims[3] = {3, 3, 0xff80e060u, kHeroBody, false, 0};
	anims[4] = anims[5] = {3, 3, 0xffe0c040u, kHeroBody, false, 0};
	anims[7] = {3, 2, 0xffc0e040u, kHeroBody, false, 0};
	anims[8] = {4, 2, 0xff40f080u, {-30, 0, 70, 110}, false, 0};
	anims[9] = {4, 2, 0xffff6040u, kHeroBody, false, 0};
	anims[10] = {4, 3, 0xffff4040u, kHeroBody, false, 0};
	anims[11] = {2, 3, 0xff70d050u, {-30, 0, 30, 60}, false, 0};
	anims[12] = {4, 3, 0xff406030u, kHeroBody, false, 0};
	anims[23] = {2, 2, 0xffa0a0a0u, kHeroBody, false, 0};
	for (int a = 13; a <= 22; ++a)
		anims[a] = {1, 2, 0xff70d050u - static_cast<Argb>((a - 13) * 0x00080004u), kHudPicture, true, 0};
	anims[24] = {1, 2, 0xffff6040u, kHudPicture, true, 0};
	return MakeShapesSprite("data/2d/lv_bungee/zov_fly.bsprite", anims);
}

SpriteAsset MakeBungeeRivalSprite()
{
	// 0 top, 1 and 3 the end of a dizzy spell, 2 bottom, 4 and 5 thrown, 8 rising, 9 falling,
	// 10 dizzy, 12 thrown by a wall, 14 and 15 drops, 26 into the mouth, 27 the rope giving way,
	// 28 falling with a broken rope; the HUD's pictures on 16 to 25.
	std::vector<AnimSpec> anims(29, AnimSpec{1, 2, 0xffd05050u, kRivalBody, false, 0});
	anims[0] = {3, 3, 0xffe06060u, kRivalBody, false, 0};
	anims[1] = anims[3] = {4, 3, 0xffc080c0u, kRivalBody, false, 0};
	anims[2] = {3, 3, 0xffb04040u, kRivalBody, false, 0};
	anims[4] = anims[5] = {2, 3, 0xfff09040u, kRivalBody, false, 0};
	anims[8].colour = 0xffc06060u;
	anims[10] = {4, 2, 0xffe0a0e0u, kRivalBody, false, 0};
	anims[12] = {2, 2, 0xffff8080u, kRivalBody, false, 0};
	anims[14] = {2, 3, 0xff80ff60u, {-8, -8, 8, 8}, true, 0};
	anims[15] = {2, 3, 0xff60e040u, {-6, -6, 6, 6}, true, 0};
	anims[26] = {4, 3, 0xff602020u, kRivalBody, false, 0};
	anims[27] = {3, 3, 0xffa0a0a0u, kRivalBody, false, 0};
	anims[28] = {2, 2, 0xff905050u, kRivalBody, false, 0};
	for (int a = 16; a <= 25; ++a)
		anims[a] = {1, 2, 0xffd05050u - static_cast<Argb>((a - 16) * 0x00080404u), kHudPicture, true, 0};
	return MakeShapesSprite("data/2d/lv_bungee/suspension_monster.bsprite", anims);
}

SpriteAsset MakeWeirdMouthSprite()
{
	// Following: a wide jaw at the water line. The bite: eight frames, the 4th to the 6th
	// leaping up to where a hero hangs at the rope's lowest point.
	const SpriteBox jaw{-140, -100, 140, 0};
	std::vector<AnimSpec> anims(4, AnimSpec{2, 3, 0xff405060u, jaw, false, 0});
	anims[3] = {8, 3, 0xff603040u, jaw, false, 0};
	SpriteAsset asset = MakeShapesSprite("data/2d/lv_bungee/water_monster.bsprite", anims);
	// The bite's frames are the last eight: 3, 4 and 5 of them reach up 320 px.
	std::vector<SpriteFrameDef>& frames = asset.sprite.frames;
	const size_t first = frames.size() - 8;
	for (size_t f = first + 3; f <= first + 5; ++f)
	{
		frames[f].rects[0].top = -320;
		frames[f].box.top = -320;
	}
	return asset;
}

PlayableLevelLayout BungeeLayout()
{
	using namespace bungee;
	PlayableLevelLayout l;
	l.name = kName;
	l.levelType = 3;
	l.width = kWidth;
	l.height = kHeight;
	// No ground reaches into the shaft: the floor lies below the water.
	l.groundTop = kHeight - 20;
	l.startX = 800;
	l.background = false;
	l.bonuses = false;
	return l;
}

std::vector<std::vector<int16_t>> BungeeLevelActors(const PlayableLevelLayout& l, int slots)
{
	if (l.levelType != 3)
		return {};
	auto actor = [slots](int classId, int id, int x, int y) {
		return ActorValues(slots, {{0, classId}, {1, id}, {2, x}, {3, y}, {4, 0}, {5, 0}, {6, 0}, {15, 0}, {16, 0}});
	};
	return {actor(44, 200, 1125, 400), actor(52, 201, bungee::kMouthX, bungee::kMouthY)};
}

bool WriteBungeeAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	// The hero's and the rival's sprites are written with the HUD's (they hold its pictures).
	const std::string appDir = fs::path(dataDir).parent_path().string();
	return WriteSpriteAsset(MakeWeirdMouthSprite(), appDir, error);
}

} // namespace bundle
