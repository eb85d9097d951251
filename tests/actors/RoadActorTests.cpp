// The scrap city's and the underwater levels' families in the actor world: the dog's transition
// checks, hit-point bonuses and burst; the submarine's boarding, drive, bumps, clock and crash
// with the valve's charge; the garbage truck's phases, ricochets, shake and death.

#include "ActorWorld.h"
#include "FrameLog.h"
#include "HeroLevel.h"
#include "SavedValues.h"

#include "ActorFamily.h"
#include "BonusManager.h"
#include "CAttachActor.h"
#include "CDog.h"
#include "CEffect.h"
#include "CGarbageTruckBoss.h"
#include "CSubmarine.h"
#include "CWormStates.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameClock.h"
#include "IPhonePad.h"
#include "Keyboard.h"
#include "Physics.h"
#include <box2d/box2d.h>
#include "RoadActorAssets.h"
#include "UInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;
using mwtest::FrameLog;

namespace
{

// ------------------------------------------------------------------------------------------------
// Dog

const float kGroundY = 500.0f;

struct DogWorld
{
	ActorWorld world;
	FakeHero* hero = nullptr;
	CDog* dog = nullptr;

	explicit DogWorld(int leftEnd = 0, int rightEnd = 0, float dogX = 300.0f)
	{
		world.WriteClassSprite(13, bundle::MakeDogSprite());
		hero = world.AddHero(dogX + 1500.0f, kGroundY);
		world.Ground(0, 500, 4000, 600);
		dog = world.Place<CDog>({{CLASS_ID, 13}, {ID, 1}, {POSX, static_cast<int>(dogX)}, {POSY, 500}, {FRAME_ID, 0},
			{HP_ID, 30}, {LEFT_END, leftEnd}, {RIGHT_END, rightEnd}});
		world.SetCamera(dogX, 300.0f);
	}
};

TEST(Dog, WaitingChecksTable)
{
	enum Expect
	{
		WAIT,
		RUN,
		HOP,
		BITE,
		HURT
	};
	struct Case
	{
		const char* what;
		float dx, dy;
		bool hanging, invincible, hit, outOfRange;
		int draw;        // the scripted Math::Rand() value
		unsigned hurtAgoMs; // since the last hurt ended
		Expect expect;
	};
	const Case cases[] = {
		{"in run range", 300, 0, false, false, false, false, 1, 5000, RUN},
		{"too far in x", 600, 0, false, false, false, false, 1, 5000, WAIT},
		{"too far in y", 300, 600, false, false, false, false, 1, 5000, WAIT},
		{"rested too briefly", 300, 0, false, false, false, false, 1, 100, WAIT},
		{"close: two in three hop", 40, 0, false, false, false, false, 1, 5000, HOP},
		{"close: else run in range", 40, 0, false, false, false, false, 3, 5000, RUN},
		{"close: else hop out of range", 40, 0, false, false, false, true, 3, 5000, HOP},
		{"hanging and touching: bite", 0, 20, true, false, false, false, 1, 5000, BITE},
		{"hanging but invincible: no bite", 0, 20, true, true, false, false, 1, 5000, HOP},
		{"standing and touching: no bite", 0, 0, false, false, false, false, 1, 5000, HOP},
		{"hit beats everything", 0, 20, true, false, true, false, 1, 5000, HURT},
	};
	for (const Case& c : cases)
	{
		DogWorld w(0, c.outOfRange ? 50 : 0);
		ASSERT_NE(w.dog, nullptr);
		w.world.Step(40); // the clock passes the 500 ms rest of a dog never hurt
		ASSERT_EQ(w.dog->GetCurrentState(), CDogWaiting::GetSingletonPtr()) << c.what;
		w.dog->m_uHurtEndTime = GameClockTime() - c.hurtAgoMs;
		w.dog->m_uBiteEndTime = GameClockTime() - 5000; // the bite has cooled down
		if (c.outOfRange)
		{
			w.dog->m_fHomeX = w.dog->m_posX - 100.0f; // beyond its right end, facing +x
			w.dog->SetFace2(false, true);
		}
		w.hero->SetPosition(w.dog->m_posX + c.dx, w.dog->m_posY - c.dy, 0.0f);
		w.hero->m_hanging = c.hanging;
		w.hero->m_invincibleTime = c.invincible ? 1.0f : 0.0f;
		if (c.hit)
			w.dog->AddAttacker(w.hero, 5, 0);
		w.world.ScriptRandom({c.draw});
		w.world.Step();
		CState* expected[] = {CDogWaiting::GetSingletonPtr(), CDogRunning::GetSingletonPtr(),
			CDogHopping::GetSingletonPtr(), CDogBiting::GetSingletonPtr(), CDogHurt::GetSingletonPtr()};
		EXPECT_EQ(w.dog->GetCurrentState(), expected[c.expect]) << c.what;
		if (c.expect == BITE)
		{
			ASSERT_EQ(w.hero->m_attacks.size(), 1u);
			EXPECT_EQ(w.hero->m_attacks[0].m_kind, 4);
			EXPECT_FLOAT_EQ(w.dog->m_posX, w.hero->m_posX); // it jumps at the hanging hero
		}
	}
}

// A hanging hero touching the dog is bitten again only 2000 ms after the last bite ended.
TEST(Dog, BiteCoolsDownForTwoSeconds)
{
	const struct
	{
		unsigned agoMs;
		bool bites;
	} cases[] = {{300, false}, {1500, false}, {1999, false}, {2000, true}, {5000, true}};
	for (const auto& c : cases)
	{
		DogWorld w;
		w.world.Step(40);
		w.hero->SetPosition(w.dog->m_posX, w.dog->m_posY - 20.0f, 0.0f);
		w.hero->m_hanging = true;
		w.dog->m_uBiteEndTime = GameClockTime() - c.agoMs;
		EXPECT_EQ(w.dog->IfChangeToBite(), c.bites) << c.agoMs;
	}
}

TEST(Dog, RangeEndsAndRunningStops)
{
	struct Case
	{
		int left, right;
		bool faceRight;
		float offset; // dog x - home
		bool out;
	};
	const Case cases[] = {
		{0, 0, false, 5000, false},   // 0 leaves both sides unlimited
		{0, 200, false, 201, true},   // facing +x: the right reach
		{0, 200, false, 200, false},
		{100, 0, false, -101, true},  // facing +x without a right end: the left reach is tested
		{-1, 0, true, 0.5f, true},    // -1 is a reach of -1 px, not "unlimited"
		{300, 300, true, -299, false},
	};
	DogWorld w;
	for (const Case& c : cases)
	{
		w.dog->m_nLeftEnd = static_cast<irr::s16>(c.left);
		w.dog->m_nRightEnd = static_cast<irr::s16>(c.right);
		w.dog->m_fHomeX = 1000.0f;
		w.dog->m_posX = 1000.0f + c.offset;
		w.dog->m_bFaceRight = c.faceRight;
		EXPECT_EQ(w.dog->IfOutOfRegion(), c.out) << c.left << " " << c.right << " " << c.offset;
	}
}

TEST(Dog, RunningDogChasesHurtsOnContactAndWaitsWithoutHeroes)
{
	DogWorld w;
	w.world.Step(40);
	w.hero->SetPosition(w.dog->m_posX + 200.0f, kGroundY, 0.0f);
	w.world.ScriptRandom({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
	w.world.Step();
	ASSERT_EQ(w.dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/LASSIE"));
	EXPECT_GT(w.dog->GetV().X, 0.0f);
	EXPECT_FALSE(w.dog->IsFace2Right()); // the dog's facing flag is clear toward greater x
	// Contact while running hurts with the hop's attack kind, unless the hero is invincible.
	w.hero->m_invincibleTime = 1.0f;
	w.hero->SetPosition(w.dog->m_posX + 60.0f, kGroundY, 0.0f);
	w.world.Step(2);
	EXPECT_TRUE(w.hero->m_attacks.empty());
	// A hero right above the dog at a stride: the stride stands still.
	w.hero->m_invincibleTime = 0.0f;
	w.dog->SetAnimation(CDog::ANIM_RUN, 1, true);
	w.dog->m_aframe = 5;
	w.hero->SetPosition(w.dog->m_posX, kGroundY - 600.0f, 0.0f); // beyond hop range
	w.world.Step();
	EXPECT_EQ(w.dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
	EXPECT_FLOAT_EQ(w.dog->GetV().X, 0.0f);
	// Without a hero near it in either axis the running dog waits.
	w.hero->SetPosition(w.dog->m_posX + 3000.0f, kGroundY - 3000.0f, 0.0f);
	w.world.Step();
	EXPECT_EQ(w.dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
}

TEST(Dog, HitPointBonusesTable)
{
	struct Case
	{
		int dogHP, heroHP, left;
		bool heroAttacker;
		int bonuses;
	};
	// The dog's max HP is 40; the hero's 100.
	const Case cases[] = {
		{20, 50, 3, true, 1},  // at half or more: one, when the hero misses HP
		{20, 100, 3, true, 0}, // ... and none at his full HP
		{15, 50, 1, true, 0},  // between a quarter and a half: the last one is kept
		{15, 50, 2, true, 1},
		{5, 91, 3, true, 3},   // below a quarter: a quarter of his missing 9 HP, rounded up
		{5, 91, 2, true, 2},   // ... at most what is left
		{5, 99, 3, true, 1},
		{5, 50, 0, true, 0},   // none left
		{5, 50, 3, false, 0},  // another actor's hit brings no bonus
	};
	DogWorld w;
	w.world.PushEffect(CEffect::EFFECT_DOG_HP_BONUS);
	CActor other;
	for (const Case& c : cases)
	{
		w.dog->m_maxHP = 40;
		w.dog->m_HP = c.dogHP;
		w.dog->m_nHPBonusLeft = c.left;
		w.hero->m_maxHP = 100;
		w.hero->m_HP = c.heroHP;
		w.dog->ThrowHPBonuses(c.heroAttacker ? static_cast<CActor*>(w.hero) : &other);
		EXPECT_EQ(c.left - w.dog->m_nHPBonusLeft, c.bonuses) << c.dogHP << " " << c.heroHP << " " << c.left;
	}
}

TEST(Dog, TheBurstFallsOutOfTheWorldThenTheDogIsGoneUntilAReset)
{
	DogWorld w;
	w.world.Step(2);
	w.hero->SetPosition(w.dog->m_posX + 1200.0f, kGroundY, 0.0f);
	w.dog->AddAttacker(w.hero, 100, 1);
	// Eleven pieces, two draws each (x, then y): all thrown left at 500 px/s and not upward.
	w.world.ScriptRandom({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
	w.world.Step();
	ASSERT_EQ(w.dog->GetCurrentState(), CDogHurt::GetSingletonPtr());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/DOGGYCRY"));
	w.world.Step();
	ASSERT_EQ(w.dog->GetCurrentState(), CDogToDie::GetSingletonPtr());
	EXPECT_FALSE(w.dog->m_visible);
	ASSERT_TRUE(w.dog->m_apPieceA[0]->m_visible);
	EXPECT_FLOAT_EQ(w.dog->m_avPieceVelB[6].X, -500.0f);
	// From y 500 with 1000 px/s² the pieces need two seconds to reach y 2500: 125 frames.
	int frames = 0;
	while (!w.dog->m_bDisabled && frames < 400)
	{
		EXPECT_TRUE(w.dog->m_bActive); // the flying pieces keep it awake
		w.world.Step();
		++frames;
	}
	EXPECT_NEAR(frames, 125, 2);
	EXPECT_FALSE(w.dog->m_apPieceB[0]->m_visible);
	w.world.Step();
	EXPECT_FALSE(w.dog->m_bActive);
	const int bonusesLeft = w.dog->m_nHPBonusLeft;
	w.dog->Reset();
	EXPECT_FALSE(w.dog->m_bDisabled);
	EXPECT_EQ(w.dog->m_nHPBonusLeft, bonusesLeft);
	w.world.Step();
	EXPECT_TRUE(w.dog->m_bActive);
	EXPECT_EQ(w.dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
}

// The real hero on a hanging line above a dog: while he hangs the dog bites him (and its contact
// leaves him alone); while he fires from the line he is no longer in his hang state, so the dog
// does not bite and its hop hurts him by contact instead.
TEST(Dog, BitesTheHeroHangingFromALineButNotFiringFromIt)
{
	for (bool firing : {false, true})
	{
		SCOPED_TRACE(firing ? "firing from the line" : "hanging");
		mwtest::HeroLevel level;
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		ASSERT_TRUE(level.StepUntil(CWormStateWait::GetSingletonPtr()));
		const int lineY = 484 - CWorm::WORM_KEY_POINT_Y_OFFSET_SLOPE - 60;
		level.world.Line(4, {{100, lineY}, {700, lineY}});
		level.keys.PressKey(mwtest::pad::JUMP);
		level.world.Step(3);
		level.keys.ReleaseKey(mwtest::pad::JUMP);
		ASSERT_TRUE(level.StepUntil(CWormStateHang::GetSingletonPtr(), 200));
		level.world.Step(130); // the game clock past 2 s: the first bite is not held back
		ASSERT_EQ(worm->GetCurrentState(), CWormStateHang::GetSingletonPtr());
		worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 1000;
		worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = 0;
		if (firing)
		{
			level.keys.PressKey(mwtest::pad::SHOOT);
			level.world.Step(2);
			ASSERT_EQ(worm->GetCurrentState(), CWormStateShoot::GetSingletonPtr());
			ASSERT_TRUE(worm->IsHanging()) << "the shoot state keeps the hand on the line";
		}

		// A ledge under the hero for the dog, so that its box reaches up into his.
		const int ledge = worm->GetActorColBoxInWorld().LowerRightCorner.Y + 20;
		const int x = static_cast<int>(worm->m_posX);
		level.world.Ground(x - 200, ledge, x + 200, ledge + 20);
		level.world.WriteClassSprite(13, bundle::MakeDogSprite());
		level.world.ScriptRandom({1}); // two in three: a waiting dog hops at a close hero
		CDog* dog = level.world.Place<CDog>({{CLASS_ID, 13}, {ID, 1}, {POSX, x}, {POSY, ledge}, {FRAME_ID, 0},
			{HP_ID, 30}, {LEFT_END, 0}, {RIGHT_END, 0}});
		ASSERT_NE(dog, nullptr);
		level.world.Step();
		ASSERT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
		ASSERT_FALSE(worm->m_invincible > 0.0f);
		ASSERT_TRUE(dog->IfTouchHero(0));
		EXPECT_EQ(dog->CanBiteHero(), !firing);
		EXPECT_EQ(dog->IfHopHurtHero(0), firing);
		level.world.Step();
		if (!firing)
		{
			EXPECT_EQ(dog->GetCurrentState(), CDogBiting::GetSingletonPtr());
			EXPECT_TRUE(level.world.Sounds().Played("SFX/RINTINTN"));
			continue;
		}
		EXPECT_EQ(dog->GetCurrentState(), CDogHopping::GetSingletonPtr());
		EXPECT_FALSE(level.world.Sounds().Played("SFX/RINTINTN"));
		level.world.Step(2);
		EXPECT_GT(worm->m_invincible, 0.0f) << "the hop's contact hurt him: he blinks";
	}
}

// ------------------------------------------------------------------------------------------------
// Submarine and valve

struct SubmarineWorld
{
	ActorWorld world;
	mwtest::SavedValues saved;
	FakeHero* hero = nullptr;
	CSubmarine* sub = nullptr;
	bool jumping = true;
	int replies = 0;

	SubmarineWorld(float x = 400.0f, float y = 300.0f)
	{
		saved.Keep(CSubmarine::SUBMARINE_ENGINE_ACC).Keep(CSubmarine::SUBMARINE_WATER_ACC)
			.Keep(CSubmarine::SUBMARINE_ENGINE_ANGLE_INC).Keep(CSubmarine::SUBMARINE_SPEED_MAX)
			.Keep(CSubmarine::SUBMARINE_START_TICKER).Keep(CSubmarine::SUBMARINE_MAX_TICKER)
			.Keep(CSubmarine::SUBMARINE_CHARGE_MULTIPLIER).Keep(CSubmarine::SUBMARINE_CHARGE_END_SPEED_X)
			.Keep(CSubmarine::SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE).Keep(CSubmarine::SUBMARINE_COLLISION_DAMAGE);
		CSubmarine::SUBMARINE_ENGINE_ACC = 600.0f;
		CSubmarine::SUBMARINE_WATER_ACC = 200.0f;
		CSubmarine::SUBMARINE_ENGINE_ANGLE_INC = 180.0f;
		CSubmarine::SUBMARINE_SPEED_MAX = 400.0f;
		CSubmarine::SUBMARINE_START_TICKER = 30000.0f;
		CSubmarine::SUBMARINE_MAX_TICKER = 60000.0f;
		CSubmarine::SUBMARINE_CHARGE_MULTIPLIER = 10.0f;
		CSubmarine::SUBMARINE_CHARGE_END_SPEED_X = 200.0f;
		CSubmarine::SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = 250.0f;
		CSubmarine::SUBMARINE_COLLISION_DAMAGE = 10;
		world.WriteClassSprite(50, bundle::MakeSubmarineSprite());
		bundle::SpriteAsset jet = bundle::MakeSubmarineJetSprite();
		jet.sprite.images.clear();
		jet.images.clear();
		world.WriteSprite(jet);
		world.WriteClassSprite(59, bundle::MakeValveSprite());
		world.Keys();
		hero = world.AddHero(x, y);
		// The hero's side of boarding as his stand-on-vehicle state plays it: while jumping he
		// accepts an invitation from an available submarine and replies.
		hero->m_script = [this](FakeHero& h) {
			MZ_MESSAGE_PACK* invite = h.m_messages.GetMsg(0, CSubmarine::TAG, CSubmarine::MSG_INVITE);
			CSubmarine* vehicle = invite ? static_cast<CSubmarine*>(static_cast<CActor*>(invite->m_object)) : nullptr;
			if (vehicle && jumping && vehicle->IsAvaliable() && !h.m_pBoundActor)
			{
				h.m_pBoundActor = vehicle;
				MZ_MESSAGE_PACK reply(MZ_TAG_HERO, CSubmarine::MSG_INVITE, 0, 0, &h);
				vehicle->ReceiveMsg(reply);
				++replies;
			}
			if (h.m_messages.GetMsg(0, CSubmarine::TAG, CSubmarine::MSG_RELEASE))
				h.m_pBoundActor = nullptr;
		};
		sub = world.Place<CSubmarine>({{CLASS_ID, 50}, {ID, 5}, {POSX, static_cast<int>(x)}, {POSY, static_cast<int>(y)},
			{FRAME_ID, 0}});
		world.SetCamera(x, y);
		world.Level().m_huds.push_back(std::make_unique<UInterface>(0));
	}

	//! The submarines whose air the first HUD counts down.
	std::vector<CSubmarine*> Ticking()
	{
		const irr::core::array<CSubmarine*>& shown = world.Level().m_huds[0]->m_submarines;
		return std::vector<CSubmarine*>(shown.const_pointer(), shown.const_pointer() + shown.size());
	}

	void Board()
	{
		world.Step(3);
		ASSERT_EQ(sub->GetCurrentState(), CSubmarineStateMove::GetSingletonPtr());
	}

	void ExitTrigger()
	{
		MZ_MESSAGE_PACK exit(CSubmarine::VEHICLE_EXIT_TAG, 1024, 0, 0, nullptr);
		sub->ReceiveMsg(exit);
	}
};

const std::map<CState*, std::string> kSubmarineStates = {{CSubmarineStateInit::GetSingletonPtr(), "Init"},
	{CSubmarineStateWait::GetSingletonPtr(), "Wait"}, {CSubmarineStateMove::GetSingletonPtr(), "Move"},
	{CSubmarineStateDead::GetSingletonPtr(), "Dead"}};

TEST(Submarine, BoardingDrivingAndLeavingFrameByFrame)
{
	SubmarineWorld w;
	ASSERT_NE(w.sub, nullptr);
	FrameLog log(w.world, kSubmarineStates);
	w.jumping = false;
	log.Step(w.sub, w.hero); // wakes: Init, then Wait, which invites the touching hero
	log.Step(w.sub, w.hero); // he is not jumping: no reply, another invitation
	w.jumping = true;
	log.Step(w.sub, w.hero); // he replies; the submarine takes him in its update
	log.Step(w.sub, w.hero); // the submarine takes him in its update
	log.Step(w.sub, w.hero); // all heroes aboard: the drive starts
	EXPECT_TRUE(w.sub->m_bUsed);
	w.world.Keys().PressKey(PAD_KEY_JUMP);
	log.Step(w.sub, w.hero); // thrust straight up
	EXPECT_TRUE(w.sub->m_bEngineFlame);
	EXPECT_LT(w.sub->GetV().Y, 0.0f);
	EXPECT_GT(w.hero->m_adjustedByVehicle, 0);
	EXPECT_FLOAT_EQ(w.hero->m_posY, w.sub->m_posY); // he rides along
	w.world.Keys().ReleaseKey(PAD_KEY_JUMP);
	w.ExitTrigger();
	log.Step(w.sub, w.hero); // the vehicle exit: everyone out alive
	log.Step(w.sub, w.hero); // and no invitation any more
	// The submarine updates before the hero: he sees each invitation in the frame it is sent.
	const std::vector<std::string> expected = {
		"1 Wait msg1024/0",
		"2 Wait msg1024/0",
		"3 Wait msg1024/0",
		"4 Wait",
		"5 Move SFX/SONAR",
		"6 Move",
		"7 Wait msg2048/0",
		"8 Wait",
	};
	EXPECT_EQ(log.m_lines, expected);
	EXPECT_EQ(w.replies, 1);
	EXPECT_EQ(w.sub->GetTargetWormCount(), 0);
	// A driven submarine takes nobody again until a level reset.
	w.world.Step(5);
	EXPECT_EQ(w.replies, 1);
	EXPECT_TRUE(w.sub->m_bActive);
}

TEST(Submarine, WaitsForEveryHeroInPlayButNotForOneWhoIsGameOver)
{
	SubmarineWorld w;
	FakeHero* second = w.world.AddHero(2000.0f, 300.0f);
	w.world.Step(4);
	EXPECT_EQ(w.sub->GetCurrentState(), CSubmarineStateWait::GetSingletonPtr()); // one aboard, one to come
	EXPECT_EQ(w.sub->GetTargetWormCount(), 1);
	second->m_bActive = false;
	second->m_lives = 0;
	w.world.Step();
	EXPECT_EQ(w.sub->GetCurrentState(), CSubmarineStateMove::GetSingletonPtr());
}

TEST(Submarine, EngineAngleWrapsAndTheClockShowsWholeSecondsRoundedUp)
{
	CSubmarine sub;
	const std::pair<float, float> angles[] = {{-3.0f, 357.0f}, {363.0f, 3.0f}, {360.0f, 360.0f}, {0.0f, 0.0f}, {90.0f, 90.0f}};
	for (const auto& a : angles)
	{
		sub.SetEngineAngle(a.first);
		EXPECT_FLOAT_EQ(sub.GetEngineAngle(), a.second) << a.first;
	}
	const std::pair<float, int> clock[] = {{1001.0f, 2}, {1000.5f, 1}, {1.0f, 1}, {0.5f, 0}, {0.0f, 0}, {-5.0f, 0}};
	for (const auto& c : clock)
	{
		sub.m_fTicker = c.first;
		EXPECT_EQ(sub.GetRemainingTimeInt(), c.second) << c.first;
	}
}

TEST(Submarine, SteeringTurnsLeftFirstAndDragStopsWithoutReversing)
{
	SubmarineWorld w;
	w.Board();
	w.world.Keys().PressKey(PAD_KEY_LEFT);
	w.world.Keys().PressKey(PAD_KEY_RIGHT);
	w.world.Step();
	EXPECT_NEAR(w.sub->GetEngineAngle(), 360.0f - 16.0f * 180.0f / 1000.0f, 1e-3f);
	w.world.Keys().ReleaseAllKeys();
	w.sub->SetV(2.0f, 0.0f); // one frame of drag (3.2 px/s) is more than the speed
	w.world.Step();
	EXPECT_FLOAT_EQ(w.sub->GetV().X, 0.0f);
	EXPECT_FLOAT_EQ(w.sub->GetA().X, 0.0f);
}

// The engines push along their angle (0 up, growing clockwise) and the camera looks ahead of the
// drive, lifted 70 px.
TEST(Submarine, ThrustFollowsTheEngineAngleAndTheCameraLeadsTheDrive)
{
	struct Case
	{
		float angle;
		float ax, ay; // the thrust's acceleration from rest
	};
	const Case cases[] = {{0.0f, 0.0f, -600.0f}, {90.0f, 600.0f, 0.0f}, {180.0f, 0.0f, 600.0f}, {270.0f, -600.0f, 0.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.angle);
		SubmarineWorld w;
		w.Board();
		w.sub->SetV(0.0f, 0.0f);
		w.sub->SetEngineAngle(c.angle);
		w.world.Keys().PressKey(PAD_KEY_SHOOT);
		w.world.Step();
		EXPECT_NEAR(w.sub->GetA().X, c.ax, 0.01f);
		EXPECT_NEAR(w.sub->GetA().Y, c.ay, 0.01f);
		const Camera& camera = w.world.Level().m_camera;
		EXPECT_FLOAT_EQ(camera.m_targetOffsetX, w.sub->GetV().X * 0.05f);
		EXPECT_FLOAT_EQ(camera.m_targetOffsetY, w.sub->GetV().Y * 0.05f - 70.0f);
	}
}

// The driven submarine cannot leave the view: past an edge it is put back on it and a speed
// outward turns inward.
TEST(Submarine, TheViewsEdgesTurnTheDriveBack)
{
	struct Case
	{
		const char* edge;
		float dx, dy; // outward
	};
	for (const Case& c : {Case{"left", -1.0f, 0.0f}, Case{"right", 1.0f, 0.0f}, Case{"top", 0.0f, -1.0f}, Case{"bottom", 0.0f, 1.0f}})
	{
		SCOPED_TRACE(c.edge);
		SubmarineWorld w;
		w.Board();
		const irr::core::rect<float> view = w.world.Level().m_camera.GetCameraRect();
		const irr::core::rect<irr::s32> box = w.sub->GetActorColBox();
		float x = w.sub->m_posX, y = w.sub->m_posY;
		if (c.dx < 0.0f)
			x = view.UpperLeftCorner.X - box.UpperLeftCorner.X - 30.0f;
		if (c.dx > 0.0f)
			x = view.LowerRightCorner.X - box.LowerRightCorner.X + 30.0f;
		if (c.dy < 0.0f)
			y = view.UpperLeftCorner.Y - box.UpperLeftCorner.Y - 30.0f;
		if (c.dy > 0.0f)
			y = view.LowerRightCorner.Y - box.LowerRightCorner.Y + 30.0f;
		w.sub->SetPosition(x, y, 0.0f);
		w.sub->SetV(100.0f * c.dx, 100.0f * c.dy);
		w.world.Step();
		const irr::core::rect<float> now = w.world.Level().m_camera.GetCameraRect();
		// Back on the edge, then a frame of the reversed speed inward.
		EXPECT_LT(w.sub->GetV().X * c.dx + w.sub->GetV().Y * c.dy, 0.0f);
		EXPECT_GE(w.sub->m_posX + box.UpperLeftCorner.X, now.UpperLeftCorner.X - 0.01f);
		EXPECT_LE(w.sub->m_posX + box.LowerRightCorner.X, now.LowerRightCorner.X + 0.01f);
		EXPECT_GE(w.sub->m_posY + box.UpperLeftCorner.Y, now.UpperLeftCorner.Y - 0.01f);
		EXPECT_LE(w.sub->m_posY + box.LowerRightCorner.Y, now.LowerRightCorner.Y + 0.01f);
	}
}

TEST(Submarine, BumpsCostTheSameDamageAboveTheThresholdAndTheSoundFollowsTheirSize)
{
	struct Case
	{
		float speed;
		int hpLost;
		const char* sound;
	};
	// Head-on into a wall the speed change is twice the speed; the threshold is 250.
	const Case cases[] = {{125.0f, 0, nullptr}, {130.0f, 10, "SFX/GLASS1"}, {300.0f, 10, "SFX/GLASS2"}};
	for (const Case& c : cases)
	{
		SubmarineWorld w;
		w.Board();
		const int hp = w.sub->GetHP();
		auto glass = [&] { return w.world.Sounds().Count("SFX/GLASS1") + w.world.Sounds().Count("SFX/GLASS2"); };
		const int plays = glass();
		w.sub->SetV(c.speed, 0.0f);
		ContactPoint contact;
		contact.normal.set(-1.0f, 0.0f); // from the wall on the right toward the submarine
		contact.separation = -2.0f;
		const float x = w.sub->m_posX;
		w.sub->CheckCollision(nullptr, &contact);
		EXPECT_FLOAT_EQ(w.sub->GetV().X, -c.speed) << c.speed;
		EXPECT_FLOAT_EQ(w.sub->m_posX, x - 2.0f);
		EXPECT_EQ(hp - w.sub->GetHP(), c.hpLost) << c.speed;
		EXPECT_EQ(glass() - plays, c.sound ? 1 : 0) << c.speed;
		if (c.sound)
		{
			EXPECT_EQ(w.world.Sounds().m_plays.back().name, c.sound);
		}
	}
}

TEST(Submarine, ValveChargesUpToItsCapThenIsSpent)
{
	struct Case
	{
		int count;     // the valve record's cap in seconds
		float ticker;  // before docking
		float charged; // after the charge
	};
	const Case cases[] = {{-1, 59000.0f, 60000.0f}, {0, 59000.0f, 60000.0f}, {20, 5000.0f, 20000.0f}, {3, 5000.0f, 3000.0f}};
	for (const Case& c : cases)
	{
		SubmarineWorld w;
		CValve* valve = w.world.Place<CValve>({{CLASS_ID, 59}, {ID, 6}, {POSX, 400}, {POSY, 300}, {FRAME_ID, 0},
			{VALVE_MAX_CHARGE_COUNT, c.count}});
		ASSERT_NE(valve, nullptr);
		w.sub->m_fTicker = c.ticker;
		w.Board();
		int frames = 0;
		while (!valve->m_bDisabled && frames < 1000)
		{
			w.world.Step();
			++frames;
		}
		EXPECT_TRUE(valve->m_bDisabled) << c.count;
		EXPECT_NEAR(w.sub->m_fTicker, c.charged, 50.0f) << c.count; // less the frames since
		EXPECT_EQ(w.sub->m_pValve, nullptr);
		EXPECT_FALSE(valve->IsAvaliable());
		w.world.Step();
		EXPECT_FALSE(valve->m_bActive); // spent: the level lets it go though it is in view
		valve->Reset();
		EXPECT_FALSE(valve->m_bDisabled);
		EXPECT_EQ(valve->m_pBoundActor, nullptr);
	}
}

// Docking puts the centre of the submarine's attack box on the valve's charge point and holds it
// there while the clock charges; a full charge sends it off forward.
TEST(Submarine, DocksOnTheChargePointAndLeavesForward)
{
	SubmarineWorld w;
	CValve* valve = w.world.Place<CValve>({{CLASS_ID, 59}, {ID, 6}, {POSX, 430}, {POSY, 320}, {FRAME_ID, 0},
		{VALVE_MAX_CHARGE_COUNT, 20}});
	ASSERT_NE(valve, nullptr);
	w.sub->m_fTicker = 5000.0f;
	w.Board();
	int docked = 0;
	float leaving = 0.0f;
	for (int i = 0; i < 300 && leaving == 0.0f; ++i)
	{
		w.world.Step();
		if (w.sub->m_pValve)
		{
			++docked;
			const irr::core::rect<irr::s32> reach = w.sub->GetAttackBoxInWorld();
			EXPECT_NEAR(reach.getCenter().X, valve->GetChargePoint().X, 1.0f);
			EXPECT_NEAR(reach.getCenter().Y, valve->GetChargePoint().Y, 1.0f);
		}
		else if (docked)
			leaving = w.sub->GetV().X;
	}
	EXPECT_GT(docked, 50); // 15 s of charge at ten times the frame's time
	// The charge's end speed less one frame of drag.
	EXPECT_NEAR(leaving, 200.0f - 200.0f * 0.016f, 0.01f);
	EXPECT_FLOAT_EQ(w.sub->GetV().Y, 0.0f);
}

// A docked valve belongs to its submarine: another submarine's undock notice leaves it docked; its
// own frees it, and the valve has served.
TEST(Submarine, OnlyTheDockedSubmarinesUndockFreesTheValve)
{
	SubmarineWorld w;
	CValve* valve = w.world.Place<CValve>({{CLASS_ID, 59}, {ID, 6}, {POSX, 400}, {POSY, 300}, {FRAME_ID, 0}});
	CSubmarine* other = w.world.Place<CSubmarine>({{CLASS_ID, 50}, {ID, 7}, {POSX, 900}, {POSY, 300}, {FRAME_ID, 0}});
	ASSERT_TRUE(valve && other);
	w.world.Step();
	ASSERT_TRUE(valve->m_bActive);
	auto tell = [valve](CSubmarine* from, int kind) {
		MZ_MESSAGE_PACK pack(CSubmarine::TAG, kind, 0, 0, from);
		valve->ReceiveMsg(pack);
	};
	tell(w.sub, CSubmarine::MSG_DOCK);
	ASSERT_EQ(valve->m_pBoundActor, w.sub);
	tell(other, CSubmarine::MSG_DOCK);
	EXPECT_EQ(valve->m_pBoundActor, w.sub) << "taken: a second dock changes nothing";
	tell(other, CSubmarine::MSG_UNDOCK);
	EXPECT_EQ(valve->m_pBoundActor, w.sub) << "the other submarine's undock does not free it";
	EXPECT_FALSE(valve->m_bServed);
	tell(w.sub, CSubmarine::MSG_UNDOCK);
	EXPECT_EQ(valve->m_pBoundActor, nullptr);
	EXPECT_TRUE(valve->m_bServed);
}

TEST(Submarine, CrashKillsTheRidersAndRestartsTheLevelOnce)
{
	struct Case
	{
		bool timeOut;
		int param;
	};
	for (const Case c : {Case{true, CSubmarine::RELEASE_TIME_OUT}, Case{false, CSubmarine::RELEASE_HULL_BROKEN}})
	{
		SubmarineWorld w;
		w.Board();
		EXPECT_EQ(w.Ticking(), std::vector<CSubmarine*>{w.sub});
		EXPECT_FALSE(w.world.Level().m_bPlayerDying);
		if (c.timeOut)
			w.sub->m_fTicker = 0.0f; // 0 still drives; the next frame's time runs it below
		else
			w.sub->SetHP(0);
		w.world.Step();
		if (c.timeOut)
		{
			EXPECT_EQ(w.sub->GetCurrentState(), CSubmarineStateMove::GetSingletonPtr());
			w.world.Step();
		}
		ASSERT_EQ(w.sub->GetCurrentState(), CSubmarineStateDead::GetSingletonPtr());
		EXPECT_TRUE(w.world.Sounds().Played("SFX/CRASH2"));
		bool hidden = false, released = false;
		for (const MZ_MESSAGE_PACK& pack : w.hero->m_lastMessages)
			hidden |= pack.m_kind == CSubmarine::MSG_HIDE && pack.m_param1 == 1;
		for (int i = 0; i < 100 && !released; ++i)
		{
			w.world.Step();
			for (const MZ_MESSAGE_PACK& pack : w.hero->m_lastMessages)
			{
				hidden |= pack.m_kind == CSubmarine::MSG_HIDE;
				if (pack.m_kind == CSubmarine::MSG_RELEASE)
				{
					released = true;
					EXPECT_EQ(pack.m_param1, c.param);
				}
			}
		}
		EXPECT_TRUE(hidden);
		EXPECT_TRUE(released);
		w.world.Step(10);
		// The crash costs every hero a life: the level's death sequence restarts at the checkpoints.
		EXPECT_TRUE(w.Ticking().empty());
		EXPECT_TRUE(w.world.Level().m_bPlayerDying);
		EXPECT_TRUE(w.world.Level().m_bKeepProgress);
		w.sub->Reset();
		EXPECT_TRUE(w.sub->IsAvaliable());
		EXPECT_FLOAT_EQ(w.sub->m_fTicker, CSubmarine::SUBMARINE_START_TICKER);
	}
}

// ------------------------------------------------------------------------------------------------
// Garbage truck

struct TruckWorld
{
	ActorWorld world;
	mwtest::SavedValues saved;
	FakeHero* hero = nullptr;
	CGarbageTruckBoss* truck = nullptr;

	explicit TruckWorld(int difficulty = 1)
	{
		saved.Keep(Game::m_saveData[0]).Keep(Game::m_bShowTrophyGot).Keep(CGarbageTruckBoss::GARBAGE_BOSS_HP_MAX);
		Game::CreateSaveGameData(0); // a game in the slot, so achievements are kept
		Game::m_saveData[0].m_difficulty = difficulty;
		world.WriteClassSprite(24, bundle::MakeGarbageTruckSprite());
		world.PushEffect(CEffect::EFFECT_SHOOT);
		world.PushEffect(CEffect::EFFECT_DIE);
		world.WriteTextEffectSprite();
		hero = world.AddHero(0.0f, kGroundY);
		world.Ground(0, 500, 4000, 600);
		truck = world.Place<CGarbageTruckBoss>({{CLASS_ID, 24}, {ID, 100}, {POSX, 500}, {POSY, 500}, {FRAME_ID, 0},
			{LEFT_END, 300}, {RIGHT_END, 700}});
		world.SetCamera(500.0f, 300.0f);
		world.Step();
		EXPECT_FALSE(truck->m_bActive); // only the boss trigger wakes it
		world.Level().ActivateActor(truck, false);
		world.Step();
	}

	// The achievement's save may queue a save-error task; nobody runs the tasks here.
	~TruckWorld() { Game::ReleaseAllTasks(); }

	void Hit(int damage, int kind, float fromX)
	{
		hero->SetPosition(fromX, kGroundY, 0.0f);
		truck->AddAttacker(hero, damage, kind);
		world.Step();
	}
};

TEST(GarbageTruck, PhaseThresholdsScaleWithTheBaseHitPoints)
{
	TruckWorld w;
	struct Case
	{
		int base, maxHP;
		int stamp, jump, run;
	};
	const Case cases[] = {
		{100, 100, 80, 60, 30},
		{50, 100, 40, 30, 15}, // easy: after a shake the thresholds are fractions of the HP then
		{100, 0, 8000, 6000, 3000}, // no max HP: counted against 1 instead of dividing by zero
	};
	for (const Case& c : cases)
	{
		w.truck->m_nPhaseBaseHP = c.base;
		w.truck->m_maxHP = c.maxHP;
		EXPECT_EQ(w.truck->GetStampChangedHp(), c.stamp) << c.base << " " << c.maxHP;
		EXPECT_EQ(w.truck->GetJumpChangeHp(), c.jump);
		EXPECT_EQ(w.truck->GetRunChangeHp(), c.run);
	}
}

TEST(GarbageTruck, AmmunitionDropFallsBesideTheTruckForAHeroRunningLow)
{
	TruckWorld w;
	w.saved.Keep(CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED);
	CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED = 0;
	BonusManager* bonuses = w.world.Level().GetBonusManager();
	ASSERT_NE(bonuses, nullptr);
	ASSERT_EQ(bonuses->GetDynamicBonusCount(), 1);
	const int index = w.truck->m_nGunBonusIndex;
	EXPECT_EQ(bonuses->GetDynamicBonus(index).classId, BonusManager::BONUS_GUN);
	w.world.Step(5);
	EXPECT_EQ(bonuses->GetDynamicBonus(index).state, 0) << "a full gun needs no drop";

	w.hero->m_weaponInfo.m_remaining[1] = 99;
	w.world.Step();
	const stBonus& drop = bonuses->GetDynamicBonus(index);
	EXPECT_EQ(drop.state, 1);
	EXPECT_LT(drop.x, w.truck->m_posX) << "on the hero's side";
	const int groundY = static_cast<int>(w.truck->m_posY - BonusManager::m_colBox[BonusManager::BONUS_GUN].getHeight() - 20);
	EXPECT_LT(drop.y, groundY);
	int lastY = drop.y;
	for (int i = 0; i < 300 && CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED != 0; ++i)
	{
		w.world.Step();
		EXPECT_GE(drop.y, lastY);
		EXPECT_LE(drop.y, groundY) << "never below the ground";
		lastY = drop.y;
	}
	EXPECT_EQ(drop.y, groundY);
	EXPECT_EQ(CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED, 0);

	// A later activation hides the same record again: the truck never adds a second one.
	w.world.Level().InActivateActor(w.truck);
	w.world.Level().ActivateActor(w.truck, false);
	EXPECT_EQ(bonuses->GetDynamicBonusCount(), 1);
	EXPECT_EQ(w.truck->m_nGunBonusIndex, index);
	EXPECT_EQ(bonuses->GetDynamicBonus(index).state, 0);
}

TEST(GarbageTruck, PhasesRicochetAndDeathFrameByFrame)
{
	TruckWorld w;
	ASSERT_NE(w.truck, nullptr);
	const std::map<CState*, std::string> names = {{CGarbageTruckManIdle::GetSingletonPtr(), "Idle"},
		{CGarbageTruckManStamp::GetSingletonPtr(), "Stamp"}, {CGarbageTruckJump::GetSingletonPtr(), "Jump"},
		{CGarbageTruckRun::GetSingletonPtr(), "Run"}, {CGarbageTruckManShake::GetSingletonPtr(), "Shake"},
		{CGarbageTruckDie::GetSingletonPtr(), "Die"}};
	FrameLog log(w.world, names);
	ASSERT_EQ(w.truck->GetCurrentState(), CGarbageTruckManIdle::GetSingletonPtr());
	EXPECT_EQ(w.truck->GetHP(), 100);

	w.truck->AddAttacker(w.hero, 5, 0); // the first whip hit starts the stamp at any HP
	log.Step(w.truck);
	EXPECT_EQ(w.truck->GetHP(), 95);
	EXPECT_LT(w.truck->GetV().Y, 0.0f); // the whip makes it hop
	ASSERT_NE(w.truck->m_pAttachActor, nullptr);
	EXPECT_TRUE(w.truck->m_pAttachActor->m_bActive); // the trump falls
	EXPECT_EQ(w.truck->m_pAttachActor->GetCurrentState(), CGarbageTrumpState::GetSingletonPtr());
	w.truck->AddAttacker(w.hero, 35, 0); // to 60: the jump
	log.Step(w.truck);
	EXPECT_FALSE(w.truck->m_pAttachActor->m_bActive);
	for (int i = 0; i < 80 && w.truck->m_anim != CGarbageTruckBoss::ANIM_THROW; ++i)
		w.world.Step();
	ASSERT_EQ(w.truck->m_anim, CGarbageTruckBoss::ANIM_THROW);
	EXPECT_EQ(w.truck->m_pAttachActor->GetCurrentState(), CGarbageStithyState::GetSingletonPtr());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/SCOOTER2"));
	w.truck->AddAttacker(w.hero, 30, 0); // to 30: the run
	log.Step(w.truck);
	ASSERT_EQ(w.truck->GetCurrentState(), CGarbageTruckRun::GetSingletonPtr());
	// Running left (facing flag set) a bullet from the right, behind it, ricochets.
	w.truck->SetV(-CGarbageTruckBoss::TRUCK_RUN_SPEED, 0.0f);
	w.truck->SetFace2(true);
	w.truck->AddAttacker(w.hero, 10, 1);
	w.hero->SetPosition(w.truck->m_posX + 200.0f, kGroundY, 0.0f);
	log.Step(w.truck);
	EXPECT_EQ(w.truck->GetHP(), 30);
	EXPECT_TRUE(w.world.Sounds().Played("SFX/PYOONG"));
	w.hero->SetPosition(w.truck->m_posX - 200.0f, kGroundY, 0.0f);
	w.truck->SetFace2(true);
	w.truck->AddAttacker(w.hero, 10, 1); // from the front: damage
	log.Step(w.truck);
	EXPECT_EQ(w.truck->GetHP(), 20);
	w.truck->AddAttacker(w.hero, 20, 0);
	log.Step(w.truck);
	ASSERT_EQ(w.truck->GetCurrentState(), CGarbageTruckDie::GetSingletonPtr());
	EXPECT_TRUE(w.world.Sounds().Played("SFX/CRASH2"));
	EXPECT_FALSE(Game::GetGameAchievement(0, CGarbageTruckBoss::ACHIEVEMENT));
	for (int i = 0; i < 200 && w.truck->m_bActive; ++i)
		w.world.Step();
	EXPECT_TRUE(w.truck->m_bDisabled);
	EXPECT_FALSE(w.truck->m_bActive); // deactivated by the level, which leaves the death state
	EXPECT_TRUE(Game::GetGameAchievement(0, CGarbageTruckBoss::ACHIEVEMENT));
	EXPECT_TRUE(Game::m_bShowTrophyGot); // the trophy screen will end the level
	const std::vector<std::string> expected = {"3 Stamp", "4 Jump", log.m_lines[2], log.m_lines[3], log.m_lines[4],
		log.m_lines[5]};
	EXPECT_EQ(log.m_lines, expected);
	EXPECT_EQ(log.m_lines[2].substr(log.m_lines[2].find(' ')), " Run");
	EXPECT_EQ(log.m_lines[5].substr(log.m_lines[5].find(' '), 4), " Die");
}

// Running, it turns at a turning point reached exactly and when a wall has stopped it, always
// toward the farther turning point (left on a tie), and faces where it runs.
TEST(GarbageTruck, RunTurnsAtItsEndsAndWhenStopped)
{
	TruckWorld w;
	const float speed = CGarbageTruckBoss::TRUCK_RUN_SPEED;
	const struct
	{
		float x, vx;
		float expectVx;
	} cases[] = {
		{300.0f, -speed, speed},  // at the left end
		{301.0f, -speed, -speed}, // not yet
		{700.0f, speed, -speed},  // at the right end
		{699.0f, speed, speed},
		{450.0f, 0.05f, speed},   // stopped nearer the left end
		{500.0f, 0.0f, -speed},   // stopped halfway: left
	};
	for (const auto& c : cases)
	{
		w.truck->SetPosition(c.x, 500.0f, 0.0f);
		w.truck->SetV(c.vx, 0.0f);
		w.truck->SetFace2(c.vx < 0.0f);
		CGarbageTruckRun::GetSingletonPtr()->Update(w.truck);
		EXPECT_FLOAT_EQ(w.truck->GetV().X, c.expectVx) << c.x << " " << c.vx;
		EXPECT_EQ(w.truck->m_bFaceRight, c.expectVx < 0.0f) << c.x << " " << c.vx;
	}
}

TEST(GarbageTruck, TouchingMakesTheDriverShakeWhichHealsExceptOnEasy)
{
	for (int difficulty : {0, 1})
	{
		TruckWorld w(difficulty);
		w.Hit(5, 0, -400.0f); // stamp
		w.Hit(45, 0, -400.0f); // 50 HP: the jump
		ASSERT_EQ(w.truck->GetCurrentState(), CGarbageTruckJump::GetSingletonPtr());
		w.hero->SetPosition(w.truck->m_posX, kGroundY, 0.0f);
		w.world.Step(); // the jump animation itself does not shake
		EXPECT_EQ(w.truck->GetCurrentState(), CGarbageTruckJump::GetSingletonPtr());
		for (int i = 0; i < 80 && w.truck->GetCurrentState() == CGarbageTruckJump::GetSingletonPtr(); ++i)
			w.world.Step();
		ASSERT_EQ(w.truck->GetCurrentState(), CGarbageTruckManShake::GetSingletonPtr()) << difficulty;
		w.world.Step();
		EXPECT_FALSE(w.hero->m_attacks.empty());
		EXPECT_EQ(w.hero->m_attacks.back().m_kind, CGarbageTruckBoss::ATTACK_SHAKE);
		if (difficulty == 0)
		{
			EXPECT_EQ(w.truck->GetHP(), 50);
			EXPECT_EQ(w.truck->GetStampChangedHp(), 40);
		}
		else
			EXPECT_EQ(w.truck->GetHP(), 100);
		w.hero->SetPosition(-600.0f, kGroundY, 0.0f);
		for (int i = 0; i < 40 && w.truck->GetCurrentState() == CGarbageTruckManShake::GetSingletonPtr(); ++i)
			w.world.Step();
		EXPECT_EQ(w.truck->GetCurrentState(), CGarbageTruckManIdle::GetSingletonPtr());
	}
}

} // namespace
