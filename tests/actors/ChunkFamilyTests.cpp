// The chunk boss with its crane, the floating shadow and the red squirrel in the actor world: the
// crane's goods box from the magnet to the chunk frame by frame, the chunk's phases and death run,
// the shadow's reach, wait and aim, and the squirrel's catch, slams and throw frame by frame.

#include "ActorWorld.h"

#include "CAttachActor.h"
#include "CChunkManager.h"
#include "CShadow.h"
#include "CSquirrel.h"
#include "CWeaponInfo.h"
#include "CWormStates.h"
#include "CWormStatesSpecial.h"
#include "ChunkFamilyAssets.h"
#include "EffectAssets.h"
#include "EnemyDamageTable.h"
#include "GSLevel.h"
#include "GameValues.h"
#include "HeroLevel.h"
#include "HeroPartner.h"
#include "RoadActorAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;
using mwtest::WithoutPictures;

namespace
{

class ChunkFamilyWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		world.WriteClassSprite(CChunkManager::CLASS_ID_CHUNK, WithoutPictures(bundle::MakeChunkSprite()));
		world.WriteClassSprite(24, WithoutPictures(bundle::MakeGarbageTruckSprite()));
		world.WriteClassSprite(CShadow::CLASS_ID_SHADOW, WithoutPictures(bundle::MakeShadowSprite()));
		world.WriteClassSprite(CSquirrel::CLASS_ID_SQUIRREL, WithoutPictures(bundle::MakeSquirrelSprite()));
		world.WriteSprite(bundle::MakeEffectSprite("data/2d/lv_common/effect_bullet.bsprite", 1, 4, 28, 0xFFFFE060));
		m_damage.reset(new mwtest::EnemyDamageTable(10.0f, {{6, 1}, {7, 1}, {8, 1}, {16, 1}, {19, 1}}));
	}
	void TearDown() override
	{
		m_damage.reset();
		CChunkStateShoot::GetSingletonPtr()->ResetCounters();
	}

	std::unique_ptr<mwtest::EnemyDamageTable> m_damage;
	mwtest::SavedValues m_saved;
	ActorWorld world;
};

// ---------------------------------------------------------------------------------------------
// Chunk boss and crane

const char* ChunkState(CState* state)
{
	if (state == CChunkStateInit::GetSingletonPtr()) return "init";
	if (state == CChunkStatePush::GetSingletonPtr()) return "push";
	if (state == CChunkStateBoxOrGun::GetSingletonPtr()) return "provoked";
	if (state == CChunkStateShoot::GetSingletonPtr()) return "spit";
	if (state == CChunkStateDie::GetSingletonPtr()) return "die";
	return state ? "?" : "-";
}

class ChunkArena : public ChunkFamilyWorld
{
protected:
	void SetUp() override
	{
		ChunkFamilyWorld::SetUp();
		world.Ground(15000, 1800, 17600, 1900);
		world.SetCamera(16300, 1500);
		hero = world.AddHero(15600, 1800);
		chunk = world.Place<CChunkManager>({{CLASS_ID, 25}, {POSX, 16500}, {POSY, 1800}});
		ASSERT_NE(chunk, nullptr);
		world.Step();
		ASSERT_FALSE(chunk->m_bActive) << "only the boss trigger wakes it";
		world.Level().ActivateActor(chunk, false);
		ASSERT_TRUE(chunk->m_bActive);
	}

	//! Steps until the condition holds; false after `limit` frames.
	template <class Pred>
	bool StepUntil(Pred done, int limit = 600)
	{
		for (int i = 0; i < limit; ++i)
		{
			if (done())
				return true;
			world.Step();
		}
		return done();
	}

	FakeHero* hero = nullptr;
	CChunkManager* chunk = nullptr;
};

// The crane's goods box from the magnet to the chunk: carried in, dropped at BOX_MOVE_LEFT_X,
// landed, knocked right by a hero (it rolls and brakes short of the spring, and is knocked again),
// stopped on the spring, thrown up when the spring's release ends, and on the chunk it plays its
// hit and only then costs the chunk one enemy multiplier. Every change of crane phase, box state
// and chunk state is logged with its frame; the trump follows once the box is on the floor.
TEST_F(ChunkArena, GoodsBoxTravelsFromTheMagnetOntoTheChunk)
{
	const int startHP = chunk->GetHP();
	hero->SetFace2(true, true);
	std::ostringstream log;
	int phase = -1, box = -1;
	std::string state;
	int knocks = 0;
	for (int frame = 0; frame < 1500 && chunk->m_nBoxState != CChunkManager::BOX_NONE; ++frame)
	{
		if (chunk->m_nCranePhase != phase || chunk->m_nBoxState != box || state != ChunkState(chunk->GetCurrentState()))
		{
			phase = chunk->m_nCranePhase;
			box = chunk->m_nBoxState;
			state = ChunkState(chunk->GetCurrentState());
			log << "phase " << phase << " box " << box << " " << state << "\n";
		}
		// A hero knocks the box each time it lies on the floor.
		if (box == CChunkManager::BOX_ON_FLOOR && chunk->m_pBox->m_anim == CChunkManager::ANIM_BOX_FLOOR)
		{
			chunk->m_pBox->AddAttacker(hero, 1, 0);
			++knocks;
		}
		world.Step();
	}
	log << "phase " << chunk->m_nCranePhase << " box " << chunk->m_nBoxState << "\n";
	// The box rolls about 156 px a knock: four knocks from 16000 reach 16500 (the spring's 16550
	// less 50).
	EXPECT_EQ(knocks, 4);
	EXPECT_EQ(log.str(),
		"phase 0 box 1 init\n" // woken
		"phase 0 box 1 push\n" // the box carried in, the chunk pushing
		"phase 2 box 2 init\n" // dropped at 16000
		"phase 4 box 3 init\n" // on the floor, the magnet going home
		"phase 4 box 4 init\n" // knocked, rolled and braked short of the spring
		"phase 4 box 3 init\n"
		"phase 4 box 4 init\n"
		"phase 4 box 3 init\n"
		"phase 4 box 4 init\n"
		"phase 1 box 4 push\n" // home: a box is in play, so the magnet fetches a trump
		"phase 1 box 3 push\n"
		"phase 1 box 4 push\n"
		"phase 1 box 6 push\n" // on the spring
		"phase 1 box 7 push\n" // thrown
		"phase 1 box 8 push\n" // on the chunk
		"phase 1 box 0\n");
	// The hit is marked when the box's hit animation ends, and the chunk pays for it at once.
	EXPECT_EQ(chunk->GetHP(), startHP - 10);
	EXPECT_STREQ(ChunkState(chunk->GetCurrentState()), "provoked");
	EXPECT_EQ(chunk->m_pTrumpTarget, hero);
	EXPECT_TRUE(world.Sounds().Played("SFX/WORMHOP"));
	EXPECT_TRUE(world.Sounds().Played("SFX/FAT1"));
}

// A box knocked by a hero facing left rolls off the arena and, once below 2500, the crane brings
// a new one instead of a trump.
TEST_F(ChunkArena, ABoxKnockedLeftIsLostAndReplaced)
{
	ASSERT_TRUE(StepUntil([&] { return chunk->m_nBoxState == CChunkManager::BOX_ON_FLOOR; }));
	hero->SetFace2(false, true);
	chunk->m_pBox->AddAttacker(hero, 1, 0);
	world.Step();
	EXPECT_EQ(chunk->m_nBoxState, CChunkManager::BOX_KNOCKED_LEFT);
	EXPECT_FALSE(chunk->m_pBox->m_bMoving) << "it falls through the floor";
	ASSERT_TRUE(StepUntil([&] { return chunk->m_nBoxState == CChunkManager::BOX_NONE; }));
	ASSERT_TRUE(StepUntil([&] { return chunk->m_nCranePhase == CChunkManager::CRANE_CARRY_BOX ||
							   chunk->m_nCranePhase == CChunkManager::CRANE_CARRY_TRUMP; }, 900));
	// A trump may still be on its way when the box goes; the next load after it is a box.
	ASSERT_TRUE(StepUntil([&] { return chunk->m_nBoxState == CChunkManager::BOX_CARRIED; }, 1500));
	EXPECT_TRUE(chunk->m_pBox->m_visible);
	EXPECT_EQ(chunk->m_nCranePhase, CChunkManager::CRANE_CARRY_BOX);
}

// The trump goes to the x its target has in that frame; a hero knocking it while it is carried
// ends the carrying and it falls out of the arena upside down.
TEST_F(ChunkArena, TheTrumpFollowsItsTargetAndCanBeKnockedAway)
{
	ASSERT_TRUE(StepUntil([&] { return chunk->m_nCranePhase == CChunkManager::CRANE_CARRY_TRUMP; }, 900));
	EXPECT_EQ(chunk->m_pTrumpTarget, hero);
	EXPECT_TRUE(chunk->m_pTrump->m_visible);
	for (int i = 0; i < 20; ++i)
	{
		hero->SetPosition(chunk->m_pTrump->m_posX - 30.0f, 1800.0f, 0.0f); // running ahead of it
		world.Step();
	}
	EXPECT_EQ(chunk->m_nCranePhase, CChunkManager::CRANE_CARRY_TRUMP);
	hero->SetFace2(true, true);
	chunk->m_pTrump->AddAttacker(hero, 1, 0);
	world.Step();
	EXPECT_EQ(chunk->m_nCranePhase, CChunkManager::CRANE_TRUMP_DROPPED);
	EXPECT_GT(chunk->m_pTrump->GetV().X, 0.0f);
	EXPECT_TRUE(chunk->m_pTrump->m_drawFlags & ASprite::FLAG_FLIP_Y);
	EXPECT_EQ(chunk->m_pTrump->m_autoAimMask, 0u);
	ASSERT_TRUE(StepUntil([&] { return chunk->m_nCranePhase == CChunkManager::CRANE_RETURN; }));
}

// Whip and gun only provoke: no hit point is lost, seven fish fly left, each braked less than the
// one before, and the chunk goes back to waiting. A second hit during the reaction is lost.
TEST_F(ChunkArena, AWhipProvokesSevenFishAndCostsNothing)
{
	const int hp = chunk->GetHP();
	chunk->AddAttacker(hero, 50, CChunkManager::KIND_WHIP);
	world.Step(); // the crane's carrying wins the first check: it pushes first
	world.Step();
	EXPECT_STREQ(ChunkState(chunk->GetCurrentState()), "provoked");
	chunk->AddAttacker(hero, 50, 1);
	world.Step();
	EXPECT_FALSE(chunk->m_bShotHit) << "a hit while a flag is set is lost";
	ASSERT_TRUE(StepUntil([&] { return ChunkState(chunk->GetCurrentState()) == std::string("spit"); }));
	ASSERT_TRUE(StepUntil([&] { return chunk->GetCurrentState() != CChunkStateShoot::GetSingletonPtr(); }, 900));
	EXPECT_EQ(chunk->GetHP(), hp);
	EXPECT_EQ(world.Sounds().Count("SFX/PUKE5"), CChunkManager::FISH_NUM);
	int shown = 0;
	for (CAttachActor* fish : chunk->m_pFish)
		shown += fish->m_visible ? 1 : 0;
	EXPECT_GT(shown, 0);
	EXPECT_FALSE(chunk->IsAutoAimingTarget(1));
}

// The thresholds: the patrol once HP <= M - 9 (3 squared), endless spitting once HP <= M - 5 x
// the enemy multiplier; a box costs one multiplier, truncated, or one hit point when the weapon
// table left the multiplier at 0 (the chunk could never die then).
TEST_F(ChunkArena, PhasesFollowTheLostHitPoints)
{
	const int m = chunk->GetMaxHP();
	const struct
	{
		int lost;
		bool patrols, endless;
	} cases[] = {{8, false, false}, {9, true, false}, {49, true, false}, {50, true, true}};
	for (const auto& c : cases)
	{
		chunk->m_HP = m - c.lost;
		EXPECT_EQ(chunk->IsPatrolling(), c.patrols) << c.lost;
		EXPECT_EQ(chunk->IsSpittingEndlessly(), c.endless) << c.lost;
	}
	chunk->m_HP = 100;
	CWeaponInfo::ENEMY_MULTIPLE = 2.5f;
	chunk->TakeBoxHit();
	EXPECT_EQ(chunk->GetHP(), 97);
	CWeaponInfo::ENEMY_MULTIPLE = 0.0f;
	chunk->TakeBoxHit();
	EXPECT_EQ(chunk->GetHP(), 96);
}

// Patrolling, it pauses more than 1999 ms at each turning point.
TEST_F(ChunkArena, ThePatrolPausesAtItsTurningPoints)
{
	chunk->m_HP = chunk->GetMaxHP() - 9;
	world.Step();
	EXPECT_EQ(chunk->GetV().X, 0.0f);
	world.Step(124); // 125 frames of 16 ms: 1984 ms since the pause began
	EXPECT_EQ(chunk->GetV().X, 0.0f);
	world.Step(2);
	EXPECT_LT(chunk->GetV().X, 0.0f);
	ASSERT_TRUE(StepUntil([&] { return chunk->m_posX <= 16100.0f; }, 400));
	world.Step();
	EXPECT_EQ(chunk->GetV().X, 0.0f);
}

// Beaten by a box while spitting, it staggers 720 px left, back, 280 px left and right to
// CHUNK_INIT_POS_X + 450 among explosions at least 150 ms apart, then ends the level once.
TEST_F(ChunkArena, TheDeathRunEndsTheLevel)
{
	chunk->AddAttacker(hero, 1, CChunkManager::KIND_WHIP);
	ASSERT_TRUE(StepUntil([&] { return chunk->GetCurrentState() == CChunkStateShoot::GetSingletonPtr(); }));
	chunk->m_HP = 5;
	chunk->m_bBoxHit = true;
	world.Step();
	world.Step();
	ASSERT_STREQ(ChunkState(chunk->GetCurrentState()), "die");
	const float start = chunk->m_fDeathStartX;
	float leftmost = chunk->m_posX;
	int crashes = world.Sounds().Count("SFX/CRASH2");
	ASSERT_EQ(crashes, 1);
	int frames = 0;
	while (!chunk->m_bDisabled && frames < 2000)
	{
		world.Step();
		++frames;
		leftmost = std::min(leftmost, chunk->m_posX);
		if (!chunk->m_bDisabled) // put away with the chunk once it is done
		{
			EXPECT_FALSE(chunk->m_pBox->m_visible) << "frame " << frames;
		}
	}
	ASSERT_TRUE(chunk->m_bDisabled);
	EXPECT_NEAR(leftmost, start - 720.0f, 8.0f);
	EXPECT_GE(chunk->m_posX, 16950.0f);
	EXPECT_EQ(chunk->GetHP(), 0);
	EXPECT_TRUE(world.Level().m_bLevelWon);
	// 150 ms apart at 16 ms frames: one every 10 frames.
	crashes = world.Sounds().Count("SFX/CRASH2");
	EXPECT_NEAR(crashes, 1 + frames / 10, 2);
}

// Two heroes, only player 1 in the arena (right of CHUNK_INIT_POS_X - 1200): the trump targets
// player 1; both in it: a random one.
TEST_F(ChunkArena, TheTrumpTargetsTheHeroInTheArena)
{
	FakeHero* second = world.AddHero(15800, 1800);
	hero->SetPosition(14000.0f, 1800.0f, 0.0f);
	EXPECT_EQ(chunk->GetRandTarget(), 1);
	second->SetPosition(14000.0f, 1800.0f, 0.0f);
	EXPECT_EQ(chunk->GetRandTarget(), 0);
	hero->SetPosition(16000.0f, 1800.0f, 0.0f);
	EXPECT_EQ(chunk->GetRandTarget(), 0);
	second->SetPosition(16000.0f, 1800.0f, 0.0f);
	world.ScriptRandom({3});
	EXPECT_EQ(chunk->GetRandTarget(), 1);
}

// A hero on the spring is bounced every frame he stands on it: the spring message names the top
// of its box.
TEST_F(ChunkArena, TheSpringBouncesAHeroStandingOnIt)
{
	hero->SetPosition(16550.0f, 1800.0f, 0.0f);
	world.Step();
	ASSERT_FALSE(hero->m_lastMessages.empty());
	const MZ_MESSAGE_PACK& bounce = hero->m_lastMessages.back();
	EXPECT_EQ(bounce.m_tag, static_cast<MZ_MESSAGE_TAG>(CChunkManager::TAG));
	EXPECT_EQ(bounce.m_kind, CChunkManager::SPRING_MSG_KIND);
	EXPECT_EQ(bounce.m_param1, chunk->m_pSpring->GetActorColBoxInWorld().UpperLeftCorner.Y);
	EXPECT_EQ(chunk->m_pSpring->m_anim, CChunkManager::ANIM_SPRING_PRESSED);
	world.Step();
	EXPECT_FALSE(hero->m_lastMessages.empty());
	EXPECT_EQ(world.Sounds().Count("SFX/WORMHOP"), 1);
}

// ---------------------------------------------------------------------------------------------
// Shadow

// It lunges only at a hero within 299 px (each distance truncated) and only once more than 600
// ms have passed since it last aimed (here: since it woke).
TEST_F(ChunkFamilyWorld, ShadowLungesWithinReachAfterItsWait)
{
	world.SetCamera(1000, 500);
	FakeHero* hero = world.AddHero(1000, 800);
	auto* shadow = world.Place<CShadow>({{CLASS_ID, 35}, {POSX, 1000}, {POSY, 500}});
	ASSERT_NE(shadow, nullptr);
	world.Step();
	ASSERT_EQ(shadow->GetCurrentState(), CShadowInit::GetSingletonPtr());
	hero->SetPosition(1000.0f, 700.0f, 0.0f);
	world.Step(37); // 592 ms since it woke
	EXPECT_EQ(shadow->GetCurrentState(), CShadowInit::GetSingletonPtr()) << "no lunge before 600 ms";
	world.Step();
	EXPECT_EQ(shadow->GetCurrentState(), CShadowBite::GetSingletonPtr());
	shadow->ChangeState(CShadowInit::GetSingletonPtr());
	shadow->m_uAimTime -= 601;
	const struct
	{
		float dx, dy;
		bool bites;
	} cases[] = {{299.9f, 0.0f, true}, {300.0f, 0.0f, false}, {-299.9f, 299.9f, true}, {0.0f, -300.0f, false}};
	for (const auto& c : cases)
	{
		hero->SetPosition(shadow->m_posX + c.dx, shadow->m_posY + c.dy, 0.0f);
		CState* next = CShadowInit::GetSingletonPtr()->GeneralCheck(shadow);
		EXPECT_EQ(next == CShadowBite::GetSingletonPtr(), c.bites) << c.dx << ", " << c.dy;
	}
}

// Inside the band 150 to 75 px above the hero it aims level; it bites its target while they
// touch; touching him after the wait ends the lunge.
TEST_F(ChunkFamilyWorld, ShadowAimsLevelInItsBandAndBitesItsTarget)
{
	world.SetCamera(1000, 500);
	FakeHero* hero = world.AddHero(1200, 600);
	auto* shadow = world.Place<CShadow>({{CLASS_ID, 35}, {POSX, 1000}, {POSY, 500}});
	ASSERT_NE(shadow, nullptr);
	world.Step(40);
	ASSERT_EQ(shadow->GetCurrentState(), CShadowBite::GetSingletonPtr());
	EXPECT_TRUE(shadow->IsFace2Right());
	EXPECT_EQ(shadow->m_pBoundActor, hero);
	// 100 px above him: inside the band.
	shadow->SetPosition(1000.0f, 500.0f, 0.0f);
	shadow->m_vLunge.set(200.0f, -50.0f);
	shadow->SetV(100.0f, 0.0f);
	world.Step();
	EXPECT_EQ(shadow->m_vLunge.Y, 0.0f);
	EXPECT_GT(shadow->GetA().X, 0.0f);
	EXPECT_EQ(shadow->GetA().Y, 0.0f);

	hero->m_attacks.clear();
	hero->SetPosition(shadow->m_posX, shadow->m_posY + 10.0f, 0.0f);
	shadow->ResetTime();
	world.Step();
	ASSERT_EQ(hero->m_attacks.size(), 1u);
	EXPECT_EQ(hero->m_attacks[0].m_kind, CShadow::ATTACK_KIND);
	EXPECT_EQ(shadow->GetCurrentState(), CShadowBite::GetSingletonPtr());
	world.Step(40);
	hero->SetPosition(shadow->m_posX, shadow->m_posY + 10.0f, 0.0f);
	world.Step();
	EXPECT_EQ(shadow->GetCurrentState(), CShadowInit::GetSingletonPtr());
}

// A hit that does not kill only costs hit points; a killing one disables it, stops its roar and
// plays its death sound once.
TEST_F(ChunkFamilyWorld, ShadowDiesOnlyOfAKillingHit)
{
	world.SetCamera(1000, 500);
	FakeHero* hero = world.AddHero(3000, 600);
	auto* shadow = world.Place<CShadow>({{CLASS_ID, 35}, {POSX, 1000}, {POSY, 500}, {HP_ID, 10}});
	ASSERT_NE(shadow, nullptr);
	world.Step();
	const int hp = shadow->GetHP();
	shadow->playSound("SFX/BIGMON2");
	shadow->AddAttacker(hero, 1, 0);
	world.Step();
	EXPECT_EQ(shadow->GetHP(), hp - 1);
	EXPECT_FALSE(shadow->m_bDisabled);
	EXPECT_FALSE(world.Sounds().Played("SFX/BLACKMONSTER"));
	shadow->AddAttacker(hero, hp, 2);
	world.Step();
	EXPECT_TRUE(shadow->m_bDisabled);
	EXPECT_EQ(world.Sounds().Count("SFX/BLACKMONSTER"), 1);
	EXPECT_FALSE(world.Sounds().m_stopped.empty()) << "the roar is stopped";
}

// ---------------------------------------------------------------------------------------------
// Squirrel

const char* SquirrelState(CState* state)
{
	if (state == CSquirrelWait::GetSingletonPtr()) return "wait";
	if (state == CSquirrelAttack::GetSingletonPtr()) return "slam";
	if (state == CSquirrelHurt::GetSingletonPtr()) return "flinch";
	if (state == CSquirrelDead::GetSingletonPtr()) return "dead";
	return state ? "?" : "-";
}

//! A hero in a state of his own (the squirrel never takes a hero without one).
FakeHero* StandingHero(ActorWorld& world, float x, float y)
{
	FakeHero* hero = world.AddHero(x, y);
	hero->m_pCurrentState = CActorInitState::GetSingletonPtr();
	return hero;
}

// The whole hold with the real hero, frame by frame: the catch, the hero's answer from his held
// state, five slams with hurts (variants 1, 1, 1, 1, 2) while the facing runs set, clear, set,
// clear, set with the bonk and crash sounds in turn, then the throw (facing set) and a cackle. The
// hero is thrown clear and is not caught again while he flies; the squirrel is not put away while
// it holds him.
TEST(SquirrelHandshake, CatchesSlamsFiveTimesAndThrowsTheRealHero)
{
	mwtest::HeroLevel level(16, 600.0f);
	level.world.WriteClassSprite(CSquirrel::CLASS_ID_SQUIRREL, WithoutPictures(bundle::MakeSquirrelSprite()));
	CWorm* worm = level.worm;
	ASSERT_NE(worm, nullptr);
	level.world.Step(5);
	auto* squirrel = level.world.Place<CSquirrel>({{CLASS_ID, 36}, {POSX, 620}, {POSY, 500}});
	ASSERT_NE(squirrel, nullptr);
	std::ostringstream log;
	size_t sounds = level.world.Sounds().m_plays.size();
	std::string was;
	for (int frame = 1; frame <= 300; ++frame)
	{
		level.world.Step();
		std::ostringstream line;
		const std::string now = std::string(SquirrelState(squirrel->GetCurrentState())) +
			(worm->GetCurrentState() == CWormStateBindHurt::GetSingletonPtr() ? " held" : " free");
		for (; sounds < level.world.Sounds().m_plays.size(); ++sounds)
		{
			const std::string& name = level.world.Sounds().m_plays[sounds].name;
			if (name == "SFX/BONK8" || name == "SFX/CRASH1" || name == "SFX/CACKLE2")
				line << " " << name << (squirrel->IsFace2Right() ? " R" : " L");
		}
		if (now != was || !line.str().empty())
			log << now << line.str() << "\n";
		was = now;
		if (squirrel->m_bHolding)
		{
			EXPECT_FALSE(squirrel->CheckInActivate(9000.0f, 9000.0f)) << "held heroes keep it awake";
		}
	}
	EXPECT_EQ(log.str(),
		"wait held\n"                  // caught: the hero enters his held state and answers
		"slam held SFX/BONK8 R\n"      // first hurt, variant 1
		"slam held SFX/CRASH1 L\n"
		"slam held SFX/BONK8 R\n"
		"slam held SFX/CRASH1 L\n"
		"slam held SFX/BONK8 R\n"      // the last slam, variant 2
		"wait held SFX/CACKLE2 R\n"    // released: thrown, still in his held state while he flies
		"wait free\n");
	EXPECT_FALSE(squirrel->m_bHolding);
	EXPECT_EQ(squirrel->m_pBoundActor, nullptr);
	EXPECT_GT(worm->m_posX, 620.0f) << "thrown the way the squirrel faces";
}

// The Wait checks as a table: which hit or message leads where. Whip and gun (kinds 0, 1) make it
// flinch; plasma and body attacks (2, 3) and the rat's bite kill it; heroes hurt, held or hidden
// are never caught.
TEST_F(ChunkFamilyWorld, SquirrelAnswersHitsAndLeavesHurtOrHiddenHeroesAlone)
{
	world.Ground(0, 800, 3000, 900);
	world.SetCamera(1000, 600);
	FakeHero* hero = StandingHero(world, 2000, 800);
	const struct
	{
		int kind;
		const char* next;
	} hits[] = {{0, "flinch"}, {1, "flinch"}, {2, "dead"}, {3, "dead"}};
	for (const auto& h : hits)
	{
		auto* squirrel = world.Place<CSquirrel>({{CLASS_ID, 36}, {POSX, 1000}, {POSY, 800}});
		ASSERT_NE(squirrel, nullptr);
		world.Step();
		squirrel->AddAttacker(hero, 1, h.kind);
		world.Step();
		// A dead squirrel is disabled, and the level puts it away in the same frame.
		const bool dead = std::string(h.next) == "dead";
		if (!dead)
		{
			EXPECT_STREQ(SquirrelState(squirrel->GetCurrentState()), h.next) << "kind " << h.kind;
		}
		EXPECT_EQ(squirrel->m_bDisabled, dead) << "kind " << h.kind;
		EXPECT_EQ(squirrel->GetHP(), dead ? 0 : 1);
	}
	auto* bitten = world.Place<CSquirrel>({{CLASS_ID, 36}, {POSX, 800}, {POSY, 800}});
	world.Step();
	MZ_MESSAGE_PACK bite(HERO_TAG_BIG_MOUTH, CSquirrel::MSG_KILL, 0, 0, nullptr);
	bitten->ReceiveMsg(bite);
	world.Step();
	EXPECT_TRUE(bitten->m_bDisabled);
	EXPECT_EQ(bitten->GetHP(), 0);
	EXPECT_FALSE(bitten->IsAutoAimingTarget(0));
	EXPECT_TRUE(bitten->IsAutoAimingTarget(2));

	auto* squirrel = world.Place<CSquirrel>({{CLASS_ID, 36}, {POSX, 1400}, {POSY, 800}});
	world.Step();
	hero->SetPosition(1400.0f, 800.0f, 0.0f);
	hero->m_visible = false;
	world.Step();
	EXPECT_EQ(squirrel->m_pBoundActor, nullptr) << "hidden";
	hero->m_visible = true;
	hero->m_pCurrentState = CWormStateHurt::GetSingletonPtr();
	squirrel->IsAttackHero();
	EXPECT_EQ(squirrel->m_pBoundActor, nullptr) << "hurt";
	hero->m_pCurrentState = CActorInitState::GetSingletonPtr();
	squirrel->IsAttackHero();
	EXPECT_EQ(squirrel->m_pBoundActor, hero) << "in any other state";
}

// Left alone it fidgets: idle animation 0, then 1, then 0 again turned about, and so on; the turn
// comes only with animation 0.
TEST_F(ChunkFamilyWorld, SquirrelFidgetsAndTurnsAfterEachPairOfIdleAnimations)
{
	world.Ground(0, 800, 3000, 900);
	world.SetCamera(1000, 600);
	StandingHero(world, 2000, 800);
	auto* squirrel = world.Place<CSquirrel>({{CLASS_ID, 36}, {POSX, 1000}, {POSY, 800}});
	ASSERT_NE(squirrel, nullptr);
	std::vector<std::string> shown;
	for (int frame = 0; frame < 600 && shown.size() < 6; ++frame)
	{
		world.Step();
		const std::string now = std::to_string(squirrel->m_anim) + (squirrel->IsFace2Right() ? " R" : " L");
		if (shown.empty() || shown.back() != now)
			shown.push_back(now);
	}
	EXPECT_EQ(shown, (std::vector<std::string>{"0 R", "1 R", "0 L", "1 L", "0 R", "1 R"}));
	EXPECT_EQ(squirrel->GetCurrentState(), CSquirrelWait::GetSingletonPtr());
}

// Two heroes touching it in one update: only the first is told he is caught, so the other is
// never left in a held state no release will end.
TEST_F(ChunkFamilyWorld, SquirrelCatchesOneOfTwoTouchingHeroes)
{
	world.Ground(0, 800, 3000, 900);
	world.SetCamera(1000, 600);
	FakeHero* first = StandingHero(world, 1000, 800);
	FakeHero* second = StandingHero(world, 1010, 800);
	auto* squirrel = world.Place<CSquirrel>({{CLASS_ID, 36}, {POSX, 1000}, {POSY, 800}});
	ASSERT_NE(squirrel, nullptr);
	world.Step(2);
	auto caught = [](FakeHero* h) {
		for (const MZ_MESSAGE_PACK& m : h->m_lastMessages)
			if (m.m_tag == HERO_TAG_SQUIRREL && (m.m_kind & CSquirrel::MSG_CATCH))
				return true;
		return false;
	};
	EXPECT_TRUE(caught(first));
	EXPECT_FALSE(caught(second));
	EXPECT_EQ(squirrel->m_pBoundActor, first);
}

} // namespace
