/*
 * Paints the stone shower, the carnivorous plant and the saucer, and supplies the layout, actors
 * and triggers of the hazard level. Parametrised poses are turned into builder frames, and the
 * order of the Anim calls fixes the animation numbers. The shower's record and the boss trigger
 * meet through kMeteorId, so both must keep using it. Only the sprites are written here; the level
 * data is returned for the caller to place.
 */
#include "PlanetHazardAssets.h"

#include "ActorSpriteBuilder.h"
#include "LevelFileWriters.h"
#include "PlanetActorAssets.h"

#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr Argb kRock = 0xFF806050, kRockLight = 0xFFB09070, kEmber = 0xFFFF9030;
constexpr Argb kStem = 0xFF3C8C3C, kLeaf = 0xFF60B050, kMaw = 0xFFC03050, kHusk = 0xFF7A6A50;
constexpr Argb kHull = 0xFFA0B0C0, kDome = 0xFF80E0F0, kBeam = 0xFFF0F080;

// A stone of the shower with its glowing trail up and to the right; `crack` splits it apart.
Draw Stone(double r, int crack)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		// The stone rests 2 pixels above the cell's bottom, which is why its box is 2r + 2 high.
		const double cx = x + w / 2.0, cy = y + h - r - 2;
		// The trail runs to the cell's upper right corner and is painted first, so that the stone
		// covers its root.
		if (crack == 0)
			c.FillTriangle(cx, cy - r, cx + r, cy, x + w - 1, y, kEmber);
		if (crack > 0)
		{
			// The pieces move apart with each step: for the big stone d is 10, 20 and 30. The
			// early return leaves out the whole stone.
			const double d = crack * r * 0.5;
			c.FillDisc(cx - d, cy + d * 0.3, r * 0.5, kRock);
			c.FillDisc(cx + d, cy - d * 0.2, r * 0.45, kRockLight);
			c.FillDisc(cx, cy - d, r * 0.35, kRock);
			return;
		}
		c.FillDisc(cx, cy, r + 1, kOutline);
		c.FillDisc(cx, cy, r, kRock);
		c.FillDisc(cx - r * 0.3, cy - r * 0.3, r * 0.35, kRockLight);
	};
}

// The plant's pose: a stem with two leaves and a head whose maw opens by `open` (0 to 1);
// `stunned` droops it, `husk` leaves only a split dry pod.
Draw PlantPose(double open, bool stunned, bool husk, double swell = 0.0)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, bottom = y + h - 1;
		c.FillRect(static_cast<int>(cx) - 4, static_cast<int>(bottom) - 60, static_cast<int>(cx) + 4, static_cast<int>(bottom), kStem);
		c.FillTriangle(cx, bottom - 20, cx - 30, bottom - 40, cx - 8, bottom - 10, kLeaf);
		c.FillTriangle(cx, bottom - 26, cx + 30, bottom - 46, cx + 8, bottom - 14, kLeaf);
		// Stunned, the head hangs 14 to the right and 18 lower than usual.
		const double hx = stunned ? cx + 14 : cx, hy = stunned ? bottom - 60 : bottom - 78;
		// A swell of 0.5 gives a radius of 26, and 1.2 gives 31.6, against 22 at rest.
		const double r = 22 + swell * 8;
		if (husk)
		{
			// Two mirrored halves with a narrow split between them; returning here leaves out
			// head, maw and eye.
			c.FillTriangle(hx - r, hy + 6, hx - 4, hy - r, hx - 2, hy + 10, kHusk);
			c.FillTriangle(hx + r, hy + 6, hx + 4, hy - r, hx + 2, hy + 10, kHusk);
			return;
		}
		c.FillDisc(hx, hy, r + 2, kOutline);
		// Any swell above 0 also changes the head's colour, so a plant that has swallowed
		// something stands out even when it bulges only a little.
		c.FillDisc(hx, hy, r, swell > 0 ? 0xFF8060C0 : kStem);
		// The maw is a wedge cut into the right side, so the plant faces right. At 1 it is as tall
		// as the head; at 0 nothing is painted and the mouth looks shut.
		if (open > 0)
			c.FillTriangle(hx + r + 2, hy - r * open, hx + r + 2, hy + r * open, hx - 2, hy, kMaw);
		c.FillDisc(hx - r * 0.3, hy - r * 0.4, 3, stunned ? 0xFFFFFFFF : 0xFF101010);
	};
}

Draw Splinter(double size)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		// The shape follows the cell, so the 12 and 20 pixel cells give the little and the large
		// splinter.
		c.FillTriangle(x, y + h - 1, x + w / 2.0, y, x + w - 1, y + h * 0.6, kHusk);
		(void)size;
	};
}

// The saucer: a dome over a flat hull; `beam` shines its capture ray below it, `tilt` tips it.
Draw Saucer(bool beam, int lights, int tilt, bool smoke = false)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, cy = y + 30;
		// Painted before the hull, which then hides the beam's tip.
		if (beam)
			c.FillTriangle(cx, cy + 6, cx - 40, y + h - 1, cx + 40, y + h - 1, kBeam);
		c.FillDisc(cx, cy - 8, 16, kDome);
		// A positive tilt lowers the left end and raises the right by the same amount; the lights
		// below follow the slope.
		c.FillTriangle(cx - 46, cy + tilt, cx + 46, cy - tilt, cx, cy - 10, kHull);
		c.FillTriangle(cx - 46, cy + tilt, cx + 46, cy - tilt, cx, cy + 12, 0xFF607080);
		// Colours alternate along the row, and switching `lights` between 0 and 1 swaps them,
		// which makes them blink from frame to frame.
		for (int i = 0; i < 4; ++i)
			c.FillDisc(cx - 27 + i * 18, cy + 2 - tilt * (i - 1.5) / 2.0, 3, (i + lights) % 2 ? 0xFFF04040 : 0xFFF0F040);
		if (smoke)
			c.FillDisc(cx + 20, cy - 20, 10, 0xFF505050);
	};
}

} // namespace

SpriteAsset MakeMeteorSprite()
{
	// 0 little, 1 middle, 2 big stone in flight; 3 a big stone shattering (played once).
	ActorSpriteBuilder b("data/2d/lv_planet/meteor.bsprite", 256);
	const int radii[3] = {6, 12, 20};
	for (int size = 0; size < 3; ++size)
	{
		// The 24 extra pixels leave room for the trail. A radius of 6 gives a 36-pixel cell and a
		// box from -14 to 0; a radius of 20 gives 64 and -42.
		const int r = radii[size], side = 2 * r + 24;
		const SpriteBox box{-r, -2 * r - 2, r, 0};
		b.Anim({{b.Frame(side, side, Stone(r, 0), box, box), 2}});
	}
	std::vector<std::pair<int, int>> shatter;
	// Starts at 1 because 0 means a whole stone. Cell and box equal those of the big stone, so the
	// change from flight to shattering does not shift the picture.
	for (int s = 1; s <= 3; ++s)
		shatter.push_back({b.Frame(64, 64, Stone(20, s), {-20, -42, 20, 0}, {-20, -42, 20, 0}), 2});
	b.Anim(shatter);
	return b.Build();
}

SpriteAsset MakePlantSprite()
{
	// 0 idle, 1 swallowing, 2 snapping, 3 opening, 4 stunned, 5 bursting, 6 and 7 the splinters,
	// 8 the husk, 9 chewing, 10 about to burst.
	ActorSpriteBuilder b("data/2d/lv_planet/plant.bsprite", 512);
	const SpriteBox box{-30, -104, 30, 0};
	// Every pose made through this shares one cell and box, the stunned plant and the husk
	// included; the splinters pass their own.
	auto frame = [&](Draw d) { return b.Frame(96, 112, std::move(d), box, box); };
	b.Anim({{frame(PlantPose(0.2, false, false)), 4}, {frame(PlantPose(0.35, false, false)), 4}});
	// The maw gapes, then shuts over a bulging head.
	b.Anim({{frame(PlantPose(1.0, false, false)), 2}, {frame(PlantPose(0.0, false, false, 0.5)), 3}});
	b.Anim({{frame(PlantPose(1.0, false, false)), 2}, {frame(PlantPose(0.0, false, false)), 2}, {frame(PlantPose(0.6, false, false)), 2}});
	b.Anim({{frame(PlantPose(0.0, false, false)), 2}, {frame(PlantPose(0.2, false, false)), 2}});
	b.Anim({{frame(PlantPose(0.1, true, false)), 4}});
	b.Anim({{frame(PlantPose(1.0, false, false, 1.2)), 2}});
	b.Anim({{b.Frame(12, 12, Splinter(0.5), {-6, -12, 6, 0}, {-6, -12, 6, 0}), 4}});
	b.Anim({{b.Frame(20, 20, Splinter(1.0), {-10, -20, 10, 0}, {-10, -20, 10, 0}), 4}});
	b.Anim({{frame(PlantPose(0.0, false, true)), 4}});
	b.Anim({{frame(PlantPose(0.0, false, false, 0.6)), 3}, {frame(PlantPose(0.0, false, false, 0.3)), 3}});
	// The swelling grows from 0.9 to 1.1 here and reaches 1.2 in the burst of animation 5, so the
	// two follow on from each other.
	b.Anim({{frame(PlantPose(0.0, false, false, 0.9)), 2}, {frame(PlantPose(0.0, false, false, 1.1)), 2}});
	return b.Build();
}

SpriteAsset MakeUfoSprite()
{
	// 0 capture (the beam), 1 unused, 2 and 3 flying, 4 hit (its frame 2 slips), 5 falling. The
	// saucer flies 150 px above its hero: its box reaches down under it to where it catches him.
	ActorSpriteBuilder b("data/2d/lv_planet/ufo.bsprite", 512);
	// With the saucer 150 above its hero, the box's lower edge at 160 ends 10 below his position.
	const SpriteBox box{-40, -40, 40, 160};
	auto frame = [&](Draw d) { return b.Frame(100, 220, std::move(d), box, box, 60); };
	b.Anim({{frame(Saucer(true, 0, 0)), 3}, {frame(Saucer(true, 1, 0)), 3}});
	// Holds index 1, so that the flying animations stay at 2 and 3.
	b.Anim({{frame(Saucer(false, 0, 0)), 3}});
	b.Anim({{frame(Saucer(false, 0, 0)), 3}, {frame(Saucer(false, 1, 0)), 3}});
	b.Anim({{frame(Saucer(false, 1, 2)), 3}, {frame(Saucer(false, 0, -2)), 3}});
	b.Anim({{frame(Saucer(false, 0, 6)), 2}, {frame(Saucer(false, 1, -6)), 2}, {frame(Saucer(false, 0, 10, true)), 2}});
	// The tilt goes on from the hit's last frame: 10 there, then 14 and 18, with the smoke kept.
	b.Anim({{frame(Saucer(false, 1, 14, true)), 2}, {frame(Saucer(false, 0, 18, true)), 2}});
	return b.Build();
}

std::vector<SpriteAsset> PlanetHazardSprites()
{
	return {MakeMeteorSprite(), MakePlantSprite(), MakeUfoSprite()};
}

PlayableLevelLayout PlanetHazardLayout()
{
	using namespace hazard;
	PlayableLevelLayout l;
	l.name = kName;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = kStartX;
	l.tint = 0xFFF0C0A0;
	return l;
}

std::vector<std::vector<int16_t>> PlanetHazardActors(const PlayableLevelLayout& layout, int slots)
{
	using namespace hazard;
	std::vector<std::vector<int16_t>> out;
	if (layout.name != kName)
		return out;
	const int g = layout.groundTop;
	// The saucer's height is a fixed world position, while the plant and the shower are placed
	// from the layout's ground.
	out.push_back(PlacedActor(slots, 99, kFirstId, kUfoX, kUfoY, -1, 300, {}));          // the saucer
	out.push_back(PlacedActor(slots, 96, kFirstId + 1, kPlantX, g, -1, 0, {}));          // the plant
	// Takes its own constant rather than the next id in line, because the trigger below refers to
	// it.
	out.push_back(PlacedActor(slots, 100, kMeteorId, kMeteorX, g - 100, -1, 0, {}));     // the shower
	return out;
}

std::vector<TriggerDef> PlanetHazardTriggers()
{
	using namespace hazard;
	using namespace triggertype;
	// The level ends in a strip over its last 400 pixels, at full height. The second strip is 100
	// wide, reaches down to the ground and names the shower by its actor id. No layout is checked,
	// so the caller must use these for this level only.
	return {
		Trigger(LEVEL_END, kWidth - 400, 0, kWidth, kHeight, 1),
		Trigger(BOSS, kShowerTriggerX, 0, kShowerTriggerX + 100, kGround, kShowerTriggerId,
			{BossIdElement(kMeteorId, false, 0, 0, false)}),
	};
}

bool WritePlanetHazardAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	// A failure returns at once with `error` as the sprite writer left it, and later sprites are
	// not attempted.
	for (const SpriteAsset& asset : PlanetHazardSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
