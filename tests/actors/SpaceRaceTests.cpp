// The space race: the tunnel's objects, rings and manager, the race hero, the rival and the HUD,
// stepped in an actor world set up as a space-race level.

#include "ActorWorld.h"
#include "CFlyWorm.h"
#include "CSpaceBackdrop.h"
#include "CSpaceHUDObject.h"
#include "CSpaceLevelSceneNode.h"
#include "CSpaceObject.h"
#include "CSpaceZazUded.h"
#include "DeviceServices.h"
#include "EnemyDamageTable.h"
#include "FakeTexture.h"
#include "GSLevel.h"
#include "GameClock.h"
#include "Game.h"
#include "GameValues.h"
#include "Graphics.h"
#include "IPhonePad.h"
#include "LevelTypes.h"
#include "PlatformDevice.h"
#include "Root.h"
#include "SpaceRaceAssets.h"
#include "UInterface.h"

#include "IrrlichtDevice.h"
#include "irrAlloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using mwtest::ActorWorld;

namespace
{

// A sprite with `anims` one-frame animations of two ticks each.
bundle::SpriteDef ManyAnims(int anims, int frames = 1)
{
	return mwtest::NumberedAnims(anims, 1, frames);
}

class SpaceRace : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		Game::m_curLevelType = LEVEL_TYPE_SPACE_RACE;
		Game::m_saveData[0].m_difficulty = 1;
		SpaceCfg::TABLE_WHOLE_DISTANCE = SpaceCfg::HUD_WHOLE_DISTANCE = -37000.0f;
		world.WriteClassSprite(CFlyWorm::CLASS_NUMBER, ManyAnims(19));
		world.WriteClassSprite(CSpaceZazUded::CLASS_NUMBER, ManyAnims(3));
		for (int id : {16, 17, 18, 19, 23})
			world.WriteClassSprite(id, ManyAnims(26));
		world.WriteSprite({"data/2d/lv02/space.bsprite", ManyAnims(26), {}});
		world.WriteSprite({"data/2d/lv02/effect_rocket.bsprite", ManyAnims(4), {}});
		world.WriteSprite({"data/2d/lv_common/effect_bullet.bsprite", ManyAnims(1), {}});
		world.Keys();
	}

	CFlyWorm* AddHero(int player = 0)
	{
		return world.Place<CFlyWorm>({{CLASS_ID, CFlyWorm::CLASS_NUMBER}, {ID, player}, {CFlyWorm::SLOT_PLAYER_ID, player}});
	}
	CSpaceObjectManager* AddManager(int posY = 0)
	{
		return world.Place<CSpaceObjectManager>({{CLASS_ID, CSpaceObjectManager::CLASS_NUMBER}, {POSX, 640}, {POSY, posY}});
	}
	CActor* AddObject(int classId, int posX, int posY)
	{
		return world.Load(ActorWorld::Record({{CLASS_ID, classId}, {POSX, posX}, {POSY, posY}}));
	}

	mwtest::SavedValues m_saved;
	ActorWorld world{16};
};

TEST_F(SpaceRace, ManagerSortsRecordsAndSetsTheRaceLength)
{
	AddHero();
	CSpaceObjectManager* manager = AddManager();
	ASSERT_NE(manager, nullptr);
	// Unsorted depths, two at the same depth (file order kept), one to the right of the manager.
	AddObject(17, 640, -100);
	AddObject(16, 1280, -300);
	AddObject(19, 640, -100);
	AddObject(18, 0, -200);
	ASSERT_EQ(manager->m_aRecords.size(), 4u);
	const int classes[] = {17, 19, 18, 16};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(manager->m_aRecords[i].m_nClassId, classes[i]) << i;
	EXPECT_FLOAT_EQ(manager->m_aRecords[0].m_fDepth, -100 * 40.0f);
	EXPECT_FLOAT_EQ(manager->m_aRecords[0].m_fAngle, 3.14159265f / 2.0f);
	EXPECT_FLOAT_EQ(manager->m_aRecords[3].m_fAngle, 0.0f); // half a screen right, clamped
	EXPECT_FLOAT_EQ(manager->m_aRecords[2].m_fAngle, 3.14159265f);
	EXPECT_EQ(manager->m_nPoolCount, 4);
	EXPECT_FLOAT_EQ(SpaceCfg::HUD_WHOLE_DISTANCE, 4 * -300.0f + SpaceCfg::SPACE_RINGS_LAST_DIS);
}

TEST_F(SpaceRace, ANewRaceStartsFromTheTablesLengthNotTheLastRaces)
{
	SpaceCfg::HUD_WHOLE_DISTANCE = -1234.0f; // left over from an earlier race
	AddHero();
	AddManager();
	AddObject(17, 640, 10); // no record below depth 0
	EXPECT_FLOAT_EQ(SpaceCfg::HUD_WHOLE_DISTANCE, -37000.0f);
}

// Once the hero has left the last object behind, the final stretch lays all his rings anew, the
// first at the farthest object's depth and each next one 200 farther, each marked for it.
TEST_F(SpaceRace, TheFinalStretchLaysTheRings200Apart)
{
	CFlyWorm* hero = AddHero();
	CSpaceObjectManager* manager = AddManager();
	AddObject(17, 640, -10);
	for (int i = 0; i < 4; ++i)
		AddObject(CSpaceObject::CLASS_RING, 640, 0);
	ASSERT_EQ(manager->m_anRingCount[0], 4);
	world.Step();
	ASSERT_FALSE(manager->m_abFinalStretch[0]);
	hero->m_fDistance = -400.0f - 600.0f;
	for (int i = 0; i < 10 && !manager->m_abFinalStretch[0]; ++i)
		world.Step();
	ASSERT_TRUE(manager->m_abFinalStretch[0]);
	for (int i = 0; i < 4; ++i)
	{
		const CSpaceRing* ring = manager->m_apRings[i][0];
		EXPECT_FLOAT_EQ(ring->m_fDepth, -400.0f - 200.0f * static_cast<float>(i)) << i;
		EXPECT_TRUE(ring->m_bFinalStretch) << i;
	}
}

TEST_F(SpaceRace, PoolRecyclesObjectsInDepthOrder)
{
	CFlyWorm* hero = AddHero();
	CSpaceObjectManager* manager = AddManager();
	for (int i = 0; i < 62; ++i)
		AddObject(17, 0, -10 * (i + 1));
	ASSERT_EQ(manager->m_nPoolCount, CSpaceObjectManager::POOL_SIZE);
	world.Step(1);
	EXPECT_EQ(manager->m_anRecordCursor[0], 60);
	EXPECT_FLOAT_EQ(manager->m_apPool[0]->m_fDepth, -400.0f);
	// Once the nearest object falls behind the camera it takes the 61st record; the next one
	// is still ahead, so the 62nd waits.
	hero->m_fDistance = -400.0f - 600.0f;
	world.Step(3);
	EXPECT_EQ(manager->m_anRecordCursor[0], 61);
	EXPECT_FLOAT_EQ(manager->m_apPool[0]->m_fDepth, -61 * 400.0f);
}

TEST_F(SpaceRace, APoolSmallerThanThePlayersHandsOutNothing)
{
	AddHero(0);
	AddHero(1);
	CSpaceObjectManager* manager = AddManager();
	AddObject(17, 640, -10);
	ASSERT_EQ(world.Level().GetMainPlayerCount(), 2);
	ASSERT_EQ(manager->m_nPoolCount, 1);
	world.Step(2);
	EXPECT_EQ(manager->m_anRecordCursor[0], 0);
	EXPECT_EQ(manager->m_anRecordCursor[1], 0);
}

TEST_F(SpaceRace, TwoPlayersSplitThePoolAndShareWhatIsTaken)
{
	AddHero(0);
	AddHero(1);
	CSpaceObjectManager* manager = AddManager();
	for (int i = 0; i < 61; ++i)
		AddObject(17, 640, -10 * (i + 1));
	ASSERT_EQ(manager->m_nPoolCount, 60);
	world.Step(1);
	EXPECT_EQ(manager->m_anRecordCursor[0], 30);
	EXPECT_EQ(manager->m_anRecordCursor[1], 30);
	// Player 0 takes the first bubble: player 1's copy of it is gone too.
	CSpaceObject* mine = manager->m_apPool[0];
	CSpaceObject* theirs = manager->m_apPool[30];
	ASSERT_EQ(mine->m_fDepth, theirs->m_fDepth);
	mine->Response();
	EXPECT_TRUE(theirs->m_bCollided);
	EXPECT_TRUE(manager->m_aRecords[0].m_bCollided);
}

TEST_F(SpaceRace, AnObjectThatFailsToLoadLeavesThePool)
{
	CSpaceObjectManager* manager = AddManager();
	// The objects' sprite goes missing: the object is refused and deleted by the level.
	const std::string path = "data/2d/lv02/space.bsprite";
	AnimObject2D probe;
	probe.Load(path.c_str(), false);
	probe.Unload();
	std::remove((world.AppDir() + "/" + path).c_str());
	EXPECT_FALSE(world.Level().LoadActor(ActorWorld::Record({{CLASS_ID, 17}, {POSX, 640}, {POSY, -10}}).data()));
	EXPECT_EQ(manager->m_nPoolCount, 0);
	EXPECT_EQ(manager->m_aRecords.size(), 1u);
	manager->ManageSpaceObjects(); // must not touch the deleted object
}

TEST_F(SpaceRace, TunnelProjection)
{
	float x = 0.0f, y = 0.0f;
	for (float angle : {0.0f, 1.0f, 2.5f})
	{
		EXPECT_FLOAT_EQ(CSpaceObject::ProjectTunnel(angle, 500.0f, x, y), 1.0f);
		EXPECT_NEAR(std::sqrt(x * x + y * y), 320.0f, 0.01f);
	}
	x = y = 7.0f;
	EXPECT_EQ(CSpaceObject::ProjectTunnel(1.0f, 124.0f, x, y), 0.0f);
	EXPECT_EQ(x, 7.0f);
	EXPECT_NEAR(CSpaceObject::ProjectTunnel(1.0f, 125.0f, x, y), 3.63f, 0.01f);
}

TEST_F(SpaceRace, RingsLieOnTheirArcAndFadeWhenNear)
{
	CFlyWorm* hero = AddHero();
	CSpaceRing ring;
	ASSERT_TRUE(ring.ResetIfPassed(CSpaceObject::CLASS_RING, 0.0f, hero->m_fDistance, 0));
	ring.CalculatePosAndScale(); // d = 500
	EXPECT_FLOAT_EQ(ring.m_fScale, 2.0f);
	EXPECT_NEAR(ring.m_posX, 0.0f, 1e-3f);
	EXPECT_NEAR(ring.m_posY, 0.0f, 1e-3f);
	const struct
	{
		float d;
		int alpha;
	} cases[] = {{125.0f, 35}, {11000.0f, 252}, {11125.0f, 255}, {20000.0f, 255}};
	for (const auto& c : cases)
	{
		ring.m_fDepth = hero->m_fDistance + 500.0f - c.d;
		ring.CalculatePosAndScale();
		EXPECT_EQ(ring.m_nAlpha, c.alpha) << c.d;
	}
	// Past the finish line rings stay asleep.
	hero->m_fDistance = SpaceCfg::FinishDepth();
	EXPECT_FALSE(ring.CheckActivate(0, 0));
}

TEST_F(SpaceRace, HeroStartsUprightAndReachesTopSpeed)
{
	CFlyWorm* hero = AddHero();
	ASSERT_NE(hero, nullptr);
	world.Step(2);
	EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
	EXPECT_FLOAT_EQ(hero->m_fAngle, 3.14159265f / 2.0f);
	EXPECT_EQ(hero->m_anim, 13);
	EXPECT_GT(hero->m_fSpeed, -3100.0f);
	world.Step(215); // about 3.4 s
	EXPECT_GT(hero->m_fSpeed, -8000.0f);
	world.Step(20);
	EXPECT_FLOAT_EQ(hero->m_fSpeed, SpaceCfg::SPACE_WORM_MAX_SPEED);
	EXPECT_EQ(hero->m_pRocketEmitter->m_anim, 3); // full-speed flame
	EXPECT_FLOAT_EQ(hero->m_fAngle, 3.14159265f / 2.0f); // a level device keeps him at the bottom
}

TEST_F(SpaceRace, TiltStepsFollowTheAngle)
{
	CFlyWorm* hero = AddHero();
	const struct
	{
		float degrees;
		int anim;
		bool faceRight;
	} cases[] = {{10.0f, 1, true}, {40.0f, 3, true}, {60.0f, 7, true}, {80.0f, 11, true}, {90.0f, 13, true},
		{97.0f, 13, false}, {135.0f, 3, false}, {150.0f, 1, false}};
	for (const auto& c : cases)
	{
		hero->m_fAngle = c.degrees * 3.14159265f / 180.0f;
		hero->SetAnimationByDegree();
		EXPECT_EQ(hero->m_anim, c.anim) << c.degrees;
		EXPECT_EQ(hero->IsFace2Right(), c.faceRight) << c.degrees;
	}
}

// A reading of the accelerometer as the platform reports it (the shell's scripted tilt lines).
void Tilt(float x, float y, float z)
{
	float sx, sy, sz;
	GetAccelerometerParams(&sx, &sy, &sz); // the game listens from its first question on
	Platform_SetAcceleration(x, y, z);
}

struct SteerCase
{
	const char* name;
	float tiltY;
	float sensitivity;
	float target; // the angle he settles on: pi/2 + clamp(gain * tilt, -1, 1) * 7 pi / 12
};

class SpaceSteer : public SpaceRace, public ::testing::WithParamInterface<SteerCase>
{
};

// The tilt steers the hero round the tunnel toward the angle its reading asks for, the motion
// sensitivity scaling the reading; he settles within the steering's dead band of it.
TEST_P(SpaceSteer, TheTiltSteersTheHeroRoundTheTunnel)
{
	const SteerCase& c = GetParam();
	const float sensitivity = GetMotionSensor();
	SetMotionSensor(c.sensitivity);
	CFlyWorm* hero = AddHero();
	Tilt(0.0f, c.tiltY, -1.0f);
	world.Step(90);
	SetMotionSensor(sensitivity);
	Tilt(0.0f, 0.0f, -1.0f);
	const float band = 0.7f * 0.016f * 15.0f * 3.14159265f / 8.0f; // (no turn below it)
	EXPECT_NEAR(hero->m_fAngle, c.target, band);
	EXPECT_NEAR(hero->m_posX, CFlyWorm::RADIUS * std::cos(hero->m_fAngle), 1.0f);
	EXPECT_EQ(hero->IsFace2Right(), hero->m_fAngle <= 3.14159265f / 2.0f + 0.02f);
}

constexpr float kHalfPi = 3.14159265f / 2.0f;
constexpr float kReach = 7.0f * 3.14159265f / 12.0f;

INSTANTIATE_TEST_SUITE_P(Cases, SpaceSteer,
	::testing::Values(SteerCase{"level", 0.0f, 0.0f, kHalfPi}, SteerCase{"tiltedOneWay", 0.1f, 0.0f, kHalfPi + 0.5f * kReach},
		SteerCase{"tiltedTheOther", -0.1f, 0.0f, kHalfPi - 0.5f * kReach},
		SteerCase{"fullTilt", 0.3f, 0.0f, kHalfPi + kReach}, SteerCase{"dull", 0.1f, -0.5f, kHalfPi + 0.1f * kReach},
		SteerCase{"keen", 0.05f, 0.5f, kHalfPi + 0.75f * kReach}),
	[](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

struct ShakeCase
{
	const char* name;
	int shields;
	float x, z; // the reading after a level one (0, 0, -1)
	bool shielded;
};

class SpaceShake : public SpaceRace, public ::testing::WithParamInterface<ShakeCase>
{
};

// A shake (a sideways jolt above 1 g or a jump of z above 0.2 g between two frames) spends a shield
// and makes the hero invincible; without a shield, or with a gentler reading, nothing happens.
TEST_P(SpaceShake, AShakeSpendsAShield)
{
	const ShakeCase& c = GetParam();
	world.Level().m_huds.push_back(std::make_unique<UInterface>(0));
	world.Level().m_huds[0]->m_spaceHud = std::make_unique<CSpaceHUDObject>();
	CSpaceHUDObject* hud = world.Level().GetSpaceHUDObject(0);
	hud->m_anShields[0] = c.shields;
	CFlyWorm* hero = AddHero();
	Tilt(0.0f, 0.0f, -1.0f);
	world.Step(3);
	ASSERT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
	IPhonePad pad;
	pad.SetButtonMode(BUTTON_MODE_SPACE_RACE);
	world.Level().m_pPad = &pad;
	Tilt(c.x, 0.0f, c.z);
	world.Step(2);
	world.Level().m_pPad = nullptr;
	Tilt(0.0f, 0.0f, -1.0f);
	EXPECT_EQ(hero->GetCurrentState() == CWormStateFlyInvincible::GetSingletonPtr(), c.shielded);
	// Spending the last shield leaves the pad nothing to shake for.
	EXPECT_EQ(pad.GetButtonMode(), c.shielded && c.shields == 1 ? BUTTON_MODE_TILT : BUTTON_MODE_SPACE_RACE);
	EXPECT_EQ(hud->m_anShields[0], c.shielded ? c.shields - 1 : c.shields);
	if (!c.shielded)
		return;
	EXPECT_TRUE(hero->m_pLightningShield && hero->m_pLightningShield->m_visible);
	EXPECT_TRUE(world.Sounds().Played("SFX/ELECTRICBUZZ"));
	// The shield holds for its time, then the hero flies on as before with the shields left.
	world.Step(static_cast<int>(SpaceCfg::WORM_INVINCIBLE_DURATION * 1000.0f / 16.0f) + 2);
	EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
	EXPECT_EQ(hud->m_anShields[0], c.shields - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceShake,
	::testing::Values(ShakeCase{"jolt", 1, 1.2f, -1.0f, true}, ShakeCase{"zJump", 2, 0.0f, -0.7f, true},
		ShakeCase{"noShield", 0, 1.2f, -0.5f, false}, ShakeCase{"gentle", 2, 0.9f, -0.9f, false}),
	[](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

TEST_F(SpaceRace, SpeedBallBurstEndsAtTopSpeed)
{
	CFlyWorm* hero = AddHero();
	CSpaceObjectManager* manager = AddManager();
	AddObject(CSpaceObject::CLASS_SPEED_BALL, 640, -5); // depth -200, just ahead
	AddObject(CSpaceObject::CLASS_BUBBLE, 640, -20000); // a long race
	world.Step(8);
	EXPECT_TRUE(hero->m_bInsane);
	EXPECT_FLOAT_EQ(hero->m_fSpeed, SpaceCfg::SPACE_WORM_INSANE_SPEED);
	EXPECT_GT(hero->m_fInvincibleTime, 2.5f);
	EXPECT_TRUE(manager->m_apPool[0]->m_bCollided);
	world.Step(190); // past 3 s
	EXPECT_FALSE(hero->m_bInsane);
	EXPECT_FLOAT_EQ(hero->m_fSpeed, SpaceCfg::SPACE_WORM_MAX_SPEED);
}

TEST_F(SpaceRace, RockTumblesTheHeroUnlessInvincible)
{
	CFlyWorm* hero = AddHero();
	AddManager();
	AddObject(CSpaceObject::CLASS_ROCK, 640, -5);
	bool tumbled = false;
	for (int i = 0; i < 10 && !tumbled; ++i)
	{
		world.Step(1);
		tumbled = hero->GetCurrentState() == CWormStateFlyCollide::GetSingletonPtr();
	}
	EXPECT_TRUE(tumbled);
	EXPECT_TRUE(world.Sounds().Played("SFX/BONK8"));
	EXPECT_FLOAT_EQ(hero->m_fSpeed, SpaceCfg::SPACE_WORM_NORMAL_SPEED / 10.0f);
	world.Step(30);
	EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
}

TEST_F(SpaceRace, RockAgainstAnInvincibleHeroOnlyExplodes)
{
	CFlyWorm* hero = AddHero();
	AddManager();
	AddObject(CSpaceObject::CLASS_ROCK, 640, -5);
	hero->SetInvincible(5.0f);
	world.Step(10);
	EXPECT_TRUE(world.Sounds().Played("SFX/EXPLOSION"));
	EXPECT_FALSE(world.Sounds().Played("SFX/BONK8"));
	EXPECT_NE(hero->GetCurrentState(), CWormStateFlyCollide::GetSingletonPtr());
}

TEST_F(SpaceRace, BubbleAndShieldAreCountedOnTheHud)
{
	CSpaceHUDObject hud;
	hud.AddBubble(0);
	hud.AddShield(1);
	hud.AddShield(5); // no such player
	EXPECT_EQ(hud.m_anBubbles[0], 1);
	EXPECT_EQ(hud.m_anShields[1], 1);
	EXPECT_TRUE(hud.SpendShield(1));
	EXPECT_FALSE(hud.SpendShield(1));
	// Drawing shows at most 99 but keeps what was collected.
	hud.m_anBubbles[0] = 150;
	EXPECT_EQ(CSpaceHUDObject::Shown(hud.m_anBubbles[0]), 99);
	EXPECT_EQ(hud.m_anBubbles[0], 150);
	SpaceCfg::HUD_WHOLE_DISTANCE = -1000.0f;
	EXPECT_FLOAT_EQ(CSpaceHUDObject::RulerMark(0.0f, 200.0f), 0.0f);
	EXPECT_FLOAT_EQ(CSpaceHUDObject::RulerMark(-5000.0f, 200.0f), 100.0f);
	EXPECT_FLOAT_EQ(CSpaceHUDObject::RulerMark(-50000.0f, 200.0f), 200.0f);
}

// Measuring where the HUD's displays go changes nothing: the HUD's drawing scale stays as the
// HUD was last drawn, and the measures are the same whatever that scale was.
TEST_F(SpaceRace, MeasuringTheHudsDisplaysLeavesItsScaleAlone)
{
	world.WriteSprite(bundle::MakeSpaceSprite());
	CSpaceHUDObject hud;
	ASSERT_TRUE(hud.Load("data/2d/lv02/space.bsprite", true));
	AddHero();
	auto measure = [&hud] {
		return std::vector<int>{hud.BubbleCountWidth(1), hud.BubbleLeft(1), hud.BubbleCountRight(1), hud.ShieldLeft(1, 20),
			hud.RulerCentre()};
	};
	hud.GetRenderFX().SetScale(1.0f, 1.0f);
	const std::vector<int> atOne = measure();
	EXPECT_EQ(hud.GetRenderFX().GetScaleX(), 1.0f);
	EXPECT_EQ(hud.GetRenderFX().GetScaleY(), 1.0f);
	EXPECT_GT(atOne[0], 0) << "the bubble icon's frame is measured";
	hud.GetRenderFX().SetScale(0.75f, 0.75f);
	EXPECT_EQ(measure(), atOne);
	EXPECT_EQ(hud.GetRenderFX().GetScaleX(), 0.75f);
	EXPECT_EQ(hud.GetRenderFX().GetScaleY(), 0.75f);
}

namespace
{

// The boxes of the quads painted into a capturing node, in painting order, through the game's own
// Graphics on the interface screen.
class QuadCapture
{
public:
	QuadCapture()
	{
		Root* root = Root::GetSingletonPtr();
		root->m_graphics = &m_graphics;
		m_node = new (irr::EMH_DEFAULT) CSpaceLevelSceneNode(nullptr, root->m_device->getSceneManager());
	}
	~QuadCapture()
	{
		m_node->drop();
		Root::GetSingletonPtr()->m_graphics = nullptr;
	}
	template <class Paint>
	std::vector<irr::core::rect<float>> operator()(Paint paint)
	{
		m_node->ClearMeshBuffers();
		m_graphics.StartUIRender();
		m_graphics.m_cacheNode = m_node;
		paint();
		std::vector<irr::core::rect<float>> boxes;
		for (irr::u32 b = 0; b < m_node->getMaterialCount(); ++b)
		{
			const irr::core::array<irr::video::S3DVertex>& v = m_node->GetVertices(b);
			for (irr::u32 i = 0; i + 3 < v.size(); i += 4)
			{
				irr::core::rect<float> box(v[i].Pos.X, v[i].Pos.Y, v[i].Pos.X, v[i].Pos.Y);
				for (irr::u32 k = 1; k < 4; ++k)
					box.addInternalPoint(v[i + k].Pos.X, v[i + k].Pos.Y);
				boxes.push_back(box);
			}
		}
		m_graphics.m_cacheNode = nullptr;
		m_graphics.EndUIRender();
		return boxes;
	}

private:
	Graphics m_graphics;
	CSpaceLevelSceneNode* m_node = nullptr;
};

irr::core::rect<float> Union(const std::vector<irr::core::rect<float>>& boxes, size_t from, size_t count)
{
	irr::core::rect<float> all = boxes.at(from);
	for (size_t i = from + 1; i < from + count; ++i)
		all.addInternalPoint(boxes.at(i).UpperLeftCorner), all.addInternalPoint(boxes.at(i).LowerRightCorner);
	return all;
}

} // namespace

// In a one-player race the progress ruler lies across the screen; the hero's marker lies beside
// it, 5 px off its long side, level with one end of it at the start, and by the finish it has
// travelled the ruler's whole length.
TEST_F(SpaceRace, TheHerosMarkerRidesBesideTheRuler)
{
	world.WriteSprite(bundle::MakeSpaceSprite());
	CFlyWorm* hero = AddHero();
	ASSERT_NE(hero, nullptr);
	CSpaceHUDObject hud;
	ASSERT_TRUE(hud.Load("data/2d/lv02/space.bsprite", true));
	QuadCapture capture;
	// How many quads each of the rival's marker (1), the ruler (0) and the hero's marker (2) has.
	size_t quads[3];
	for (int frame : {0, 1, 2})
		quads[frame] = capture([&] { hud.PaintFrame(frame, 100.0f, 100.0f, 0); }).size();
	ASSERT_GT(quads[0], 0u);
	ASSERT_GT(quads[2], 0u);

	irr::core::rect<float> ruler, marker[2];
	for (int finish : {0, 1})
	{
		SCOPED_TRACE(finish ? "at the finish" : "at the start");
		hero->m_fDistance = finish ? SpaceCfg::FinishDepth() : 0.0f;
		const std::vector<irr::core::rect<float>> boxes = capture([&] { hud.PaintProgressor(); });
		ASSERT_EQ(boxes.size(), quads[1] + quads[0] + quads[2]);
		ruler = Union(boxes, quads[1], quads[0]);
		marker[finish] = Union(boxes, quads[1] + quads[0], quads[2]);
		ASSERT_GT(ruler.getWidth(), ruler.getHeight()) << "the ruler lies across";
		const float gap = std::max(marker[finish].UpperLeftCorner.Y - ruler.LowerRightCorner.Y,
			ruler.UpperLeftCorner.Y - marker[finish].LowerRightCorner.Y);
		EXPECT_NEAR(gap, 5.0f, 1.0f) << "beside the ruler's long side";
	}
	const bool atLeft = std::fabs(marker[0].UpperLeftCorner.X - ruler.UpperLeftCorner.X) < 1.0f;
	const bool atRight = std::fabs(marker[0].LowerRightCorner.X - ruler.LowerRightCorner.X) < 1.0f;
	EXPECT_TRUE(atLeft || atRight) << "level with an end at the start: " << marker[0].UpperLeftCorner.X << " to "
								   << marker[0].LowerRightCorner.X << ", ruler " << ruler.UpperLeftCorner.X << " to "
								   << ruler.LowerRightCorner.X;
	EXPECT_NEAR(std::fabs(marker[1].UpperLeftCorner.X - marker[0].UpperLeftCorner.X), ruler.getWidth(), 1.0f);
	EXPECT_NEAR(marker[1].UpperLeftCorner.Y, marker[0].UpperLeftCorner.Y, 0.5f) << "along the ruler";
}

TEST_F(SpaceRace, RivalSpeedFollowsTheDifficulty)
{
	const struct
	{
		int difficulty;
		float factor;
	} cases[] = {{0, 0.6f}, {1, 0.75f}, {2, 0.9f}, {3, 1.0f}};
	for (const auto& c : cases)
	{
		Game::m_saveData[0].m_difficulty = c.difficulty;
		CSpaceZazUded rival;
		rival.AddDistance(-1000.0f);
		EXPECT_FLOAT_EQ(rival.m_fDepth, -1000.0f * c.factor) << c.difficulty;
	}
}

TEST_F(SpaceRace, RivalDodgesARockAtTheEndOfItsRange)
{
	CSpaceZazUded* rival = world.Place<CSpaceZazUded>({{CLASS_ID, CSpaceZazUded::CLASS_NUMBER}});
	ASSERT_NE(rival, nullptr);
	rival->m_fAngle = 196.0f * 3.14159265f / 180.0f;
	rival->m_bDriftDown = true;
	MZ_MESSAGE_PACK pack(CSpaceObject::TAG_ROCK, CSpaceObject::RIVAL_ROCK_AHEAD, 0, 0, nullptr);
	rival->ReceiveMsg(pack);
	rival->Update();
	EXPECT_FALSE(rival->m_bDriftDown);
	EXPECT_NEAR(rival->m_fAngle, 187.0f * 3.14159265f / 180.0f, 1e-4f);
}

// What the tunnel's objects report to the raven changes its speed or its drift.
TEST_F(SpaceRace, RivalAnswersTheTunnelsReports)
{
	const float unchanged = 1.0f; // marks a speed the report leaves alone
	const struct
	{
		int kind;
		float speed, accelerate;
		bool driftDown;
	} cases[] = {{CSpaceObject::RIVAL_ROCK_HIT, SpaceCfg::SPACE_WORM_NORMAL_SPEED, SpaceCfg::SPACE_ZAZUDED_NORMAL_ACCELERATE, true},
		{CSpaceObject::RIVAL_BALL_REACHED, SpaceCfg::SPACE_WORM_INSANE_SPEED, -SpaceCfg::SPACE_WORM_ACCEBALL_DECELERATE, true},
		{CSpaceObject::RIVAL_BALL_AHEAD, unchanged, unchanged, false}};
	for (const auto& c : cases)
	{
		CSpaceZazUded* rival = world.Place<CSpaceZazUded>({{CLASS_ID, CSpaceZazUded::CLASS_NUMBER}});
		ASSERT_NE(rival, nullptr);
		rival->m_fSpeed = -100.0f;
		rival->m_fAccelerate = -10.0f;
		MZ_MESSAGE_PACK pack(CSpaceObject::TAG_ROCK, c.kind, 0, 0, nullptr);
		rival->ReceiveMsg(pack);
		rival->Update();
		EXPECT_FLOAT_EQ(rival->m_fSpeed, c.speed == unchanged ? -100.0f : c.speed) << c.kind;
		EXPECT_FLOAT_EQ(rival->m_fAccelerate, c.accelerate == unchanged ? -10.0f : c.accelerate) << c.kind;
		EXPECT_EQ(rival->m_bDriftDown, c.driftDown) << c.kind;
	}
}

class SpaceBump : public SpaceRace, public ::testing::WithParamInterface<bool>
{
};

// The raven's bump pushes a hero round the circle and holds his steering, and takes at least the
// hero's top speed; against a shielded hero it only drifts off at its normal speed.
TEST_P(SpaceBump, RivalBumpPushesOnlyAnUnshieldedHero)
{
	const bool shielded = GetParam();
	CFlyWorm* hero = AddHero();
	CSpaceZazUded* rival = world.Place<CSpaceZazUded>({{CLASS_ID, CSpaceZazUded::CLASS_NUMBER}});
	ASSERT_TRUE(hero && rival);
	world.Step(2);
	if (shielded)
		hero->ChangeState(CWormStateFlyInvincible::GetSingletonPtr());
	const float heroAngle = hero->m_fAngle = 1.0f;
	rival->m_fAngle = 1.2f; // above the hero: he is pushed down, the raven drifts up
	rival->m_pBoundActor = hero;
	rival->ChangeState(CSpaceZazUdedStateFlyCollide::GetSingletonPtr());
	EXPECT_FLOAT_EQ(rival->m_fSpeed, shielded ? SpaceCfg::SPACE_ZAZUDED_NORMAL_SPEED : SpaceCfg::SPACE_WORM_MAX_SPEED);
	EXPECT_TRUE(rival->m_bPushDown);
	EXPECT_FALSE(rival->m_bDriftDown);
	EXPECT_TRUE(world.Sounds().Played("SFX/BUZZARD2"));
	rival->Update();
	EXPECT_GT(rival->m_fAngle, 1.2f);
	EXPECT_EQ(hero->m_bSteerLocked, !shielded);
	EXPECT_FLOAT_EQ(hero->m_fAngle, shielded ? heroAngle : heroAngle - 3.14159265f / 64.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceBump, ::testing::Bool(),
	[](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "shielded" : "unshielded"); });

TEST_F(SpaceRace, BackdropsDriftWithTheHeroAndOnlyInTheRace)
{
	EXPECT_NEAR(SpaceBackdropDrift(-3000.0f, 1.0f), 14.74f, 0.01f);
	EXPECT_EQ(SpaceBackdropDrift(0.0f, 1.0f), 0.0f);

	CFlyWorm* hero = AddHero();
	CSpaceCloud* cloud = world.Place<CSpaceCloud>({{CLASS_ID, 31}});
	ASSERT_NE(cloud, nullptr);
	world.Step(1);
	ASSERT_TRUE(cloud->m_bActive);
	// Far to the right but not below: no wrap until both hold.
	cloud->m_avPos[0].set(2.0f * cloud->m_kind.wrapA + 10.0f, 0.0f, 0.0f);
	hero->m_fSpeed = -3000.0f;
	cloud->Update();
	EXPECT_GT(cloud->m_avPos[0].X, 2.0f * cloud->m_kind.wrapA + 10.0f);
	EXPECT_GT(cloud->m_fScaleX, 0.0f);
	cloud->m_avPos[0].set(2.0f * cloud->m_kind.wrapA + 10.0f, 2.0f * cloud->m_kind.wrapB + 10.0f, 0.0f);
	cloud->m_fScaleX = 1.0f;
	cloud->Update();
	EXPECT_EQ(cloud->m_avPos[0].X, cloud->m_kind.resetX);
	EXPECT_LT(cloud->m_fScaleX, 0.001f); // grown again from 0 by one frame's drift

	// Outside a space race nothing moves.
	Game::m_curLevelType = LEVEL_TYPE_PLATFORM;
	const irr::core::vector3df kept = cloud->m_avPos[0];
	const float spin = cloud->m_fSpin;
	cloud->Update();
	EXPECT_EQ(cloud->m_avPos[0], kept);
	EXPECT_EQ(cloud->m_fSpin, spin);
}

namespace
{

// A star shrinks to a tenth and grows back at 4 size units a second, holds full size for 800 ms,
// and wraps round the view once it drifts past both its right and its bottom edge.
TEST_F(SpaceRace, StarsTwinkleAndWrapRoundTheView)
{
	world.WriteClassSprite(123, ManyAnims(20));
	AddHero();
	CSpaceStar* star = world.Place<CSpaceStar>({{CLASS_ID, 123}, {POSX, 100}, {POSY, 100}, {CFlyWorm::SLOT_PLAYER_ID, 1}});
	ASSERT_NE(star, nullptr);
	world.Step(1);
	ASSERT_TRUE(star->m_bActive);
	EXPECT_EQ(star->m_anim, 18);
	star->m_fSizeDivisor = 1.0f;
	star->m_bGrowing = false;
	star->m_fHoldTime = 0.0f;
	world.Step(140); // 2.24 s
	EXPECT_FALSE(star->m_bGrowing);
	EXPECT_NEAR(star->m_fSizeDivisor, 1.0f + 4.0f * 2.24f, 0.01f);
	world.Step(1);
	EXPECT_TRUE(star->m_bGrowing);
	EXPECT_EQ(star->m_fSizeDivisor, 10.0f);
	world.Step(141);
	EXPECT_FALSE(star->m_bGrowing);
	EXPECT_EQ(star->m_fSizeDivisor, 1.0f);
	EXPECT_EQ(star->m_fHoldTime, 800.0f);
	world.Step(49); // 784 ms held
	EXPECT_EQ(star->m_fSizeDivisor, 1.0f);
	world.Step(2);
	EXPECT_GT(star->m_fSizeDivisor, 1.0f);

	const float halfW = static_cast<float>(SCREEN_WIDTH / 2), halfH = static_cast<float>(SCREEN_HEIGHT / 2);
	star->m_avPos[0].set(halfW + 1.0f, halfH - 50.0f, 0.0f); // right of the view only
	world.Step(1);
	EXPECT_GT(star->m_avPos[0].X, halfW + 1.0f);
	star->m_avPos[0].set(halfW + 1.0f, halfH - 0.01f, 0.0f);
	world.Step(1);
	EXPECT_NEAR(star->m_avPos[0].X, 1.0f - halfW, 2.0f);
	EXPECT_NEAR(star->m_avPos[0].Y, -halfH, 2.0f);
}

// A star field painted as the level paints it once: one quad of the star picture, its texture
// running from u 0 at the left to 1 at the right.
CSpaceLevelSceneNode* PaintedStarField(GSLevel& level)
{
	auto* field =
		new (irr::EMH_DEFAULT) CSpaceLevelSceneNode(nullptr, Root::GetSingletonPtr()->m_device->getSceneManager());
	level.m_backdropNodes.push_back(field);
	irr::video::ITexture* stars = new (irr::EMH_DEFAULT) mwtest::FakeTexture("stars");
	irr::video::SMaterial material;
	material.setTexture(0, stars);
	stars->drop(); // the material holds it
	irr::video::S3DVertex quad[4] = {
		irr::video::S3DVertex(-540.0f, 360.0f, 0.0f, 0.0f, 0.0f, -1.0f, irr::video::SColor(0xFFFFFFFF), 0.0f, 0.0f),
		irr::video::S3DVertex(540.0f, 360.0f, 0.0f, 0.0f, 0.0f, -1.0f, irr::video::SColor(0xFFFFFFFF), 1.0f, 0.0f),
		irr::video::S3DVertex(540.0f, -360.0f, 0.0f, 0.0f, 0.0f, -1.0f, irr::video::SColor(0xFFFFFFFF), 1.0f, 1.0f),
		irr::video::S3DVertex(-540.0f, -360.0f, 0.0f, 0.0f, 0.0f, -1.0f, irr::video::SColor(0xFFFFFFFF), 0.0f, 1.0f)};
	static const irr::u16 indices[6] = {0, 1, 3, 3, 1, 2};
	field->AppendQuad(material, quad, 4, indices, 6);
	return field;
}

// Where the field's picture starts: the texture u its left edge shows.
float StarFieldOffset(const CSpaceLevelSceneNode* field)
{
	return field->GetVertices(0)[0].TCoords.X;
}

} // namespace

// Each player's star field drifts with its own hero's forward speed on the game clock, as it is
// drawn frame after frame: by speed / 700000 of its picture's width per second of flight whatever
// the frame step, not at all at a standstill, its picture moving on (u falling) as the hero flies
// deeper. Outside the race the level leaves the scroll alone.
TEST_F(SpaceRace, EachStarFieldScrollsWithItsHerosForwardSpeed)
{
	CFlyWorm* heroes[2] = {AddHero(0), AddHero(1)};
	ASSERT_NE(heroes[0], nullptr);
	ASSERT_NE(heroes[1], nullptr);
	GSLevel& level = world.Level();
	ASSERT_EQ(level.GetMainPlayerCount(), 2);
	CSpaceLevelSceneNode* fields[2] = {PaintedStarField(level), PaintedStarField(level)};
	const struct
	{
		unsigned stepMs;
		float speed[2];
	} cases[] = {{20, {SpaceCfg::SPACE_WORM_NORMAL_SPEED, SpaceCfg::SPACE_WORM_MAX_SPEED}},
		{40, {SpaceCfg::SPACE_WORM_NORMAL_SPEED, SpaceCfg::SPACE_WORM_MAX_SPEED}},
		{20, {SpaceCfg::SPACE_WORM_MAX_SPEED, 0.0f}}};
	for (const auto& c : cases)
	{
		world.SetStep(c.stepMs);
		const float start[2] = {StarFieldOffset(fields[0]), StarFieldOffset(fields[1])};
		for (unsigned t = 0; t < 1000; t += c.stepMs) // a second of flight
		{
			world.Step();
			for (int i = 0; i < 2; ++i)
			{
				heroes[i]->m_fSpeed = c.speed[i];
				heroes[i]->SetV(0.0f, 0.0f); // he flies down the tunnel, not across the screen
			}
			level.ScrollSpaceBackdrops();
			for (CSpaceLevelSceneNode* field : fields)
				field->render(nullptr);
		}
		for (int i = 0; i < 2; ++i)
		{
			const float moved = StarFieldOffset(fields[i]) - start[i];
			EXPECT_NEAR(moved, c.speed[i] / 700000.0f, 1e-6f)
				<< "field " << i << " at " << c.speed[i] << ", steps of " << c.stepMs << " ms";
			if (c.speed[i] != 0.0f)
			{
				EXPECT_LT(moved, 0.0f) << "flying deeper scrolls the stars";
			}
		}
	}

	// Outside the race the level leaves the scroll alone.
	Game::m_curLevelType = LEVEL_TYPE_PLATFORM;
	fields[0]->m_scroll = 50.0f;
	level.ScrollSpaceBackdrops();
	EXPECT_EQ(fields[0]->m_scroll, 50.0f);
	level.ReleaseBackdrops();
}

// A short race: the finish line 4000 world units ahead.
struct RaceCase
{
	const char* name;
	bool withRival;
	float rivalDepth; //!< where the rival starts
	bool won;
};

class SpaceRaceFinish : public SpaceRace, public ::testing::WithParamInterface<RaceCase>
{
};

TEST_P(SpaceRaceFinish, ArrivalDecidesTheRace)
{
	const RaceCase& c = GetParam();
	world.LevelTable({"space_7", "space_8", "zazuded"}, 0);
	CFlyWorm* hero = AddHero();
	CSpaceZazUded* rival = nullptr;
	if (c.withRival)
	{
		rival = world.Place<CSpaceZazUded>({{CLASS_ID, CSpaceZazUded::CLASS_NUMBER}});
		ASSERT_NE(rival, nullptr);
	}
	SpaceCfg::HUD_WHOLE_DISTANCE = -400.0f;
	world.Step(1);
	if (rival)
		rival->m_fDepth = c.rivalDepth;
	IPhonePad pad;
	pad.SetButtonMode(BUTTON_MODE_SPACE_RACE);
	world.Level().m_pPad = &pad;
	for (int i = 0; i < 200 && !hero->m_bArrived; ++i)
		world.Step(1);
	world.Level().m_pPad = nullptr;
	ASSERT_TRUE(hero->m_bArrived);
	EXPECT_EQ(hero->m_bWon, c.won);
	EXPECT_EQ(pad.GetButtonMode(), BUTTON_MODE_FROZEN); // the pad is put away at the finish
	world.Step(2);
	EXPECT_EQ(hero->GetCurrentState(), c.won ? static_cast<CState*>(CWormStateFlyWin::GetSingletonPtr())
											 : static_cast<CState*>(CWormStateFlyLose::GetSingletonPtr()));
	EXPECT_EQ(hero->IsSpaceRaceWon(), c.won);
	// The last race's trophy goes to its winner only.
	Game::m_saveData[0].m_bHasGame = true;
	world.Level().EndLevel(1, -1, true);
	EXPECT_EQ(Game::GetGameAchievement(0, 11), c.won);
	Game::ReleaseAllTasks(); // the world has no save folder: drop the save error it queued
}

// Two heroes race the same tunnel: the first across the line waits in his win sequence until the
// other has arrived too, then both go on to their ends.
TEST_F(SpaceRace, InATwoPlayerRaceTheFirstHomeWaitsForTheOther)
{
	Game::m_playerCount = 2;
	CFlyWorm* first = AddHero(0);
	CFlyWorm* second = AddHero(1);
	ASSERT_EQ(world.Level().GetMainPlayerCount(), 2);
	SpaceCfg::HUD_WHOLE_DISTANCE = -400.0f;
	world.Step(1);
	second->m_fDistance = 20000.0f; // seconds behind
	for (int i = 0; i < 200 && !first->m_bArrived; ++i)
		world.Step(1);
	ASSERT_TRUE(first->m_bArrived);
	EXPECT_FALSE(second->m_bArrived);
	EXPECT_TRUE(first->m_bWon); // no rival to lose to
	world.Step(60);
	EXPECT_EQ(first->GetCurrentState(), CWormStateFlyWin::GetSingletonPtr());
	EXPECT_EQ(first->m_nFinishStep, 0); // waiting
	EXPECT_FALSE(first->GetAnotherArrived());
	for (int i = 0; i < 600 && !second->m_bArrived; ++i)
		world.Step(1);
	ASSERT_TRUE(second->m_bArrived);
	EXPECT_TRUE(first->GetAnotherArrived());
	for (int i = 0; i < 200 && first->m_nFinishStep == 0; ++i)
		world.Step(1);
	EXPECT_GE(first->m_nFinishStep, 1);
}

// A real frame step need not divide the winner's two-second pause: with 30 ms frames the last
// step overshoots by 10 ms. The pause stops at zero rather than going below it, and the swing to
// the winner's place starts on the frame after it has run out, not on the frame it runs out.
TEST_F(SpaceRace, TheWinnersPauseEndsAtZeroUnderAStepThatDoesNotDivideIt)
{
	world.SetStep(30);
	CFlyWorm* hero = AddHero();
	SpaceCfg::HUD_WHOLE_DISTANCE = -400.0f;
	world.Step(1);
	for (int i = 0; i < 200 && !hero->m_bArrived; ++i)
		world.Step(1);
	ASSERT_TRUE(hero->m_bArrived);
	for (int i = 0; i < 5 && hero->GetCurrentState() != CWormStateFlyWin::GetSingletonPtr(); ++i)
		world.Step(1);
	ASSERT_EQ(hero->GetCurrentState(), CWormStateFlyWin::GetSingletonPtr());
	// Count the frames from the first one the pause has been counted in.
	while (hero->m_fFinishDelay == 2000.0f && hero->m_nFinishStep == 0)
		world.Step(1);
	ASSERT_FLOAT_EQ(hero->m_fFinishDelay, 1970.0f);
	int frames = 1;
	float before = hero->m_fFinishDelay;
	for (; frames < 200 && hero->m_nFinishStep == 0; ++frames)
	{
		before = hero->m_fFinishDelay;
		ASSERT_GE(before, 0.0f) << "frame " << frames;
		world.Step(1);
	}
	EXPECT_EQ(hero->m_nFinishStep, 1);
	EXPECT_EQ(before, 0.0f); // the overshooting step left the pause at zero
	EXPECT_EQ(frames, 68);   // 67 frames of 30 ms cover the 2000 ms, the 68th starts the swing
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceRaceFinish,
	::testing::Values(RaceCase{"ahead", true, 0.0f, true}, RaceCase{"behind", true, -100000.0f, false},
		RaceCase{"noRival", false, 0.0f, true}),
	[](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

} // namespace
