#include "LabActorAssets.h"

#include "LevelFileWriters.h"

#include <cmath>
#include <filesystem>
#include <functional>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

// A pose of an actor: the canvas, the cell, and the step of its animation (0 to steps - 1).
using Pose = std::function<void(Canvas&, int x, int y, int w, int h, int anim, int step)>;

struct AnimSpec
{
	int steps; // frames
	int ticks; // per frame
};

// One picture of w x h cells: every animation is `steps` frames drawn by `pose`, the feet
// (bottom centre) at the frame's origin, with the collision box `col` and attack box `atk`.
SpriteAsset PosedSprite(const std::string& path, int w, int h, const std::vector<AnimSpec>& anims, const Pose& pose,
	SpriteBox col, SpriteBox atk)
{
	SpriteAsset asset;
	asset.path = path;
	const std::string picture = fs::path(path).replace_extension(".png").string();
	asset.sprite.images = {fs::path(picture).filename().string()};
	AtlasBuilder atlas(1, 512);
	for (size_t a = 0; a < anims.size(); ++a)
	{
		SpriteAnimDef anim;
		for (int s = 0; s < anims[a].steps; ++s)
		{
			const int anyAnim = static_cast<int>(a);
			const int module = atlas.AddModule(asset.sprite, 0, w, h,
				[=](Canvas& c, int x, int y, int cw, int ch) { pose(c, x, y, cw, ch, anyAnim, s); });
			SpriteFrameDef frame;
			frame.fmodules.push_back({module, -w / 2, -h, 0});
			frame.rects = {col, atk};
			asset.sprite.frames.push_back(frame);
			anim.aframes.push_back({static_cast<int>(asset.sprite.frames.size()) - 1, anims[a].ticks});
		}
		asset.sprite.anims.push_back(anim);
	}
	asset.images.emplace_back(picture, atlas.Build(asset.sprite));
	FitFrameBoxes(asset.sprite);
	return asset;
}

constexpr Argb kDark = 0xFF202830;

} // namespace

SpriteAsset MakeLongTongueSprite()
{
	// 0 out, 1 hop, 2 wind-up, 3 lash, 4 lash end, 5 sink: a red tongue whose height and lean
	// follow the animation.
	return PosedSprite("data/2d/lv_thron/long_tongued.bsprite", 48, 96,
		{{3, 2}, {2, 3}, {3, 2}, {3, 1}, {2, 2}, {3, 2}},
		[](Canvas& c, int x, int y, int w, int h, int anim, int step) {
			double height = h * 0.8;
			double lean = 0.0;
			if (anim == 0)
				height = h * (0.3 + 0.25 * step);
			else if (anim == 5)
				height = h * (0.8 - 0.25 * step);
			else if (anim == 2)
				lean = -6.0 * step;
			else if (anim == 3)
				lean = 10.0 * (step + 1);
			const double bottom = y + h - 1, cx = x + w / 2.0;
			c.FillTriangle(cx - 10, bottom, cx + 10, bottom, cx + lean, bottom - height, 0xFFD03050);
			c.FillDisc(cx + lean, bottom - height + 6, 6, 0xFFF07090);
			c.FillRect(x + 4, y + h - 6, x + w - 4, y + h, kDark);
		},
		{-16, -70, 16, 0}, {-24, -80, 24, 0});
}

SpriteAsset MakeTransferBeltSprite()
{
	// Module 0 of image 0 is the flat belt's segment (32 long, 16 wide, turned by the node);
	// images 1 and 2 are the inclined belt's running and stopped strips.
	SpriteAsset asset;
	asset.path = "data/2d/lv05/track.bsprite";
	const char* names[3] = {"track.png", "track_run.png", "track_stop.png"};
	for (int image = 0; image < 3; ++image)
	{
		asset.sprite.images.push_back(names[image]);
		AtlasBuilder atlas(1, 64);
		const Argb colour = image == 2 ? 0xFF707070 : 0xFF4A90C0;
		atlas.AddModule(asset.sprite, image, 32, 16, [=](Canvas& c, int x, int y, int w, int h) {
			c.FillRect(x, y, x + w, y + h, colour);
			c.FillRect(x, y, x + 4, y + h, kDark);
		});
		asset.images.emplace_back("data/2d/lv05/" + std::string(names[image]), atlas.Build(asset.sprite));
	}
	SpriteFrameDef frame;
	frame.fmodules.push_back({0, 0, 0, 0});
	frame.rects = {{0, 0, 32, 16}};
	asset.sprite.frames.push_back(frame);
	asset.sprite.anims.push_back({{{0, 4}}, u""});
	// The stair switch shares the sprite: a round target on a post, lit while ready (frame 1),
	// dark when struck (frame 2), on a fourth picture so the belt's modules keep their numbers.
	asset.sprite.images.push_back("track_switch.png");
	AtlasBuilder atlas(1, 64);
	for (int lit = 1; lit >= 0; --lit)
	{
		const int module = atlas.AddModule(asset.sprite, 3, 32, 48, [=](Canvas& c, int x, int y, int w, int h) {
			c.FillRect(x + w / 2 - 3, y + 24, x + w / 2 + 3, y + h, kDark);
			c.FillDisc(x + w / 2.0, y + 13, 12, lit ? 0xFFF0D040 : 0xFF806020);
			c.FillRing(x + w / 2.0, y + 13, 5, 8, kDark);
		});
		SpriteFrameDef target;
		target.fmodules.push_back({module, -16, -48, 0});
		target.rects = {{-14, -46, 14, -20}, {-14, -46, 14, -20}};
		asset.sprite.frames.push_back(target);
	}
	asset.images.emplace_back("data/2d/lv05/track_switch.png", atlas.Build(asset.sprite));
	asset.sprite.anims.push_back({{{1, 4}}, u""}); // 1: the target at rest
	asset.sprite.anims.push_back({{{1, 6}}, u""}); // 2: ready
	asset.sprite.anims.push_back({{{2, 4}, {2, 4}}, u""}); // 3: struck
	FitFrameBoxes(asset.sprite);
	return asset;
}

SpriteAsset MakeJumpBrainSprite()
{
	// 0 rest, 1 crouch, 2 jump, 3 landing: a pink brain squashed or stretched.
	return PosedSprite("data/2d/lv05/brain_jump.bsprite", 64, 56, {{2, 4}, {2, 3}, {1, 4}, {2, 2}},
		[](Canvas& c, int x, int y, int w, int h, int anim, int step) {
			const double squash = anim == 1 || anim == 3 ? 0.7 - 0.1 * step : anim == 2 ? 1.0 : 0.85;
			const double r = w * 0.4, cy = y + h - r * squash;
			c.FillDisc(x + w / 2.0, cy, r, 0xFFE890B0);
			c.FillRing(x + w / 2.0 - 6, cy - 4, r * 0.3, r * 0.3 + 2, 0xFFB05070);
		},
		{-24, -44, 24, 0}, {-24, -44, 24, 0});
}

SpriteAsset MakeLevinBallSprite()
{
	return PosedSprite("data/2d/lv05/elec_ball.bsprite", 64, 64, {{4, 2}},
		[](Canvas& c, int x, int y, int w, int h, int, int step) {
			c.FillDisc(x + w / 2.0, y + h / 2.0, 14 + 3 * step, 0xFF80E0FF);
			c.FillRing(x + w / 2.0, y + h / 2.0, 20 + 2 * step, 23 + 2 * step, 0xFFFFFFA0);
		},
		{-20, -40, 20, 0}, {-32, -64, 32, 0});
}

SpriteAsset MakeEyeWindowSprite()
{
	// 0 the eyeball flying; 1 the window opening, 2 closing, 3 breaking.
	return PosedSprite("data/2d/lv05/eyeball.bsprite", 64, 64, {{2, 3}, {4, 3}, {4, 2}, {4, 2}},
		[](Canvas& c, int x, int y, int w, int h, int anim, int step) {
			const double cx = x + w / 2.0, cy = y + h / 2.0;
			if (anim == 0)
			{
				c.FillDisc(cx, cy, 14, 0xFFF0F0F0);
				c.FillDisc(cx + (step ? 4 : -4), cy, 6, 0xFF3050C0);
				return;
			}
			c.FillRect(x + 4, y + 4, x + w - 4, y + h - 4, anim == 3 ? 0xFF604040 : 0xFF505A64);
			const int open = anim == 1 ? step : anim == 2 ? 3 - step : 0;
			if (open > 0)
				c.FillDisc(cx, cy, 6.0 * open, 0xFFF0F0F0);
		},
		{-24, -56, 24, -8}, {-24, -56, 24, -8});
}

SpriteAsset MakeIronCageSprite()
{
	return PosedSprite("data/2d/lv05/cage.bsprite", 96, 128, {{1, 10}},
		[](Canvas& c, int x, int y, int w, int h, int, int) {
			for (int bar = 0; bar <= 6; ++bar)
				c.FillRect(x + bar * (w - 4) / 6, y + 8, x + bar * (w - 4) / 6 + 4, y + h, 0xFF8890A0);
			c.FillRect(x, y + 8, x + w, y + 14, 0xFF8890A0);
			c.FillRect(x, y + h - 6, x + w, y + h, 0xFF8890A0);
			c.FillRect(x + w / 2 - 2, y, x + w / 2 + 2, y + 8, kDark);
		},
		{-48, -120, 48, 0}, {-48, -120, 48, 0});
}

SpriteAsset MakeLauncherBallSprite()
{
	return PosedSprite("data/2d/lv05/cell.bsprite", 32, 32, {{2, 3}},
		[](Canvas& c, int x, int y, int w, int h, int, int step) {
			c.FillDisc(x + w / 2.0, y + h / 2.0, 12 - step, 0xFF90D060);
			c.FillDisc(x + w / 2.0, y + h / 2.0, 4, 0xFF406020);
		},
		{-12, -28, 12, -4}, {-12, -28, 12, -4});
}

SpriteAsset MakeIronFishSprite()
{
	return PosedSprite("data/2d/lv_organ/helicopter_fish.bsprite", 80, 64, {{2, 2}},
		[](Canvas& c, int x, int y, int w, int h, int, int step) {
			const double cy = y + h * 0.6;
			c.FillDisc(x + w / 2.0, cy, 18, 0xFF7888A0);
			c.FillTriangle(x + 8, cy - 12, x + 8, cy + 12, x + w / 2.0 - 10, cy, 0xFF7888A0);
			c.FillRect(x + w / 2 - (step ? 30 : 10), y + 4, x + w / 2 + (step ? 30 : 10), y + 8, kDark);
		},
		{-24, -44, 24, -8}, {-24, -44, 24, -8});
}

namespace
{

// A fan's blades turned by the animation step.
void FanPose(Canvas& c, int x, int y, int w, int h, int, int step)
{
	const double cx = x + w / 2.0, cy = y + h / 2.0;
	c.FillRing(cx, cy, 40, 44, 0xFF9098A0);
	for (int blade = 0; blade < 3; ++blade)
	{
		const double a = blade * 2.094 + step * 0.7;
		c.FillTriangle(cx, cy, cx + 38 * std::cos(a), cy + 38 * std::sin(a), cx + 38 * std::cos(a + 0.5),
			cy + 38 * std::sin(a + 0.5), 0xFFC0C8D0);
	}
}

} // namespace

SpriteAsset MakeFanSprite()
{
	// 0 the fan turning; 1 the tower: a column of plates whose lights run up.
	return PosedSprite("data/2d/lv05/lab_elements.bsprite", 96, 96, {{3, 1}, {2, 4}},
		[](Canvas& c, int x, int y, int w, int h, int anim, int step) {
			if (anim == 0)
			{
				FanPose(c, x, y, w, h, anim, step);
				return;
			}
			c.FillRect(x + 16, y + 4, x + w - 16, y + h, 0xFF707880);
			for (int i = 0; i < 4; ++i)
				c.FillRect(x + 24, y + 12 + i * 20, x + w - 24, y + 20 + i * 20, (i + step) % 2 ? 0xFFE04030 : kDark);
		},
		{-40, -88, 40, -8}, {-40, -88, 40, -8});
}

SpriteAsset MakeRollUpFanSprite()
{
	return PosedSprite("data/2d/lv_scraptown/fan.bsprite", 96, 96, {{3, 2}}, FanPose, {-40, -88, 40, -8},
		{-40, -88, 40, -8});
}

SpriteAsset MakeRollerSprite()
{
	// A wide band of coils drawn from the roller's position to the right and down, over the faint
	// field the hero sinks through (the roller's ground box, 34 to 234 px below its position).
	// The radius the hero sinks along is half the frame's height: the frame is 400 px tall, so
	// that the sink slows only near the top of the box and never stops inside it.
	constexpr int kBand = 96, kFieldBottom = 234, kFrameHeight = 400;
	SpriteAsset asset;
	asset.path = "data/2d/lv_elect/transistor.bsprite";
	asset.sprite.images.push_back("transistor.png");
	AtlasBuilder atlas(1, 512);
	const int module = atlas.AddModule(asset.sprite, 0, 320, kFrameHeight, [](Canvas& c, int x, int y, int w, int) {
		c.FillRect(x, y + kBand - 20, x + w, y + kFieldBottom, 0x3080B0E0);
		for (int line = kBand; line < kFieldBottom; line += 28)
			c.FillRect(x, y + line, x + w, y + line + 2, 0x4090C0F0);
		c.FillRect(x, y + 20, x + w, y + kBand - 20, 0xFF505A68);
		for (int i = 0; i < 10; ++i)
			c.FillRing(x + 16 + i * 32, y + kBand / 2.0, 10, 14, 0xFFD0A040);
		c.FillRect(x, y + 20, x + w, y + 26, kDark);
	});
	SpriteFrameDef frame;
	frame.fmodules.push_back({module, 0, 0, 0});
	frame.rects = {{0, 0, 320, 96}};
	asset.sprite.frames.push_back(frame);
	asset.sprite.anims.push_back({{{0, 8}}, u""});
	asset.images.emplace_back("data/2d/lv_elect/transistor.png", atlas.Build(asset.sprite));
	FitFrameBoxes(asset.sprite);
	return asset;
}

SpriteAsset MakeVoltSprite()
{
	// 0 on: a live plate with sparks; 1 off: the plate grey.
	return PosedSprite("data/2d/lv05/volt.bsprite", 64, 24, {{2, 2}, {1, 4}},
		[](Canvas& c, int x, int y, int w, int h, int anim, int step) {
			c.FillRect(x, y + h - 10, x + w, y + h, anim == 0 ? 0xFF3050E0 : 0xFF606870);
			if (anim == 0)
				for (int i = 0; i < 4; ++i)
				{
					const int sx = x + 8 + i * 16 + (step ? 4 : 0);
					c.FillTriangle(sx, y + h - 10, sx + 4, y + 2, sx + 8, y + h - 10, 0xFFE0F0FF);
				}
		},
		{-32, -10, 32, 0}, {-32, -24, 32, 0});
}

std::vector<SpriteAsset> LabActorSprites()
{
	return {MakeLongTongueSprite(), MakeTransferBeltSprite(), MakeJumpBrainSprite(), MakeLevinBallSprite(),
		MakeEyeWindowSprite(), MakeIronCageSprite(), MakeLauncherBallSprite(), MakeIronFishSprite(), MakeFanSprite(), MakeRollUpFanSprite(), MakeVoltSprite(), MakeRollerSprite()};
}

std::vector<std::vector<int16_t>> LabLevelActors(const PlayableLevelLayout& layout, int slots, int firstId)
{
	std::vector<std::vector<int16_t>> out;
	if (layout.name != "lab_01")
		return out;
	const int g = layout.groundTop;
	int id = firstId;
	auto add = [&](int classId, int x, int y, std::vector<std::pair<int, int>> extra) {
		out.push_back(PlacedActor(slots, classId, id++, x, y, -1, 100, extra));
	};
	add(76, 900, g, {});                                    // levin ball
	add(75, 1200, g, {});                                   // jump brain
	add(77, 1500, g - 300, {});                             // eye window, destructible
	add(77, 1700, g - 300, {{kSlotEyeWindowType, 1}});      // eye window, indestructible
	const int beltId = id;
	add(74, 1900, g, {{kSlotBeltType, 1}, {kSlotBeltLength, 300}, {kSlotBeltSpeed, 150}});
	add(78, kLabCageX, kLabLineY, {});                      // the cage hangs on the line
	add(86, 3500, g - 80, {});                              // iron fish
	add(63, 3700, g, {});                                   // long tongue, in and out
	add(88, 3900, g - 40, {});                              // fan
	add(82, 1850, g - 120, {{kSlotAttachActorId, beltId}});  // the belt's switch
	add(82, 2650, g - 220, {{kSlotAttachActorId, kLabLauncherId}}); // the launcher's switch
	add(79, 2750, g, {});                                   // volts under the cage's line: off while it rides
	add(79, 3000, g, {});
	add(112, 4150, g - 260, {});                            // a roll-up fan turning over the exit
	add(89, 4300, g, {});                                   // a tower by the exit
	add(110, 3400, g - 420, {{kSlotLeftEnd, 1}, {kSlotRightEnd, 320}, {kSlotBeltSpeed, 150}}); // a roller up high
	// The launcher answers its boss trigger and throws from the two position triggers it is
	// bound to (their ids after the named slots).
	std::vector<int16_t> launcher = PlacedActor(slots, 85, kLabLauncherId, 2700, g - 150, -1, 0);
	launcher.resize(static_cast<size_t>(ACTOR_SLOT_BANDED_TRIGGERS + 1 + 2), -1);
	launcher[ACTOR_SLOT_BANDED_TRIGGERS] = 2;
	launcher[ACTOR_SLOT_BANDED_TRIGGERS + 1] = kLabLaunchTriggerA;
	launcher[ACTOR_SLOT_BANDED_TRIGGERS + 2] = kLabLaunchTriggerB;
	out.push_back(launcher);
	return out;
}

bool WriteLabActorAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : LabActorSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
