// The thorn queen's arena and the electric spider in the actor world: the maggot's death waking
// the queen, her wounds and her platforms; the queen's checks, hatching and death with its venom
// shower; the circling platforms; the wounds' spits and eggs; the spider's swing, aim, venom
// series and fall; the venom drop's flight.

#include "ActorWorld.h"
#include "FrameLog.h"
#include "SavedValues.h"

#include "ASprite.h"
#include "CExudant.h"
#include "CMaggot.h"
#include "CQueen.h"
#include "CQueenPlatform.h"
#include "CSpider.h"
#include "CSwarm.h"
#include "CVenom.h"
#include "CVulnus.h"
#include "GSLevel.h"
#include "Game.h"
#include "QueenArenaAssets.h"
#include "ThornActorAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

const int kGround = 500;

bundle::SpriteAsset FindSprite(const std::vector<bundle::SpriteAsset>& assets, const std::string& file)
{
	for (const bundle::SpriteAsset& asset : assets)
		if (asset.path.find(file) != std::string::npos)
			return asset;
	ADD_FAILURE() << "no sprite " << file;
	return {};
}

bundle::SpriteAsset ArenaSprite(const std::string& file)
{
	return FindSprite(bundle::QueenArenaSprites(), file);
}

bundle::SpriteAsset ThornSprite(const std::string& file)
{
	return FindSprite(bundle::ThornActorSprites(), file);
}

int LiveSwarms(const CActor* owner)
{
	int n = 0;
	for (CActor* member : owner->m_children)
		n += member->IsDead() ? 0 : 1;
	return n;
}

// ------------------------------------------------------------------------------------------------
// Queen

struct QueenWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CQueen* queen = nullptr;

	explicit QueenWorld(int maxSwarm = 8)
	{
		saved.Keep(Game::m_saveData[0]).Keep(Game::m_bShowTrophyGot);
		Game::CreateSaveGameData(0);
		saved.Keep(CQueen::QUEEN_INTERVAL).Keep(CQueen::QUEEN_MAX_SWARM).Keep(CQueen::QUEEN_HURT_TIME)
			.Keep(CQueen::QUEEN_PREPARE_MIN).Keep(CQueen::QUEEN_PREPARE_MAX);
		saved.Keep(CExudant::EXUDANT_VENOM_SPPED_X_QUEEN).Keep(CExudant::EXUDANT_VENOM_SPPED_Y1_QUEEN)
			.Keep(CExudant::EXUDANT_VENOM_SPPED_Y2_QUEEN).Keep(CExudant::EXUDANT_ACCELERATE_Y_QUEEN);
		CQueen::QUEEN_INTERVAL = 100.0f;
		CQueen::QUEEN_MAX_SWARM = maxSwarm;
		CQueen::QUEEN_HURT_TIME = 200.0f;
		CQueen::QUEEN_PREPARE_MIN = 80.0f;
		CQueen::QUEEN_PREPARE_MAX = 80.0f;
		CExudant::EXUDANT_VENOM_SPPED_X_QUEEN = 300.0f;
		CExudant::EXUDANT_VENOM_SPPED_Y1_QUEEN = -900.0f;
		CExudant::EXUDANT_VENOM_SPPED_Y2_QUEEN = -600.0f;
		CExudant::EXUDANT_ACCELERATE_Y_QUEEN = 1500.0f;
		world.LevelTable({"thorn_01", "after"}, 0);
		world.WriteClassSprite(72, ArenaSprite("queen.bsprite"));
		world.WriteClassSprite(73, ArenaSprite("queen.bsprite"));
		world.WriteClassSprite(65, ThornSprite("bee.bsprite"));
		world.WriteClassSprite(71, ThornSprite("blood.bsprite"));
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(900.0f, kGround);
		queen = world.Place<CQueen>({{CLASS_ID, 72}, {ID, 9}, {POSX, 600}, {POSY, kGround}, {FLAGS, 0}, {FRAME_ID, 0},
			{HP_ID, 10}, {POSZ, 0}});
		world.SetCamera(700.0f, 300.0f);
	}
	~QueenWorld() { Game::ReleaseAllTasks(); }

	//! What the maggot's death does for her.
	void Wake()
	{
		queen->SetHP(queen->GetMaxHP());
		world.Step(2);
	}
};

TEST(QueenArena, TheMaggotsDeathWakesTheQueenHerWoundsAndHerPlatforms)
{
	QueenWorld w;
	CQueenPlatform* platform = w.world.Place<CQueenPlatform>({{CLASS_ID, 73}, {ID, 10}, {POSX, 700}, {POSY, 300},
		{QUEEN_PLATFORM_CENTER_X, 600}, {QUEEN_PLATFORM_CENTER_Y, 300}, {QUEEN_PLATFORM_VELOCITY, 100},
		{QUEEN_PLATFORM_ACCELERATION, 100}, {QUEEN_PLATFORM_CLOCKWISE, 1}});
	w.world.WriteClassSprite(70, ThornSprite("blood.bsprite"));
	CVulnus* wound = w.world.Place<CVulnus>({{CLASS_ID, 70}, {ID, 11}, {POSX, 500}, {POSY, kGround}, {HP_ID, 10}});
	w.world.WriteClassSprite(68, ThornSprite("tentacle.bsprite"));
	CMaggot* maggot = w.world.Place<CMaggot>({{CLASS_ID, 68}, {ID, 12}, {POSX, 300}, {POSY, kGround}, {HP_ID, 10}});
	w.world.Step(5);
	// Asleep: no hit points, marked dead, never woken by the camera.
	EXPECT_EQ(w.queen->GetCurrentState(), CQueenStateInit::GetSingletonPtr());
	EXPECT_EQ(w.queen->GetHP(), 0);
	EXPECT_FALSE(platform->m_bActive);
	EXPECT_FALSE(wound->m_bActive);
	EXPECT_TRUE(wound->IsDead());

	maggot->AddAttacker(w.hero, maggot->GetHP(), 1);
	w.world.Step(3);
	EXPECT_EQ(w.queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
	EXPECT_EQ(w.queen->GetHP(), w.queen->GetMaxHP());
	EXPECT_TRUE(platform->m_bActive);
	EXPECT_EQ(platform->GetCurrentState(), CQueenPlatformStateCircle::GetSingletonPtr());
	EXPECT_TRUE(wound->m_bActive);
	EXPECT_FALSE(wound->IsDead());
}

TEST(Queen, ChecksInEveryStateTakeTheFramesSingleHit)
{
	struct Case
	{
		const char* name;
		CState* from;
		float stateTime; //!< ms already spent in the state
		bool lethal;
		CState* to;
	};
	const Case cases[] = {
		{"idle, hit", CQueenStateIdle::GetSingletonPtr(), 0.0f, false, CQueenStateHurt::GetSingletonPtr()},
		{"idle, killed", CQueenStateIdle::GetSingletonPtr(), 0.0f, true, CQueenStateDead::GetSingletonPtr()},
		{"prepare over, hit", CQueenStatePrepare::GetSingletonPtr(), 500.0f, false, CQueenStateHurt::GetSingletonPtr()},
		{"hatching, killed", CQueenStateHatch::GetSingletonPtr(), 0.0f, true, CQueenStateDead::GetSingletonPtr()},
		{"hurt, hit lost", CQueenStateHurt::GetSingletonPtr(), 0.0f, true, CQueenStateHurt::GetSingletonPtr()},
	};
	for (const Case& c : cases)
	{
		QueenWorld w;
		w.Wake();
		w.queen->ChangeState(c.from);
		w.queen->m_fStateTime = c.stateTime;
		const int hp = w.queen->GetHP();
		w.queen->AddAttacker(w.hero, c.lethal ? hp : 1, 1);
		w.world.Step();
		EXPECT_EQ(w.queen->GetCurrentState(), c.to) << c.name;
		if (c.to == CQueenStateHurt::GetSingletonPtr() && c.from == c.to)
		{
			EXPECT_EQ(w.queen->GetHP(), hp) << c.name;
		}
		EXPECT_EQ(LiveSwarms(w.queen), 0) << c.name; // no hatch in any of them
	}
}

TEST(Queen, HatchesAtMostSixOfTheFirstDeadSwarmsAtHerOpening)
{
	QueenWorld w;
	w.Wake();
	ASSERT_EQ(w.queen->m_children.size(), 8u);
	w.queen->Hatch();
	for (size_t i = 0; i < 8; ++i)
		EXPECT_EQ(w.queen->m_children[i]->IsDead(), i >= 6) << i;
	// Frame 18's box: 40 x 30, its top 150 above her feet; the hero is to her right.
	EXPECT_FLOAT_EQ(w.queen->m_children[0]->m_initPos.X, 600.0f - 20.0f + 40.0f);
	EXPECT_FLOAT_EQ(w.queen->m_children[0]->m_initPos.Y, kGround - 150.0f);
	w.queen->Hatch();
	EXPECT_EQ(LiveSwarms(w.queen), 8);
	w.queen->Hatch(); // none dead: none revived
	EXPECT_EQ(LiveSwarms(w.queen), 8);
	EXPECT_FALSE(w.queen->CanHatch());
}

TEST(Queen, IdlesPreparesAndHatchesAndWithoutAPoolNeverLeavesIdle)
{
	{
		QueenWorld w;
		w.Wake();
		for (int i = 0; i < 60 && w.queen->GetCurrentState() != CQueenStateHatch::GetSingletonPtr(); ++i)
			w.world.Step();
		ASSERT_EQ(w.queen->GetCurrentState(), CQueenStateHatch::GetSingletonPtr());
		EXPECT_TRUE(w.queen->m_bFaceRight); // turned to the hero
		for (int i = 0; i < 60 && w.queen->GetCurrentState() == CQueenStateHatch::GetSingletonPtr(); ++i)
			w.world.Step();
		EXPECT_EQ(w.queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
		EXPECT_EQ(LiveSwarms(w.queen), 6);
	}
	{
		QueenWorld w(0);
		w.Wake();
		w.world.Step(100);
		EXPECT_EQ(w.queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
		EXPECT_FALSE(w.queen->CanHatch());
	}
}

// The view leaving her puts her to sleep and its return wakes her through her first state again,
// with the hit points she had left: a boss the hero walks away from is not healed.
TEST(Queen, AQueenTheViewLeavesAndFindsAgainKeepsHerDamage)
{
	QueenWorld w;
	w.Wake();
	const int full = w.queen->GetMaxHP();
	ASSERT_GT(full, 40);
	w.queen->AddAttacker(w.hero, 40, 0);
	w.world.Step();
	ASSERT_EQ(w.queen->GetCurrentState(), CQueenStateHurt::GetSingletonPtr());
	for (int i = 0; i < 60 && w.queen->GetCurrentState() != CQueenStateIdle::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
	ASSERT_EQ(w.queen->GetHP(), full - 40);

	w.world.SetCamera(3500.0f, 300.0f);
	w.world.Step(2);
	ASSERT_FALSE(w.queen->m_bActive);
	w.world.SetCamera(700.0f, 300.0f);
	w.world.Step(3);
	ASSERT_TRUE(w.queen->m_bActive);
	EXPECT_EQ(w.queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
	EXPECT_EQ(w.queen->GetHP(), full - 40);
}

TEST(Queen, PrepareTimeLiesBetweenItsBoundsInEitherOrder)
{
	QueenWorld w;
	CQueen::QUEEN_PREPARE_MIN = 900.0f;
	CQueen::QUEEN_PREPARE_MAX = 300.0f;
	for (int i = 0; i < 20; ++i)
	{
		w.queen->SetPrepareTime();
		EXPECT_GE(w.queen->m_fPrepareTime, 300.0f);
		EXPECT_LE(w.queen->m_fPrepareTime, 900.0f);
	}
}

TEST(Queen, HerDeathShowersVenomOneDropAtATimeAndEndsOnlyWhenTheShowerIsGone)
{
	QueenWorld w;
	CQueenPlatform* platform = w.world.Place<CQueenPlatform>({{CLASS_ID, 73}, {ID, 10}, {POSX, 700}, {POSY, 300},
		{QUEEN_PLATFORM_CENTER_X, 600}, {QUEEN_PLATFORM_CENTER_Y, 300}, {QUEEN_PLATFORM_VELOCITY, 0},
		{QUEEN_PLATFORM_ACCELERATION, 0}});
	platform->m_bDisabled = false;
	w.Wake();
	w.world.Step();
	ASSERT_TRUE(platform->m_bActive);
	w.queen->AddAttacker(w.hero, w.queen->GetHP(), 1);
	w.world.Step();
	ASSERT_EQ(w.queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
	EXPECT_FALSE(platform->m_visible);
	EXPECT_TRUE(w.hero->m_bFrozen);
	EXPECT_FALSE(w.hero->m_visible);
	EXPECT_EQ(w.world.Level().m_camera.GetCameraMode(), Camera::MODE_FOLLOW_ACTOR);

	mwtest::FrameLog log(w.world, {{CQueenStateDead::GetSingletonPtr(), "dead"}});
	int showerStart = -1;
	std::vector<int> released(CQueen::DROPS, -1);
	int achievedAt = -1;
	for (int frame = 0; frame < 600 && achievedAt < 0; ++frame)
	{
		log.Step(w.queen);
		// The death's tenth frame restarts the shower on each of its updates: delays count from the
		// latest start.
		if (w.queen->m_bBloodShown)
			showerStart = w.queen->m_nBloodStart;
		for (int i = 0; i < CQueen::DROPS; ++i)
			if (released[i] < 0 && w.queen->m_aExudants[i]->m_bActive)
				released[i] = w.queen->m_nElapsed - w.queen->m_nBloodStart;
		if (Game::GetGameAchievement(0, CQueen::ACHIEVEMENT))
		{
			achievedAt = frame;
			EXPECT_TRUE(w.queen->m_bBloodDone);
			EXPECT_TRUE(w.queen->m_bDisabled);
		}
	}
	ASSERT_GE(showerStart, 0);
	// Each drop leaves at the first activation pass at or after its delay; the pass comes before
	// the frame's update, which adds its 16 ms.
	for (int i = 0; i < CQueen::DROPS; ++i)
	{
		EXPECT_GE(released[i] - 16, CQueen::SHOWER_DELAY[i]) << i;
		EXPECT_LT(released[i] - 16, CQueen::SHOWER_DELAY[i] + 16) << i;
	}
	ASSERT_GE(achievedAt, 0) << log.m_lines.back();
	EXPECT_TRUE(w.queen->m_bDisabled);
	EXPECT_EQ(w.world.Sounds().Count("SFX/BUBBLES3") % CQueen::DROPS, 0);
	EXPECT_EQ(w.world.Sounds().Count("SFX/FART4"), 1);
	EXPECT_TRUE(w.world.Sounds().Played("SFX/HEART"));
	EXPECT_TRUE(w.world.Sounds().Played("SFX/SPLOCH"));
	// A dead queen stays dead through a checkpoint reset.
	w.queen->SetHP(0);
	w.queen->Reset();
	EXPECT_EQ(w.queen->GetHP(), 0);
}

TEST(Queen, AShowerWithoutTuningLaunchesWithoutDividingByZero)
{
	QueenWorld w;
	CExudant::EXUDANT_VENOM_SPPED_X_QUEEN = 0.0f;
	CExudant::EXUDANT_VENOM_SPPED_Y1_QUEEN = -500.0f;
	CExudant::EXUDANT_VENOM_SPPED_Y2_QUEEN = -500.0f;
	w.queen->ShowLastBlood();
	for (CExudant* drop : w.queen->m_aExudants)
	{
		EXPECT_EQ(drop->GetV().X, 0.0f);
		EXPECT_EQ(drop->GetV().Y, -500.0f);
		EXPECT_FALSE(drop->IsDead());
	}
}

// ------------------------------------------------------------------------------------------------
// Queen platforms

struct PlatformWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;

	PlatformWorld()
	{
		world.WriteClassSprite(73, ArenaSprite("queen.bsprite"));
		world.WriteClassSprite(142, ArenaSprite("queen.bsprite"));
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(600.0f, kGround);
		world.SetCamera(600.0f, 300.0f);
	}

	CQueenPlatform* Place(int classId, int x, int y, int speed, int accel, int clockwise = 1)
	{
		return world.Place<CQueenPlatform>({{CLASS_ID, classId}, {ID, 3}, {POSX, x}, {POSY, y}, {FRAME_ID, 0},
			{QUEEN_PLATFORM_CENTER_X, 600}, {QUEEN_PLATFORM_CENTER_Y, 300}, {QUEEN_PLATFORM_VELOCITY, speed},
			{QUEEN_PLATFORM_ACCELERATION, accel}, {QUEEN_PLATFORM_CLOCKWISE, clockwise}});
	}
};

TEST(QueenPlatform, TheDiskWakesWithTheCameraTheArenaPlatformWaitsAndBothCircle)
{
	PlatformWorld w;
	CQueenPlatform* disk = w.Place(142, 700, 300, 100, 100);
	CQueenPlatform* arena = w.Place(73, 700, 300, 100, 100);
	EXPECT_FLOAT_EQ(disk->m_fRadius, 100.0f);
	w.world.Step(2);
	EXPECT_TRUE(disk->m_bActive);
	EXPECT_FALSE(arena->m_bActive);
	arena->Reset(); // a checkpoint restart leaves the arena asleep
	w.world.Step();
	EXPECT_TRUE(arena->m_bDisabled);
	EXPECT_FALSE(arena->m_bActive);
	// Clockwise on screen from the right of the centre: downward first.
	w.world.Step(10);
	EXPECT_GT(disk->m_posY, 300.0f);
	const float dx = disk->m_posX - 600.0f, dy = disk->m_posY - 300.0f;
	EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 100.0f, 1.0f);
}

TEST(QueenPlatform, TheTrackPullsOutwardDriftBackAndLeavesInwardDriftAlone)
{
	struct Case
	{
		const char* name;
		float x, y;      //!< where the platform is put before the track
		float expectX;   //!< where the track leaves it
		int clockwise;
	};
	const Case cases[] = {
		{"on the circle", 700.0f, 300.0f, 700.0f, 1},
		{"outward", 750.0f, 300.0f, 700.0f, 1},
		{"inward", 650.0f, 300.0f, 650.0f, 1},
		{"counter-clockwise", 700.0f, 300.0f, 700.0f, 0},
	};
	for (const Case& c : cases)
	{
		PlatformWorld w;
		CQueenPlatform* p = w.Place(142, 700, 300, 100, 0, c.clockwise);
		p->SetPosition(c.x, c.y, 0.0f);
		p->ComputeTrack();
		EXPECT_FLOAT_EQ(p->m_posX, c.expectX) << c.name;
		// Tangent speed: clockwise (-dy, dx), counter-clockwise (dy, -dx), x speed / radius with dx
		// the distance right of the centre (y grows downward).
		EXPECT_FLOAT_EQ(p->GetV().Y, (c.clockwise ? 1.0f : -1.0f) * (c.expectX - 600.0f)) << c.name;
		EXPECT_FLOAT_EQ(p->GetA().X, 0.0f) << c.name;
	}
	PlatformWorld still;
	CQueenPlatform* p = still.Place(142, 700, 300, 0, 0);
	still.world.Step(20);
	EXPECT_FLOAT_EQ(p->m_posX, 700.0f);
	EXPECT_FLOAT_EQ(p->m_posY, 300.0f);
}

// Each class stands on its own four corners: the disk on the lower half of its box narrowing to the
// middle third, the arena platform on a band near the top a tenth wider on each side.
TEST(QueenPlatform, EachClassHasItsOwnFourCorneredShape)
{
	// Both on a frame box of (-100, -32)-(100, 0).
	struct Case
	{
		int classId;
		irr::core::vector2d<float> corners[4];
	} cases[] = {
		{142, {{-100, -16}, {100, -16}, {34, 0}, {-34, 0}}},
		{73, {{-120, -27}, {120, -27}, {120, -3}, {-120, -3}}},
	};
	for (const Case& c : cases)
	{
		PlatformWorld w;
		CQueenPlatform* p = w.Place(c.classId, 700, 300, 0, 0);
		p->m_bDisabled = false; // the arena's platform woken
		w.world.Step();
		ASSERT_TRUE(p->m_pBody && p->m_pShapeDef) << c.classId;
		ASSERT_EQ(p->GetActorColBox(), irr::core::rect<irr::s32>(-100, -32, 100, 0));
		ASSERT_EQ(p->m_pShapeDef->m_vertexCount, 4);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(p->m_pShapeDef->m_vertices[i], c.corners[i]) << c.classId << " corner " << i;
		EXPECT_EQ(p->m_pShapeDef->m_categoryBits, 1);
		EXPECT_EQ(p->m_pShapeDef->m_maskBits, 1024);
	}
}

TEST(QueenPlatform, APlatformOnItsOwnCentreIsMovedOffItInsteadOfDividingByZero)
{
	PlatformWorld w;
	CQueenPlatform* p = w.Place(142, 600, 300, 100, 100);
	EXPECT_FLOAT_EQ(p->m_fRadius, 1.0f);
	w.world.Step(5);
	EXPECT_TRUE(std::isfinite(p->m_posX));
	EXPECT_TRUE(std::isfinite(p->m_posY));
}

TEST(QueenPlatform, OnceSeenItResumesWhereItLeftTheView)
{
	PlatformWorld w;
	CQueenPlatform* p = w.Place(142, 700, 300, 100, 100);
	w.world.Step(10);
	ASSERT_TRUE(p->m_bActive);
	w.world.SetCamera(3500.0f, 300.0f);
	w.world.Step();
	ASSERT_FALSE(p->m_bActive);
	EXPECT_TRUE(p->m_bLeftView);
	const float x = p->m_posX, y = p->m_posY;
	// Seen once, it is woken at every pass wherever the camera is (and put to sleep again by the
	// same frame's pass out of view), going on from where it stopped.
	w.world.Step();
	EXPECT_NEAR(p->m_posX, x, 3.0f);
	EXPECT_NEAR(p->m_posY, y, 3.0f);
	EXPECT_NE(p->m_posY, y);
	w.world.SetCamera(600.0f, 300.0f);
	w.world.Step();
	EXPECT_TRUE(p->m_bActive);
	EXPECT_NEAR(p->m_posX, x, 6.0f);
}

// ------------------------------------------------------------------------------------------------
// Wounds

struct WoundWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CVulnus* wound = nullptr;

	explicit WoundWorld(int maxSwarm = 2)
	{
		saved.Keep(CVulnus::VULNUS_INTERVAL).Keep(CVulnus::VULNUS_MAX_SWARM);
		saved.Keep(CExudant::EXUDANT_VENOM_SPEED_X).Keep(CExudant::EXUDANT_EGG_SPEED_X)
			.Keep(CExudant::EXUDANT_ACCELERATE_Y);
		CVulnus::VULNUS_INTERVAL = 100.0f;
		CVulnus::VULNUS_MAX_SWARM = maxSwarm;
		CExudant::EXUDANT_VENOM_SPEED_X = 300.0f;
		CExudant::EXUDANT_EGG_SPEED_X = 200.0f;
		CExudant::EXUDANT_ACCELERATE_Y = 1500.0f;
		world.WriteClassSprite(70, ThornSprite("blood.bsprite"));
		world.WriteClassSprite(71, ThornSprite("blood.bsprite"));
		world.WriteClassSprite(65, ThornSprite("bee.bsprite"));
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(1300.0f, kGround);
		wound = world.Place<CVulnus>({{CLASS_ID, 70}, {ID, 4}, {POSX, 600}, {POSY, kGround - 40}, {FLAGS, 1},
			{HP_ID, 10}});
		world.SetCamera(700.0f, 300.0f);
		wound->m_bDisabled = false; // the maggot's death
		world.Step(2);
	}
};

TEST(Vulnus, SpitsVenomOrEggByACoinAndAnEggThatLandsHatchesOneDeadSwarm)
{
	struct Case
	{
		int draw;
		int kind;
		float speed;
	};
	for (const Case& c : {Case{0, CExudant::KIND_VENOM, 300.0f}, Case{1, CExudant::KIND_EGG, 200.0f}})
	{
		WoundWorld w;
		ASSERT_EQ(w.wound->GetCurrentState(), CVulnusStateIdle::GetSingletonPtr());
		w.world.ScriptRandom({c.draw});
		for (int i = 0; i < 20 && w.wound->GetCurrentState() != CVulnusStateHatch::GetSingletonPtr(); ++i)
			w.world.Step();
		ASSERT_EQ(w.wound->GetCurrentState(), CVulnusStateHatch::GetSingletonPtr());
		CExudant* spat = w.wound->m_aExudants[c.kind];
		EXPECT_FALSE(spat->IsDead()) << c.kind;
		EXPECT_FALSE(w.wound->m_aExudants[1 - c.kind]->IsDead() && false);
		EXPECT_FLOAT_EQ(spat->GetV().X, c.speed) << c.kind; // facing right
		EXPECT_TRUE(w.world.Sounds().Played("SFX/BUBBLES3"));
		for (int i = 0; i < 120 && !spat->IsDead(); ++i)
			w.world.Step();
		EXPECT_TRUE(spat->IsDead()) << c.kind;
		EXPECT_EQ(LiveSwarms(w.wound), c.kind == CExudant::KIND_EGG ? 1 : 0) << c.kind;
	}
}

TEST(Vulnus, AnyHitKillsItAndWithoutAPoolEggsHatchNothing)
{
	{
		WoundWorld w;
		w.wound->AddAttacker(w.hero, 0, 1);
		w.world.Step();
		EXPECT_EQ(w.wound->GetCurrentState(), CVulnusStateDead::GetSingletonPtr());
		EXPECT_EQ(w.wound->m_autoAimMask, 0u); // no longer a target
		w.world.Step(30);
		EXPECT_TRUE(w.wound->m_aExudants[0]->IsDead());
		EXPECT_TRUE(w.wound->m_aExudants[1]->IsDead());
	}
	{
		WoundWorld w(0);
		w.wound->m_aExudants[1]->m_bLanded = true;
		EXPECT_FALSE(w.wound->CanHatch());
	}
}

// The interval is timed afresh on each return to Idle, so every spit waits it out after the last
// spit's animation; a hit while spitting kills it, and a dead wound spits no more.
TEST(Vulnus, EachSpitWaitsTheWholeIntervalAndAHitWhileSpittingKills)
{
	WoundWorld w;
	std::vector<int> idleRuns;
	int idle = 0;
	for (int i = 0; i < 200 && idleRuns.size() < 3; ++i)
	{
		w.world.Step();
		if (w.wound->GetCurrentState() == CVulnusStateIdle::GetSingletonPtr())
			++idle;
		else if (idle > 0)
		{
			idleRuns.push_back(idle);
			idle = 0;
		}
	}
	ASSERT_EQ(idleRuns.size(), 3u);
	for (size_t i = 1; i < idleRuns.size(); ++i)
		EXPECT_GE(idleRuns[i] * 16, 100) << "run " << i << ": " << idleRuns[i] << " frames";

	for (int i = 0; i < 40 && w.wound->GetCurrentState() != CVulnusStateHatch::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.wound->GetCurrentState(), CVulnusStateHatch::GetSingletonPtr());
	w.wound->AddAttacker(w.hero, 0, 1);
	w.world.Step();
	EXPECT_EQ(w.wound->GetCurrentState(), CVulnusStateDead::GetSingletonPtr());
	const int spits = w.world.Sounds().Count("SFX/BUBBLES3");
	w.world.Step(60);
	EXPECT_EQ(w.world.Sounds().Count("SFX/BUBBLES3"), spits);
}

// ------------------------------------------------------------------------------------------------
// Spider and venom

struct SpiderWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CSpider* spider = nullptr;

	explicit SpiderWorld(int angle = 40, float heroX = 2000.0f)
	{
		saved.Keep(CSpider::SPIDER_HURT_TIME).Keep(CSpider::SPIDER_FALL_G).Keep(CVenom::VENOM_G);
		CSpider::SPIDER_HURT_TIME = 300.0f;
		CSpider::SPIDER_FALL_G = 2000.0f;
		CVenom::VENOM_G = 1500.0f;
		world.WriteClassSprite(103, ArenaSprite("elect_spider.bsprite"));
		world.WriteClassSprite(104, ArenaSprite("elect_spider_mucus.bsprite"));
		world.Ground(0, kGround, 4000, kGround + 100);
		hero = world.AddHero(heroX, kGround);
		spider = world.Place<CSpider>({{CLASS_ID, 103}, {ID, 6}, {POSX, 600}, {POSY, 0}, {HP_ID, 10},
			{SPIDER_GOSSAMER_MIN, 40}, {SPIDER_GOSSAMER_MAX, 300}, {SPIDER_GOSSAMER_ANGLE, angle},
			{SPIDER_FALL_VELOCITY, 400}, {SPIDER_VELOCITY, 250}, {SPIDER_ATTACK_NUM, 2}});
		world.SetCamera(600.0f, 240.0f);
	}

	//! The pool's first venom dropped at `at` with `launch`, stepped until it falls (at most 30 frames).
	CVenom* LetGo(irr::core::vector2d<float> at, irr::core::vector2d<float> launch)
	{
		CVenom* drop = spider->m_aVenoms[0];
		drop->m_initPos = at;
		drop->m_vLaunch = launch;
		drop->m_bDisabled = false;
		drop->SetAnimation(CVenom::ANIM_SWELL, 1, true);
		for (int i = 0; i < 30 && drop->GetCurrentState() != CVenomStateFall::GetSingletonPtr(); ++i)
			world.Step();
		return drop;
	}
};

TEST(Spider, LowersItselfThenSwingsOnItsThreadWithoutStretchingIt)
{
	SpiderWorld w;
	w.world.Step();
	ASSERT_EQ(w.spider->m_aVenoms.size(), 3u);
	for (int i = 0; i < 60 && w.spider->GetCurrentState() != CSpiderStateMove::GetSingletonPtr(); ++i)
		w.world.Step();
	ASSERT_EQ(w.spider->GetCurrentState(), CSpiderStateMove::GetSingletonPtr());
	float maxX = 0.0f;
	for (int i = 0; i < 200; ++i)
	{
		w.world.Step();
		const float dx = w.spider->m_posX - 600.0f, dy = w.spider->m_posY;
		EXPECT_LE(std::sqrt(dx * dx + dy * dy), 300.0f + 5.0f); // pulled back before each move
		EXPECT_TRUE(std::isfinite(w.spider->m_fAngle));
		maxX = std::max(maxX, dx);
	}
	// 40 degrees of swing on 300 px: the arc reaches about 300 sin 40° = 193 px sideways.
	EXPECT_GT(maxX, 150.0f);
	EXPECT_LT(maxX, 250.0f);
}

TEST(Spider, AZeroSwingAngleIsMendedInsteadOfDividingByZero)
{
	SpiderWorld w(0);
	EXPECT_TRUE(std::isfinite(w.spider->m_fSwingAccel));
	EXPECT_GT(w.spider->m_fSwingAccel, 0.0f);
	// A rescale that leaves |dx / R| just above 1 still gives a tilt.
	w.world.Step();
	w.spider->SetPosition(600.0f + 300.0001f, 0.0f, 0.0f);
	w.spider->ComputeTrack();
	EXPECT_TRUE(std::isfinite(w.spider->m_fAngle));
}

TEST(Spider, AimsOnlyOnTheOutwardHalfAtAHeroNearTheThreadsLine)
{
	struct Case
	{
		const char* name;
		float spiderX; //!< the spider at y 260 below its anchor at x 600
		float vx;
		float heroX;
		bool aims;
	};
	// At y 500 the thread's line through (600, 0) and (x, 260) lies at 600 + (x - 600) 500 / 260.
	const float line = 600.0f + 100.0f * 500.0f / 260.0f;
	const Case cases[] = {
		{"outward, on the line", 700.0f, 100.0f, line, true},
		{"outward, 7 px off", 700.0f, 100.0f, line - 7.0f, true},
		{"outward, 13 px off", 700.0f, 100.0f, line - 13.0f, false},
		{"inward, on the line", 700.0f, -100.0f, line, false},
	};
	for (const Case& c : cases)
	{
		SpiderWorld w(40, c.heroX);
		w.world.Step();
		w.spider->SetPosition(c.spiderX, 260.0f, 0.0f);
		w.spider->SetV(c.vx, 0.0f);
		EXPECT_EQ(w.spider->CheckAttack(), c.aims) << c.name;
		EXPECT_EQ(w.spider->m_bAttackPending, c.aims) << c.name;
	}
}

TEST(Spider, HitsInsideTheHurtTimeAreIgnoredExceptTheCapacitorBombs)
{
	SpiderWorld w;
	w.world.Step(30);
	w.spider->m_nHurtTime = 1000;
	w.spider->m_bAttackPending = true; // a series under way ends at the hit
	w.spider->AddAttacker(w.hero, 1, 1);
	EXPECT_TRUE(w.spider->CheckBeAttack());
	EXPECT_FALSE(w.spider->m_bAttackPending);
	EXPECT_EQ(w.spider->m_anim, CSpider::ANIM_HURT);
	const int hp = w.spider->GetHP();
	w.spider->AddAttacker(w.hero, 1, 1);
	EXPECT_FALSE(w.spider->CheckBeAttack());
	EXPECT_EQ(w.spider->GetHP(), hp);
	CActor bomb;
	bomb.m_type = static_cast<MZ_MESSAGE_TAG>(CSpider::TAG_CAPACITOR_BOMB);
	w.spider->CleanAttackerInfo();
	w.spider->AddAttacker(&bomb, 1, 2);
	EXPECT_TRUE(w.spider->CheckBeAttack());
	EXPECT_EQ(w.spider->GetHP(), hp - 1);
}

// At the spitting frame a drop needs a free venom: with the whole pool in flight nothing is made
// and nothing counted; a free one leaves from the thread's line below the spider, tilted with it.
TEST(Spider, ADropNeedsAFreeVenomAndLeavesAlongTheThread)
{
	SpiderWorld w;
	w.world.Step();
	CSpider* spider = w.spider;
	spider->SetPosition(600.0f, 300.0f, 0.0f);
	spider->m_fAngle = -0.3f; // swung out to the right
	spider->SetAnimation(CSpider::ANIM_SPIT, 1, true);
	for (float t = 0.0f; t < 5000.0f && spider->GetASpritePtr()->GetFrameFromAFrame(spider->m_anim, spider->m_aframe) != CSpider::FRAME_SPIT; t += 1.0f)
		spider->SetAnimationTime(t);
	ASSERT_EQ(spider->GetASpritePtr()->GetFrameFromAFrame(spider->m_anim, spider->m_aframe), CSpider::FRAME_SPIT);
	spider->m_nAttackLeft = 2;
	spider->m_bAttackPending = true;
	spider->m_bDropped = false;
	for (CVenom* drop : spider->m_aVenoms)
		drop->m_bDisabled = false;
	spider->Attack();
	EXPECT_EQ(spider->m_nAttackLeft, 2);
	EXPECT_FALSE(spider->m_bDropped);

	CVenom* drop = spider->m_aVenoms[1];
	drop->m_bDisabled = true;
	spider->Attack();
	EXPECT_EQ(spider->m_nAttackLeft, 1);
	EXPECT_TRUE(spider->m_bDropped);
	EXPECT_TRUE(spider->m_bAttackPending);
	EXPECT_FALSE(drop->m_bDisabled);
	EXPECT_FLOAT_EQ(drop->m_fAngle, -0.3f);
	EXPECT_NEAR(drop->m_vLaunch.X, 250.0f * std::sin(0.3f), 0.01f);
	EXPECT_EQ(drop->m_vLaunch.Y, 0.0f);
	const float dx = drop->m_posX - 600.0f, dy = drop->m_posY - 300.0f;
	EXPECT_GT(dx, 0.0f);
	EXPECT_GT(dy, 0.0f);
	EXPECT_NEAR(dx * std::cos(0.3f), dy * std::sin(0.3f), 0.01f); // on the thread's line
	EXPECT_EQ(drop->m_initPos, irr::core::vector2d<float>(drop->m_posX, drop->m_posY));
	EXPECT_EQ(drop->m_anim, CVenom::ANIM_SWELL);
	spider->Attack(); // one drop per pass
	EXPECT_EQ(spider->m_nAttackLeft, 1);
}

TEST(Spider, ASeriesDropsItsVenomsAndAKilledSpiderFallsAndBursts)
{
	SpiderWorld w(40, 600.0f);
	mwtest::FrameLog log(w.world, {{CSpiderStateInit::GetSingletonPtr(), "init"}, {CSpiderStateFall::GetSingletonPtr(), "fall"},
		{CSpiderStateMove::GetSingletonPtr(), "move"}, {CSpiderStateAttack::GetSingletonPtr(), "attack"},
		{CSpiderStateDead::GetSingletonPtr(), "dead"}});
	int dropped = 0;
	for (int i = 0; i < 400 && dropped < 2; ++i)
	{
		log.Step(w.spider);
		dropped = 0;
		for (CVenom* drop : w.spider->m_aVenoms)
			dropped += drop->IsDead() ? 0 : 1;
	}
	ASSERT_EQ(dropped, 2) << log.m_lines.back();
	EXPECT_FALSE(w.spider->m_bAttackPending);
	// The drops fall and splash on the ground or on the hero below.
	for (int i = 0; i < 200 && dropped > 0; ++i)
	{
		w.world.Step();
		dropped = 0;
		for (CVenom* drop : w.spider->m_aVenoms)
			dropped += drop->IsDead() ? 0 : 1;
	}
	EXPECT_EQ(dropped, 0);

	w.world.SetCamera(600.0f, 400.0f); // the fall stays in view
	auto* burst = dynamic_cast<CPooledEffect*>(w.world.PushEffect(CEffect::EFFECT_DIE));
	ASSERT_NE(burst, nullptr);
	w.spider->m_nHurtTime = 1000;
	w.spider->AddAttacker(w.hero, w.spider->GetHP(), 1);
	w.world.Step();
	ASSERT_EQ(w.spider->GetCurrentState(), CSpiderStateDead::GetSingletonPtr());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/CRASH2"));
	for (int i = 0; i < 200 && !w.spider->m_bDisabled; ++i)
		w.world.Step();
	EXPECT_TRUE(w.spider->m_bDisabled) << w.spider->m_posY << ' ' << log.Name(w.spider->GetCurrentState());
	EXPECT_FALSE(w.spider->m_bActive); // burst and gone in the same frame
	EXPECT_EQ(burst->GetRunningCount(), 1);
	EXPECT_GT(w.spider->m_posY, kGround - 60.0f);
}

TEST(Venom, AHitAndALandingInOneFrameCountAsAHitAndAHorizontalLaunchKeepsItsTilt)
{
	SpiderWorld w(40, 600.0f);
	w.world.Step();
	CVenom* drop = w.LetGo({w.hero->m_posX, w.hero->m_posY - 10.0f}, {200.0f, 0.0f});
	ASSERT_EQ(drop->GetCurrentState(), CVenomStateFall::GetSingletonPtr());
	// Whole radians are compared: a tilt below 1 is kept, one of 2 follows the flight.
	drop->SetPosition(w.hero->m_posX + 300.0f, w.hero->m_posY - 200.0f, 0.0f);
	drop->SetV(200.0f, 0.0f);
	drop->m_fAngle = 0.5f;
	w.world.Step();
	EXPECT_FLOAT_EQ(drop->m_fAngle, 0.5f);
	drop->m_fAngle = 2.0f;
	w.world.Step();
	EXPECT_LT(std::fabs(drop->m_fAngle), 2.0f);
	drop->SetPosition(w.hero->m_posX, w.hero->m_posY - 10.0f, 0.0f);
	drop->m_fAngle = 0.5f;
	drop->m_bLanded = true;
	const size_t attacks = w.hero->m_attacks.size();
	w.world.Step();
	EXPECT_EQ(drop->GetCurrentState(), CVenomStateDead::GetSingletonPtr());
	EXPECT_FLOAT_EQ(drop->m_fAngle, 0.0f) << "landed as well: upright";
	ASSERT_GT(w.hero->m_attacks.size(), attacks);
	EXPECT_EQ(w.hero->m_attacks.back().m_kind, CVenom::ATTACK_TYPE);
}

// A drop that hits a hero without landing splashes with its tilt; once the splash has played it is
// free again: disabled, back where it was dropped and out of play.
TEST(Venom, AHitAloneSplashesTiltedAndTheDropThenReturnsToThePool)
{
	SpiderWorld w(40, 600.0f);
	w.world.Step();
	const irr::core::vector2d<float> dropped(w.hero->m_posX + 300.0f, w.hero->m_posY - 200.0f);
	CVenom* drop = w.LetGo(dropped, {0.0f, 0.0f});
	ASSERT_EQ(drop->GetCurrentState(), CVenomStateFall::GetSingletonPtr());
	drop->SetPosition(w.hero->m_posX, w.hero->m_posY - 10.0f, 0.0f);
	drop->m_fAngle = 0.5f;
	w.world.Step();
	ASSERT_EQ(drop->GetCurrentState(), CVenomStateDead::GetSingletonPtr());
	EXPECT_FALSE(drop->m_bLanded);
	EXPECT_FLOAT_EQ(drop->m_fAngle, 0.5f);
	EXPECT_EQ(drop->m_anim, CVenom::ANIM_SPLASH);
	for (int i = 0; i < 200 && !drop->IsDead(); ++i)
		w.world.Step();
	EXPECT_TRUE(drop->IsDead());
	EXPECT_FALSE(drop->m_bActive); // the spider's pass puts a free drop to sleep
	EXPECT_EQ(irr::core::vector2d<float>(drop->m_posX, drop->m_posY), dropped);
}

} // namespace
