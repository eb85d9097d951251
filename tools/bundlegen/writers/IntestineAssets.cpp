#include "IntestineAssets.h"

#include "FireCatAssets.h"
#include "LevelFileWriters.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

namespace
{

// The boss's body: a circle of radius 70 centred 42 above its position.
constexpr SpriteBox kBossBox{-70, -112, 70, 28};
constexpr SpriteBox kAcidBox{-60, -40, 60, 28};
constexpr SpriteBox kBloodBox{-10, -10, 10, 10};

} // namespace

SpriteAsset MakeOrganBossSprite()
{
	// One sprite for the boss, its acids and its blood drops, by animation number.
	return MakeShapesSprite("data/2d/lv_organ/organ_boss.bsprite",
		{
			{4, 2, 0xffb0e040u, kAcidBox, true, 12},  // 0 squeeze acid, squirting forward
			{6, 2, 0xffc05070u, kBossBox, true, 0},   // 1 squeeze
			{4, 2, 0xffd06080u, kBossBox, false, 0},  // 2 jump up (a blood drop's splat too)
			{3, 2, 0xffa04060u, kBossBox, true, 0},   // 3 falling
			{4, 2, 0xff903050u, kBossBox, false, 0},  // 4 landing
			{5, 2, 0xff90d030u, kAcidBox, false, 0},  // 5 land acid
			{3, 1, 0xfff0f0f0u, kBossBox, true, 0},   // 6 hurt
			{10, 3, 0xff602030u, kBossBox, true, 0},  // 7 dying
			{1, 1, 0xff000000u, kBloodBox, true, 0},  // 8 (unused)
			{2, 2, 0xffd02020u, kBloodBox, true, 0},  // 9 blood drop flying
		});
}

SpriteAsset MakeDungBallSprite()
{
	const SpriteBox ball{-24, -48, 24, 0};
	return MakeShapesSprite("data/2d/lv_organ/gold_ball.bsprite",
		{
			{3, 2, 0xff806020u, {-30, -36, 30, 0}, false, 0}, // 0 squash (its frame 1 throws the ball up)
			{2, 3, 0xffa08030u, ball, true, 0},               // 1 flying
		});
}

SpriteAsset MakeOrganWheelSprite()
{
	const SpriteBox wheel{-32, -64, 32, 0};
	// Rolling, fastest first.
	return MakeShapesSprite("data/2d/lv_organ/organ_wheel.bsprite",
		{
			{4, 1, 0xffc04040u, wheel, true, 0},
			{4, 2, 0xffb04848u, wheel, true, 0},
			{4, 3, 0xffa05050u, wheel, true, 0},
			{4, 5, 0xff905858u, wheel, true, 0},
		});
}

std::vector<SpriteAsset> IntestineSprites()
{
	return {MakeOrganBossSprite(), MakeDungBallSprite(), MakeOrganWheelSprite()};
}

PlayableLevelLayout IntestineLayout()
{
	using namespace intestine;
	PlayableLevelLayout l = PlatformLayout(kName, kWidth, kHeight, kGround, kStartX, 0xFFE0A0A0);
	l.bonusX = 1400;
	l.checkpointX = 2400;
	l.cratePiles = {kWheelPileX, kBallPileX};
	// The wheels' pile as ground for the wheels, so that they roll down its slope toward the
	// arena (a wheel on flat ground stays where it lands), in two convex pieces, the lower slope
	// and the upper slope with the top, as the physics takes only convex ground. The pieces lie on
	// a ground layer of their own, which the hero passes by: he walks in front of the pile. The
	// balls bounce on the floor before their own pile.
	const int x = kWheelPileX;
	PhysicsShapeDef lower = GroundBox(x - 60, kGround - 112, x + 20, kGround, 2, 64, kPileLayer);
	lower.points = {{x - 60, kGround}, {x + 20, kGround - 112}, {x + 20, kGround}};
	PhysicsShapeDef upper = GroundBox(x + 20, kGround - 208, x + 110, kGround, 2, 64, kPileLayer);
	upper.points = {{x + 20, kGround}, {x + 20, kGround - 112}, {x + 60, kGround - 208}, {x + 110, kGround - 208}, {x + 110, kGround}};
	l.extraShapes = {lower, upper};
	return l;
}

std::vector<std::vector<int16_t>> IntestineLevelActors(const PlayableLevelLayout& l, int slots)
{
	using namespace intestine;
	if (l.name != kName)
		return {};
	auto actor = [slots](int classId, int id, int x, int y) {
		return ActorValues(slots, {{0, classId}, {1, id}, {2, x}, {3, y}, {4, 0}, {5, 0}, {6, 0}});
	};
	return {
		actor(87, kBossId + 1, kBallEmitterX, kBallEmitterY),
		actor(91, kBossId + 2, kWheelEmitterX, kWheelEmitterY),
		actor(92, kBossId, kBossX, kBossY),
	};
}

std::vector<TriggerDef> IntestineLevelTriggers()
{
	using namespace intestine;
	return {Trigger(triggertype::BOSS, kBossTriggerLeft, kGround - 400, kBossTriggerRight, kGround, 1,
		{BossIdElement(kBossId, false, 0, 0, false)})};
}

bool WriteIntestineAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : IntestineSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return true;
}

} // namespace bundle
