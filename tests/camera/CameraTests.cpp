// The level camera against a small fake level: the view rectangle and the conversions, the follow
// mode's dead zone and speed ramp, not passing the target, several players and the zoom, locks,
// the level area, shakes, the follow-actor and bungee modes, the free mode's keys and the tuning
// table. Graphics sits on a recording null driver of 320 x 480.

#include "TwoDTestUtil.h"

#include "AnimObject2D.h"
#include "Camera.h"
#include "CameraLevel.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "SpriteWriter.h"
#include "TestSupport.h"
#include "UniqueTimer.h"

#include "IFileSystem.h"

#include <lua.hpp>

#include <array>
#include <cmath>
#include <vector>

using namespace twodtest;

namespace
{

class FakeLevel : public ICameraLevel
{
public:
	int GetMainPlayerCount() const override { return static_cast<int>(players.size()); }
	SCameraPlayer GetMainPlayerInfo(int i) const override { return players[static_cast<size_t>(i)]; }
	core::rect<float> GetLevelArea() const override { return area; }

	std::vector<SCameraPlayer> players;
	core::rect<float> area{-100000.0f, -100000.0f, 100000.0f, 100000.0f};
};

SCameraPlayer Player(float x, float y, bool faceRight = true, float speedX = 0.0f)
{
	SCameraPlayer p;
	p.x = x;
	p.y = y;
	p.faceRight = faceRight;
	p.speedX = speedX;
	return p;
}

// The tuning values and the follow state are process-wide: each test starts from what it found (the
// compiled-in values) and leaves that behind, whatever it or the tuning table changed.
class SavedCameraTuning
{
public:
	SavedCameraTuning() : m_targetOffsetY(CAMERA_TARGET_OFFSET_Y), m_faceRight(Camera::ms_faceRight)
	{
		for (size_t i = 0; i < kValues.size(); ++i)
			m_values[i] = *kValues[i];
		m_speedRamp = Camera::ms_speedRamp;
	}
	~SavedCameraTuning()
	{
		for (size_t i = 0; i < kValues.size(); ++i)
			*kValues[i] = m_values[i];
		CAMERA_TARGET_OFFSET_Y = m_targetOffsetY;
		Camera::ms_faceRight = m_faceRight;
		Camera::ms_speedRamp = m_speedRamp;
	}

private:
	static constexpr std::array<float*, 10> kValues = {&SHAKE_INTERVAL, &CAMERA_MIN_TOP_OFFSET_Y,
		&CAMERA_SPEED_MAX_X, &CAMERA_SPEED_MAX_Y, &CAMERA_SPEED_MIN_X, &CAMERA_SPEED_MIN_Y,
		&CAMERA_SPEED_COEFFICIENT_X, &CAMERA_SPEED_COEFFICIENT_Y, &CAMERA_SPEED_FOLLOW_ACTOR_X,
		&CAMERA_SPEED_FOLLOW_ACTOR_Y};
	std::array<float, 10> m_values;
	int m_targetOffsetY;
	bool m_faceRight;
	float m_speedRamp;
};

class CameraTest : public GraphicsFixture
{
protected:
	void SetUp() override
	{
		GraphicsFixture::SetUp();
		keyboard = static_cast<Keyboard*>(
			Singleton<InputManager>::GetSingletonPtr()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, "KEYBOARD_0"));
		camera.SetLevel(&level);
		camera.SetCameraMode(Camera::MODE_FOLLOW);
	}

	//! One level frame of ms milliseconds.
	void Frame(int ms = 16)
	{
		App->GetTimer()->Tick(ms);
		camera.Update();
	}

	SavedCameraTuning tuning; // made before the camera reads any table, restored after it went
	Keyboard* keyboard = nullptr;
	FakeLevel level;
	Camera camera;
};

TEST_F(CameraTest, StartsAtTheOriginLookingAboveAndAheadOfTheHero)
{
	Camera fresh;
	EXPECT_EQ(fresh.m_x, 0.0f);
	EXPECT_EQ(fresh.m_y, 0.0f);
	EXPECT_EQ(fresh.m_targetOffsetX, 0.0f);
	EXPECT_EQ(fresh.m_targetOffsetY, -static_cast<float>(CAMERA_TARGET_OFFSET_Y));
	EXPECT_EQ(fresh.m_sightOffsetX, 150.0f);
	EXPECT_TRUE(fresh.m_zoomChanged);
	EXPECT_EQ(fresh.m_lock, 0);
	EXPECT_EQ(fresh.m_shakeMode, Camera::SHAKE_NONE);
	EXPECT_EQ(fresh.GetLevel(), nullptr);

	fresh.m_targetOffsetX = 5.0f;
	fresh.m_targetOffsetY = 5.0f;
	fresh.m_sightOffsetX = 5.0f;
	fresh.ResetTargetOffsetX();
	fresh.ResetTargetOffsetY();
	fresh.ResetSightOffsetX();
	EXPECT_EQ(fresh.m_targetOffsetX, 0.0f);
	EXPECT_EQ(fresh.m_targetOffsetY, -150.0f);
	EXPECT_EQ(fresh.m_sightOffsetX, 150.0f);
}

TEST_F(CameraTest, TheViewAndItsConversions)
{
	camera.SetPosition(1000.7f, 500.2f);
	EXPECT_EQ(camera.GetCameraPosX(), 1000);
	EXPECT_EQ(camera.GetCameraPosY(), 500);
	EXPECT_EQ(camera.GetCameraWidth(), 1080);
	EXPECT_EQ(camera.GetCameraHeight(), 720);
	core::rect<float> view = camera.GetCameraRect();
	EXPECT_FLOAT_EQ(view.UpperLeftCorner.X, 1000.7f - 540.0f);
	EXPECT_FLOAT_EQ(view.LowerRightCorner.Y, 500.2f + 360.0f);

	// Zoomed out to world scale 32/48 the view is half as large again.
	while (Gfx->Zoom(true))
	{
	}
	EXPECT_EQ(camera.GetCameraWidth(), 1620);
	EXPECT_EQ(camera.GetCameraHeight(), 1080);
	view = camera.GetCameraRect();
	EXPECT_FLOAT_EQ(view.getWidth(), 1620.0f);

	// Screen positions ignore the world scale.
	camera.SetPosition(1000.0f, 500.0f);
	const core::position2d<float> screen = camera.GetScreenPosition(core::position2d<float>(1000.0f, 500.0f));
	EXPECT_EQ(screen, core::position2d<float>(540.0f, 360.0f));
	EXPECT_EQ(camera.GetWorldPosition(core::position2d<float>(0.0f, 0.0f)), core::position2d<float>(460.0f, 140.0f));
	EXPECT_EQ(camera.GetWorldPosition(screen), core::position2d<float>(1000.0f, 500.0f));
}

TEST_F(CameraTest, IsInCameraTestsTheActorsCurrentFrame)
{
	// A sprite whose frame 0 spans (-50, -100)-(50, 0) around its origin and frame 1 a point far
	// to the right; animation 0 shows frame 1.
	mwtest::TempDir app;
	bundle::SpriteDef def;
	def.images = {"a.png"};
	def.modules = {{0, 0.0f, 0.0f, 1.0f, 1.0f, 100, 100, u""}, {0, 0.0f, 0.0f, 1.0f, 1.0f, 10, 10, u""}};
	def.frames.resize(2);
	def.frames[0].fmodules = {{0, -50, -100, 0}};
	def.frames[1].fmodules = {{1, 1000, 0, 0}};
	bundle::FitFrameBoxes(def);
	def.anims.resize(1);
	def.anims[0].aframes = {{1, 2}};
	mwtest::WriteFile(app.file("a.bsprite"), bundle::EncodeSprite(def));
	ASSERT_TRUE(Device->getFileSystem()->addFolderFileArchive(app.path().c_str(), true, true));

	AnimObject2D actor;
	ASSERT_TRUE(actor.Load("a.bsprite", false));
	actor.SetCurrentFrameID(0);
	camera.SetPosition(0.0f, 0.0f); // the view spans -540..540 by -360..360
	const struct
	{
		float x, y;
		bool inside;
	} cases[] = {
		{0.0f, 0.0f, true},
		{589.0f, 0.0f, true},   // its left edge at 539
		{590.9f, 0.0f, false},  // truncated to 590: its left edge at 540
		{0.0f, 459.0f, true},   // its top at 359
		{0.0f, -360.0f, false}, // its bottom at the top of the view
	};
	for (const auto& c : cases)
	{
		actor.SetPosition(c.x, c.y);
		EXPECT_EQ(camera.IsInCamera(&actor), c.inside) << c.x << ", " << c.y;
	}

	// Playing animation 0, the actor is its frame 1, far to the right.
	actor.SetPosition(0.0f, 0.0f);
	actor.SetAnimation(0, -1, true);
	EXPECT_FALSE(camera.IsInCamera(&actor));
	actor.SetPosition(-1000.0f, 0.0f);
	EXPECT_TRUE(camera.IsInCamera(&actor));

	// Without a sprite an actor is the point at its position.
	AnimObject2D bare;
	bare.SetPosition(100.0f, 100.0f);
	EXPECT_TRUE(camera.IsInCamera(&bare));
	bare.SetPosition(600.0f, 100.0f);
	EXPECT_FALSE(camera.IsInCamera(&bare));
	EXPECT_FALSE(camera.IsInCamera(nullptr));
}

TEST_F(CameraTest, TheFollowingViewRestsWithinFiveUnitsOfItsTarget)
{
	// A hero facing right at (1000, 1000): the target is 150 ahead and 150 above him.
	level.players = {Player(1000.0f, 1000.0f)};
	const struct
	{
		float dx, dy;
		bool moves;
	} cases[] = {
		{4.0f, 4.0f, false},
		{-4.0f, -4.0f, false},
		{6.0f, 0.0f, true},
		{0.0f, 6.0f, true},
		{-6.0f, 4.0f, true},
	};
	for (const auto& c : cases)
	{
		Camera::ms_speedRamp = 1.0f;
		camera.SetPosition(1150.0f - c.dx, 850.0f - c.dy);
		Frame();
		const bool moved = camera.m_x != 1150.0f - c.dx || camera.m_y != 850.0f - c.dy;
		EXPECT_EQ(moved, c.moves) << c.dx << ", " << c.dy;
		if (!c.moves)
		{
			EXPECT_EQ(Camera::ms_speedRamp, 0.0f) << "resting starts the ramp again";
		}
	}
	EXPECT_FALSE(camera.m_zoomChanged);
}

TEST_F(CameraTest, TurningRoundRampsTheHorizontalSpeedUpAgain)
{
	// A hero standing still facing left: the target is 150 to his left.
	level.players = {Player(20000.0f, 1000.0f, false)};
	camera.SetPosition(0.0f, 850.0f);
	Frame(20);
	EXPECT_FALSE(Camera::ms_faceRight);
	EXPECT_FLOAT_EQ(Camera::ms_speedRamp, 0.01f) << "reset to 0 by the turn, then one step";
	// The first step moves at 0.01 of the speed: (19850 x 4 x 0.01 + 0.01 x 60) px/s for 20 ms.
	EXPECT_NEAR(camera.m_x, (19850.0f * 4.0f * 0.01f + 0.6f) * 0.02f, 0.01f);
	EXPECT_EQ(camera.m_y, 850.0f) << "no vertical distance, no vertical move";

	// 0.01 a frame up to 0.75, then 0.05 a frame up to 1: full speed after about 80 frames.
	int frames = 1;
	while (Camera::ms_speedRamp < 1.0f && frames < 200)
	{
		Frame(20);
		++frames;
	}
	EXPECT_GE(frames, 79);
	EXPECT_LE(frames, 82);

	// Moving right makes him face right whatever his facing says: the ramp starts again.
	level.players[0].speedX = 100.0f;
	Frame(20);
	EXPECT_TRUE(Camera::ms_faceRight);
	EXPECT_FLOAT_EQ(Camera::ms_speedRamp, 0.01f);

	// Without a sight offset the ramp is always full.
	camera.m_sightOffsetX = 0.0f;
	level.players[0].faceRight = true;
	level.players[0].speedX = -100.0f;
	Frame(20);
	EXPECT_EQ(Camera::ms_speedRamp, 1.0f);
}

TEST_F(CameraTest, TheVerticalSpeedIsLimitedAndNoStepPassesTheTarget)
{
	level.players = {Player(1000.0f, 10000.0f)};
	camera.SetPosition(1150.0f, 0.0f);
	Frame(50);
	EXPECT_FLOAT_EQ(camera.m_y, CAMERA_SPEED_MAX_Y * 0.05f) << "at most the top speed";

	// 10 units to go at the top speed for 60 ms would pass the target: the view stops on it.
	camera.SetPosition(1150.0f, 9850.0f - 10.0f);
	CAMERA_SPEED_COEFFICIENT_Y = 1000.0f;
	Frame(60);
	EXPECT_EQ(camera.m_y, 9850.0f);
	camera.SetPosition(1150.0f, 9850.0f + 10.0f);
	Frame(60);
	EXPECT_EQ(camera.m_y, 9850.0f);
}

TEST_F(CameraTest, SeveralPlayersAreFramedTogetherAndZoomTheViewOut)
{
	// Two heroes 400 apart on a 320-wide screen: more than 0.85 of it, so the zoom goes out half a
	// level a frame until it reaches 32.
	level.players = {Player(1000.0f, 1000.0f), Player(1400.0f, 1000.0f)};
	camera.SetPosition(1200.0f, 850.0f);
	int frames = 0;
	while (camera.m_zoomChanged && frames < 100)
	{
		Frame();
		++frames;
	}
	EXPECT_EQ(frames, 33) << "32 half levels, then one that could not";
	EXPECT_EQ(Gfx->m_zoomLevel, 32.0f);
	EXPECT_FLOAT_EQ(Gfx->GetWorldScale(), 32.0f / 48.0f);
	EXPECT_EQ(camera.m_x, 1200.0f) << "centred between them";

	// Close together they zoom back in.
	level.players[1].x = 1100.0f;
	Frame();
	EXPECT_TRUE(camera.m_zoomChanged);
	EXPECT_EQ(Gfx->m_zoomLevel, 32.5f);

	// A dead player is left out.
	level.players[1].x = 9000.0f;
	level.players[1].alive = false;
	const float before = Gfx->m_zoomLevel;
	Frame();
	EXPECT_GT(Gfx->m_zoomLevel, before);
}

TEST_F(CameraTest, PlayersFurtherApartThanTheViewKeepHeadRoomAboveTheHighest)
{
	// 900 apart vertically: 720 does not hold them and the head room, so the view hangs from the
	// highest one.
	level.players = {Player(1000.0f, 1000.0f), Player(1000.0f, 1900.0f)};
	CAMERA_MIN_TOP_OFFSET_Y = 150.0f;
	CAMERA_SPEED_COEFFICIENT_Y = 100000.0f; // reach the target in one frame
	CAMERA_SPEED_MAX_Y = 1.0e9f;
	camera.SetPosition(1000.0f, 1000.0f);
	const float h = static_cast<float>(camera.GetCameraHeight()); // before this frame's zoom
	Frame();
	EXPECT_FLOAT_EQ(camera.m_y, 1000.0f - 150.0f + h * 0.5f);

	// Close enough: the middle, moved by the target offset.
	level.players[1].y = 1200.0f;
	Frame();
	EXPECT_FLOAT_EQ(camera.m_y, 1100.0f - 150.0f);
}

TEST_F(CameraTest, LocksHoldTheViewForOneFrame)
{
	camera.SetCameraMode(0); // only the lock
	const struct
	{
		int bits;
		core::rect<float> lines;
		float x, y;       // before
		float lockedX, lockedY;
	} cases[] = {
		{Camera::FIXED_LEFT, {1000.0f, 0.0f, 0.0f, 0.0f}, 1200.0f, 0.0f, 1540.0f, 0.0f},
		{Camera::FIXED_RIGHT, {0.0f, 0.0f, 3000.0f, 0.0f}, 2900.0f, 0.0f, 2460.0f, 0.0f},
		{Camera::FIXED_TOP, {0.0f, 500.0f, 0.0f, 0.0f}, 0.0f, 600.0f, 0.0f, 860.0f},
		{Camera::FIXED_BOTTOM, {0.0f, 0.0f, 0.0f, 2000.0f}, 0.0f, 1900.0f, 0.0f, 1640.0f},
		{Camera::FIXED_LEFT, {1000.0f, 0.0f, 0.0f, 0.0f}, 1600.0f, 0.0f, 1600.0f, 0.0f}, // already clear of it
	};
	for (const auto& c : cases)
	{
		camera.SetPosition(c.x, c.y);
		camera.SetCameraLockMode(c.bits, c.lines);
		Frame();
		EXPECT_EQ(camera.m_x, c.lockedX) << c.bits;
		EXPECT_EQ(camera.m_y, c.lockedY) << c.bits;
		EXPECT_EQ(camera.m_lock, 0) << "cleared after the update";
		camera.SetPosition(c.x, c.y);
		Frame();
		EXPECT_EQ(camera.m_x, c.x) << "gone in the next frame";
	}

	// Locks add up until bits 0 clear them.
	camera.SetCameraLockMode(Camera::FIXED_LEFT, {1000.0f, 0.0f, 0.0f, 0.0f});
	camera.SetCameraLockMode(Camera::FIXED_TOP, {0.0f, 500.0f, 0.0f, 0.0f});
	EXPECT_EQ(camera.m_lock, Camera::FIXED_LEFT | Camera::FIXED_TOP);
	camera.SetCameraLockMode(0, {});
	EXPECT_EQ(camera.m_lock, 0);

	// The free mode is not locked.
	camera.SetCameraMode(Camera::MODE_FREE);
	camera.SetPosition(1200.0f, 0.0f);
	camera.SetCameraLockMode(Camera::FIXED_LEFT, {1000.0f, 0.0f, 0.0f, 0.0f});
	Frame();
	EXPECT_EQ(camera.m_x, 1200.0f);
}

TEST_F(CameraTest, TheViewStaysInsideTheLevelArea)
{
	const struct
	{
		core::rect<float> area;
		float x, y;
		float wantX, wantY;
	} cases[] = {
		{{0.0f, 0.0f, 5000.0f, 3000.0f}, 100.0f, 100.0f, 540.0f, 360.0f},
		{{0.0f, 0.0f, 5000.0f, 3000.0f}, 4900.0f, 2900.0f, 4460.0f, 2640.0f},
		{{0.0f, 0.0f, 5000.0f, 3000.0f}, 2000.0f, 1000.0f, 2000.0f, 1000.0f},
		{{100.0f, 0.0f, 900.0f, 3000.0f}, 2000.0f, 1000.0f, 500.0f, 1000.0f}, // 800 wide: centred
	};
	for (const auto& c : cases)
	{
		level.area = c.area;
		camera.SetPosition(c.x, c.y);
		camera.AdjustCameraToLevelArea();
		EXPECT_EQ(camera.m_x, c.wantX);
		EXPECT_EQ(camera.m_y, c.wantY);
	}

	// Following a hero into a corner.
	level.area = {0.0f, 0.0f, 5000.0f, 3000.0f};
	level.players = {Player(50.0f, 50.0f)};
	camera.SetPosition(600.0f, 400.0f);
	Frame(60);
	EXPECT_EQ(camera.m_x, 540.0f);
	EXPECT_EQ(camera.m_y, 360.0f);
}

TEST_F(CameraTest, ShakesMoveTheViewDownStepByStep)
{
	camera.SetCameraMode(0);
	const struct
	{
		int mode;
		std::vector<float> steps;
	} cases[] = {
		{Camera::SHAKE_LIGHT, {20.0f, 10.0f, 10.0f, 10.0f}},
		{Camera::SHAKE_STRONG, {40.0f, 30.0f, 20.0f, 10.0f, 10.0f, 10.0f}},
	};
	for (const auto& c : cases)
	{
		camera.SetPosition(0.0f, 0.0f);
		camera.ShakeMe(c.mode);
		std::vector<float> steps;
		float last = 0.0f;
		for (int frame = 0; frame < 100 && camera.m_shakeMode != Camera::SHAKE_NONE; ++frame)
		{
			// The same shake again changes nothing.
			camera.ShakeMe(c.mode);
			Frame(16);
			if (camera.m_y != last)
			{
				steps.push_back(camera.m_y - last);
				last = camera.m_y;
			}
		}
		EXPECT_EQ(steps, c.steps) << c.mode;
		EXPECT_EQ(camera.m_shakeMode, Camera::SHAKE_NONE);
		EXPECT_EQ(camera.m_shakeStep, 0);
	}

	// A step comes with the update after the timer passed the interval (40 ms: three 16 ms frames).
	camera.ShakeMe(Camera::SHAKE_LIGHT);
	Frame(16);
	Frame(16);
	Frame(16);
	EXPECT_EQ(camera.m_shakeStep, 3);
	Frame(16);
	EXPECT_EQ(camera.m_shakeStep, 4);
}

TEST_F(CameraTest, FollowingAnActorMovesAtAConstantSpeed)
{
	AnimObject2D actor;
	actor.SetPosition(5000.0f, 1150.0f);
	camera.SetCameraMode(Camera::MODE_FOLLOW_ACTOR);
	camera.SetFollowActor(&actor);
	camera.SetPosition(1000.0f, 1000.0f);
	Frame(50);
	EXPECT_FLOAT_EQ(camera.m_x, 1000.0f + 700.0f * 0.05f);
	EXPECT_FLOAT_EQ(camera.m_y, 1000.0f) << "the target is 150 above the actor: no vertical distance";

	actor.SetPosition(1040.0f, 1150.0f);
	Frame(60);
	EXPECT_EQ(camera.m_x, 1040.0f) << "not past the actor";

	// Without an actor nothing moves.
	camera.SetFollowActor(nullptr);
	actor.SetPosition(9000.0f, 9000.0f);
	Frame();
	EXPECT_EQ(camera.m_x, 1040.0f);
}

TEST_F(CameraTest, TheBungeeDuelFramesBothPlayers)
{
	camera.SetCameraMode(Camera::MODE_BUNGEE);
	// One player: his position, lifted by his camera offset while his phase runs.
	SCameraPlayer hero = Player(300.0f, 900.0f);
	level.players = {hero};
	Frame();
	EXPECT_EQ(camera.m_x, 300.0f);
	EXPECT_EQ(camera.m_y, 900.0f);
	level.players[0].bungeePhase = 2;
	level.players[0].bungeeCameraOffset = -120.0f;
	Frame();
	EXPECT_EQ(camera.m_y, 780.0f);

	// Two: the middle, no further than 400 from the first player still in the game.
	level.players = {Player(0.0f, 0.0f), Player(1000.0f, 2000.0f)};
	Frame();
	EXPECT_EQ(camera.m_x, 500.0f);
	EXPECT_EQ(camera.m_y, 400.0f);
	level.players[0].gameOver = true;
	Frame();
	EXPECT_EQ(camera.m_y, 1600.0f);
	EXPECT_LT(Gfx->GetWorldScale(), 1.0f) << "far apart: zooming out";

	// A player in the focus state with a count centres the view on himself.
	level.players[0].bungeeFocusState = true;
	level.players[0].bungeeFocusCount = 1;
	Frame();
	EXPECT_EQ(camera.m_y, 0.0f);
	level.players[0].bungeeFocusCount = 0;
	Frame();
	EXPECT_EQ(camera.m_y, 1600.0f);
}

TEST_F(CameraTest, TheDebugKeysFlyTheFreeViewAndToggleTheMode)
{
	camera.SetCameraMode(Camera::MODE_FREE);
	camera.SetPosition(0.0f, 0.0f);
	keyboard->m_frameHeld = GAME_KEY_UP | GAME_KEY_DOWN | GAME_KEY_RIGHT;
	Frame();
	EXPECT_EQ(camera.m_x, 100.0f);
	EXPECT_EQ(camera.m_y, -100.0f) << "up wins over down";

	keyboard->m_frameHeld = 0;
	keyboard->m_framePressed = Camera::KEY_TOGGLE_MODE;
	Frame();
	EXPECT_EQ(camera.GetCameraMode(), Camera::MODE_FOLLOW);
	Frame();
	EXPECT_EQ(camera.GetCameraMode(), Camera::MODE_FREE);
	camera.SetCameraMode(Camera::MODE_BUNGEE);
	Frame();
	EXPECT_EQ(camera.GetCameraMode(), Camera::MODE_FREE);
}

TEST_F(CameraTest, WithoutALevelTheFollowModesStayPut)
{
	camera.SetLevel(nullptr);
	for (int mode : {Camera::MODE_FOLLOW, Camera::MODE_FOLLOW_ACTOR, Camera::MODE_BUNGEE})
	{
		camera.SetCameraMode(mode);
		camera.SetPosition(10.0f, 20.0f);
		Frame();
		EXPECT_EQ(camera.m_x, 10.0f) << mode;
		EXPECT_EQ(camera.m_y, 20.0f) << mode;
	}
}

TEST_F(CameraTest, TuningIsReadFromTheScriptTableOncePerRun)
{
	// Scripts without the table leave the compiled-in values.
	L = luaL_newstate();
	Camera::RefreshLua();
	EXPECT_EQ(SHAKE_INTERVAL, 40.0f);
	EXPECT_EQ(CAMERA_TARGET_OFFSET_Y, 150);

	ASSERT_EQ(luaL_dostring(L, "function CameraCfg() return { SHAKE_INTERVAL = 25, CAMERA_TARGET_OFFSET_Y = 90, "
							   "CAMERA_SPEED_MAX_X = 1000, CAMERA_SPEED_MAX_Y = 900, CAMERA_SPEED_MIN_X = 10, "
							   "CAMERA_SPEED_MIN_Y = 20, CAMERA_SPEED_COEFFICIENT_X = 2.5, "
							   "CAMERA_SPEED_COEFFICIENT_Y = 3.5, CAMERA_SPEED_FOLLOW_ACTOR_X = 300, "
							   "CAMERA_SPEED_FOLLOW_ACTOR_Y = 400 } end"),
		0);
	Camera configured;
	EXPECT_EQ(SHAKE_INTERVAL, 25.0f);
	EXPECT_EQ(CAMERA_TARGET_OFFSET_Y, 90);
	EXPECT_EQ(CAMERA_MIN_TOP_OFFSET_Y, 90.0f) << "the same key read as a float";
	EXPECT_EQ(CAMERA_SPEED_MAX_X, 1000.0f);
	EXPECT_EQ(CAMERA_SPEED_MAX_Y, 900.0f);
	EXPECT_EQ(CAMERA_SPEED_MIN_X, 10.0f);
	EXPECT_EQ(CAMERA_SPEED_MIN_Y, 20.0f);
	EXPECT_EQ(CAMERA_SPEED_COEFFICIENT_X, 2.5f);
	EXPECT_EQ(CAMERA_SPEED_COEFFICIENT_Y, 3.5f);
	EXPECT_EQ(CAMERA_SPEED_FOLLOW_ACTOR_X, 300.0f);
	EXPECT_EQ(CAMERA_SPEED_FOLLOW_ACTOR_Y, 400.0f);
	EXPECT_EQ(configured.m_targetOffsetY, -90.0f);

	// Read once: a changed table counts only while the refresh is forced.
	ASSERT_EQ(luaL_dostring(L, "function CameraCfg() return { SHAKE_INTERVAL = 77 } end"), 0);
	Camera::RefreshLua();
	EXPECT_EQ(SHAKE_INTERVAL, 25.0f);
	g_bForceRefreshLua = true;
	Camera::RefreshLua();
	g_bForceRefreshLua = false;
	EXPECT_EQ(SHAKE_INTERVAL, 77.0f);
	EXPECT_EQ(CAMERA_SPEED_MAX_X, 0.0f) << "a missing field reads as 0";
	ReleaseLua();
}

} // namespace
