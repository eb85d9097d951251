#include "EffectAssets.h"

#include "BonusAssets.h"
#include "PlasmaShotAssets.h"
#include "WavWriter.h"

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

SpriteAsset MakeBackdropSprite(const std::string& path, int width, int height, Argb sky, Argb ground)
{
	SpriteAsset asset;
	asset.path = path;
	SpriteDef& sprite = asset.sprite;
	sprite.images = {fs::path(PictureOf(path)).filename().string()};
	Canvas canvas(128, 64);
	canvas.FillRect(0, 0, 128, 64, sky);
	// Hills along the bottom and a band of lighter sky, so the sway and parallax show.
	canvas.FillRect(0, 16, 128, 20, Shade(sky, -2));
	for (int i = 0; i < 4; ++i)
		canvas.FillDisc(16.0 + 32.0 * i, 64.0, 18.0, ground);
	SpriteModuleDef module;
	module.sizeX = width;
	module.sizeY = height;
	module.uLeft = module.vTop = 0.5f / 128.0f;
	module.uRight = 127.5f / 128.0f;
	module.vBottom = 63.5f / 64.0f;
	sprite.modules.push_back(module);
	SpriteFrameDef frame;
	frame.fmodules.push_back({0, 0, 0, 0});
	sprite.frames.push_back(frame);
	sprite.anims.push_back({{{0, 1}}, u""});
	asset.images.emplace_back(PictureOf(path), canvas);
	FitFrameBoxes(sprite);
	return asset;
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
	// Far backgrounds of the level table.
	all.push_back(MakeFarBackgroundSprite("data/2d/lv02/bg_sky.bsprite", 1160, 760, 0xFF5078B0, 0xFF405030));
	all.push_back(MakeFarBackgroundSprite("data/2d/lv_scraptown/bg.bsprite", 1800, 720, 0xFF8090A8, 0xFF5A4A40));
	all.push_back(MakeFarBackgroundSprite("data/2d/lv03/bg.bsprite", 1600, 720, 0xFF401810, 0xFF802010));
	// The thorn level's sky: the thorn backdrop's picture, as a far background.
	all.push_back(MakeFarBackgroundSprite("data/2d/lv_thron/bg.bsprite", 1280, 720, 0xFF100820, 0xFF301040));
	// The flying cow (animation 4 crosses the screen; 0 falling and 5 shaking are the ending
	// scene's), the lightning bolts, the backdrops.
	all.push_back(MakeEffectSprite("data/2d/cow.bsprite", 6, 4, 120, 0xFFF8F8F8, 6));
	all.push_back(MakeEffectSprite("data/2d/lv_thron/effect_lightening.bsprite", 6, 1, 200, 0xFFFFFFFF));
	all.push_back(MakeBackdropSprite("data/2d/lv02/bg_space.bsprite", 1280, 720, 0xFF080818, 0xFF202040));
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
