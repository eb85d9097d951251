#include "RoadActorAssets.h"

#include "ActorSpriteBuilder.h"
#include "LevelFileWriters.h"

#include <cmath>
#include <filesystem>
#include <functional>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

// The dog, facing left unmirrored: a body, a head with an ear and a snout, four legs whose swing
// follows `phase` (radians), the mouth opened by `open` (0 to 1).
Draw DogPose(double phase, double open, Argb fur)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb dark = Mix(fur, kOutline, 0.45);
		const double legTop = y + h * 0.62, legBottom = y + h - 1;
		for (int leg = 0; leg < 4; ++leg)
		{
			const double base = x + w * (0.3 + 0.14 * leg);
			const double swing = std::sin(phase + (leg % 2 ? 3.1416 : 0.0)) * w * 0.06;
			c.FillTriangle(base - 4, legTop, base + 4, legTop, base + swing, legBottom, leg < 2 ? dark : fur);
		}
		c.FillDisc(x + w * 0.52, y + h * 0.55, h * 0.22, fur);
		c.FillDisc(x + w * 0.68, y + h * 0.55, h * 0.2, fur);
		c.FillDisc(x + w * 0.38, y + h * 0.5, h * 0.22, fur);
		c.FillTriangle(x + w * 0.86, y + h * 0.45, x + w * 0.99, y + h * 0.3, x + w * 0.9, y + h * 0.55, dark); // tail
		const double hx = x + w * 0.2, hy = y + h * 0.35;
		c.FillDisc(hx, hy, h * 0.2, fur);
		c.FillTriangle(hx + 2, hy - h * 0.15, hx + 10, hy - h * 0.32, hx + 12, hy - h * 0.08, dark); // ear
		c.FillTriangle(hx - 6, hy - 4, x + 1.0, hy + 2, hx - 4, hy + 6, fur);                       // snout
		if (open > 0.0)
			c.FillTriangle(x + 2.0, hy + 3, hx - 2, hy + 4, x + 4.0, hy + 4 + open * h * 0.2, 0xFFB03030);
		c.FillDisc(hx - 3, hy - 3, 2.2, 0xFF101010);
	};
}

} // namespace

SpriteAsset MakeDogSprite()
{
	ActorSpriteBuilder b("data/2d/lv_scraptown/dog.bsprite", 512);
	const Argb fur = 0xFF9A6A3A;
	// The box reaches up to the tip of the ear, the top of the dog as drawn: a standing hero's
	// forward lash, at his hand's height, sweeps across the head and must find it there.
	const SpriteBox box{-38, -54, 38, 0};
	const int w = 96, h = 56;
	const int wait0 = b.Frame(w, h, DogPose(0.0, 0.0, fur), box, box);
	const int wait1 = b.Frame(w, h, DogPose(0.0, 0.15, fur), box, box);
	std::vector<int> run;
	for (int i = 0; i < 8; ++i)
		run.push_back(b.Frame(w, h, DogPose(i * 0.785, 0.2, fur), box, box));
	const int hop0 = b.Frame(w, h, DogPose(0.6, 0.6, fur), box, box);
	const int hop1 = b.Frame(w, h, DogPose(-0.6, 1.0, fur), box, box);
	const int bite0 = b.Frame(w, h, DogPose(0.3, 1.0, fur), box, box);
	const int bite1 = b.Frame(w, h, DogPose(0.3, 0.1, fur), box, box);
	const int pieceB = b.Frame(14, 14, Blob(fur, 1.0), {-7, -7, 7, 7}, {-7, -7, 7, 7}, 7);
	const int pieceA = b.Frame(18, 18, Blob(0xFFE8E0D0, 1.0), {-9, -9, 9, 9}, {-9, -9, 9, 9}, 9);
	const int hurt0 = b.Frame(w, h, DogPose(0.0, 0.8, Mix(fur, 0xFFFF3030, 0.5)), box, box);
	b.Anim({{wait0, 8}, {wait1, 8}});                                           // 0 waiting
	b.Anim({{run[0], 1}, {run[1], 1}, {run[2], 1}, {run[3], 1}, {run[4], 1}, {run[5], 1}, {run[6], 1}, {run[7], 1}}); // 1 running
	b.Anim({{wait0, 4}});                                                       // 2 (not used)
	b.Anim({{hop0, 2}, {hop1, 3}, {hop0, 2}});                                  // 3 hop
	b.Anim({{bite0, 3}, {bite1, 2}, {bite0, 3}});                               // 4 bite
	b.Anim({{pieceB, 2}});                                                      // 5 piece B
	b.Anim({{pieceA, 2}});                                                      // 6 piece A
	b.Anim({{hurt0, 2}, {wait0, 2}});                                           // 7 hurt
	return b.Build();
}

namespace
{

// The truck from the side, facing left unmirrored: the tipper, the cab, wheels turned by `spin`,
// the driver on the roof with his arm raised by `arm` (0 to 1); `lean` tilts everything a little,
// `broken` chars it.
Draw TruckPose(double spin, double arm, double lean, double broken)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb body = Mix(0xFF3C8A3C, 0xFF202020, broken), cab = Mix(0xFFD8B030, 0xFF202020, broken);
		const double dy = lean * 6.0;
		c.FillRect(x + static_cast<int>(w * 0.32), y + static_cast<int>(h * 0.35 + dy), x + w - 4, y + static_cast<int>(h * 0.8), body);
		c.FillRect(x + 6, y + static_cast<int>(h * 0.45 - dy), x + static_cast<int>(w * 0.34), y + static_cast<int>(h * 0.8), cab);
		c.FillRect(x + 12, y + static_cast<int>(h * 0.5 - dy), x + static_cast<int>(w * 0.2), y + static_cast<int>(h * 0.62 - dy), 0xFF90C8F0);
		for (double wx : {0.18, 0.6, 0.82})
		{
			const double cx = x + w * wx, cy = y + h * 0.84, r = h * 0.14;
			c.FillDisc(cx, cy, r, 0xFF202020);
			c.FillDisc(cx + std::cos(spin) * r * 0.5, cy + std::sin(spin) * r * 0.5, r * 0.25, 0xFFA0A0A0);
		}
		// The driver on the tipper.
		const double dx = x + w * 0.62, top = y + h * 0.1 - dy;
		c.FillRect(static_cast<int>(dx - 12), static_cast<int>(top + 18), static_cast<int>(dx + 12), static_cast<int>(y + h * 0.36), 0xFF4050B0);
		c.FillDisc(dx, top + 10, 11, 0xFFF0C8A0);
		c.FillTriangle(dx + 10, top + 24, dx + 16, top + 24, dx + 30, top + 40 - arm * 36, 0xFF4050B0);
		for (int i = 0; i < 12 * broken; ++i)
			c.FillDisc(x + w * (0.3 + 0.05 * i), y + h * 0.3 + (i % 3) * 8, 6, 0xFF505050);
	};
}

} // namespace

SpriteAsset MakeGarbageTruckSprite()
{
	ActorSpriteBuilder b("data/2d/lv_scraptown/garbage_truck.bsprite", 1024);
	const int w = 300, h = 190;
	const SpriteBox box{-140, -150, 140, 0};
	auto pose = [&](double spin, double arm, double lean, double broken) {
		return b.Frame(w, h, TruckPose(spin, arm, lean, broken), box, box);
	};
	const int idle0 = pose(0, 0, 0, 0), idle1 = pose(0, 0.2, 0, 0);
	const int stamp0 = pose(0, 1.0, 0.5, 0), stamp1 = pose(0, 0.0, -0.5, 0);
	const int throw0 = pose(0, 0.9, 0, 0), throw1 = pose(0, 0.1, 0.3, 0);
	const int trump0 = b.Frame(56, 56, Blob(0xFFC0A040, 0.95), {-26, -52, 26, 0}, {-26, -52, 26, 0});
	const int trump1 = b.Frame(56, 56, Blob(0xFFD0B050, 0.85), {-26, -52, 26, 0}, {-26, -52, 26, 0});
	const int stithy0 = b.Frame(64, 40, [](Canvas& c, int x, int y, int w2, int h2) {
		c.FillRect(x + 4, y + 4, x + w2 - 4, y + h2 / 2, 0xFF505860);
		c.FillRect(x + w2 / 3, y + h2 / 2, x + 2 * w2 / 3, y + h2 - 2, 0xFF404850);
	}, {-30, -38, 30, 0}, {-30, -38, 30, 0});
	const int jump0 = pose(0, 0.5, 1, 0), jump1 = pose(0, 0.5, -1, 0);
	std::vector<int> run;
	for (int i = 0; i < 4; ++i)
		run.push_back(pose(i * 1.57, 0.3, 0, 0));
	const int shake0 = pose(0, 1, 1, 0), shake1 = pose(0, 0, -1, 0);
	const int dead0 = pose(0, 0, 0, 0.5), dead1 = pose(0, 0, 0, 1.0);
	// The stamp's foot on its way down and up again: a trump that fell out of the view drops anew
	// when the stamp shows its fourth frame from the end, so the stamp has four.
	const int stampMid = pose(0, 0.5, 0, 0);
	b.Anim({{idle0, 10}, {idle1, 10}, {idle0, 1}});                           // 0 idle (turns on the last)
	b.Anim({{stamp0, 2}, {stampMid, 1}, {stamp1, 2}, {stampMid, 1}});          // 1 stamping
	b.Anim({{throw0, 4}, {throw1, 4}});                                        // 2 throwing
	b.Anim({{trump0, 2}, {trump1, 2}});                                        // 3 trump
	b.Anim({{stithy0, 4}});                                                    // 4 stithy
	b.Anim({{jump0, 4}, {jump1, 4}, {jump0, 4}});                              // 5 jump
	b.Anim({{run[0], 2}, {run[1], 2}, {run[2], 2}, {run[3], 2}});              // 6 running
	b.Anim({{shake0, 2}, {shake1, 2}, {shake0, 2}, {shake1, 2}});              // 7 shaking
	b.Anim({{dead0, 4}, {dead1, 8}});                                          // 8 destroyed
	return b.Build();
}

namespace
{

// The submarine: a hull with a tower and a porthole; `crack` (0 to 1) draws the hull's damage.
Draw SubmarinePose(double crack, double tilt)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const Argb hull = Mix(0xFFE8C020, 0xFF705010, crack * 0.6);
		const double cx = x + w / 2.0, cy = y + h * 0.62 + tilt * 8;
		for (int i = -3; i <= 3; ++i)
			c.FillDisc(cx + i * w * 0.1, cy, h * 0.3 - std::abs(i) * 3, hull);
		c.FillRect(static_cast<int>(cx - w * 0.08), static_cast<int>(y + h * 0.12), static_cast<int>(cx + w * 0.1), static_cast<int>(cy - h * 0.2), hull);
		c.FillDisc(cx, cy - 4, h * 0.12, 0xFF3070A0);
		c.FillRing(cx, cy - 4, h * 0.12, h * 0.15, 0xFF806020);
		for (int i = 0; i < static_cast<int>(crack * 8); ++i)
			c.FillTriangle(cx - w * 0.3 + i * 18, cy - 6, cx - w * 0.28 + i * 18, cy + 10, cx - w * 0.32 + i * 18, cy + 14, 0xFF201810);
	};
}

Draw Flame(double size, bool lit)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0;
		c.FillRect(static_cast<int>(cx - 8), y, static_cast<int>(cx + 8), y + 14, 0xFF606870);
		if (lit)
		{
			c.FillTriangle(cx - 7 * size, y + 14, cx + 7 * size, y + 14, cx, y + 14 + (h - 16) * size, 0xFFFF9020);
			c.FillTriangle(cx - 3 * size, y + 14, cx + 3 * size, y + 14, cx, y + 14 + (h - 16) * size * 0.6, 0xFFFFF080);
		}
	};
}

} // namespace

SpriteAsset MakeSubmarineSprite()
{
	ActorSpriteBuilder b("data/2d/lv_underwater/submarine.bsprite", 1024);
	const int w = 260, h = 150;
	const SpriteBox box{-120, -130, 120, -10};
	std::vector<std::pair<int, int>> hull, crash;
	for (int i = 0; i < 5; ++i)
		hull.push_back({b.Frame(w, h, SubmarinePose(i / 4.0, 0), box, box), 4});
	for (int i = 0; i < 6; ++i)
		crash.push_back({b.Frame(w, h, SubmarinePose(1.0, (i % 2) ? 1.0 : -1.0), box, box), 3});
	b.Anim(hull);  // 0 the hull, played as a damage gauge
	b.Anim(crash); // 1 the crash
	return b.Build();
}

SpriteAsset MakeSubmarineJetSprite()
{
	ActorSpriteBuilder b("data/2d/lv_underwater/submarine_jet.bsprite", 256);
	const SpriteBox box{-10, -10, 10, 10};
	auto jet = [&](double size, bool lit) { return b.Frame(24, 64, Flame(size, lit), box, box, 7); };
	const int off = jet(0, false), s1 = jet(0.3, true), s2 = jet(0.6, true), b1 = jet(1.0, true), b2 = jet(0.85, true);
	b.Anim({{off, 4}});                        // 0 off
	b.Anim({{s1, 1}, {s2, 1}});                // 1 starting
	b.Anim({{b1, 1}, {b2, 1}});                // 2 burning
	b.Anim({{s2, 1}, {s1, 1}});                // 3 stopping
	return b.Build();
}

SpriteAsset MakeValveSprite()
{
	ActorSpriteBuilder b("data/2d/lv_underwater/valve.bsprite", 512);
	const SpriteBox box{-50, -90, 50, 0};
	std::vector<std::pair<int, int>> turning;
	for (int i = 0; i < 4; ++i)
	{
		const double a = i * 0.785;
		turning.push_back({b.Frame(110, 110, [a](Canvas& c, int x, int y, int w, int h) {
			c.FillRect(x + w / 2 - 14, y + h / 2, x + w / 2 + 14, y + h, 0xFF707880);
			const double cx = x + w / 2.0, cy = y + h * 0.38;
			c.FillRing(cx, cy, h * 0.22, h * 0.3, 0xFFC03020);
			for (int k = 0; k < 4; ++k)
			{
				const double t = a + k * 1.5708;
				c.FillTriangle(cx - 3, cy, cx + 3, cy, cx + std::cos(t) * h * 0.26, cy + std::sin(t) * h * 0.26, 0xFFC03020);
			}
			c.FillDisc(cx, cy, 6, 0xFF404040);
		}, box, box), 3});
	}
	b.Anim(turning); // 0 bubbling
	return b.Build();
}

std::vector<SpriteAsset> RoadActorSprites()
{
	return {MakeDogSprite(), MakeGarbageTruckSprite(), MakeSubmarineSprite(), MakeSubmarineJetSprite(), MakeValveSprite(),
	};
}

std::vector<std::vector<int16_t>> RoadLevelActors(const PlayableLevelLayout& l, int slots)
{
	enum
	{
		LEFT_END = 10,
		RIGHT_END = 11,
		VALVE_MAX_CHARGE_COUNT = 46
	};
	auto actor = [&](int classId, int id, int x, int y, std::vector<std::pair<int, int>> more) {
		return PlacedActor(slots, classId, id, x, y, 10, 100, more);
	};
	std::vector<std::vector<int16_t>> out;
	if (l.name == "scrapTown")
	{
		// Dogs: one free, one kept to 300 px either side of its kennel, one only to its right. The
		// free one waits on the last stretch to the level's end, past the spikes: anywhere before
		// them it chases the hero through every screen after it, bites him at the treasure box
		// and waits at the checkpoint post to bite him again at every restart.
		out.push_back(actor(13, 20, 14500, l.groundTop, {{LEFT_END, 0}, {RIGHT_END, 0}}));
		out.push_back(actor(13, 21, 2700, l.groundTop, {{LEFT_END, 300}, {RIGHT_END, 300}}));
		out.push_back(actor(13, 22, 4900, l.groundTop, {{LEFT_END, 0}, {RIGHT_END, 400}}));
		// A submarine to jump into before the vehicle-exit trigger (6000 to 6400), with a valve
		// above the way: the underwater levels' vehicle, tried out on dry land.
		out.push_back(actor(50, 30, 5500, l.groundTop, {}));
		out.push_back(actor(59, 31, 5800, l.groundTop - 450, {{VALVE_MAX_CHARGE_COUNT, -1}}));
		// The truck waits for the boss trigger (id 100) and runs between 9700 and 10300.
		out.push_back(actor(24, 100, 10000, l.groundTop, {{LEFT_END, 9700}, {RIGHT_END, 10300}, {ACTOR_SLOT_KILLSCORE, 5000}}));
	}
	else if (l.name == underwater::kName)
	{
		using namespace underwater;
		out.push_back(actor(50, kSubmarineId, kSubmarineX, l.groundTop, {}));
		out.push_back(actor(59, kValveId, kValveX, kValveY, {{VALVE_MAX_CHARGE_COUNT, -1}}));
	}
	return out;
}

bool WriteRoadActorAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : RoadActorSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
