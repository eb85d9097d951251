// Every scene of the frame benchmark is reached from the one before, in the game's flow from
// start-up, and then runs a few frames in its own state with nothing going wrong: a scene that
// cannot be reached any more (a screen that changed under it, a sprite that left the bundle)
// fails here.

#include <gtest/gtest.h>

#include "BenchScenes.h"
#include "GameGlobals.h"
#include "TestSupport.h"

#include <string>

TEST(BenchScenes, EachSceneIsReachedInTurnAndRuns)
{
	bench::BenchGame game;
	std::string error;
	ASSERT_TRUE(game.Start(mwtest::BundleDir(), 960, 640, error)) << error;
	for (int i = 0; i < bench::kSceneCount; ++i)
	{
		const bench::SScene& scene = bench::kScenes[i];
		ASSERT_TRUE(bench::Reach(game, scene)) << "the " << scene.Name << " scene was never steady";
		for (int frame = 0; frame < 5; ++frame)
		{
			game.Frame();
			ASSERT_EQ(game.StateId(), scene.State) << scene.Name << " left its state at frame " << frame;
		}
		EXPECT_FALSE(IsResourceError()) << scene.Name;
	}
	game.Stop();
}
