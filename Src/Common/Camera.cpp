/*
 * Moves the centre of the view, m_x and m_y, through the level once per Update. The current mode's
 * method picks the new position, ApplyLock then holds it inside the edges locked for this frame,
 * and UpdateShake adds its offset last. The following modes aim at a target built from player or
 * actor positions plus offsets, move towards it at a limited speed and keep the view inside the
 * level area. Speeds and offsets are globals that RefreshLua can replace from the scripts. World Y
 * grows downwards, so a negative offset raises the view.
 */
#include "Camera.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "CameraLevel.h"
#include "DebugFlags.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IVideoDriver.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "Root.h"
#include "UniqueTimer.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>

// The values down to CAMERA_SPEED_FOLLOW_ACTOR_Y are defaults that RefreshLua may overwrite, so
// they are not const. The interval is in milliseconds; speeds are in world units per second, as
// they are multiplied by FrameSeconds.
float SHAKE_INTERVAL = 40.0f;
int CAMERA_TARGET_OFFSET_Y = 150;
float CAMERA_MIN_TOP_OFFSET_Y = 150.0f;
float CAMERA_SPEED_MAX_X = 1800.0f;
float CAMERA_SPEED_MAX_Y = 1600.0f;
float CAMERA_SPEED_MIN_X = 60.0f;
float CAMERA_SPEED_MIN_Y = 60.0f;
float CAMERA_SPEED_COEFFICIENT_X = 4.0f;
float CAMERA_SPEED_COEFFICIENT_Y = 5.0f;
float CAMERA_SPEED_FOLLOW_ACTOR_X = 700.0f;
float CAMERA_SPEED_FOLLOW_ACTOR_Y = 700.0f;

// Indexed by m_shakeStep, which UpdateShake raises before it reads. A strong shake starts at step
// 1 and uses entries 2 to 7, which add up to 120; a light one starts at 3 and uses entries 4 to 7,
// which add up to 50.
const float SHAKE_OFFSET[8] = {0.0f, 50.0f, 40.0f, 30.0f, 20.0f, 10.0f, 10.0f, 10.0f};

// Both are static, so the facing and the speed ramp are shared between cameras and outlive a
// single one.
bool Camera::ms_faceRight = true;
float Camera::ms_speedRamp = 1.0f;

namespace
{

// Within this distance of its target on both axes the following view rests.
constexpr float kDeadZone = 5.0f;
// Several players: zoom out beyond this share of the screen, in below the other.
constexpr float kZoomOutShare = 0.85f;
// The gap between the two shares keeps the zoom from flipping back and forth. On a screen 1000
// wide it zooms out above a span of 850 and in below 750, and is left alone between them.
constexpr float kZoomInShare = 0.75f;
// Bungee duel: the distance at which the zoom stops, and how far the view may leave the leader.
constexpr float kBungeeMaxDistance = 1200.0f;
constexpr float kBungeeMaxLead = 400.0f;

// The game clock's frame step.
irr::u32 FrameMilliseconds()
{
	// Without a root or a clock the step is 0, so the following view does not advance and a shake
	// does not progress.
	UniqueTimer* timer = Root::msSingleton ? Root::msSingleton->m_gameClock : nullptr;
	return timer ? timer->GetIntervalTime() : 0;
}

float FrameSeconds()
{
	return static_cast<float>(FrameMilliseconds()) / 1000.0f;
}

Keyboard* Keys()
{
	return Root::msSingleton ? Root::msSingleton->GetKeyBoard() : nullptr;
}

float Sign(float v)
{
	return v >= 0.0f ? 1.0f : -1.0f;
}

// One axis moved from `from` by speed * dt towards target, stopping on it rather than passing it.
float StepTowards(float from, float target, float speed, float dt)
{
	// The speed must carry the sign of the direction, or the view moves away from the target
	// unchecked. From 100 towards 110 at 700 for 0.02 seconds, next is 114 and the result is 110.
	const float next = from + speed * dt;
	if (target >= from)
		return std::min(next, target);
	return std::max(next, target);
}

} // namespace

Camera::Camera()
	: m_x(0.0f), m_y(0.0f), m_mode(0), m_lock(0), m_shakeMode(SHAKE_NONE), m_zoomChanged(true), m_lockLeft(0.0f),
	  m_lockTop(0.0f), m_lockRight(0.0f), m_lockBottom(0.0f), m_shakeStep(0), m_shakeTimer(0), m_targetOffsetX(0.0f),
	  m_targetOffsetY(0.0f), m_sightOffsetX(DEFAULT_SIGHT_OFFSET_X), m_followActor(nullptr), m_level(nullptr)
{
	// Must come before the Y offset is set, because the script may change CAMERA_TARGET_OFFSET_Y.
	RefreshLua();
	m_targetOffsetY = -static_cast<float>(CAMERA_TARGET_OFFSET_Y);
}

void Camera::RefreshLua()
{
	// Shared by all cameras, so the scripts are read once unless g_bForceRefreshLua asks again. It
	// stays false while the configuration is absent, which lets a later call try again.
	static bool read = false;
	if (read && !g_bForceRefreshLua)
		return;
	const char* table = "CameraCfg";
	// Without the scripts' table the compiled-in values stand.
	if (!L)
		return;
	lua_getglobal(L, table);
	// The configuration is expected to be a global Lua function, so a plain table of that name
	// counts as absent.
	const bool defined = lua_isfunction(L, -1);
	lua_pop(L, 1);
	if (!defined)
		return;
	SHAKE_INTERVAL = getConfigValue<float>("SHAKE_INTERVAL", table);
	CAMERA_TARGET_OFFSET_Y = getConfigValue<int>("CAMERA_TARGET_OFFSET_Y", table);
	CAMERA_MIN_TOP_OFFSET_Y = getConfigValue<float>("CAMERA_TARGET_OFFSET_Y", table);
	CAMERA_SPEED_MAX_X = getConfigValue<float>("CAMERA_SPEED_MAX_X", table);
	CAMERA_SPEED_MAX_Y = getConfigValue<float>("CAMERA_SPEED_MAX_Y", table);
	CAMERA_SPEED_MIN_X = getConfigValue<float>("CAMERA_SPEED_MIN_X", table);
	CAMERA_SPEED_MIN_Y = getConfigValue<float>("CAMERA_SPEED_MIN_Y", table);
	CAMERA_SPEED_COEFFICIENT_X = getConfigValue<float>("CAMERA_SPEED_COEFFICIENT_X", table);
	CAMERA_SPEED_COEFFICIENT_Y = getConfigValue<float>("CAMERA_SPEED_COEFFICIENT_Y", table);
	CAMERA_SPEED_FOLLOW_ACTOR_X = getConfigValue<float>("CAMERA_SPEED_FOLLOW_ACTOR_X", table);
	CAMERA_SPEED_FOLLOW_ACTOR_Y = getConfigValue<float>("CAMERA_SPEED_FOLLOW_ACTOR_Y", table);
	read = true;
}

// ---------------------------------------------------------------------------------------------
// Settings

void Camera::ShakeMe(int mode)
{
	// Asking again for the running mode does not restart the shake.
	if (mode == m_shakeMode)
		return;
	m_shakeMode = mode;
	if (mode == SHAKE_LIGHT)
		m_shakeStep = 3;
	else if (mode == SHAKE_STRONG)
		m_shakeStep = 1;
	else if (mode == SHAKE_NONE)
		m_shakeStep = 0;
	m_shakeTimer = 0;
}

void Camera::SetCameraLockMode(int bits, const irr::core::rect<float>& rect)
{
	if (bits == 0)
	{
		m_lock = 0;
		return;
	}
	// Locks from several calls add up, and a later call for the same edge replaces its value.
	// ApplyLock clears them after use, so a lasting lock has to be set again for each Update.
	m_lock |= bits;
	if (bits & FIXED_TOP)
		m_lockTop = rect.UpperLeftCorner.Y;
	if (bits & FIXED_LEFT)
		m_lockLeft = rect.UpperLeftCorner.X;
	if (bits & FIXED_BOTTOM)
		m_lockBottom = rect.LowerRightCorner.Y;
	if (bits & FIXED_RIGHT)
		m_lockRight = rect.LowerRightCorner.X;
}

void Camera::ResetTargetOffsetX()
{
	m_targetOffsetX = 0.0f;
}

void Camera::ResetTargetOffsetY()
{
	m_targetOffsetY = -static_cast<float>(CAMERA_TARGET_OFFSET_Y);
}

void Camera::ResetSightOffsetX()
{
	m_sightOffsetX = DEFAULT_SIGHT_OFFSET_X;
}

// ---------------------------------------------------------------------------------------------
// Queries

int Camera::GetCameraWidth() const
{
	Graphics* gfx = Graphics::Current();
	// The visible width shrinks as the world scale grows: at scale 0.5 the view covers twice
	// CAMERA_WIDTH. The fraction is cut off, whereas GetCameraRect keeps it.
	return static_cast<int>(CAMERA_WIDTH / (gfx ? gfx->GetWorldScale() : 1.0f));
}

int Camera::GetCameraHeight() const
{
	Graphics* gfx = Graphics::Current();
	return static_cast<int>(CAMERA_HEIGHT / (gfx ? gfx->GetWorldScale() : 1.0f));
}

irr::core::rect<float> Camera::GetCameraRect() const
{
	Graphics* gfx = Graphics::Current();
	const float scale = gfx ? gfx->GetWorldScale() : 1.0f;
	const float w = CAMERA_WIDTH / scale;
	const float h = CAMERA_HEIGHT / scale;
	return irr::core::rect<float>(m_x - w / 2, m_y - h / 2, m_x + w / 2, m_y + h / 2);
}

irr::core::position2d<float> Camera::GetScreenPosition(const irr::core::position2d<float>& p) const
{
	// The view's centre maps to the middle of CAMERA_WIDTH by CAMERA_HEIGHT, and the world scale
	// is not applied. GetWorldPosition is the exact inverse.
	return irr::core::position2d<float>(p.X - m_x + CAMERA_WIDTH / 2, p.Y - m_y + CAMERA_HEIGHT / 2);
}

irr::core::position2d<float> Camera::GetWorldPosition(const irr::core::position2d<float>& p) const
{
	return irr::core::position2d<float>(p.X + m_x - CAMERA_WIDTH / 2, p.Y + m_y - CAMERA_HEIGHT / 2);
}

bool Camera::IsInCamera(const AnimObject2D* actor) const
{
	if (!actor)
		return false;
	// Stays an empty box when there is no sprite or no usable animation, so the test then rests on
	// the actor's position alone.
	irr::core::rect<irr::s32> box(0, 0, 0, 0);
	const ASprite* sprite = actor->m_sprite.get();
	if (sprite && actor->m_anim == -1)
		box = sprite->GetFrameBoundingRect(actor->m_frameId, 0);
	else if (sprite && actor->m_anim >= 0 && actor->m_anim < sprite->GetNumberOfAnims() &&
		sprite->GetNumberOfAFrames(actor->m_anim) > 0)
	{
		const int last = sprite->GetNumberOfAFrames(actor->m_anim) - 1;
		// Holds the index inside the animation, so a value below 0 or past the end uses the first
		// or last frame.
		const int aframe = std::min(std::max(actor->m_aframe, 0), last);
		box = sprite->GetFrameBoundingRect(sprite->GetFrameFromAFrame(actor->m_anim, aframe), 0);
	}
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(actor->m_posX), static_cast<irr::s32>(actor->m_posY));
	const irr::core::rect<float> area(static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.UpperLeftCorner.Y),
		static_cast<float>(box.LowerRightCorner.X), static_cast<float>(box.LowerRightCorner.Y));
	return area.isRectCollided(GetCameraRect());
}

void Camera::AdjustCameraToLevelArea()
{
	if (!m_level)
		return;
	const irr::core::rect<float> area = m_level->GetLevelArea();
	const float left = area.UpperLeftCorner.X, top = area.UpperLeftCorner.Y;
	const float right = area.LowerRightCorner.X, bottom = area.LowerRightCorner.Y;
	// Limiting the half size to half the area centres the view in a level smaller than itself. For
	// an area from 0 to 600 and a view 960 wide, hw is 300 and both limits give 300.
	const float hw = std::min(static_cast<float>(GetCameraWidth()), right - left) * 0.5f;
	const float hh = std::min(static_cast<float>(GetCameraHeight()), bottom - top) * 0.5f;
	if (m_x < left + hw)
		m_x = left + hw;
	else if (m_x > right - hw)
		m_x = right - hw;
	if (m_y < top + hh)
		m_y = top + hh;
	else if (m_y > bottom - hh)
		m_y = bottom - hh;
}

// ---------------------------------------------------------------------------------------------
// Update

void Camera::Update()
{
	switch (m_mode)
	{
	case MODE_FREE: UpdateFree(); break;
	case MODE_FOLLOW: UpdateFollow(); break;
	case MODE_FOLLOW_ACTOR: UpdateFollowActor(); break;
	case MODE_BUNGEE: UpdateBungee(); break;
	default: break;
	}
	// The free view ignores locks. The shake comes after the lock, which would otherwise take the
	// offset away again.
	if (m_mode != MODE_FREE)
		ApplyLock();
	UpdateShake();

	Keyboard* keys = Keys();
	// The toggle is read after the movement, so the new mode starts with the next Update. Leaving
	// free mode leads to MODE_FOLLOW, whichever mode was active before it.
	if (keys && keys->WasKeyPressed(KEY_TOGGLE_MODE))
		m_mode = m_mode == MODE_FREE ? MODE_FOLLOW : MODE_FREE;
}

void Camera::ApplyLock()
{
	const int halfW = GetCameraWidth() / 2;
	const int halfH = GetCameraHeight() / 2;
	// Right is tested after left and bottom after top, so the later edge wins when both cannot
	// hold. With locks at 0 and 800 and a half width of 480, m_x goes to 480 and then to 320.
	if ((m_lock & FIXED_LEFT) && m_x < m_lockLeft + halfW)
		m_x = m_lockLeft + halfW;
	if ((m_lock & FIXED_RIGHT) && m_x > m_lockRight - halfW)
		m_x = m_lockRight - halfW;
	if ((m_lock & FIXED_TOP) && m_y < m_lockTop + halfH)
		m_y = m_lockTop + halfH;
	if ((m_lock & FIXED_BOTTOM) && m_y > m_lockBottom - halfH)
		m_y = m_lockBottom - halfH;
	m_lock = 0;
}

void Camera::UpdateShake()
{
	if (m_shakeMode == SHAKE_NONE)
		return;
	// At 16 milliseconds a frame and an interval of 40, the timer reaches 48 on the third frame
	// and the step follows on the fourth.
	if (static_cast<float>(m_shakeTimer) > SHAKE_INTERVAL)
	{
		++m_shakeStep;
		if (m_shakeStep > 7)
			ShakeMe(SHAKE_NONE);
		else
		{
			m_shakeTimer = 0;
			// The offset is added to the position itself, so a following mode pulls the view back
			// on later frames.
			m_y += SHAKE_OFFSET[m_shakeStep];
		}
	}
	else
		m_shakeTimer += FrameMilliseconds();
}

void Camera::UpdateFree()
{
	Keyboard* keys = Keys();
	if (!keys)
		return;
	// The step is per Update and not per second, so the free view moves faster at a higher frame
	// rate. Up wins over down, and left over right.
	if (keys->IsKeyDown(GAME_KEY_UP))
		m_y -= FREE_MODE_STEP;
	else if (keys->IsKeyDown(GAME_KEY_DOWN))
		m_y += FREE_MODE_STEP;
	if (keys->IsKeyDown(GAME_KEY_LEFT))
		m_x -= FREE_MODE_STEP;
	else if (keys->IsKeyDown(GAME_KEY_RIGHT))
		m_x += FREE_MODE_STEP;
}

void Camera::UpdateFollow()
{
	if (!m_level)
		return;
	const int count = m_level->GetMainPlayerCount();
	float targetX, targetY;
	if (count == 1)
	{
		const SCameraPlayer player = m_level->GetMainPlayerInfo(0);
		bool facing = player.faceRight;
		// Movement decides the direction; the player's own facing counts when it is practically
		// still.
		if (player.speedX > 0.01f || player.speedX < -0.01f)
			facing = player.speedX > 0.0f;
		const float sight = facing ? m_sightOffsetX : -m_sightOffsetX;
		if (facing != ms_faceRight)
		{
			// Turning swings the sight offset to the other side, so the ramp restarts at 0 to ease
			// the view across.
			ms_faceRight = facing;
			ms_speedRamp = 0.0f;
		}
		targetX = player.x + m_targetOffsetX + sight;
		targetY = player.y + m_targetOffsetY;
		m_zoomChanged = false;
	}
	else
	{
		// Starts from the present position with the offsets taken out. With no living player the
		// offsets cancel and the target is where the view already is, provided it is at least
		// CAMERA_MIN_TOP_OFFSET_Y high.
		float minX = std::trunc(m_x) - m_targetOffsetX, maxX = minX;
		float minY = std::trunc(m_y) - m_targetOffsetY, maxY = minY;
		bool first = true;
		for (int i = 0; i < count; ++i)
		{
			const SCameraPlayer player = m_level->GetMainPlayerInfo(i);
			if (!player.alive)
				continue;
			if (first)
			{
				minX = maxX = player.x;
				minY = maxY = player.y;
				first = false;
				continue;
			}
			minX = std::min(minX, player.x);
			maxX = std::max(maxX, player.x);
			minY = std::min(minY, player.y);
			maxY = std::max(maxY, player.y);
		}
		targetX = (minX + maxX) * 0.5f + m_targetOffsetX;
		const int h = GetCameraHeight();
		// When the players do not fit with the top margin, the highest one takes precedence. With
		// minY 100, maxY 700, a margin of 150 and h 640, the target is 270, so the top edge is at
		// -50 and the lowest player is out of view.
		if (h < (maxY - minY) + CAMERA_MIN_TOP_OFFSET_Y)
			targetY = static_cast<float>((static_cast<double>(minY) - CAMERA_MIN_TOP_OFFSET_Y) + h * 0.5);
		else
			targetY = static_cast<float>((static_cast<double>(minY) + maxY) * 0.5 + m_targetOffsetY);

		Graphics* gfx = Graphics::Current();
		irr::video::IVideoDriver* driver = Root::msSingleton ? Root::msSingleton->m_driver : nullptr;
		if (gfx && driver)
		{
			const irr::core::dimension2d<irr::s32> screen = driver->getScreenSize();
			const float spanX = maxX - minX, spanY = maxY - minY;
			if (spanX > kZoomOutShare * screen.Width || spanY > kZoomOutShare * screen.Height)
				m_zoomChanged = gfx->Zoom(true);
			else if (spanX < kZoomInShare * screen.Width && spanY < kZoomInShare * screen.Height)
				m_zoomChanged = gfx->Zoom(false);
		}
	}

	const float dx = targetX - std::trunc(m_x);
	const float dy = targetY - std::trunc(m_y);
	if (dx > -kDeadZone && dx < kDeadZone && dy > -kDeadZone && dy < kDeadZone)
	{
		ms_speedRamp = 0.0f;
		return;
	}

	if (std::fabs(dx) > kDeadZone)
	{
		// Without a sight offset there is no swing to soften, so the view runs at full speed at
		// once.
		if (m_sightOffsetX > -0.1f && m_sightOffsetX < 0.1f)
			ms_speedRamp = 1.0f;
		else
		{
			// From rest this takes about 75 frames to reach 0.75 and about 5 more to reach 1,
			// counted in frames and not in time.
			ms_speedRamp += ms_speedRamp < 0.75f ? 0.01f : 0.05f;
			ms_speedRamp = std::min(std::max(ms_speedRamp, 0.0f), 1.0f);
		}
	}

	const float dt = FrameSeconds();
	const float k = ms_speedRamp;
	// The speed grows with the distance, and the minimum keeps the last stretch from crawling.
	// With the defaults, a dx of 100 gives 460 at full ramp and 230 at half. The vertical speed
	// has no ramp.
	float vx = dx * CAMERA_SPEED_COEFFICIENT_X * k + Sign(dx) * k * CAMERA_SPEED_MIN_X;
	vx = std::min(std::max(vx, -CAMERA_SPEED_MAX_X), CAMERA_SPEED_MAX_X);
	float vy = dy * CAMERA_SPEED_COEFFICIENT_Y + Sign(dy) * CAMERA_SPEED_MIN_Y;
	vy = std::min(std::max(vy, -CAMERA_SPEED_MAX_Y), CAMERA_SPEED_MAX_Y);

	m_x = StepTowards(std::trunc(m_x), targetX, vx, dt);
	m_y = StepTowards(std::trunc(m_y), targetY, vy, dt);
	AdjustCameraToLevelArea();
}

void Camera::UpdateFollowActor()
{
	if (!m_followActor || !m_level)
		return;
	const float targetX = m_followActor->m_posX + m_targetOffsetX;
	const float targetY = m_followActor->m_posY + m_targetOffsetY;
	m_zoomChanged = false;
	const float fromX = std::trunc(m_x), fromY = std::trunc(m_y);
	const float dx = targetX - fromX, dy = targetY - fromY;
	if (dx > -kDeadZone && dx < kDeadZone && dy > -kDeadZone && dy < kDeadZone)
	{
		// Leaves the ramp at 0, so a switch to MODE_FOLLOW starts gently.
		ms_speedRamp = 0.0f;
		return;
	}
	const float dt = FrameSeconds();
	// The speed is constant here: 700 over a 16 millisecond frame moves the view 11.2 units.
	m_x = StepTowards(fromX, targetX, Sign(dx) * CAMERA_SPEED_FOLLOW_ACTOR_X, dt);
	m_y = StepTowards(fromY, targetY, Sign(dy) * CAMERA_SPEED_FOLLOW_ACTOR_Y, dt);
	AdjustCameraToLevelArea();
}

void Camera::UpdateBungee()
{
	if (!m_level)
		return;
	const int count = m_level->GetMainPlayerCount();
	if (count <= 0)
		return;
	if (count == 1)
	{
		const SCameraPlayer player = m_level->GetMainPlayerInfo(0);
		// A single player is tracked directly, without smoothing or the limits of the level area.
		m_x = player.x;
		m_y = player.y;
		if (player.bungeePhase != -1)
			m_y += player.bungeeCameraOffset;
		return;
	}

	// The leader is the first player whose game is not over; if there is none, player 0 stands in.
	int leader = 0;
	for (int i = 0; i < count; ++i)
		if (!m_level->GetMainPlayerInfo(i).gameOver)
		{
			leader = i;
			break;
		}
	const SCameraPlayer first = m_level->GetMainPlayerInfo(0);
	float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
	for (int i = 1; i < count; ++i)
	{
		const SCameraPlayer player = m_level->GetMainPlayerInfo(i);
		minX = std::min(minX, player.x);
		maxX = std::max(maxX, player.x);
		minY = std::min(minY, player.y);
		maxY = std::max(maxY, player.y);
	}
	if (Graphics* gfx = Graphics::Current())
		gfx->ZoomBungee(0.0f, maxY - minY, 0.0f, kBungeeMaxDistance);
	m_x = (minX + maxX) / 2;
	const float leaderY = m_level->GetMainPlayerInfo(leader).y;
	// The view aims at the middle of the players but stays within kBungeeMaxLead of the leader.
	// With players at 0 and 1600 and the leader at 0, the middle of 800 becomes 400.
	m_y = std::min(std::max((minY + maxY) / 2, leaderY - kBungeeMaxLead), leaderY + kBungeeMaxLead);
	for (int i = 0; i < count; ++i)
	{
		const SCameraPlayer player = m_level->GetMainPlayerInfo(i);
		// The first player that matches takes the view's height outright, overriding the limit
		// around the leader; m_x keeps the middle.
		if ((player.bungeeFocusState || player.bungeeFocusFlag) && player.bungeeFocusCount > 0)
		{
			m_y = player.y;
			break;
		}
	}
}
