// The level state on the actor world (null driver, no level files): the test hero on the ground
// and slopes, drawing the actors once between the background's layer groups, the main-player
// queries, the loading steps that wait or read a file, and the level's own frame.

#include "ActorWorld.h"

#include "CApplication.h"
#include "CEffectManager.h"
#include "CLinePhysics.h"
#include "TestHero.h"
#include "GSLevel.h"
#include "FadeInOut.h"
#include "Game.h"
#include "GameGlobals.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "BonusAssets.h"
#include "BonusManager.h"
#include "UInterface.h"
#include "Root.h"
#include "UniqueTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using mwtest::ActorWorld;

namespace
{

// An actor that counts its draws.
class CountingActor : public CActor
{
public:
	// Draws nothing and does not call the base, so the count is exactly how often the level asked
	// this actor to draw.
	void Draw() override { ++draws; }
	int draws = 0;
};

// The world with the game keys of player 0.
class HeroWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The device is created first, since the next line asks Root for the keyboard. The tests
		// press keys through this pointer, so a null one ends the set-up here.
		InputManager::GetSingletonPtr()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
		keys = Root::GetSingletonPtr()->GetKeyBoard();
		ASSERT_NE(keys, nullptr);
		// Y grows downward: the ground's top edge is y 500, and the wall stands on it with its
		// left face at x 2400.
		world.Ground(0, 500, 3000, 600);
		world.Ground(2400, 0, 2500, 500); // a wall
		world.SetCamera(600.0f, 300.0f);
	}

	// Frames with the keys' snapshot taken first, as the frame loop does.
	void Frames(int n)
	{
		// Needs a placed hero, whose position steers the camera after each step. A key pressed or
		// released between two calls reaches the hero in the next call's first step, because the
		// snapshot is taken before the step.
		for (int i = 0; i < n; ++i)
		{
			keys->Update();
			world.Step();
			// The lines look for slopes around the view: it goes with the hero.
			world.SetCamera(hero->m_posX, hero->m_posY - 200.0f);
		}
	}

	ActorWorld world{16};
	Keyboard* keys = nullptr;
	// Null until the test places him, which it must do before its first call of Frames.
	TestHero* hero = nullptr;
};

TEST_F(HeroWorld, TheTestHeroStandsWalksClimbsSlopesAndStopsAtWalls)
{
	// The slope starts at the ground's height, so he can walk onto it: 100 pixels up over 100
	// across, then level at y 400 until x 1300.
	world.Line(4, {{1000, 500}, {1100, 400}, {1300, 400}});
	// He starts 20 pixels above the ground, so the first frames have to show a short fall and then
	// a rest.
	hero = world.Place<TestHero>({{CLASS_ID, 1}, {ID, 0}, {POSX, 300}, {POSY, 480}, {FRAME_ID, 0}});
	ASSERT_NE(hero, nullptr);
	ASSERT_EQ(world.Level().GetMainPlayerCount(), 1);
	EXPECT_TRUE(hero->m_bActive) << "a main player is awake from the start";

	Frames(40);
	EXPECT_NEAR(hero->m_posY, 500.0f, 1.5f) << "he falls onto the ground and stays on it";
	EXPECT_TRUE(hero->IsCanStand());
	EXPECT_EQ(hero->GetTestState(), TestHero::TEST_STAND);

	keys->PressKey(PAD_KEY_RIGHT);
	float highest = 1000.0f;
	// Stops at x 1250, while he is still on the level top that ends at 1300. The limit of 150
	// frames ends the loop if he gets stuck, and the check for x beyond 1150 then fails.
	for (int i = 0; i < 150 && hero->m_posX < 1250.0f; ++i)
	{
		Frames(1);
		highest = std::min(highest, hero->m_posY);
	}
	EXPECT_GT(hero->m_posX, 1150.0f);
	EXPECT_NEAR(hero->m_posY, 400.0f, 2.0f) << "he walked up the slope and along its top";
	EXPECT_EQ(hero->GetTestState(), TestHero::TEST_WALK);
	EXPECT_TRUE(hero->IsFace2Right());

	// Off the end of the slope, down to the ground, on to the wall.
	Frames(300);
	// The release needs a frame of its own to enter the snapshot, so two more frames run before he
	// is expected to stand. His position rests 18 pixels short of the wall's face, at 2382.
	keys->ReleaseKey(PAD_KEY_RIGHT);
	Frames(2);
	EXPECT_NEAR(hero->m_posY, 500.0f, 1.5f);
	EXPECT_NEAR(hero->m_posX, 2400.0f - 18.0f, 2.0f) << "the wall holds his box";
	EXPECT_EQ(hero->GetTestState(), TestHero::TEST_STAND);
}

TEST_F(HeroWorld, AJumpRisesFallsBackAndRaisesDust)
{
	// Pushed before the jump, so that the test holds the effect whose playing flag it watches.
	CEffect* dust = world.PushEffect(CEffect::EFFECT_DUST);
	ASSERT_NE(dust, nullptr);
	hero = world.Place<TestHero>({{CLASS_ID, 1}, {ID, 0}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}});
	ASSERT_NE(hero, nullptr);
	Frames(5);
	// A tap of a single frame; the height expected below is the one this tap gives.
	keys->PressKey(PAD_KEY_JUMP);
	Frames(1);
	keys->ReleaseKey(PAD_KEY_JUMP);
	EXPECT_EQ(hero->GetTestState(), TestHero::TEST_AIR);
	// Starts below the ground's 500, so the first frame's position replaces it. The smallest y is
	// the top of the jump.
	float highest = 1000.0f;
	bool dustSeen = false;
	for (int i = 0; i < 120; ++i)
	{
		Frames(1);
		highest = std::min(highest, hero->m_posY);
		// Latched frame by frame, because the effect may have stopped playing by the time the loop
		// ends.
		dustSeen = dustSeen || dust->m_bPlaying;
	}
	// v² / 2g: 1100² / 5200 = 233 pixels.
	EXPECT_NEAR(500.0f - highest, 233.0f, 15.0f);
	EXPECT_NEAR(hero->m_posY, 500.0f, 1.5f);
	EXPECT_TRUE(dustSeen) << "the landing raised dust";
	EXPECT_GE(world.Sounds().Count("SFX/WORMHOP"), 1);
}

TEST(LevelDrawing, TheActorsAreDrawnOnceAFrameWhateverTheLayerGroups)
{
	ActorWorld world;
	CountingActor* a = world.Place<CountingActor>({{CLASS_ID, 13}});
	CountingActor* b = world.Place<CountingActor>({{CLASS_ID, 13}});
	ASSERT_TRUE(a && b);
	// Woken by hand: a sleeping actor is not drawn, as the end of this test checks.
	a->m_bActive = b->m_bActive = true;
	GSLevel& level = world.Level();
	const struct
	{
		const char* what;
		std::vector<std::pair<int, bool> > calls; // (layer, force) as the background node makes them
		// Draws expected of each actor over the row's calls. With five groups the forced layer 5
		// adds nothing to the draw already made; in the last row layer 4 draws again after the
		// forced layer 3, which makes two.
		int draws;
	} frames[] = {
		{"five groups", {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}}, 1},
		{"two groups", {{1, false}, {2, true}}, 1},
		{"one group", {{0, true}}, 1},
		{"four groups", {{1, false}, {2, false}, {3, false}, {4, true}}, 1},
		{"no background node (a forced layer 3)", {{3, true}}, 1},
		{"a forced call below 4, then layer 4 itself", {{3, true}, {4, false}}, 2},
	};
	for (const auto& f : frames)
	{
		a->draws = b->draws = 0;
		// The rows share one level, so a flag left set by one row would carry over into the next
		// row's count.
		level.m_bRenderLayerOnce = false; // a new frame
		for (const auto& call : f.calls)
			level.RenderLayer(call.first, call.second);
		EXPECT_EQ(a->draws, f.draws) << f.what;
		EXPECT_EQ(b->draws, f.draws) << f.what;
	}
	b->m_bActive = false;
	a->draws = b->draws = 0;
	level.m_bRenderLayerOnce = false;
	level.RenderLayer(1, true);
	EXPECT_EQ(a->draws, 1);
	EXPECT_EQ(b->draws, 0) << "asleep actors are not drawn";
}

TEST(LevelQueries, MainPlayersAliveNearestAndOutOfRange)
{
	ActorWorld world;
	mwtest::FakeHero* first = world.AddHero(100, 400);
	mwtest::FakeHero* second = world.AddHero(900, 400);
	ASSERT_TRUE(first && second);
	GSLevel& level = world.Level();
	// At x 700 the enemy is 600 pixels from the first hero and 200 from the second, so the second
	// is nearest until he is made inactive.
	CountingActor* enemy = world.Place<CountingActor>({{CLASS_ID, 13}, {POSX, 700}, {POSY, 400}});
	enemy->SetPosition(700.0f, 400.0f, 0.0f);

	EXPECT_EQ(level.GetMainPlayerAliveCount(), 2);
	EXPECT_EQ(level.GetNearestMainPlayer(enemy, 1), second);
	EXPECT_EQ(level.GetMainPlayerAlive(1), second);

	level.InActivateActor(second);
	EXPECT_EQ(level.GetMainPlayerAliveCount(), 1);
	EXPECT_EQ(level.GetMainPlayerAlive(1), first) << "fewer active than asked: main player 0";
	EXPECT_EQ(level.GetNearestMainPlayer(enemy, 1), first) << "only active players count";
	// There are two main players, so 5 and -1 name nobody: such an index has to answer game over
	// and not alive.
	EXPECT_TRUE(level.IsMainPlayerGameOver(5));
	EXPECT_TRUE(level.IsMainPlayerGameOver(-1));
	EXPECT_FALSE(level.IsMainPlayerAlive(5));

	// What the camera reads, and nothing out of range.
	const SCameraPlayer seen = level.GetMainPlayerInfo(0);
	EXPECT_FLOAT_EQ(seen.x, first->m_posX);
	EXPECT_TRUE(seen.alive);
	// Player 1 exists but is inactive, which reads as not alive; index 7 has no player and reads
	// as game over.
	EXPECT_FALSE(level.GetMainPlayerInfo(1).alive);
	EXPECT_TRUE(level.GetMainPlayerInfo(7).gameOver);
	EXPECT_EQ(level.m_camera.GetLevel(), static_cast<ICameraLevel*>(&level)) << "the camera reads the level";
}

TEST(LevelLoading, StepElevenWaitsForTheLoadingScreenAndTheCounterPassesThirteenOnce)
{
	ActorWorld world;
	GSLevel& level = world.Level();

	// The loading screen's hero has not finished his animation yet.
	UInterface::ms_bDrawLoadingOver = false;
	// Set by hand, so the test enters the loading at its last steps without running the earlier
	// ones.
	level.m_loadingStep = 11;
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_TRUE(level.UpdateLoading());
		EXPECT_EQ(level.m_loadingStep, 11) << "the step comes again while the screen is not over";
	}
	UInterface::ms_bDrawLoadingOver = true;
	std::vector<int> steps;
	// A negative step ends the loop. Each pass notes the step it is about to run, so a repeated or
	// skipped step shows in the list compared below.
	while (level.m_loadingStep >= 0)
	{
		steps.push_back(level.m_loadingStep);
		ASSERT_TRUE(level.UpdateLoading());
		// Fails if the loading is reported as finished while the step is anything but -2.
		EXPECT_FALSE(level.HasLoadingFinished() && level.m_loadingStep != -2);
	}
	EXPECT_EQ(steps, (std::vector<int>{11, 12, 13}));
	EXPECT_EQ(level.m_loadingStep, -2) << "loaded, waiting to start";
	EXPECT_TRUE(level.HasLoadingFinished());
	EXPECT_TRUE(level.m_bMusicStarted);

	// The level then fades in from opaque black to clear over a second and a half of frames.
	CApplication* app = Root::GetSingletonPtr()->m_application;
	FadeInOut* fade = app->GetFade();
	ASSERT_NE(fade, nullptr);
	EXPECT_EQ(fade->m_mode, FadeInOut::FADE_IN);
	EXPECT_EQ(fade->m_colorFrom, irr::video::SColor(255, 0, 0, 0));
	EXPECT_EQ(fade->m_colorTo.getAlpha(), 0u);
	// Frames of 50 ms at most, as the application draws the fade after each.
	const auto frames = [&](int ms) {
		for (; ms > 0; ms -= 50)
		{
			// The clock moves before the draw, so each draw sees the new time. For 1499 ms that is
			// 29 ticks of 50 and one of 49; the later call adds the last millisecond.
			app->m_timer->Tick(std::min(ms, 50));
			fade->draw();
		}
	};
	frames(1499);
	EXPECT_FALSE(fade->isReady()) << "still fading 1 ms before its end";
	frames(1);
	EXPECT_TRUE(fade->isReady()) << "faded in after 1500 ms";
}

TEST(LevelLoading, TheBonusFileIsReadIntoTheBonusStoreAndBadRecordsFailTheStep)
{
	ActorWorld world;
	world.WriteSprite(bundle::MakeBonusSprite());
	GSLevel& level = world.Level();
	// A reference into the manager's own store, so the result of each load below shows through it
	// without asking again.
	const std::vector<stBonus>& bonuses = level.GetBonusManager()->GetBonuses();
	// The second record has its fields in another order and no white space between them, so they
	// must be found by name. The first has a negative position, which is valid.
	const std::string good = "<?xml version=\"1.0\"?>\n<Bonuses>\n"
							 "<Bonus>\n\t<CLASS_ID data=\"3\" />\n\t<POSX data=\"120\" />\n\t<POSY data=\"-40\" />\n</Bonus>\n"
							 "<Bonus><POSY data=\"7\"/><CLASS_ID data=\"8\"/><POSX data=\"6\"/></Bonus>\n</Bonuses>\n";
	mwtest::WriteFile(world.AppDir() + "/good_bonus.xml", good);

	Game::m_curLevelBonusFile = "";
	EXPECT_TRUE(level.LoadBonusManager()) << "an empty entry: no bonuses";
	EXPECT_TRUE(bonuses.empty());

	Game::m_curLevelBonusFile = "good_bonus.xml";
	ASSERT_TRUE(level.LoadBonusManager());
	ASSERT_EQ(bonuses.size(), 2u);
	EXPECT_EQ(bonuses[0].classId, 3);
	EXPECT_EQ(bonuses[0].x, 120);
	EXPECT_EQ(bonuses[0].y, -40);
	EXPECT_EQ(bonuses[1].classId, 8);
	EXPECT_EQ(bonuses[1].x, 6);
	EXPECT_EQ(bonuses[1].y, 7);

	const struct
	{
		const char* what;
		std::string xml;
		// Text the failure message must contain. Class 8 loads in the good file, so 9 is the first
		// one refused above the range; 4294967296 is 2 to the power of 32, one more than 32 bits
		// can hold.
		const char* says;
	} bad[] = {
		{"class 9", "<Bonuses><Bonus><CLASS_ID data=\"9\"/><POSX data=\"1\"/><POSY data=\"1\"/></Bonus></Bonuses>", "class 9"},
		{"negative class", "<Bonuses><Bonus><CLASS_ID data=\"-1\"/><POSX data=\"1\"/><POSY data=\"1\"/></Bonus></Bonuses>",
			"class -1"},
		{"no position", "<Bonuses><Bonus><CLASS_ID data=\"1\"/></Bonus></Bonuses>", "lacks"},
		{"not a number", "<Bonuses><Bonus><CLASS_ID data=\"one\"/><POSX data=\"1\"/><POSY data=\"1\"/></Bonus></Bonuses>",
			"not a 32-bit number"},
		{"beyond 32 bits", "<Bonuses><Bonus><CLASS_ID data=\"1\"/><POSX data=\"4294967296\"/><POSY data=\"1\"/></Bonus></Bonuses>",
			"not a 32-bit number"},
	};
	for (const auto& c : bad)
	{
		// The failure text, the error flag and the failed step are cleared before each case;
		// otherwise the previous case's failure could satisfy the checks.
		GSLevel::ForgetLastLoadFailure();
		level.m_bResourceError = false;
		level.m_failedStep = -1;
		mwtest::WriteFile(world.AppDir() + "/bad_bonus.xml", c.xml);
		Game::m_curLevelBonusFile = "bad_bonus.xml";
		EXPECT_FALSE(level.LoadBonusManager()) << c.what;
		EXPECT_EQ(level.m_failedStep, 2) << c.what;
		EXPECT_TRUE(level.m_bResourceError) << c.what;
		const std::string failure = GSLevel::GetLastLoadFailure();
		EXPECT_NE(failure.find("loading step 2 (bonuses)"), std::string::npos) << failure;
		EXPECT_NE(failure.find(c.says), std::string::npos) << c.what << ": " << failure;
	}
	// Both are static and outlive this test's world, so they are cleared for the tests that
	// follow.
	Game::m_curLevelBonusFile = "";
	GSLevel::ForgetLastLoadFailure();
}

} // namespace
