/*
 * Describes the electric world's actors as data and writes their sprites to disk. The sprites are
 * lists of coloured shapes, one list per file; the level is a layout, a set of actor records and
 * two triggers. The layout's name decides whether actors are made at all, and its ground height
 * places them. Actor ids follow the order of the list, while the triggers name the fan and the
 * button by constants, so the list and those constants must change together.
 */
#include "ElectricActorAssets.h"

#include "FireCatAssets.h"
#include "LevelFileWriters.h"

#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

std::vector<SpriteAsset> ElectricActorSprites()
{
	// Boxes are left, top, right, bottom around the actor's position, with y growing downwards. A
	// bottom of 0 makes an actor placed at ground height stand on the ground: cap reaches from 70
	// above it down to it. The camera's box runs mostly below its position instead.
	const SpriteBox bee{-24, -40, 24, 0};
	const SpriteBox piece{-6, -6, 6, 6};
	const SpriteBox cam{-30, -10, 30, 40};
	const SpriteBox fan{-60, -40, 60, 0};
	const SpriteBox smallFan{-30, -24, 30, 0};
	const SpriteBox cap{-26, -70, 26, 0};
	// A row's place in its list is its animation number, counted from 0. The rows marked unused
	// hold those places: without the bee's second row, hurt would slide from 2 to 1.
	return {
		MakeShapesSprite("data/2d/lv_elect/elect_bee.bsprite",
			{
				{2, 2, 0xffe0d030u, bee, true, 0},  // flying
				{1, 1, 0xffe0d030u, bee, true, 0},  // (unused)
				{3, 2, 0xfff08040u, bee, true, 2},  // hurt
				{4, 2, 0xff806020u, bee, true, 3},  // death
				{1, 1, 0xffe0d030u, bee, true, 0},  // (unused)
				{2, 2, 0xff60e0ffu, piece, true, 0}, // debris looks
				{2, 2, 0xffe0e060u, piece, false, 0},
				{2, 2, 0xff9090a0u, piece, true, 0},
			}),
		MakeShapesSprite("data/2d/lv_elect/elect_cam.bsprite",
			{
				{1, 1, 0xff505868u, cam, false, 0}, // (unused)
				{1, 2, 0xff505868u, cam, false, 0}, // rest
				{4, 2, 0xffa05050u, cam, false, 1}, // warm-up
				{2, 2, 0xffe04040u, cam, false, 0}, // firing
			}),
		MakeShapesSprite("data/2d/lv_elect/laser.bsprite",
			{
				{2, 1, 0xffff3030u, {-2, 0, 2, 100}, false, 0}, // beam, 100 tall, scaled to its length
				{2, 2, 0xffffe080u, {-8, -8, 8, 8}, true, 0},    // sparks
				{3, 1, 0xffffffa0u, {-10, -10, 10, 10}, true, 1},
			}),
		MakeShapesSprite("data/2d/lv_elect/elect_fan.bsprite",
			{
				{1, 2, 0xff607080u, fan, false, 0},      // large still
				{3, 1, 0xff80a0c0u, fan, false, 2},      // large running
				{3, 2, 0xff404040u, fan, false, 0},      // large destroyed
				{1, 2, 0xff607080u, smallFan, false, 0}, // small still
				{3, 1, 0xff80a0c0u, smallFan, false, 2}, // small running
				{3, 2, 0xff404040u, smallFan, false, 0}, // small destroyed
			}),
		MakeShapesSprite("data/2d/lv_elect/effect_elect_fan.bsprite",
			{
				{1, 2, 0xa0c0e0ffu, {-4, -4, 4, 4}, true, 0},
				{3, 2, 0xa0c0e0ffu, {-5, -5, 5, 5}, true, 2},
			}),
		MakeShapesSprite("data/2d/lv_elect/elect_capacitance.bsprite",
			{
				{5, 1, 0xffffc040u, {-40, -90, 40, 0}, true, 0}, // explosion
				{2, 4, 0xff3060c0u, cap, false, 0},              // charged
			}),
		MakeShapesSprite("data/2d/lv_elect/effect_elect_lightening.bsprite",
			{
				{2, 1, 0xc0a0e0ffu, {-6, -120, 6, 0}, false, 2},
				{2, 1, 0xc0c0f0ffu, {-4, -140, 4, 0}, false, -2},
				{2, 1, 0xc080c0ffu, {-8, -100, 8, 0}, false, 3},
				{2, 1, 0xc0e0f0ffu, {-5, -130, 5, 0}, false, -3},
			}),
		MakeShapesSprite("data/2d/lv_elect/fan_button.bsprite",
			{
				{1, 2, 0xff803030u, {-16, -20, 16, 0}, false, 0}, // off
				{3, 1, 0xffa0a030u, {-16, -20, 16, 0}, false, 0}, // switching on
				{1, 2, 0xff30a030u, {-16, -20, 16, 0}, false, 0}, // on
				{3, 1, 0xffa0a030u, {-16, -20, 16, 0}, false, 0}, // switching off
			}),
		MakeShapesSprite("data/2d/lv_underwater/fish.bsprite",
			{
				{2, 4, 0xc0ffd040u, {-60, -100, 60, 0}, false, 0}, // whole
				{4, 2, 0x80ffd040u, {-60, -100, 60, 0}, false, 4}, // breaking
			}),
	};
}

PlayableLevelLayout ElectricWorksLayout()
{
	using namespace electricworks;
	PlayableLevelLayout l;
	// The name is the key by which ElectricLevelActors and the disk-drive tower functions
	// recognise this level.
	l.name = kName;
	l.levelType = 1;
	l.width = kWidth;
	l.height = kHeight;
	// The actors take their heights from this field but the triggers from kGround itself, so the
	// two must stay equal.
	l.groundTop = kGround;
	l.startX = 200;
	l.background = true;
	l.bonuses = true;
	l.tint = 0xFF90A0E0;
	l.bonusX = 900;
	l.checkpointX = kCheckpointX;
	return l;
}

// Gives one record per actor, each `slots` values long. The highest slot filled here is 65, so a
// record needs at least 66 values, and each value must fit in 16 bits.
std::vector<std::vector<int16_t>> ElectricLevelActors(const PlayableLevelLayout& l, int slots)
{
	using namespace electricworks;
	// Any other level gets an empty list, so the function can be called for every layout.
	if (l.name != kName)
		return {};
	// Record slots: 0 class, 1 id, 2-3 position, 4 flags (bit 0 faces right), 5 filter, 6 frame;
	// 38 the capacitor's turn, 47-54 the camera's sweep and span, 57-61 the fan (angle, wind
	// speed, reach, running, small), 62 the arc's angle, 65 the capacitor's blast radius.
	int id = kFirstId;
	// The counter is captured by reference, so each call takes the next id. A braced list is
	// evaluated from left to right, which makes the ids follow the written order: the first arc
	// gets kFirstId, the large fan kFirstId + 4, the button kFirstId + 9. An actor inserted in
	// between shifts all ids after it.
	auto actor = [slots, &id](int classId, int x, int y, const std::vector<std::pair<int, int>>& more) {
		// The pairs in `more` are slot and value: {57, 30} puts 30 into slot 57.
		return PlacedActor(slots, classId, id++, x, y, -1, 0, more);
	};
	// Heights are subtracted from the ground line, so g - 520 hangs the camera 520 units above it.
	const int g = l.groundTop;
	return {
		actor(113, kLighteningX, g - 160, {{62, 20}}),
		actor(113, kLighteningX + 140, g - 160, {{62, -1}}),
		actor(122, kBeeX, g - 320, {}),
		actor(108, kCameraX, g - 520, {{47, 500}, {48, 30}, {49, -30}, {50, 1500}, {51, -400}, {52, 400}, {53, 1}, {54, 2}}),
		actor(120, kFanX, g, {{4, 1}, {57, 30}, {58, 1500}, {59, 300}, {60, 1}, {61, 0}}),
		actor(116, kCapacitorX, g, {{65, 400}}),
		actor(122, kSecondBeeX, g - 240, {}),
		actor(116, kSecondCapacitorX, g, {{38, 0}, {65, 400}}),
		actor(118, kFishTankX, g, {}),
		actor(119, kButtonX, g, {{4, 1}}),
		// A small fan blowing straight up between the two capacitors, in the first one's blast: the
		// chain wrecks it.
		actor(120, kBlastFanX, g, {{57, 0}, {58, 1500}, {59, 300}, {60, 1}, {61, 1}}),
	};
}

// Uses the ids firstId and firstId + 1, so the caller must keep both free. No layout comes in, so
// choosing the right level is left to the caller.
std::vector<TriggerDef> ElectricLevelTriggers(int firstId)
{
	using namespace electricworks;
	using namespace triggertype;
	// Both triggers share this zone, 80 wide and 200 high, centred on the button and resting on
	// the ground; one names the fan, the other the button.
	const int left = kButtonX - 40, right = kButtonX + 40, top = kGround - 200;
	return {
		Trigger(BOSS, left, top, right, kGround, firstId, {BossIdElement(kFanId, false, 0, 0, false)}),
		Trigger(BOSS, left, top, right, kGround, firstId + 1, {BossIdElement(kButtonId, false, 0, 0, false)}),
	};
}

bool WriteElectricActorAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	// Sprite paths already start with "data/", so they are joined to the parent folder: "app/data"
	// gives "app". A trailing slash would make parent_path return "app/data" instead.
	const std::string appDir = fs::path(dataDir).parent_path().string();
	// The first sprite that fails ends the loop, and those written before it stay on disk.
	for (const SpriteAsset& asset : ElectricActorSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
