// The planet world's escort in the actor world: Duzi's walk, blows and throws, the back positions
// of his monster, the moving hook's ride, the seesaw's swing and the spring board, the exit door's
// two messages and the level's end, and the walking machine.

#include <cmath>

#include "ActorWorld.h"
#include "EnemyDamageTable.h"
#include "FrameLog.h"
#include "GameValues.h"
#include "SavedValues.h"

#include "ActorRecord.h"
#include "CDuzi.h"
#include "CDuziDoor.h"
#include "CLucencyWall.h"
#include "CMachine.h"
#include "CMoveHook.h"
#include "CSeesaw.h"
#include "GSLevel.h"
#include "Game.h"
#include "PlanetActorAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;
using mwtest::FrameLog;
using mwtest::WithoutPictures;

namespace
{

constexpr int kGround = 500;

class PlanetWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		m_saved.Keep(CDuzi::m_backX).Keep(CMoveHook::MOVEHOOK_MOVE_RANGE_RIGHT);
		world.WriteClassSprite(CDuzi::CLASS_ID_DUZI, WithoutPictures(bundle::MakeDuziSprite()));
		world.WriteClassSprite(CDuziDoor::CLASS_ID_DUZI_DOOR, WithoutPictures(bundle::MakeDuziSprite()));
		world.WriteClassSprite(CSeesaw::CLASS_ID_SEESAW, WithoutPictures(bundle::MakeSeesawSprite()));
		world.WriteClassSprite(CMoveHook::CLASS_ID_MOVE_HOOK, WithoutPictures(bundle::MakeMovingHookSprite()));
		world.WriteClassSprite(CMachine::CLASS_ID_MACHINE, WithoutPictures(bundle::MakeMachineSprite()));
		world.Ground(0, kGround, 4000, kGround + 100);
		world.SetCamera(600, kGround - 200);
	}

	CDuzi* PlaceDuzi(int x, int y = kGround)
	{
		CDuzi* duzi = world.Place<CDuzi>({{CLASS_ID, CDuzi::CLASS_ID_DUZI}, {POSX, x}, {POSY, y}});
		return duzi;
	}

	//! Steps until Duzi walks (at most `frames`).
	bool UntilWalking(CDuzi* duzi, int frames = 120)
	{
		for (int i = 0; i < frames && duzi->GetCurrentState() != CDuziMove::GetSingletonPtr(); ++i)
			world.Step();
		return duzi->GetCurrentState() == CDuziMove::GetSingletonPtr();
	}

	void TearDown() override { Game::ReleaseAllTasks(); } // the save's notice: no save storage here

	mwtest::SavedValues m_saved;
	ActorWorld world;
};

const std::map<CState*, std::string> kDuziStates = {{CDuziInit::GetSingletonPtr(), "init"},
	{CDuziMove::GetSingletonPtr(), "move"}, {CDuziJump::GetSingletonPtr(), "jump"},
	{CDuziGrovel::GetSingletonPtr(), "grovel"}, {CDuziHang::GetSingletonPtr(), "hang"},
	{CDuziChange::GetSingletonPtr(), "change"}, {CDuziGrab::GetSingletonPtr(), "grab"},
	{CDuziBye::GetSingletonPtr(), "bye"}, {CDuziBind::GetSingletonPtr(), "bind"}};

// Duzi lands, walks right at his speed, and is held 20 px inside the level's edges.
TEST_F(PlanetWorld, DuziLandsWalksAndStaysInsideTheLevel)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600, kGround - 40);
	ASSERT_NE(duzi, nullptr);
	ASSERT_TRUE(UntilWalking(duzi));
	EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_WALK);
	EXPECT_TRUE(duzi->IsFace2Right());
	EXPECT_NEAR(duzi->m_posY, kGround, 10.0f); // his body's circle stands on the ground
	const float x = duzi->m_posX;
	world.Step(30);
	EXPECT_NEAR(duzi->m_posX - x, 30 * 16 * CDuzi::DUZI_MOVE_SPEED_X / 1000.0f, 2.0f);
	EXPECT_EQ(duzi->GetCurrentState(), CDuziMove::GetSingletonPtr());

	const irr::core::rect<float> area = world.Level().GetLevelArea();
	ASSERT_TRUE(std::isfinite(area.LowerRightCorner.X));
	duzi->SetPosition(area.LowerRightCorner.X + 5.0f, duzi->m_posY, 0.0f);
	world.Step();
	EXPECT_LE(duzi->m_posX, area.LowerRightCorner.X - 20.0f + 2.0f);
	duzi->SetPosition(area.UpperLeftCorner.X - 5.0f, duzi->m_posY, 0.0f);
	world.Step();
	EXPECT_GE(duzi->m_posX, area.UpperLeftCorner.X + 20.0f);
}

// Which contacts Duzi stands on: level ground and seesaws, only while he may land, is not rising and
// the contact goes somewhere; a steep one marks the ground without lifting him out of it.
TEST_F(PlanetWorld, DuziStandsOnlyOnTheGroundAndSeesaws)
{
	world.Ground(0, kGround + 300, 4000, kGround + 400, 1); // a category-1 shape
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 800}, {POSY, kGround}, {SEESAW_ANGLE, 20}});
	auto* wall = world.Place<CLucencyWall>({{CLASS_ID, CLucencyWall::CLASS_ID_LUCENCY_WALL}, {POSX, 700}, {POSY, kGround},
		{LUCENCYWALL_WIDTH, 40}, {LUCENCYWALL_HEIGHT, 200}});
	world.Step();
	ASSERT_TRUE(board->m_pShape && wall->m_pShape);
	b2Fixture* ground = nullptr;
	b2Fixture* categoryOne = nullptr;
	for (const auto& polygon : world.PhysicsWorld().GetGroundPolygons())
		(GetShapeCategory(polygon.fixture) & 1 ? categoryOne : ground) = polygon.fixture;
	ASSERT_TRUE(ground && categoryOne);
	struct Case
	{
		const char* name;
		b2Fixture* shape;
		float normalX, normalY; //!< from the shape toward Duzi
		float separation;
		float vy;
		bool canLand;
		bool onGround;  //!< afterwards
		float rise;     //!< how far he is lifted
	} cases[] = {
		{"level ground", ground, 0.0f, -1.0f, -2.0f, 50.0f, true, true, 2.0f},
		{"a seesaw", board->m_pShape, 0.0f, -1.0f, -2.0f, 50.0f, true, true, 2.0f},
		{"a steep slope", ground, 0.9f, -0.4f, -2.0f, 50.0f, true, true, 0.0f},
		{"a ceiling", ground, 0.0f, 1.0f, -2.0f, 50.0f, true, false, 0.0f},
		{"rising", ground, 0.0f, -1.0f, -2.0f, -50.0f, true, false, 0.0f},
		{"not landing", ground, 0.0f, -1.0f, -2.0f, 50.0f, false, false, 0.0f},
		{"no separation", ground, 0.0f, -1.0f, 0.0f, 50.0f, true, false, 0.0f},
		{"a category-1 shape", categoryOne, 0.0f, -1.0f, -2.0f, 50.0f, true, false, 0.0f},
		{"another actor", wall->m_pShape, 0.0f, -1.0f, -2.0f, 50.0f, true, false, 0.0f},
	};
	for (const Case& c : cases)
	{
		duzi->SetPosition(600.0f, 400.0f, 0.0f);
		duzi->SetV(0.0f, c.vy);
		duzi->m_bOnGround = false;
		duzi->m_bCanLand = c.canLand;
		ContactPoint contact;
		contact.shape1 = c.shape;
		contact.normal.set(c.normalX, c.normalY);
		contact.separation = c.separation;
		duzi->CheckCollision(c.shape, &contact);
		EXPECT_EQ(duzi->m_bOnGround, c.onGround) << c.name;
		EXPECT_FLOAT_EQ(400.0f - duzi->m_posY, c.rise) << c.name;
		EXPECT_FLOAT_EQ(duzi->GetV().Y, c.rise > 0.0f ? 0.0f : c.vy) << c.name;
	}
}

// Blows while walking: the whip sends him away from the hero he follows, the gun knocks him down
// for the fall-down time, which a shot while lying starts again; hits during the knock-down
// animation are ignored; the whip wins over a seesaw message of the same frame.
TEST_F(PlanetWorld, WhipAndGunSteerDuzi)
{
	struct Case
	{
		const char* name;
		float heroX;
		bool heroRight; // expected: jumps right
	} cases[] = {{"hero to his left", 300.0f, true}, {"hero level with him", 600.0f, true}, {"hero to his right", 900.0f, false}};
	FakeHero* hero = world.AddHero(300, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	ASSERT_TRUE(UntilWalking(duzi));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		duzi->ChangeState(CDuziMove::GetSingletonPtr());
		hero->SetPosition(c.heroX == 600.0f ? duzi->m_posX : c.heroX, kGround, 0.0f);
		duzi->AddAttacker(hero, 1, 0);
		world.Step();
		ASSERT_EQ(duzi->GetCurrentState(), CDuziJump::GetSingletonPtr());
		EXPECT_EQ(duzi->GetV().X > 0.0f, c.heroRight);
		EXPECT_EQ(duzi->IsFace2Right(), c.heroRight);
		EXPECT_LT(duzi->GetV().Y, -1000.0f);
		EXPECT_TRUE(world.Sounds().Played("SFX/YIPP"));
	}
	// Back on his feet, then shot.
	ASSERT_TRUE(UntilWalking(duzi, 400));
	duzi->AddAttacker(hero, 1, 1);
	world.Step();
	ASSERT_EQ(duzi->GetCurrentState(), CDuziGrovel::GetSingletonPtr());
	EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_KNOCKED);
	EXPECT_TRUE(world.Sounds().Played("SFX/FIDO"));
	duzi->AddAttacker(hero, 1, 1); // during the knock-down: ignored
	world.Step();
	EXPECT_FLOAT_EQ(duzi->m_fFallDownTime, CDuzi::DUZI_FALL_DOWN_TIME);
	while (duzi->m_anim != CDuzi::ANIM_LYING && world.Frame() < 1000)
		world.Step();
	world.Step(10);
	EXPECT_LT(duzi->m_fFallDownTime, CDuzi::DUZI_FALL_DOWN_TIME);
	duzi->AddAttacker(hero, 1, 1);
	world.Step();
	EXPECT_FLOAT_EQ(duzi->m_fFallDownTime, CDuzi::DUZI_FALL_DOWN_TIME - 16.0f);
	world.Step(2000 / 16 + 2);
	EXPECT_EQ(duzi->GetCurrentState(), CDuziMove::GetSingletonPtr());

	// A seesaw message and a whip blow in one frame: the whip.
	auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 2000}, {POSY, kGround}, {SEESAW_ANGLE, 20}});
	board->m_fThrowAngle = 0.0f;
	MZ_MESSAGE_PACK pack(CSeesaw::TAG, -1, 0, 0, board);
	duzi->ReceiveMsg(pack);
	hero->SetPosition(duzi->m_posX + 100.0f, kGround, 0.0f);
	duzi->AddAttacker(hero, 1, 0);
	world.Step();
	ASSERT_EQ(duzi->GetCurrentState(), CDuziJump::GetSingletonPtr());
	EXPECT_LT(duzi->GetV().X, 0.0f) << "a whipped jump away from the hero, not the spring's forward throw";
	EXPECT_FALSE(duzi->m_bSpringJump);
}

// On real-clock frames the steps need not add up to the fall-down time: the countdown stops at 0
// on the frame it runs out, never below, and he gets up on the next frame, as with even frames.
TEST_F(PlanetWorld, LyingCountdownWithUnevenFramesEndsAtZero)
{
	FakeHero* hero = world.AddHero(300, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	ASSERT_TRUE(UntilWalking(duzi));
	duzi->AddAttacker(hero, 1, 1);
	world.Step();
	ASSERT_EQ(duzi->GetCurrentState(), CDuziGrovel::GetSingletonPtr());
	for (int i = 0; i < 200 && duzi->m_anim != CDuzi::ANIM_LYING; ++i)
		world.Step();
	ASSERT_EQ(duzi->m_anim, CDuzi::ANIM_LYING);
	for (unsigned step : {30u, 7u, 33u})
	{
		SCOPED_TRACE(step);
		if (duzi->GetCurrentState() != CDuziGrovel::GetSingletonPtr())
			duzi->ChangeState(CDuziGrovel::GetSingletonPtr());
		duzi->Play(CDuzi::ANIM_LYING, -1);
		duzi->SetFallDownTime(CDuzi::DUZI_FALL_DOWN_TIME);
		world.SetStep(step);
		const int runsOut = static_cast<int>(std::ceil(CDuzi::DUZI_FALL_DOWN_TIME / static_cast<float>(step)));
		int frames = 0;
		while (duzi->GetCurrentState() == CDuziGrovel::GetSingletonPtr() && frames < 1000)
		{
			world.Step();
			++frames;
			EXPECT_GE(duzi->m_fFallDownTime, 0.0f) << "after " << frames << " frames";
			EXPECT_EQ(duzi->m_fFallDownTime == 0.0f, frames >= runsOut) << "after " << frames << " frames";
		}
		EXPECT_EQ(frames, runsOut + 1);
		EXPECT_EQ(duzi->GetCurrentState(), CDuziMove::GetSingletonPtr());
	}
}

// The seesaw throw: a spring (angle 0) gives the plain bounce, a seesaw scales by the truncated
// factor and the angle; a throw weaker than 200 px/s upward leaves him walking.
TEST_F(PlanetWorld, SeesawThrowRule)
{
	struct Case
	{
		float angle, factor;
		bool jumps;
		float vx, vy;
	} cases[] = {
		{0.0f, 0.3f, true, 100.0f, -1500.0f},
		{110.0f, 0.9f, false, 0.0f, 0.0f},     // factor truncates to 0
		{110.0f, -1.7f, true, 1.0f * 150.0f * std::cos(110.0f * 0.017453292f) + 100.0f, -1500.0f * std::sin(110.0f * 0.017453292f)},
		{185.0f, 1.0f, false, 0.0f, 0.0f},     // upward speed weaker than 200 px/s
		{70.0f, 2.0f, true, 2.0f * 150.0f * std::cos(70.0f * 0.017453292f) + 100.0f, -3000.0f * std::sin(70.0f * 0.017453292f)},
	};
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 2000}, {POSY, kGround}, {SEESAW_ANGLE, 20}});
	ASSERT_TRUE(UntilWalking(duzi));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "angle " << c.angle << " factor " << c.factor);
		duzi->ChangeState(CDuziMove::GetSingletonPtr());
		board->m_fThrowAngle = c.angle;
		board->m_fThrowFactor = c.factor;
		MZ_MESSAGE_PACK pack(CSeesaw::TAG, -1, 0, 0, board);
		duzi->ReceiveMsg(pack);
		world.Step();
		ASSERT_EQ(duzi->GetCurrentState() == CDuziJump::GetSingletonPtr(), c.jumps);
		if (!c.jumps)
			continue;
		EXPECT_TRUE(duzi->m_bSpringJump);
		EXPECT_FALSE(duzi->m_bCanLand);
		EXPECT_NEAR(duzi->GetV().X, c.vx, 1.0f);
		EXPECT_NEAR(duzi->GetV().Y, c.vy + 2000.0f * 0.016f, 1.0f); // one frame of gravity
		EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_FALLING);
	}
}

// At his first activation Duzi follows the hero farthest right who is still playing; activated
// again (a checkpoint restart) he comes back at main player 0.
TEST_F(PlanetWorld, DuziFollowsTheHeroFarthestRightAndComesBackWithTheFirst)
{
	FakeHero* first = world.AddHero(200, kGround);
	FakeHero* right = world.AddHero(900, kGround);
	FakeHero* out = world.AddHero(1500, kGround);
	out->m_bActive = false;
	out->m_lives = 0; // game over
	CDuzi* duzi = PlaceDuzi(600);
	world.Step();
	EXPECT_EQ(duzi->Target(), right);
	EXPECT_FLOAT_EQ(duzi->m_fStartX, 600.0f);
	duzi->SetPosition(700.0f, kGround, 0.0f);
	duzi->Activate();
	EXPECT_FLOAT_EQ(duzi->m_posX, first->m_posX);
	EXPECT_FLOAT_EQ(duzi->m_fStartX, 600.0f);
}

// The back positions: the last at or left of Duzi, else the first; without any from the tuning
// the monster carries the hero back to Duzi's start instead of reading past an empty list.
TEST_F(PlanetWorld, BackPositions)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(700);
	world.Step();
	struct Case
	{
		std::vector<float> list;
		float x, back;
	} cases[] = {{{500, 1500, 3000}, 2000, 1500}, {{500, 1500, 3000}, 200, 500}, {{500, 1500, 3000}, 3000, 3000},
		{{500, 1500, 3000}, 1500, 1500}, {{}, 2000, 700}};
	for (const Case& c : cases)
	{
		CDuzi::m_backX = c.list;
		duzi->SetPosition(c.x, kGround, 0.0f);
		EXPECT_FLOAT_EQ(duzi->GetBackPosition(), c.back) << c.x << " with " << c.list.size() << " positions";
	}
}

// More than 540 px below the camera's centre Duzi is lost, but only walking or jumping turns him
// into the monster; lying down he stays himself.
TEST_F(PlanetWorld, DuziIsLostOnlyPast540BelowTheCameraAndOnlyOnTheMove)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	ASSERT_TRUE(UntilWalking(duzi));
	struct Case
	{
		CState* state;
		float below;
		bool lost;
	} cases[] = {
		{CDuziMove::GetSingletonPtr(), 540.0f, false},
		{CDuziMove::GetSingletonPtr(), 541.0f, true},
		{CDuziJump::GetSingletonPtr(), 541.0f, true},
		{CDuziGrovel::GetSingletonPtr(), 900.0f, false},
	};
	for (const Case& c : cases)
	{
		duzi->ChangeState(c.state);
		duzi->m_bCanLand = false;
		duzi->SetPosition(duzi->m_posX, world.Level().m_camera.m_y + c.below, 0.0f);
		duzi->SetV(0.0f, 0.0f);
		duzi->SetA(0.0f, 0.0f);
		EXPECT_EQ(duzi->CheckOutCamera(), c.below > 540.0f) << c.below;
		world.Step();
		EXPECT_EQ(duzi->GetCurrentState() == CDuziChange::GetSingletonPtr(), c.lost) << c.below;
	}
}

// Lost below the view Duzi turns into the monster, catches the hero he follows (damage of attack
// 35), flies him back to the back position, spits him out (release messages from the spit's frame
// 4 on) and walks on as himself.
TEST_F(PlanetWorld, MonsterCatchesAndCarriesTheHeroBack)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CDuzi::ATTACK_CATCH, 7}});
	FakeHero* hero = world.AddHero(900, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	ASSERT_TRUE(UntilWalking(duzi));
	CDuzi::m_backX = {400.0f};
	FrameLog log(world, kDuziStates);
	duzi->SetPosition(duzi->m_posX, world.Level().m_camera.m_y + 600.0f, 0.0f);
	log.Step(duzi, hero);
	ASSERT_EQ(duzi->GetCurrentState(), CDuziChange::GetSingletonPtr());
	EXPECT_FLOAT_EQ(duzi->m_fBackX, 400.0f);
	EXPECT_EQ(duzi->m_autoAimMask, 0u);
	bool caught = false;
	for (int i = 0; i < 600 && duzi->GetCurrentState() != CDuziGrab::GetSingletonPtr(); ++i)
	{
		log.Step(duzi, hero);
		for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
			if (pack.m_tag == CDuzi::TAG && pack.m_kind == CDuzi::KIND_CATCH && !caught)
			{
				caught = true;
				EXPECT_EQ(pack.m_param1, CWeaponInfo::GetDamage(CDuzi::ATTACK_CATCH, hero));
				// The hero's answer: he is carried now.
				MZ_MESSAGE_PACK answer(CDuzi::TAG_HERO, CDuzi::KIND_CATCH, 0, 0, hero);
				duzi->ReceiveMsg(answer);
			}
	}
	ASSERT_TRUE(caught) << ::testing::PrintToString(log.m_lines);
	ASSERT_EQ(duzi->GetCurrentState(), CDuziGrab::GetSingletonPtr());
	EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_CARRY) << "one main player";
	EXPECT_TRUE(world.Sounds().Played("SFX/BUBBLES4"));
	int firstRelease = -1;
	for (int i = 0; i < 1200 && duzi->GetCurrentState() == CDuziGrab::GetSingletonPtr(); ++i)
	{
		const int spitFrame = duzi->m_anim == CDuzi::ANIM_SPIT ? duzi->m_aframe : -1;
		const bool carrying = duzi->m_anim == CDuzi::ANIM_CARRY;
		log.Step(duzi, hero);
		if (carrying && duzi->m_anim == CDuzi::ANIM_SPIT)
		{
			// The spit starts high enough and over the back position.
			EXPECT_LE(duzi->m_posY, CDuzi::DUZI_GRAB_RANGE_UP + 4.0f);
			EXPECT_NEAR(duzi->m_posX, 400.0f, 20.0f);
		}
		for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
			if (pack.m_kind == CDuzi::KIND_RELEASE && firstRelease < 0)
			{
				firstRelease = world.Frame();
				EXPECT_GE(spitFrame, 3);
			}
	}
	EXPECT_GT(firstRelease, 0) << ::testing::PrintToString(log.m_lines);
	EXPECT_EQ(duzi->GetCurrentState(), CDuziInit::GetSingletonPtr());
	EXPECT_TRUE(world.Sounds().Played("SFX/BUBBLES2"));
}

// With two heroes in play the monster's first catch sends it after the other hero, carrying the
// first; the second catch flies both back. With the other hero game over the first catch is the
// last. Carrying two shows its own picture.
TEST(PlanetDuzi, WithTwoHeroesTheMonsterCatchesBothBeforeFlyingBack)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	for (const bool otherGameOver : {false, true})
	{
		SCOPED_TRACE(otherGameOver ? "the other is game over" : "both in play");
		ActorWorld w;
		w.WriteClassSprite(CDuzi::CLASS_ID_DUZI, WithoutPictures(bundle::MakeDuziSprite()));
		w.Ground(0, kGround, 4000, kGround + 100);
		w.SetCamera(600, kGround - 200);
		FakeHero* first = w.AddHero(900, kGround);
		FakeHero* second = w.AddHero(1500, kGround);
		CDuzi* duzi = w.Place<CDuzi>({{CLASS_ID, CDuzi::CLASS_ID_DUZI}, {POSX, 600}, {POSY, kGround}});
		ASSERT_NE(duzi, nullptr);
		for (int i = 0; i < 120 && duzi->GetCurrentState() != CDuziMove::GetSingletonPtr(); ++i)
			w.Step();
		duzi->m_pBoundActor = first;
		duzi->SetPosition(duzi->m_posX, w.Level().m_camera.m_y + 600.0f, 0.0f);
		for (int i = 0; i < 600 && duzi->m_anim != CDuzi::ANIM_MONSTER; ++i)
			w.Step();
		ASSERT_EQ(duzi->m_anim, CDuzi::ANIM_MONSTER);
		if (otherGameOver)
		{
			second->m_bActive = false;
			second->m_lives = 0;
		}
		auto caught = [&](FakeHero* hero) {
			MZ_MESSAGE_PACK answer(CDuzi::TAG_HERO, CDuzi::KIND_CATCH, 0, 0, hero);
			duzi->ReceiveMsg(answer);
			w.Step();
		};
		caught(first);
		if (!otherGameOver)
		{
			EXPECT_EQ(duzi->GetCurrentState(), CDuziChange::GetSingletonPtr());
			EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_CARRY);
			EXPECT_EQ(duzi->Target(), second);
			EXPECT_GT(duzi->GetV().X, 0.0f) << "toward the second hero";
			w.Step();
			EXPECT_EQ(duzi->GetCurrentState(), CDuziChange::GetSingletonPtr()) << "one is not both";
			caught(second);
		}
		w.Step();
		EXPECT_EQ(duzi->GetCurrentState(), CDuziGrab::GetSingletonPtr());
		EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_CARRY_TWO);
		Game::ReleaseAllTasks();
	}
}

// The hook: Duzi walking into it is offered the ride, grabs it, rides up, right (400 px for a
// record end of 0), down, lets go when it starts back and lands; the hook returns alone. A
// companion touching it on its way back is not picked up.
TEST_F(PlanetWorld, HookCarriesDuziRoundItsRectangle)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	auto* hook = world.Place<CMoveHook>({{CLASS_ID, CMoveHook::CLASS_ID_MOVE_HOOK}, {POSX, 700}, {POSY, kGround - 150}, {RIGHT_END, 0}});
	ASSERT_NE(hook, nullptr);
	EXPECT_FLOAT_EQ(CMoveHook::MOVEHOOK_MOVE_RANGE_RIGHT, 400.0f);
	FrameLog log(world, kDuziStates);
	log.m_more = [&](std::ostream& out) { out << " phase" << hook->m_nPhase; };
	std::vector<int> phases;
	int framesIn[5] = {};
	for (int i = 0; i < 1200 && !(phases.size() > 1 && hook->m_nPhase == CMoveHook::PHASE_REST); ++i)
	{
		log.Step(duzi);
		if (phases.empty() || phases.back() != hook->m_nPhase)
			phases.push_back(hook->m_nPhase);
		++framesIn[hook->m_nPhase];
		if (hook->m_nPhase == CMoveHook::PHASE_RIGHT)
		{
			EXPECT_NEAR(duzi->m_posY, hook->m_posY + 100.0f, 0.01f);
		}
		if (hook->m_nPhase == CMoveHook::PHASE_RETURN)
		{
			// On its way back the hook passes the companion without a word.
			EXPECT_NE(duzi->GetCurrentState(), CDuziHang::GetSingletonPtr());
		}
	}
	EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4, 0})) << ::testing::PrintToString(log.m_lines);
	// Every leg at the hook's speed: 300 px up and down, 400 px across and back.
	const float legMs[5] = {0.0f, CMoveHook::MOVEHOOK_MOVE_RANGE_UP, 400.0f, CMoveHook::MOVEHOOK_MOVE_RANGE_UP, 400.0f};
	for (int phase = CMoveHook::PHASE_UP; phase <= CMoveHook::PHASE_RETURN; ++phase)
	{
		EXPECT_NEAR(framesIn[phase] * 16.0f, legMs[phase] / CMoveHook::MOVEHOOK_MOVE_SPEED * 1000.0f, 32.0f) << phase;
	}
	EXPECT_FLOAT_EQ(hook->m_posX, 700.0f);
	EXPECT_FLOAT_EQ(hook->m_posY, kGround - 150.0f);
	EXPECT_TRUE(world.Sounds().Played("SFX/WORMHOP"));
	// He was let go at the far corner and walks on from there.
	EXPECT_GT(duzi->m_posX, 700.0f + 400.0f - 5.0f);
	EXPECT_TRUE(UntilWalking(duzi, 200));
}

// Corners: a frame step that carries the hook past a corner puts it exactly on it.
TEST_F(PlanetWorld, HookArrivalsSnapToTheCorners)
{
	auto* hook = world.Place<CMoveHook>({{CLASS_ID, CMoveHook::CLASS_ID_MOVE_HOOK}, {POSX, 700}, {POSY, 300}, {RIGHT_END, 250}});
	world.AddHero(200, kGround);
	PlaceDuzi(100);
	world.Step();
	ASSERT_TRUE(hook->m_bActive);
	hook->SetPosition(700.0f, 300.0f - CMoveHook::MOVEHOOK_MOVE_RANGE_UP - 3.0f, 0.0f);
	EXPECT_TRUE(hook->MoveToUp());
	EXPECT_FLOAT_EQ(hook->m_posY, 300.0f - CMoveHook::MOVEHOOK_MOVE_RANGE_UP);
	hook->SetPosition(700.0f + 251.0f, hook->m_posY, 0.0f);
	EXPECT_TRUE(hook->MoveToRight());
	EXPECT_FLOAT_EQ(hook->m_posX, 950.0f);
	hook->SetPosition(hook->m_posX, 299.0f, 0.0f);
	EXPECT_FALSE(hook->MoveToDown());
	EXPECT_FLOAT_EQ(hook->m_posY, 299.0f);
}

// The rightward leg is the record's RIGHT_END, a negative one included; only 0 gives 400 px. A
// negative end turns the rightward leg into a jump back to its corner left of the start, and the
// return leg ends at once where it starts.
TEST(PlanetHook, RightLegIsTheRecordsEndAndFourHundredOnlyForZero)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	saved.Keep(CDuzi::m_backX).Keep(CMoveHook::MOVEHOOK_MOVE_RANGE_RIGHT);
	struct Case
	{
		short rightEnd;
		float range, rightmost, leftmost;
	};
	const Case cases[] = {{0, 400.0f, 1100.0f, 700.0f}, {250, 250.0f, 950.0f, 700.0f}, {-120, -120.0f, 700.0f, 580.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.rightEnd);
		ActorWorld w;
		w.WriteClassSprite(CDuzi::CLASS_ID_DUZI, WithoutPictures(bundle::MakeDuziSprite()));
		w.WriteClassSprite(CMoveHook::CLASS_ID_MOVE_HOOK, WithoutPictures(bundle::MakeMovingHookSprite()));
		w.Ground(0, kGround, 4000, kGround + 100);
		w.SetCamera(600, kGround - 200);
		w.AddHero(200, kGround);
		ASSERT_NE(w.Place<CDuzi>({{CLASS_ID, CDuzi::CLASS_ID_DUZI}, {POSX, 600}, {POSY, kGround}}), nullptr);
		auto* hook = w.Place<CMoveHook>(
			{{CLASS_ID, CMoveHook::CLASS_ID_MOVE_HOOK}, {POSX, 700}, {POSY, kGround - 150}, {RIGHT_END, c.rightEnd}});
		ASSERT_NE(hook, nullptr);
		EXPECT_FLOAT_EQ(CMoveHook::MOVEHOOK_MOVE_RANGE_RIGHT, c.range);
		float rightmost = hook->m_posX, leftmost = hook->m_posX;
		bool rode = false;
		for (int i = 0; i < 1200 && !(rode && hook->m_nPhase == CMoveHook::PHASE_REST); ++i)
		{
			w.Step();
			rode |= hook->m_nPhase != CMoveHook::PHASE_REST;
			rightmost = std::max(rightmost, hook->m_posX);
			leftmost = std::min(leftmost, hook->m_posX);
		}
		ASSERT_TRUE(rode);
		EXPECT_EQ(hook->m_nPhase, CMoveHook::PHASE_REST);
		EXPECT_NEAR(rightmost, c.rightmost, 3.0f); // within a frame's travel past its corner
		EXPECT_NEAR(leftmost, c.leftmost, 3.0f);
		EXPECT_FLOAT_EQ(hook->m_posX, 700.0f);
	}
}

// Without a companion no hook wakes.
TEST(PlanetHook, NeverActiveWithoutACompanion)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	ActorWorld world;
	world.WriteClassSprite(CMoveHook::CLASS_ID_MOVE_HOOK, WithoutPictures(bundle::MakeMovingHookSprite()));
	world.SetCamera(700, 300);
	world.AddHero(700, 400);
	auto* hook = world.Place<CMoveHook>({{CLASS_ID, CMoveHook::CLASS_ID_MOVE_HOOK}, {POSX, 700}, {POSY, 300}});
	world.Step(5);
	EXPECT_FALSE(hook->m_bActive);
}

// A seesaw of +20: a hero landing right of the centre does nothing; landing left swings it to
// -20, overshooting first, bouncing back to -15 and settling at -20 in phase 3; a companion on
// the right half is thrown when the swing starts.
TEST_F(PlanetWorld, SeesawSwingsOverAndThrowsTheCompanion)
{
	FakeHero* hero = world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(100);
	auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 1000}, {POSY, kGround}, {SEESAW_ANGLE, 20}});
	world.Step();
	ASSERT_TRUE(board->m_bActive);
	ASSERT_FALSE(board->IsSpringBoard());
	ASSERT_EQ(board->GetCurrentState(), CSeesawStateInit::GetSingletonPtr());
	EXPECT_FLOAT_EQ(board->m_fLength, 200.0f);
	// The hero lands right of the centre.
	board->m_bHeroOn = true;
	board->m_pBoundActor = hero;
	hero->SetPosition(1050.0f, kGround - 30.0f, 0.0f);
	world.Step();
	ASSERT_EQ(board->GetCurrentState(), CSeesawStateSway::GetSingletonPtr());
	world.Step(3);
	EXPECT_EQ(board->m_nPhase, CSeesaw::PHASE_REST_POSITIVE);
	// Duzi at the right end (only a companion a full half-length out gets a throw factor of 1);
	// the hero steps over to the left half.
	UntilWalking(duzi);
	duzi->ChangeState(CDuziMove::GetSingletonPtr());
	board->m_pDuzi = duzi;
	board->m_bDuziOn = true;
	duzi->SetPosition(1094.0f, kGround - 30.0f, 0.0f);
	hero->SetPosition(950.0f, kGround - 30.0f, 0.0f);
	board->m_bHeroOn = true;
	std::vector<float> angles;
	bool thrown = false;
	for (int i = 0; i < 40; ++i)
	{
		world.Step();
		thrown = thrown || duzi->GetCurrentState() == CDuziJump::GetSingletonPtr();
		if (angles.empty() || angles.back() != board->m_fCurAngle)
			angles.push_back(board->m_fCurAngle);
		hero->SetPosition(950.0f, kGround - 30.0f, 0.0f);
		board->m_bHeroOn = true;
		hero->SetV(0.0f, 0.0f);
	}
	EXPECT_TRUE(thrown);
	EXPECT_TRUE(world.Sounds().Played("SFX/CLOSE2"));
	EXPECT_EQ(board->m_nPhase, CSeesaw::PHASE_REST_NEGATIVE) << ::testing::PrintToString(angles);
	EXPECT_FLOAT_EQ(board->m_fCurAngle, -20.0f);
	// Past -20 once, back to -15, and settled.
	bool overshot = false, bounced = false;
	for (float a : angles)
	{
		overshot = overshot || a < -20.0f;
		bounced = bounced || (overshot && a == -15.0f);
	}
	EXPECT_TRUE(overshot && bounced) << ::testing::PrintToString(angles);
	EXPECT_NEAR(board->m_angle, -20.0f * 0.0174533f, 1e-5f);
}

// Landing on a seesaw: only a hero coming down onto it counts, never through the needle zone, and
// a second hero landing while the first is on is ignored.
TEST_F(PlanetWorld, OnlyTheFirstHeroComingDownOntoTheSeesawLandsOnIt)
{
	FakeHero* a = world.AddHero(980, kGround - 30);
	FakeHero* b = world.AddHero(1020, kGround - 30);
	auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 1000}, {POSY, kGround}, {SEESAW_ANGLE, 20}});
	world.Step();
	ASSERT_TRUE(board->m_pShape && board->m_pNeedleShape && a->m_pShape && b->m_pShape);
	struct Case
	{
		const char* name;
		FakeHero* hero;
		float vy;
		float normalY; //!< from the hero toward the board: positive when he is above it
		bool needle;
		CActor* landed; //!< expected landed hero afterwards (null: none)
	} cases[] = {
		{"moving up", a, -100.0f, 1.0f, false, nullptr},
		{"from below", a, 100.0f, -1.0f, false, nullptr},
		{"the needle zone", a, 100.0f, 1.0f, true, nullptr},
		{"landing", a, 100.0f, 1.0f, false, a},
		{"a second hero", b, 100.0f, 1.0f, false, a},
	};
	board->m_bHeroOn = false;
	board->m_pBoundActor = nullptr;
	for (const Case& c : cases)
	{
		c.hero->SetV(0.0f, c.vy);
		ContactPoint contact;
		contact.shape1 = c.hero->m_pShape;
		contact.shape2 = c.needle ? board->m_pNeedleShape : board->m_pShape;
		contact.normal.set(0.0f, c.normalY);
		contact.separation = -1.0f;
		board->CheckCollision(c.hero->m_pShape, &contact);
		EXPECT_EQ(board->m_bHeroOn, c.landed != nullptr) << c.name;
		EXPECT_EQ(board->m_pBoundActor, c.landed) << c.name;
	}
}

// The end of a swing toward the positive angle throws a companion standing left of the centre; the
// end of a swing toward the negative angle throws nobody.
TEST_F(PlanetWorld, OnlyTheSwingBackToThePositiveAngleThrowsAtItsEnd)
{
	struct Case
	{
		int phase;
		float angle;
		float duziSide; //!< his box centre's distance from the board's centre
		bool thrown;
	} cases[] = {
		{CSeesaw::PHASE_TO_POSITIVE, 20.0f, -110.0f, true},
		{CSeesaw::PHASE_TO_NEGATIVE, -20.0f, 110.0f, false},
		{CSeesaw::PHASE_TO_NEGATIVE, -20.0f, -110.0f, false},
	};
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(100);
	auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 1000}, {POSY, kGround}, {SEESAW_ANGLE, 20}});
	ASSERT_TRUE(UntilWalking(duzi));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "phase " << c.phase << " side " << c.duziSide);
		board->ChangeState(CSeesawStateSway::GetSingletonPtr());
		board->m_nPhase = c.phase;
		board->m_fCurAngle = c.angle;
		board->m_bBounce = false;
		board->m_bHeroOn = false;
		duzi->ChangeState(CDuziMove::GetSingletonPtr());
		const irr::core::rect<irr::s32> box = duzi->GetActorColBoxInWorld();
		const float offset = static_cast<float>(box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2.0f - duzi->m_posX;
		const irr::core::rect<irr::s32> boardBox = board->GetActorColBoxInWorld();
		const float centre = static_cast<float>(boardBox.UpperLeftCorner.X + boardBox.LowerRightCorner.X) / 2.0f;
		duzi->SetPosition(centre + c.duziSide - offset, kGround - 30.0f, 0.0f);
		board->m_pDuzi = duzi;
		board->m_bDuziOn = true;
		world.Step(2);
		EXPECT_EQ(board->m_nPhase, c.angle > 0.0f ? CSeesaw::PHASE_REST_POSITIVE : CSeesaw::PHASE_REST_NEGATIVE);
		EXPECT_EQ(duzi->GetCurrentState() == CDuziJump::GetSingletonPtr(), c.thrown);
	}
}

// Exactly -5 makes a spring board (body tilted -3 degrees, no sprite turn); -4 and -6 seesaws.
// A spring board pressed by a hero springs back when he leaves; the companion standing on it
// then gets its throw (angle 0); with no companion nothing is sent.
TEST_F(PlanetWorld, SpringBoardPressAndRelease)
{
	for (int angle : {-4, -6})
	{
		auto* board = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 3000}, {POSY, kGround}, {SEESAW_ANGLE, angle}});
		world.Level().ActivateActor(board, false);
		EXPECT_FALSE(board->IsSpringBoard()) << angle;
	}
	FakeHero* hero = world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(100);
	auto* spring = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 1000}, {POSY, kGround}, {SEESAW_ANGLE, -5}});
	world.Step();
	ASSERT_TRUE(spring->IsSpringBoard());
	EXPECT_NEAR(spring->m_angle, -3.0f * 0.0174533f, 1e-5f);
	UntilWalking(duzi);
	// The hero stands on the board: pressed.
	const irr::core::rect<irr::s32> box = spring->GetActorColBoxInWorld();
	hero->SetPosition(1000.0f, static_cast<float>(box.UpperLeftCorner.Y) - 5.0f, 0.0f);
	hero->SetV(0.0f, 0.0f);
	world.Step();
	ASSERT_EQ(spring->GetCurrentState(), CSeesawStatePress::GetSingletonPtr());
	EXPECT_TRUE(spring->m_bPress[0]);
	EXPECT_TRUE(world.Sounds().Played("SFX/SCOOTER2"));
	// Duzi stands on it too; the hero jumps off.
	duzi->SetPosition(1010.0f, static_cast<float>(box.UpperLeftCorner.Y) - 5.0f, 0.0f);
	duzi->ChangeState(CDuziMove::GetSingletonPtr());
	world.Step(2);
	hero->SetPosition(1500.0f, kGround, 0.0f);
	bool thrown = false;
	for (int i = 0; i < 60 && spring->GetCurrentState() == CSeesawStatePress::GetSingletonPtr(); ++i)
	{
		if (duzi->GetCurrentState() == CDuziMove::GetSingletonPtr())
			duzi->SetPosition(1010.0f, static_cast<float>(box.UpperLeftCorner.Y) - 5.0f, 0.0f);
		world.Step();
		thrown = thrown || duzi->GetCurrentState() == CDuziJump::GetSingletonPtr();
	}
	EXPECT_TRUE(thrown);
	EXPECT_FLOAT_EQ(spring->m_fThrowAngle, 0.0f);
	EXPECT_TRUE(world.Sounds().Played("SFX/WORMHOP"));
	EXPECT_EQ(spring->GetCurrentState(), CSeesawStateInit::GetSingletonPtr());
}

// Two heroes on a spring board: it springs back only when both have left, and a hero stepping back
// on while it springs back presses it down again from the depth it had come back to.
TEST_F(PlanetWorld, ASpringBoardHeldByTwoHeroesSpringsBackOnlyWhenBothLeave)
{
	FakeHero* a = world.AddHero(200, kGround);
	FakeHero* b = world.AddHero(300, kGround);
	auto* spring = world.Place<CSeesaw>({{CLASS_ID, CSeesaw::CLASS_ID_SEESAW}, {POSX, 1000}, {POSY, kGround}, {SEESAW_ANGLE, -5}});
	world.Step();
	ASSERT_TRUE(spring->IsSpringBoard());
	spring->SetAnimation(CSeesaw::ANIM_PRESS, 1, true);
	const float pressLength = spring->GetCurrentAnimationTotalTime();
	spring->SetAnimation(CSeesaw::ANIM_SPRING_REST, 1, true);
	ASSERT_GT(pressLength, 16.0f * 4);
	const float top = static_cast<float>(spring->GetActorColBoxInWorld().UpperLeftCorner.Y) - 5.0f;
	auto standOn = [&](FakeHero* hero, float x) {
		hero->SetPosition(x, top, 0.0f);
		hero->SetV(0.0f, 0.0f);
	};
	standOn(a, 990.0f);
	standOn(b, 1010.0f);
	world.Step(2);
	ASSERT_EQ(spring->GetCurrentState(), CSeesawStatePress::GetSingletonPtr());
	EXPECT_TRUE(spring->m_bPress[0] && spring->m_bPress[1]);
	a->SetPosition(200.0f, kGround, 0.0f);
	world.Step(3);
	EXPECT_EQ(spring->m_anim, CSeesaw::ANIM_PRESS) << "one hero still holds it down";
	EXPECT_FALSE(spring->m_bPress[0]);
	b->SetPosition(300.0f, kGround, 0.0f);
	world.Step();
	ASSERT_EQ(spring->m_anim, CSeesaw::ANIM_RELEASE);
	world.Step(2);
	ASSERT_EQ(spring->m_anim, CSeesaw::ANIM_RELEASE);
	const float released = spring->m_animTime;
	ASSERT_GT(released, 0.0f);
	const int presses = world.Sounds().Count("SFX/SCOOTER2");
	standOn(b, 1010.0f);
	world.Step();
	ASSERT_EQ(spring->m_anim, CSeesaw::ANIM_PRESS);
	EXPECT_TRUE(spring->m_bPress[1]);
	EXPECT_EQ(world.Sounds().Count("SFX/SCOOTER2"), presses + 1);
	EXPECT_NEAR(spring->m_animTime, pressLength - released + 16.0f, 1.0f); // then one frame on
}

// The door: the companion entering gets kind 1 (exit state, achievement 9 at once), the door opens,
// kind 2 comes once after the opening, Duzi steps out, waves (10, 11) and only then ends the
// level, once. A hero walking through changes nothing.
TEST_F(PlanetWorld, DoorTakesDuziOutAndTheLevelEndsOnce)
{
	world.LevelTable({"planetEscort", "next"}, 0);
	Game::CreateSaveGameData(0);
	FakeHero* hero = world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	auto* door = world.Place<CDuziDoor>({{CLASS_ID, CDuziDoor::CLASS_ID_DUZI_DOOR}, {POSX, 900}, {POSY, kGround}});
	ASSERT_NE(door, nullptr);
	world.Step();
	hero->SetPosition(900.0f, kGround, 0.0f);
	world.Step(3);
	EXPECT_FALSE(door->m_bOpening) << "heroes pass the door";
	hero->SetPosition(200.0f, kGround, 0.0f);
	FrameLog log(world, kDuziStates);
	log.m_more = [&](std::ostream& out) {
		out << " anim" << duzi->m_anim << (duzi->m_visible ? " seen" : " hidden") << " end" << world.Level().m_endValue;
	};
	int kind2 = 0;
	int openingFrames = 0;
	bool openBeforeTheOpeningEnded = false;
	for (int i = 0; i < 900 && world.Level().m_endValue < 0; ++i)
	{
		const bool opened = door->m_anim == CDuziDoor::ANIM_OPENING && door->HasEnded();
		const bool done = door->m_bDone;
		log.Step(duzi);
		kind2 += door->m_bDone && kind2 == 0 ? 1 : 0;
		openingFrames += door->m_bOpening && !done ? 1 : 0;
		openBeforeTheOpeningEnded |= door->m_bDone && !done && !opened;
	}
	const std::string all = ::testing::PrintToString(log.m_lines);
	ASSERT_GE(world.Level().m_endValue, 0) << all;
	// Kind 2 waits for the whole opening animation.
	EXPECT_FALSE(openBeforeTheOpeningEnded) << all;
	EXPECT_GT(openingFrames, 3) << all;
	// Achievement 9 in the frame the exit state starts, before Duzi shows outside.
	int byeFrame = -1, achievementFrame = -1, outFrame = -1;
	for (const std::string& line : log.m_lines)
	{
		const int frame = std::stoi(line);
		if (byeFrame < 0 && line.find(" bye") != std::string::npos)
			byeFrame = frame;
		if (line.find("achievement9") != std::string::npos)
			achievementFrame = frame;
		if (outFrame < 0 && line.find("anim10 seen") != std::string::npos)
			outFrame = frame;
	}
	EXPECT_EQ(achievementFrame, byeFrame) << all;
	EXPECT_GT(outFrame, byeFrame) << all;
	EXPECT_TRUE(door->m_bDone);
	EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_BYE_WAVE);
	EXPECT_NEAR(duzi->m_posY, door->m_posY + CDuzi::DUZI_BYE_POS_Y, 0.5f);
	EXPECT_TRUE(world.Sounds().Played("SFX/CLOSE2"));
	EXPECT_EQ(world.Sounds().Count("SFX/CLOSE2"), 1);

	// Woken again (a restart), the door is closed and waits for him anew.
	world.Level().InActivateActor(door);
	world.Level().ActivateActor(door, false);
	EXPECT_FALSE(door->m_bOpening);
	EXPECT_FALSE(door->m_bDone);
	EXPECT_EQ(door->m_anim, CDuziDoor::ANIM_CLOSED);
}

// Out of the door, a second "opened" message neither moves Duzi nor starts his exit again.
TEST_F(PlanetWorld, ASecondOpenedDoorLeavesDuziWhereHeIs)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	auto* door = world.Place<CDuziDoor>({{CLASS_ID, CDuziDoor::CLASS_ID_DUZI_DOOR}, {POSX, 2000}, {POSY, kGround}});
	ASSERT_TRUE(UntilWalking(duzi));
	MZ_MESSAGE_PACK entered(CDuziDoor::TAG, 1, 0, 0, door);
	duzi->ReceiveMsg(entered);
	world.Step();
	ASSERT_EQ(duzi->GetCurrentState(), CDuziBye::GetSingletonPtr());
	EXPECT_FALSE(duzi->m_visible);
	MZ_MESSAGE_PACK opened(CDuziDoor::TAG, 2, 0, 0, door);
	duzi->ReceiveMsg(opened);
	world.Step(3);
	ASSERT_TRUE(duzi->m_visible);
	ASSERT_EQ(duzi->m_anim, CDuzi::ANIM_BYE_OUT);
	const float shown = duzi->m_animTime;
	door->SetPosition(2500.0f, kGround, 0.0f);
	duzi->ReceiveMsg(opened);
	world.Step();
	EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_BYE_OUT);
	EXPECT_GT(duzi->m_animTime, shown);
	EXPECT_NEAR(duzi->m_posX, 2000.0f + CDuzi::DUZI_BYE_POS_X, 0.5f);
}

// The machine: record ends 0 patrol 500 px each side, walking left first from where it woke; it
// hurts a hero inside it every frame (attack 28, kind 2); a hit that leaves no hit points kills it
// at the next frame's check.
TEST_F(PlanetWorld, MachinePatrolsHurtsAndBreaks)
{
	mwtest::EnemyDamageTable damage(1.0f, {{CMachine::ATTACK_TYPE, 5}});
	FakeHero* hero = world.AddHero(100, kGround);
	auto* machine = world.Place<CMachine>({{CLASS_ID, CMachine::CLASS_ID_MACHINE}, {POSX, 1000}, {POSY, kGround}, {LEFT_END, 0}, {RIGHT_END, 0}});
	world.SetCamera(1000, kGround - 200);
	world.Step();
	ASSERT_TRUE(machine->m_bActive);
	EXPECT_FLOAT_EQ(machine->m_fLeftRange, 500.0f);
	EXPECT_FLOAT_EQ(machine->m_fRightRange, 500.0f);
	// Walking left it is drawn unmirrored (facing flag set), walking right mirrored.
	EXPECT_LT(machine->GetV().X, 0.0f);
	EXPECT_TRUE(machine->IsFace2Right());
	machine->SetPosition(499.0f, machine->m_posY, 0.0f);
	world.Step();
	EXPECT_GT(machine->GetV().X, 0.0f);
	EXPECT_FALSE(machine->IsFace2Right());
	machine->SetPosition(1501.0f, machine->m_posY, 0.0f);
	world.Step();
	EXPECT_LT(machine->GetV().X, 0.0f);
	EXPECT_TRUE(machine->IsFace2Right());

	hero->SetPosition(machine->m_posX, machine->m_posY, 0.0f);
	hero->m_attacks.clear();
	world.Step(3);
	hero->SetPosition(100.0f, kGround, 0.0f);
	ASSERT_EQ(hero->m_attacks.size(), 3u);
	EXPECT_EQ(hero->m_attacks[0].m_kind, CMachine::ATTACK_KIND);
	EXPECT_EQ(hero->m_attacks[0].m_damage, CWeaponInfo::GetDamage(CMachine::ATTACK_TYPE, hero));

	machine->AddAttacker(hero, machine->GetHP(), 1);
	world.Step();
	EXPECT_EQ(machine->GetCurrentState(), CMachineInit::GetSingletonPtr());
	EXPECT_TRUE(world.Sounds().Played("SFX/CAGE"));
	world.Step();
	EXPECT_TRUE(machine->m_bDisabled);
	EXPECT_TRUE(world.Sounds().Played("SFX/CRASH2"));
}

// Swallowed by a plant (a stand-in actor here): hidden at once, out of reach of every weapon; when
// the plant shows its animation 5 he comes out 50 px above it as the monster, whose change starts
// in the first frame without the rise.
TEST_F(PlanetWorld, SwallowedDuziComesOutAsTheMonster)
{
	world.AddHero(200, kGround);
	CDuzi* duzi = PlaceDuzi(600);
	auto* plant = world.Place<CMachine>({{CLASS_ID, CMachine::CLASS_ID_MACHINE}, {POSX, 900}, {POSY, kGround}});
	ASSERT_TRUE(UntilWalking(duzi));
	plant->m_bDisabled = true; // only its animation counts here
	MZ_MESSAGE_PACK pack(CDuzi::TAG_PLANT, -1, 0, 0, plant);
	duzi->ReceiveMsg(pack);
	world.Step();
	ASSERT_EQ(duzi->GetCurrentState(), CDuziBind::GetSingletonPtr());
	EXPECT_FALSE(duzi->m_visible);
	EXPECT_EQ(duzi->m_autoAimMask, 0u);
	EXPECT_EQ(duzi->m_pHolder, plant);
	world.Step(3);
	EXPECT_EQ(duzi->GetCurrentState(), CDuziBind::GetSingletonPtr());
	plant->m_anim = 5;
	world.Step();
	ASSERT_EQ(duzi->GetCurrentState(), CDuziChange::GetSingletonPtr());
	EXPECT_TRUE(duzi->m_visible);
	EXPECT_EQ(duzi->m_anim, CDuzi::ANIM_TRANSFORM);
	EXPECT_NEAR(duzi->m_posY, plant->m_posY - 50.0f, 0.5f);
	EXPECT_FLOAT_EQ(duzi->GetV().Y, 0.0f) << "a hidden Duzi does not rise";
}

} // namespace
