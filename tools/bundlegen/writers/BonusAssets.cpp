/*
 * Draws the pick-up, checkpoint and trophy sprites in code, with no picture files as input. The
 * painters at the top fill one atlas cell each, given its top-left corner, its size and a frame
 * number or state. The three Make functions share one course: add a cell per picture to an atlas,
 * wrap it in a frame, list the frames in animations, then build the atlas picture and fit the
 * frame boxes. Animations and frames are found by their index, so the order of the loops is part
 * of the result. WriteLifeSprites writes the checkpoint and trophy sprites to disk, while the
 * bonus sprite is only made here.
 */
#include "BonusAssets.h"

#include "JapaneseFont.h"

#include <cmath>
#include <filesystem>
#include <functional>

namespace bundle
{

namespace
{

using Painter = std::function<void(Canvas&, int x, int y, int size, int frame)>;

// An atom: a nucleus and three orbits, turning a little from frame to frame.
void PaintAtom(Canvas& c, int x, int y, int s, int frame)
{
	const double cx = x + s / 2.0, cy = y + s / 2.0;
	for (int k = 0; k < 3; ++k)
	{
		// An ellipse looks the same after half a turn, so steps of 60 degrees spread the three
		// orbits evenly. Frame 1 adds 15 degrees to each.
		const double a = (k * 60.0 + frame * 15.0) * 3.14159265 / 180.0;
		for (int t = 0; t < 72; ++t)
		{
			const double u = t * 2.0 * 3.14159265 / 72.0;
			const double ex = std::cos(u) * s * 0.45, ey = std::sin(u) * s * 0.16;
			// Each orbit is 72 small discs: a point of a flat ellipse, 21.6 by 7.7 pixels in a 48
			// pixel cell, turned by the orbit's angle about the nucleus.
			c.FillDisc(cx + ex * std::cos(a) - ey * std::sin(a), cy + ex * std::sin(a) + ey * std::cos(a), 1.4, 0xFF60E0FF);
		}
	}
	// Drawn last so that the nucleus covers the orbits where they cross it.
	c.FillDisc(cx, cy, s * 0.14, 0xFFFFF060);
}

void PaintHeart(Canvas& c, int x, int y, int s, Argb colour)
{
	const double r = s * 0.22;
	c.FillDisc(x + s * 0.3, y + s * 0.36, r, colour);
	c.FillDisc(x + s * 0.7, y + s * 0.36, r, colour);
	// The triangle's top edge lies below the centres of the two lobes, so the shapes overlap and
	// leave no gap.
	c.FillTriangle(x + s * 0.1, y + s * 0.44, x + s * 0.9, y + s * 0.44, x + s * 0.5, y + s * 0.9, colour);
}

void PaintLife(Canvas& c, int x, int y, int s, int frame)
{
	PaintHeart(c, x, y, s, frame ? 0xFFFF5070 : 0xFFE02848);
	c.DrawText(x + (s - Canvas::TextWidth(2, U"1UP")) / 2, y + s / 2 - 8, 2, U"1UP", 0xFFFFFFFF);
}

void PaintHealth(Canvas& c, int x, int y, int s, int frame)
{
	c.FillRect(x + 4, y + 8, x + s - 4, y + s - 4, 0xFFF4F4F4);
	c.FillRect(x + 4, y + 8, x + s - 4, y + 12, 0xFFB0B0B0);
	const Argb red = frame ? 0xFFFF4040 : 0xFFD02020;
	c.FillRect(x + s / 2 - 5, y + 14, x + s / 2 + 5, y + s - 8, red);
	// The cross bar sits 2 pixels below the cell's middle because the box starts 8 pixels down: in
	// a 48 pixel cell the box spans 8 to 44, and its middle, 26, is that of the bar, 21 to 31.
	c.FillRect(x + 12, y + s / 2 - 3, x + s - 12, y + s / 2 + 7, red);
}

void PaintGun(Canvas& c, int x, int y, int s, int frame)
{
	c.FillRect(x + 6, y + 14, x + s - 6, y + s - 6, 0xFF5A6A3A);
	c.FillRect(x + 6, y + 14, x + s - 6, y + 19, 0xFF7A8A4A);
	for (int k = 0; k < 4; ++k)
	{
		const int bx = x + 10 + k * 8;
		// The rounds rise one pixel in frame 1. They reach down to y + 16, past the box's top edge
		// at y + 14, so they stay joined to it in both frames.
		c.FillRect(bx, y + 4 - frame, bx + 5, y + 16, 0xFFE0B040);
		c.FillDisc(bx + 2.5, y + 4.0 - frame, 2.5, 0xFFF0D070);
	}
	c.DrawText(x + (s - Canvas::TextWidth(2, U"AMMO")) / 2, y + s - 20, 2, U"AMMO", 0xFFFFFFFF);
}

void PaintPlasma(Canvas& c, int x, int y, int s, int frame)
{
	const double cx = x + s / 2.0, cy = y + s / 2.0;
	// The halo's colour has an alpha of 0x60, so it is translucent; its radius pulses while the
	// core keeps its size.
	c.FillDisc(cx, cy, s * (frame ? 0.46 : 0.42), 0x6060A0FF);
	c.FillDisc(cx, cy, s * 0.3, 0xFF60B0FF);
	c.FillDisc(cx - 4, cy - 4, s * 0.12, 0xFFE0F4FF);
}

void PaintNothing(Canvas& c, int x, int y, int s, int frame)
{
	c.FillDisc(x + s / 2.0, y + s / 2.0, s * 0.44, frame ? 0xFFB070E0 : 0xFF9050C0);
	c.DrawText(x + (s - Canvas::TextWidth(4, U"?")) / 2, y + s / 2 - 18, 4, U"?", 0xFFFFFFFF);
}

void PaintSparkle(Canvas& c, int x, int y, int s, int frame)
{
	const double cx = x + s / 2.0, cy = y + s / 2.0, r = s * (0.2 + 0.1 * frame);
	c.FillTriangle(cx - r * 0.25, cy, cx + r * 0.25, cy, cx, cy - r * 2, 0xFFFFFFA0);
	c.FillTriangle(cx - r * 0.25, cy, cx + r * 0.25, cy, cx, cy + r * 2, 0xFFFFFFA0);
	c.FillTriangle(cx, cy - r * 0.25, cx, cy + r * 0.25, cx - r * 2, cy, 0xFFFFFFA0);
	c.FillTriangle(cx, cy - r * 0.25, cx, cy + r * 0.25, cx + r * 2, cy, 0xFFFFFFA0);
	c.FillDisc(cx, cy, r * 0.5, 0xFFFFFFFF);
}

void PaintFlower(Canvas& c, int x, int y, int s, int frame)
{
	c.FillRect(x + s / 2 - 2, y + s / 2, x + s / 2 + 2, y + s, 0xFF40A040);
	for (int k = 0; k < 5; ++k)
	{
		const double a = (k * 72.0 + frame * 10.0) * 3.14159265 / 180.0;
		c.FillDisc(x + s / 2.0 + std::cos(a) * s * 0.2, y + s * 0.35 + std::sin(a) * s * 0.2, s * 0.13, 0xFFFF80C0);
	}
	c.FillDisc(x + s / 2.0, y + s * 0.35, s * 0.1, 0xFFFFE040);
}

void PaintSign(Canvas& c, int x, int y, int s, int)
{
	c.FillRect(x + s / 2 - 2, y + s / 2, x + s / 2 + 2, y + s, 0xFF806040);
	c.FillRect(x + 4, y + 6, x + s - 4, y + s / 2 + 4, 0xFFC09060);
	c.DrawText(x + (s - Canvas::TextWidth(2, U"GO")) / 2, y + 12, 2, U"GO", 0xFF402010);
}

void PaintStar(Canvas& c, int x, int y, int s, int frame)
{
	// Plays the sparkle's two sizes in reverse, large then small. This needs a frame of 0 or 1.
	PaintSparkle(c, x, y, s, 1 - frame);
}

// The post: a pole with a flag, grey while waiting, a raised green flag once reached, with the
// word of the language under it.
void PaintPost(Canvas& c, int x, int y, int w, int h, bool reached, int frame, const std::u32string& word)
{
	c.FillRect(x + 8, y + h - 10, x + w - 8, y + h, 0xFF505050);
	c.FillRect(x + w / 2 - 3, y + 10, x + w / 2 + 3, y + h - 10, 0xFFB0B0B0);
	c.FillDisc(x + w / 2.0, y + 10.0, 6.0, 0xFFE0C040);
	const int flagTop = reached ? y + 14 : y + h / 2;
	const Argb flag = reached ? (frame ? 0xFF40E060 : 0xFF30C050) : 0xFF909090;
	const int wave = frame ? 3 : 0;
	c.FillTriangle(x + w / 2 + 3, flagTop, x + w / 2 + 3, flagTop + 30, x + w - 2, flagTop + 15 + wave, flag);
	const LabelFont& font = LabelFont::Shared();
	font.Draw(c, x + (w - font.Width(1, word)) / 2, y + h - 24, 1, word, 0xFFFFFFFF);
}

// A cup with the achievement's number on it.
void PaintTrophy(Canvas& c, int x, int y, int s, int id)
{
	// The metal follows the remainder of id by 3: 0 is gold, 1 silver, 2 bronze, so trophy 7 is
	// silver.
	const Argb gold = id % 3 == 0 ? 0xFFE8C040 : (id % 3 == 1 ? 0xFFC8C8D0 : 0xFFC07840);
	c.FillRect(x + 20, y + 14, x + s - 20, y + 70, gold);
	c.FillRing(x + 20.0, y + 40.0, 10.0, 16.0, gold);
	c.FillRing(x + s - 20.0, y + 40.0, 10.0, 16.0, gold);
	c.FillTriangle(x + 20, y + 70, x + s - 20, y + 70, x + s / 2, y + 96, gold);
	c.FillRect(x + s / 2 - 6, y + 90, x + s / 2 + 6, y + 108, gold);
	c.FillRect(x + 30, y + 106, x + s - 30, y + 120, 0xFF604020);
	// Always two digits, with a leading zero: id 7 gives 07 and id 19 gives 19. From 100 on, the
	// first character would no longer be a digit.
	const std::u32string number = std::u32string(1, U'0' + id / 10) + std::u32string(1, U'0' + id % 10);
	c.DrawText(x + (s - Canvas::TextWidth(3, number)) / 2, y + 26, 3, number, 0xFF402000);
}

} // namespace

SpriteAsset MakeBonusSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/lv_common/bonus.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"bonus.png"};
	AtlasBuilder atlas(1, 512);
	const int s = 2 * bonusanim::HALF;
	// Indexed by animation number, so the order must match the bonusanim constants: 6 is the
	// sparkle, 11 the flower, 13 the sign, and 7 to 10 and 12 are stars. If COUNT grows without a
	// new entry here, the empty painter throws when it is called.
	Painter painters[bonusanim::COUNT] = {PaintLife, PaintAtom, PaintHealth, PaintGun, PaintPlasma, PaintNothing,
		PaintSparkle, PaintStar, PaintStar, PaintStar, PaintStar, PaintFlower, PaintStar, PaintSign};
	for (int a = 0; a < bonusanim::COUNT; ++a)
	{
		SpriteAnimDef anim;
		for (int f = 0; f < 2; ++f)
		{
			const Painter paint = painters[a];
			// The painter and frame number are captured by value, so the drawing does not depend
			// on this pass of the loop still running.
			const int module = atlas.AddModule(sprite, 0, s, s, [paint, f](Canvas& c, int x, int y, int w, int) {
				paint(c, x, y, w, f);
			});
			// A bonus hangs from its position (its top-left corner), so a bonus actor's record,
			// placed at the actor's position less its box's corner, lies where the actor lies;
			// the sparkle and the stars are centred on where they play.
			const bool bonus = a < bonusanim::SPARKLE || a == bonusanim::DECOR_FLOWER || a == bonusanim::DECOR_SIGN;
			const int o = bonus ? 0 : -bonusanim::HALF;
			SpriteFrameDef frame;
			frame.fmodules.push_back({module, o, o, 0});
			frame.rects.push_back({o, o, o + s, o + s});
			sprite.frames.push_back(frame);
			// Refers to the frame just added, for 4 ticks. With two frames per animation,
			// animation a owns frames 2a and 2a + 1, so the flower has 22 and 23.
			anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, 4});
		}
		sprite.anims.push_back(anim);
	}
	// Built after the loops, once every cell has been added.
	asset.images.emplace_back("data/2d/lv_common/bonus.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeCheckPointSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/lv_common/continue.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"continue.png"};
	AtlasBuilder atlas(1, 512);
	const int w = 2 * checkpointanim::HALF_WIDTH, h = checkpointanim::HEIGHT;
	// English, French, Italian, German, Spanish, Japanese.
	const std::u32string words[checkpointanim::LANGUAGES] = {U"CHECK", U"RELAIS", U"TAPPA", U"HALT", U"PUNTO", U"チェック"};
	// Waiting comes first and languages run inside, which gives animation reached * 6 + language,
	// as WAITING and REACHED expect. The reached Italian post is 6 + 2 = 8, with frames 16 and 17.
	for (int reached = 0; reached < 2; ++reached)
		for (int lang = 0; lang < checkpointanim::LANGUAGES; ++lang)
		{
			SpriteAnimDef anim;
			for (int f = 0; f < 2; ++f)
			{
				const std::u32string word = words[lang];
				const int module = atlas.AddModule(sprite, 0, w, h, [reached, f, word](Canvas& c, int x, int y, int cw, int ch) {
					PaintPost(c, x, y, cw, ch, reached != 0, f, word);
				});
				SpriteFrameDef frame;
				frame.fmodules.push_back({module, -checkpointanim::HALF_WIDTH, -h, 0});
				frame.rects.push_back({-checkpointanim::HALF_WIDTH, -h, checkpointanim::HALF_WIDTH, 0});
				sprite.frames.push_back(frame);
				anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, 6});
			}
			sprite.anims.push_back(anim);
		}
	asset.images.emplace_back("data/2d/lv_common/continue.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeTrophyIconSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/tslive.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"tslive.png"};
	AtlasBuilder atlas(1, 1024);
	const int s = 128;
	// One frame per pass, so a trophy's frame index equals its id. The frames start at their
	// top-left corner and carry no collision box.
	for (int id = 0; id < kTrophyCount; ++id)
	{
		const int module = atlas.AddModule(sprite, 0, s, s, [id](Canvas& c, int x, int y, int w, int) { PaintTrophy(c, x, y, w, id); });
		SpriteFrameDef frame;
		frame.fmodules.push_back({module, 0, 0, 0});
		sprite.frames.push_back(frame);
	}
	// The one animation holds frame 0 for one tick; the other trophies are in no animation and
	// have to be picked by frame index.
	sprite.anims.push_back({{{0, 1}}, u""});
	asset.images.emplace_back("data/2d/tslive.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

bool WriteLifeSprites(const std::string&, const std::string& dataDir, std::string& error)
{
	// Asset paths already begin with data/, so they are joined to the parent folder: OUT/data
	// becomes OUT. A trailing slash on dataDir would make parent_path strip just the slash and
	// double the data folder.
	const std::string appDir = std::filesystem::path(dataDir).parent_path().string();
	// The bonus sprite goes with the effects' (BundleEffectSprites).
	for (const SpriteAsset& asset : {MakeCheckPointSprite(), MakeTrophyIconSprite()})
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	// Asked last, because the checkpoint words must have gone through the shared font first; its
	// answer decides whether the whole step succeeds, even with both sprites written.
	return LabelFont::Shared().AllDrawn(error);
}

} // namespace bundle
