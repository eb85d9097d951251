// Sprite animation: binding to shared sprites, frame timing with loops and zero-tick frames,
// going back in time, the trail, frame metrics and drawing.

#include "ProcessSingletons.h"
#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "WavWriter.h"

using namespace spritetest;

namespace
{

const char* const kFile = "data/2d/sample.bsprite";
constexpr float kTick = 46.875f;
constexpr float kFrame = 2 * kTick; // every frame of animation 0 lasts two ticks

class Anim : public SpriteScene
{
protected:
	void SetUp() override
	{
		SpriteScene::SetUp();
		bundle::SpriteDef def = SampleSprite();
		// Animation 3: a zero-tick frame between two 2-tick frames.
		def.anims.push_back({{{0, 2}, {1, 0}, {2, 2}}, u""});
		WriteSprite(kFile, def);
		ASSERT_TRUE(obj.Load(kFile, true));
	}

	AnimObject2D obj;
};

TEST(AnimObject2DAlone, StartsEmptyAndStill)
{
	AnimObject2D obj;
	EXPECT_EQ(obj.m_anim, -1);
	EXPECT_EQ(obj.m_frameId, 0);
	EXPECT_EQ(obj.m_loopCount, 1);
	EXPECT_FLOAT_EQ(obj.m_fps, 21.333334f);
	EXPECT_FLOAT_EQ(obj.m_msPerTick, kTick);
	EXPECT_TRUE(obj.m_visible);
	EXPECT_FALSE(obj.m_update);
	EXPECT_FLOAT_EQ(obj.GetRenderFX().GetScaleX(), 1.0f);
	EXPECT_EQ(obj.GetNumAnimations(), 0);
	EXPECT_EQ(obj.GetTexture(), nullptr);
	EXPECT_FALSE(obj.HasEnded());

	// Without a sprite nothing moves and nothing is painted.
	obj.SetAnimation(0, 1, true);
	obj.AddTime(1000.0f);
	obj.PaintFrame(0, 0.0f, 0.0f, 0);
	obj.Draw();
	EXPECT_EQ(obj.m_anim, -1);
	EXPECT_FALSE(obj.SetImage(0));
	EXPECT_FALSE(obj.SetImage(irr::core::stringc("x")));
	EXPECT_EQ(obj.GetCurrentAnimationTotalTime(), 0.0f);
	ReleaseAllSingleton();
}

TEST_F(SpriteScene, AMissingSpriteIsAResourceErrorNotACrash)
{
	EXPECT_FALSE(IsResourceError());
	AnimObject2D obj;
	EXPECT_FALSE(obj.Load("data/2d/missing.bsprite", true));
	EXPECT_TRUE(IsResourceError());
	EXPECT_FALSE(obj.GetASpritePtr());
	EXPECT_TRUE(obj.m_names.empty());
	g_resourceError = false;

	// A file that is there but broken is the same.
	bundle::SpriteDef broken = SampleSprite();
	broken.frames[0].fmodules[0].index = 9;
	ASSERT_TRUE(bundle::WriteBytes(App.file("data/2d/broken.bsprite"), bundle::EncodeSprite(broken)));
	EXPECT_FALSE(obj.LoadSpr("data/2d/broken.bsprite"));
	EXPECT_TRUE(IsResourceError());
	g_resourceError = false;
}

TEST_F(SpriteScene, AnimObject2DDeathOnANullFileName)
{
	AnimObject2D obj;
	EXPECT_DEATH(obj.Load(nullptr, false), "Assertion failed: !\"AnimObject2D's bsprite not found.\"");
}

TEST_F(Anim, AnAnimationOfThreeTwoTickFramesStepsEvery93_75ms)
{
	obj.SetAnimation(0, -1, false);
	EXPECT_EQ(obj.m_frameId, -1);
	obj.AddTime(kFrame - 0.01f);
	EXPECT_EQ(obj.m_aframe, 0);
	EXPECT_EQ(obj.m_nextAFrame, 1);
	obj.AddTime(0.01f);
	EXPECT_EQ(obj.m_aframe, 1);

	obj.SetAnimation(0, -1, true);
	obj.AddTime(200.0f);
	EXPECT_EQ(obj.m_aframe, 2);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 12.5f);
	EXPECT_FLOAT_EQ(obj.m_animTime, 200.0f);
	EXPECT_FLOAT_EQ(obj.m_aframeDuration, kFrame);
	EXPECT_EQ(obj.m_nextAFrame, 0) << "a looping animation wraps";
	EXPECT_FLOAT_EQ(obj.GetCurrentAnimationTotalTime(), 3 * kFrame);

	// A negative step counts as none.
	obj.AddTime(-50.0f);
	EXPECT_EQ(obj.m_aframe, 2);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 12.5f);
}

TEST_F(Anim, LoopCountsEndTheAnimationOnItsLastFrame)
{
	const struct
	{
		int loops;
		float dt;
		bool ended;
		int aframe;
		int loopCount;
	} cases[] = {
		{1, 3 * kFrame - 1.0f, false, 2, 1},
		{1, 3 * kFrame, true, 2, 0},
		{2, 3 * kFrame + 10.0f, false, 0, 1},
		{2, 6 * kFrame + 10.0f, true, 2, 0},
		{-1, 100 * kFrame + 10.0f, false, 1, -1},
	};
	for (const auto& c : cases)
	{
		obj.SetAnimation(0, c.loops, true);
		obj.AddTime(c.dt);
		EXPECT_EQ(obj.HasEnded(), c.ended) << "loops " << c.loops << " dt " << c.dt;
		EXPECT_EQ(obj.m_aframe, c.aframe) << "loops " << c.loops << " dt " << c.dt;
		EXPECT_EQ(obj.m_loopCount, c.loopCount) << "loops " << c.loops << " dt " << c.dt;
	}

	// The time past the end is kept as the animation's time; the animation then stands.
	obj.SetAnimation(0, 2, true);
	obj.AddTime(6 * kFrame + 10.0f);
	EXPECT_FLOAT_EQ(obj.m_animTime, 10.0f);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 0.0f);
	EXPECT_EQ(obj.m_nextAFrame, 2);
	obj.AddTime(500.0f);
	EXPECT_EQ(obj.m_aframe, 2);
	EXPECT_FLOAT_EQ(obj.m_animTime, 10.0f);
}

TEST_F(Anim, SetAnimationRestartsOrOnlyAddsPlays)
{
	// An ended animation replays.
	obj.SetAnimation(0, 1, false);
	obj.AddTime(3 * kFrame);
	ASSERT_TRUE(obj.HasEnded());
	obj.SetAnimation(0, 1, false);
	EXPECT_FALSE(obj.HasEnded());
	EXPECT_EQ(obj.m_aframe, 0);
	EXPECT_EQ(obj.m_animTime, 0.0f);

	// Still playing: more plays (or endless ones) are taken, fewer are not, nothing restarts.
	obj.AddTime(kFrame + 5.0f);
	obj.SetAnimation(0, 3, false);
	EXPECT_EQ(obj.m_loopCount, 3);
	EXPECT_EQ(obj.m_aframe, 1);
	obj.SetAnimation(0, 2, false);
	EXPECT_EQ(obj.m_loopCount, 3);
	obj.SetAnimation(0, -1, false);
	EXPECT_EQ(obj.m_loopCount, -1);
	obj.SetAnimation(0, 5, false);
	EXPECT_EQ(obj.m_loopCount, -1) << "endless stays endless";
	EXPECT_EQ(obj.m_aframe, 1);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 5.0f);

	// Forcing, or another animation, restarts.
	obj.SetAnimation(0, 1, true);
	EXPECT_EQ(obj.m_aframe, 0);
	EXPECT_EQ(obj.m_loopCount, 1);
	obj.AddTime(kFrame);
	obj.SetAnimation(2, 4, false);
	EXPECT_EQ(obj.m_anim, 2);
	EXPECT_EQ(obj.m_aframe, 0);
	EXPECT_EQ(obj.m_loopCount, 4);

	// Indices outside the sprite's animations are ignored.
	for (int bad : {4, 5, -1})
	{
		obj.SetAnimation(bad, 1, true);
		EXPECT_EQ(obj.m_anim, 2) << bad;
	}

	obj.SetCurrentFrameID(1);
	EXPECT_EQ(obj.m_anim, -1);
	EXPECT_EQ(obj.m_frameId, 1);
	EXPECT_FALSE(obj.HasEnded());
	EXPECT_EQ(obj.GetCurrentAnimationTotalTime(), 0.0f);
}

TEST_F(Anim, ZeroTickFramesHoldOrArePassedOver)
{
	// Standing on a zero-tick frame: no step, no time.
	obj.SetAnimation(1, -1, true);
	obj.AddTime(10000.0f);
	EXPECT_EQ(obj.m_aframe, 0);
	EXPECT_EQ(obj.m_animTime, 0.0f);
	EXPECT_EQ(obj.m_timeInAFrame, 0.0f);

	// Reached while stepping, it is passed over at once.
	obj.SetAnimation(3, -1, true);
	obj.AddTime(kFrame + 10.0f);
	EXPECT_EQ(obj.m_aframe, 2);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 10.0f);
}

TEST_F(Anim, FramesPerSecond)
{
	for (float fps : {0.0f, -5.0f})
	{
		obj.SetFps(10.0f);
		obj.SetFps(fps);
		EXPECT_FLOAT_EQ(obj.m_fps, 21.333334f) << fps;
		EXPECT_FLOAT_EQ(obj.m_msPerTick, kTick) << fps;
	}
	obj.SetFps(10.0f);
	obj.SetAnimation(0, -1, true);
	obj.AddTime(199.0f);
	EXPECT_EQ(obj.m_aframe, 0);
	obj.AddTime(1.0f);
	EXPECT_EQ(obj.m_aframe, 1);
	EXPECT_FLOAT_EQ(obj.GetCurrentAnimationTotalTime(), 600.0f);
}

TEST_F(Anim, SetAnimationTimeGoesForwardOrReplaysFromTheStart)
{
	obj.SetAnimation(0, 3, true);
	obj.SetAnimationTime(200.0f);
	EXPECT_EQ(obj.m_aframe, 2);
	obj.SetAnimationTime(100.0f);
	EXPECT_EQ(obj.m_aframe, 1);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 6.25f);
	EXPECT_FLOAT_EQ(obj.m_animTime, 100.0f);
	EXPECT_EQ(obj.m_loopCount, 3) << "the plays left are kept";
	obj.SetAnimationTime(100.0f);
	EXPECT_FLOAT_EQ(obj.m_timeInAFrame, 6.25f);
	obj.SetAnimationTime(0.0f);
	EXPECT_EQ(obj.m_aframe, 0);
	EXPECT_EQ(obj.m_animTime, 0.0f);
}

TEST_F(Anim, UpdateRunsOnlyWhenAsked)
{
	obj.SetAnimation(0, -1, true);
	obj.Update(kFrame);
	EXPECT_EQ(obj.m_aframe, 0);
	obj.m_update = true;
	obj.Update(kFrame);
	EXPECT_EQ(obj.m_aframe, 1);
}

TEST_F(Anim, TheTrailRemembersTheLastThreeSteps)
{
	obj.m_trail = true;
	obj.SetAnimation(0, -1, true);
	for (int i = 0; i < 5; ++i)
	{
		obj.m_posX = static_cast<float>(i);
		obj.AddTime(kFrame);
	}
	ASSERT_EQ(obj.m_cache.size(), 3u);
	// Taken before each step: positions 2, 3, 4 at animation frames 2, 0, 1.
	int expected[3][2] = {{2, 2}, {3, 0}, {4, 1}};
	int i = 0;
	for (const AnimObject2D::_CACHE& entry : obj.m_cache)
	{
		EXPECT_EQ(entry.x, static_cast<float>(expected[i][0]));
		EXPECT_EQ(entry.aframe, expected[i][1]);
		EXPECT_EQ(entry.anim, 0);
		++i;
	}
}

TEST_F(Anim, ObjectsShareTheSpriteUntilItIsUnloaded)
{
	AnimObject2D other;
	ASSERT_TRUE(other.Load(kFile, false));
	EXPECT_EQ(other.GetASpritePtr(), obj.GetASpritePtr());
	EXPECT_EQ(obj.GetNumAnimations(), 4);

	// The name pointer is remembered once.
	ASSERT_TRUE(obj.Load(kFile, true));
	EXPECT_EQ(obj.m_names.size(), 1u);

	// A copy shares the sprite and takes the timing.
	obj.SetAnimation(0, -1, true);
	obj.AddTime(120.0f);
	AnimObject2D copy(obj);
	EXPECT_EQ(copy.GetASpritePtr(), obj.GetASpritePtr());
	EXPECT_EQ(copy.m_aframe, 1);
	EXPECT_EQ(copy.m_names, obj.m_names);

	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	const ASpritePtr held = obj.GetASpritePtr();
	obj.Unload();
	EXPECT_FALSE(manager->GetASprite(kFile));
	EXPECT_EQ(obj.GetASpritePtr(), held) << "the object keeps drawing with its sprite";
	EXPECT_TRUE(obj.m_names.empty());

	AnimObject2D fresh;
	ASSERT_TRUE(fresh.Load(kFile, false));
	EXPECT_NE(fresh.GetASpritePtr(), held) << "a new copy after the removal";
}

TEST_F(Anim, FrameMetricsFollowTheFlagsAndScale)
{
	// Frame 0's box is (10, 5)-(30, 15).
	obj.GetRenderFX().SetScale(2.0f, 0.5f);
	obj.m_drawFlags = ASprite::FLAG_FLIP_X;
	EXPECT_EQ(obj.GetFrameOffsetX(0), -60);
	EXPECT_EQ(obj.GetFrameOffsetY(0), 2);
	EXPECT_EQ(obj.GetFrameWidth(0), 40);
	EXPECT_EQ(obj.GetFrameHeight(0), 5);
}

TEST_F(Anim, SelectingAnImageAppliesToTheSharedSprite)
{
	AnimObject2D other;
	ASSERT_TRUE(other.Load(kFile, false));
	ASpritePtr sprite = obj.GetASpritePtr();
	EXPECT_TRUE(obj.SetImage(1));
	EXPECT_EQ(other.GetTexture(), sprite->GetTex(1));
	EXPECT_TRUE(obj.SetImage(irr::core::stringc("data/2d/a.png")));
	EXPECT_EQ(other.GetTexture(), sprite->GetTex(0));
	EXPECT_FALSE(obj.SetImage(static_cast<irr::video::ITexture*>(nullptr)));
	EXPECT_TRUE(obj.SetImage(sprite->GetTex(1)));
	EXPECT_EQ(other.GetTexture(), sprite->GetTex(1));
}

TEST_F(Anim, DrawPaintsTheFixedFrameOrTheCurrentAnimationFrame)
{
	obj.SetPosition(300.0f, 200.0f);
	obj.SetCurrentFrameID(0);
	std::vector<PaintedQuad> quads = PaintedInUI([&] { obj.Draw(); });
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(quads[0].v[0].Pos.X, 310.0f);
	EXPECT_EQ(quads[0].v[0].Pos.Y, 205.0f);

	// Animation 0 at its second frame: frame 1, two modules.
	obj.SetAnimation(0, -1, true);
	obj.AddTime(kFrame);
	EXPECT_EQ(PaintedInUI([&] { obj.Draw(); }).size(), 2u);
	// An animation frame index past the end is drawn as the last one (frame 2, one module).
	obj.m_aframe = 7;
	EXPECT_EQ(PaintedInUI([&] { obj.Draw(); }).size(), 1u);

	obj.m_visible = false;
	EXPECT_TRUE(PaintedInUI([&] { obj.Draw(); }).empty());

	// Drawing puts the material mode back to the standard one.
	obj.m_visible = true;
	Gfx->m_materialMode = 7;
	PaintedInUI([&] {
		obj.Draw();
		EXPECT_EQ(Gfx->m_materialMode, Graphics::MATERIAL_MODE_STANDARD);
	});
}

TEST_F(Anim, TheTrailIsAFadedCopyOfTheOldestRememberedFrame)
{
	obj.m_trail = true;
	obj.SetPosition(300.0f, 200.0f);
	obj.SetAnimation(0, -1, true);
	obj.AddTime(50.0f);
	// 16 * trunc(50 / 16) = 48 ms of the 93.75 ms frame: alpha 255 * 0.512 = 130.
	std::vector<PaintedQuad> quads = PaintedInUI([&] { obj.Draw(); });
	ASSERT_EQ(quads.size(), 2u);
	EXPECT_EQ(quads[0].v[0].Color.getAlpha(), 130u);
	EXPECT_EQ(quads[1].v[0].Color.getAlpha(), 255u);
	EXPECT_EQ(quads[0].v[0].Pos, quads[1].v[0].Pos) << "both show animation frame 0 at the position";

	// Past the first step the copy shows the oldest remembered frame: frame 0 under frame 1's
	// two modules.
	obj.AddTime(kFrame);
	quads = PaintedInUI([&] { obj.Draw(); });
	ASSERT_EQ(quads.size(), 3u);
	EXPECT_EQ(quads[0].v[0].Pos.X, 310.0f);

	// With frames 0, 0 and 1 remembered the copy still shows frame 0, the oldest, not frame 1.
	obj.AddTime(kFrame);
	ASSERT_EQ(obj.m_cache.back().aframe, 1);
	quads = PaintedInUI([&] { obj.Draw(); });
	obj.m_trail = false;
	const std::vector<PaintedQuad> current = PaintedInUI([&] { obj.Draw(); });
	ASSERT_EQ(quads.size(), current.size() + 1);
	EXPECT_EQ(quads[0].v[0].Pos.X, 310.0f);
}

} // namespace
