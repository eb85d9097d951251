#include "ThornActorAssets.h"

#include "ActorSpriteBuilder.h"
#include "LevelFileWriters.h"
#include "QueenArenaAssets.h"

#include <cmath>
#include <filesystem>

namespace bundle
{

namespace
{

// The hive, hanging from its top: a stack of combs narrowing downwards; `shake` sways it.
Draw HivePose(double shake, Argb comb)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb dark = Mix(comb, kOutline, 0.5);
		c.FillRect(x + w / 2 - 3, y, x + w / 2 + 3, y + 12, kOutline);
		for (int i = 0; i < 5; ++i)
		{
			const double cy = y + 20 + i * (h - 30) / 5.0;
			const double r = (w / 2.0 - 6) * (1.0 - i * 0.13);
			c.FillDisc(x + w / 2.0 + shake * (i - 2), cy, r * 0.6, i % 2 ? dark : comb);
		}
		c.FillDisc(x + w / 2.0 + shake, y + h - 14, 7, 0xFF101010);
	};
}

// A bee of the swarm: a striped body and two wings, the wings up or down.
Draw BeePose(bool wingsUp)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, cy = y + h * 0.6;
		c.FillDisc(cx - 4, cy - h * (wingsUp ? 0.35 : 0.15), 5, 0xC0E0F0FF);
		c.FillDisc(cx + 4, cy - h * (wingsUp ? 0.35 : 0.15), 5, 0xC0E0F0FF);
		c.FillDisc(cx, cy, h * 0.28, 0xFFF0C020);
		c.FillRect(static_cast<int>(cx - 2), static_cast<int>(cy - h * 0.28), static_cast<int>(cx + 2), static_cast<int>(cy + h * 0.28), 0xFF202020);
		c.FillTriangle(cx + h * 0.25, cy - 2, cx + h * 0.25, cy + 2, cx + h * 0.45, cy, 0xFF202020);
	};
}

// The centipede rising out of the ground: a column of segments bent forward by `reach` (0 to 1),
// its mouth opened by `open`; `sink` (0 to 1) pulls it back into the ground.
Draw CentipedePose(double reach, double open, double sink, Argb shell)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const int segments = 7;
		for (int i = 0; i < segments; ++i)
		{
			const double t = i / static_cast<double>(segments - 1);
			const double sx = x + w - 30 - reach * (w - 60) * t * t;
			const double sy = y + h - 10 - (h - 30) * t * (1.0 - sink);
			c.FillDisc(sx, sy, 13, i % 2 ? shell : Mix(shell, kOutline, 0.3));
			c.FillTriangle(sx - 14, sy, sx - 22, sy + 6, sx - 12, sy + 4, kOutline);
		}
		const double hx = x + w - 30 - reach * (w - 60), hy = y + h - 10 - (h - 30) * (1.0 - sink);
		c.FillDisc(hx, hy, 16, shell);
		c.FillTriangle(hx - 14, hy - 4, hx - 30, hy - 4 - open * 12, hx - 14, hy + 2, 0xFFE0E0D0);
		c.FillTriangle(hx - 14, hy + 4, hx - 30, hy + 4 + open * 12, hx - 14, hy - 2, 0xFFE0E0D0);
		c.FillDisc(hx - 5, hy - 6, 3, 0xFFFF3020);
	};
}

// A tentacle lying as a platform: a long rounded body with suckers; thorns along its top.
Draw TentaclePlatform(bool thorns)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb flesh = 0xFFB05070;
		for (int i = 0; i < 9; ++i)
			c.FillDisc(x + 14 + i * (w - 28) / 8.0, y + h * 0.6, h * 0.32, flesh);
		for (int i = 0; i < 6; ++i)
			c.FillDisc(x + 28 + i * (w - 56) / 5.0, y + h * 0.75, 4, 0xFFF0B0C0);
		if (thorns)
			for (int i = 0; i < 8; ++i)
			{
				const double tx = x + 18 + i * (w - 36) / 7.0;
				c.FillTriangle(tx - 6, y + h * 0.35, tx + 6, y + h * 0.35, tx, y + 1.0, 0xFFE8E0C0);
			}
	};
}

// A wall of tentacles standing upright.
Draw TentacleWall()
{
	return [](Canvas& c, int x, int y, int w, int h) {
		for (int i = 0; i < h / 20; ++i)
			c.FillDisc(x + w / 2.0 + std::sin(i * 0.9) * w * 0.15, y + 10 + i * 20.0, w * 0.35, i % 2 ? 0xFF904060 : 0xFFB05070);
	};
}

// The maggot: a bloated body with a ring of tentacles; `wince` (0 to 1) squeezes it.
Draw MaggotPose(double wave, double wince)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb body = Mix(0xFFD8D0A0, 0xFFFF6040, wince * 0.5);
		for (int k = 0; k < 6; ++k)
		{
			const double a = k * 1.05 + wave;
			const double bx = x + w / 2.0 + std::cos(a) * w * 0.3, by = y + h * 0.35 + std::sin(a) * h * 0.15;
			c.FillTriangle(x + w / 2.0, y + h * 0.45, bx - 6, by, bx + 6, by + std::sin(wave + k) * 20 - 30, 0xFFB05070);
		}
		for (int i = 0; i < 4; ++i)
			c.FillDisc(x + w / 2.0, y + h - 40 - i * (h * 0.16) * (1.0 - wince * 0.3), w * (0.3 - i * 0.04), body);
		c.FillDisc(x + w * 0.42, y + h * 0.42, 7, 0xFF200010);
		c.FillDisc(x + w * 0.58, y + h * 0.42, 7, 0xFF200010);
	};
}

// The slide platform: a gem of thorn-green stone, lit along its top.
Draw SlideGem()
{
	return [](Canvas& c, int x, int y, int w, int h) {
		const double t = y + h / 8.0, top = t - h / 14.0;
		c.FillTriangle(x + 0.0, t + h / 4.0, x + w / 2.0, top, x + w + 0.0, t + h / 4.0, 0xFF70B080);
		c.FillTriangle(x + 0.0, t + h / 4.0, x + w + 0.0, t + h / 4.0, x + w * 0.75, y + h + 0.0, 0xFF407050);
		c.FillTriangle(x + 0.0, t + h / 4.0, x + w * 0.75, y + h + 0.0, x + w * 0.25, y + h + 0.0, 0xFF407050);
	};
}

// The green organ: a floating lump with veins; `stretch` lengthens it for the lunge.
Draw OrganPose(double stretch, double burst)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb green = Mix(0xFF50C040, 0xFF204010, burst);
		c.FillDisc(x + w / 2.0 - stretch * 10, y + h / 2.0, h * 0.35, green);
		c.FillDisc(x + w / 2.0 + stretch * 10, y + h / 2.0, h * 0.3, green);
		c.FillDisc(x + w * 0.35, y + h * 0.42, 5, 0xFFFFF080);
		for (int i = 0; i < static_cast<int>(burst * 6); ++i)
			c.FillDisc(x + w * (0.2 + 0.12 * i), y + h * (0.3 + 0.08 * (i % 3)), 6, 0xFF90F060);
	};
}

// A small worm of the organ: a few segments, curled by `curl`.
Draw WormPose(double curl, Argb colour)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		for (int i = 0; i < 4; ++i)
			c.FillDisc(x + 8 + i * (w - 16) / 3.0, y + h - 8 - std::sin(i * 0.8) * curl * (h - 16), 6, colour);
	};
}

} // namespace

std::vector<SpriteAsset> ThornActorSprites()
{
	std::vector<SpriteAsset> out;
	{
		// The hive (animations 0 and 1) and the swarm (animation 4) share one file.
		ActorSpriteBuilder b("data/2d/lv_thron/bee.bsprite", 512);
		const SpriteBox hive{-36, -100, 36, 0};
		const int hang0 = b.Frame(84, 110, HivePose(0, 0xFFD0A030), hive, hive);
		const int hang1 = b.Frame(84, 110, HivePose(2, 0xFFD0A030), hive, hive);
		const int hit0 = b.Frame(84, 110, HivePose(5, 0xFFFF7040), hive, hive);
		const int hit1 = b.Frame(84, 110, HivePose(-5, 0xFFE08040), hive, hive);
		const SpriteBox bee{-12, -12, 12, 12};
		const int fly0 = b.Frame(32, 32, BeePose(true), bee, bee, 16);
		const int fly1 = b.Frame(32, 32, BeePose(false), bee, bee, 16);
		b.Anim({{hang0, 8}, {hang1, 8}}); // 0 hanging, hatching, falling
		b.Anim({{hit0, 2}, {hit1, 2}});   // 1 hit
		b.Anim({{hang0, 4}});             // 2 (not used)
		b.Anim({{hang0, 4}});             // 3 (not used)
		b.Anim({{fly0, 1}, {fly1, 1}});   // 4 the swarm flying
		out.push_back(b.Build());
	}
	{
		// Venom drops, eggs and the centipede's blood.
		ActorSpriteBuilder b("data/2d/lv_thron/blood.bsprite", 256);
		const SpriteBox drop{-8, -8, 8, 8};
		const int venom = b.Frame(20, 20, Blob(0xFF60D020, 0.8), drop, drop, 10);
		const int egg = b.Frame(20, 20, Blob(0xFFF0F0D8, 0.9), drop, drop, 10);
		const int splash0 = b.Frame(28, 20, Blob(0xFF60D020, 0.6), drop, drop, 10);
		const int splash1 = b.Frame(28, 20, Blob(0xFF408010, 0.3), drop, drop, 10);
		b.Anim({{venom, 2}});                  // 0 venom falling
		b.Anim({{egg, 2}});                    // 1 egg falling
		b.Anim({{splash0, 2}, {splash1, 2}}); // 2 splash
		AddWoundAnimations(b);                // 3 and 4 the wound
		out.push_back(b.Build());
	}
	{
		ActorSpriteBuilder b("data/2d/lv_thron/centipede.bsprite", 1024);
		const Argb shell = 0xFF8A4A2A;
		// The centipede's origin is on its body, kCentipedeRise px above the ground it rises
		// from: its blood bursts from there, and a drop that started in the ground would
		// splash at once instead of flying out.
		const int rise = thornlevel::kCentipedeRise;
		const SpriteBox body{-40, -150 + rise, 40, rise};
		const SpriteBox lunge{-170, -160 + rise, 40, rise};
		const int w = 220, h = 170, origin = h - rise;
		const int wait0 = b.Frame(w, h, CentipedePose(0, 0, 0.3, shell), body, body, origin);
		const int wait1 = b.Frame(w, h, CentipedePose(0.05, 0.3, 0.25, shell), body, body, origin);
		const int reach0 = b.Frame(w, h, CentipedePose(0.5, 0.6, 0, shell), lunge, lunge, origin);
		const int reach1 = b.Frame(w, h, CentipedePose(1.0, 1.0, 0, shell), lunge, lunge, origin);
		const int back0 = b.Frame(w, h, CentipedePose(0.2, 0.1, 0.5, shell), body, body, origin);
		const int die0 = b.Frame(w, h, CentipedePose(0.1, 1.0, 0.6, Mix(shell, 0xFFFF2020, 0.5)), body, body, origin);
		const int die1 = b.Frame(w, h, CentipedePose(0, 0, 0.95, Mix(shell, kOutline, 0.6)), body, body, origin);
		b.Anim({{wait0, 4}, {wait1, 4}});                  // 0 waiting
		b.Anim({{wait0, 4}});                              // 1 (not used)
		b.Anim({{wait0, 4}});                              // 2 (not used)
		b.Anim({{reach0, 2}, {reach1, 4}, {reach0, 2}});   // 3 lunge
		b.Anim({{reach0, 3}, {reach1, 3}, {reach0, 2}});   // 4 lunge, the other way
		b.Anim({{back0, 3}, {wait0, 2}});                  // 5 withdrawing
		b.Anim({{die0, 4}, {die1, 6}});                    // 6 dying
		out.push_back(b.Build());
	}
	{
		// The maggot (3 and 4), its platforms (1 and 2) and the tentacle wall (0) share one file.
		ActorSpriteBuilder b("data/2d/lv_thron/tentacle.bsprite", 1024);
		const SpriteBox wall{-30, -150, 30, 150};
		const int wall0 = b.Frame(60, 300, TentacleWall(), wall, wall, 150);
		const SpriteBox platform{-40, -40, 40, 0};
		const int normal = b.Frame(240, 48, TentaclePlatform(false), platform, platform, 40);
		const int thorn = b.Frame(240, 48, TentaclePlatform(true), platform, platform, 40);
		const SpriteBox maggot{-90, -230, 90, 0};
		std::vector<std::pair<int, int>> wave;
		for (int i = 0; i < 4; ++i)
			wave.push_back({b.Frame(260, 260, MaggotPose(i * 0.4, 0), maggot, maggot), 3});
		const int wince0 = b.Frame(260, 260, MaggotPose(0, 1.0), maggot, maggot);
		const int wince1 = b.Frame(260, 260, MaggotPose(0.8, 0.5), maggot, maggot);
		b.Anim({{wall0, 4}});                 // 0 the lucency wall
		b.Anim({{normal, 4}});                // 1 a platform
		b.Anim({{thorn, 4}});                 // 2 a thorn platform
		b.Anim(wave);                         // 3 the maggot waiting, dying
		b.Anim({{wince0, 3}, {wince1, 3}});   // 4 the maggot hit
		out.push_back(b.Build());
	}
	{
		ActorSpriteBuilder b("data/2d/lv_thron/thorn_platform.bsprite", 256);
		const SpriteBox box{-80, -40, 80, 0};
		const int gem = b.Frame(160, 40, SlideGem(), box, box);
		b.Anim({{gem, 4}}); // 0
		out.push_back(b.Build());
	}
	{
		// The green organ (0, 1, 8) and its worms (3 to 8).
		ActorSpriteBuilder b("data/2d/lv05/green_organ.bsprite", 512);
		const SpriteBox organ{-34, -34, 34, 34};
		const int float0 = b.Frame(80, 80, OrganPose(0, 0), organ, organ, 40);
		const int float1 = b.Frame(80, 80, OrganPose(0.3, 0), organ, organ, 40);
		const int lunge0 = b.Frame(80, 80, OrganPose(1.0, 0), organ, organ, 40);
		const int die0 = b.Frame(80, 80, OrganPose(0.2, 0.5), organ, organ, 40);
		const int die1 = b.Frame(80, 80, OrganPose(0, 1.0), organ, organ, 40);
		const Argb wormColour = 0xFF60D050;
		const SpriteBox worm{-16, -20, 16, 0};
		const int rest = b.Frame(40, 24, WormPose(0, wormColour), worm, worm);
		const int curl = b.Frame(40, 24, WormPose(0.6, wormColour), worm, worm);
		const int stretch = b.Frame(40, 24, WormPose(-0.3, wormColour), worm, worm);
		const int dead = b.Frame(40, 24, WormPose(0, Mix(wormColour, kOutline, 0.6)), worm, worm);
		b.Anim({{float0, 6}, {float1, 6}});              // 0 floating
		b.Anim({{lunge0, 4}, {float1, 4}, {lunge0, 4}}); // 1 lunge
		b.Anim({{float0, 4}});                           // 2 (not used)
		b.Anim({{rest, 4}});                             // 3 worm dropping, resting
		b.Anim({{curl, 2}, {rest, 2}});                  // 4 worm starting to crawl
		b.Anim({{curl, 2}, {stretch, 2}});               // 5 worm crawling
		b.Anim({{curl, 3}});                             // 6 worm crouching
		b.Anim({{stretch, 4}});                          // 7 worm jumping
		b.Anim({{die0, 3}, {die1, 4}, {dead, 2}});       // 8 death (the organ's and the worms')
		out.push_back(b.Build());
	}
	return out;
}

std::vector<std::vector<int16_t>> ThornLevelActors(const PlayableLevelLayout& l, int slots)
{
	using namespace thornlevel;
	enum
	{
		MAGGOT_PLATFORM_PREVIOUS = 26,
		MAGGOT_PLATFORM_BACK = 27,
		LUCENCYWALL_WIDTH = 28,
		LUCENCYWALL_HEIGHT = 29,
		SLIDE_PLATFORM_ACTIVATE = 45
	};
	std::vector<std::vector<int16_t>> out;
	if (l.name != kName)
		return out;
	auto actor = [&](int classId, int id, int x, int y, std::vector<std::pair<int, int>> more) {
		return PlacedActor(slots, classId, id, x, y, 10, 100, more);
	};
	// The hive hangs where a jumping hero can whip it; its swarms are its own.
	out.push_back(actor(64, 40, kHiveX, kGround - 360, {}));
	out.push_back(actor(62, 41, kCentipedeX, kGround - kCentipedeRise, {}));
	// A slide platform in view from the start, and one that the maggot's death brings out.
	out.push_back(actor(102, 42, kShownSlideX, kGround - 220, {{SLIDE_PLATFORM_ACTIVATE, 1}}));
	out.push_back(actor(102, 43, kHiddenSlideX, kGround - 260, {{SLIDE_PLATFORM_ACTIVATE, 0}}));
	// The maggot's chain: the head is the leftmost; each platform comes back behind the one left
	// of it (the head behind the last), and waits on the one right of it.
	for (int i = 0; i < kChainLinks; ++i)
	{
		const int id = kChainFirstId + i;
		const int previous = kChainFirstId + (i + kChainLinks - 1) % kChainLinks;
		const int back = kChainFirstId + (i + 1) % kChainLinks;
		out.push_back(actor(69, id, kChainFirstX + i * kChainSpacing, kGround - 180,
			{{MAGGOT_PLATFORM_PREVIOUS, previous}, {MAGGOT_PLATFORM_BACK, back}, {ACTOR_SLOT_KILLSCORE, 0}}));
	}
	// The maggot's body must not touch the ground when it wakes: it would bounce once and sink.
	out.push_back(actor(68, kMaggotId, kMaggotX, kGround - 40, {{ACTOR_SLOT_KILLSCORE, 2000}}));
	// The wall that closes the arena until the maggot dies: too tall to jump.
	out.push_back(actor(101, 45, kWallX, kGround - 300, {{LUCENCYWALL_WIDTH, 60}, {LUCENCYWALL_HEIGHT, 600},
		{ACTOR_SLOT_KILLSCORE, 0}}));
	out.push_back(actor(60, 46, kOrganX, kGround - 160, {}));
	return out;
}

std::vector<TriggerDef> ThornLevelTriggers(int firstId)
{
	using namespace thornlevel;
	std::vector<TriggerDef> triggers;
	for (int i = 0; i < kChainLinks; ++i)
		triggers.push_back(Trigger(triggertype::BOSS, kChainTriggerX, kGround - 600, kChainTriggerX + 200, kGround,
			firstId + i, {BossIdElement(kChainFirstId + i, false, 0, 0, false), BossDelayElement(0, false)}));
	// The maggot wakes as the view reaches it; its boss trigger lies where it is already in view,
	// so it only opens the maggot's hint (the chain's platforms have none).
	triggers.push_back(Trigger(triggertype::BOSS, kMaggotTriggerX, kGround - 600, kMaggotTriggerX + 100, kGround,
		firstId + kChainLinks, {BossIdElement(kMaggotId, false, 0, 0, false)}));
	return triggers;
}

bool WriteThornActorAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = std::filesystem::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : ThornActorSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
