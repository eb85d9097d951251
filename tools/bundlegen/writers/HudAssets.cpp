#include "HudAssets.h"

#include "BungeeAssets.h"

#include "EffectAssets.h"
#include "PixelFont.h"
#include "PngWriter.h"

#include <cmath>
#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr double kPi = 3.14159265358979;

// Text in the pixel font centred on x, its top at y.
void TextAt(Canvas& c, int x, int y, int scale, const std::u32string& text, Argb colour)
{
	c.DrawText(x - (Canvas::TextWidth(scale, text) - scale) / 2, y, scale, text, colour);
}

// A frame of one module centred on the position, shown for `ticks`.
int CentredFrame(SpriteDef& sprite, int module, int w, int h)
{
	SpriteFrameDef frame;
	frame.fmodules.push_back({module, -w / 2, -h / 2, 0});
	sprite.frames.push_back(frame);
	return static_cast<int>(sprite.frames.size()) - 1;
}

SpriteAsset NewAsset(const std::string& path)
{
	SpriteAsset asset;
	asset.path = path;
	asset.sprite.images = {fs::path(path).replace_extension(".png").filename().string()};
	return asset;
}

void Finish(SpriteAsset& asset, AtlasBuilder& atlas)
{
	asset.images.emplace_back(fs::path(asset.path).replace_extension(".png").string(), atlas.Build(asset.sprite));
	FitFrameBoxes(asset.sprite);
}

// The hero's head and body as a green worm bent by `phase`.
void PaintWorm(Canvas& c, int x, int y, int w, int h, double phase)
{
	const int segments = 7;
	for (int i = 0; i < segments; ++i)
	{
		const double t = static_cast<double>(i) / (segments - 1);
		const double cx = x + w * (0.2 + 0.6 * t);
		const double cy = y + h * 0.55 + std::sin(phase + t * kPi * 1.5) * h * 0.12;
		c.FillDisc(cx, cy, h * (0.13 - 0.03 * t), i % 2 ? 0xFF58B040 : 0xFF70D050);
	}
	const double hx = x + w * 0.82, hy = y + h * 0.45 + std::sin(phase + kPi * 1.5) * h * 0.12;
	c.FillDisc(hx, hy, h * 0.17, 0xFF80E060);
	c.FillDisc(hx + h * 0.06, hy - h * 0.05, h * 0.05, 0xFFFFFFFF);
	c.FillDisc(hx + h * 0.075, hy - h * 0.05, h * 0.025, 0xFF101010);
}

} // namespace

void AddHintButtonFrames(SpriteDef& sprite, AtlasBuilder& atlas)
{
	// The pad sprite is laid out on the 480 x 320 screen, which the design screen shows 2.25
	// times larger from x = 100: the 40-pixel touch square at (373, 12) is 18 units at (121, 5).
	const int size = 18, x = 121, y = 5;
	const int modules[2] = {
		atlas.AddModule(sprite, 0, size, size, [](Canvas& c, int px, int py, int w, int h) {
			c.FillDisc(px + w / 2.0, py + h / 2.0, w / 2.0, 0xD0203048);
			c.FillRing(px + w / 2.0, py + h / 2.0, w / 2.0 - 3, w / 2.0, 0xFFFFD040);
			TextAt(c, px + w / 2, py + h / 2 - 7, 2, U"?", 0xFFFFFFFF);
		}),
		atlas.AddModule(sprite, 0, size, size, [](Canvas& c, int px, int py, int w, int h) {
			c.FillDisc(px + w / 2.0, py + h / 2.0, w / 2.0, 0xF0FFD040);
			TextAt(c, px + w / 2, py + h / 2 - 7, 2, U"?", 0xFF203048);
		}),
	};
	const int frames[2] = {hintframe::BUTTON, hintframe::BUTTON_PRESSED};
	for (int i = 0; i < 2; ++i)
	{
		if (static_cast<int>(sprite.frames.size()) <= frames[i])
			sprite.frames.resize(frames[i] + 1);
		sprite.frames[frames[i]].fmodules = {{modules[i], x, y, 0}};
		sprite.frames[frames[i]].desc = Utf16(i ? "hint pressed" : "hint");
	}
}

SpriteAsset MakeLoadingHeroSprite()
{
	SpriteAsset asset = NewAsset("data/2d/loading_screen.bsprite");
	AtlasBuilder atlas(1, 1024);
	SpriteAnimDef anim;
	const int w = 320, h = 160;
	for (int f = 0; f < 3; ++f)
	{
		const double phase = f * kPi / 1.5;
		const int module = atlas.AddModule(asset.sprite, 0, w, h, [phase](Canvas& c, int x, int y, int cw, int ch) {
			PaintWorm(c, x, y, cw, ch, phase);
		});
		anim.aframes.push_back({CentredFrame(asset.sprite, module, w, h), 1});
	}
	asset.sprite.anims.push_back(anim);
	Finish(asset, atlas);
	return asset;
}

SpriteAsset MakeDeathSprite()
{
	SpriteAsset asset = NewAsset("data/2d/die.bsprite");
	AtlasBuilder atlas(1, 1024);
	// 0: a growing burst; 1: pieces flying apart; 2: fading sparks.
	for (int a = 0; a < 3; ++a)
	{
		SpriteAnimDef anim;
		for (int f = 0; f < 4; ++f)
		{
			const int s = 120 + 40 * f + 60 * a;
			const int module = atlas.AddModule(asset.sprite, 0, s, s, [a, f](Canvas& c, int x, int y, int w, int h) {
				const double cx = x + w / 2.0, cy = y + h / 2.0, r = w / 2.0;
				if (a == 0)
				{
					c.FillDisc(cx, cy, r * (0.5 + 0.12 * f), 0xFFFFF0C0);
					c.FillRing(cx, cy, r * 0.75, r, 0xC0FF8020);
					return;
				}
				const int pieces = a == 1 ? 8 : 14;
				for (int i = 0; i < pieces; ++i)
				{
					const double ang = i * 2 * kPi / pieces + f * 0.2;
					const double d = r * (0.3 + 0.15 * f);
					c.FillDisc(cx + std::cos(ang) * d, cy + std::sin(ang) * d, a == 1 ? r * 0.14 : r * 0.05,
						a == 1 ? 0xFF58B040 : 0xC0FFE060);
				}
			});
			anim.aframes.push_back({CentredFrame(asset.sprite, module, s, s), 2});
		}
		asset.sprite.anims.push_back(anim);
	}
	Finish(asset, atlas);
	return asset;
}

std::vector<SpriteAsset> BundleHudSprites()
{
	// The ending's "complete" picture is the summary screen's (MenuAssets).
	std::vector<SpriteAsset> all = {MakeLoadingHeroSprite(), MakeDeathSprite()};
	// The loading spinner: a ring of growing dots going round.
	all.push_back(MakeEffectSprite("data/2d/new_loading_b.bsprite", 1, 8, 48, 0xFF40A0FF, 1));
	// The bungee duel: the hero's rope pictures 13 to 22 and its hit 24, the rival 16 to 25.
	// They are the rope hero's and the rival's own sprites.
	all.push_back(MakeBungeeHeroSprite());
	all.push_back(MakeBungeeRivalSprite());
	return all;
}

bool WriteHudAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : BundleHudSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
