#include "LabBossAssets.h"

#include "ActorSpriteBuilder.h"
#include "LevelFileWriters.h"

#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr int kSlotLeftEnd = 10, kSlotRightEnd = 11, kSlotAttachActorId = 35;

// A bird of the cock's sprite, facing left: body, comb, beak and legs; `lift` raises the wings,
// `lean` tips the body (throws, hurt), `flash` whitens it.
Draw Bird(Argb body, double lift, double lean, bool flash)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0 + lean, cy = y + h * 0.55;
		const Argb colour = flash ? Mix(body, 0xFFFFFFFF, 0.6) : body;
		c.FillRect(static_cast<int>(cx - 14), static_cast<int>(cy + 30), static_cast<int>(cx - 8), y + h, 0xFFE0A020);
		c.FillRect(static_cast<int>(cx + 8), static_cast<int>(cy + 30), static_cast<int>(cx + 14), y + h, 0xFFE0A020);
		c.FillDisc(cx, cy, w * 0.32, colour);
		c.FillTriangle(cx + w * 0.3, cy, cx + w * 0.48, cy - h * 0.25 - lift, cx + w * 0.1, cy - 10, Mix(colour, 0xFF000000, 0.2));
		c.FillDisc(cx - w * 0.22, cy - h * 0.28, w * 0.14, colour);
		c.FillTriangle(cx - w * 0.16, cy - h * 0.42, cx - w * 0.22, cy - h * 0.52, cx - w * 0.28, cy - h * 0.42, 0xFFE02020);
		c.FillTriangle(cx - w * 0.33, cy - h * 0.3, cx - w * 0.46, cy - h * 0.26, cx - w * 0.33, cy - h * 0.22, 0xFFF0B020);
		c.FillDisc(cx - w * 0.26, cy - h * 0.3, 3, kOutline);
	};
}

Draw Egg(Argb shell)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h / 2.0, std::min(w, h) * 0.4, shell);
		c.FillDisc(x + w * 0.4, y + h * 0.38, std::min(w, h) * 0.1, 0xFFFFFFFF);
	};
}

Draw Monkey(double armLift, double lean, bool hurt)
{
	return [=](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0 + lean, cy = y + h * 0.55;
		const Argb fur = hurt ? 0xFFD08070 : 0xFF8A5A30;
		c.FillDisc(cx, cy, w * 0.26, fur);
		c.FillDisc(cx, cy - h * 0.3, w * 0.2, fur);
		c.FillDisc(cx, cy - h * 0.27, w * 0.12, 0xFFE8C8A0);
		c.FillDisc(cx - 5, cy - h * 0.32, 2.5, kOutline);
		c.FillDisc(cx + 5, cy - h * 0.32, 2.5, kOutline);
		c.FillRect(static_cast<int>(cx + w * 0.2), static_cast<int>(cy - 6 - armLift), static_cast<int>(cx + w * 0.42),
			static_cast<int>(cy + 2 - armLift), fur);
		c.FillRect(static_cast<int>(cx - 12), static_cast<int>(cy + h * 0.2), static_cast<int>(cx - 4), y + h, fur);
		c.FillRect(static_cast<int>(cx + 4), static_cast<int>(cy + h * 0.2), static_cast<int>(cx + 12), y + h, fur);
	};
}

Draw Bottle()
{
	return [](Canvas& c, int x, int y, int w, int h) {
		c.FillRect(x + w / 2 - 6, y + h / 3, x + w / 2 + 6, y + h - 2, 0xFF40A060);
		c.FillRect(x + w / 2 - 2, y + 2, x + w / 2 + 2, y + h / 3, 0xFF40A060);
	};
}

} // namespace

SpriteAsset MakeCockSprite()
{
	// 0 flight, 1 fall, 2 landing, 3 walk, 4 lay, 5 take-off, 6 hurt, 7 chicken flight, 8 turn,
	// 9 chicken hurt, 10 and 11 throws, 12 the homing throw, 13 shot egg, 14 appearance, 15 and 16
	// spare, 17 homing egg. Throws have eight frames: the eggs leave at frames 5 and 7.
	ActorSpriteBuilder b("data/2d/lv05/cock.bsprite", 1024);
	const SpriteBox body{-40, -110, 40, 0}, hit{-50, -120, 50, 0};
	const Argb cock = 0xFFF0F0E0, chicken = 0xFFE0C080;
	auto poses = [&](Argb colour, int n, double lift0, double liftStep, double lean, bool flash) {
		std::vector<std::pair<int, int>> steps;
		for (int i = 0; i < n; ++i)
			steps.push_back({b.Frame(128, 128, Bird(colour, lift0 + liftStep * i, lean * (i % 2 ? 1 : -1), flash && i % 2),
				body, hit), 1});
		return steps;
	};
	b.Anim(poses(cock, 2, 10, 20, 0, false));  // 0
	b.Anim(poses(cock, 1, 30, 0, 0, false));   // 1
	b.Anim(poses(cock, 3, 0, 5, 0, false));    // 2
	b.Anim(poses(cock, 4, 0, 4, 4, false));    // 3
	// The lay holds each pose twice as long: the egg drops 300 ms into it, so the animation must
	// outlast that moment or the cock takes off without laying.
	std::vector<std::pair<int, int>> lay = poses(cock, 6, 0, 0, 2, false);
	for (std::pair<int, int>& step : lay)
		step.second = 2;
	b.Anim(lay);                               // 4
	b.Anim(poses(cock, 4, 0, 12, 0, false));   // 5
	b.Anim(poses(cock, 4, 0, 0, 6, true));     // 6
	b.Anim(poses(chicken, 2, 5, 25, 0, false)); // 7
	b.Anim(poses(chicken, 3, 10, 0, 5, false)); // 8
	b.Anim(poses(chicken, 4, 10, 0, 6, true));  // 9
	b.Anim(poses(cock, 8, 0, 3, 3, false));    // 10
	b.Anim(poses(cock, 8, 0, 4, 3, false));    // 11
	b.Anim(poses(cock, 8, 0, 5, 3, false));    // 12
	b.Anim({{b.Frame(32, 32, Egg(0xFFFFF4E0), {-12, -28, 12, -4}, {-12, -28, 12, -4}), 2}}); // 13
	b.Anim(poses(cock, 6, 0, 6, 0, true));     // 14
	b.Anim(poses(cock, 1, 0, 0, 0, false));    // 15
	b.Anim(poses(cock, 1, 0, 0, 0, false));    // 16
	b.Anim({{b.Frame(32, 32, Egg(0xFFF0A0C0), {-12, -28, 12, -4}, {-12, -28, 12, -4}), 2}}); // 17
	return b.Build();
}

SpriteAsset MakeMonkeySprite()
{
	// 0 working, 1 laughing, 2 floating away (the pump monkey); 3 throwing, 4 bottle, 5 hurt,
	// 6 running (the bottle monkey).
	ActorSpriteBuilder b("data/2d/lv05/monkey.bsprite", 1024);
	// The pump monkey stands on its feet. The bottle monkey is a taller one whose origin is the top
	// of its head, on its line: its bottles leave 50 px lower, at its chest, high enough over the
	// ground to fly at a hero in front of it. Its box reaches up to the line, so it locks to it.
	const SpriteBox body{-24, -70, 24, 0}, hit{-30, -76, 30, 0};
	const int feet = labboss::kBottleMonkeyFeet;
	const SpriteBox tallBody{-26, -2, 26, feet}, tallHit{-32, -8, 32, feet};
	auto poses = [&](int n, double armStep, double lean, bool hurt, int ticks) {
		std::vector<std::pair<int, int>> steps;
		for (int i = 0; i < n; ++i)
			steps.push_back({b.Frame(80, 80, Monkey(armStep * i, lean * (i % 2 ? 1 : -1), hurt && i % 2), body, hit), ticks});
		return steps;
	};
	auto tallPoses = [&](int n, double armStep, double lean, bool hurt, int ticks) {
		std::vector<std::pair<int, int>> steps;
		for (int i = 0; i < n; ++i)
			steps.push_back({b.Frame(100, 130, Monkey(armStep * i, lean * (i % 2 ? 1 : -1), hurt && i % 2), tallBody, tallHit,
								 130 - feet),
				ticks});
		return steps;
	};
	b.Anim(poses(3, 8, 0, false, 3));      // 0
	b.Anim(poses(4, 0, 4, false, 2));      // 1
	b.Anim(poses(2, 12, 0, false, 3));     // 2
	b.Anim(tallPoses(3, 10, 0, false, 2)); // 3
	b.Anim({{b.Frame(24, 32, Bottle(), {-8, -28, 8, 0}, {-8, -28, 8, 0}), 2}}); // 4
	b.Anim(tallPoses(4, 0, 6, true, 1));   // 5
	b.Anim(tallPoses(4, 4, 5, false, 1));  // 6
	return b.Build();
}

PlayableLevelLayout LabBossLayout()
{
	using namespace labboss;
	PlayableLevelLayout l;
	l.name = kName;
	l.levelType = 1;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = 200;
	l.background = true;
	l.bonuses = false; // no plasma pick-up to take the gun out of the hero's hands
	l.tint = 0xFFC0E8E0;
	// The bottle monkey's line at the height of its head, and the cock's flight line over its arena.
	l.extraShapes = {Polyline(1, {{kMonkeyLineLeft, kMonkeyLineY}, {1250, kMonkeyLineY}, {kMonkeyLineRight, kMonkeyLineY}}),
		Polyline(1, {{kArenaLeft - 100, kFlightLineY}, {2600, kFlightLineY}, {kArenaRight + 100, kFlightLineY}})};
	return l;
}

std::vector<std::vector<int16_t>> LabBossLevelActors(const PlayableLevelLayout& layout, int slots)
{
	using namespace labboss;
	std::vector<std::vector<int16_t>> out;
	if (layout.name != kName)
		return out;
	const int g = kGround;
	// The pump monkey works beside a volt that is switched off (its machine).
	out.push_back(PlacedActor(slots, 79, kPartnerId, 620, g, -1, 0, {{6, 1}}));
	out.push_back(PlacedActor(slots, 83, 32, 540, g, -1, 0, {{kSlotAttachActorId, kPartnerId}}));
	out.push_back(PlacedActor(slots, 93, 33, 1300, kMonkeyLineY, -1, 200));
	// The cock, woken by its boss trigger, kept to its arena, bound to the transfer its death opens.
	std::vector<int16_t> cock =
		PlacedActor(slots, 97, kCockId, 2700, g, -1, 1000, {{kSlotLeftEnd, kArenaLeft}, {kSlotRightEnd, kArenaRight}});
	cock.resize(static_cast<size_t>(ACTOR_SLOT_BANDED_TRIGGERS + 2), -1);
	cock[ACTOR_SLOT_BANDED_TRIGGERS] = 1;
	cock[ACTOR_SLOT_BANDED_TRIGGERS + 1] = kTransferTriggerId;
	out.push_back(cock);
	out.push_back(PlacedActor(slots, 98, kChickenId, kChickenX, g - 300, -1, 1000));
	// The cock takes no shots: the launcher's balls hurt it, one per lash of the switch, thrown
	// from the position trigger toward the launcher at the arena's left end.
	std::vector<int16_t> launcher = PlacedActor(slots, 85, kLauncherId, kArenaLeft, g - 60, -1, 0);
	launcher.resize(static_cast<size_t>(ACTOR_SLOT_BANDED_TRIGGERS + 2), -1);
	launcher[ACTOR_SLOT_BANDED_TRIGGERS] = 1;
	launcher[ACTOR_SLOT_BANDED_TRIGGERS + 1] = kLaunchTriggerId;
	out.push_back(launcher);
	// The launcher's switch is drawn upside down, hanging below its point: hung at the height of
	// the hero's lash, not lying on the ground where his whip passes over it.
	out.push_back(PlacedActor(slots, 82, 36, kSwitchX, kSwitchY, -1, 0, {{kSlotAttachActorId, kLauncherId}}));
	return out;
}

std::vector<TriggerDef> LabBossLevelTriggers(int firstId)
{
	using namespace labboss;
	using namespace triggertype;
	(void)firstId;
	return {
		// A boss trigger asks for the hint of the actor it names the moment a hero touches it, and
		// the level drops the hint it was preparing when that actor's class has none (the
		// launcher's): the launcher's trigger comes first in the list, so that the cock's, touched
		// in the same frame, asks last and its hint opens.
		Trigger(BOSS, kBossTriggerX, 1000, kBossTriggerX + 100, kGround, kLauncherBossTriggerId,
			{BossIdElement(kLauncherId, false, 0, 0, false)}),
		Trigger(BOSS, kBossTriggerX, 1000, kBossTriggerX + 100, kGround, kBossTriggerId,
			{BossIdElement(kCockId, false, 0, 0, false)}),
		// Closed until the cock's death opens it over the screen.
		Trigger(TRANSFER, kArenaLeft, kGround - 200, kArenaLeft + 100, kGround, kTransferTriggerId,
			{TransferElement(kName, kAfterArenaX, kGround, 1000)}),
		Trigger(POSITION, kLaunchX - 20, kLaunchY - 20, kLaunchX + 20, kLaunchY + 20, kLaunchTriggerId),
		// Where the cock's death sets the hero down, the chicken (awake by then: the view reaches
		// it) gets its hint.
		Trigger(BOSS, kAfterArenaX - 50, 1000, kAfterArenaX + 50, kGround, kChickenBossTriggerId,
			{BossIdElement(kChickenId, false, 0, 0, false)}),
	};
}

bool WriteLabBossAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : {MakeCockSprite(), MakeMonkeySprite()})
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
