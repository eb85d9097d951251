#include "BossFamilyAssets.h"

#include "FireCatAssets.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

SpriteAsset MakeRavenSprite()
{
	const SpriteBox bird{-24, -20, 24, 12};
	const SpriteBox feather{-4, -6, 4, 6};
	std::vector<AnimSpec> anims(kRavenAnimCount, AnimSpec{1, 1, 0xff202020u, bird, false, 0});
	anims[0] = {3, 2, 0xff303040u, bird, false, -2}; // wind-up before a dive
	anims[1] = {2, 2, 0xff101018u, bird, false, 0};  // diving
	anims[2] = {2, 3, 0xff202028u, bird, false, 0};  // flying
	anims[3] = {2, 2, 0xff402020u, bird, false, 0};  // pecking
	anims[4] = {3, 2, 0xffa04040u, bird, false, 0};  // hurt
	anims[10] = {2, 4, 0xff505058u, feather, true, 0};
	anims[11] = {2, 3, 0xff606060u, bird, false, 0}; // falling dead
	return MakeShapesSprite("data/2d/lv_scraptown/bird.bsprite", anims);
}

SpriteAsset MakeZazudedSprite()
{
	const SpriteBox raven{-40, -40, 40, 30};
	const SpriteBox hook{-8, -8, 8, 8};
	std::vector<AnimSpec> anims(kZazudedAnimCount, AnimSpec{1, 1, 0xff302840u, raven, false, 0});
	anims[0] = {3, 3, 0xff302850u, raven, false, 0};  // aiming, diagonal
	anims[1] = {3, 2, 0xff6040a0u, raven, false, 0};  // firing
	anims[3] = {2, 4, 0xffa0a020u, raven, false, 0};  // stunned
	anims[4] = {2, 2, 0xff8040c0u, raven, false, 0};  // fleeing
	anims[5] = {3, 3, 0xff504060u, raven, false, 0};  // thrown away
	anims[6] = {2, 2, 0xffc0c0d0u, hook, true, 0};    // a hook
	anims[7] = {3, 3, 0xff382860u, raven, false, 0};  // aiming, flat
	anims[9] = {3, 3, 0xff282070u, raven, false, 0};  // aiming, steep
	anims[11] = {3, 2, 0xff7048b0u, raven, false, 0}; // firing, steep
	anims[12] = {3, 2, 0xff403070u, raven, false, 0}; // turning
	return MakeShapesSprite("data/2d/lv02/zazuded.bsprite", anims);
}

SpriteAsset MakeSnowmanSprite()
{
	const SpriteBox body{-40, -120, 40, 0};
	return MakeShapesSprite("data/2d/lv03/snowman.bsprite",
		{
			{2, 4, 0xfff0f0ffu, body, false, 0},               // standing
			{3, 2, 0xffffe0e0u, body, false, 0},               // throwing
			{4, 2, 0xffd0d0e0u, {-40, -60, 40, 0}, false, 0},  // sinking
			{4, 2, 0xffe0e0f0u, {-40, -90, 40, 0}, false, 0},  // rising
			{3, 3, 0xffa0a0c0u, body, false, 0},               // dying
			{2, 2, 0xffff6020u, {-16, -16, 16, 16}, true, 0},  // a fire ball
		});
}

SpriteAsset MakeGemSprite()
{
	const SpriteBox gem{-100, -60, 100, 20};
	return MakeShapesSprite("data/2d/lv03/gem.bsprite",
		{
			{1, 1, 0xff40e0c0u, gem, false, 0}, // standing
			{1, 1, 0xff40c0e0u, gem, false, 0}, // a lift
			{4, 2, 0xff60ffe0u, gem, false, 0}, // rolling
		});
}

SpriteAsset MakeConveyBeltSprite()
{
	// Picture 0 skins the belt: across it (u) the band from its top edge to its bottom, down it
	// (v) one slice of the belt's length with one cleat, so the cleats run along the moving belt.
	// Frames 0 to 3 are the scrap pieces, on picture 1.
	std::vector<AnimSpec> anims;
	for (int i = 0; i < kConveyStuffFrames; ++i)
		anims.push_back({1, 1, 0xff807060u + static_cast<Argb>(i * 0x00101008u), {-16, -16, 16, 16}, i % 2 == 0, 0});
	SpriteAsset asset = MakeShapesSprite("data/2d/lv_scraptown/conveybelt.bsprite", anims);
	for (SpriteModuleDef& module : asset.sprite.modules)
		module.image = 1;
	asset.sprite.images.insert(asset.sprite.images.begin(), "conveybelt_band.png");
	Canvas band(64, 32);
	band.FillRect(0, 0, 64, 32, 0xFF2C2C30);
	band.FillRect(0, 0, 5, 32, 0xFF9098A0);   // the top edge, lit
	band.FillRect(5, 0, 8, 32, 0xFF50545A);
	band.FillRect(56, 0, 64, 32, 0xFF18181C); // the bottom edge, in shadow
	band.FillRect(8, 0, 56, 6, 0xFF5A5E66);   // the cleat
	band.FillRect(8, 6, 56, 8, 0xFF1E1E22);
	asset.images.insert(asset.images.begin(), {"data/2d/lv_scraptown/conveybelt_band.png", band});
	return asset;
}

std::vector<std::vector<int16_t>> BossLevelActors(const PlayableLevelLayout& l, int slots)
{
	// Record slots: 0 class, 1 id, 2-3 position, 4 flags, 5 filter, 6 frame, 12 the raven's peck,
	// 13-14 the gem's kind and range.
	auto actor = [slots](int classId, int id, int x, int y, std::vector<std::pair<int, int>> more) {
		std::vector<std::pair<int, int>> values = {{0, classId}, {1, id}, {2, x}, {3, y}, {4, 0}, {5, 0}, {6, 0}};
		values.insert(values.end(), more.begin(), more.end());
		return ActorValues(slots, values);
	};
	const int ground = l.groundTop;
	if (l.name == "zazuded")
		return {actor(26, 200, l.width / 2, ground - 400, {})};
	if (l.name == "scrapTown")
		return {
			actor(14, 201, 2600, ground - 500, {{12, 1}}),
			actor(14, 202, 4000, ground - 450, {{12, 0}}),
			actor(14, 203, 8000, ground - 550, {{12, 0}}),
			actor(27, 204, 7000, 2000, {}),
		};
	if (l.name == "inferno_2")
		return {
			actor(47, 210, 1800, ground, {{13, 1}, {14, 300}}),
			actor(47, 211, 2300, ground, {{13, 1}, {14, 300}}),
			actor(47, 212, 3000, ground, {{13, 2}, {14, 250}}),
			actor(47, 213, 3600, ground, {{13, 4}, {14, 0}}),
			// The arena: the snowman rises between 280 and 1400, its gem waits for its death.
			actor(30, 214, 900, ground, {}),
			actor(47, 215, 900, ground, {{13, 3}, {14, 0}}),
		};
	return {};
}

std::vector<SpriteAsset> BossFamilySprites()
{
	return {MakeRavenSprite(), MakeZazudedSprite(), MakeSnowmanSprite(), MakeGemSprite(), MakeConveyBeltSprite()};
}

bool WriteBossFamilyAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : BossFamilySprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
