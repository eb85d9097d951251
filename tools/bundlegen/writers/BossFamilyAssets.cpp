#include "BossFamilyAssets.h"

#include "ActorSpriteBuilder.h"
#include "FireCatAssets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Fills what `inside` holds of the box [x0, x1) x [y0, y1), sampled 4 x 4 times a pixel so the
// edges are smooth and touching shapes leave no seam.
template <class Inside>
void FillWhere(Canvas& c, double x0, double y0, double x1, double y1, Argb colour, Inside inside)
{
	for (int py = static_cast<int>(std::floor(y0)); py < static_cast<int>(std::ceil(y1)); ++py)
		for (int px = static_cast<int>(std::floor(x0)); px < static_cast<int>(std::ceil(x1)); ++px)
		{
			int hits = 0;
			for (int sy = 0; sy < 4; ++sy)
				for (int sx = 0; sx < 4; ++sx)
					hits += inside(px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0) ? 1 : 0;
			if (hits)
				c.Blend(px, py, colour, hits / 16.0);
		}
}

// A raven: a black bird with a purple sheen, a golden beak, a red eye under an angry brow, a tail
// fanning out behind and the near wing beating, drawn facing left (the duel's raven, which the
// game mirrors to face right) or facing right (the city's ravens, which the game mirrors to face
// left), `size` times the duel raven's size. Every point of the bird turns about its middle by
// `pitch` (head down towards a hero below it) and on by `spin` every frame; `flap` beats the wing
// over the frames (0 holds it level), `squeeze` narrows the bird as it turns round.
struct RavenPose
{
	double pitch = 0.0, spin = 0.0, squeeze = 0.0, recoil = 0.0;
	bool flap = true, beakOpen = false, flash = false, dizzy = false, knockedOut = false, losingFeathers = false;
	double hurt = 0.0;
	int wingFrames = 3;
	double size = 1.0;
	bool facingRight = false;
};

FigureDraw RavenFigure(RavenPose r)
{
	return [r](Canvas& c, double x, double y, int frame) {
		const double a = -r.pitch + r.spin * frame;
		const double cs = std::cos(a), sn = std::sin(a);
		const double sx = 1.0 - r.squeeze * (1.0 - frame / 2.0);
		const double push = r.recoil * (frame == 1 ? 1.0 : 0.5);
		const double k = r.size, turn = r.facingRight ? -1.0 : 1.0;
		// A point of the bird (relative to its middle, 6 units above the origin) on the canvas.
		auto at = [&](double lx, double ly, double& px, double& py) {
			lx = (lx + push) * sx;
			ly += 6;
			px = x + turn * k * (lx * cs - ly * sn);
			py = y + k * (-6 + lx * sn + ly * cs);
		};
		auto tri = [&](double ax, double ay, double bx, double by, double qx, double qy, Argb colour) {
			double p[6];
			at(ax, ay, p[0], p[1]);
			at(bx, by, p[2], p[3]);
			at(qx, qy, p[4], p[5]);
			c.FillTriangle(p[0], p[1], p[2], p[3], p[4], p[5], colour);
		};
		// An ellipse of radii (rx, ry) around a point of the bird, turned with it.
		auto oval = [&](double lx, double ly, double rx, double ry, Argb colour) {
			double px, py;
			at(lx, ly, px, py);
			rx *= sx * k;
			ry *= k;
			const double reach = std::max(rx, ry) + 1;
			FillWhere(c, px - reach, py - reach, px + reach, py + reach, colour, [&](double qx, double qy) {
				const double dx = turn * (qx - px), dy = qy - py;
				const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
				return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
			});
		};
		auto disc = [&](double lx, double ly, double radius, Argb colour) {
			double px, py;
			at(lx, ly, px, py);
			c.FillDisc(px, py, k * radius * std::max(0.35, sx), colour);
		};
		auto line = [&](double ax, double ay, double bx, double by, double width, Argb colour) {
			double p[4];
			at(ax, ay, p[0], p[1]);
			at(bx, by, p[2], p[3]);
			FillLine(c, p[0], p[1], p[2], p[3], std::max(1.0, k * width), colour);
		};

		const Argb feather = Mix(r.knockedOut ? 0xFF3A3844 : 0xFF221C30, 0xFFD03030, r.hurt * (frame % 2 ? 1.0 : 0.5));
		const Argb sheen = Mix(feather, 0xFF7A60B0, 0.45), edge = Mix(feather, 0xFF000000, 0.5);
		const Argb beak = 0xFFE0A830, beakDark = 0xFF8A5A18;

		// The wing's tip over the beat: up, level, down.
		const double beat = r.flap ? (r.wingFrames > 1 ? static_cast<double>(frame % r.wingFrames) / (r.wingFrames - 1) : 0.0) : 0.5;
		const double tipX = 30 - 8 * std::sin(beat * kPi), tipY = -44 + 70 * beat;

		// The far wing behind the body, a darker shadow of the near one.
		tri(0, -12, tipX + 8, tipY - 2, 18, -4, edge);
		// The tail: three long feathers fanning out to the right.
		for (int i = -1; i <= 1; ++i)
			tri(20, -6, 46, 2 + 8 * i, 20, 6, i == 0 ? feather : edge);
		// Legs and talons tucked under the body.
		line(-2, 12, -6, 26, 3, beakDark);
		line(8, 12, 6, 26, 3, beakDark);
		line(-6, 26, -12, 28, 2, beakDark);
		line(6, 26, 0, 28, 2, beakDark);
		// Body and head.
		oval(4, 0, 26, 17, edge);
		oval(4, -1, 24, 15, feather);
		oval(0, 6, 16, 7, Mix(feather, 0xFF000000, 0.25)); // the belly in shadow
		disc(-20, -16, 14, edge);
		disc(-20, -16, 12.5, feather);
		// A ragged crest of three feathers.
		for (int i = 0; i < 3; ++i)
			tri(-26 + 6 * i, -26, -18 + 6 * i, -27, -14 + 8 * i, -38 + 3 * i, feather);
		// The beak, open to fire: the upper half, and the lower one apart from it.
		const double gape = r.beakOpen ? 7.0 : 0.0;
		if (r.beakOpen)
			tri(-31, -19, -31, -11 + gape, -46, -13 + gape / 2, 0xFF801020);
		tri(-31, -21, -31, -13, -50, -14, beak);
		tri(-31, -14 + gape, -31, -9 + gape, -44, -12 + gape, beakDark);
		if (r.flash)
			for (int i = 0; i < 5; ++i)
			{
				const double t = -0.8 + 0.4 * i;
				line(-54 - 4 * std::cos(t), -12 + gape / 2 + 4 * std::sin(t), -54 - 14 * std::cos(t),
					-12 + gape / 2 + 14 * std::sin(t), 3, 0xFFFFF0A0);
			}
		// The eye: red under an angry brow; spirals when dazed, crosses when beaten.
		if (r.knockedOut)
		{
			line(-27, -23, -19, -15, 2.5, 0xFFFFFFFF);
			line(-27, -15, -19, -23, 2.5, 0xFFFFFFFF);
		}
		else
		{
			disc(-23, -19, 5, 0xFFFFFFFF);
			if (r.dizzy)
			{
				disc(-23, -19, 3.2, 0xFF202020);
				disc(-23, -19, 1.6, 0xFFFFFFFF);
				disc(-23, -19, 0.8, 0xFF202020);
			}
			else
				disc(-25, -19, 2.6, 0xFFD01818);
			line(-30, -27, -16, -23, 3, 0xFF0E0A16);
		}
		// The near wing over the body: a fan of feathers from the shoulder to the tip.
		tri(-4, -10, tipX, tipY, 16, -2, sheen);
		for (int i = 0; i < 3; ++i)
		{
			const double f = 0.45 + 0.25 * i;
			const double fx = 16 + (tipX - 16) * f, fy = -2 + (tipY + 2) * f;
			tri(4, -6, fx + 6, fy + 4, fx - 2, fy + 6, feather);
		}
		line(-4, -10, tipX, tipY, 3, Mix(sheen, 0xFFFFFFFF, 0.2));
		// Feathers torn loose, drifting off.
		if (r.losingFeathers)
			for (int i = 0; i < 3; ++i)
			{
				const double fx = 20 - 22 * i + 6 * frame, fy = -36 + 20 * i - 4 * frame;
				line(fx, fy, fx + 9, fy + 5, 4, sheen);
			}
		if (r.dizzy)
		{
			double hx, hy;
			at(-20, -38, hx, hy);
			DizzyStars(c, hx, hy, 20 * k, 3, frame * 1.1);
		}
	};
}

// A hook the raven fires: a steel grapnel pointing up and right (the game turns it along its
// flight), its shank trailing down and left; the second frame glints.
FigureDraw RavenHook()
{
	return [](Canvas& c, double x, double y, int frame) {
		const Argb steel = 0xFFB8C0CC, dark = 0xFF505866;
		FillLine(c, x - 7, y + 7, x + 4, y - 4, 3.5, dark);
		FillLine(c, x - 7, y + 7, x + 4, y - 4, 2, steel);
		c.FillRing(x - 8, y + 8, 1.5, 3.5, dark);
		// Two barbs curling back from the point.
		c.FillTriangle(x + 8, y - 8, x + 1, y - 6, x + 4, y - 2, steel);
		c.FillTriangle(x + 8, y - 8, x - 1, y - 5, x + 2, y - 9, steel);
		c.FillTriangle(x + 8, y - 8, x + 5, y + 1, x + 3, y - 3, dark);
		if (frame == 1)
			c.FillDisc(x + 6, y - 6, 2, 0xFFFFFFFF);
	};
}

// A raven's loose feather: a dark vane with a pale quill, tipped one way and the other as it
// flutters down.
FigureDraw RavenFeather()
{
	return [](Canvas& c, double x, double y, int frame) {
		const double a = frame == 0 ? 0.25 : -0.25;
		const double cs = std::cos(a), sn = std::sin(a);
		FillWhere(c, x - 7, y - 8, x + 7, y + 8, 0xFF2E2640, [&](double qx, double qy) {
			const double u = (qx - x) * cs + (qy - y) * sn, v = -(qx - x) * sn + (qy - y) * cs;
			return (u * u) / (2.6 * 2.6) + (v * v) / (6.5 * 6.5) <= 1.0;
		});
		FillLine(c, x - 6.5 * sn, y + 6.5 * cs, x + 4.5 * sn, y - 4.5 * cs, 1.0, 0xFF8A80A0);
	};
}

} // namespace

// The city's raven, two fifths smaller than the duel's and drawn facing right: flying with its wing
// beating, rearing back before a dive, diving head down, pecking with its beak open, knocked back
// with feathers torn loose and tumbling dead; and a loose feather. Each animation keeps its frames,
// ticks and collision box: only the pictures are drawn around them.
SpriteAsset MakeRavenSprite()
{
	const SpriteBox bird{-24, -20, 24, 12};
	const SpriteBox art{-36, -38, 36, 30};
	auto raven = [bird, art](int frames, int ticks, int step, RavenPose pose) {
		pose.size = 0.6;
		pose.facingRight = true;
		pose.wingFrames = frames;
		return AnimSpec{frames, ticks, 0xff202020u, bird, false, step, RavenFigure(pose), art};
	};
	RavenPose flying;
	std::vector<AnimSpec> anims(kRavenAnimCount, raven(1, 1, 0, flying));
	RavenPose rearing;
	rearing.pitch = -0.35;
	anims[0] = raven(3, 2, -2, rearing); // wind-up before a dive
	RavenPose diving;
	diving.pitch = 0.6;
	diving.flap = false;
	anims[1] = raven(2, 2, 0, diving);   // diving
	anims[2] = raven(2, 3, 0, flying);   // flying
	RavenPose pecking;
	pecking.pitch = 0.4;
	pecking.beakOpen = true;
	anims[3] = raven(2, 2, 0, pecking);  // pecking
	RavenPose hurt;
	hurt.hurt = 0.6;
	hurt.losingFeathers = true;
	hurt.pitch = -0.2;
	anims[4] = raven(3, 2, 0, hurt);     // hurt
	anims[10] = {2, 4, 0xff505058u, {-4, -6, 4, 6}, true, 0, RavenFeather(), {-6, -8, 6, 8}};
	RavenPose dead;
	dead.knockedOut = true;
	dead.flap = false;
	dead.spin = kPi / 2.0;
	anims[11] = raven(2, 3, 0, dead);    // falling dead
	return MakeShapesSprite("data/2d/lv_scraptown/bird.bsprite", anims);
}

SpriteAsset MakeZazudedSprite()
{
	// The frames keep the raven's collision box; the bird is drawn around it, and the hook on its
	// own small box.
	const SpriteBox raven{-40, -40, 40, 30};
	const SpriteBox art{-60, -56, 60, 40};
	const SpriteBox hook{-8, -8, 8, 8};
	auto bird = [raven, art](int frames, int ticks, Argb colour, RavenPose pose) {
		pose.wingFrames = frames;
		return AnimSpec{frames, ticks, colour, raven, false, 0, RavenFigure(pose), art};
	};
	auto aiming = [](double pitch) {
		RavenPose pose;
		pose.pitch = pitch;
		return pose;
	};
	auto firing = [](double pitch) {
		RavenPose pose;
		pose.pitch = pitch;
		pose.beakOpen = pose.flash = true;
		pose.flap = false;
		pose.recoil = 6;
		return pose;
	};
	RavenPose level;
	level.flap = false;
	std::vector<AnimSpec> anims(kZazudedAnimCount, bird(1, 1, 0xff302840u, level));
	anims[0] = bird(3, 3, 0xff302850u, aiming(0.45));  // aiming, diagonal
	anims[1] = bird(3, 2, 0xff6040a0u, firing(0.45));  // firing
	RavenPose stunned;
	stunned.dizzy = true;
	stunned.flap = false;
	stunned.pitch = -0.25;
	stunned.spin = 0.12;
	anims[3] = bird(2, 4, 0xffa0a020u, stunned);        // stunned
	RavenPose fleeing;
	fleeing.hurt = 0.6;
	fleeing.losingFeathers = true;
	fleeing.pitch = -0.3;
	anims[4] = bird(2, 2, 0xff8040c0u, fleeing);        // fleeing
	RavenPose thrown;
	thrown.knockedOut = true;
	thrown.losingFeathers = true;
	thrown.flap = false;
	thrown.spin = 2.0 * kPi / 3.0;
	anims[5] = bird(3, 3, 0xff504060u, thrown);         // thrown away
	anims[6] = {2, 2, 0xffc0c0d0u, hook, true, 0, RavenHook(), {-12, -12, 12, 12}}; // a hook
	anims[7] = bird(3, 3, 0xff382860u, aiming(0.0));   // aiming, flat
	anims[9] = bird(3, 3, 0xff282070u, aiming(0.9));   // aiming, steep
	anims[11] = bird(3, 2, 0xff7048b0u, firing(0.9));  // firing, steep
	RavenPose turning;
	turning.squeeze = 0.7;
	anims[12] = bird(3, 2, 0xff403070u, turning);      // turning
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
	// The gem builds its ground a quarter of its box's height above the box's middle (here 40 px
	// above its position), and takes a hero for standing on it only while his feet, looked at
	// 20 px lower, are still above that middle: on a box 80 px high or less a hero standing on
	// the ground it built is never taken for standing, and no gem starts under him. This box is
	// 120 px high about the same ground, so his feet stand 30 px above its middle (10 px after
	// the shift). The block drawn is the gem's body, from 20 px above its ground to 20 px below
	// its position.
	const SpriteBox gem{-100, -70, 100, 50};
	const SpriteBox body{-100, -60, 100, 20};
	return MakeShapesSprite("data/2d/lv03/gem.bsprite",
		{
			{1, 1, 0xff40e0c0u, gem, false, 0, nullptr, body}, // standing
			{1, 1, 0xff40c0e0u, gem, false, 0, nullptr, body}, // a lift
			{4, 2, 0xff60ffe0u, gem, false, 0, nullptr, body}, // rolling
		});
}

SpriteAsset MakeConveyBeltSprite()
{
	// Picture 0 skins the belt: across it (u) the band from its left edge to its right, down it
	// (v) one slice of the belt's length with one cleat, so the cleats run down the moving belt.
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
	band.FillRect(0, 0, 5, 32, 0xFF9098A0);   // the left edge, lit
	band.FillRect(5, 0, 8, 32, 0xFF50545A);
	band.FillRect(56, 0, 64, 32, 0xFF18181C); // the right edge, in shadow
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
			actor(30, 214, inferno2::kArenaX, ground, {}),
			actor(47, 215, inferno2::kArenaX, ground, {{13, 3}, {14, 0}}),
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
