// The level's backdrops without a GL driver: the level area, the far background's parallax and
// sway, the flying cow, restarting foregrounds, the space race's backdrops and the lightning.
#include "ActorWorld.h"

#include "AnimObject2D.h"
#include "BCLevelSceneNode.h"
#include "CForegroundAnimManager.h"
#include "CSpaceLevelSceneNode.h"
#include "EffectAssets.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Lightning.h"
#include "Root.h"

#include "ISceneManager.h"
#include "IrrlichtDevice.h"
#include "irrAlloc.h"

#include <gtest/gtest.h>

#include <limits>

using mwtest::ActorWorld;

namespace
{

// Sets the level table's backdrop entries for the test and puts them back afterwards.
struct LevelTable
{
	// These Game members are static and shared by all tests in the program, so each test starts
	// from known values. The tests declare this object after their ActorWorld, so it is destroyed
	// first.
	LevelTable()
	{
		Game::m_curLevelBackGroundType = 0;
		Game::m_curLevelBackGroundFile = "";
		Game::m_curLevelBackGroundAnim = "";
		Game::m_curLevelSceneNodeFile = "";
		Game::m_foregroundProperties.clear();
	}
	~LevelTable()
	{
		Game::m_curLevelType = LEVEL_TYPE_NONE;
		Game::m_curLevelBackGroundType = 0;
		Game::m_curLevelBackGroundFile = "";
		Game::m_curLevelRightFringe = Game::m_curLevelBottomFringe = 0;
		Game::m_foregroundProperties.clear();
		// The space race tests point Root at the device's scene manager. The pointer is cleared
		// here so that it does not carry over into another test.
		Root::GetSingletonPtr()->m_sceneManager = nullptr;
	}
};

void AddLevelNode(GSLevel& level)
{
	// No level file is loaded into the node. The tests need it to exist, and one writes bounds
	// straight into its m_file.
	level.m_pLevelNode =
		new (irr::EMH_DEFAULT) BCLevelSceneNode(nullptr, Root::GetSingletonPtr()->m_device->getSceneManager(), -1, &level);
}

// One sprite of the bundle's effect and backdrop sprites, written into the application folder.
void WriteBundleSprite(ActorWorld& world, const std::string& path)
{
	// A path that is not in the bundle writes nothing and reports nothing. The mistake shows up
	// only when the sprite is loaded.
	for (const bundle::SpriteAsset& asset : bundle::BundleEffectSprites())
		if (asset.path == path)
			world.WriteSprite(asset);
}

AnimObject2D* FarBackground(ActorWorld& world, int width)
{
	world.WriteSprite(bundle::MakeFarBackgroundSprite("data/2d/test_far.bsprite", width, 720, 0xFF000080, 0xFF008000));
	AnimObject2D* far = new AnimObject2D();
	// A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
	// recorded and the object is still returned. The caller owns it, and both callers hand it to
	// m_pFarBackground.
	EXPECT_TRUE(far->Load("data/2d/test_far.bsprite", true));
	return far;
}

} // namespace

TEST(LevelArea, UnboundedWithoutALevelNodeElseTheNodeBoundsAndTheFringes)
{
	ActorWorld world;
	LevelTable table;
	GSLevel& level = world.Level();
	const float big = std::numeric_limits<float>::max();
	// With no node there is nothing to take bounds from, so the area spans the whole float range
	// and the foreground layer queries answer 0 and false.
	EXPECT_EQ(level.GetLevelArea(), irr::core::rect<float>(-big, -big, big, big));
	EXPECT_EQ(level.GetForgroundLayerNum(), 0);
	EXPECT_FALSE(level.GetForgroundLayerViewStatus(0));
	// The camera stays where it is in an unbounded level.
	level.m_camera.SetLevel(nullptr);

	AddLevelNode(level);
	Game::m_curLevelRightFringe = 4000;
	Game::m_curLevelBottomFringe = 1500;
	// The new node's own bounds are still 0, so the left and top edges are 0 and the fringes give
	// the other two.
	EXPECT_EQ(level.GetLevelArea(), irr::core::rect<float>(0.0f, 0.0f, 4000.0f, 1500.0f));

	// The node's left and top bounds are scaled: by 3 in the fire world's two levels and its boss,
	// by 16/7 elsewhere.
	level.m_pLevelNode->m_file.m_bounds[0] = 70.0f;
	// Bound 0 is the left edge and bound 2 the top. Scaled by 16/7, 70 and 35 become 160 and 80;
	// scaled by 3, they become 210 and 105.
	level.m_pLevelNode->m_file.m_bounds[2] = 35.0f;
	struct Case
	{
		int current;
		float factor;
	};
	for (const Case& c : {Case{0, 16.0f / 7.0f}, Case{1, 3.0f}, Case{2, 3.0f}, Case{3, 3.0f}})
	{
		SCOPED_TRACE(c.current);
		// The second argument picks the current level out of the names, so index 0 is the level
		// with the 16/7 factor. The fringes are set again after this call.
		world.LevelTable({"scrapTown", "inferno_1", "inferno_2", "fireCatBoss"}, c.current);
		Game::m_curLevelRightFringe = 4000;
		Game::m_curLevelBottomFringe = 1500;
		const irr::core::rect<float> area = level.GetLevelArea();
		EXPECT_FLOAT_EQ(area.UpperLeftCorner.X, 70.0f * c.factor);
		EXPECT_FLOAT_EQ(area.UpperLeftCorner.Y, 35.0f * c.factor);
		// Only the left and top edges are scaled. The fringes are used as they stand.
		EXPECT_EQ(area.LowerRightCorner, irr::core::position2d<float>(4000.0f, 1500.0f));
	}
}

TEST(FarBackground, ParallaxRunsFromTheAreaLeftToRightAndStandsStillWithoutWidth)
{
	ActorWorld world;
	LevelTable table;
	GSLevel& level = world.Level();
	AddLevelNode(level);
	Game::m_curLevelBackGroundType = 1;
	Game::m_curLevelRightFringe = 10000;
	Game::m_curLevelBottomFringe = 2000;
	level.m_pFarBackground.reset(FarBackground(world, 1800));
	const float viewW = static_cast<float>(SCREEN_WIDTH);
	struct Case
	{
		float cameraX, offset;
	};
	// The camera's place within the 10000 wide area decides how much of the spare width, 1800 less
	// the view, has scrolled by: none at the left edge, half at 5000, all of it at 10000.
	for (const Case& c : {Case{0.0f, 0.0f}, Case{5000.0f, -(1800.0f - viewW) / 2.0f}, Case{10000.0f, -(1800.0f - viewW)}})
	{
		level.m_camera.m_x = c.cameraX;
		level.UpdateBackGround();
		// Positions are measured from the centre of the view, so an unscrolled picture starts half
		// a view to the left. The vertical position does not follow the camera.
		EXPECT_NEAR(level.m_pFarBackground->m_posX, -0.5f * viewW + c.offset, 1e-3f) << c.cameraX;
		EXPECT_FLOAT_EQ(level.m_pFarBackground->m_posY, -0.5f * static_cast<float>(SCREEN_HEIGHT));
	}
	// An area without width scrolls nothing (no division by it).
	Game::m_curLevelRightFringe = 0;
	level.m_camera.m_x = 300.0f;
	level.UpdateBackGround();
	EXPECT_FLOAT_EQ(level.m_pFarBackground->m_posX, -0.5f * viewW);
}

TEST(FarBackground, TheSwayTakesThreeSecondsAndRestartsAfterALongPause)
{
	ActorWorld world(60); // the longest frame step the clock gives
	LevelTable table;
	GSLevel& level = world.Level();
	Game::m_curLevelBackGroundType = 2;
	level.m_pFarBackground.reset(FarBackground(world, 1280));
	const float left = -0.5f * static_cast<float>(SCREEN_WIDTH);
	struct Case
	{
		float phaseBefore, phaseAfter, offset;
	};
	// The offset is -20 x sin(2 pi x phase / 3000), and each step adds 60 ms. Phase 750 gives -20
	// and 2250 gives 20. 2980 becomes 3040 and wraps to 40, where the sine is 0.0836778. 29990
	// becomes 30050, which a plain modulo would turn into 50, but a phase that far over restarts
	// at 0.
	const Case cases[] = {{690.0f, 750.0f, -20.0f}, {2190.0f, 2250.0f, 20.0f}, {2980.0f, 40.0f, -20.0f * 0.0836778f},
		{29990.0f, 0.0f, 0.0f}};
	for (const Case& c : cases)
	{
		// The phase is set by hand, so each row tests a single step and does not depend on the row
		// before.
		level.m_farBackgroundPhase = c.phaseBefore;
		world.Step();
		level.UpdateBackGround();
		EXPECT_FLOAT_EQ(level.m_farBackgroundPhase, c.phaseAfter) << c.phaseBefore;
		EXPECT_NEAR(level.m_pFarBackground->m_posX, left + c.offset, 1e-3f) << c.phaseBefore;
	}
}

TEST(FlyingCow, FliesOnceWhenAskedAndIsReadyForTheNextFlight)
{
	ActorWorld world(100);
	LevelTable table;
	GSLevel& level = world.Level();
	WriteBundleSprite(world, "data/2d/cow.bsprite");
	Game::m_curLevelType = LEVEL_TYPE_SPACE_RACE;
	// The backdrop is loaded as for a space race, so Root gets a scene manager and both the cow
	// and star-field sprites are written before LoadBackground.
	Root::GetSingletonPtr()->m_sceneManager = Root::GetSingletonPtr()->m_device->getSceneManager();
	WriteBundleSprite(world, "data/2d/lv02/bg_space.bsprite");
	ASSERT_TRUE(level.LoadBackground());
	AnimObject2D* cow = level.m_pFlyingCow.get();
	EXPECT_EQ(cow->m_anim, 4);
	EXPECT_FLOAT_EQ(cow->m_renderFX.GetScaleX(), 0.5f);
	// Idle: not advanced.
	world.Step();
	level.UpdateBackGround();
	EXPECT_EQ(cow->m_animTime, 0.0f);

	level.ShowFlyingCow();
	int frames = 0;
	// The level clears the flag itself when the flight is over. The limit of 100 frames keeps a
	// cow that never finishes from hanging the test.
	while (level.m_bFlyingCowShown && frames < 100)
	{
		world.Step();
		level.UpdateBackGround();
		++frames;
	}
	EXPECT_FALSE(level.m_bFlyingCowShown);
	// A flight that ended at once would also clear the flag, so a minimum length is required as
	// well.
	EXPECT_GT(frames, 5);
	// The animation has been rewound and no longer counts as ended. Otherwise the next
	// ShowFlyingCow would start on a finished animation.
	EXPECT_FALSE(cow->HasEnded());
	EXPECT_EQ(cow->m_anim, 4);
}

TEST(SpaceRace, OneStarFieldForOnePlayerAndNoLevelNode)
{
	ActorWorld world;
	LevelTable table;
	GSLevel& level = world.Level();
	Game::m_curLevelType = LEVEL_TYPE_SPACE_RACE;
	Root::GetSingletonPtr()->m_sceneManager = Root::GetSingletonPtr()->m_device->getSceneManager();
	WriteBundleSprite(world, "data/2d/cow.bsprite");

	// Without its star-field sprite the race cannot load.
	EXPECT_FALSE(level.LoadBackground());
	// Whatever the failed load had already created is released before the second attempt, so the
	// node count below belongs to that attempt alone.
	level.ReleaseBackdrops();

	WriteBundleSprite(world, "data/2d/lv02/bg_space.bsprite");
	ASSERT_TRUE(level.LoadBackground());
	ASSERT_EQ(level.m_backdropNodes.size(), 1u);
	auto* node = static_cast<CSpaceLevelSceneNode*>(level.m_backdropNodes[0]);
	EXPECT_EQ(node->getScale(), irr::core::vector3df(2.0f, 2.0f, 1.0f));
	// The angle is in radians: pi / 6, or 30 degrees.
	EXPECT_NEAR(node->m_angle, 0.5235988f, 1e-6f);
	// The star field sits in m_backdropNodes and not in m_pLevelNode, so the foreground layer
	// count stays 0.
	EXPECT_EQ(level.m_pLevelNode, nullptr);
	EXPECT_EQ(level.GetForgroundLayerNum(), 0);
	EXPECT_TRUE(level.m_pBackdropSprite != nullptr);
	level.ReleaseBackdrops();
	EXPECT_TRUE(level.m_backdropNodes.empty());
	level.ReleaseBackdrops(); // twice is harmless
}

TEST(PlayForeground, AllRestartsEveryEntryOtherwiseOnlyThoseThatStartNone)
{
	ActorWorld world;
	LevelTable table;
	GSLevel& level = world.Level();
	world.WriteSprite(bundle::MakeEffectSprite("data/2d/test_fg.bsprite", 1, 1, 40, 0xFFFFFFFF));
	CForegroundAnimManager& fg = *level.m_pForegroundManager;
	// The property list and the manager's foregrounds are matched by index, so each pass adds one
	// entry to both. Entry 0 asks for two animations at the start, entry 1 has -1.
	for (int init : {2, -1})
	{
		Game::FOREGROUND_PROPERTY p{};
		p.ground_type = CForegroundAnimManager::FOREGROUND_FLOAT_CLOUD;
		p.initAnimNum = init;
		Game::m_foregroundProperties.push_back(p);
		ASSERT_GE(fg.Load(p.ground_type, "data/2d/test_fg.bsprite", FOREGROUND_LAYER_BACK), 0);
	}
	level.PlayForeground(false);
	EXPECT_EQ(fg.GetForegroundAnim(0)->GetRunningCount(), 0);
	// With false, only the entry whose initial count is -1 is played, and it starts a single
	// animation.
	EXPECT_EQ(fg.GetForegroundAnim(1)->GetRunningCount(), 1);
	level.PlayForeground(true);
	EXPECT_EQ(fg.GetForegroundAnim(0)->GetRunningCount(), 2);
	// A restart does not add to what is running: entry 1 still has one animation, not two, while
	// entry 0 now gets its two.
	EXPECT_EQ(fg.GetForegroundAnim(1)->GetRunningCount(), 1);
}

TEST(LightningSky, TheFirstFlashStartsABurstAfterALongPause)
{
	ActorWorld world;
	WriteBundleSprite(world, Lightning::SPRITE_FILE);
	Lightning lightning;
	ASSERT_TRUE(lightning.Init());
	EXPECT_EQ(lightning.m_burstCount, 0);
	lightning.Update(16.0f);
	// The first update begins a burst without waiting, sets its count to 10 and picks new flash
	// timings.
	EXPECT_EQ(lightning.m_burstCount, 10);
	EXPECT_GE(FLASH_TIME_INTERVAL, 1000);
	EXPECT_LT(FLASH_TIME_INTERVAL, 3000);
	EXPECT_EQ(FLASH_TIME_FADE_IN, FLASH_TIME_TOTAL / 5);
	int shown = 0;
	for (AnimObject2D* a : lightning.m_anims)
		shown += a->m_visible ? 1 : 0;
	// How many bolts a flash shows is not fixed, so the test accepts any number from one to three.
	EXPECT_GE(shown, 1);
	EXPECT_LE(shown, 3);
}

TEST(LightningSky, ABoltFadesInHoldsAndFadesOut)
{
	ActorWorld world;
	WriteBundleSprite(world, Lightning::SPRITE_FILE);
	Lightning lightning;
	ASSERT_TRUE(lightning.Init());
	// The timings are globals, set here by hand: 20 ms of fading in, 60 ms at full colour and 20
	// ms of fading out. One bolt is made visible directly, without a burst choosing it.
	FLASH_TIME_INTERVAL = 0;
	FLASH_TIME_TOTAL = 100;
	FLASH_TIME_FADE_IN = FLASH_TIME_FADE_OUT = 20;
	lightning.m_anims[0]->m_visible = true;
	lightning.m_colorIndex[0] = 0; // 0xFF0092FF
	struct Case
	{
		float dt;
		irr::u32 colour;
		bool visible;
	};
	// The steps add up to 10, 30, 80, 90 and 110 ms. At 10 and 90 the bolt is half faded: 0x92
	// becomes 0x49 and 0xFF becomes 0x7F, with alpha left at 0xFF. At 80 the fade-out is only
	// about to begin, and 110 is past the total of 100, so the bolt is hidden.
	const Case cases[] = {{10.0f, 0xFF00497F, true}, {20.0f, 0xFF0092FF, true}, {50.0f, 0xFF0092FF, true},
		{10.0f, 0xFF00497F, true}, {20.0f, 0xFF0092FF, false}};
	for (const Case& c : cases)
	{
		lightning.Update(c.dt);
		EXPECT_EQ(lightning.m_anims[0]->m_visible, c.visible);
		// A hidden bolt's colour is not compared, so the colour in the last row has no effect.
		if (c.visible)
		{
			EXPECT_EQ(lightning.m_colors[0], c.colour) << lightning.m_fadeTimer[0];
		}
	}
}
