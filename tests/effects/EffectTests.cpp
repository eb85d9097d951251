// Effects in a level without files: pools, dropped requests, the kinds' own rules.
#include "ActorWorld.h"

#include "AnimObject2D.h"
#include "BCLevelSceneNode.h"
#include "CEffectManager.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Root.h"

#include "IrrlichtDevice.h"
#include "irrAlloc.h"

#include <gtest/gtest.h>

#include <cmath>

using mwtest::ActorWorld;

namespace
{

// The cast is unchecked, so this helper suits only types whose effect derives from CPooledEffect.
// A null result stays null through the cast, which lets the caller assert on it.
CPooledEffect* Pushed(ActorWorld& world, CEffect::MZ_EFFECT_TYPE type)
{
	return static_cast<CPooledEffect*>(world.PushEffect(type));
}

// Advances a playing effect through the level's manager until its animations are over.
void RunOut(ActorWorld& world)
{
	// Ten steps of 500 ms give 5 seconds of effect time. An animation lasting longer would still
	// count as running in the checks that follow.
	for (int i = 0; i < 10; ++i)
		world.Level().m_pEffectManager->Update(500.0f);
}

} // namespace

TEST(EffectPools, ARequestBeyondThePoolIsDroppedAndThePoolEmptiesWhenTheAnimationsEnd)
{
	struct Case
	{
		CEffect::MZ_EFFECT_TYPE type;
		int pool;
	};
	// Each row pairs a type with the number of instances its pool must hold. The last row has a
	// pool of one, so its second play is already one too many.
	const Case cases[] = {{CEffect::EFFECT_SMOKE, 8}, {CEffect::EFFECT_BONUS, 8}, {CEffect::EFFECT_DIE, 8},
		{CEffect::EFFECT_DUST, 8}, {CEffect::EFFECT_BOMB, 8}, {CEffect::EFFECT_DUST_2, 8},
		{CEffect::EFFECT_MAGGOT_SHOOT, 1}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.type);
		// A new world for each type starts the pool with nothing running and m_next at 0, which
		// the counts below rely on.
		ActorWorld world;
		CPooledEffect* effect = Pushed(world, c.type);
		ASSERT_NE(effect, nullptr);
		ASSERT_EQ(effect->GetPoolSize(), c.pool);
		EXPECT_FALSE(effect->m_bPlaying);
		// The bound is inclusive, so a pool of 8 gets nine plays, at x = 0, 100, ... 800. The
		// ninth would have to reuse instance 0, and odd plays pass 1 as the flags.
		for (int i = 0; i <= c.pool; ++i)
			effect->Play(100.0f * i, 50.0f, 3.0f, i & 1);
		// The play past the pool found the oldest still running: it is dropped, nothing moves.
		EXPECT_EQ(effect->GetRunningCount(), c.pool);
		// Eight accepted plays wrap the index from 7 back to 0. Had the dropped play advanced it
		// too, a pool of 8 would show 1 here.
		EXPECT_EQ(effect->m_next, 0);
		EXPECT_FLOAT_EQ(effect->GetInstance(0)->m_posX, 0.0f);
		EXPECT_TRUE(effect->m_bPlaying);
		// Instance 1 was started by the play with i = 1, so it carries flag bit 1. A pool of one
		// has no second instance to look at.
		if (c.pool > 1)
		{
			EXPECT_EQ(effect->GetInstance(1)->m_drawFlags & 1, 1);
		}
		RunOut(world);
		EXPECT_EQ(effect->GetRunningCount(), 0);
		EXPECT_FALSE(effect->m_bPlaying);
		EXPECT_FALSE(effect->GetInstance(0)->m_visible);
		// Rewound: the next play starts again.
		effect->Play(7.0f, 8.0f, 0.0f, 0);
		EXPECT_EQ(effect->GetRunningCount(), 1);
	}
}

TEST(EffectManager, PushLoadsATypeOnceAndRefusesTypesWithoutKindOrSprite)
{
	ActorWorld world;
	CEffectManager& effects = *world.Level().m_pEffectManager;
	CEffect* smoke = world.PushEffect(CEffect::EFFECT_SMOKE);
	ASSERT_NE(smoke, nullptr);
	// Pushing a loaded type again reports success, yet the count stays at 1 and the same object is
	// returned, so pointers held from the first push stay good.
	EXPECT_TRUE(effects.Push(CEffect::EFFECT_SMOKE));
	EXPECT_EQ(effects.GetEffectCount(), 1);
	EXPECT_EQ(effects.GetEffect(CEffect::EFFECT_SMOKE), smoke);
	// The values are cast from plain integers to reach numbers that have no usable effect,
	// including one below zero. The unchanged count afterwards shows that a refused push adds no
	// entry.
	for (int type : {0, 10, 12, 19, -1})
		EXPECT_FALSE(effects.Push(static_cast<CEffect::MZ_EFFECT_TYPE>(type))) << type;
	EXPECT_EQ(effects.GetEffectCount(), 1);
	// Looking up a type that was not pushed gives null. GetEffect does not load it on demand.
	EXPECT_EQ(effects.GetEffect(CEffect::EFFECT_DIE), nullptr);
	// The stone shows nothing and needs no sprite.
	EXPECT_TRUE(effects.Push(CEffect::EFFECT_STONE));
	EXPECT_EQ(effects.GetEffectCount(), 2);
}

TEST(EffectManager, AnEffectWhoseSpriteIsMissingIsNotKept)
{
	ActorWorld world;
	CEffectManager effects; // a hero's own manager: no level needed
	// Nothing has written the tyre sprite in this world, so the load fails. The push must return
	// false, keep no half-made effect and leave the resource error set.
	EXPECT_FALSE(effects.Push(CEffect::EFFECT_TYRE));
	EXPECT_EQ(effects.GetEffectCount(), 0);
	EXPECT_TRUE(IsResourceError());
}

TEST(EffectKinds, AShotFlashLandsWithinTenPixelsAtDepthZero)
{
	ActorWorld world;
	auto* shot = static_cast<CShootEffect*>(world.PushEffect(CEffect::EFFECT_SHOOT));
	ASSERT_NE(shot, nullptr);
	// The plain play is not the shot flash's entry point.
	static_cast<CEffect*>(shot)->Play(200.0f, 300.0f, 0.0f, 0);
	// The four-argument Play, called through the base class, starts no instance. The loop below
	// can therefore expect its first flash in instance 0.
	EXPECT_EQ(shot->GetRunningCount(), 0);
	// The loop counter doubles as the instance index, because each play takes the next instance.
	// All ten are still running at the end, so none was reused.
	for (int i = 0; i < 10; ++i)
	{
		shot->Play(5, irr::core::vector2d<float>(200.0f, 300.0f), 0);
		const AnimObject2D* a = shot->GetInstance(i);
		EXPECT_LE(std::fabs(a->m_posX - 200.0f), 10.0f);
		EXPECT_LE(std::fabs(a->m_posY - 300.0f), 10.0f);
		EXPECT_EQ(a->m_posZ, 0.0f);
		EXPECT_EQ(a->m_anim, 0);
	}
	EXPECT_EQ(shot->GetRunningCount(), 10);
}

TEST(EffectKinds, ASecondBigShotWhileTheFirstShowsIsIgnored)
{
	ActorWorld world;
	CEffectManager effects;
	// This also pushes an effect into the level's manager. The one under test is the separate
	// effect that the local manager loads from the same sprite.
	world.PushEffect(CEffect::EFFECT_BIG_SHOOT); // writes the sprite
	ASSERT_TRUE(effects.Push(CEffect::EFFECT_BIG_SHOOT));
	auto* big = static_cast<CBigShootEffect*>(effects.GetEffect(CEffect::EFFECT_BIG_SHOOT));
	big->Play(10.0f, 20.0f, 0.0f, 1.0f, 0.0f);
	// This play must change neither position nor direction while the first is showing: x stays 10
	// and m_dirX stays 1.
	big->Play(99.0f, 99.0f, 0.0f, 0.0f, 1.0f);
	const AnimObject2D* a = big->GetInstance(0);
	EXPECT_FLOAT_EQ(a->m_posX, 10.0f);
	EXPECT_FLOAT_EQ(big->m_dirX, 1.0f);
	// Shot to the right: atan2(1, 0) - pi/2 = 0, a turn of nothing about (10, 20).
	EXPECT_TRUE(a->m_renderFX.IsRotated());
	// W is the cosine of half the turn, so a turn of 0 gives 1.
	EXPECT_NEAR(a->m_renderFX.m_rotation.W, 1.0f, 1e-6f);
	EXPECT_FLOAT_EQ(a->m_renderFX.m_pivotX, 10.0f);
	// Five seconds outlast the animation and clear m_bPlaying. Only then is the next play
	// accepted, and the same instance moves to x = 99.
	effects.Update(5000.0f);
	EXPECT_FALSE(big->m_bPlaying);
	big->Play(99.0f, 98.0f, 0.0f, 0.0f, 1.0f);
	EXPECT_FLOAT_EQ(a->m_posX, 99.0f);
}

TEST(EffectKinds, TheSnowmanWhipRestartsInPlaceTheHeroWhipNeither)
{
	ActorWorld world;
	auto* hero = static_cast<CWhipEffect*>(world.PushEffect(CEffect::EFFECT_WHIP));
	auto* snow = static_cast<CWhipEffect*>(world.PushEffect(CEffect::EFFECT_SNOWMAN_WHIP));
	ASSERT_TRUE(hero && snow);
	// Both whips are advanced by 100 ms before the second play, so a restart can be told from a
	// play that was ignored. In either case the whip stays at x = 1, not 50.
	for (CWhipEffect* whip : {hero, snow})
	{
		whip->Play(1.0f, 2.0f, 0.0f, 0);
		whip->Update(100.0f);
		whip->Play(50.0f, 60.0f, 0.0f, 0);
		EXPECT_FLOAT_EQ(whip->GetInstance(0)->m_posX, 1.0f);
	}
	EXPECT_EQ(snow->GetInstance(0)->m_anim, 1);
	// The second play put the snowman whip's animation time back to 0, while the hero whip kept
	// the time it had gained.
	EXPECT_EQ(snow->GetInstance(0)->m_animTime, 0.0f);
	EXPECT_GT(hero->GetInstance(0)->m_animTime, 0.0f);
}

TEST(EffectKinds, TyresMayNotStartAndVanishAtTheLevelBottomWithoutMoving)
{
	ActorWorld world;
	GSLevel& level = world.Level();
	// Without a level node the level area is unbounded and a tyre would never reach a bottom. With
	// the node in place, the fringes set below give the area its right and bottom edges.
	level.m_pLevelNode = new (irr::EMH_DEFAULT) BCLevelSceneNode(nullptr, Root::GetSingletonPtr()->m_device->getSceneManager(), -1, &level);
	Game::m_curLevelRightFringe = 5000;
	Game::m_curLevelBottomFringe = 1000;
	auto* tyres = static_cast<CTyreEffect*>(world.PushEffect(CEffect::EFFECT_TYRE));
	ASSERT_NE(tyres, nullptr);

	world.ScriptRandom({4}); // 4 mod 4: no tyre
	tyres->Play(100.0f, 990.0f, 0.0f, 0);
	EXPECT_EQ(tyres->GetRunningCount(), 0);
	EXPECT_FALSE(tyres->m_bPlaying);

	world.ScriptRandom({1, 5, 0}); // one tyre, straight up at speed 0
	tyres->Play(100.0f, 990.0f, 0.0f, 0);
	ASSERT_EQ(tyres->GetRunningCount(), 1);
	// 100 ms of gravity: 990 + 0.1 x 200 / 2 reaches the bottom: gone where it was.
	tyres->Update(100.0f);
	EXPECT_EQ(tyres->GetRunningCount(), 0);
	EXPECT_FLOAT_EQ(tyres->GetInstance(0)->m_posY, 990.0f);
	// The playing flag is read after one more update, which runs with no tyre left.
	tyres->Update(16.0f);
	EXPECT_FALSE(tyres->m_bPlaying);
	// The fringes are static and outlive this world, so they are zeroed for the tests that follow.
	Game::m_curLevelRightFringe = Game::m_curLevelBottomFringe = 0;
}

TEST(EffectKinds, ABubbleBeyondThirtyIsLostYetTheEffectPlaysOn)
{
	ActorWorld world;
	auto* bubbles = static_cast<CBubblesEffect*>(world.PushEffect(CEffect::EFFECT_BUBBLES));
	ASSERT_NE(bubbles, nullptr);
	// There are 30 bubble slots, so the 31st play finds none free. It must neither replace a
	// bubble nor stop the effect.
	for (int i = 0; i < 31; ++i)
		bubbles->Play(0.0f, 100.0f, 0.0f, 0);
	int active = 0;
	for (const auto& b : bubbles->m_bubbles)
		active += b.active ? 1 : 0;
	EXPECT_EQ(active, 30);
	EXPECT_TRUE(bubbles->m_bPlaying);
	// A second of age: scale 0.18, risen 150 to 260 px, swinging alternately.
	bubbles->Update(1000.0f);
	const CBubblesEffect::SBubble& b = bubbles->m_bubbles[0];
	ASSERT_TRUE(b.active);
	EXPECT_NEAR(b.scale, 0.18f, 1e-5f);
	// The bounds leave 10 pixels of slack on both sides of the rise. From y = 100, a rise of 150
	// to 260 ends between -50 and -160, and the checks accept -40 to -170.
	EXPECT_LT(b.y, 100.0f - 140.0f);
	EXPECT_GT(b.y, 100.0f - 270.0f);
	// Far out of the view every bubble goes, and with them the effect.
	bubbles->Update(20000.0f);
	EXPECT_FALSE(bubbles->m_bubbles[0].active);
	bubbles->Update(16.0f);
	EXPECT_FALSE(bubbles->m_bPlaying);
}

TEST(EffectKinds, HitPointSparklesHomeInOnTheHeroWhoGetsAnAtomEach)
{
	ActorWorld world;
	mwtest::FakeHero* hero = world.AddHero(300, 400);
	ASSERT_NE(hero, nullptr);
	// The high maximum leaves room for both heals: 100 + 2 x 40 = 180.
	hero->m_maxHP = 1000;
	hero->SetHP(100);
	auto* sparkles = static_cast<CDogHPBonusEffect*>(world.PushEffect(CEffect::EFFECT_DOG_HP_BONUS));
	ASSERT_NE(sparkles, nullptr);
	sparkles->Play(200.0f, 380.0f, 0.0f, hero);
	sparkles->Play(220.0f, 360.0f, 0.0f, hero);
	EXPECT_EQ(sparkles->GetRunningCount(), 2);
	// The loop ends as soon as the effect stops. The limit of 400 steps, 6.4 seconds, makes a
	// sparkle that never arrives fail the test instead of hanging it.
	for (int i = 0; i < 400 && sparkles->m_bPlaying; ++i)
		sparkles->Update(16.0f);
	EXPECT_FALSE(sparkles->m_bPlaying);
	EXPECT_EQ(hero->GetHP(), 180) << "an atom, 40 hit points, for each sparkle";
	EXPECT_EQ(world.Sounds().Count("SFX/ATOM"), 2);

	sparkles->Play(200.0f, 380.0f, 0.0f, nullptr);
	// No update runs between the play and the clear, so ClearAll itself has to stop the sparkle,
	// rewind m_next and drop the playing flag. The play before it has no hero as target.
	sparkles->ClearAll();
	EXPECT_EQ(sparkles->GetRunningCount(), 0);
	EXPECT_EQ(sparkles->m_next, 0);
	EXPECT_FALSE(sparkles->m_bPlaying);
}
