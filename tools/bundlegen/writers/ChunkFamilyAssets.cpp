#include "ChunkFamilyAssets.h"

#include "FireCatAssets.h"
#include "TriggerFileWriter.h"
#include "WavWriter.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

SpriteAsset MakeChunkSprite()
{
	const SpriteBox body{-120, -300, 120, 0};
	const SpriteBox box{-40, -80, 40, 0};
	const SpriteBox spring{-40, -40, 40, 40};
	std::vector<AnimSpec> anims(kChunkAnimCount, AnimSpec{1, 1, 0xff806040u, body, false, 0});
	anims[0] = {3, 3, 0xff705030u, body, false, 0};                   // waking
	anims[1] = {2, 3, 0xff806048u, body, false, 0};                   // starting to push
	anims[2] = {2, 2, 0xffc08060u, body, false, 0};                   // hurt by a shot
	anims[3] = {3, 2, 0xff60a040u, body, false, 0};                   // spitting
	anims[4] = {3, 3, 0xff708040u, body, false, 0};                   // after a spit
	anims[5] = {1, 1, 0xff404048u, {-50, -40, 50, 0}, false, 0};      // the magnet
	anims[6] = {2, 2, 0xffa07030u, box, false, 0};                    // the box falling or rolling
	anims[7] = {2, 2, 0xff40a0e0u, {-20, -14, 20, 14}, true, 0};      // a fish
	anims[8] = {1, 1, 0xffb08040u, box, false, 0};                    // the box on the floor
	anims[9] = {1, 1, 0xffc09050u, box, false, 0};                    // the box carried or thrown
	anims[10] = {2, 3, 0xff907050u, body, false, 0};                  // pushing, and the death run
	anims[11] = {2, 4, 0xff806040u, body, false, 0};                  // idle
	anims[12] = {1, 1, 0xff909090u, spring, false, 0};                // the spring at rest
	anims[13] = {2, 2, 0xff707070u, {-40, -20, 40, 40}, false, 0};    // pressed
	anims[14] = {2, 2, 0xffb0b0b0u, spring, false, 0};                // released
	anims[15] = {3, 2, 0xffe06040u, body, false, 0};                  // hurt by the whip or a box
	anims[16] = {3, 2, 0xffe0a060u, box, false, 0};                   // the box hitting the chunk
	return MakeShapesSprite("data/2d/lv_scraptown/chunk.bsprite", anims);
}

SpriteAsset MakeShadowSprite()
{
	const SpriteBox body{-40, -60, 40, 20};
	return MakeShapesSprite("data/2d/lv03/shadow.bsprite",
		{
			{8, 2, 0xff201830u, body, true, 0}, // lunging: it roars on frame 2 and bites on frame 6
			{3, 4, 0xff302848u, body, true, 0}, // hovering
		});
}

SpriteAsset MakeSquirrelSprite()
{
	const SpriteBox body{-50, -90, 50, 0};
	return MakeShapesSprite("data/2d/lv_underwater/red_monster.bsprite",
		{
			{3, 4, 0xffc02020u, body, false, 0}, // idle
			{3, 4, 0xffb01818u, body, false, 0}, // idle, the other way
			{2, 3, 0xffff6060u, body, false, 0}, // flinching
			{3, 2, 0xffe03030u, body, false, 0}, // a slam
			{1, 1, 0xffc02020u, body, false, 0}, // (unused)
			{4, 2, 0xfff04040u, body, false, 0}, // the last slam
		});
}

std::vector<SpriteAsset> ChunkFamilySprites()
{
	return {MakeChunkSprite(), MakeShadowSprite(), MakeSquirrelSprite()};
}

PlayableLevelLayout ChunkArenaLayout()
{
	using namespace chunkarena;
	PlayableLevelLayout l;
	l.name = kName;
	l.levelType = 1;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = kStartX;
	l.background = true;
	l.bonuses = true;
	l.tint = 0xFFC0B0A0;
	return l;
}

std::vector<std::vector<int16_t>> ChunkLevelActors(const PlayableLevelLayout& l, int slots)
{
	if (l.name != chunkarena::kName)
		return {};
	auto actor = [slots](int classId, int id, int x, int y) {
		return ActorValues(slots, {{0, classId}, {1, id}, {2, x}, {3, y}, {4, 0}, {5, 0}, {6, 0}});
	};
	const int ground = l.groundTop;
	return {
		actor(35, 301, 14100, ground - 260), // the shadow hangs over the way in
		actor(36, 302, 14700, ground),       // the squirrel sits on it
		actor(25, chunkarena::kChunkId, 16500, ground),
	};
}

std::pair<std::string, std::string> ChunkArenaTriggerFile()
{
	using namespace chunkarena;
	using namespace triggertype;
	const std::vector<TriggerDef> triggers = {
		// The chunk wakes once a hero walks into its arena; its death ends the level.
		Trigger(BOSS, 15300, 1000, 15400, kGround, 1, {BossIdElement(kChunkId, true, 0, 0, false)}),
	};
	return {std::string("data/levels/") + kName + "/" + kName + "_trigger.xml", EncodeTriggers(triggers)};
}

bool WriteChunkFamilyAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const fs::path appDir = fs::path(dataDir).parent_path();
	for (const SpriteAsset& asset : ChunkFamilySprites())
		if (!WriteSpriteAsset(asset, appDir.string(), error))
			return false;
	const auto file = ChunkArenaTriggerFile();
	if (!WriteBytes((appDir / file.first).string(), std::vector<unsigned char>(file.second.begin(), file.second.end())))
	{
		error = "cannot write " + file.first;
		return false;
	}
	return true;
}

} // namespace bundle
