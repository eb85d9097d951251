#include "BungeeAssets.h"

#include "ActorSpriteBuilder.h"
#include "FireCatAssets.h"
#include "HeroAssets.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The heroes hang head down from the rope's point: their boxes lie below their position.
const SpriteBox kHeroBody{-30, 0, 30, 110};
const SpriteBox kRivalBody{-60, 0, 60, 150};
const SpriteBox kHudPicture{-48, -48, 48, 48};
// What the figures are drawn on: a little room around the boxes for the rope, the kick and the
// stars.
const SpriteBox kHeroArt{-48, -8, 78, 118};
const SpriteBox kRivalArt{-72, -8, 72, 160};

constexpr Argb kRope = 0xFFC89A5A;
constexpr Argb kRopeDark = 0xFF7A5A30;

// The hero on his rope, head down: `tilt` turns him about the rope's point (radians), `kick`
// swings him out to the right, `hurt` reddens him, `shrink` (0 to 1) takes him into the mouth,
// `cut` leaves only the half below the cut, `rope` draws the rope's end above him, `stars` circle
// his head.
struct HangingHero
{
	double tilt = 0.0, tiltStep = 0.0, kick = 0.0, hurt = 0.0, shrink = 0.0, scale = 1.15;
	bool cut = false, rope = true, stars = false, grey = false;
};

FigureDraw HeroOnRope(HangingHero h)
{
	return [h](Canvas& c, double x, double y, int frame) {
		if (h.rope)
			FillLine(c, x, y - 8, x, y + 8, 4, kRope);
		WormFigure w;
		w.scale = h.scale * (1.0 - 0.6 * h.shrink * (frame + 1) / 4.0);
		w.angle = kPi - h.tilt - h.tiltStep * frame - h.kick * (0.6 + 0.2 * (frame % 2));
		// A deeper blue than on land, so he stands out against the water behind him.
		const Argb suit = h.grey ? 0xFF8890A0 : 0xFF2A559A;
		w.suit = Mix(suit, 0xFFFF4030, h.hurt * (frame % 2 ? 1.0 : 0.6));
		w.suitEdge = Mix(w.suit, 0xFF000000, 0.6);
		w.faceRight = true;
		if (h.cut)
		{
			// Only the head end is left below the rope's point: drawn lower, no rope above it.
			DrawWormFigure(c, x, y + 36, w);
			FillLine(c, x - 10, y + 40, x + 10, y + 34, 3, 0xFFFFFFFF);
			return;
		}
		DrawWormFigure(c, x, y + 6, w);
		if (h.stars)
			DizzyStars(c, x, y + 88, 22, 3, frame * 0.8);
	};
}

// A picture of the hero's rope for the HUD: a coil of rope, more frayed and redder with `wear`
// (0 whole to 1 about to give way); `hit` flashes it.
FigureDraw RopeCoil(double wear, bool hit)
{
	return [=](Canvas& c, double x, double y, int) {
		const Argb rope = hit ? 0xFFFF6040 : Mix(kRope, 0xFFD04020, wear);
		c.FillRing(x, y, 22, 40, Mix(rope, 0xFF000000, 0.35));
		c.FillRing(x, y, 25, 37, rope);
		// Strands across the coil; worn ones are missing.
		const int strands = 12 - static_cast<int>(std::lround(wear * 9));
		for (int i = 0; i < strands; ++i)
		{
			const double a = 2 * kPi * i / 12;
			FillLine(c, x + 24 * std::cos(a), y + 24 * std::sin(a), x + 38 * std::cos(a + 0.3), y + 38 * std::sin(a + 0.3), 3,
				kRopeDark);
		}
		if (wear > 0.5)
			FillLine(c, x + 30, y - 30, x + 44, y - 44, 4, rope);
	};
}

// The rival, a furry monster hanging from its rope by its arms: `tilt` turns it about the rope's
// point, `spin` turns it a little more every frame, `dizzy` circles stars and spirals its eyes,
// `squash` flattens it, `shrink` takes it into the mouth, `broken` leaves the rope's end hanging
// from its hands, `hurt` reddens it.
struct HangingRival
{
	double tilt = 0.0, spin = 0.0, squash = 0.0, shrink = 0.0, hurt = 0.0;
	bool dizzy = false, broken = false;
	Argb fur = 0xFF8A4AB0;
};

FigureDraw RivalOnRope(HangingRival r)
{
	return [r](Canvas& c, double x, double y, int frame) {
		const double a = r.tilt + r.spin * frame;
		const double s = 1.0 - 0.6 * r.shrink * (frame + 1) / 4.0;
		const double cs = std::cos(a), sn = std::sin(a);
		// A point of the monster (relative to the rope's point, upright) on the canvas.
		auto at = [&](double lx, double ly, double& px, double& py) {
			lx *= s * (1.0 + 0.25 * r.squash);
			ly *= s * (1.0 - 0.3 * r.squash);
			px = x + lx * cs - ly * sn;
			py = y + lx * sn + ly * cs;
		};
		const Argb fur = Mix(r.fur, 0xFFFF3020, r.hurt), dark = Mix(fur, 0xFF000000, 0.4);
		double px, py, qx, qy;
		if (!r.broken)
			FillLine(c, x, y - 8, x, y + 6, 4, kRope);
		// Arms up to the rope's point.
		for (int side = -1; side <= 1; side += 2)
		{
			at(side * 34, 70, px, py);
			at(side * 6, 8, qx, qy);
			FillLine(c, px, py, qx, qy, 12 * s, dark);
		}
		if (r.broken)
		{
			at(0, 6, px, py);
			FillLine(c, px, py, px + 10, py - 20, 4, kRope);
		}
		// Fur: a round body with tufts, horns on top.
		at(0, 92, px, py);
		for (int i = 0; i < 10; ++i)
		{
			const double t = 2 * kPi * i / 10;
			double tx, ty;
			at(44 * std::cos(t), 92 + 48 * std::sin(t), tx, ty);
			c.FillDisc(tx, ty, 12 * s, dark);
		}
		c.FillDisc(px, py, 46 * s, fur);
		for (int side = -1; side <= 1; side += 2)
		{
			double hx, hy, tx, ty;
			at(side * 26, 52, hx, hy);
			at(side * 40, 30, tx, ty);
			c.FillTriangle(hx - 6 * s, hy, hx + 6 * s, hy, tx, ty, 0xFFF0E0C0);
		}
		// Eyes (spirals when dizzy) and a toothy mouth.
		for (int side = -1; side <= 1; side += 2)
		{
			double ex, ey;
			at(side * 16, 82, ex, ey);
			c.FillDisc(ex, ey, 11 * s, 0xFFFFFFFF);
			if (r.dizzy)
				c.FillRing(ex, ey, 4 * s, 7 * s, 0xFF202020);
			else
				c.FillDisc(ex + 2 * side * s, ey + 2 * s, 5 * s, 0xFF202020);
		}
		double m0x, m0y, m1x, m1y, m2x, m2y;
		at(-20, 108, m0x, m0y);
		at(20, 108, m1x, m1y);
		at(0, 124, m2x, m2y);
		c.FillTriangle(m0x, m0y, m1x, m1y, m2x, m2y, 0xFF401020);
		for (int t = 0; t < 3; ++t)
		{
			double tx, ty;
			at(-12 + 12 * t, 109, tx, ty);
			c.FillDisc(tx, ty + 2 * s, 3 * s, 0xFFFFFFFF);
		}
		if (r.dizzy)
			DizzyStars(c, x, y + 30, 34, 4, frame * 0.7);
	};
}

// The rival's face for the HUD, bruised and redder with `wear`.
FigureDraw RivalFace(double wear)
{
	return [=](Canvas& c, double x, double y, int) {
		const Argb fur = Mix(0xFF8A4AB0, 0xFFD03030, wear);
		c.FillDisc(x, y + 4, 40, Mix(fur, 0xFF000000, 0.4));
		c.FillDisc(x, y + 4, 35, fur);
		c.FillTriangle(x - 28, y - 16, x - 16, y - 20, x - 36, y - 42, 0xFFF0E0C0);
		c.FillTriangle(x + 28, y - 16, x + 16, y - 20, x + 36, y - 42, 0xFFF0E0C0);
		c.FillDisc(x - 13, y - 2, 9, 0xFFFFFFFF);
		c.FillDisc(x + 13, y - 2, 9, 0xFFFFFFFF);
		c.FillDisc(x - 11, y, 4, 0xFF202020);
		c.FillDisc(x + 15, y, 4, 0xFF202020);
		c.FillTriangle(x - 16, y + 16, x + 16, y + 16, x, y + 28, 0xFF401020);
		if (wear > 0.3)
			c.FillDisc(x + 20, y + 12, 6 * wear, 0xFF4A2060);
	};
}

} // namespace

SpriteAsset MakeBungeeHeroSprite()
{
	// 0 falling, 1 rising, 2 bottom grunt, 3 turning, 4 and 5 thrown, 7 recoil, 8 kick, 9 hit,
	// 10 half cut, 11 the fly sprite, 12 into the mouth, 23 rope given way; the HUD's rope
	// pictures on 13 to 22 and its hit on 24.
	auto hero = [](int frames, int ticks, SpriteBox box, HangingHero h) {
		return AnimSpec{frames, ticks, 0xff70d050u, box, false, 0, HeroOnRope(h), kHeroArt};
	};
	// A pose turned by `tilt` and on by `step` each frame.
	auto swinging = [](double tilt, double step) {
		HangingHero h;
		h.tilt = tilt;
		h.tiltStep = step;
		return h;
	};
	std::vector<AnimSpec> anims(26, hero(1, 2, kHeroBody, HangingHero()));
	anims[1] = hero(1, 2, kHeroBody, swinging(0.12, 0.0));
	HangingHero grunt;
	grunt.stars = true;
	anims[2] = hero(3, 3, kHeroBody, grunt);
	anims[3] = hero(3, 3, kHeroBody, swinging(-0.35, 0.35));
	anims[4] = anims[5] = hero(3, 3, kHeroBody, swinging(0.3, 0.5));
	anims[7] = hero(3, 2, kHeroBody, swinging(-0.25, 0.12));
	HangingHero kick;
	kick.kick = 1.0;
	anims[8] = hero(4, 2, {-30, 0, 70, 110}, kick);
	HangingHero hit;
	hit.hurt = 1.0;
	hit.stars = true;
	anims[9] = hero(4, 2, kHeroBody, hit);
	HangingHero cut;
	cut.cut = true;
	cut.hurt = 0.5;
	anims[10] = hero(4, 3, kHeroBody, cut);
	HangingHero fly;
	fly.scale = 0.55;
	fly.rope = false;
	anims[11] = hero(2, 3, {-30, 0, 30, 60}, fly);
	HangingHero swallowed;
	swallowed.shrink = 1.0;
	swallowed.hurt = 0.3;
	anims[12] = hero(4, 3, kHeroBody, swallowed);
	HangingHero loose;
	loose.rope = false;
	loose.grey = true;
	loose.tiltStep = 0.4;
	anims[23] = hero(2, 2, kHeroBody, loose);
	for (int a = 13; a <= 22; ++a)
		anims[a] = {1, 2, 0xff70d050u, kHudPicture, true, 0, RopeCoil((a - 13) / 9.0, false)};
	anims[24] = {1, 2, 0xffff6040u, kHudPicture, true, 0, RopeCoil(1.0, true)};
	return MakeShapesSprite("data/2d/lv_bungee/zov_fly.bsprite", anims);
}

SpriteAsset MakeBungeeRivalSprite()
{
	// 0 top, 1 and 3 the end of a dizzy spell, 2 bottom, 4 and 5 thrown, 8 rising, 9 falling,
	// 10 dizzy, 12 thrown by a wall, 14 and 15 drops, 26 into the mouth, 27 the rope giving way,
	// 28 falling with a broken rope; the HUD's pictures on 16 to 25.
	auto rival = [](int frames, int ticks, HangingRival r) {
		return AnimSpec{frames, ticks, 0xffd05050u, kRivalBody, false, 0, RivalOnRope(r), kRivalArt};
	};
	// A pose turned by `tilt` and turning on by `spin` each frame, dizzy or not.
	auto turned = [](double tilt, double spin, bool dizzy) {
		HangingRival r;
		r.tilt = tilt;
		r.spin = spin;
		r.dizzy = dizzy;
		return r;
	};
	auto squashed = [](double squash, double hurt) {
		HangingRival r;
		r.squash = squash;
		r.hurt = hurt;
		return r;
	};
	std::vector<AnimSpec> anims(29, rival(1, 2, HangingRival()));
	anims[0] = rival(3, 3, squashed(0.15, 0.0));
	anims[1] = anims[3] = rival(4, 3, turned(-0.1, 0.07, true));
	anims[2] = rival(3, 3, squashed(-0.2, 0.0));
	anims[4] = anims[5] = rival(2, 3, turned(0.4, 0.35, false));
	anims[8] = rival(1, 2, turned(0.08, 0.0, false));
	anims[10] = rival(4, 2, turned(-0.15, 0.1, true));
	anims[12] = rival(2, 2, squashed(0.5, 0.6));
	anims[14] = {2, 3, 0xff80ff60u, {-8, -8, 8, 8}, true, 0};
	anims[15] = {2, 3, 0xff60e040u, {-6, -6, 6, 6}, true, 0};
	HangingRival swallowed = squashed(0.0, 0.4);
	swallowed.shrink = 1.0;
	anims[26] = rival(4, 3, swallowed);
	anims[27] = rival(3, 3, turned(0.2, -0.2, false));
	HangingRival falling = turned(0.5, 0.3, false);
	falling.broken = true;
	anims[28] = rival(2, 2, falling);
	for (int a = 16; a <= 25; ++a)
		anims[a] = {1, 2, 0xffd05050u, kHudPicture, true, 0, RivalFace((a - 16) / 9.0)};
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
