#include "QueenArenaAssets.h"

#include "LevelFileWriters.h"
#include "ThornActorAssets.h"

#include <cmath>
#include <filesystem>

namespace bundle
{

namespace
{

enum
{
	QUEEN_PLATFORM_CENTER_X = 30,
	QUEEN_PLATFORM_CENTER_Y = 31,
	QUEEN_PLATFORM_VELOCITY = 32,
	QUEEN_PLATFORM_ACCELERATION = 33,
	QUEEN_PLATFORM_CLOCKWISE = 34,
	SPIDER_GOSSAMER_MIN = 39,
	SPIDER_GOSSAMER_MAX = 40,
	SPIDER_GOSSAMER_ANGLE = 41,
	SPIDER_FALL_VELOCITY = 42,
	SPIDER_VELOCITY = 43,
	SPIDER_ATTACK_NUM = 44
};

const Argb kQueenFlesh = 0xFF9A3A5A;

// The queen: a swollen abdomen on thin legs, a crowned head; `swell` breathes, `open` opens the
// brood opening in her belly, `sink` (0 to 1) collapses her, `hurt` reddens her.
Draw QueenPose(double swell, double open, double sink, double hurt)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb flesh = Mix(Mix(kQueenFlesh, 0xFFFF3020, hurt), kOutline, sink * 0.6);
		const double base = y + h - 10;
		for (int i = 0; i < 3; ++i)
		{
			const double lx = x + w * (0.25 + 0.25 * i);
			c.FillTriangle(lx - 4, base, lx + 4, base, lx, base - h * 0.35 * (1.0 - sink * 0.7), kOutline);
		}
		const double cy = base - h * 0.45 * (1.0 - sink * 0.6);
		const double r = w * (0.32 + 0.03 * swell);
		c.FillDisc(x + w / 2.0, cy, r, flesh);
		for (int i = 0; i < 4; ++i)
			c.FillRing(x + w / 2.0, cy, r * (0.3 + 0.17 * i), r * (0.3 + 0.17 * i) + 2, Mix(flesh, kOutline, 0.4));
		if (open > 0.0)
			c.FillDisc(x + w / 2.0, cy + r * 0.35, r * 0.3 * open, 0xFF300818);
		const double hy = cy - r - 14 * (1.0 - sink);
		c.FillDisc(x + w / 2.0, hy, 18, Mix(flesh, 0xFF000000, 0.2));
		c.FillDisc(x + w / 2.0 - 7, hy - 3, 4, 0xFFFFE040);
		c.FillDisc(x + w / 2.0 + 7, hy - 3, 4, 0xFFFFE040);
		for (int i = -1; i <= 1; ++i)
			c.FillTriangle(x + w / 2.0 + i * 10 - 5, hy - 14, x + w / 2.0 + i * 10 + 5, hy - 14, x + w / 2.0 + i * 10,
				hy - 28, 0xFFE8C040);
	};
}

// A platform of the arena: a flat slab of hardened wax with a rim.
Draw WaxPlatform()
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		c.FillRect(x + 4, y + h / 3, x + w - 4, y + h - 2, 0xFFC8A040);
		c.FillRect(x, y + h / 3 - 4, x + w, y + h / 3 + 4, 0xFFE8C860);
		for (int i = 0; i < 5; ++i)
			c.FillDisc(x + 20 + i * (w - 40) / 4.0, y + h * 0.7, 5, 0xFF8A6A20);
	};
}

// A wound in the flesh of the ground: lips around a dark hole; `open` widens it for a spit.
Draw WoundPose(double open)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h * 0.6, w * 0.42, 0xFFB04060);
		c.FillDisc(x + w / 2.0, y + h * 0.6, w * (0.12 + 0.18 * open), 0xFF300818);
		c.FillDisc(x + w / 2.0, y + h * 0.6 - 3, w * 0.06 * open, 0xFF60D020);
	};
}

// The spider: a round body with eight legs; `spread` opens the legs, `spit` opens the jaws,
// `hurt` reddens it.
Draw SpiderPose(double spread, double spit, double hurt)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, cy = y + h / 2.0;
		const Argb body = Mix(0xFF303848, 0xFFFF3020, hurt);
		for (int i = 0; i < 4; ++i)
		{
			const double a = (0.3 + 0.25 * i) * (1.0 + 0.3 * spread);
			for (int side = -1; side <= 1; side += 2)
				c.FillTriangle(cx, cy - 2, cx, cy + 2, cx + side * std::cos(a) * w * 0.48, cy + std::sin(a) * h * 0.45,
					0xFF101018);
		}
		c.FillDisc(cx, cy, w * 0.26, body);
		c.FillDisc(cx, cy + h * 0.2, w * 0.14, Mix(body, 0xFF000000, 0.3));
		c.FillDisc(cx - 5, cy + h * 0.18, 3, 0xFFFF4040);
		c.FillDisc(cx + 5, cy + h * 0.18, 3, 0xFFFF4040);
		if (spit > 0.0)
			c.FillDisc(cx, cy + h * 0.32, 3 + 4 * spit, 0xFF90F040);
	};
}

// Nothing: fills the frame numbers the animations skip.
Draw Nothing()
{
	return [](Canvas&, int, int, int, int) {};
}

} // namespace

void AddWoundAnimations(ActorSpriteBuilder& b)
{
	const SpriteBox wound{-24, -30, 24, 0};
	const int shut = b.Frame(56, 36, WoundPose(0.1), wound, wound);
	const int half = b.Frame(56, 36, WoundPose(0.5), wound, wound);
	const int wide = b.Frame(56, 36, WoundPose(1.0), wound, wound);
	b.Anim({{shut, 6}, {half, 4}});            // 3 the wound waiting, dead
	b.Anim({{half, 2}, {wide, 4}, {half, 2}}); // 4 the wound spitting
}

std::vector<SpriteAsset> QueenArenaSprites()
{
	std::vector<SpriteAsset> out;
	{
		// Frame 0 the platform; 1 to 12 the queen alive; 18 the brood opening (its box is where
		// swarms hatch); 40 to 63 her death, whose frames 50, 56, 58 and 63 carry sounds.
		ActorSpriteBuilder b("data/2d/lv_thron/queen.bsprite", 2048);
		const int W = 200, H = 240;
		const SpriteBox body{-70, -220, 70, 0};
		std::vector<int> f(64, -1);
		f[0] = b.Frame(200, 48, WaxPlatform(), SpriteBox{-100, -32, 100, 0}, SpriteBox{-100, -32, 100, 0});
		for (int i = 1; i < 64; ++i)
		{
			Draw draw = Nothing();
			int w = 2, h = 2, origin = -1;
			if (i >= 1 && i <= 4)
				draw = QueenPose(i % 2, 0, 0, 0), w = W, h = H;
			else if (i == 5 || i == 6)
				draw = QueenPose(1, 0, 0, i == 5 ? 1.0 : 0.6), w = W, h = H;
			else if (i == 7 || i == 8)
				draw = QueenPose(2 + (i - 7), 0.2 * (i - 6), 0, 0), w = W, h = H;
			else if (i >= 9 && i <= 12)
				draw = QueenPose(2, 0.4 + 0.2 * (i - 9), 0, 0), w = W, h = H;
			else if (i == 18)
				draw = Blob(0xFF300818, 0.9), w = 40, h = 30, origin = 150;
			else if (i >= 40 && i % 2 == 0)
				draw = QueenPose(1, 1.0, (i - 40) / 24.0, 0.3), w = W, h = H;
			else if (i == 57 || i == 63)
				draw = QueenPose(0, 1.0, (i - 40) / 24.0, 0.5), w = W, h = H;
			const SpriteBox box = w == W ? body : SpriteBox{-w / 2, -h, w / 2, 0};
			f[i] = b.Frame(w, h, draw, box, box, origin);
		}
		b.Anim({{f[0], 4}});                                        // 0 a platform
		b.Anim({{f[1], 6}, {f[2], 6}, {f[3], 6}, {f[4], 6}});       // 1 idle
		b.Anim({{f[1], 8}, {f[2], 8}});                             // 2 at rest
		b.Anim({{f[5], 3}, {f[6], 3}, {f[5], 3}});                  // 3 hurt
		b.Anim({{f[40], 3}, {f[42], 3}, {f[44], 3}, {f[46], 3}, {f[48], 3}, {f[50], 4}, {f[52], 3}, {f[54], 3},
			{f[56], 4}, {f[57], 4}, {f[58], 4}, {f[60], 4}, {f[62], 4}, {f[63], 8}}); // 4 death
		b.Anim({{f[7], 3}, {f[8], 3}});                             // 5 preparing
		b.Anim({{f[9], 3}, {f[10], 3}, {f[18], 4}, {f[11], 3}, {f[12], 3}}); // 6 hatching
		out.push_back(b.Build());
	}
	{
		// Animation 5 shows frame 15 when the drop leaves the jaws.
		ActorSpriteBuilder b("data/2d/lv_elect/elect_spider.bsprite", 1024);
		const SpriteBox body{-22, -22, 22, 22};
		std::vector<int> f(16, -1);
		const double spread[] = {0, 0.5, 1.0, 0.5};
		for (int i = 0; i < 16; ++i)
		{
			Draw draw = Nothing();
			int w = 2, h = 2;
			if (i < 4)
				draw = SpiderPose(spread[i], 0, 0), w = 64, h = 64;
			else if (i == 4 || i == 5)
				draw = SpiderPose(0.5, 0, i == 4 ? 1.0 : 0.5), w = 64, h = 64;
			else if (i == 6 || i == 7)
				draw = SpiderPose(1.5, 0, 0.8 + 0.2 * (i - 6)), w = 64, h = 64;
			else if (i == 14 || i == 15)
				draw = SpiderPose(0.3, i == 15 ? 1.0 : 0.5, 0), w = 64, h = 64;
			const SpriteBox box = w == 64 ? body : SpriteBox{-1, -1, 1, 1};
			f[i] = b.Frame(w, h, draw, box, box, h / 2);
		}
		b.Anim({{f[0], 6}});                                  // 0 hanging
		b.Anim({{f[0], 3}, {f[1], 3}});                       // 1 descending
		b.Anim({{f[0], 4}, {f[1], 4}, {f[2], 4}, {f[3], 4}}); // 2 swinging
		b.Anim({{f[4], 3}, {f[5], 3}});                       // 3 hurt
		b.Anim({{f[6], 4}, {f[7], 6}});                       // 4 dying
		b.Anim({{f[14], 3}, {f[15], 3}, {f[14], 2}});         // 5 spitting
		out.push_back(b.Build());
	}
	{
		// Animation 0 swells the drop and shows frame 4 when it lets go.
		ActorSpriteBuilder b("data/2d/lv_elect/elect_spider_mucus.bsprite", 256);
		const SpriteBox drop{-6, -6, 6, 6};
		std::vector<int> f;
		for (int i = 0; i < 5; ++i)
			f.push_back(b.Frame(16, 16, Blob(0xFF90F040, 0.3 + 0.15 * i), drop, drop, 8));
		const int splash0 = b.Frame(28, 16, Blob(0xFF90F040, 0.7), drop, drop, 8);
		const int splash1 = b.Frame(28, 16, Blob(0xFF508020, 0.4), drop, drop, 8);
		b.Anim({{f[0], 1}, {f[1], 1}, {f[2], 1}, {f[3], 1}, {f[4], 2}}); // 0 swelling, falling
		b.Anim({{splash0, 2}, {splash1, 2}});                           // 1 splash
		out.push_back(b.Build());
	}
	return out;
}

std::vector<std::vector<int16_t>> QueenArenaActors(const PlayableLevelLayout& l, int slots)
{
	using namespace queenarena;
	std::vector<std::vector<int16_t>> out;
	if (l.name != thornlevel::kName)
		return out;
	const int ground = thornlevel::kGround;
	auto actor = [&](int classId, int id, int x, int y, std::vector<std::pair<int, int>> more) {
		return PlacedActor(slots, classId, id, x, y, 10, 100, more);
	};
	// Two platforms on one circle, half a turn apart, at a hero's jump above the ground; speed and
	// pull make a true circle (pull = speed² / radius).
	const int cy = ground - 230, speed = 90;
	for (int i = 0; i < 2; ++i)
		out.push_back(actor(73, kPlatformFirstId + i, kPlatformCentreX + (i ? -kPlatformRadius : kPlatformRadius), cy,
			{{QUEEN_PLATFORM_CENTER_X, kPlatformCentreX}, {QUEEN_PLATFORM_CENTER_Y, cy}, {QUEEN_PLATFORM_VELOCITY, speed},
				{QUEEN_PLATFORM_ACCELERATION, speed * speed / kPlatformRadius}, {QUEEN_PLATFORM_CLOCKWISE, 1},
				{ACTOR_SLOT_KILLSCORE, 0}}));
	out.push_back(actor(70, kWoundId, kWoundX, ground, {{ACTOR_SLOT_FLAGS, 1}, {ACTOR_SLOT_KILLSCORE, 300}}));
	out.push_back(actor(72, kQueenId, kQueenX, ground, {{ACTOR_SLOT_KILLSCORE, 5000}}));
	// The spider hangs from the ceiling of the far end, its thread swinging 40 degrees.
	out.push_back(actor(103, kSpiderId, kSpiderX, ground - 520,
		{{SPIDER_GOSSAMER_MIN, 40}, {SPIDER_GOSSAMER_MAX, 300}, {SPIDER_GOSSAMER_ANGLE, 40}, {SPIDER_FALL_VELOCITY, 200},
			{SPIDER_VELOCITY, 260}, {SPIDER_ATTACK_NUM, 2}, {ACTOR_SLOT_KILLSCORE, 500}}));
	return out;
}

std::vector<TriggerDef> QueenArenaTriggers(const std::string& levelName, int firstId)
{
	using namespace queenarena;
	if (levelName != thornlevel::kName)
		return {};
	const int ground = thornlevel::kGround;
	return {Trigger(triggertype::BOSS, kQueenTriggerX, ground - 600, kQueenTriggerX + 100, ground, firstId,
		{BossIdElement(kQueenId, false, 0, 0, false)})};
}

bool WriteQueenArenaAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = std::filesystem::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : QueenArenaSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
