#include "FireCatAssets.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

// An animation whose frames are figures: a picture per frame, drawn around the frame's origin.
void AddFigureAnim(SpriteDef& sprite, AtlasBuilder& atlas, const AnimSpec& spec)
{
	const bool ownArt = spec.art.right > spec.art.left && spec.art.bottom > spec.art.top;
	const SpriteBox art = ownArt ? spec.art : spec.box;
	SpriteAnimDef anim;
	for (int f = 0; f < spec.frames; ++f)
	{
		const FigureDraw& figure = spec.figure;
		const int module = atlas.AddModule(sprite, 0, art.right - art.left, art.bottom - art.top,
			[figure, art, f](Canvas& canvas, int x, int y, int, int) { figure(canvas, x - art.left, y - art.top, f); });
		SpriteFrameDef frame;
		const int dx = f * spec.step;
		frame.fmodules.push_back({module, art.left + dx, art.top, 0});
		frame.rects.push_back({spec.box.left + dx, spec.box.top, spec.box.right + dx, spec.box.bottom});
		// The frame keeps the collision box as its bounds: what the game measures does not change
		// with the picture drawn around it.
		frame.box = frame.rects[0];
		sprite.frames.push_back(frame);
		anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, spec.ticks});
	}
	sprite.anims.push_back(anim);
}

} // namespace

SpriteAsset MakeShapesSprite(const std::string& path, const std::vector<AnimSpec>& anims)
{
	SpriteAsset asset;
	asset.path = path;
	SpriteDef& sprite = asset.sprite;
	const std::string picture = fs::path(path).replace_extension(".png").string();
	sprite.images = {fs::path(picture).filename().string()};
	AtlasBuilder atlas(1, 512);
	for (const AnimSpec& spec : anims)
	{
		if (spec.figure)
		{
			AddFigureAnim(sprite, atlas, spec);
			continue;
		}
		const bool ownArt = spec.art.right > spec.art.left && spec.art.bottom > spec.art.top;
		const SpriteBox art = ownArt ? spec.art : spec.box;
		const int w = art.right - art.left, h = art.bottom - art.top;
		const Argb colour = spec.colour;
		const bool disc = spec.disc;
		const int module = atlas.AddModule(sprite, 0, w, h, [colour, disc](Canvas& canvas, int x, int y, int cw, int ch) {
			if (disc)
				canvas.FillDisc(x + cw / 2.0, y + ch / 2.0, std::min(cw, ch) / 2.0, colour);
			else
			{
				canvas.FillRect(x, y, x + cw, y + ch, colour);
				// A darker band so motion and mirroring show.
				canvas.FillRect(x, y, x + cw / 4, y + ch, colour & 0xff7f7f7fu);
			}
		});
		SpriteAnimDef anim;
		for (int f = 0; f < spec.frames; ++f)
		{
			SpriteFrameDef frame;
			const int dx = f * spec.step;
			frame.fmodules.push_back({module, art.left + dx, art.top, 0});
			frame.rects.push_back({spec.box.left + dx, spec.box.top, spec.box.right + dx, spec.box.bottom});
			sprite.frames.push_back(frame);
			anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, spec.ticks});
		}
		sprite.anims.push_back(anim);
	}
	asset.images.emplace_back(picture, atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeFireCatSprite()
{
	const SpriteBox cat = kFireCatColBox;
	std::vector<AnimSpec> anims;
	for (int life = 0; life < 9; ++life) // going to heaven, paler with every life lost
		anims.push_back({3, 3, 0xffe0a040u + static_cast<Argb>(life * 0x000a0a10u), cat, false, 0});
	anims.push_back({3, 2, 0xffd02020u, cat, false, 4});  // 9 bite
	anims.push_back({3, 3, 0xffff6000u, cat, false, -4}); // 10 shooting
	anims.push_back({3, 2, 0xffff8000u, cat, false, 0});  // 11 throwing itself
	anims.push_back({2, 2, 0xffc06000u, cat, false, 0});  // 12 landing
	anims.push_back({2, 3, 0xffc08000u, cat, false, 0});  // 13 leaping away
	anims.push_back({2, 4, 0x80804020u, cat, false, 0});  // 14 sneaking, half seen
	anims.push_back({2, 5, 0xffe07020u, cat, false, 2});  // 15 aiming
	anims.push_back({1, 1, 0xff603020u, kFireCatPlatformColBox, false, 0}); // 16 the platform
	anims.push_back({4, 2, 0xffff4040u, cat, false, 3});  // 17 taunt
	anims.push_back({4, 2, 0xffff40a0u, cat, false, -3}); // 18 taunt
	anims.push_back({2, 2, 0xffe09020u, cat, false, 8});  // 19 running away
	return MakeShapesSprite("data/2d/lv03/fire_cat.bsprite", anims);
}

SpriteAsset MakeFireSprite()
{
	const SpriteBox fire = kFireColBox;
	const SpriteBox small{-10, -20, 10, 0};
	std::vector<AnimSpec> anims = {
		{4, 3, 0xffff5000u, fire, true, 0},   // 0 burst, line flame
		{4, 3, 0xffff8000u, fire, true, 0},   // 1 rolling flame
		{1, 1, 0xffff8000u, fire, true, 0},   // 2 (not used)
		{2, 4, 0xffa03000u, small, true, 0},  // 3 spout at rest
		{5, 3, 0xffffa000u, {-25, -80, 25, 0}, false, 0}, // 4 spout burst
		{3, 3, 0xffffc000u, fire, true, 0},   // 5 roll fire start
		{4, 3, 0xffffffa0u, fire, true, 0},   // 6 burning out
		{2, 2, 0xffff3000u, {-20, -32, 20, 8}, true, 0}, // 7 ball in flight
	};
	return MakeShapesSprite("data/2d/lv03/effect_fire.bsprite", anims);
}

SpriteAsset MakePillarSprite()
{
	const SpriteBox whole = kPillarColBox;
	std::vector<AnimSpec> anims = {
		{1, 1, 0xff808090u, whole, false, 0},
		{1, 1, 0xff807060u, {-40, -220, 40, 0}, false, 0},
		{1, 1, 0xff805040u, {-40, -140, 40, 0}, false, 0},
		{1, 1, 0xff503020u, {-40, -40, 40, 0}, false, 0},
	};
	return MakeShapesSprite("data/2d/lv03/pillar.bsprite", anims);
}

std::vector<std::vector<int16_t>> FireCatArenaActors(int groundTop, int slots)
{
	// Record slots: 0 class, 1 id, 2-3 position, 4 flags, 5 filter, 6 frame, 7 hit points, 15 depth,
	// 17 fire kind, 18-20 line range, step and roll speed.
	const int platformTop = groundTop - 400;
	return {
		ActorValues(slots, {{0, 53}, {1, 20}, {2, 250}, {3, groundTop}, {4, 0}, {5, 0}, {6, 0}, {7, 40}, {15, 1}}),
		ActorValues(slots, {{0, 56}, {1, 21}, {2, 1400}, {3, platformTop}, {4, 0}, {5, 0}, {6, 16}, {15, 1}}),
		// The cat's feet just above the slope of the platform's wedge (its top 15 below the platform),
		// so it settles on the platform.
		ActorValues(slots, {{0, 28}, {1, kPerchedFireCatId}, {2, 1400}, {3, platformTop + 10}, {4, 0}, {5, 0}, {6, 15}, {15, 2}}),
		// The fought cat waits high above the lair, where the camera never wakes it while the pillar
		// stands (it would perch on the ground and run off with the other); its boss trigger wakes
		// it once the pillar is down, and it sneaks from the hero's place.
		ActorValues(slots, {{0, 28}, {1, kFireCatId}, {2, kFireCatBossTriggerX + 200}, {3, 300}, {4, 0}, {5, 0}, {6, 14}, {15, 2}}),
		ActorValues(slots, {{0, 49}, {1, 23}, {2, 2000}, {3, groundTop}, {4, 0}, {5, 0}, {6, 3}, {15, 1}, {17, 0}}),
		// The line fire steps along the ground line toward its later points (positive roll speed),
		// which lie toward smaller x, so its span reaches 300 px that way: five flames back toward
		// the spout before it wraps to its start.
		ActorValues(slots, {{0, 49}, {1, 24}, {2, 2400}, {3, groundTop}, {4, 0}, {5, 0}, {6, 0}, {15, 1}, {17, 2},
			{18, -300}, {19, 60}, {20, 10}}),
	};
}

PhysicsShapeDef FireCatArenaLine(int width, int groundTop)
{
	return Polyline(4, {{width, groundTop}, {width / 2, groundTop}, {0, groundTop}});
}

std::vector<SpriteAsset> BundleFireCatSprites()
{
	return {MakeFireCatSprite(), MakeFireSprite(), MakePillarSprite()};
}

bool WriteFireCatAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : BundleFireCatSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
