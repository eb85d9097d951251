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
	l.startY = kStartY;
	// The bonus row and the checkpoint post in the room before the arena, where the transfer pad
	// and a restart both put the hero.
	l.bonusX = 1000;
	l.bonusY = kArenaFloor;
	l.checkpointX = kCheckpointX;
	l.checkpointY = kArenaFloor;
	// The bands' tops: y at x on a band sloping down to the left through the balls' drop point.
	auto ballBandAt = [](int x) { return 3776 + (305 - x) / 10; };
	l.pieces = {
		{0, kArenaFloor, kArenaRight, kArenaFloor, kArenaFloor + 100},
		{kArenaRight, 0, kArenaRight + 100, 0, kArenaFloor + 100},
		{kStartLedgeLeft, kStartY, kWidth, kStartY, kStartY + 60},
		{0, kWheelSlopeTop, kWheelSlopeFootX, kBandOneY, kBandOneY + 60},
		{kBandOneLeft, kBandOneY, kBandOneRight, kBandOneY, kBandOneY + 60},
		{kBandTwoLeft, kBandTwoLeftY, kWidth, kBandTwoRightY, kBandTwoLeftY + 60},
		{kBallBandLeft, ballBandAt(kBallBandLeft), kWidth, ballBandAt(kWidth), ballBandAt(kBallBandLeft) + 70},
		{0, kRampTop, kRampLipX, kRampLipY, kRampLipY + 80},
		{kLandingLeft, 4660, kLandingRight, 4720, 4780},
		{kPitLeft, kPitY, kWidth, kPitY, kPitY + 60},
		{0, kDeepSlopeTop, kDeepFloorLeft, kDeepFloorY, kDeepFloorY + 60},
		{kDeepFloorLeft, kDeepFloorY, kDeepFloorRight, kDeepFloorY, kDeepFloorY + 60},
	};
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
		actor(87, kBossId + 3, kLowBallEmitterX, kLowBallEmitterY),
		actor(91, kBossId + 4, kDeepWheelEmitterX, kDeepWheelEmitterY),
	};
}

std::vector<TriggerDef> IntestineLevelTriggers()
{
	using namespace intestine;
	// The pad on the deep floor and the bottom past its end both take the hero up to the room
	// before the arena.
	return {Trigger(triggertype::BOSS, kBossTriggerLeft, kArenaFloor - 400, kBossTriggerRight, kArenaFloor, 1,
				{BossIdElement(kBossId, false, 0, 0, false)}),
		Trigger(triggertype::TRANSFER, kPadLeft, kDeepFloorY - 200, kPadRight, kDeepFloorY, 2,
			{TransferElement(kName, kTransferTargetX, kArenaFloor, 300)}),
		Trigger(triggertype::TRANSFER, kDeepFloorRight, kGround - 200, kWidth, kGround, 3,
			{TransferElement(kName, kTransferTargetX, kArenaFloor, 300)})};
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
