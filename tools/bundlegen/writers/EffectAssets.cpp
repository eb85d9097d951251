#include "EffectAssets.h"

#include "ActorSpriteBuilder.h"
#include "BonusAssets.h"
#include "PlasmaShotAssets.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

std::string PictureOf(const std::string& spritePath)
{
	return fs::path(spritePath).replace_extension(".png").string();
}

Argb Shade(Argb colour, int step)
{
	auto channel = [step](Argb c, int shift) {
		const int v = static_cast<int>((c >> shift) & 0xFF) - step * 28;
		return static_cast<Argb>(v < 40 ? 40 : v) << shift;
	};
	return (colour & 0xFF000000u) | channel(colour, 16) | channel(colour, 8) | channel(colour, 0);
}

} // namespace

SpriteAsset MakeEffectSprite(const std::string& path, int anims, int frames, int size, Argb colour, int ticks)
{
	SpriteAsset asset;
	asset.path = path;
	SpriteDef& sprite = asset.sprite;
	sprite.images = {fs::path(PictureOf(path)).filename().string()};
	AtlasBuilder atlas(1, 256);
	for (int a = 0; a < anims; ++a)
	{
		SpriteAnimDef anim;
		const Argb c = Shade(colour, a % 4);
		for (int f = 0; f < frames; ++f)
		{
			const int s = size * (f + 2) / (frames + 1);
			const bool ring = (f % 2) == 1;
			const int module = atlas.AddModule(sprite, 0, s, s, [c, ring](Canvas& canvas, int x, int y, int w, int h) {
				const double r = w / 2.0;
				if (ring)
					canvas.FillRing(x + r, y + h / 2.0, r * 0.55, r, c);
				else
					canvas.FillDisc(x + r, y + h / 2.0, r, c);
			});
			SpriteFrameDef frame;
			frame.fmodules.push_back({module, -s / 2, -s / 2, 0});
			frame.rects.push_back({-s / 2, -s / 2, s / 2, s / 2});
			sprite.frames.push_back(frame);
			anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, ticks});
		}
		sprite.anims.push_back(anim);
	}
	asset.images.emplace_back(PictureOf(path), atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

namespace
{

// One picture stretched over width x height sprite units from the origin down and right.
SpriteAsset StretchedPictureSprite(const std::string& path, int width, int height, Canvas canvas)
{
	SpriteAsset asset;
	asset.path = path;
	SpriteDef& sprite = asset.sprite;
	sprite.images = {fs::path(PictureOf(path)).filename().string()};
	SpriteModuleDef module;
	module.sizeX = width;
	module.sizeY = height;
	module.uLeft = 0.5f / static_cast<float>(canvas.Width());
	module.vTop = 0.5f / static_cast<float>(canvas.Height());
	module.uRight = (canvas.Width() - 0.5f) / static_cast<float>(canvas.Width());
	module.vBottom = (canvas.Height() - 0.5f) / static_cast<float>(canvas.Height());
	sprite.modules.push_back(module);
	SpriteFrameDef frame;
	frame.fmodules.push_back({0, 0, 0, 0});
	sprite.frames.push_back(frame);
	sprite.anims.push_back({{{0, 1}}, u""});
	asset.images.emplace_back(PictureOf(path), std::move(canvas));
	FitFrameBoxes(sprite);
	return asset;
}

// A small pseudo-random sequence, so the pictures come out the same every time.
struct Dice
{
	std::uint32_t state;
	double Next()
	{
		state = state * 1664525u + 1013904223u;
		return (state >> 8) / 16777216.0;
	}
};

} // namespace

SpriteAsset MakeBackdropSprite(const std::string& path, int width, int height, Argb sky, Argb ground)
{
	Canvas canvas(128, 64);
	canvas.FillRect(0, 0, 128, 64, sky);
	// Hills along the bottom and a band of lighter sky, so the sway and parallax show.
	canvas.FillRect(0, 16, 128, 20, Shade(sky, -2));
	for (int i = 0; i < 4; ++i)
		canvas.FillDisc(16.0 + 32.0 * i, 64.0, 18.0, ground);
	return StretchedPictureSprite(path, width, height, std::move(canvas));
}

SpriteAsset MakeFarBackgroundSprite(const std::string& path, int width, int height, Argb sky, Argb ground)
{
	SpriteAsset asset = MakeBackdropSprite(path, width, height, sky, ground);
	SpriteDef& sprite = asset.sprite;
	sprite.frames.push_back(SpriteFrameDef());
	sprite.frames.back().box = {-1, -1, 1, 1};
	sprite.anims[0] = {{{static_cast<int>(sprite.frames.size()) - 1, 1}}, u""};
	return asset;
}

SpriteAsset MakeSpaceBackdropSprite()
{
	// The race's backdrop streaks a thin band of rows of this picture past the hero: every row is
	// a run of nebula colours with stars in it, so the tunnel rushes by in blue, violet and teal.
	Canvas canvas(256, 64);
	Dice dice{12345u};
	const Argb deep = 0xFF0C1030, violet = 0xFF3A1C5A, teal = 0xFF104A5A, blue = 0xFF1C2C70;
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 256; ++x)
		{
			const double t = x / 256.0 * 2.0 * 3.14159265358979;
			const double a = 0.5 + 0.5 * std::sin(3 * t + y * 0.21), b = 0.5 + 0.5 * std::sin(5 * t - y * 0.13 + 1.0);
			const Argb base = Mix(Mix(deep, violet, a * a), Mix(blue, teal, b), 0.45 * b);
			canvas.FillRect(x, y, x + 1, y + 1, base);
		}
	for (int i = 0; i < 260; ++i)
	{
		const int x = static_cast<int>(dice.Next() * 256), y = static_cast<int>(dice.Next() * 64);
		const double bright = dice.Next();
		canvas.FillRect(x, y, x + 1, y + 1, Mix(0xFFB0C0FF, 0xFFFFFFFF, bright));
	}
	return StretchedPictureSprite("data/2d/lv02/bg_space.bsprite", 1280, 720, std::move(canvas));
}

SpriteAsset MakeLightningSprite()
{
	// Six bolts in three pairs, white (the sky's flashes colour them), each a jagged stroke with a
	// glow around it, its middle on the origin; the second bolt of a pair forks off the first.
	SpriteAsset asset;
	asset.path = "data/2d/lv_thron/effect_lightening.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {fs::path(PictureOf(asset.path)).filename().string()};
	AtlasBuilder atlas(1, 512);
	const int w = 160, h = 420;
	for (int bolt = 0; bolt < 6; ++bolt)
	{
		Dice dice{static_cast<std::uint32_t>(977 + 131 * (bolt / 2))};
		// The pair's main stroke, then the second bolt's fork from its middle.
		std::vector<std::pair<double, double>> points;
		double px = 0.0;
		for (int i = 0; i <= 8; ++i)
		{
			points.emplace_back(px, -h / 2.0 + 8 + i * (h - 16) / 8.0);
			px = std::max(-w / 2.0 + 14, std::min(w / 2.0 - 14, px + (dice.Next() - 0.5) * 70));
		}
		if (bolt % 2 == 1)
		{
			std::vector<std::pair<double, double>> fork(points.begin(), points.begin() + 5);
			double fx = fork.back().first;
			for (int i = 1; i <= 4; ++i)
			{
				fx = std::max(-w / 2.0 + 14, std::min(w / 2.0 - 14, fx + 18 + dice.Next() * 14));
				fork.emplace_back(fx, fork.back().second + (h - 16) / 8.0);
			}
			points = fork;
		}
		const int module = atlas.AddModule(sprite, 0, w, h, [points, w, h](Canvas& c, int x, int y, int, int) {
			const double ox = x + w / 2.0, oy = y + h / 2.0;
			for (const auto& pass : {std::make_pair(14.0, 0x40FFFFFFu), std::make_pair(7.0, 0x80FFFFFFu), std::make_pair(3.0, 0xFFFFFFFFu)})
				for (size_t i = 0; i + 1 < points.size(); ++i)
					FillLine(c, ox + points[i].first, oy + points[i].second, ox + points[i + 1].first,
						oy + points[i + 1].second, pass.first, pass.second);
		});
		SpriteFrameDef frame;
		frame.fmodules.push_back({module, -w / 2, -h / 2, 0});
		frame.rects.push_back({-w / 2, -h / 2, w / 2, h / 2});
		sprite.frames.push_back(frame);
		sprite.anims.push_back({{{bolt, 1}}, u""});
	}
	asset.images.emplace_back(PictureOf(asset.path), atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}


std::vector<SpriteAsset> BundleEffectSprites()
{
	std::vector<SpriteAsset> all;
	// Effects (their kinds' sprite files and the animations they play).
	all.push_back(MakeEffectSprite("data/2d/lv_common/effect_smoke.bsprite", 1, 6, 48, 0xE0C8C8C8));
	all.push_back(MakeEffectSprite("data/2d/lv_common/effect_dust.bsprite", 1, 5, 36, 0xD0B09070));
	all.push_back(MakeEffectSprite("data/2d/lv_common/effect_die.bsprite", 1, 6, 64, 0xF0FFF0A0));
	all.push_back(MakeEffectSprite("data/2d/lv_common/effect_bomb.bsprite", 1, 8, 96, 0xFFFF8020));
	all.push_back(MakeEffectSprite("data/2d/lv_common/effect_bullet.bsprite", 1, 4, 28, 0xFFFFE060));
	all.push_back(MakeEffectSprite("data/2d/lv_common/effect_whip.bsprite", 1, 4, 40, 0xFFFFFFA0));
	all.push_back(MakePlasmaShotSprite()); // the hero's plasma bolt: its modules give its reach
	all.push_back(MakeBonusSprite()); // the bonuses and the pick-up sparkle
	all.push_back(MakeEffectSprite("data/2d/lv03/effect_snowman.bsprite", 2, 4, 40, 0xFFE0F0FF));
	all.push_back(MakeEffectSprite("data/2d/lv_scraptown/tyres.bsprite", 1, 4, 40, 0xFF303030));
	all.push_back(MakeEffectSprite("data/2d/lv_underwater/bubble.bsprite", 1, 1, 24, 0xA0C0F0FF));
	// Foregrounds named by the level script.
	all.push_back(MakeEffectSprite("data/2d/lv_scraptown/cloud.bsprite", 2, 1, 160, 0xC0F0F0F8, 8));
	all.push_back(MakeEffectSprite("data/2d/lv03/lava_bubble.bsprite", 3, 3, 40, 0xFFFF6010, 4));
	all.push_back(MakeEffectSprite("data/2d/lv03/smoke.bsprite", 1, 2, 200, 0x80505050, 8));
	// Far backgrounds of the level table. Each is drawn from the canvas's left edge; the parallax
	// ones are at least as wide as the canvas, and the swaying sky as wide and the sway's 20 units
	// each way more, so that every edge of the view stays covered.
	all.push_back(MakeFarBackgroundSprite("data/2d/lv02/bg_sky.bsprite", 1320, 760, 0xFF5078B0, 0xFF405030));
	all.push_back(MakeFarBackgroundSprite("data/2d/lv_scraptown/bg.bsprite", 1800, 720, 0xFF8090A8, 0xFF5A4A40));
	all.push_back(MakeFarBackgroundSprite("data/2d/lv03/bg.bsprite", 1600, 720, 0xFF401810, 0xFF802010));
	// The thorn level's sky: the thorn backdrop's picture, as a far background.
	all.push_back(MakeFarBackgroundSprite("data/2d/lv_thron/bg.bsprite", 1280, 720, 0xFF100820, 0xFF301040));
	// The flying cow (animation 4 crosses the screen; 0 falling and 5 shaking are the ending
	// scene's), the lightning bolts, the backdrops.
	all.push_back(MakeEffectSprite("data/2d/cow.bsprite", 6, 4, 120, 0xFFF8F8F8, 6));
	all.push_back(MakeLightningSprite());
	all.push_back(MakeSpaceBackdropSprite());
	SpriteAsset thorn = MakeBackdropSprite("data/2d/lv_thron/effect_lightening0.bsprite", 1280, 720, 0xFF100820, 0xFF301040);
	// Four animations of the one picture: the backdrop picks one per node.
	for (int a = 1; a < 4; ++a)
		thorn.sprite.anims.push_back({{{0, 1}}, u""});
	all.push_back(thorn);
	return all;
}

std::vector<unsigned char> EncodeTga(const Canvas& canvas)
{
	const int w = canvas.Width(), h = canvas.Height();
	std::vector<unsigned char> out(18, 0);
	out[2] = 2; // uncompressed true colour
	out[12] = static_cast<unsigned char>(w & 0xFF);
	out[13] = static_cast<unsigned char>(w >> 8);
	out[14] = static_cast<unsigned char>(h & 0xFF);
	out[15] = static_cast<unsigned char>(h >> 8);
	out[16] = 32;
	out[17] = 0x28; // 8 alpha bits, rows from the top
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			const Argb p = canvas.Pixel(x, y);
			out.push_back(static_cast<unsigned char>(p & 0xFF));
			out.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
			out.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
			out.push_back(static_cast<unsigned char>(p >> 24));
		}
	return out;
}

Canvas MakeBungeeWaterPicture()
{
	Canvas c(64, 64);
	c.FillRect(0, 0, 64, 64, 0xFF1850A0);
	for (int y = 8; y < 64; y += 16)
		c.FillRect(0, y, 64, y + 3, 0xFF4080D0);
	return c;
}

bool WriteEffectAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : BundleEffectSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	if (!WriteBytes((fs::path(appDir) / kBungeeWaterTexture).string(), EncodeTga(MakeBungeeWaterPicture())))
	{
		error = std::string("cannot write ") + kBungeeWaterTexture;
		return false;
	}
	return true;
}

} // namespace bundle
