// Foreground animations around the level camera: configuration edge cases and each kind's fill.
#include "ActorWorld.h"

#include "AnimObject2D.h"
#include "CForegroundAnimManager.h"
#include "EffectAssets.h"
#include "GSLevel.h"

#include <gtest/gtest.h>

using mwtest::ActorWorld;

namespace
{

const char* const kFile = "data/2d/test_fg.bsprite";

// A foreground of one kind over a sprite of `anims` animations, loaded into a manager of the
// level's camera.
struct Fixture
{
	explicit Fixture(int anims)
	{
		world.WriteSprite(bundle::MakeEffectSprite(kFile, anims, 1, 40, 0xFFFFFFFF));
		world.SetCamera(0.0f, 0.0f);
	}
	CForegroundAnim* Load(int type, FOREGROUND_LAYER layer = FOREGROUND_LAYER_FRONT)
	{
		const int index = manager.Load(type, kFile, layer);
		return index < 0 ? nullptr : manager.GetForegroundAnim(index);
	}
	ActorWorld world;
	CForegroundAnimManager manager{&world.Level().m_camera};
};

} // namespace

TEST(Foreground, ASpriteWithoutAnimationsOrAnUnknownKindIsRefused)
{
	Fixture f(0);
	EXPECT_EQ(f.manager.Load(CForegroundAnimManager::FOREGROUND_CLOUD, kFile, FOREGROUND_LAYER_FRONT), -1);
	EXPECT_EQ(f.manager.Load(6, kFile, FOREGROUND_LAYER_FRONT), -1);
	EXPECT_EQ(f.manager.Load(CForegroundAnimManager::FOREGROUND_CLOUD, "data/2d/none.bsprite", FOREGROUND_LAYER_FRONT), -1);
	EXPECT_EQ(f.manager.GetForegroundCount(), 0);
}

TEST(Foreground, ACountOfZeroOrLessStartsNothingButALabBallChain)
{
	for (int type = 0; type <= 5; ++type)
	{
		SCOPED_TRACE(type);
		Fixture f(1);
		CForegroundAnim* fg = f.Load(type);
		ASSERT_NE(fg, nullptr);
		// A one-animation sprite shares nothing out when its only animation is picked.
		EXPECT_TRUE(fg->SetAnimProbability(0, 100.0f));
		EXPECT_FLOAT_EQ(fg->m_animProbability[0], 100.0f);
		EXPECT_FALSE(fg->SetAnimProbability(1, 100.0f));
		fg->SetV(-60.0f, -100.0f);
		fg->m_intervalMin = 1000;
		fg->m_intervalMax = 2000;
		fg->Play(0);
		fg->Play(-1);
		// The laboratory ball's chain begins with any count of 0 or more.
		EXPECT_EQ(fg->GetRunningCount(), type == CForegroundAnimManager::FOREGROUND_LAB_BALL ? 1 : 0);
	}
}

TEST(Foreground, TheAnimationIsDrawnByTheProbabilities)
{
	{
		Fixture f(4);
		CForegroundAnim* fixed = f.Load(CForegroundAnimManager::FOREGROUND_FLOAT_CLOUD);
		ASSERT_TRUE(fixed->SetAnimProbability(2, 100.0f));
		for (int i = 0; i < 5; ++i)
			EXPECT_EQ(fixed->GetInstance(fixed->ActiveAnim())->m_anim, 2);
	}
	Fixture g(3);
	CForegroundAnim* any = g.Load(CForegroundAnimManager::FOREGROUND_FLOAT_CLOUD);
	EXPECT_FLOAT_EQ(any->m_animProbability[0], 33.0f);
	// 99 passes 33 + 33 + 33 and falls back to animation 0; 40 lands in the second third.
	g.world.ScriptRandom({99, 40});
	EXPECT_EQ(any->GetInstance(any->ActiveAnim())->m_anim, 0);
	EXPECT_EQ(any->GetInstance(any->ActiveAnim())->m_anim, 1);
	EXPECT_TRUE(any->GetInstance(0)->m_update);
	EXPECT_EQ(any->GetInstance(0)->m_loopCount, -1);
}

TEST(Foreground, ACloudWithoutDriftFillsItsCountTwiceOver)
{
	Fixture f(1);
	CForegroundAnim* cloud = f.Load(CForegroundAnimManager::FOREGROUND_CLOUD, FOREGROUND_LAYER_FAR);
	cloud->m_intervalMin = cloud->m_intervalMax = 3000;
	cloud->m_posMin = 0.5f;
	cloud->m_posMax = 0.9f;
	cloud->m_posV0 = 0.0f; // no height of zero drift: no division by it
	cloud->Play(3);
	EXPECT_EQ(cloud->GetRunningCount(), 6);
	EXPECT_EQ(cloud->m_cameraQueue.size(), 6u);
	// Spread from 400 pixels left of the view, one band's third apart, in order.
	const irr::core::rect<float> view = f.world.Level().m_camera.GetCameraRect();
	const float band = view.getWidth() + 800.0f;
	for (int i = 0; i < 6; ++i)
	{
		const float x = cloud->GetInstance(i)->m_posX - (view.UpperLeftCorner.X - 400.0f);
		EXPECT_GE(x, i * band / 3.0f);
		EXPECT_LE(x, (i + 1) * band / 3.0f);
		EXPECT_EQ(cloud->m_velocity[i].X, 0.0f);
	}
	f.world.Step();
	f.manager.Update();
	EXPECT_TRUE(cloud->m_cameraQueue.empty());
	EXPECT_GT(cloud->GetRunningCount(), 0);
}

TEST(Foreground, ALabBallChainWaitsForAPlayOfZeroOrMore)
{
	Fixture f(1);
	CForegroundAnim* ball = f.Load(CForegroundAnimManager::FOREGROUND_LAB_BALL);
	ball->SetV(0.0f, -200.0f);
	ball->m_intervalMin = ball->m_intervalMax = 500;
	ball->Play(-1);
	EXPECT_EQ(ball->m_lastIndex, -1);
	for (int i = 0; i < 5; ++i)
	{
		f.world.Step();
		f.manager.Update();
	}
	EXPECT_EQ(ball->GetRunningCount(), 0);
	ball->Play(0);
	EXPECT_EQ(ball->m_lastIndex, 0);
	EXPECT_EQ(ball->GetRunningCount(), 1);
	f.world.Step();
	f.manager.Update();
	// The first ball starts below the view, so the chain grows behind it at once.
	EXPECT_EQ(ball->GetRunningCount(), 2);
	EXPECT_FLOAT_EQ(ball->GetInstance(1)->m_posY, ball->GetInstance(0)->m_posY + 100.0f);
}

TEST(Foreground, TheStaticOverlayKeepsInstanceZeroRunning)
{
	Fixture f(1);
	CForegroundAnim* overlay = f.Load(CForegroundAnimManager::FOREGROUND_STATIC, FOREGROUND_LAYER_OVERLAY);
	f.world.Step();
	f.manager.Update();
	EXPECT_EQ(overlay->GetRunningCount(), 1);
	EXPECT_EQ(overlay->GetInstance(0)->m_posX, 0.0f);
	f.manager.Update();
	EXPECT_EQ(overlay->GetRunningCount(), 1);
}
