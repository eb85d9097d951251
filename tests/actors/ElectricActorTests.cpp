// The electric world's mechanisms in the actor world: the capacitor's blast and chain, the fan's
// wind zone, trigger and destruction, the fan button, the lightning arc, the fish tank and the disk
// platform that no level may hold.

#include "ActorWorld.h"
#include "FrameLog.h"
#include "EnemyDamageTable.h"
#include "GameValues.h"
#include "SavedValues.h"

#include "ActorRecord.h"
#include "CBombCapacitor.h"
#include "CAttachActor.h"
#include "CElectBee.h"
#include "CElectFan.h"
#include "CElectProps.h"
#include "CLaserCamera.h"
#include "CMessagePool.h"
#include "CRoller.h"
#include "GSLevel.h"
#include "Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

using mwtest::OneFrameAnims;

int FanMessages(const FakeHero& hero)
{
	int n = 0;
	for (const MZ_MESSAGE_PACK& pack : hero.m_lastMessages)
		if (pack.m_tag == CElectFan::TAG)
			++n;
	return n;
}

struct ElectricWorld
{
	ElectricWorld()
	{
		mwtest::KeepGameValues(saved);
		world.WriteClassSprite(CBombCapacitor::CLASS_ID_CAPACITOR, OneFrameAnims(2, 1));
		world.WriteClassSprite(CElectFan::CLASS_ID_ELECT_FAN, OneFrameAnims(6));
		world.WriteClassSprite(CFishTank::CLASS_ID_FISH_TANK, OneFrameAnims(2));
		world.WriteClassSprite(CElectSwitch::CLASS_ID_SWITCH, OneFrameAnims(4));
		world.WriteClassSprite(CElectLightening::CLASS_ID_LIGHTENING, OneFrameAnims(4));
		world.WriteSprite(bundle::SpriteAsset{"data/2d/lv_elect/effect_elect_fan.bsprite", OneFrameAnims(2), {}});
		world.SetCamera(500, 400);
	}

	CBombCapacitor* Capacitor(int x, int range = -1)
	{
		return world.Place<CBombCapacitor>(
			{{CLASS_ID, CBombCapacitor::CLASS_ID_CAPACITOR}, {POSX, x}, {POSY, 500}, {DAMAGE_RANGE, range}});
	}
	CElectFan* Fan(int x, int angle, int range, int run)
	{
		return world.Place<CElectFan>({{CLASS_ID, CElectFan::CLASS_ID_ELECT_FAN}, {POSX, x}, {POSY, 500}, {ELECT_FAN_ANGLE, angle},
			{ELECT_FAN_SPEED, 2000}, {ELECT_FAN_RANGE, range}, {ELECT_FAN_RUN, run}, {ELECT_FAN_SMALL, 0}});
	}

	~ElectricWorld() { Game::ReleaseAllTasks(); } // the save's error notice: no save storage here

	mwtest::SavedValues saved;
	ActorWorld world;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Capacitor bomb

TEST(ElectricActors, CapacitorBlastChainsWithinItsRangeAndSparesTheHero)
{
	struct Case
	{
		int range;
		bool chains;
	};
	for (const Case c : {Case{-1, true}, Case{200, false}, Case{301, true}, Case{300, false}})
	{
		ElectricWorld w;
		FakeHero* hero = w.world.AddHero(450, 500);
		CBombCapacitor* first = w.Capacitor(400, c.range);
		CBombCapacitor* second = w.Capacitor(700, c.range);
		ASSERT_TRUE(first && second);
		w.world.Step();
		ASSERT_EQ(first->m_anim, CBombCapacitor::ANIM_CHARGED);
		first->AddAttacker(hero, 1, 0);
		w.world.Step();
		EXPECT_EQ(first->m_anim, CBombCapacitor::ANIM_EXPLODE);
		EXPECT_EQ(first->m_autoAimMask, 0u);
		EXPECT_EQ(w.world.Sounds().Count("SFX/EXPLOSION"), 1);
		first->AddAttacker(hero, 1, 0); // a second hit during the explosion does nothing more
		int frames = 0;
		while (!first->m_bDisabled && frames++ < 20)
			w.world.Step();
		EXPECT_EQ(frames, 3) << "the explosion plays one tick of 47 ms, then the blast";
		w.world.Step(); // the other capacitor reads the blast in its next update
		EXPECT_EQ(second->m_anim, c.chains ? CBombCapacitor::ANIM_EXPLODE : CBombCapacitor::ANIM_CHARGED) << c.range;
		w.world.Step(5);
		EXPECT_EQ(second->m_bDisabled, c.chains) << c.range;
		EXPECT_EQ(w.world.Sounds().Count("SFX/EXPLOSION"), c.chains ? 2 : 1);
		EXPECT_TRUE(hero->m_attacks.empty()) << "a hero in the blast is never hurt";
	}
}

TEST(ElectricActors, CapacitorBlastShowsTheSparklesOnlyWhereTheLevelHasThem)
{
	{
		// Without the level's hit-point sparkles the blast still goes off (no effect to play).
		ElectricWorld e;
		FakeHero* hero = e.world.AddHero(450, 500);
		CBombCapacitor* bomb = e.Capacitor(400);
		e.world.Step();
		bomb->AddAttacker(hero, 1, 0);
		e.world.Step(6);
		EXPECT_TRUE(bomb->m_bDisabled);
	}

	ElectricWorld w;
	auto* sparkles = static_cast<CDogHPBonusEffect*>(w.world.PushEffect(CEffect::EFFECT_DOG_HP_BONUS));
	ASSERT_NE(sparkles, nullptr);
	FakeHero* other = w.world.AddHero(450, 500);
	CBombCapacitor* lit = w.Capacitor(400);
	w.world.Step();
	lit->AddAttacker(other, 1, 0);
	w.world.Step(6);
	EXPECT_TRUE(lit->m_bDisabled);
	EXPECT_EQ(sparkles->m_target, other);
}

TEST(ElectricActors, CapacitorRecordAngleIsRadiansAndResetRechargesIt)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	CBombCapacitor* turned = world.Place<CBombCapacitor>(
		{{CLASS_ID, CBombCapacitor::CLASS_ID_CAPACITOR}, {POSX, 400}, {POSY, 500}, {SEESAW_ANGLE, 2}});
	CBombCapacitor* plain = e.Capacitor(600);
	ASSERT_TRUE(turned && plain);
	EXPECT_FLOAT_EQ(turned->m_fAngle, 2.0f);
	EXPECT_FLOAT_EQ(plain->m_fAngle, 0.0f);
	EXPECT_FLOAT_EQ(plain->m_fDamageRange, 400.0f);
	FakeHero* hero = world.AddHero(100, 500);
	world.Step();
	EXPECT_TRUE(turned->GetRenderFX().IsRotated());
	plain->AddAttacker(hero, 1, 0);
	world.Step(6);
	ASSERT_TRUE(plain->m_bDisabled);
	plain->Reset();
	EXPECT_FALSE(plain->m_bDisabled);
	EXPECT_EQ(plain->m_autoAimMask, 0xffffffffu);
	plain->Activate();
	EXPECT_EQ(plain->m_anim, CBombCapacitor::ANIM_CHARGED);
}

// ---------------------------------------------------------------------------------------------
// Electric fan

TEST(ElectricActors, FanZoneReachesFiftyPixelsBeyondItsRectangle)
{
	// Default box (-20, -40)-(20, 0): zone x from -15 to 15, y from -40 - range to -40; the hero's
	// box centre is 20 px above his feet.
	struct Case
	{
		int angle;
		float dx, dy; // hero box centre relative to the fan
		bool blown;
	};
	const Case cases[] = {
		{0, 0.0f, -100.0f, true},    {0, 65.0f, -100.0f, true},    {0, 66.0f, -100.0f, false},
		{0, -65.0f, -100.0f, true},  {0, 0.0f, -390.0f, true},     {0, 0.0f, -391.0f, false},
		{0, 0.0f, 10.0f, true},      {0, 0.0f, 11.0f, false},      {90, 100.0f, 0.0f, true},
		{90, 0.0f, -100.0f, false},  {90, 390.0f, 0.0f, true},     {90, -100.0f, 0.0f, false},
	};
	for (const Case& c : cases)
	{
		ElectricWorld w;
		CElectFan* fan = w.Fan(500, c.angle, 300, 1);
		ASSERT_NE(fan, nullptr);
		FakeHero* hero = w.world.AddHero(500.0f + c.dx, 500.0f + c.dy + 20.0f);
		w.world.Step(2);
		EXPECT_EQ(FanMessages(*hero) > 0, c.blown) << c.angle << " " << c.dx << " " << c.dy;
		if (c.blown)
		{
			const MZ_MESSAGE_PACK& pack = hero->m_lastMessages.back();
			EXPECT_FLOAT_EQ(pack.GetParam1Float(), c.angle * 0.0174533f);
			EXPECT_FLOAT_EQ(pack.GetParam2Float(), 2000.0f);
			EXPECT_EQ(pack.m_object, fan);
		}
	}
}

TEST(ElectricActors, FanSwitchesOnceByTriggerAndRunsOffScreen)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	CElectFan* fan = e.Fan(500, 0, 300, 0);
	ASSERT_NE(fan, nullptr);
	FakeHero* hero = world.AddHero(500, 400);
	world.Step(2);
	EXPECT_EQ(FanMessages(*hero), 0);
	EXPECT_EQ(fan->m_anim, CElectFan::ANIM_LARGE_STILL);
	fan->ActivateByTrigger();
	EXPECT_TRUE(fan->m_bRunning);
	EXPECT_EQ(fan->m_anim, CElectFan::ANIM_LARGE_RUN);
	fan->ActivateByTrigger(); // a second trigger does not switch it again
	EXPECT_TRUE(fan->m_bRunning);
	world.Step(2);
	EXPECT_GT(FanMessages(*hero), 0);
	// Particles flow 0.3 px/ms and wrap within the range.
	EXPECT_NEAR(fan->m_afParticleDist[0], 0.3f * 32.0f, 0.01f);
	for (float d : fan->m_afParticleDist)
		EXPECT_LE(d, 300.0f);
	// Running, it never sleeps; a still fan sleeps like any actor.
	EXPECT_TRUE(fan->CheckActivate(9000, 9000));
	EXPECT_FALSE(fan->CheckInActivate(9000, 9000));
	fan->StopFan();
	EXPECT_TRUE(fan->CheckInActivate(9000, 9000));
}

TEST(ElectricActors, CapacitorBlastDestroysFansInRangeForTheRestOfTheRun)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	FakeHero* hero = world.AddHero(100, 500);
	CBombCapacitor* bomb = e.Capacitor(400, 300);
	CElectFan* near = e.Fan(650, 0, 300, 1);  // 250 away
	CElectFan* edge = e.Fan(700, 0, 300, 0);  // exactly the range away
	ASSERT_TRUE(bomb && near && edge);
	world.Step();
	near->AddAttacker(hero, 1000, 0); // the hero's attacks do nothing to a fan
	world.Step();
	EXPECT_FALSE(near->IsDead());
	bomb->AddAttacker(hero, 1, 0);
	world.Step(12);
	EXPECT_TRUE(near->m_bDisabled);
	EXPECT_EQ(near->m_anim, CElectFan::ANIM_LARGE_DESTROYED);
	EXPECT_FALSE(edge->IsDead());
	// A checkpoint restart does not mend the wreck: no wind ever again.
	near->Reset();
	near->Activate();
	EXPECT_TRUE(near->m_bDisabled);
	hero->SetPosition(650, 450, 0);
	world.Step(2);
	EXPECT_EQ(FanMessages(*hero), 0);
}

TEST(ElectricActors, FanWithoutRangeHasABoxTallZoneAndShowsNoStream)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	CElectFan* fan = e.Fan(500, 0, 0, 1);
	ASSERT_NE(fan, nullptr);
	FakeHero* hero = world.AddHero(500, 500 - 100 + 20 + 30);
	world.Step(2);
	EXPECT_GT(FanMessages(*hero), 0); // zone from -80 to -40, margin 50: centre at -130 inside
	const irr::core::rect<float> zone = fan->WindZone();
	EXPECT_FLOAT_EQ(zone.UpperLeftCorner.Y, -130.0f);
	for (float d : fan->m_afParticleDist)
		EXPECT_TRUE(std::isfinite(d));
	fan->Draw(); // no division by the zero range
}

// A still fan wrecked in view stays there as a wreck; once it has left the view and comes back,
// or after a restart, it shows its still look again, and no trigger brings its wind back.
TEST(ElectricActors, WreckedStillFanStaysInViewAndComesBackStillWithoutWind)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	FakeHero* hero = world.AddHero(100, 500);
	CBombCapacitor* bomb = e.Capacitor(400, 300);
	CElectFan* fan = e.Fan(650, 0, 300, 0);
	ASSERT_TRUE(bomb && fan);
	world.Step();
	bomb->AddAttacker(hero, 1, 0);
	world.Step(12);
	ASSERT_TRUE(fan->m_bDisabled);
	world.Step(30);
	EXPECT_TRUE(fan->m_bActive) << "the wreck stays in view";
	EXPECT_EQ(fan->m_anim, CElectFan::ANIM_LARGE_DESTROYED);

	world.SetCamera(5000, 400);
	world.Step(2); // asleep, then its starting place is seen outside the view
	EXPECT_FALSE(fan->m_bActive);
	world.SetCamera(500, 400);
	world.Step();
	EXPECT_TRUE(fan->m_bActive) << "back in view";
	EXPECT_EQ(fan->m_anim, CElectFan::ANIM_LARGE_STILL);
	EXPECT_FALSE(fan->IsDead());
	EXPECT_TRUE(fan->m_bDisabled);

	world.Level().InactivateAll(); // a checkpoint restart, as the level does it
	fan->Reset();
	world.Step();
	EXPECT_TRUE(fan->m_bActive) << "after a restart";
	EXPECT_EQ(fan->m_anim, CElectFan::ANIM_LARGE_STILL);
	fan->ActivateByTrigger();
	EXPECT_EQ(fan->m_anim, CElectFan::ANIM_LARGE_RUN);
	hero->SetPosition(650, 450, 0);
	world.Step(2);
	EXPECT_EQ(FanMessages(*hero), 0) << "a wreck never blows";
}

// Each wind particle is drawn with 1 - d / range, d its distance along the stream: near the fan
// nearly opaque, faint toward the end; a range below zero has no end to fade toward. A fan
// without range, a still fan and a wreck draw none.
TEST(ElectricActors, FanParticlesFadeAlongTheStream)
{
	constexpr float kUndrawn = -7.0f;
	struct Case
	{
		int range, run;
		bool wrecked;
		int frames; // of 16 ms: the stream moves 4.8 px a frame from i x range / 30
		int particle;
		float alpha; // kUndrawn: not drawn
	};
	const Case cases[] = {
		{300, 1, false, 1, 0, 1.0f - 4.8f / 300.0f},
		{300, 1, false, 1, 15, 1.0f - 154.8f / 300.0f},
		{300, 1, false, 1, 29, 1.0f - 294.8f / 300.0f},
		{300, 1, false, 3, 29, 1.0f - 4.4f / 300.0f}, // wrapped to the start
		{-300, 1, false, 1, 29, 1.0f - 285.2f / 300.0f},
		{-300, 1, false, 1, 0, 1.0f + 4.8f / 300.0f}, // drawn whole
		{0, 1, false, 1, 5, kUndrawn},
		{300, 0, false, 1, 5, kUndrawn},
		{300, 1, true, 1, 5, kUndrawn},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.range << " run " << c.run << " wrecked " << c.wrecked << " frames "
										  << c.frames << " particle " << c.particle);
		ElectricWorld e;
		e.world.AddHero(100, 500);
		CElectFan* fan = e.Fan(500, 0, c.range, c.run);
		ASSERT_NE(fan, nullptr);
		if (c.wrecked)
			fan->m_bDisabled = true;
		e.world.Step(c.frames);
		ASSERT_TRUE(fan->m_bActive);
		for (AnimObject2D* particle : fan->m_aWindParticles)
			particle->GetRenderFX().m_alpha = kUndrawn;
		fan->Draw();
		EXPECT_NEAR(fan->m_aWindParticles[c.particle]->GetRenderFX().m_alpha, c.alpha, 1e-4f);
	}
}

// ---------------------------------------------------------------------------------------------
// Props

TEST(ElectricActors, FishTankBreaksByShotBlastOrTouchButNotByTheWhip)
{
	struct Case
	{
		const char* how;
		int kind; // -1: by touch; -2: by touch, a second hero far away and out of the game
		bool breaks;
	};
	for (const Case c : {Case{"whip", 0, false}, Case{"gun", 1, true}, Case{"plasma or blast", 2, true}, Case{"touch", -1, true},
			 Case{"touch while the other hero is out of the game", -2, true}})
	{
		ElectricWorld w;
		w.world.LevelTable({"elect_a", "elect_b"}, 0);
		Game::CreateSaveGameData(0);
		FakeHero* hero = w.world.AddHero(c.kind < 0 ? 500 : 200, 500);
		if (c.kind == -2)
		{
			FakeHero* out = w.world.AddHero(1500, 500);
			out->m_bActive = false;
			out->m_lives = 0;
		}
		auto* tank = w.world.Place<CFishTank>({{CLASS_ID, CFishTank::CLASS_ID_FISH_TANK}, {POSX, 500}, {POSY, 500}});
		ASSERT_NE(tank, nullptr);
		w.world.Step();
		if (c.kind >= 0)
			tank->AddAttacker(hero, 1, c.kind);
		w.world.Step();
		EXPECT_EQ(tank->m_bBroken, c.breaks) << c.how;
		EXPECT_EQ(Game::GetGameAchievement(0, CFishTank::ACHIEVEMENT), c.breaks) << c.how;
		EXPECT_EQ(w.world.Sounds().Count("SFX/GLASS3"), c.breaks ? 1 : 0) << c.how;
		w.world.Step(3);
		EXPECT_EQ(w.world.Sounds().Count("SFX/GLASS3"), c.breaks ? 1 : 0) << "breaks once: " << c.how;
	}
}

TEST(ElectricActors, FanButtonFlipsOnce)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	auto* button = world.Place<CElectSwitch>({{CLASS_ID, CElectSwitch::CLASS_ID_SWITCH}, {POSX, 500}, {POSY, 500},
		{FLAGS, 1}, {FAN_BUTTON_OPEN, 0}});
	ASSERT_NE(button, nullptr);
	world.Step();
	EXPECT_EQ(button->m_anim, CElectSwitch::ANIM_OFF);
	EXPECT_FALSE(button->m_bFaceRight); // bit 0 set faces it left
	EXPECT_EQ(button->m_autoAimMask, 1u);
	button->ActivateByTrigger();
	EXPECT_TRUE(button->m_bOn);
	EXPECT_EQ(button->m_anim, CElectSwitch::ANIM_SWITCH_ON);
	button->ActivateByTrigger();
	EXPECT_TRUE(button->m_bOn);
	EXPECT_EQ(button->m_anim, CElectSwitch::ANIM_SWITCH_ON);
	button->Activate(); // the latch stays
	button->ActivateByTrigger();
	EXPECT_EQ(button->m_anim, CElectSwitch::ANIM_ON);

}

TEST(ElectricActors, LightningArcsDifferAndANegativeAngleDrawsThemUnturned)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	world.ScriptRandom({1, 3});
	auto* a = world.Place<CElectLightening>({{CLASS_ID, CElectLightening::CLASS_ID_LIGHTENING}, {POSX, 300}, {POSY, 500},
		{ELECT_LIGHTENING_ANGLE, -5}});
	auto* b = world.Place<CElectLightening>({{CLASS_ID, CElectLightening::CLASS_ID_LIGHTENING}, {POSX, 600}, {POSY, 500},
		{ELECT_LIGHTENING_ANGLE, 90}});
	ASSERT_TRUE(a && b);
	world.AddHero(100, 500);
	world.Step();
	ASSERT_TRUE(a->m_bActive && b->m_bActive);
	EXPECT_NE(a->m_anim, b->m_anim);
	EXPECT_FLOAT_EQ(a->m_fAngle, 0.0f);
	EXPECT_NEAR(b->m_fAngle, 1.5708f, 1e-4f);
}

TEST(ElectricActors, DiskPlatformRecordFailsTheLevelsLoading)
{
	ElectricWorld e;
	ActorWorld& world = e.world;
	world.WriteClassSprite(CSoftwareDiskPlatform::CLASS_ID_DISK, OneFrameAnims(1));
	const std::vector<short> record =
		ActorWorld::Record({{CLASS_ID, CSoftwareDiskPlatform::CLASS_ID_DISK}, {POSX, 500}, {POSY, 500}});
	EXPECT_FALSE(world.Level().LoadActor(record.data()));
}

// ---------------------------------------------------------------------------------------------
// Electric bee

namespace
{

struct BeeWorld
{
	BeeWorld()
	{
		e.world.WriteClassSprite(CElectBee::CLASS_ID_ELECT_BEE, OneFrameAnims(8));
		CElectBee::ELECTBEE_TARGET_OFFSET_X = 80.0f;
		CElectBee::ELECTBEE_TARGET_OFFSET_Y = -150.0f;
		CElectBee::ELECTBEE_READY_DISTANCE = 300.0f;
		CElectBee::ELECTBEE_RANGE_X = 500.0f;
		CElectBee::ELECTBEE_RANGE_Y = 1000.0f;
	}
	CElectBee* Bee(int x, int y)
	{
		return e.world.Place<CElectBee>({{CLASS_ID, CElectBee::CLASS_ID_ELECT_BEE}, {POSX, x}, {POSY, y}});
	}

	ElectricWorld e;
};

int VisibleDebris(const CElectBee& bee)
{
	int n = 0;
	for (const CAttachActor* piece : bee.m_pDropObjects)
		if (piece && piece->m_visible)
			++n;
	return n;
}

} // namespace

TEST(ElectricActors, BeeWakesWithinItsTruncatedReach)
{
	BeeWorld w;
	FakeHero* hero = w.e.world.AddHero(0, 500);
	CElectBee* bee = w.Bee(500, 500);
	ASSERT_NE(bee, nullptr);
	struct Case
	{
		float dx, dy;
		bool wakes;
	};
	const Case cases[] = {{500.0f, 0.0f, true}, {500.9f, 0.0f, true}, {501.0f, 0.0f, false}, {-500.5f, 0.0f, true},
		{0.0f, 1000.9f, true}, {0.0f, -1001.0f, false}};
	for (const Case& c : cases)
	{
		hero->SetPosition(500.0f + c.dx, 500.0f + c.dy, 0.0f);
		bee->m_pBoundActor = nullptr;
		EXPECT_EQ(!bee->CheckIdle(), c.wakes) << c.dx << " " << c.dy;
		EXPECT_EQ(bee->m_pBoundActor == hero, c.wakes);
	}
}

// A bee with no hero in reach bobs on the spot: 180 px/s down, then up, turning every 300 ms.
TEST(ElectricActors, AnIdleBeeBobsUpAndDownOnTheSpot)
{
	BeeWorld w;
	w.e.world.AddHero(2000, 500);
	CElectBee* bee = w.Bee(500, 300);
	w.e.world.Step();
	ASSERT_EQ(bee->GetCurrentState(), CElectBeeStateIdle::GetSingletonPtr());
	EXPECT_TRUE(bee->IsFace2Right()) << "it faces the hero";
	EXPECT_FLOAT_EQ(bee->GetV().Y, CElectBee::ELECTBEE_FLAP_SPEED);
	int turns = 0;
	float low = bee->m_posY, high = bee->m_posY;
	for (int i = 0; i < 80; ++i) // 1280 ms: turns after 304, 608, 912 and 1216 ms
	{
		const float before = bee->GetV().Y;
		w.e.world.Step();
		turns += bee->GetV().Y != before ? 1 : 0;
		EXPECT_FLOAT_EQ(std::fabs(bee->GetV().Y), CElectBee::ELECTBEE_FLAP_SPEED);
		low = std::min(low, bee->m_posY);
		high = std::max(high, bee->m_posY);
	}
	EXPECT_EQ(turns, 4);
	EXPECT_LE(high - low, CElectBee::ELECTBEE_FLAP_SPEED * 0.32f);
	EXPECT_EQ(bee->GetCurrentState(), CElectBeeStateIdle::GetSingletonPtr());
}

TEST(ElectricActors, BeeBurstsCycleThroughItsSixteenDebrisObjects)
{
	BeeWorld w;
	w.e.world.AddHero(2000, 500);
	CElectBee* bee = w.Bee(500, 500);
	w.e.world.Step();
	ASSERT_TRUE(bee->m_bActive);
	EXPECT_EQ(VisibleDebris(*bee), 0);
	const int expectedStart[] = {0, 8, 0};
	for (int burst = 0; burst < 3; ++burst)
	{
		EXPECT_EQ(bee->m_nDropIndex == 16 ? 0 : bee->m_nDropIndex, expectedStart[burst]);
		bee->DropObjects();
		for (int i = expectedStart[burst]; i < expectedStart[burst] + 8; ++i)
		{
			CAttachActor* piece = bee->m_pDropObjects[i];
			EXPECT_TRUE(piece->m_visible);
			const float ox = piece->m_posX - bee->m_posX, oy = piece->m_posY - bee->m_posY;
			EXPECT_LE(std::fabs(ox), 50.0f);
			EXPECT_LE(std::fabs(oy), 50.0f);
			EXPECT_EQ(piece->GetV().X > 0.0f, ox > 0.0f) << "flies away from the bee";
			EXPECT_GE(std::fabs(piece->GetV().X), 100.0f);
			EXPECT_FLOAT_EQ(piece->GetA().Y, 1500.0f);
		}
	}
	EXPECT_EQ(bee->m_nDropIndex, 8);
}

// The bee's life, frame by frame: it wakes, chases to the ready point above the hero, waits, then
// hovers; two hits hurt it (bursts 0-7 and 8-15); the third kills it, and it is gone once its
// debris has fallen out of the view.
TEST(ElectricActors, BeeChasesWaitsIsHurtAndDies)
{
	BeeWorld w;
	ActorWorld& world = w.e.world;
	world.SetCamera(700, 400);
	FakeHero* hero = world.AddHero(700, 500);
	CElectBee* bee = w.Bee(1100, 200);
	ASSERT_NE(bee, nullptr);
	bee->m_maxHP = 3;
	mwtest::FrameLog log(world, {{CElectBeeStateIdle::GetSingletonPtr(), "idle"}, {CElectBeeStateChase::GetSingletonPtr(), "chase"},
		{CElectBeeStateWait::GetSingletonPtr(), "wait"}, {CElectBeeStatePrepare::GetSingletonPtr(), "prepare"},
		{CElectBeeStateFlyDown::GetSingletonPtr(), "flydown"}, {CElectBeeStateAttack::GetSingletonPtr(), "attack"},
		{CElectBeeStateFlyUp::GetSingletonPtr(), "flyup"}, {CElectBeeStateHurt::GetSingletonPtr(), "hurt"},
		{CElectBeeStateDead::GetSingletonPtr(), "dead"}});
	std::vector<std::string> changes;
	std::string last;
	auto run = [&](int frames) {
		for (int i = 0; i < frames && !bee->m_bDisabled; ++i)
		{
			log.Step(bee, hero);
			const std::string& line = log.m_lines.back();
			const std::string state = line.substr(line.find(' ') + 1);
			if (state.substr(0, state.find(' ')) != last || state.find("SFX") != std::string::npos)
				changes.push_back(state);
			last = state.substr(0, state.find(' '));
		}
	};
	run(90);
	EXPECT_EQ(last, "prepare");
	EXPECT_TRUE(bee->CheckReady());
	EXPECT_LT(bee->m_posY, hero->m_posY - 100.0f);
	const irr::core::vector2d<float> hover(bee->m_posX, bee->m_posY);
	run(20);
	EXPECT_FLOAT_EQ(bee->m_posX, hover.X) << "a ready bee hovers without moving";
	for (int hit = 0; hit < 2; ++hit)
	{
		bee->AddAttacker(hero, 1, 0);
		run(1);
		EXPECT_EQ(last, "hurt");
		EXPECT_EQ(VisibleDebris(*bee), 8 * (hit + 1));
		run(40);
	}
	EXPECT_EQ(bee->GetHP(), 1);
	bee->AddAttacker(hero, 1, 1);
	run(1);
	EXPECT_EQ(last, "dead");
	EXPECT_TRUE(world.Sounds().Played("SFX/SPLOCH"));
	// Gone as soon as its debris has fallen 600 px below the view's centre, before the 1500 ms
	// that end a death at the latest.
	int deadFrames = 0;
	for (; deadFrames < 200 && !bee->m_bDisabled; ++deadFrames)
		run(1);
	EXPECT_TRUE(bee->m_bDisabled);
	EXPECT_LT(deadFrames * 16, 1450) << deadFrames;
	// It wakes in its first update. After a hurt the knock-back has taken it off its ready point, so
	// it chases back and waits again; the disabled bee leaves play ("-").
	const std::vector<std::string> expected = {"chase", "wait", "prepare", "hurt", "chase", "wait", "prepare", "hurt",
		"chase", "wait", "prepare", "dead SFX/SPLOCH", "-"};
	std::vector<std::string> got;
	for (const std::string& c : changes)
		got.push_back(c.substr(0, c.find(" msg")));
	EXPECT_EQ(got, expected) << ::testing::PrintToString(log.m_lines);
}

TEST(ElectricActors, BeeHurtBeforeItsFirstChaseFliesUpAndAway)
{
	BeeWorld w;
	ActorWorld& world = w.e.world;
	FakeHero* hero = world.AddHero(2000, 500);
	CElectBee* bee = w.Bee(500, 300);
	world.Step();
	ASSERT_EQ(bee->GetCurrentState(), CElectBeeStateIdle::GetSingletonPtr());
	bee->AddAttacker(hero, 1, 0);
	world.Step();
	ASSERT_EQ(bee->GetCurrentState(), CElectBeeStateHurt::GetSingletonPtr());
	EXPECT_FALSE(bee->m_bChased);
	hero->SetPosition(700, 500, 0); // in reach when the hurt time is over
	world.Step(14);
	EXPECT_EQ(bee->GetCurrentState(), CElectBeeStateFlyUp::GetSingletonPtr());
	EXPECT_LT(bee->GetV().Y, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Laser camera

namespace
{

struct LaserWorld
{
	LaserWorld()
	{
		e.world.WriteClassSprite(CLaserCamera::CLASS_ID_LASER_CAMERA, OneFrameAnims(4, 1));
		e.world.WriteSprite(bundle::SpriteAsset{"data/2d/lv_elect/laser.bsprite", OneFrameAnims(3), {}});
	}
	CLaserCamera* Camera(int minAngle, int maxAngle, int orientation, int intermit, int scanTime = 160, int pause = 64)
	{
		return e.world.Place<CLaserCamera>({{CLASS_ID, CLaserCamera::CLASS_ID_LASER_CAMERA}, {POSX, 500}, {POSY, 100},
			{IDLE_TIME, pause}, {MAX_ANGEL, maxAngle}, {MIN_ANGEL, minAngle}, {SCAN_TIME, scanTime}, {LEFT_RANGE, -300},
			{RIGHT_RANGE, 300}, {IS_INTERMIT, intermit}, {SCAN_ORIENTATION, orientation}});
	}

	ElectricWorld e;
};

} // namespace

TEST(ElectricActors, LaserCameraSpanIncludesItsEdges)
{
	LaserWorld w;
	FakeHero* hero = w.e.world.AddHero(100, 500);
	CLaserCamera* cam = w.Camera(-30, 30, 2, 0);
	ASSERT_NE(cam, nullptr);
	w.e.world.Step(2);
	EXPECT_EQ(cam->GetCurrentState(), CLaserCameraStateIdle::GetSingletonPtr());
	for (const float x : {200.0f, 800.0f, 800.9f})
	{
		hero->SetPosition(x, 500, 0);
		w.e.world.Step();
		EXPECT_EQ(cam->GetCurrentState(), CLaserCameraStateAttack::GetSingletonPtr()) << x;
	}
	EXPECT_EQ(w.e.world.Sounds().Count("SFX/ELECTRICBUZZ"), 1);
	hero->SetPosition(801, 500, 0);
	w.e.world.Step();
	EXPECT_EQ(cam->GetCurrentState(), CLaserCameraStateIdle::GetSingletonPtr());
	EXPECT_FLOAT_EQ(cam->m_fCurAngle, -30.0f) << "leaving puts the angle back to the start";
	EXPECT_FALSE(cam->m_pLaser->m_visible);
	EXPECT_FALSE(w.e.world.Sounds().m_stopped.empty()) << "the buzz stops";
}

TEST(ElectricActors, LaserSweepPatternsFollowTheOrientation)
{
	struct Case
	{
		int orientation, intermit;
		bool up, down;    // whether the angle ever grows / shrinks by a sweep step
		bool beamAlwaysOn; // after the warm-up
	};
	const Case cases[] = {{0, 0, true, false, true}, {1, 0, false, true, true}, {2, 0, true, true, true}, {2, 1, true, true, false},
		{1, 1, false, true, false}};
	for (const Case& c : cases)
	{
		LaserWorld w;
		w.e.world.AddHero(500, 500);
		CLaserCamera* cam = w.Camera(-30, 30, c.orientation, c.intermit);
		ASSERT_NE(cam, nullptr);
		w.e.world.Step(6); // the warm-up of one tick is over
		ASSERT_EQ(cam->m_anim, CLaserCamera::ANIM_FIRING);
		bool grew = false, shrank = false, alwaysOn = true;
		float prev = cam->m_fCurAngle;
		for (int f = 0; f < 120; ++f)
		{
			w.e.world.Step();
			const float now = cam->m_fCurAngle;
			// A sweep step moves by at most 16 ms x 60/160 degrees per ms; larger jumps are snaps.
			if (now > prev && now - prev < 7.0f)
				grew = true;
			if (now < prev && prev - now < 7.0f)
				shrank = true;
			EXPECT_GE(now, -30.0f);
			EXPECT_LE(now, 30.0f);
			alwaysOn = alwaysOn && cam->m_pLaser->m_visible;
			prev = now;
		}
		EXPECT_EQ(grew, c.up) << c.orientation << "/" << c.intermit;
		EXPECT_EQ(shrank, c.down) << c.orientation << "/" << c.intermit;
		EXPECT_EQ(alwaysOn, c.beamAlwaysOn) << c.orientation << "/" << c.intermit;
	}
}

TEST(ElectricActors, LaserWithoutScanTimeStillPausesAndNeverDividesByZero)
{
	LaserWorld w;
	w.e.world.AddHero(500, 500);
	CLaserCamera* cam = w.Camera(10, 10, 2, 0, 0);
	ASSERT_NE(cam, nullptr);
	EXPECT_FLOAT_EQ(cam->m_fScanTime, 1.0f);
	w.e.world.Step(40);
	EXPECT_TRUE(std::isfinite(cam->m_fCurAngle));
	EXPECT_FLOAT_EQ(cam->m_fCurAngle, 10.0f);
}

// The beam ends on the ground it meets, or 30 px above a roller's top (the roller's box reaches
// from 34 px below its position for 200 px).
TEST(ElectricActors, LaserBeamIsStoppedByGroundBeforeTheHero)
{
	struct Case
	{
		bool roller;
		float heroY;
		bool hurt;
		float endY;
	};
	for (const Case c : {Case{false, 250.0f, true, 300.0f}, Case{false, 500.0f, false, 300.0f},
			 Case{true, 250.0f, true, 270.0f}, Case{true, 500.0f, false, 270.0f}})
	{
		SCOPED_TRACE(c.roller ? "roller" : "ground");
		LaserWorld w;
		if (c.roller)
		{
			w.e.world.WriteClassSprite(CRoller::CLASS_ID_ROLLER, OneFrameAnims(1));
			ASSERT_NE(w.e.world.Place<CRoller>({{CLASS_ID, CRoller::CLASS_ID_ROLLER}, {POSX, 300}, {POSY, 266},
						  {LEFT_END, 100}, {RIGHT_END, 300}}),
				nullptr);
		}
		else
			w.e.world.Ground(300, 300, 700, 320);
		FakeHero* hero = w.e.world.AddHero(500, c.heroY);
		CLaserCamera* cam = w.Camera(0, 0, 2, 0);
		ASSERT_NE(cam, nullptr);
		w.e.world.Step(12);
		ASSERT_EQ(cam->m_anim, CLaserCamera::ANIM_FIRING);
		EXPECT_NEAR(cam->m_vLaserEnd.Y, c.endY, 1.0f) << "the beam ends on the blocker";
		EXPECT_NEAR(cam->m_vLaserEnd.X, 500.0f, 1.0f);
		bool hurt = false;
		for (const AttackerInfo& a : hero->m_attacks)
			hurt = hurt || (a.m_pAttacker == cam && a.m_kind == CLaserCamera::BEAM_KIND);
		EXPECT_EQ(hurt, c.hurt) << c.heroY;
	}
}
