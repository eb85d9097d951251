#include "HeroAssets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Colours of the little worm.
constexpr Argb kSuit = 0xFF4A78B8;
constexpr Argb kSuitDark = 0xFF2E4E80;
constexpr Argb kSkin = 0xFFF2A6A0;
constexpr Argb kSkinDark = 0xFFC87870;
constexpr Argb kEyeWhite = 0xFFFFFFFF;
constexpr Argb kPupil = 0xFF101018;
constexpr Argb kGun = 0xFF505058;
constexpr Argb kWhip = 0xFFA0642D;
constexpr Argb kStar = 0xFFFFE040;
constexpr Argb kMuzzle = 0xFFFFD040;
constexpr Argb kSpark = 0xFF80E0FF;

// Modules of the hero picture, in the order they are added.
enum HeroModule
{
	M_MUZZLE,     // the muzzle marker: frame-module 0 of every frame with a gun
	M_SEGMENT,    // a body ring of the suit
	M_HEAD,       // the suited head, looking right
	M_TAIL,       // the tip of the tail
	M_BARE_SEGMENT,
	M_BARE_HEAD,
	M_BARE_TAIL,
	M_GUN,        // a piece of the gun barrel
	M_WHIP,       // a bead of the whip
	M_STAR,       // a hurt star
	M_SPARK,      // an electric spark
	M_COUNT
};

const int kModuleSize[M_COUNT] = {2, 34, 40, 26, 34, 40, 26, 10, 7, 12, 14};

// A pose of the worm: where his parts go. Everything is relative to his feet (the sprite origin),
// y growing downward, facing right.
struct Pose
{
	bool bare = false;
	double height = 1.0; // vertical stretch of the body (squats and landings squash it)
	double lean = 0.0;   // horizontal shift of the head relative to the tail
	double bob = 0.0;    // the whole body up (negative) or down
	double spin = 0.0;   // the body turned around its middle (somersaults), radians
	bool curled = false; // rolled up into a ball
	int gun = -1;        // the gun's aim 0 up .. 4 down, -1 none
	double whipAngle = 0.0; // radians, 0 forward, -pi/2 up
	double whipReach = 0.0; // 0 no whip, 1 full length
	bool whipBehind = false; // the whip held back for a swing
	bool hang = false;   // holding on above his head
	bool grip = false;   // rectangle 1 on the holding hand (the swing places the hero by it)
	int stars = 0;       // hurt stars around the head
	bool sparks = false;
	double scale = 1.0;  // the whole worm (appearing)
};

const double kGunAimX[5] = {0, 1, 1, 1, 0};
const double kGunAimY[5] = {-1, -1, 0, 1, 1};
constexpr double kGunGripX = 12, kGunGripY = -40;
constexpr double kGunLength = 34;
constexpr double kWhipHandX = 14, kWhipHandY = -44;
constexpr double kWhipLength = 150;
constexpr double kHangReach = 140;

struct Part
{
	int module;
	double x, y; // centre
};

// Turns a point around (cx, cy).
void Turn(double& x, double& y, double cx, double cy, double angle)
{
	const double dx = x - cx, dy = y - cy;
	x = cx + dx * std::cos(angle) - dy * std::sin(angle);
	y = cy + dx * std::sin(angle) + dy * std::cos(angle);
}

// The gun's mouth for an aim, relative to the feet.
void GunMouth(int aim, double& x, double& y)
{
	double dx = kGunAimX[aim], dy = kGunAimY[aim];
	const double len = std::sqrt(dx * dx + dy * dy);
	dx /= len;
	dy /= len;
	x = kGunGripX + kGunLength * dx;
	y = kGunGripY + kGunLength * dy;
}

class HeroBuilder
{
public:
	explicit HeroBuilder(SpriteDef& sprite) : m_sprite(sprite) {}

	//! Adds a frame for the pose; `flash` gives it a fixed frame number.
	int AddFrame(const Pose& pose, int fixedNumber = -1)
	{
		SpriteFrameDef frame;
		std::vector<Part> parts;
		if (pose.gun >= 0)
		{
			// The muzzle marker first: shots and shells read frame-module 0.
			double mx, my;
			GunMouth(pose.gun, mx, my);
			parts.push_back({M_MUZZLE, mx, my});
		}
		const int seg = pose.bare ? M_BARE_SEGMENT : M_SEGMENT;
		const int head = pose.bare ? M_BARE_HEAD : M_HEAD;
		const int tail = pose.bare ? M_BARE_TAIL : M_TAIL;
		const double h = pose.height;
		std::vector<Part> body = pose.curled
			? std::vector<Part>{{seg, -10, -22}, {seg, 10, -22}, {head, 0, -36}}
			: std::vector<Part>{{tail, 0, 3}, {seg, pose.lean * 0.25, -12 * h}, {seg, pose.lean * 0.6, -34 * h},
				  {head, 4 + pose.lean, -58 * h}};
		for (Part& p : body)
		{
			p.y += pose.bob;
			if (pose.spin != 0.0)
				Turn(p.x, p.y, 0, -34, pose.spin);
			p.x *= pose.scale;
			p.y = (p.y - 16) * pose.scale + 16;
		}
		if (pose.hang)
			for (double y = -80; y > -kHangReach; y -= 12)
				parts.push_back({M_WHIP, 6, y});
		if (pose.whipReach > 0.0)
		{
			const double a = pose.whipBehind ? kPi - pose.whipAngle : pose.whipAngle;
			const double len = kWhipLength * pose.whipReach;
			for (double d = 6; d <= len; d += 9)
				parts.push_back({M_WHIP, kWhipHandX + d * std::cos(a), kWhipHandY + d * std::sin(a)});
		}
		parts.insert(parts.end(), body.begin(), body.end());
		if (pose.gun >= 0)
		{
			double dx = kGunAimX[pose.gun], dy = kGunAimY[pose.gun];
			const double len = std::sqrt(dx * dx + dy * dy);
			for (double d = 6; d < kGunLength; d += 8)
				parts.push_back({M_GUN, kGunGripX + d * dx / len, kGunGripY + d * dy / len});
		}
		for (int i = 0; i < pose.stars; ++i)
		{
			const double a = 2 * kPi * i / pose.stars + 0.4;
			parts.push_back({M_STAR, 4 + 30 * std::cos(a), -78 + 10 * std::sin(a)});
		}
		if (pose.sparks)
			for (int i = 0; i < 4; ++i)
				parts.push_back({M_SPARK, i % 2 ? 26.0 : -26.0, -20.0 - 22.0 * i});
		for (const Part& p : parts)
		{
			const int s = kModuleSize[p.module];
			frame.fmodules.push_back({p.module, static_cast<int>(std::lround(p.x - s / 2.0)), static_cast<int>(std::lround(p.y - s / 2.0)), 0});
		}
		// Rectangle 0: the collision box (lower while squashed); rectangle 1: the whip's reach.
		SpriteBox col = kHeroColBox;
		if (!pose.hang)
			col.top = std::min(-30, static_cast<int>(std::lround(kHeroColBox.top * h * pose.scale + pose.bob)));
		frame.rects.push_back(col);
		if (pose.whipReach >= 0.6 && !pose.whipBehind)
		{
			const double len = kWhipLength * pose.whipReach;
			const double ex = kWhipHandX + len * std::cos(pose.whipAngle), ey = kWhipHandY + len * std::sin(pose.whipAngle);
			SpriteBox reach;
			reach.left = static_cast<int>(std::floor(std::min(kWhipHandX, ex))) - 6;
			reach.right = static_cast<int>(std::ceil(std::max(kWhipHandX, ex))) + 6;
			reach.top = static_cast<int>(std::floor(std::min(kWhipHandY, ey))) - 6;
			reach.bottom = static_cast<int>(std::ceil(std::max(kWhipHandY, ey))) + 6;
			frame.rects.push_back(reach);
		}
		if (pose.grip && frame.rects.size() == 1)
		{
			SpriteBox hand;
			hand.left = 0;
			hand.right = 12;
			hand.top = static_cast<int>(-kHangReach) - 6;
			hand.bottom = static_cast<int>(-kHangReach) + 6;
			frame.rects.push_back(hand);
		}
		const int number = fixedNumber >= 0 ? fixedNumber : NextFreeNumber();
		m_frames[number] = frame;
		return number;
	}

	//! An animation of the poses, each shown `ticks` ticks (fixed frame numbers by pose index).
	void AddAnim(int id, const std::vector<Pose>& poses, int ticks, const std::map<int, int>& fixed = {})
	{
		SpriteAnimDef anim;
		for (size_t i = 0; i < poses.size(); ++i)
		{
			const auto f = fixed.find(static_cast<int>(i));
			anim.aframes.push_back({AddFrame(poses[i], f == fixed.end() ? -1 : f->second), ticks});
		}
		if (static_cast<int>(m_anims.size()) <= id)
			m_anims.resize(static_cast<size_t>(id) + 1);
		m_anims[static_cast<size_t>(id)] = anim;
	}

	void Finish()
	{
		const int count = m_frames.empty() ? 0 : m_frames.rbegin()->first + 1;
		m_sprite.frames.assign(static_cast<size_t>(count), SpriteFrameDef());
		for (auto& f : m_frames)
			m_sprite.frames[static_cast<size_t>(f.first)] = f.second;
		m_sprite.anims = m_anims;
	}

private:
	int NextFreeNumber()
	{
		for (;;)
		{
			const int n = m_next++;
			bool reserved = false;
			for (int r : kHeroLashFlashFrames)
				reserved = reserved || r == n;
			if (!reserved)
				return n;
		}
	}

	SpriteDef& m_sprite;
	std::map<int, SpriteFrameDef> m_frames;
	std::vector<SpriteAnimDef> m_anims;
	int m_next = 0;
};

// A ring of the body: a disc of radius r with an edge `rim` wide.
void DrawRing(Canvas& c, double cx, double cy, double r, double rim, Argb fill, Argb edge)
{
	c.FillDisc(cx, cy, r, edge);
	c.FillDisc(cx, cy, r - rim, fill);
}

// The head of radius r looking along (dx, dy) (a unit vector; (1, 0) looks right): the eye and
// the mouth sit toward that side.
void DrawHead(Canvas& c, double cx, double cy, double r, double rim, Argb fill, Argb edge, double dx, double dy)
{
	DrawRing(c, cx, cy, r, rim, fill, edge);
	// The eye a little above the middle, the mouth below it, both turned with the look.
	auto at = [&](double along, double down, double& x, double& y) {
		x = cx + along * dx - down * dy;
		y = cy + along * dy + down * dx;
	};
	double ex, ey, px, py, mx, my;
	at(r * 0.35, -r * 0.16, ex, ey);
	at(r * 0.48, -r * 0.16, px, py);
	at(r * 0.4, r * 0.44, mx, my);
	c.FillDisc(ex, ey, r * 0.32, kEyeWhite);
	c.FillDisc(px, py, r * 0.15, kPupil);
	c.FillDisc(mx, my, r * 0.12, kPupil);
}

// The picture: every module drawn once.
Canvas DrawHeroModules(SpriteDef& sprite, const std::string& image)
{
	sprite.images = {image};
	AtlasBuilder atlas(2, 256);
	auto ringed = [](Argb fill, Argb edge) {
		return [fill, edge](Canvas& c, int x, int y, int w, int h) { DrawRing(c, x + w / 2.0, y + h / 2.0, w / 2.0, 3, fill, edge); };
	};
	auto headWith = [](Argb fill, Argb edge) {
		return [fill, edge](Canvas& c, int x, int y, int w, int h) {
			const double r = w / 2.0;
			DrawRing(c, x + r, y + h / 2.0, r, 3, fill, edge);
			c.FillDisc(x + r * 1.35, y + h * 0.42, r * 0.32, kEyeWhite);
			c.FillDisc(x + r * 1.48, y + h * 0.42, r * 0.15, kPupil);
			c.FillRect(x + static_cast<int>(r * 1.1), y + static_cast<int>(h * 0.7), x + static_cast<int>(r * 1.7),
				y + static_cast<int>(h * 0.74), kPupil);
		};
	};
	const HeroModule order[M_COUNT] = {M_MUZZLE, M_SEGMENT, M_HEAD, M_TAIL, M_BARE_SEGMENT, M_BARE_HEAD, M_BARE_TAIL, M_GUN,
		M_WHIP, M_STAR, M_SPARK};
	for (HeroModule m : order)
	{
		AtlasBuilder::DrawCell draw;
		switch (m)
		{
		case M_MUZZLE: draw = [](Canvas& c, int x, int y, int w, int h) { c.FillRect(x, y, x + w, y + h, kMuzzle); }; break;
		case M_SEGMENT: case M_TAIL: draw = ringed(kSuit, kSuitDark); break;
		case M_HEAD: draw = headWith(kSuit, kSuitDark); break;
		case M_BARE_SEGMENT: case M_BARE_TAIL: draw = ringed(kSkin, kSkinDark); break;
		case M_BARE_HEAD: draw = headWith(kSkin, kSkinDark); break;
		case M_GUN: draw = [](Canvas& c, int x, int y, int w, int h) { c.FillRect(x, y, x + w, y + h, kGun); }; break;
		case M_WHIP: draw = [](Canvas& c, int x, int y, int w, int h) { c.FillDisc(x + w / 2.0, y + h / 2.0, w / 2.0, kWhip); }; break;
		case M_STAR:
			draw = [](Canvas& c, int x, int y, int w, int h) {
				c.FillTriangle(x + w / 2.0, y, x, y + h * 0.75, x + w, y + h * 0.75, kStar);
				c.FillTriangle(x + w / 2.0, y + h, x, y + h * 0.25, x + w, y + h * 0.25, kStar);
			};
			break;
		default:
			draw = [](Canvas& c, int x, int y, int w, int h) {
				c.FillTriangle(x, y, x + w, y + h / 2.0, x + w / 3.0, y + h, kSpark);
			};
			break;
		}
		atlas.AddModule(sprite, 0, kModuleSize[m], kModuleSize[m], draw);
	}
	return atlas.Build(sprite);
}

} // namespace

void DrawWormFigure(Canvas& c, double x, double y, const WormFigure& w)
{
	// The parts of the standing pose (feet at the origin, facing right), turned about the feet.
	struct Piece
	{
		double px, py, r;
		bool head;
	};
	const Piece pieces[] = {{0, 3, 13, false}, {0, -12, 17, false}, {0, -34, 17, false}, {4, -58, 20, true}};
	const double cs = std::cos(w.angle), sn = std::sin(w.angle);
	const double side = w.faceRight ? 1.0 : -1.0;
	const Argb fill = w.bare ? kSkin : w.suit, edge = w.bare ? kSkinDark : w.suitEdge;
	for (const Piece& p : pieces)
	{
		const double lx = side * p.px * w.scale, ly = p.py * w.scale;
		const double px = x + lx * cs - ly * sn, py = y + lx * sn + ly * cs;
		const double r = p.r * w.scale, rim = std::max(1.5, 3 * w.scale);
		if (p.head)
			DrawHead(c, px, py, r, rim, fill, edge, side * cs, side * sn);
		else
			DrawRing(c, px, py, r, rim, fill, edge);
	}
}

namespace
{

Pose Stand(bool bare = false)
{
	Pose p;
	p.bare = bare;
	return p;
}

std::vector<Pose> Breathing(bool bare)
{
	Pose a = Stand(bare), b = Stand(bare);
	b.height = 0.97;
	return {a, a, b, b};
}

std::vector<Pose> Running(bool bare)
{
	std::vector<Pose> run;
	for (int i = 0; i < 12; ++i)
	{
		Pose p = Stand(bare);
		p.lean = 8 + 6 * std::sin(2 * kPi * i / 12);
		p.bob = -4 * std::fabs(std::sin(2 * kPi * i / 12));
		run.push_back(p);
	}
	return run;
}

std::vector<Pose> Squash(bool bare, double from, double to, int steps)
{
	std::vector<Pose> out;
	for (int i = 0; i < steps; ++i)
	{
		Pose p = Stand(bare);
		p.height = from + (to - from) * i / (steps - 1);
		out.push_back(p);
	}
	return out;
}

std::vector<Pose> Hurt(bool bare, bool sparks)
{
	std::vector<Pose> out;
	for (int i = 0; i < 6; ++i)
	{
		Pose p = Stand(bare);
		p.lean = -10 + (i % 2) * 4;
		p.stars = 3;
		p.sparks = sparks && i % 2 == 0;
		out.push_back(p);
	}
	return out;
}

std::vector<Pose> Air(bool bare, double lean, double height)
{
	Pose p = Stand(bare);
	p.lean = lean;
	p.height = height;
	Pose q = p;
	q.height = height * 0.97;
	return {p, q};
}

// The whip through a row of reaches at `angle` (held back for a wind-up), the body leaning by
// `lean` and stretched by `height`.
std::vector<Pose> WhipSweep(std::initializer_list<double> reaches, double angle, bool behind, double lean, double height)
{
	std::vector<Pose> out;
	for (double r : reaches)
	{
		Pose p = Stand();
		p.whipAngle = angle;
		p.whipReach = r;
		p.whipBehind = behind;
		p.lean = lean;
		p.height = height;
		out.push_back(p);
	}
	return out;
}

// A lash: the whip swings out at `angle` and comes back; pose 2 is the full reach.
std::vector<Pose> Lash(double angle, bool air)
{
	return WhipSweep({0.35, 0.8, 1.0, 0.7}, angle, false, 6, air ? 0.92 : 1.0);
}

std::vector<Pose> WindUp(double height)
{
	return WhipSweep({0.15, 0.3, 0.4}, -0.5, true, -6, height);
}

std::vector<Pose> Recover(double angle)
{
	return WhipSweep({0.45, 0.25, 0.1}, angle, false, 0, 1.0);
}

std::vector<Pose> Gun(int aim, bool hang, int frames, double recoil)
{
	std::vector<Pose> out;
	for (int i = 0; i < frames; ++i)
	{
		Pose p = Stand();
		p.gun = aim;
		p.hang = hang;
		p.lean = -recoil * (i % 2);
		out.push_back(p);
	}
	return out;
}

std::vector<Pose> Idle(int kind)
{
	std::vector<Pose> out;
	for (int i = 0; i < 8; ++i)
	{
		Pose p = Stand();
		const double s = std::sin(kPi * i / 7);
		switch (kind)
		{
		case 0: p.lean = 10 * s; break;            // looks about
		case 1: p.height = 1.0 + 0.08 * s; break;  // stretches
		case 2: p.bob = -10 * s; break;            // hops
		case 3: p.spin = 0.25 * s; break;          // sways
		default: p.lean = -10 * s; break;
		}
		out.push_back(p);
	}
	return out;
}

} // namespace

SpriteAsset MakeHeroSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/zov_all.bsprite";
	SpriteDef& sprite = asset.sprite;
	asset.images.emplace_back("data/2d/zov_all.png", DrawHeroModules(sprite, "zov_all.png"));
	HeroBuilder b(sprite);

	// Standing, running, squatting (suit; the bare hero further down).
	b.AddAnim(0, Breathing(false), 6);
	b.AddAnim(1, Running(false), 2);
	b.AddAnim(2, Squash(false, 1.0, 0.6, 3), 2);
	b.AddAnim(3, Squash(false, 0.6, 1.0, 3), 2);
	b.AddAnim(4, Breathing(false), 8);
	// Jumping and landing.
	b.AddAnim(5, Squash(false, 1.15, 1.05, 3), 3);
	b.AddAnim(6, Air(false, 0, 1.08), 4);
	b.AddAnim(7, Squash(false, 0.7, 1.0, 3), 2);
	// Teleporting: shrinking away (8), growing back (9 is the appearance).
	{
		std::vector<Pose> away;
		for (int i = 0; i < 6; ++i)
		{
			Pose p = Stand();
			p.scale = 1.0 - 0.15 * i;
			p.sparks = i % 2 == 0;
			away.push_back(p);
		}
		b.AddAnim(8, away, 2);
	}
	// Appearing after a rebirth: the worm grows out of the ground.
	{
		std::vector<Pose> appear;
		for (int i = 1; i <= 6; ++i)
		{
			Pose p = Stand();
			p.scale = i / 6.0;
			appear.push_back(p);
		}
		b.AddAnim(9, appear, 3);
	}
	b.AddAnim(10, Hurt(false, false), 3);
	b.AddAnim(11, Hurt(false, true), 2);
	// The whip: wind-ups, recoveries, the air pose and the four lashes.
	b.AddAnim(12, WindUp(1.0), 1);
	b.AddAnim(13, WindUp(0.6), 1);
	b.AddAnim(14, WindUp(0.92), 1);
	b.AddAnim(15, Recover(0.0), 1);
	b.AddAnim(16, Recover(-kPi / 2), 1);
	b.AddAnim(17, Recover(0.6), 1);
	{
		std::vector<Pose> pose = Air(false, 4, 0.92);
		for (Pose& p : pose)
		{
			p.whipAngle = 0.9;
			p.whipReach = 0.25;
		}
		b.AddAnim(18, pose, 3);
	}
	b.AddAnim(19, Lash(0.0, false), 1, {{2, kHeroLashFlashFrames[0]}});
	b.AddAnim(20, Lash(-kPi / 2, false), 1, {{2, kHeroLashFlashFrames[1]}});
	b.AddAnim(21, Lash(0.6, false), 1, {{2, kHeroLashFlashFrames[2]}});
	b.AddAnim(22, Lash(-kPi / 4, false), 1, {{2, kHeroLashFlashFrames[3]}});
	b.AddAnim(23, Lash(0.0, true), 1, {{2, kHeroLashFlashFrames[4]}});
	b.AddAnim(24, Idle(0), 3);
	// Climbing onto a ledge: hanging by the hands, pulled up (25), or holding on (26).
	{
		std::vector<Pose> pull;
		for (int i = 0; i < 6; ++i)
		{
			Pose p = Stand();
			p.hang = i < 4;
			p.bob = 90.0 - 18.0 * i;
			pull.push_back(p);
		}
		b.AddAnim(25, pull, 2);
		Pose hold = pull[0];
		Pose sway = hold;
		sway.lean = 4;
		b.AddAnim(26, {hold, sway}, 6);
	}
	// The gun, standing: aim, then its stop; the aims up, up-forward, down-forward, down, forward.
	const int standGun[5][2] = {{27, 28}, {29, 30}, {35, 36}, {31, 32}, {33, 34}};
	for (int aim = 0; aim < 5; ++aim)
	{
		b.AddAnim(standGun[aim][0], Gun(aim, false, 2, 2), 1);
		b.AddAnim(standGun[aim][1], Gun(aim, false, 2, 0), 1);
	}
	// The plasma gun, standing: 37 up, 38 up-forward, 41 forward, 39 down-forward, 40 down.
	const int standPlasma[5] = {37, 38, 41, 39, 40};
	for (int aim = 0; aim < 5; ++aim)
		b.AddAnim(standPlasma[aim], Gun(aim, false, 4, 6), 2);
	b.AddAnim(42, Breathing(false), 6);
	b.AddAnim(43, Breathing(false), 6);
	// The gun while hanging: 52/53 up, 50/51 up-forward, 48/49 forward, 46/47 down-forward, 44/45 down.
	const int hangGun[5][2] = {{52, 53}, {50, 51}, {48, 49}, {46, 47}, {44, 45}};
	for (int aim = 0; aim < 5; ++aim)
	{
		b.AddAnim(hangGun[aim][0], Gun(aim, true, 2, 2), 1);
		b.AddAnim(hangGun[aim][1], Gun(aim, true, 2, 0), 1);
	}
	{
		Pose hang = Stand();
		hang.hang = true;
		Pose sway = hang;
		sway.lean = 4;
		b.AddAnim(54, {hang, sway}, 8);
		b.AddAnim(55, {hang, sway}, 4);
	}
	// The plasma gun while hanging: 60 up, 59 up-forward, 58 forward, 57 down-forward, 56 down.
	const int hangPlasma[5] = {60, 59, 58, 57, 56};
	for (int aim = 0; aim < 5; ++aim)
		b.AddAnim(hangPlasma[aim], Gun(aim, true, 4, 6), 2);
	// The running somersault.
	{
		std::vector<Pose> flip;
		for (int i = 0; i < 8; ++i)
		{
			Pose p = Stand();
			p.spin = 2 * kPi * (i + 1) / 8;
			flip.push_back(p);
		}
		b.AddAnim(61, flip, 2);
	}
	b.AddAnim(62, Air(false, 12, 1.05), 4);
	b.AddAnim(63, Air(false, 0, 1.08), 4);
	{
		Pose slide = Stand();
		slide.lean = -14;
		slide.height = 0.8;
		b.AddAnim(64, {slide}, 4);
	}
	// Swinging round a pole, kept for the swing.
	{
		std::vector<Pose> swing;
		for (int i = 0; i < 6; ++i)
		{
			Pose p = Stand();
			p.hang = true;
			p.spin = -kPi / 3 + kPi / 3 * i / 5;
			swing.push_back(p);
		}
		std::vector<Pose> held = swing;
		for (Pose& p : held)
			p.grip = true;
		b.AddAnim(65, held, 2);
		b.AddAnim(66, swing, 3);
	}
	// The helicopter: the whip spins above the head.
	{
		std::vector<Pose> heli;
		for (int i = 0; i < 6; ++i)
		{
			Pose p = Stand();
			p.whipAngle = -kPi / 2 + (i % 2 ? 0.35 : -0.35);
			p.whipReach = 0.35;
			heli.push_back(p);
		}
		b.AddAnim(67, heli, 2);
	}
	for (int i = 0; i < 4; ++i)
		b.AddAnim(68 + i, Idle(i + 1), 3);
	{
		std::vector<Pose> peck = Hurt(false, false);
		peck.resize(4);
		b.AddAnim(72, peck, 3);
		std::vector<Pose> bite = Hurt(false, false);
		for (Pose& p : bite)
			p.height = 0.85;
		bite.resize(4);
		b.AddAnim(73, bite, 3);
	}
	for (int id = 74; id < 78; ++id)
		b.AddAnim(id, Breathing(false), 6);
	b.AddAnim(78, Hurt(false, true), 3);
	// Without the suit.
	b.AddAnim(79, Breathing(true), 8);
	b.AddAnim(80, Running(true), 2);
	b.AddAnim(81, Hurt(true, false), 3);
	b.AddAnim(82, Squash(true, 1.15, 1.05, 3), 3);
	b.AddAnim(83, Squash(true, 0.7, 1.0, 3), 2);
	b.AddAnim(84, Air(true, 0, 1.08), 4);
	b.AddAnim(85, Squash(true, 1.0, 0.6, 3), 2);
	b.AddAnim(86, Squash(true, 0.6, 1.0, 3), 2);
	// Spun by a fan (without the suit, which flew off): turning (87), flung away rolled up (88).
	{
		std::vector<Pose> spin, fling;
		for (int i = 0; i < 8; ++i)
		{
			Pose p = Stand(true);
			p.spin = kPi / 4 * i;
			spin.push_back(p);
			Pose ball = Stand(true);
			ball.curled = true;
			ball.spin = kPi / 2 * i;
			fling.push_back(ball);
		}
		b.AddAnim(87, spin, 1);
		b.AddAnim(88, fling, 2);
	}
	// Rolled up in a tube, rising and falling without the suit.
	{
		Pose ball = Stand();
		ball.curled = true;
		Pose turned = ball;
		turned.spin = kPi;
		b.AddAnim(89, {ball, turned, ball, turned}, 3);
	}
	b.AddAnim(90, Breathing(true), 6);
	b.AddAnim(91, Air(true, 0, 1.12), 4);
	b.AddAnim(92, Air(true, 0, 1.0), 4);
	{
		Pose slide = Stand(true);
		slide.lean = -14;
		slide.height = 0.8;
		b.AddAnim(93, {slide}, 4);
	}
	// The falling levels: recovering (94, 96 firing), hit (95, 97 firing), floating (98, 99 firing).
	b.AddAnim(94, Air(false, 6, 1.0), 2);
	b.AddAnim(95, Hurt(false, false), 2);
	b.AddAnim(96, Gun(2, false, 2, 2), 1);
	{
		std::vector<Pose> hitFiring = Hurt(false, false);
		for (Pose& p : hitFiring)
			p.gun = 2;
		b.AddAnim(97, hitFiring, 2);
	}
	b.AddAnim(98, Air(false, 0, 1.0), 4);
	b.AddAnim(99, Gun(2, false, 2, 2), 1);
	// Leaving the level: a crouch (100), then off like a rocket (101).
	b.AddAnim(100, Squash(false, 1.0, 0.6, 4), 3);
	{
		std::vector<Pose> rocket;
		for (int i = 0; i < 6; ++i)
		{
			Pose p = Stand();
			p.bob = -30.0 * i;
			p.sparks = true;
			p.height = 1.2;
			rocket.push_back(p);
		}
		b.AddAnim(101, rocket, 2);
	}
	// The continue screen's walk off to the main menu: the run at a stroll.
	b.AddAnim(102, Running(false), 5);
	// The ending scene: looking at the girl (103, 104), a heart (105, played five times), the
	// cue for her kiss (106), turning away (107), a shrug before walking off (108), taking the
	// crown (109) and the final hop (110).
	b.AddAnim(103, Squash(false, 1.0, 1.1, 4), 3);
	b.AddAnim(104, Air(false, 8, 1.05), 6);
	{
		std::vector<Pose> heart = Squash(false, 1.0, 1.15, 4);
		for (Pose& p : heart)
			p.sparks = true;
		b.AddAnim(105, heart, 2);
	}
	b.AddAnim(106, Squash(false, 1.15, 0.9, 4), 3);
	b.AddAnim(107, Air(false, -8, 1.0), 5);
	b.AddAnim(108, Squash(false, 1.0, 0.85, 4), 3);
	b.AddAnim(109, Squash(false, 0.8, 1.0, 5), 3);
	{
		std::vector<Pose> hop;
		for (int i = 0; i < 6; ++i)
		{
			Pose p = Stand();
			p.bob = -20.0 * (i < 3 ? i : 5 - i);
			p.stars = 2;
			hop.push_back(p);
		}
		b.AddAnim(110, hop, 3);
	}
	b.Finish();
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeIndicatorSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/indicator.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"indicator.png"};
	AtlasBuilder atlas(2, 128);
	const Argb colours[2] = {0xFFFFD040, 0xFF60E060};
	for (int player = 0; player < 2; ++player)
	{
		const Argb c = colours[player];
		const int arrow = atlas.AddModule(sprite, 0, 32, 32, [c](Canvas& canvas, int x, int y, int w, int h) {
			canvas.FillTriangle(x + w / 2.0, y, x, y + h * 0.6, x + w, y + h * 0.6, c);
			canvas.FillRect(x + w / 3, y + h / 2, x + 2 * w / 3, y + h, c);
		});
		const int ring = atlas.AddModule(sprite, 0, 64, 24, [c](Canvas& canvas, int x, int y, int w, int h) {
			canvas.FillRing(x + w / 2.0, y + h / 2.0, h / 2.0 - 3, h / 2.0, c);
		});
		SpriteFrameDef a;
		a.fmodules.push_back({arrow, -16, -16, 0});
		SpriteFrameDef r;
		r.fmodules.push_back({ring, -32, 4, 0});
		sprite.frames.push_back(a);
		sprite.frames.push_back(r);
	}
	// Animation order: arrow and ring of player 1, then arrow and ring of the others.
	sprite.anims = {{{{0, 4}}, u""}, {{{1, 4}}, u""}, {{{2, 4}}, u""}, {{{3, 4}}, u""}};
	asset.images.emplace_back("data/2d/indicator.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeShootFlashSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/zov_shoot_effect.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"zov_shoot_effect.png"};
	AtlasBuilder atlas(2, 128);
	const int big = atlas.AddModule(sprite, 0, 22, 22, [](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h / 2.0, w / 2.0, 0xC0FFE060);
		c.FillDisc(x + w / 2.0, y + h / 2.0, w / 4.0, 0xFFFFFFFF);
	});
	const int small = atlas.AddModule(sprite, 0, 14, 14, [](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h / 2.0, w / 2.0, 0xC0FFC040);
	});
	// Flash animation by aim: 0 up, 1 up-forward, 2 down-forward, 3 down, 4 forward.
	const int aimOfFlash[5] = {0, 1, 3, 4, 2};
	sprite.anims.resize(12);
	for (int set = 0; set < 2; ++set)
		for (int i = 0; i < 5; ++i)
		{
			double mx, my;
			GunMouth(aimOfFlash[i], mx, my);
			SpriteAnimDef anim;
			for (int module : {big, small})
			{
				const int s = module == big ? 22 : 14;
				SpriteFrameDef f;
				f.fmodules.push_back({module, static_cast<int>(std::lround(mx - s / 2.0)), static_cast<int>(std::lround(my - s / 2.0)), 0});
				sprite.frames.push_back(f);
				anim.aframes.push_back({static_cast<int>(sprite.frames.size()) - 1, 1});
			}
			sprite.anims[static_cast<size_t>(set * 6 + i)] = anim;
		}
	// 5 and 11: nothing shows.
	sprite.frames.push_back(SpriteFrameDef());
	const int empty = static_cast<int>(sprite.frames.size()) - 1;
	sprite.anims[5] = {{{empty, 1}}, u""};
	sprite.anims[11] = {{{empty, 1}}, u""};
	asset.images.emplace_back("data/2d/zov_shoot_effect.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeCutHalvesSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/zov_hurt_05.bsprite";
	SpriteDef& sprite = asset.sprite;
	asset.images.emplace_back("data/2d/zov_hurt_05.png", DrawHeroModules(sprite, "zov_hurt_05.png"));
	// Upper half: the head and a ring; lower half: a ring and the tail.
	SpriteFrameDef upper, lower, both;
	upper.fmodules = {{M_SEGMENT, -17, -17, 0}, {M_HEAD, -16, -42, 0}};
	lower.fmodules = {{M_TAIL, -13, 10, 0}, {M_SEGMENT, -17, -14, 0}};
	both.fmodules = upper.fmodules;
	both.fmodules.insert(both.fmodules.end(), lower.fmodules.begin(), lower.fmodules.end());
	sprite.frames = {upper, both, lower};
	sprite.anims = {{{{0, 4}}, u""}, {{{1, 4}}, u""}, {{{2, 4}}, u""}};
	FitFrameBoxes(sprite);
	return asset;
}

std::vector<SpriteAsset> BundleHeroSprites()
{
	return {MakeHeroSprite(), MakeIndicatorSprite(), MakeShootFlashSprite(), MakeCutHalvesSprite()};
}

bool WriteHeroAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : BundleHeroSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
