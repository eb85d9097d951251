// The mechanisms and the rideable rat in the actor world: the balloon's drop and burst, the gate
// and its control, the blue door and switch, the pulley wheel on its lines, the loose armor, and
// the rat's ride frame by frame.

#include "ActorWorld.h"
#include "SavedValues.h"

#include "CArmor.h"
#include "CBalloon.h"
#include "CBigMouse.h"
#include "CBlueDoor.h"
#include "CGate.h"
#include "CWheel.h"
#include "CLinePhysics.h"
#include "CTriggerHandOver.h"
#include "GSLevel.h"
#include "GameClock.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "MechActorAssets.h"
#include "Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

bundle::SpriteAsset MechSprite(const std::string& path)
{
	for (const bundle::SpriteAsset& asset : bundle::MechActorSprites())
		if (asset.path == path)
			return asset;
	ADD_FAILURE() << "no sprite " << path;
	return {};
}

int Messages(const FakeHero& hero, MZ_MESSAGE_TAG tag, int kind)
{
	int n = 0;
	for (const MZ_MESSAGE_PACK& pack : hero.m_lastMessages)
		n += pack.m_tag == tag && pack.m_kind == kind;
	return n;
}

// ------------------------------------------------------------------------------------------------
// Balloon

struct BalloonWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CBalloon* balloon = nullptr;

	BalloonWorld()
	{
		world.WriteClassSprite(32, MechSprite("data/2d/lv_common/pink_organ.bsprite"));
		world.Ground(0, 500, 3000, 600);
		world.SetCamera(600, 300);
		hero = world.AddHero(1500, 500);
		balloon = world.Place<CBalloon>({{CLASS_ID, 32}, {POSX, 600}, {POSY, 300}});
		world.Step();
	}
};

TEST(Balloon, WhipAndGunDropItAnythingElseBurstsItInTheAir)
{
	struct Case
	{
		int kind;
		bool drops;
	};
	for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{7, false}})
	{
		SCOPED_TRACE(c.kind);
		BalloonWorld w;
		ASSERT_EQ(w.balloon->GetCurrentState(), CBalloonFloating::GetSingletonPtr());
		w.balloon->AddAttacker(w.hero, 1, c.kind);
		w.balloon->Update(); // the level takes a burst balloon out of play at the end of its frame
		EXPECT_EQ(w.balloon->GetCurrentState(), CBalloonDead::GetSingletonPtr());
		EXPECT_EQ(w.balloon->m_bFalling, c.drops);
		EXPECT_EQ(w.world.Sounds().Played("SFX/SPLOCH"), c.drops);
		EXPECT_EQ(w.world.Sounds().Played("SFX/FART4"), !c.drops);
		EXPECT_EQ(w.balloon->m_bDisabled, !c.drops);
	}
}

TEST(Balloon, ADroppedBalloonBurstsOnTheGroundAndHurtsNobodyOnTheWay)
{
	BalloonWorld w;
	w.balloon->AddAttacker(w.hero, 1, 0);
	w.world.Step();
	// The hero stands right under it: a dropped balloon no longer hurts.
	w.hero->SetPosition(w.balloon->m_posX, 500.0f, 0.0f);
	w.hero->m_attacks.clear();
	for (int i = 0; i < 60 && !w.balloon->m_bDisabled; ++i)
		w.world.Step();
	EXPECT_TRUE(w.hero->m_attacks.empty());
	EXPECT_TRUE(w.balloon->m_bDisabled);
	EXPECT_EQ(w.world.Sounds().Count("SFX/FART4"), 1);
	EXPECT_NEAR(w.balloon->m_posY, 500.0f, 30.0f);
	// A level reset brings it back floating.
	w.balloon->Reset();
	w.world.Step(2);
	EXPECT_EQ(w.balloon->GetCurrentState(), CBalloonFloating::GetSingletonPtr());
}

TEST(Balloon, FallingOutOfViewIsGoneWithoutBursting)
{
	BalloonWorld w;
	w.balloon->AddAttacker(w.hero, 1, 1);
	w.world.Step();
	w.world.SetCamera(600, -5000);
	w.world.Step();
	EXPECT_TRUE(w.balloon->m_bDisabled);
	EXPECT_EQ(w.balloon->GetHP(), 0);
	EXPECT_FALSE(w.world.Sounds().Played("SFX/FART4"));
}

// The deactivation box is 820 by 540 px around the camera centre, widened by the circle's radius
// (45): a dropped balloon whose box still touches it stays; one step past it is gone for good.
TEST(Balloon, ADroppedBalloonStaysWithinTheWidenedBoxAroundTheCamera)
{
	mwtest::SavedValues saved;
	saved.Keep(CBalloon::BALLOON_RADIUS);
	BalloonWorld w;
	CBalloon::BALLOON_RADIUS = 45.0f;
	w.balloon->AddAttacker(w.hero, 1, 0);
	w.world.Step();
	ASSERT_TRUE(w.balloon->m_bFalling);
	ASSERT_EQ(w.balloon->m_anim, CBalloon::ANIM_FALL);
	w.balloon->SetPosition(600.0f, 300.0f, 0.0f);
	const irr::core::rect<irr::s32> box = w.balloon->GetActorColBox();
	const float x = 600.0f, y = 300.0f;
	const struct
	{
		const char* what;
		float camX, camY;
		bool gone;
	} cases[] = {
		{"800 px to the right of the camera centre", x - 800.0f, y, false},
		{"its left edge on the box's right edge", x + box.UpperLeftCorner.X - 865.0f, y, false},
		{"its left edge a pixel past it", x + box.UpperLeftCorner.X - 866.0f, y, true},
		{"its right edge on the box's left edge", x + box.LowerRightCorner.X + 865.0f, y, false},
		{"its right edge a pixel past it", x + box.LowerRightCorner.X + 866.0f, y, true},
		{"its top on the box's bottom", x, y + box.UpperLeftCorner.Y - 585.0f, false},
		{"its top a pixel below it", x, y + box.UpperLeftCorner.Y - 586.0f, true},
		{"its bottom on the box's top", x, y + box.LowerRightCorner.Y + 585.0f, false},
		{"its bottom a pixel above it", x, y + box.LowerRightCorner.Y + 586.0f, true},
	};
	for (const auto& c : cases)
	{
		w.balloon->m_bDisabled = false;
		w.balloon->SetHP(1);
		EXPECT_EQ(w.balloon->CheckInActivate(c.camX, c.camY), c.gone) << c.what;
		EXPECT_EQ(w.balloon->m_bDisabled, c.gone) << c.what;
	}
}

TEST(Balloon, CirclesClockwiseHurtsTouchingHeroesAndWrapsItsAngleToZero)
{
	mwtest::SavedValues saved;
	saved.Keep(CBalloon::BALLOON_ROTATE_SPEED);
	BalloonWorld w;
	// One 16 ms frame at 90 degrees a second: 1.44 degrees, below and right of the start.
	EXPECT_NEAR(w.balloon->m_fAngle, 1.44f, 1e-3f);
	EXPECT_GT(w.balloon->m_posY, 300.0f);
	EXPECT_NEAR(w.balloon->m_posX, 600.0f + 45.0f * std::cos(1.44 * 3.14159265 / 180.0), 1e-3);
	w.hero->SetPosition(w.balloon->m_posX, w.balloon->m_posY + 20.0f, 0.0f);
	w.world.Step();
	ASSERT_FALSE(w.hero->m_attacks.empty());
	EXPECT_EQ(w.hero->m_attacks.back().m_kind, CBalloon::ATTACK_KIND);
	// A step that passes 360 loses the excess: the angle is exactly 0.
	CBalloon::BALLOON_ROTATE_SPEED = 360.0f * 1000.0f / 16.0f;
	w.world.Step();
	EXPECT_EQ(w.balloon->m_fAngle, 0.0f);
}

TEST(Balloon, ARatRunningIntoItHurtsItsRiderAndARiderlessRatNobody)
{
	BalloonWorld w;
	CBigMouse rat;
	MZ_MESSAGE_PACK hit(CBigMouse::TAG, CBigMouse::MSG_RAN_INTO, 0, 0, &rat);
	w.balloon->ReceiveMsg(hit);
	w.world.Step(); // no rider: nothing, and no crash
	EXPECT_TRUE(w.hero->m_attacks.empty());
	rat.m_pBoundActor = w.hero;
	w.balloon->ReceiveMsg(hit);
	w.world.Step();
	ASSERT_EQ(w.hero->m_attacks.size(), 1u);
	EXPECT_EQ(w.hero->m_attacks[0].m_pAttacker, w.balloon);
}

// ------------------------------------------------------------------------------------------------
// Gate and gate control

struct GateWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CGateControl* control = nullptr;
	CGate* gate = nullptr;

	GateWorld()
	{
		const bundle::SpriteAsset sprite = MechSprite("data/2d/lv03/wheel.bsprite");
		world.WriteClassSprite(42, sprite);
		world.WriteClassSprite(43, sprite);
		world.Ground(0, 500, 3000, 600);
		world.SetCamera(500, 300);
		hero = world.AddHero(200, 500);
		control = world.Place<CGateControl>({{CLASS_ID, 43}, {POSX, 300}, {POSY, 500}});
		gate = world.Place<CGate>({{CLASS_ID, 42}, {POSX, 700}, {POSY, 500}});
		world.Step();
	}
};

TEST(Gate, WhippedControlRaisesTheGateToItsHeightThenItDropsBackFrameByFrame)
{
	mwtest::SavedValues saved;
	saved.Keep(CGate::GATE_MOVE_UP_SPEED).Keep(CGate::GATE_MOVE_DOWN_SPEED).Keep(CGate::GATE_MOVE_HEIGHT);
	CGate::GATE_MOVE_UP_SPEED = 300;
	CGate::GATE_MOVE_DOWN_SPEED = 1000;
	CGate::GATE_MOVE_HEIGHT = 400;
	GateWorld w;
	ASSERT_TRUE(w.gate->m_bActive);
	EXPECT_FLOAT_EQ(w.gate->m_fRestY, 500.0f);
	// Gun and plasma do not turn the control.
	w.control->AddAttacker(w.hero, 1, 1);
	w.world.Step(3);
	EXPECT_FLOAT_EQ(w.gate->m_posY, 500.0f);
	EXPECT_EQ(w.control->m_anim, CGateControl::ANIM_REST);

	w.control->AddAttacker(w.hero, 1, 0);
	w.world.Step(); // the gate hears the control in its next update
	std::vector<std::string> log;
	float top = 500.0f;
	std::vector<float> ys{w.gate->m_posY};
	for (int frame = 0; frame < 150; ++frame)
	{
		w.world.Step();
		top = std::min(top, w.gate->m_posY);
		ys.push_back(w.gate->m_posY);
		std::ostringstream line;
		line << (w.gate->GetV().Y < 0 ? "up" : w.gate->GetV().Y > 0 ? "down" : "still");
		if (log.empty() || log.back() != line.str())
			log.push_back(line.str());
	}
	// The turn (8 frames of 4 ticks) keeps it going up; at the turn's end it drops and stops at
	// rest, never above GATE_MOVE_HEIGHT nor below its closed place.
	EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "still"}));
	EXPECT_LT(top, 500.0f);
	EXPECT_GE(top, 100.0f);
	EXPECT_FLOAT_EQ(w.gate->m_posY, 500.0f);
	EXPECT_EQ(w.gate->m_pControl, w.control);
	// It rises at 300 px/s and drops at 1000 px/s: 4.8 and 16 px a frame.
	size_t firstUp = 1, firstDown = 1;
	while (firstUp < ys.size() && ys[firstUp] >= ys[firstUp - 1])
		++firstUp;
	while (firstDown < ys.size() && ys[firstDown] <= ys[firstDown - 1])
		++firstDown;
	ASSERT_LT(firstDown, ys.size());
	EXPECT_NEAR(ys[firstUp] - ys[firstUp - 1], -4.8f, 0.01f);
	EXPECT_NEAR(ys[firstDown] - ys[firstDown - 1], 16.0f, 0.01f);
}

TEST(Gate, NeverRisesAboveItsHeightAndAControlLeavingPlayDropsIt)
{
	mwtest::SavedValues saved;
	saved.Keep(CGate::GATE_MOVE_UP_SPEED).Keep(CGate::GATE_MOVE_HEIGHT);
	CGate::GATE_MOVE_UP_SPEED = 6000;
	CGate::GATE_MOVE_HEIGHT = 200;
	GateWorld w;
	w.control->AddAttacker(w.hero, 1, 0);
	for (int i = 0; i < 10; ++i)
	{
		w.world.Step();
		EXPECT_GE(w.gate->m_posY, 300.0f - 6000.0f * 0.016f - 0.01f) << i;
	}
	// Held at the top while the control turns.
	EXPECT_LT(w.gate->GetV().Y, 0.0f);
	EXPECT_FALSE(w.control->CheckInActivate(5000.0f, 5000.0f)); // a turning control stays
	w.world.Level().InActivateActor(w.control);
	w.gate->Update();
	EXPECT_GT(w.gate->GetV().Y, 0.0f);
}

TEST(Gate, AGateOutOfPlayIsNotOpenedAndTheGateHurtsThroughItsAttackArea)
{
	{
		GateWorld w;
		w.world.Level().InActivateActor(w.gate);
		w.control->AddAttacker(w.hero, 1, 0);
		w.control->Update();
		EXPECT_EQ(w.gate->m_pControl, nullptr);
		EXPECT_EQ(w.gate->m_pMsgPool->GetSize(), 0);
	}
	GateWorld hurt;
	hurt.hero->SetPosition(hurt.gate->m_posX + 20.0f, 500.0f, 0.0f);
	hurt.world.Step();
	ASSERT_FALSE(hurt.hero->m_attacks.empty());
	EXPECT_EQ(hurt.hero->m_attacks.back().m_kind, CGate::ATTACK_KIND);
	EXPECT_FALSE(hurt.gate->IsAutoAimingTarget(0));
	EXPECT_TRUE(hurt.control->IsAutoAimingTarget(0));
	EXPECT_FALSE(hurt.control->IsAutoAimingTarget(1));
}

TEST(Gate, BodyIsAWallATenthWiderWithAStripOnTop)
{
	irr::core::vector2d<float> body[4], top[4];
	ASSERT_TRUE(CGate::BodyPolygons({-30, -320, 30, 0}, body, top));
	EXPECT_EQ(body[0], irr::core::vector2d<float>(-36.0f, -320.0f));
	EXPECT_EQ(body[2], irr::core::vector2d<float>(36.0f, 0.0f));
	EXPECT_EQ(top[0], irr::core::vector2d<float>(-34.0f, -330.0f));
	EXPECT_EQ(top[2], irr::core::vector2d<float>(34.0f, -320.0f));
	EXPECT_FALSE(CGate::BodyPolygons({0, 0, 0, 10}, body, top));
}

// ------------------------------------------------------------------------------------------------
// Blue door and switch

TEST(BlueDoor, SinksOnceTriggeredAndIsGoneOnlyPastFiveHundredPixels)
{
	ActorWorld world;
	world.WriteClassSprite(67, MechSprite("data/2d/lv_underwater/bluedoor.bsprite"));
	world.SetCamera(400, 300);
	world.AddHero(100, 500);
	auto* door = world.Place<CBlueDoor>({{CLASS_ID, 67}, {POSX, 400}, {POSY, 500}, {DOOR_DIRECTION, 1}});
	world.Step(3);
	EXPECT_TRUE(door->m_bRightPush);
	EXPECT_FLOAT_EQ(door->m_fClosedY, 500.0f);
	EXPECT_FLOAT_EQ(door->m_posY, 500.0f);
	door->ActivateByTrigger();
	door->ActivateByTrigger(); // a second trigger changes nothing
	float last = door->m_posY;
	while (!door->m_bDisabled && world.Frame() < 200)
	{
		world.Step();
		if (!door->m_bDisabled)
		{
			EXPECT_LE(door->m_posY - 500.0f, 500.0f);
			EXPECT_GE(door->m_posY, last); // gaining speed, never stopping
			last = door->m_posY;
		}
	}
	ASSERT_TRUE(door->m_bDisabled);
	EXPECT_GT(door->m_posY - 500.0f, 500.0f);
	EXPECT_EQ(door->GetHP(), 0);
	EXPECT_EQ(door->GetA().Y, 0.0f);
	world.Step();
	EXPECT_FALSE(door->m_bActive);

	// A door leaving play while it sinks is gone at once; a closed one only sleeps.
	auto* closed = world.Place<CBlueDoor>({{CLASS_ID, 67}, {POSX, 500}, {POSY, 500}});
	auto* opening = world.Place<CBlueDoor>({{CLASS_ID, 67}, {POSX, 600}, {POSY, 500}});
	world.Step();
	EXPECT_FALSE(closed->m_bRightPush);
	opening->ActivateByTrigger();
	EXPECT_FALSE(opening->CheckInActivate(5000.0f, 5000.0f));
	world.Level().InActivateActor(closed);
	world.Level().InActivateActor(opening);
	EXPECT_FALSE(closed->m_bDisabled);
	EXPECT_TRUE(opening->m_bDisabled);
}

TEST(Switch, DrawingFollowsTheLanguageAndOnlyTheWhipAimsAtItUntilThrown)
{
	ActorWorld world;
	world.WriteClassSprite(66, MechSprite("data/2d/lv_underwater/switch.bsprite"));
	world.SetCamera(400, 300);
	world.AddHero(100, 500);
	const LangMgr::MULTILANG before = LangMgr::GetLangId();
	LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(2));
	auto* lever = world.Place<CSwitch>({{CLASS_ID, 66}, {POSX, 400}, {POSY, 500}});
	world.Step();
	EXPECT_EQ(lever->m_anim, CSwitch::ANIM_OFF + 2);
	EXPECT_TRUE(lever->IsAutoAimingTarget(0));
	EXPECT_FALSE(lever->IsAutoAimingTarget(1));
	lever->ActivateByTrigger();
	world.Step();
	EXPECT_EQ(lever->m_anim, CSwitch::ANIM_ON + 2);
	EXPECT_FALSE(lever->IsAutoAimingTarget(0));
	// A checkpoint reset leaves it thrown.
	lever->Reset();
	world.Step(2);
	EXPECT_EQ(lever->m_anim, CSwitch::ANIM_ON + 2);
	LangMgr::SetLangId(before);
}

// ------------------------------------------------------------------------------------------------
// Pulley wheel

struct WheelWorld
{
	mwtest::SavedValues saved;
	ActorWorld world;
	FakeHero* hero = nullptr;
	CWheel* wheel = nullptr;

	explicit WheelWorld(int lineType, int lineRight = 1400)
	{
		saved.Keep(CWheel::WHEEL_CHECK_HAND_X1).Keep(CWheel::WHEEL_CHECK_HAND_X2).Keep(CWheel::WHEEL_CHECK_HAND_Y1)
			.Keep(CWheel::WHEEL_CHECK_HAND_Y2).Keep(CWheel::WHEEL_CHECK_HAND_COEFFICIENT_V)
			.Keep(CWheel::WHEEL_AUTO_ACCELERATE).Keep(CWheel::WHEEL_AUTO_DECELERATE).Keep(CWheel::WHEEL_AUTO_SPEED_MIN)
			.Keep(CWheel::WHEEL_AUTO_SPEED_MAX).Keep(CWheel::WHEEL_SPEED_X).Keep(CWheel::WHEEL_ACCELERATE)
			.Keep(CWheel::WHEEL_G).Keep(CWheel::WHEEL_KEY_POINT_Y_OFFSET_SLOPE);
		CWheel::WHEEL_CHECK_HAND_X1 = -40;
		CWheel::WHEEL_CHECK_HAND_X2 = 40;
		CWheel::WHEEL_CHECK_HAND_Y1 = -20;
		CWheel::WHEEL_CHECK_HAND_Y2 = 40;
		CWheel::WHEEL_CHECK_HAND_COEFFICIENT_V = 0.0f;
		CWheel::WHEEL_AUTO_ACCELERATE = 300;
		CWheel::WHEEL_AUTO_DECELERATE = -200;
		CWheel::WHEEL_AUTO_SPEED_MIN = 50;
		CWheel::WHEEL_AUTO_SPEED_MAX = 200;
		CWheel::WHEEL_SPEED_X = 300;
		CWheel::WHEEL_ACCELERATE = 600;
		CWheel::WHEEL_G = 3000;
		CWheel::WHEEL_KEY_POINT_Y_OFFSET_SLOPE = 0;
		world.WriteClassSprite(39, MechSprite("data/2d/lv_common/pulley.bsprite"));
		world.SetCamera(600, 300);
		world.Line(lineType, {{200, 300}, {800, 300}, {lineRight, 300}});
		hero = world.AddHero(100, 700);
		wheel = world.Place<CWheel>({{CLASS_ID, 39}, {POSX, 400}, {POSY, 300}});
		world.Step(3);
	}

	//! The hero's hand (his position, for the fake hero) at the wheel, falling.
	void HandAtWheel(float vy = 100.0f)
	{
		hero->SetPosition(wheel->m_posX, wheel->m_posY + 10.0f, 0.0f);
		hero->SetV(0.0f, vy);
	}
	void Send(int kind)
	{
		MZ_MESSAGE_PACK pack(MZ_TAG_HERO, kind, 0, 0, hero);
		wheel->ReceiveMsg(pack);
	}
};

TEST(Wheel, HangNoticeRepeatsInTheBoxAndNeedsLeavingItAfterLettingGo)
{
	WheelWorld w(8);
	ASSERT_EQ(w.wheel->GetCurrentState(), CWheelStateWait::GetSingletonPtr());
	w.HandAtWheel();
	w.world.Step();
	EXPECT_EQ(Messages(*w.hero, CWheel::TAG, CWheel::MSG_HANG), 1);
	w.world.Step();
	EXPECT_EQ(Messages(*w.hero, CWheel::TAG, CWheel::MSG_HANG), 1); // again, while he is in the box
	EXPECT_TRUE(w.wheel->IsCanHang());
	w.Send(CWheel::MSG_HANG);
	EXPECT_FALSE(w.wheel->IsCanHang()); // a grab is queued
	w.world.Step();
	EXPECT_TRUE(w.wheel->m_bHanded);
	EXPECT_EQ(w.wheel->m_pBoundActor, w.hero);
	w.Send(CWheel::MSG_LET_GO);
	w.world.Step();
	EXPECT_FALSE(w.wheel->m_bHanded);
	EXPECT_EQ(w.wheel->m_pBoundActor, nullptr);
	w.HandAtWheel();
	w.world.Step(2);
	EXPECT_EQ(Messages(*w.hero, CWheel::TAG, CWheel::MSG_HANG), 0); // still in the box since he let go
	w.hero->SetPosition(w.wheel->m_posX + 300.0f, 700.0f, 0.0f);
	w.world.Step();
	w.HandAtWheel();
	w.world.Step();
	EXPECT_EQ(Messages(*w.hero, CWheel::TAG, CWheel::MSG_HANG), 1);
}

TEST(Wheel, GrabOrLetGoByAnActorThatIsNoMainPlayerTouchesNoNoticeBit)
{
	WheelWorld w(8);
	CWheel other;
	w.wheel->SetIsHanded(true, &other);
	EXPECT_TRUE(w.wheel->m_bHanded);
	EXPECT_EQ(w.wheel->m_uHandNotifyMask, 0xffffffffu);
	w.wheel->SetIsHanded(false, nullptr);
	EXPECT_EQ(w.wheel->m_uHandNotifyMask, 0xffffffffu);
}

TEST(Wheel, RollingLineStartsAtTheMinimumAcceleratesToTheMaximumAndCoastsAfterLettingGo)
{
	WheelWorld w(8);
	w.Send(CWheel::MSG_HANG);
	w.world.Step();
	ASSERT_TRUE(w.wheel->m_bHanded);
	// Started at the minimum at once, then 300 px/s² for one 16 ms frame.
	EXPECT_NEAR(w.wheel->m_fSpeed, 50.0f + 300.0f * 0.016f, 1e-3f);
	EXPECT_GT(w.wheel->m_posX, 400.0f);
	EXPECT_FLOAT_EQ(w.wheel->m_posY, 300.0f);
	EXPECT_FALSE(w.wheel->m_bFaceRight) << "the flag is set only on a line leading towards smaller x";
	w.world.Step(60);
	EXPECT_FLOAT_EQ(w.wheel->m_fSpeed, 200.0f);
	w.Send(CWheel::MSG_LET_GO);
	w.world.Step();
	EXPECT_NEAR(w.wheel->m_fSpeed, 200.0f - 200.0f * 0.016f, 1e-3f);
	w.world.Step(100);
	EXPECT_FLOAT_EQ(w.wheel->m_fSpeed, 50.0f); // never below the minimum
}

TEST(Wheel, PushedLineFrictionStopsTheWheelWithoutRollingBack)
{
	WheelWorld w(16);
	w.wheel->m_fSpeed = 300.0f;
	float x = w.wheel->m_posX;
	int frames = 0;
	while (w.wheel->m_fSpeed != 0.0f && frames < 100)
	{
		w.world.Step();
		++frames;
		EXPECT_GE(w.wheel->m_posX, x);
		x = w.wheel->m_posX;
	}
	EXPECT_LE(frames * 16, 500 + 32);
	EXPECT_FLOAT_EQ(w.wheel->m_fSpeed, 0.0f);
	w.world.Step(5);
	EXPECT_FLOAT_EQ(w.wheel->m_posX, x);
	// The hanging hero's push moves it at the push speed.
	w.Send(CWheel::MSG_PUSH_LEFT);
	w.world.Step();
	EXPECT_FLOAT_EQ(w.wheel->m_fSpeed, -300.0f);
	EXPECT_LT(w.wheel->m_posX, x);
}

TEST(Wheel, OffItsLineItDropsAndOnlyAHangingHeroIsTold)
{
	for (bool hanging : {false, true})
	{
		SCOPED_TRACE(hanging);
		WheelWorld w(8, 820);
		if (hanging)
		{
			w.Send(CWheel::MSG_HANG);
			w.world.Step();
		}
		else
			w.wheel->m_fSpeed = 200.0f;
		int dropNotices = 0;
		for (int i = 0; i < 900 && w.wheel->GetCurrentState() != CWheelStateDrop::GetSingletonPtr(); ++i)
		{
			w.world.Step();
			dropNotices += Messages(*w.hero, CWheel::TAG, CWheel::MSG_LET_GO);
		}
		ASSERT_EQ(w.wheel->GetCurrentState(), CWheelStateDrop::GetSingletonPtr());
		w.world.Step();
		dropNotices += Messages(*w.hero, CWheel::TAG, CWheel::MSG_LET_GO);
		EXPECT_EQ(dropNotices, hanging ? 1 : 0);
		EXPECT_FALSE(w.wheel->m_bHanded);
		EXPECT_FLOAT_EQ(w.wheel->GetA().Y, 3000.0f);
	}
}

// ------------------------------------------------------------------------------------------------
// Armor

struct ArmorWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CArmor* armor = nullptr;

	explicit ArmorWorld(int attachId = -1)
	{
		world.WriteClassSprite(54, MechSprite("data/2d/zov_body.bsprite"));
		world.Ground(0, 500, 3000, 600);
		world.SetCamera(400, 300);
		hero = world.AddHero(100, 500);
		armor = world.Place<CArmor>({{CLASS_ID, 54}, {POSX, 400}, {POSY, 500}, {ATTACH_ACTOR_ID, attachId}});
		world.Step();
	}
};

TEST(Armor, NoticeOnlyToABareHeroFallingOntoIt)
{
	struct Case
	{
		bool bare;
		float vy;
		bool notice;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	for (const Case& c : {Case{true, 200.0f, true}, Case{false, 200.0f, false}, Case{true, -200.0f, false},
			 Case{true, 0.0f, false}, Case{true, nan, false}})
	{
		SCOPED_TRACE(c.vy);
		ArmorWorld w;
		w.hero->m_bare = c.bare;
		w.hero->SetPosition(w.armor->m_posX, w.armor->m_posY - 10.0f, 0.0f);
		w.hero->SetV(0.0f, c.vy);
		w.world.Step();
		EXPECT_EQ(Messages(*w.hero, CArmor::TAG, -1), c.notice ? 1 : 0);
	}
}

TEST(Armor, PutOnOnceAndASpareWaitsDisabledUntilAFanNeedsIt)
{
	{
		ArmorWorld w;
		EXPECT_FALSE(w.armor->IsDead());
		EXPECT_TRUE(w.armor->PutOnArmor());
		EXPECT_FALSE(w.armor->PutOnArmor()); // the second hero is too late
		EXPECT_FALSE(w.armor->m_visible);
		EXPECT_TRUE(w.armor->IsDead());
		w.world.Step();
		EXPECT_FALSE(w.armor->m_bActive);
	}

	ArmorWorld spare(3);
	EXPECT_TRUE(spare.armor->m_bSpare);
	EXPECT_FALSE(spare.armor->m_bActive);
	EXPECT_TRUE(spare.armor->IsDead());
	spare.armor->Reset();
	EXPECT_TRUE(spare.armor->m_bDisabled);
	EXPECT_FALSE(spare.armor->m_update);
}

// Lying still (animation 0) it now and then shows a short play: each time animation 0 ends, a
// draw over all of the sprite's animations names the next one (0 again, or the glint), and the
// glint is followed by animation 0. With the draws 0, 0, 1 the glint comes two plays of animation
// 0 later than with the draw 1.
TEST(Armor, ShowsItsShortPlaysAtRandomBetweenLyingStill)
{
	struct Run
	{
		std::string shown = "0"; //!< the animations in the order they showed
		int glintFrame = -1;
	};
	auto run = [](bool stillFirst) {
		ArmorWorld w;
		if (stillFirst)
			w.world.ScriptRandom({0, 0, 1, 0});
		else
			w.world.ScriptRandom({1, 0});
		Run r;
		for (int i = 0; i < 60; ++i)
		{
			w.world.Step();
			const char anim = static_cast<char>('0' + w.armor->m_anim);
			if (r.shown.back() != anim)
				r.shown += anim;
			if (anim == '1' && r.glintFrame < 0)
				r.glintFrame = i;
		}
		return r;
	};
	const Run soon = run(false);
	const Run later = run(true);
	EXPECT_EQ(soon.shown.substr(0, 3), "010");
	EXPECT_EQ(later.shown.substr(0, 3), "010");
	ASSERT_GE(soon.glintFrame, 0);
	EXPECT_GT(later.glintFrame, soon.glintFrame);
}

TEST(Armor, SuperJumpThrowsItStraightUpAtTheTriggersSpeedOrTwelveHundred)
{
	for (int speed : {-900, 0, 300})
	{
		SCOPED_TRACE(speed);
		ArmorWorld w;
		CTriggerSuperJump trigger(irr::core::rect<irr::s32>(0, 0, 10, 10));
		trigger.m_speed = speed;
		w.armor->SetV(150.0f, 0.0f);
		MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(CArmor::SUPER_JUMP_TAG), -1, -1, -1, &trigger);
		w.armor->ReceiveMsg(pack);
		w.armor->Update();
		EXPECT_FLOAT_EQ(w.armor->GetV().X, 0.0f);
		EXPECT_NEAR(w.armor->GetV().Y, speed < 0 ? -900.0f + 2200.0f * 0.016f : -1200.0f + 2200.0f * 0.016f, 1.0f);
		EXPECT_EQ(w.armor->m_fJumpSpeed, 0.0f);
	}
}

TEST(Armor, HardLandingSlidesWithADragThatNeverSpeedsItUp)
{
	EXPECT_FLOAT_EQ(CArmor::SlideDrag(500.0f), -6.0f);
	EXPECT_FLOAT_EQ(CArmor::SlideDrag(1000.0f), -4.0f);
	EXPECT_FLOAT_EQ(CArmor::SlideDrag(2000.0f), 0.0f);
	EXPECT_FLOAT_EQ(CArmor::SlideDrag(3000.0f), 0.0f); // the formula alone would push it on

	ArmorWorld w;
	w.armor->SetPosition(400.0f, 300.0f, 0.0f);
	w.armor->SetV(0.0f, 1000.0f);
	float speed = 0.0f;
	for (int i = 0; i < 30 && speed == 0.0f; ++i)
	{
		w.world.Step();
		speed = w.armor->GetV().X;
	}
	EXPECT_GT(speed, 999.0f);
	EXPECT_LT(w.armor->m_fSlideDrag, 0.0f);
	w.world.Step(40);
	EXPECT_LT(w.armor->GetV().X, speed * 0.5f);
	EXPECT_GE(w.armor->GetV().X, 0.0f);
}

// One contact each: a conveyor carries the armor by its speed; level ground stops a fall, an
// ordinary armor's hard landing turns into a slide, a spare never slides; a wall pushes it out
// along the normal; a contact from below is let be.
TEST(Armor, ContactsWithConveyorsFloorsAndWalls)
{
	struct Case
	{
		const char* name;
		bool spare, conveyor;
		irr::core::vector2d<float> normal, v, vAfter, moved;
		bool onGround;
	};
	const Case cases[] = {
		{"conveyor", false, true, {0.0f, -1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {120.0f * 16.0f / 1000.0f, 0.0f}, false},
		{"gentle landing", false, false, {0.0f, -1.0f}, {50.0f, 300.0f}, {50.0f, 0.0f}, {0.0f, -2.0f}, true},
		{"hard landing", false, false, {0.0f, -1.0f}, {0.0f, 1000.0f}, {1000.0f, 0.0f}, {0.0f, -2.0f}, true},
		{"spare's hard landing", true, false, {0.0f, -1.0f}, {40.0f, 1000.0f}, {40.0f, 0.0f}, {0.0f, -2.0f}, false},
		{"steep wall", false, false, {-0.8f, -0.2f}, {100.0f, 100.0f}, {100.0f, 0.0f}, {-1.6f, -0.4f}, true},
		{"from below", false, false, {0.0f, 1.0f}, {30.0f, -200.0f}, {30.0f, -200.0f}, {0.0f, 0.0f}, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ArmorWorld w(c.spare ? 3 : -1);
		w.armor->m_bOnGround = false;
		w.world.Ground(0, 700, 3000, 800, CArmor::CONVEYOR_CATEGORY);
		b2Fixture* shape = w.world.PhysicsWorld().GetGroundPolygons()[c.conveyor ? 1 : 0].fixture;
		if (c.conveyor)
			GetShapeProperties(shape)->m_damage = 120;
		w.armor->SetPosition(400.0f, 300.0f, 0.0f);
		w.armor->SetV(c.v.X, c.v.Y);
		ContactPoint contact;
		contact.shape1 = shape;
		contact.normal = c.normal;
		contact.separation = -2.0f;
		w.armor->CheckCollision(shape, &contact);
		EXPECT_NEAR(w.armor->GetV().X, c.vAfter.X, 0.01f);
		EXPECT_NEAR(w.armor->GetV().Y, c.vAfter.Y, 0.01f);
		EXPECT_NEAR(w.armor->m_posX - 400.0f, c.moved.X, 0.01f);
		EXPECT_NEAR(w.armor->m_posY - 300.0f, c.moved.Y, 0.01f);
		EXPECT_EQ(w.armor->m_bOnGround, c.onGround);
	}
}

// ------------------------------------------------------------------------------------------------
// Rideable rat

struct RatWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CBigMouse* rat = nullptr;
	std::vector<std::string> log;

	explicit RatWorld(int rightEnd = 100, int leftEnd = 400)
	{
		world.WriteClassSprite(37, MechSprite("data/2d/lv_underwater/rat.bsprite"));
		world.WriteClassSprite(32, MechSprite("data/2d/lv_common/pink_organ.bsprite"));
		world.Ground(0, 500, 3000, 600);
		world.SetCamera(700, 300);
		world.Keys();
		hero = world.AddHero(100, 500);
		rat = world.Place<CBigMouse>({{CLASS_ID, 37}, {POSX, 800}, {POSY, 500}, {RIGHT_END, rightEnd}, {LEFT_END, leftEnd}});
	}

	std::string StateName() const
	{
		const CState* s = rat->GetCurrentState();
		return s == CBigMouseStateInit::GetSingletonPtr() ? "Init"
			: s == CBigMouseStateWait::GetSingletonPtr() ? "Wait"
			: s == CBigMouseStateMove::GetSingletonPtr() ? "Move" : "?";
	}

	//! One frame, logged when the state, phase, sounds or messages to the hero are new.
	void Step()
	{
		const size_t sounds = world.Sounds().m_plays.size();
		world.Step();
		std::ostringstream line;
		line << StateName() << rat->m_nPhase;
		for (size_t i = sounds; i < world.Sounds().m_plays.size(); ++i)
			line << ' ' << world.Sounds().m_plays[i].name;
		for (const MZ_MESSAGE_PACK& pack : hero->m_lastMessages)
			if (pack.m_tag == CBigMouse::TAG)
				line << " msg" << pack.m_kind;
		if (log.empty() || log.back() != line.str())
			log.push_back(line.str());
	}
};

TEST(BigMouse, ReleasedRunsToThePickUpCarriesItsRiderAndDropsHimAtTheEnd)
{
	RatWorld w;
	// The hero answers an invitation as the real hero does: he boards and rides hidden.
	w.hero->m_script = [&w](FakeHero& hero) {
		for (const MZ_MESSAGE_PACK& pack : hero.m_messages.GetPacks())
			if (pack.m_tag == CBigMouse::TAG && pack.m_kind == CBigMouse::MSG_INVITE && !w.rat->m_bHasRider)
			{
				MZ_MESSAGE_PACK reply(MZ_TAG_HERO, CBigMouse::MSG_INVITE, 0, 0, &hero);
				w.rat->ReceiveMsg(reply);
			}
		if (w.rat->m_bHasRider)
			hero.SetPosition(w.rat->m_posX, w.rat->m_posY - 60.0f, 0.0f);
	};
	w.Step();
	w.rat->ActivateByTrigger();
	for (int i = 0; i < 140 && w.rat->m_nPhase != CBigMouse::PHASE_WAITING; ++i)
		w.Step();
	ASSERT_EQ(w.rat->m_nPhase, CBigMouse::PHASE_WAITING);
	EXPECT_LT(w.rat->m_posX, 700.0f);
	// A hero jumping up through it is not invited; one falling from above is.
	w.hero->SetPosition(w.rat->m_posX, w.rat->m_posY - 50.0f, 0.0f);
	w.hero->SetV(0.0f, -300.0f);
	w.Step();
	w.hero->SetV(0.0f, 300.0f);
	for (int i = 0; i < 4; ++i)
		w.Step();
	ASSERT_TRUE(w.rat->m_bHasRider);
	EXPECT_FALSE(w.rat->IsAvaliable());
	w.world.Keys().PressKey(PAD_KEY_WHIP);
	w.Step();
	w.world.Keys().ReleaseKey(PAD_KEY_WHIP);
	for (int i = 0; i < 60 && w.rat->m_nPhase != CBigMouse::PHASE_LEAVING; ++i)
		w.Step();
	w.Step();
	const std::vector<std::string> expected = {
		"Wait0",
		"Move1",
		"Wait2",
		"Wait2 msg1024",
		"Wait3 SFX/WOAHNELI",
		"Move3",
		"Move3 SFX/BONEBITE",
		"Move3",
		"Move5 msg2048",
		"Move5",
	};
	EXPECT_EQ(w.log, expected);
	EXPECT_GT(w.rat->GetV().X, 0.0f); // turned about, running away
	EXPECT_FALSE(w.rat->m_bHasRider);
}

// Released by its trigger, the rat sets off in the first frame more than the delay later.
TEST(BigMouse, SetsOffOnlyOnceTheDelayAfterItsReleaseHasPassed)
{
	RatWorld w;
	w.Step();
	w.rat->ActivateByTrigger(); // 1000 ms: the first frame past it is the 63rd of 16 ms
	for (int i = 0; i < 62; ++i)
		w.world.Step();
	EXPECT_EQ(w.rat->GetCurrentState(), CBigMouseStateWait::GetSingletonPtr());
	EXPECT_EQ(w.rat->m_nPhase, CBigMouse::PHASE_HOME);
	w.world.Step();
	EXPECT_EQ(w.rat->GetCurrentState(), CBigMouseStateMove::GetSingletonPtr());
	EXPECT_EQ(w.rat->m_nPhase, CBigMouse::PHASE_TO_PICK_UP);
	EXPECT_FLOAT_EQ(w.rat->GetV().X, -static_cast<float>(CBigMouse::BIGMOUSE_MOVE_SPEED));
}

TEST(BigMouse, ABalloonInTheWayThrowsTheRiderOffAndTheRatRunsOnToTheEnd)
{
	RatWorld w(100, 700);
	w.Step();
	w.rat->m_nPhase = CBigMouse::PHASE_RIDDEN;
	w.rat->m_bHasRider = true;
	w.rat->ChangeState(CBigMouseStateMove::GetSingletonPtr());
	w.rat->m_pBoundActor = w.hero;
	auto* balloon = w.world.Place<CBalloon>({{CLASS_ID, 32}, {POSX, 600}, {POSY, 480}});
	w.world.Step();
	ASSERT_TRUE(balloon->m_bActive);
	int leave = 0;
	for (int i = 0; i < 60 && w.rat->m_nPhase == CBigMouse::PHASE_RIDDEN; ++i)
	{
		w.world.Step();
		leave += Messages(*w.hero, CBigMouse::TAG, CBigMouse::MSG_LEAVE);
	}
	EXPECT_EQ(leave, 1);
	EXPECT_EQ(w.rat->m_nPhase, CBigMouse::PHASE_RIDER_LOST);
	EXPECT_EQ(w.rat->m_pBoundActor, w.hero); // the balloon still finds him
	w.world.Step();
	EXPECT_FALSE(w.hero->m_attacks.empty());
	for (int i = 0; i < 120 && w.rat->m_nPhase != CBigMouse::PHASE_LEAVING; ++i)
		w.world.Step();
	EXPECT_EQ(w.rat->m_nPhase, CBigMouse::PHASE_LEAVING);
	EXPECT_LT(w.rat->m_posX, 800.0f - 700.0f + 20.0f);
}

// An actor in the ridden rat's way that only notes what the rat tells it.
struct InTheWay : public CActor, public IHeroPartner
{
	bool holding = false;
	std::vector<int> kinds;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { kinds.push_back(pack.m_kind); }
	bool IsHoldingHero() const override { return holding; }
};

// The ridden rat bites on a new press of an action key, but not again within a bite's first six
// frames; only squirrels are bitten. A balloon, or a squirrel met without biting, throws the rider
// off; a squirrel that already holds a hero is passed by.
TEST(BigMouse, BitesSquirrelsAndLosesItsRiderToWhatItRunsInto)
{
	auto ride = [](RatWorld& w) {
		w.Step();
		w.rat->m_nPhase = CBigMouse::PHASE_RIDDEN;
		w.rat->m_bHasRider = true;
		w.rat->ChangeState(CBigMouseStateMove::GetSingletonPtr());
		w.rat->m_pBoundActor = w.hero;
	};
	for (int frame : {0, 5, 6, 7})
	{
		SCOPED_TRACE(frame);
		RatWorld w;
		ride(w);
		w.rat->SetAnimation(CBigMouse::ANIM_BITE, 1, true);
		w.rat->m_aframe = frame;
		w.world.Keys().PressKey(PAD_KEY_SHOOT);
		w.world.Step();
		EXPECT_EQ(w.world.Sounds().Count("SFX/BONEBITE"), frame >= 6 ? 1 : 0);
	}

	struct Case
	{
		const char* name;
		int classId;
		bool holding, biting;
		int told;       // what the actor in the way hears, 0 for nothing
		bool throwsOff; // the rider gets the leave message and the rat runs on alone
	};
	const Case cases[] = {
		{"bitten squirrel", CBigMouse::CLASS_ID_SQUIRREL, false, true, CBigMouse::MSG_KILL, false},
		{"squirrel not bitten", CBigMouse::CLASS_ID_SQUIRREL, false, false, CBigMouse::MSG_RAN_INTO, true},
		{"squirrel holding a hero", CBigMouse::CLASS_ID_SQUIRREL, true, false, 0, false},
		{"balloon while biting", CBigMouse::CLASS_ID_BALLOON, false, true, CBigMouse::MSG_RAN_INTO, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		RatWorld w;
		w.world.WriteClassSprite(c.classId, MechSprite("data/2d/lv_underwater/rat.bsprite"));
		auto* other = w.world.Place<InTheWay>({{CLASS_ID, c.classId}, {POSX, 790}, {POSY, 500}, {FRAME_ID, 0}});
		ASSERT_NE(other, nullptr);
		other->holding = c.holding;
		ride(w);
		ASSERT_TRUE(other->m_bActive);
		ASSERT_TRUE(other->kinds.empty());
		if (c.biting)
			w.rat->SetAnimation(CBigMouse::ANIM_BITE, 1, true);
		w.world.Step();
		ASSERT_TRUE(other->m_bActive);
		EXPECT_EQ(other->kinds, c.told ? std::vector<int>{c.told} : std::vector<int>{});
		EXPECT_EQ(Messages(*w.hero, CBigMouse::TAG, CBigMouse::MSG_LEAVE), c.throwsOff ? 1 : 0);
		EXPECT_EQ(w.rat->m_nPhase, c.throwsOff ? CBigMouse::PHASE_RIDER_LOST : CBigMouse::PHASE_RIDDEN);
	}
}

TEST(BigMouse, EndsOfTheRunFromTheRecord)
{
	struct Case
	{
		int rightEnd, leftEnd;
		float pickUp, end; // distances left of home
	};
	for (const Case& c : {Case{0, 0, 500.0f, 4500.0f}, Case{200, 900, 200.0f, 900.0f}, Case{-1, -1, -1.0f, -1.0f}})
	{
		SCOPED_TRACE(c.rightEnd);
		RatWorld w(c.rightEnd, c.leftEnd);
		w.Step();
		w.rat->SetPosition(800.0f - c.pickUp + 0.5f, 500.0f, 0.0f);
		EXPECT_FALSE(w.rat->MoveToRightRange());
		w.rat->SetPosition(800.0f - c.pickUp - 0.5f, 500.0f, 0.0f);
		EXPECT_TRUE(w.rat->MoveToRightRange());
		w.rat->SetPosition(800.0f - c.end + 0.5f, 500.0f, 0.0f);
		EXPECT_FALSE(w.rat->MoveToLeftRange());
		w.rat->SetPosition(800.0f - c.end - 0.5f, 500.0f, 0.0f);
		EXPECT_TRUE(w.rat->MoveToLeftRange());
	}
}

} // namespace
