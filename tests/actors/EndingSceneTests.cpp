// The ending scene: the scripted hero, the girl with her cow and crown, the rock that falls once
// the credits have run, and the two decorations, stepped in an actor world set up as the ending
// level (no player, no input).

#include "ActorWorld.h"
#include "CAttachActor.h"
#include "CBeauty.h"
#include "CEndingProps.h"
#include "CZovFinal.h"
#include "EffectAssets.h"
#include "EndingAssets.h"
#include "EnemyDamageTable.h"
#include "FrameLog.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameValues.h"
#include "HeroAssets.h"
#include "LevelTypes.h"
#include "MSInfoPages.h"
#include "UInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using mwtest::ActorWorld;

namespace
{

class EndingLevel : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_saved);
		Game::m_curLevelType = LEVEL_TYPE_ENDING;
		world.SetCamera(800.0f, 300.0f);
		// The bundle's own sprites, without their pictures (the null driver makes no textures).
		world.WriteSprite({CZovFinal::SPRITE, mwtest::WithoutPictures(bundle::MakeHeroSprite()), {}});
		world.WriteSprite({CBeauty::COW_SPRITE, mwtest::WithoutPictures(bundle::MakeEffectSprite(CBeauty::COW_SPRITE, 6, 4, 120, 0xFFF8F8F8, 6)), {}});
		const std::vector<bundle::SpriteAsset> scene = bundle::EndingSprites();
		world.WriteClassSprite(CBeauty::CLASS_ID_BEAUTY, scene[0]);
		world.WriteClassSprite(CRock::CLASS_ID_ROCK, scene[1]);
		world.WriteClassSprite(CLava::CLASS_ID_LAVA, scene[2]);
		world.WriteClassSprite(CArrowRoad::CLASS_ID_ARROW_ROAD, scene[3]);
		world.Ground(0, 500, 3000, 600);
		UInterface::ms_credits = new MSCreditsMenu();
		UInterface::m_showCredits = false;
	}
	void TearDown() override
	{
		delete UInterface::ms_credits;
		UInterface::ms_credits = nullptr;
		UInterface::m_showCredits = false;
	}

	CActor* Load(int classId, int x, int y, int flags = -1)
	{
		return world.Load(ActorWorld::Record({{CLASS_ID, classId}, {POSX, x}, {POSY, y}, {FLAGS, flags}}));
	}
	CZovFinal* Hero(int x = 200) { return dynamic_cast<CZovFinal*>(Load(CZovFinal::CLASS_ID_ZOV_FINAL, x, 500)); }
	CBeauty* Girl(int x = 1200) { return dynamic_cast<CBeauty*>(Load(CBeauty::CLASS_ID_BEAUTY, x, 500)); }
	CRock* Rock() { return dynamic_cast<CRock*>(Load(CRock::CLASS_ID_ROCK, 1000, 300)); }
	// One frame whose sounds all finish at once (the sounds of the scene are short).
	void Step(int frames = 1)
	{
		for (int i = 0; i < frames; ++i)
		{
			world.Step();
			world.Sounds().FinishAll();
		}
	}
	template <class Pred>
	bool StepUntil(Pred pred, int maxFrames = 2000)
	{
		for (int i = 0; i < maxFrames; ++i)
		{
			if (pred())
				return true;
			Step();
		}
		return pred();
	}

	mwtest::SavedValues m_saved;
	ActorWorld world{16};
};

// The whole scene as the three actors play it together, frame by frame: the milestones come in
// the scene's order and each cue fires once.
TEST_F(EndingLevel, RunsFromTheRunInToTheStolenCrownAndEndsTheLevelOnce)
{
	CRock* rock = Rock();
	CBeauty* girl = Girl();
	CZovFinal* zov = Hero();
	ASSERT_TRUE(rock && girl && zov);

	mwtest::FrameLog log(world, {{CZovFinalStateRun::GetSingletonPtr(), "run"}, {CZovFinalStateMeet::GetSingletonPtr(), "meet"},
		{CZovFinalStateReturn::GetSingletonPtr(), "return"}, {CZovFinalStateSteal::GetSingletonPtr(), "steal"},
		{CBeautyStateWait::GetSingletonPtr(), "wait"}, {CBeautyStateKiss::GetSingletonPtr(), "kiss"},
		{CBeautyStateHurt::GetSingletonPtr(), "hurt"}, {CBeautyStateFallDown::GetSingletonPtr(), "sink"},
		{CRockStateWait::GetSingletonPtr(), "rock-wait"}, {CRockStateFall::GetSingletonPtr(), "rock-fall"}});
	log.m_more = [&](std::ostream& line) {
		line << ' ' << log.Name(girl->GetCurrentState()) << ' ' << log.Name(rock->GetCurrentState());
		if (UInterface::m_showCredits)
			line << " credits";
	};

	int creditsRaised = 0, firstVisibleFrame = -1, levelEnds = 0;
	float reappearX = 0.0f;
	GSLevel& level = world.Level();
	for (int frame = 0; frame < 3000 && levelEnds == 0; ++frame)
	{
		const bool creditsBefore = UInterface::m_showCredits;
		log.Step(zov);
		world.Sounds().FinishAll();
		if (!creditsBefore && UInterface::m_showCredits)
		{
			++creditsRaised;
			// The HUD scrolls the credits to their end and clears the flag.
			UInterface::ms_credits->m_bFinished = true;
			UInterface::m_showCredits = false;
		}
		if (firstVisibleFrame < 0 && zov->m_visible)
			firstVisibleFrame = world.Frame();
		if (zov->m_anim == CZovFinal::ANIM_TAKE_CROWN && reappearX == 0.0f)
			reappearX = zov->m_posX;
		if (level.m_bLevelEnded)
		{
			++levelEnds;
			level.m_bLevelEnded = false;
		}
	}
	ASSERT_EQ(levelEnds, 1) << log.m_lines.back();
	EXPECT_EQ(Game::m_nextLevelId, -1);

	// The hero shows himself only after more than 2000 ms (125 frames of 16 ms make 2000).
	EXPECT_EQ(firstVisibleFrame, 126);
	// The milestones, each state entered once and in the scene's order.
	std::vector<std::string> order;
	for (const std::string& line : log.m_lines)
	{
		const std::string states = line.substr(line.find(' ') + 1);
		for (const char* name : {"meet", "kiss", "hurt", "return", "credits", "rock-fall", "sink", "steal"})
			if (states.find(name) != std::string::npos && std::find(order.begin(), order.end(), name) == order.end())
				order.push_back(name);
	}
	EXPECT_EQ(order, (std::vector<std::string>{"meet", "kiss", "hurt", "return", "credits", "rock-fall", "sink", "steal"}));
	EXPECT_EQ(creditsRaised, 1);

	auto& sounds = world.Sounds();
	EXPECT_EQ(sounds.Count("SFX/HEART2"), 5);   // five hearts, never a sixth
	EXPECT_EQ(sounds.Count("SFX/GIGGLE"), 3);   // the girl waiting, the meeting, the third heart
	EXPECT_EQ(sounds.Count("SFX/LASSIE"), 1);
	EXPECT_EQ(sounds.Count("SFX/SHINE"), 1);
	EXPECT_EQ(sounds.Count("SFX/KISS1"), 3);
	EXPECT_EQ(sounds.Count("SFX/BONK8"), 1);
	EXPECT_EQ(sounds.Count("SFX/CAGE"), 4);     // the crown rests at its fourth landing
	EXPECT_EQ(sounds.Count("SFX/SPLOCH"), 1);
	EXPECT_EQ(sounds.Count("SFX/DRIP2"), 1);
	EXPECT_EQ(sounds.Count("SFX/DRIP3"), 1);
	EXPECT_EQ(sounds.Count("SFX/DRIP5"), 1);    // the girl's sinking ends once
	EXPECT_EQ(sounds.Count("SFX/WORMHOP"), 1);
	EXPECT_GE(sounds.Count("SFX/MOO3"), 1);

	// He reappears at his record's x plus 75, not where his walk-off stopped; the crown vanished
	// as he took it and the girl and the cow are gone.
	EXPECT_FLOAT_EQ(reappearX, 275.0f);
	EXPECT_FALSE(zov->m_visible);
	EXPECT_FALSE(girl->m_pCrown->m_visible);
	EXPECT_FALSE(girl->m_visible);
	EXPECT_FALSE(girl->m_pCow->m_visible);
	EXPECT_GT(girl->m_posY, 780.0f);
	EXPECT_EQ(girl->m_pCrown->m_anim, CBeauty::CROWN_ANIM_REST);

	// Hidden, he never ends the level again.
	Step(200);
	EXPECT_FALSE(level.m_bLevelEnded);
}

// The hero's own checks, each from a small fixture: when he starts running, when the girl is near
// enough, which girl counts, and when his walk-off ends.
TEST_F(EndingLevel, HeroChecksTakeTheirBoundsStrictly)
{
	CZovFinal* zov = Hero(200);
	ASSERT_TRUE(zov);
	// 125 frames make exactly 2000 ms: still hidden and still.
	Step(125);
	EXPECT_FALSE(zov->m_visible);
	EXPECT_EQ(zov->GetV().X, 0.0f);
	Step();
	EXPECT_TRUE(zov->m_visible);
	EXPECT_EQ(zov->GetV().X, 600.0f);

	struct Case
	{
		float girlX;
		bool near;
	};
	const Case cases[] = {{600.0f, false}, {599.0f, true}, {-200.0f, false}, {-199.0f, true}};
	CBeauty* girl = Girl(1200);
	ASSERT_TRUE(girl);
	zov->SetPosition(200.0f, 500.0f, 0.0f);
	for (const Case& c : cases)
	{
		girl->SetPosition(c.girlX, 500.0f, 0.0f);
		zov->m_pBoundActor = nullptr;
		EXPECT_EQ(zov->IsBeautyNear(), c.near) << "girl at " << c.girlX;
		EXPECT_EQ(zov->m_pBoundActor, c.near ? girl : nullptr);
	}
	// With a second girl only the first of the level's list is ever considered.
	CBeauty* second = Girl(250);
	ASSERT_TRUE(second);
	CActor* first = EndingScene::FirstActorWithTag(static_cast<MZ_MESSAGE_TAG>(CBeauty::TAG));
	CActor* other = first == girl ? second : girl;
	ASSERT_TRUE(first == girl || first == second);
	first->SetPosition(2000.0f, 500.0f, 0.0f);
	other->SetPosition(250.0f, 500.0f, 0.0f);
	EXPECT_FALSE(zov->IsBeautyNear());
	first->SetPosition(250.0f, 500.0f, 0.0f);
	other->SetPosition(2000.0f, 500.0f, 0.0f);
	EXPECT_TRUE(zov->IsBeautyNear());
	EXPECT_EQ(zov->m_pBoundActor, first);

	// Gone only while walking left past 800 px left of the view centre (800): x below 0.
	zov->SetPosition(-1.0f, 500.0f, 0.0f);
	zov->SetV(0.0f, 0.0f);
	EXPECT_FALSE(zov->IsGone());
	zov->SetV(-300.0f, 0.0f);
	zov->SetPosition(0.0f, 500.0f, 0.0f);
	EXPECT_FALSE(zov->IsGone());
	zov->SetPosition(-1.0f, 500.0f, 0.0f);
	EXPECT_TRUE(zov->IsGone());
	EXPECT_EQ(zov->GetV().X, 0.0f);
	EXPECT_FALSE(zov->IsGone()); // stopped: never again
	// No rock: never in the water.
	EXPECT_FALSE(zov->IsRockInWater());
}

// The girl's cues: the moo only after strictly more than its interval, a rock that is only
// "falling" once she has linked it, a crown dropped once.
TEST_F(EndingLevel, GirlCuesAndTheCrownDropOnce)
{
	CRock* rock = Rock();
	CBeauty* girl = Girl();
	ASSERT_TRUE(rock && girl);
	Step();
	ASSERT_EQ(girl->GetCurrentState(), CBeautyStateWait::GetSingletonPtr());
	EXPECT_TRUE(world.Sounds().Played("SFX/GIGGLE"));
	// Without a hero she waits for ever.
	Step(300);
	EXPECT_EQ(girl->GetCurrentState(), CBeautyStateWait::GetSingletonPtr());

	// A rock at the end of its shaking: falling only once she has looked it up.
	rock->ChangeState(CRockStateFall::GetSingletonPtr());
	rock->SetAnimation(CRock::ANIM_SHAKE, 1, true);
	rock->m_update = false;
	rock->m_loopCount = 0;
	ASSERT_TRUE(rock->IsFalling());
	EXPECT_FALSE(girl->IsRockFalling());
	EXPECT_TRUE(girl->IsRockShaking()); // the shaking animation, to its end
	EXPECT_TRUE(girl->IsRockFalling());
	rock->m_update = true;

	// The moo repeats after more than 30 s in the hurt state: 1875 frames make exactly 30 s.
	CBeauty::COW_MOO_INTERVAl_TIME = 30000.0f;
	girl->m_pBoundActor = nullptr;
	girl->ChangeState(CBeautyStateHurt::GetSingletonPtr());
	rock->ChangeState(CRockStateWait::GetSingletonPtr());
	const int moosAtLaunch = world.Sounds().Count("SFX/MOO3");
	EXPECT_EQ(moosAtLaunch, 1);
	Step(1875);
	EXPECT_EQ(world.Sounds().Count("SFX/MOO3"), 1);
	Step();
	EXPECT_EQ(world.Sounds().Count("SFX/MOO3"), 2);

	// The crown fell once at the end of her animation 3; dropping again while it shows does nothing.
	ASSERT_TRUE(girl->m_pCrown->m_visible);
	EXPECT_EQ(world.Sounds().Count("SFX/BONK8"), 1);
	girl->m_pCrown->SetV(7.0f, 7.0f);
	girl->DropCrown();
	EXPECT_EQ(girl->m_pCrown->GetV().X, 7.0f);
	EXPECT_EQ(world.Sounds().Count("SFX/BONK8"), 1);
	girl->HideCrown();
	girl->DropCrown();
	EXPECT_EQ(girl->m_pCrown->GetV().X, CBeauty::CROWN_FALL_SPEED_X);
}

// The rock waits for the end of the credits (a level without a credits page never starts it),
// is "falling" only between the end of its shaking and the start of its sinking, and stays in
// the water.
TEST_F(EndingLevel, RockFallsOnlyAfterTheCredits)
{
	CRock* rock = Rock();
	ASSERT_TRUE(rock);
	delete UInterface::ms_credits;
	UInterface::ms_credits = nullptr;
	Step(100);
	EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr());
	EXPECT_EQ(rock->m_anim, CRock::ANIM_WAIT);
	UInterface::ms_credits = new MSCreditsMenu();
	Step(100);
	EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr());

	UInterface::ms_credits->m_bFinished = true;
	int fallingFrames = 0, shakingFrames = 0;
	ASSERT_TRUE(StepUntil([&] {
		fallingFrames += rock->IsFalling();
		shakingFrames += rock->IsShaking();
		return rock->IsInWater();
	}));
	EXPECT_EQ(fallingFrames, 1);
	EXPECT_GT(shakingFrames, 1);
	EXPECT_EQ(world.Sounds().Count("SFX/DRIP2"), 1);
	EXPECT_EQ(world.Sounds().Count("SFX/DRIP3"), 1);
	Step(50);
	EXPECT_TRUE(rock->IsInWater());
}

// The decorations: made by the factory, never aimed at; the arrow sign takes its mirroring from
// its record after every activation.
TEST_F(EndingLevel, DecorationsKeepTheirRecordsLook)
{
	struct Case
	{
		int flags;
		int drawFlags;
	};
	// The whole value, sign-extended: a rotation bit turns the sign too, and -1 sets every bit.
	const Case cases[] = {{1, ASprite::FLAG_FLIP_X}, {0, 0}, {3, ASprite::FLAG_FLIP_X | ASprite::FLAG_FLIP_Y},
		{5, ASprite::FLAG_FLIP_X | ASprite::FLAG_ROTATE_90}, {-1, -1}};
	for (const Case& c : cases)
	{
		CArrowRoad* arrow = dynamic_cast<CArrowRoad*>(Load(CArrowRoad::CLASS_ID_ARROW_ROAD, 800, 300, c.flags));
		ASSERT_TRUE(arrow);
		EXPECT_EQ(arrow->m_autoAimMask, 0u);
		Step();
		ASSERT_TRUE(arrow->m_bActive);
		EXPECT_EQ(arrow->m_drawFlags, c.drawFlags) << "flags " << c.flags;
		arrow->m_drawFlags = 0x10;
		world.Level().InActivateActor(arrow);
		world.Level().ActivateActor(arrow, false);
		EXPECT_EQ(arrow->m_drawFlags, c.drawFlags) << "flags " << c.flags << " after a new activation";
	}
	CLava* lava = dynamic_cast<CLava*>(Load(CLava::CLASS_ID_LAVA, 800, 300));
	ASSERT_TRUE(lava);
	EXPECT_EQ(lava->m_autoAimMask, 0u);
	Step();
	EXPECT_TRUE(lava->m_bActive);
	EXPECT_EQ(lava->GetCurrentState(), nullptr);
}

} // namespace
