/*
 * Paints the escort actors' sprites with small drawing functions and sets out the level they
 * appear in. Each Make function registers its frames with an ActorSpriteBuilder and then lists
 * them in animations; the order of the Anim calls gives the animation numbers. The layout and the
 * actor records both take their positions from the escort constants, so the gap, the hook and the
 * plant stay matched. Sprites are written to disk here, while layout and records are returned to
 * the caller.
 */
#include "PlanetActorAssets.h"

#include "ActorSpriteBuilder.h"
#include "LevelFileWriters.h"

#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr Argb kDuziBody = 0xFFE8A040, kDuziBelly = 0xFFF8E0A0, kMonster = 0xFF7040A0, kMetal = 0xFF8090A0;

// Duzi's pose for an animation and its step: a round fellow on two feet, lying, curled up or
// grown into a winged monster.
Draw DuziPose(int anim, int step)
{
	// Captures by value, because the returned function is run after DuziPose has ended. Poses are
	// worked out from the cell's size, with `bottom` as the last pixel row.
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, bottom = y + h - 1;
		// Animation 7 is the change itself: step 0 still shows Duzi, steps 1 to 3 the monster.
		const bool monster = anim == 7 ? step > 0 : (anim == 8 || anim == 9 || anim == 14 || anim == 15 || anim == 18);
		// Lying needs only a low block, 22 pixels high, so the round body, eye and feet below are
		// skipped.
		if (anim == 1 || anim == 2)
		{
			c.FillRect(x + 4, static_cast<int>(bottom) - 22, x + w - 4, static_cast<int>(bottom), kOutline);
			c.FillRect(x + 6, static_cast<int>(bottom) - 20, x + w - 6, static_cast<int>(bottom) - 2, kDuziBody);
			return;
		}
		const Argb body = monster ? kMonster : kDuziBody;
		const double r = monster ? w * 0.42 : w * 0.36;
		// The body hangs 4 pixels above the bottom row, leaving room for the feet, and 8 in
		// animations 3 and 4. In a 64-pixel cell Duzi's radius is 23.04 and the monster's 26.88.
		const double cy = bottom - r - (anim == 3 || anim == 4 ? 8 : 4);
		if (monster)
		{
			// Even steps raise the wing tips to 24 above the centre, odd ones lower them to 8
			// above it. The wings come before the discs, so the body covers their roots.
			const double flap = (step % 2) ? 10 : -6;
			c.FillTriangle(cx - r, cy, cx - r - 14, cy - 18 + flap, cx - r + 6, cy - 6, 0xFF402060);
			c.FillTriangle(cx + r, cy, cx + r + 14, cy - 18 + flap, cx + r - 6, cy - 6, 0xFF402060);
		}
		c.FillDisc(cx, cy, r + 2, kOutline);
		c.FillDisc(cx, cy, r, body);
		c.FillDisc(cx, cy + r * 0.3, r * 0.5, monster ? 0xFFB080D0 : kDuziBelly);
		c.FillDisc(cx + r * 0.35, cy - r * 0.3, 3, 0xFF101010);
		if (!monster)
		{
			// On odd walking steps each foot moves 4 pixels outwards; the other animations keep
			// them still.
			const int feet = (anim == 0 && step % 2) ? 4 : 0;
			c.FillRect(static_cast<int>(cx) - 10 - feet, static_cast<int>(bottom) - 5, static_cast<int>(cx) - 3 - feet,
				static_cast<int>(bottom), kOutline);
			c.FillRect(static_cast<int>(cx) + 3 + feet, static_cast<int>(bottom) - 5, static_cast<int>(cx) + 10 + feet,
				static_cast<int>(bottom), kOutline);
		}
		if (anim == 8 || anim == 18 || anim == 9)
			c.FillDisc(cx, cy + r + 4, 6, 0xFF40A040); // the hero in his claws
		if (anim == 12 || anim == 13)
			c.FillRect(static_cast<int>(cx) - 2, y, static_cast<int>(cx) + 2, static_cast<int>(cy - r), kOutline);
	};
}

// The leaves shrink towards the frame as the gap grows. In the 96-pixel cell a step adds 16, so
// the three opening steps give gaps of 16, 32 and 48, the last leaving leaves 18 wide. A closed
// door ignores `step`.
Draw DoorPose(bool open, int step)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		c.FillRect(x, y, x + w, y + h, 0xFF504038);
		const int gap = open ? (step + 1) * (w / 6) : 0;
		c.FillRect(x + 6, y + 8, x + w / 2 - gap / 2, y + h, 0xFF90C0E0);
		c.FillRect(x + w / 2 + gap / 2, y + 8, x + w - 6, y + h, 0xFF90C0E0);
	};
}

} // namespace

SpriteAsset MakeDuziSprite()
{
	// Animations 0 to 18 of the companion (see the companion's states); 16 and 17 are the exit
	// door's closed and opening pictures.
	ActorSpriteBuilder b("data/2d/lv_planet/duzi.bsprite", 512);
	const SpriteBox col{-20, -56, 20, 0}, atk{-20, -56, 20, 0};
	// Frames per animation, indexed by its number: 40 in all, of which 1 in 16 and 3 in 17 are the
	// door's. The loop below needs an entry for each of the 19.
	const int steps[19] = {2, 2, 1, 2, 1, 1, 2, 4, 1, 6, 3, 3, 2, 1, 2, 2, 1, 3, 1};
	for (int anim = 0; anim < 19; ++anim)
	{
		std::vector<std::pair<int, int>> frames;
		for (int s = 0; s < steps[anim]; ++s)
		{
			int frame;
			// The door has a larger cell and boxes of its own, but shares the sprite, so its
			// pictures must stay at 16 and 17.
			if (anim == 16 || anim == 17)
				frame = b.Frame(96, 160, DoorPose(anim == 17, s), {-48, -160, 48, 0}, {-40, -150, 40, 0});
			else
				frame = b.Frame(64, 72, DuziPose(anim, s), col, atk);
			frames.push_back({frame, 3});
		}
		b.Anim(frames);
	}
	return b.Build();
}

SpriteAsset MakeSeesawSprite()
{
	// 0 the seesaw's board; 1 a spring board pressing down, 2 springing back, 3 at rest.
	ActorSpriteBuilder b("data/2d/lv_planet/seesaw.bsprite", 512);
	const SpriteBox box{-100, -30, 100, 0};
	auto board = [](int sink) -> Draw {
		return [=](Canvas& c, int x, int y, int w, int h) {
			// The support is painted first and its tip lies at 12, so even the highest board, from
			// 2 to 12, still meets it.
			c.FillTriangle(x + w / 2.0, y + 12, x + w / 2.0 - 14, y + h, x + w / 2.0 + 14, y + h, kOutline);
			c.FillRect(x, y + sink, x + w, y + sink + 10, 0xFFC08040);
		};
	};
	const int seesaw = b.Frame(200, 30, board(4), box, box);
	b.Anim({{seesaw, 2}});
	std::vector<int> sinks;
	// The board sinks to 2, 6, 10 and 14. These four frames serve all three spring board
	// animations, run forwards, backwards and as the first alone; the collision box stays the same
	// throughout.
	for (int s = 0; s < 4; ++s)
		sinks.push_back(b.Frame(200, 30, board(2 + s * 4), box, box));
	b.Anim({{sinks[0], 2}, {sinks[1], 2}, {sinks[2], 2}, {sinks[3], 2}});
	b.Anim({{sinks[3], 2}, {sinks[2], 2}, {sinks[1], 2}, {sinks[0], 2}});
	b.Anim({{sinks[0], 2}});
	return b.Build();
}

SpriteAsset MakeMovingHookSprite()
{
	// 0 the hook on its rope; its box reaches down to the companion's head.
	ActorSpriteBuilder b("data/2d/lv_planet/moving_hook.bsprite", 256);
	const int frame = b.Frame(40, 120,
		[](Canvas& c, int x, int y, int w, int h) {
			// The rope ends at 104 of 120, where the ring's inner edge begins (centre 110, radii 6
			// and 10), so the two join without a gap.
			c.FillRect(x + w / 2 - 2, y, x + w / 2 + 2, y + h - 16, kOutline);
			c.FillRing(x + w / 2.0, y + h - 10, 6, 10, kMetal);
		},
		{-24, -10, 24, 110}, {-24, -10, 24, 110}, 10);
	b.Anim({{frame, 4}});
	return b.Build();
}

SpriteAsset MakeMachineSprite()
{
	// 0 walking: a boxy walker on two stepping legs.
	ActorSpriteBuilder b("data/2d/lv_planet/machine.bsprite", 256);
	std::vector<std::pair<int, int>> walk;
	for (int s = 0; s < 2; ++s)
		walk.push_back({b.Frame(80, 80,
							[s](Canvas& c, int x, int y, int w, int h) {
								c.FillRect(x + 8, y + 6, x + w - 8, y + h - 24, kMetal);
								c.FillRect(x + 20, y + 16, x + w - 20, y + 30, 0xFFE04030);
								// The legs shift in opposite directions: at step 0 they stand at
								// 12 and 58, at step 1 at 24 and 46.
								const int a = s ? 6 : -6;
								c.FillRect(x + 18 + a, y + h - 24, x + 28 + a, y + h, kOutline);
								c.FillRect(x + w - 28 - a, y + h - 24, x + w - 18 - a, y + h, kOutline);
							},
							{-32, -74, 32, 0}, {-32, -74, 32, 0}),
			3});
	b.Anim(walk);
	return b.Build();
}

std::vector<SpriteAsset> PlanetActorSprites()
{
	return {MakeDuziSprite(), MakeSeesawSprite(), MakeMovingHookSprite(), MakeMachineSprite()};
}

PlayableLevelLayout PlanetEscortLayout()
{
	using namespace escort;
	PlayableLevelLayout l;
	l.name = kName;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = 200;
	l.tint = 0xFFD0B0F0;
	l.gaps = {{kGapLeft, kGapRight}};
	return l;
}

std::vector<std::vector<int16_t>> PlanetLevelActors(const PlayableLevelLayout& layout, int slots, int firstId)
{
	using namespace escort;
	std::vector<std::vector<int16_t>> out;
	// The name comes from the same constant as in PlanetEscortLayout, so renaming the level keeps
	// its actors.
	if (layout.name != kName)
		return out;
	const int g = layout.groundTop;
	int id = firstId;
	// `id` is advanced by each call, so the seven actors get firstId to firstId + 6 in the order
	// added, not in the order they stand.
	auto add = [&](int classId, int x, int y, std::vector<std::pair<int, int>> extra) {
		out.push_back(PlacedActor(slots, classId, id++, x, y, -1, 100, extra));
	};
	add(80, kDuziX, g, {});                                                // the companion
	// The hook hangs at y 650 and its box reaches 110 lower, to 760; Duzi's box starts at 744, so
	// they overlap by 16. Its travel ends at 900 + 500 = 1400, past the gap's edge at 1350.
	add(81, kHookX, g - 150, {{kSlotRightEnd, kHookRight}});                // carries him up, over and down
	add(84, kSeesawX, g, {{kSlotSeesawAngle, 20}});                         // a seesaw, raised on its left
	add(84, kSpringX, g, {{kSlotSeesawAngle, -5}});                         // a spring board
	add(95, kMachineX, g, {{kSlotLeftEnd, 150}, {kSlotRightEnd, 150}});     // a walking machine
	add(94, kDoorX, g, {});                                                 // the exit
	add(96, kPlantX, g, {});                                                // swallows Duzi
	return out;
}

bool WritePlanetActorAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	// The sprites' own paths supply the data/ part.
	const std::string appDir = fs::path(dataDir).parent_path().string();
	// Stops at the first sprite that fails; those already written stay on disk.
	for (const SpriteAsset& asset : PlanetActorSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
