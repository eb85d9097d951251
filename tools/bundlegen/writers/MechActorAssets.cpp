#include "MechActorAssets.h"

#include "ActorSpriteBuilder.h"
#include "FireCatAssets.h"
#include "HeroAssets.h"
#include "LevelFileWriters.h"

#include <cmath>
#include <filesystem>

namespace bundle
{

namespace
{

// Gives every frame of an animation an attack rectangle (rectangle 1).
void AddAttackRect(SpriteAsset& asset, int anim, const SpriteBox& box)
{
	for (const auto& aframe : asset.sprite.anims[anim].aframes)
		asset.sprite.frames[aframe.frame].rects.push_back({box.left, box.top, box.right, box.bottom});
}

// The rat, facing right with its feet on the origin: `step` (0 to 3) moves its legs, `bite` (0
// to 1) opens its jaws, and a rider sits on its back (the hero is not drawn while he rides: the
// ridden rat shows him).
FigureDraw RatFigure(Argb fur, int steps, bool bites, bool rider)
{
	return [=](Canvas& c, double x, double y, int frame) {
		const double phase = steps > 0 ? 2.0 * 3.14159265358979 * frame / steps : 0.0;
		const double bite = bites ? std::sin(3.14159265358979 * (frame + 0.5) / 8.0) : 0.0;
		const Argb dark = Mix(fur, 0xFF000000, 0.35), belly = Mix(fur, 0xFFFFFFFF, 0.3);
		const Argb pink = 0xFFE8A0A8;
		// The tail, behind everything.
		FillLine(c, x - 70, y - 26, x - 88, y - 44, 6, pink);
		FillLine(c, x - 88, y - 44, x - 98, y - 66, 4, pink);
		// Legs: the far pair darker, swinging against the near pair.
		for (int i = 0; i < 4; ++i)
		{
			const double lx = x + (i % 2 ? 30 : -42) + (i < 2 ? 8 : 0);
			const double swing = 8.0 * std::sin(phase + (i % 2 ? 3.14159265358979 : 0.0) + (i < 2 ? 1.5 : 0.0));
			FillLine(c, lx, y - 24, lx + swing, y - 4, 10, i < 2 ? dark : fur);
			c.FillDisc(lx + swing + 3, y - 4, 5, pink);
		}
		// The body and the belly.
		for (int i = 0; i < 5; ++i)
			c.FillDisc(x - 48 + 18 * i, y - 36 - (i == 2 ? 4 : 0), 26, fur);
		c.FillDisc(x - 8, y - 24, 20, belly);
		// The head with its ear, eye, snout and jaws.
		const double hx = x + 52, hy = y - 42;
		c.FillDisc(hx, hy, 22, fur);
		c.FillDisc(hx - 8, hy - 20, 11, dark);
		c.FillDisc(hx - 8, hy - 20, 6, pink);
		c.FillTriangle(hx + 10, hy - 14, hx + 10, hy + 8 + 10 * bite, hx + 40, hy - 4 + 6 * bite, fur);
		c.FillDisc(hx + 38, hy - 5, 5, pink);
		if (bite > 0.05)
		{
			c.FillTriangle(hx + 12, hy + 2, hx + 40, hy - 2 + 4 * bite, hx + 14, hy + 2 + 16 * bite, 0xFF401818);
			for (int t = 0; t < 3; ++t)
				c.FillTriangle(hx + 16 + 7 * t, hy + 1, hx + 20 + 7 * t, hy + 1, hx + 18 + 7 * t, hy + 6, 0xFFFFFFFF);
		}
		c.FillDisc(hx + 6, hy - 6, 5, 0xFF101010);
		c.FillDisc(hx + 7.5, hy - 7.5, 1.6, 0xFFFFFFFF);
		if (rider)
		{
			WormFigure hero;
			hero.scale = 0.8;
			hero.angle = 0.12 * std::sin(phase);
			DrawWormFigure(c, x - 6, y - 58, hero);
		}
	};
}

} // namespace

std::vector<SpriteAsset> MechActorSprites()
{
	std::vector<SpriteAsset> out;
	const SpriteBox balloon{-26, -26, 26, 26};
	out.push_back(MakeShapesSprite("data/2d/lv_common/pink_organ.bsprite",
		{
			{2, 6, 0xffff80c0u, balloon, true, 0},             // floating
			{2, 3, 0xffe060a0u, balloon, true, 0},             // falling
			{3, 2, 0xffffc0e0u, {-36, -18, 36, 0}, true, 0},   // bursting on the ground
		}));
	// The gate (animation 0) and its control wheel (1 turning, 2 resting) share one file.
	SpriteAsset gate = MakeShapesSprite("data/2d/lv03/wheel.bsprite",
		{
			{1, 1, 0xff606878u, {-30, -320, 30, 0}, false, 0}, // the gate
			{8, 4, 0xffc09040u, {-40, -80, 40, 0}, true, 0},   // the control turning
			{1, 1, 0xffa07830u, {-40, -80, 40, 0}, true, 0},   // the control at rest
		});
	AddAttackRect(gate, 0, {-34, -320, 34, 0});
	out.push_back(gate);
	{
		SpriteAsset pulley = MakeShapesSprite("data/2d/lv_common/pulley.bsprite",
			{
				{1, 1, 0xff808080u, {-20, -20, 20, 20}, true, 0}, // unused
				{4, 2, 0xffa0a0b0u, {-20, -20, 20, 20}, true, 0}, // on its line
				{2, 3, 0xff707080u, {-20, -20, 20, 20}, true, 0}, // dropping
			});
		// The wheel hangs kPulleyHanger below its line (the tuning's key point offset): its box
		// reaches up past the line, or the line system never takes the wheel onto it.
		for (auto& frame : pulley.sprite.frames)
			if (!frame.rects.empty())
				frame.rects[0].top = -(ratrun::kPulleyHanger + 8);
		out.push_back(pulley);
	}
	out.push_back(MakeShapesSprite("data/2d/lv_underwater/bluedoor.bsprite",
		{{1, 1, 0xff2050c0u, {-40, -400, 40, 0}, false, 0}}));
	{
		std::vector<AnimSpec> anims;
		for (int i = 0; i < kSwitchLanguages; ++i)
			anims.push_back({1, 1, 0xff40e040u, {-24, -60, 24, 0}, false, 0}); // on
		for (int i = 0; i < kSwitchLanguages; ++i)
			anims.push_back({1, 1, 0xffe04040u, {-24, -60, 24, 0}, false, 0}); // off
		out.push_back(MakeShapesSprite("data/2d/lv_underwater/switch.bsprite", anims));
	}
	out.push_back(MakeShapesSprite("data/2d/zov_body.bsprite",
		{
			{1, 1, 0xff90a0b0u, {-30, -40, 30, 0}, false, 0}, // lying still
			{3, 4, 0xffa0b0c0u, {-30, -40, 30, 0}, false, 0}, // a glint
		}));
	const SpriteBox rat{-90, -70, 90, 0}, ratArt{-104, -150, 100, 2};
	const Argb fur = 0xFF8A7868;
	SpriteAsset mouse = MakeShapesSprite("data/2d/lv_underwater/rat.bsprite",
		{
			{4, 2, 0xff806050u, rat, false, 0, RatFigure(fur, 4, false, false), ratArt},  // running
			{2, 6, 0xff705040u, rat, false, 0, RatFigure(fur, 0, false, false), ratArt},  // standing
			{8, 1, 0xffa06050u, rat, false, 0, RatFigure(fur, 0, true, true), ratArt},    // biting, ridden
			{4, 2, 0xff907060u, rat, false, 0, RatFigure(fur, 4, false, true), ratArt},   // ridden
		});
	// The back a hero drops onto.
	for (int anim = 0; anim < 4; ++anim)
		AddAttackRect(mouse, anim, {-80, -90, 80, -40});
	out.push_back(mouse);
	return out;
}

PlayableLevelLayout RatRunLayout()
{
	using namespace ratrun;
	PlayableLevelLayout l;
	l.name = kName;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = 200;
	l.bonuses = true;
	l.tint = 0xFFA0C8E0;
	l.checkpointX = 3450;
	// He comes without his suit and puts the loose armour on.
	l.heroBare = true;
	l.bonusX = 5200;
	l.extraShapes = {Polyline(8, {{kWheelLineLeft, kWheelLineY}, {kWheelLineRight, kWheelLineY}})};
	return l;
}

std::vector<std::vector<int16_t>> MechLevelActors(const PlayableLevelLayout& l, int slots)
{
	using namespace ratrun;
	enum
	{
		LEFT_END = 10,
		RIGHT_END = 11,
		ATTACH_ACTOR_ID = 35,
		DOOR_DIRECTION = 36
	};
	std::vector<std::vector<int16_t>> out;
	if (l.name != kName)
		return out;
	auto actor = [&](int classId, int id, int x, int y, std::vector<std::pair<int, int>> more) {
		return PlacedActor(slots, classId, id, x, y, 1, 0, more);
	};
	// A loose suit dropped from above, and a spare one for the fans of later levels.
	out.push_back(actor(54, 20, kArmorX, kGround - 200, {}));
	out.push_back(actor(54, 21, kArmorX + 100, kGround - 200, {{ATTACH_ACTOR_ID, 1}}));
	out.push_back(actor(32, 22, kBalloonX, kGround - 90, {{ACTOR_SLOT_KILLSCORE, 100}}));
	out.push_back(actor(43, 23, kControlX, kGround, {}));
	out.push_back(actor(42, 24, kGateX, kGround, {}));
	// The wheel hangs from the rolling line by its key point.
	out.push_back(actor(39, 25, kWheelLineLeft + 60, kWheelLineY + kPulleyHanger, {}));
	out.push_back(actor(66, kSwitchId, kSwitchX, kGround, {}));
	out.push_back(actor(67, kDoorId, kDoorX, kGround, {{DOOR_DIRECTION, 1}}));
	// The rat runs left from home: it waits kRatPickUp short of home, and the ride ends
	// kRatRideLength left of home.
	out.push_back(actor(37, kRatId, kRatHomeX, kGround, {{RIGHT_END, kRatPickUp}, {LEFT_END, kRatRideLength}}));
	return out;
}

std::vector<TriggerDef> MechLevelTriggers(int firstId)
{
	using namespace ratrun;
	using namespace triggertype;
	return {
		Trigger(BOSS, kDoorTriggerX - 60, kGround - 300, kDoorTriggerX + 60, kGround, firstId,
			{BossIdElement(kSwitchId, false, 0, 0, false)}),
		Trigger(BOSS, kDoorTriggerX - 60, kGround - 300, kDoorTriggerX + 60, kGround, firstId + 1,
			{BossIdElement(kDoorId, false, 0, 0, false)}),
		Trigger(BOSS, kRatTriggerX - 60, kGround - 300, kRatTriggerX + 60, kGround, firstId + 2,
			{BossIdElement(kRatId, false, 0, 0, false)}),
	};
}

bool WriteMechActorAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = std::filesystem::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : MechActorSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
