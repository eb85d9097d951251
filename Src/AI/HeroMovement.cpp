// The hero's own kinematics, which his states call every frame (air movement, the variable jump,
// the helicopter, tubes, super jumps and bounce pads, bounce steering, slides, fast slides, fans,
// leaving a swing), and his contact handling: how each ground category he touches sets his
// ground flags, corrects his position, bounces him or hurts him.

#include "CWorm.h"

#include "CMessagePool.h"
#include "CRoller.h"
#include "CSeesaw.h"
#include "CSoundManager.h"
#include "CTrigger.h"
#include "CTriggerHandOver.h"
#include "CWormState.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "HeroPartner.h"
#include "Keyboard.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The first four tags are looked up in the hero's message pool with GetMsg; the last three are
// compared with the GetType() of the actor that owns a touched shape.
enum : MZ_MESSAGE_TAG
{
	TAG_ROLL_UP = 1024,
	TAG_SUPER_JUMP = 0x100000,
	TAG_CHUNK_BOUNCE = 0x4000000Bu,
	TAG_ELECT_FAN = 0x82000000u,
	TAG_FAN = 0x80100000u,
	TAG_SOFTWARE_DISK_PLATFORM = 0x40000026u,
	TAG_SEESAW = 0x80040000u
};

//! How far above a pressed spring board's centre its needle zone lets the hero be, px.
constexpr float SEESAW_NEEDLE_HEIGHT = 26.0f;

// FLAG_FALL withholds the kick in JumpOnFastSlideGround, FLAG_BOUNCE switches air steering to
// small speed steps, FLAG_CHUNK_LAUNCH lasts from a chunk bounce until he falls, and FLAG_RUN_JUMP
// picks the run jump's sideways speed.
enum : irr::u32
{
	FLAG_FALL = 1,
	FLAG_BOUNCE = 2,
	FLAG_CHUNK_LAUNCH = 8,
	FLAG_RUN_JUMP = 16
};

enum
{
	ANIM_JUMP = 6,
	ANIM_HELICOPTER = 67,
	ANIM_TUBE = 89,
	ANIM_BARE_RISE = 91,
	ANIM_BARE_FALL = 92,
	ANIM_RUN = 1,
	ANIM_SLIDE_STAND = 4,
	ANIM_SLIDE = 64
};

enum
{
	CLASS_GEM_TRANSFER = 47,
	CLASS_MAGGOT_PLATFORM = 69
};

constexpr float SPEED_OFFSET_EPSILON = 0.001f;

void PlayGameSound(const char* name)
{
	if (CSoundManager* sounds = Singleton<CSoundManager>::msSingleton)
		sounds->PlaySound(name, 0, true);
}

// A carrier's movement of this frame. The carrying classes keep it in two words; until they
// exist, their motion is their velocity over the frame.
irr::core::vector2d<float> CarrierMove(CActor* owner, float dt)
{
	// The owner must not be null. A partner's own carry wins; without one, an owner moving at 200
	// px/s over a 16 ms frame gives 3.2 px.
	irr::core::vector2d<float> move;
	if (IHeroPartner* partner = AsHeroPartner(owner))
		if (partner->GetCarry(move))
			return move;
	return irr::core::vector2d<float>(owner->m_vel.X * dt / 1000.0f, owner->m_vel.Y * dt / 1000.0f);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Queries of this frame's messages

CTrigger* CWorm::IsOnRollUp()
{
	MZ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(0, TAG_ROLL_UP, -1) : nullptr;
	CTrigger* trigger = pack ? static_cast<CTrigger*>(pack->m_object) : nullptr;
	// Negative Y is up, so a hero who falls or stands still is not drawn in. The centre must also
	// lie above him: he is later shot out from that very centre, and the strict comparison keeps
	// the same tube from catching him again as he leaves it upward.
	if (!trigger || m_vel.Y >= 0.0f)
		return nullptr;
	return static_cast<float>(trigger->m_rect.getCenter().Y) < m_posY ? trigger : nullptr;
}

CTrigger* CWorm::IsOnSuperJump()
{
	MZ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(0, TAG_SUPER_JUMP, -1) : nullptr;
	return pack ? static_cast<CTrigger*>(pack->m_object) : nullptr;
}

bool CWorm::IsOnBlownArea()
{
	return m_pMsgPool && m_pMsgPool->GetMsg(0, TAG_ELECT_FAN, -1) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Air movement

void CWorm::UpdateInTheAir(bool falling, bool helicopterAllowed)
{
	Keyboard* keys = GetKeyboard();
	auto pressed = [keys](int mask) { return keys && keys->WasKeyPressed(mask); };
	auto held = [keys](int mask) { return keys && keys->IsKeyDown(mask); };
	auto released = [keys](int mask) { return keys && keys->WasKeyReleased(mask); };
	(void)pressed;
	const float dt = static_cast<float>(GameClockStep());

	// The branches below work on the copies v and ay, which are stored at the end. Inside a tube
	// steer is false and he is held still; in a super jump liftOnly lets the keys turn him but not
	// move him sideways. Otherwise the bounce or the normal steering sets v.X.
	irr::core::vector2d<float> v = m_vel;
	float ay = m_acc.Y;
	bool steer = true;
	bool liftOnly = false;
	bool launch = false;
	bool lift = false;

	if (falling)
	{
		if (v.Y > 0.0f)
			CleanFlag(FLAG_CHUNK_LAUNCH);
		ay = static_cast<float>(WORM_G);
		// The variable jump: letting go of jump while rising cuts the rise once.
		if (released(GAME_KEY_JUMP) && m_bJumpCutAllowed)
		{
			// A rise of -900 px/s becomes -450. The tube, the super jump and the chunk bounce
			// clear the permission too, so letting go of jump later does not halve their launch.
			v.Y *= 0.5f;
			m_bJumpCutAllowed = false;
		}
		CTrigger* rollUp = nullptr;
		CTrigger* superJump = nullptr;
		MZ_MESSAGE_PACK* bounce = nullptr;
		// The first matching case wins: a running tube animation, entering a tube, a super jump, a
		// chunk bounce, a running helicopter, then starting one. A launch therefore takes
		// precedence over the helicopter, which would overwrite its vertical speed.
		if (m_anim == ANIM_TUBE)
		{
			if (HasEnded())
			{
				SetAnimation(ANIM_BARE_RISE, 1, true);
				ay = static_cast<float>(WORM_G);
				MZ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(0, TAG_ROLL_UP, -1) : nullptr;
				CTriggerJumpParam* trigger = pack ? dynamic_cast<CTriggerJumpParam*>(static_cast<CTrigger*>(pack->m_object)) : nullptr;
				// The trigger's own speed counts only when it points up: -1500 is used as it is,
				// while 0, a positive value or a trigger of another type falls back to
				// WORM_SUPER_JUMP_SPEED_Y.
				v.Y = trigger && trigger->m_speed < 0 ? static_cast<float>(trigger->m_speed) : static_cast<float>(WORM_SUPER_JUMP_SPEED_Y);
				launch = true;
				level_trace("level: player %d is shot up out of the tube at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
			}
			else
			{
				// Speed and both accelerations are zeroed on each frame of the animation, or
				// gravity would pull him off the tube's centre before he is shot out.
				m_acc.set(0.0f, 0.0f);
				ay = 0.0f;
				v.set(0.0f, 0.0f);
				steer = false;
			}
		}
		else if ((rollUp = IsOnRollUp()) != nullptr)
		{
			const irr::core::position2d<irr::s32> centre = rollUp->m_rect.getCenter();
			SetPosition(static_cast<float>(centre.X), static_cast<float>(centre.Y), 0.0f);
			SetAnimation(ANIM_TUBE, 1, true);
			level_trace("level: player %d rolls up in the tube of trigger %d\n", m_playerIndex, rollUp->m_id);
			playSound("SFX/FAN");
			ay = 0.0f;
			// Ending the speed adjustment also zeroes m_acc.X. That matters because with steer
			// false the X acceleration is taken over from m_acc as it stands.
			EndJumpSpeedLinearAdjust();
			m_bJumpCutAllowed = false;
			v.set(0.0f, 0.0f);
			steer = false;
		}
		else if ((superJump = IsOnSuperJump()) != nullptr)
		{
			CTriggerJumpParam* trigger = dynamic_cast<CTriggerJumpParam*>(superJump);
			v.Y = trigger && trigger->m_speed < 0 ? static_cast<float>(trigger->m_speed) : static_cast<float>(WORM_SUPER_JUMP_SPEED_Y);
			v.X = 0.0f;
			EndJumpSpeedLinearAdjust();
			m_bJumpCutAllowed = false;
			// The helicopter animation has to end here: left on, its branch would replace the
			// launch speed with the slow helicopter speed as soon as the super jump message is
			// gone.
			if (m_anim == ANIM_HELICOPTER)
				SetAnimation(ANIM_JUMP, 1, true);
			else if (m_anim == ANIM_BARE_FALL)
				SetAnimation(ANIM_BARE_RISE, 1, true);
			lift = true;
			liftOnly = true;
		}
		else if ((bounce = m_pMsgPool ? m_pMsgPool->GetMsg(0, TAG_CHUNK_BOUNCE, 0x400) : nullptr) != nullptr)
		{
			// The message's first parameter is the height he is put at before he is thrown up, so
			// the bounce starts from the same level however deep he had sunk. Holding jump at this
			// moment selects the fast launch speed.
			SetPosition(m_posX, static_cast<float>(bounce->m_param1), 0.0f);
			SetFlag(FLAG_CHUNK_LAUNCH);
			m_bJumpCutAllowed = false;
			SetAnimation(ANIM_JUMP, 1, true);
			v.Y = static_cast<float>(held(GAME_KEY_JUMP) ? WORM_SUPER_JUMP_SPEED_Y_FAST : WORM_SUPER_JUMP_SPEED_Y_NORMAL);
		}
		else if (m_anim == ANIM_HELICOPTER)
		{
			v.Y = WORM_HELICOPTER_SPEED_Y;
			m_acc.set(0.0f, 0.0f);
			ay = 0.0f;
			if (HasEnded())
			{
				// The key is checked here only when the clip has ended. With jump held the clip is
				// started again at the time it had reached; otherwise the jump pose and gravity
				// come back, and he falls on from the helicopter's speed.
				if (held(GAME_KEY_JUMP))
				{
					const float reached = m_animTime;
					SetAnimation(ANIM_HELICOPTER, 1, true);
					SetAnimationTime(reached);
				}
				else
				{
					SetAnimation(ANIM_JUMP, 1, true);
					ay = static_cast<float>(WORM_G);
				}
			}
			playSound("SFX/HELICOPTER", true);
		}
		else if (helicopterAllowed && !m_bBare && v.Y > WORM_HELICOPTER_START_SPEED_Y && held(GAME_KEY_JUMP))
		{
			// Jump being held is enough, no fresh press is needed, so a hero who keeps the key
			// down goes into the helicopter as soon as his vertical speed passes the start value.
			// A bare hero cannot.
			SetAnimation(ANIM_HELICOPTER, 1, true);
			m_acc.set(0.0f, 0.0f);
			ay = 0.0f;
			v.Y = WORM_HELICOPTER_SPEED_Y;
		}
		if (m_bBare && ((m_anim == ANIM_BARE_RISE && v.Y > 0.0f) || v.Y >= -static_cast<float>(WORM_BARE_JUMP_SPEED_Y) ||
			v.Y >= static_cast<float>(WORM_MAX_FALL_SPEED_Y)))
		{
			level_trace("level: player %d falls bare at %.0f px/s at (%.0f, %.0f)\n", m_playerIndex, v.Y, m_posX, m_posY);
			SetAnimation(ANIM_BARE_FALL, -1, false);
		}
		// m_bInTube remembers whether a super jump lifted him in the previous frame. The sound
		// thus plays once, in the frame the lift ends, or at once when he is shot out of a tube.
		if ((m_bInTube && !lift) || launch)
			playSound("SFX/TUBE");
		m_bInTube = lift;
	}

	// A spent speed offset ends; then letting go of a direction stops the drift at once.
	if (std::fabs(m_speedOffset) < SPEED_OFFSET_EPSILON)
	{
		m_speedOffset = 0.0f;
		m_offsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
		if (released(GAME_KEY_LEFT) || released(GAME_KEY_RIGHT))
			v.X = 0.0f;
	}

	float ax = m_acc.X;
	if (!steer)
		ax = m_acc.X;
	else if (liftOnly)
	{
		if (held(GAME_KEY_LEFT))
			SetFace2(false);
		if (held(GAME_KEY_RIGHT))
			SetFace2(true);
		ax = 0.0f;
	}
	else if (IsFlagSet(FLAG_BOUNCE))
	{
		// These steps are added per call and are not scaled by the frame time. Without a key the
		// sideways speed fades only once he no longer rises, and stops at zero instead of
		// reversing; afterwards it is held within WORM_BOUNCE_SPEED_X_MAX both ways.
		if (held(GAME_KEY_LEFT))
		{
			v.X -= static_cast<float>(WORM_BOUNCE_SPEED_INC_X);
			SetFace2(false);
		}
		else if (held(GAME_KEY_RIGHT))
		{
			v.X += static_cast<float>(WORM_BOUNCE_SPEED_INC_X);
			SetFace2(true);
		}
		else if (v.Y >= 0.0f)
		{
			// The tuning value is a (negative) deceleration.
			if (v.X > 0.0f)
				v.X = std::max(v.X + static_cast<float>(WORM_BOUNCE_SPEED_DEC_X), 0.0f);
			else
				v.X = std::min(v.X - static_cast<float>(WORM_BOUNCE_SPEED_DEC_X), 0.0f);
		}
		if (v.X != 0.0f)
			v.X = std::min(std::max(v.X, -static_cast<float>(WORM_BOUNCE_SPEED_X_MAX)), static_cast<float>(WORM_BOUNCE_SPEED_X_MAX));
		ax = 0.0f;
	}
	else
	{
		int base = m_bBare ? WORM_BARE_JUMP_SPEED_X : IsFlagSet(FLAG_RUN_JUMP) ? WORM_RUN_JUMP_SPEED_X : WORM_JUMP_SPEED_X;
		const float modifier = static_cast<float>(Game::m_curLevelWormJumpSpeedModifierX);
		// The sideways speed is the offset o, left over from the takeoff, plus or minus his own
		// share c. The limit holds c down while an offset lasts: with o = 300, a base of 400 and a
		// limit of 100, holding right gives 400 px/s, holding left 200 and no key 300. The offset
		// fades at the FAST rate when he steers against it, SLOW when he steers with it and NORMAL
		// without a key.
		const float c = std::min(static_cast<float>(base) + modifier, m_offsetLimit);
		const float o = m_speedOffset;
		const float la = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A;
		float q = 0.0f;
		ax = 0.0f;
		if (held(GAME_KEY_LEFT))
		{
			v.X = o - c;
			if (o > SPEED_OFFSET_EPSILON)
				q = -WORM_JUMP_LINEAR_ADJUST_AX_FAST, ax = q - la;
			else if (o < -SPEED_OFFSET_EPSILON)
				q = WORM_JUMP_LINEAR_ADJUST_AX_SLOW, ax = q + la;
			SetFace2(false);
		}
		else if (held(GAME_KEY_RIGHT))
		{
			v.X = o + c;
			if (o < -SPEED_OFFSET_EPSILON)
				q = WORM_JUMP_LINEAR_ADJUST_AX_FAST, ax = q + la;
			else if (o > SPEED_OFFSET_EPSILON)
				q = -WORM_JUMP_LINEAR_ADJUST_AX_SLOW, ax = q - la;
			SetFace2(true);
		}
		else
		{
			v.X = o;
			if (o > SPEED_OFFSET_EPSILON)
				q = -WORM_JUMP_LINEAR_ADJUST_AX_NORMAL, ax = q;
			else if (o < -SPEED_OFFSET_EPSILON)
				q = WORM_JUMP_LINEAR_ADJUST_AX_NORMAL, ax = q;
		}
		if (q != 0.0f)
		{
			// The offset ends when this step reaches or crosses zero, so it cannot swing to the
			// other side. With o = 5, q = -600 and 16 ms, next is -4.6; the product is negative,
			// and both the offset and its limit return to their defaults. Until then the limit
			// changes with time, which alters how much his own steering counts.
			const float next = o + q * dt / 1000.0f;
			m_offsetLimit += dt * la / 1000.0f;
			if (o * next <= 0.0f)
			{
				m_speedOffset = 0.0f;
				m_offsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
			}
			else
				m_speedOffset = next;
		}
	}
	m_vel = v;
	m_acc.set(ax, ay);
}

void CWorm::StartJumpSpeedLinearAdjust(bool fromBuffer)
{
	// From the buffer, the offset and limit saved by EndJumpSpeedLinearAdjust, EndFastSlide or
	// JumpOnFastSlideGround come back unchanged, and the current speed is not looked at.
	if (fromBuffer)
	{
		m_speedOffset = m_storedOffset;
		m_offsetLimit = m_storedLimit;
		return;
	}
	m_offsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
	const float vx = m_vel.X;
	float offset = 0.0f;
	if (vx < 0.0f)
		offset = vx - WORM_JUMP_CENTER_SPEED_CONSTANT;
	else if (vx > 0.0f)
		offset = vx + WORM_JUMP_CENTER_SPEED_CONSTANT;
	// The offset is kept only if it points the way he moves. For example, with a constant of -400
	// a takeoff at 500 px/s leaves an offset of 100, while one at 300 gives -100 and is dropped.
	if (offset * vx > 0.0f)
	{
		m_speedOffset = offset;
		m_offsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START;
		level_trace("level: player %d takes off with a speed offset of %.0f px/s at (%.0f, %.0f)\n", m_playerIndex, offset, m_posX, m_posY);
	}
	else
	{
		m_speedOffset = 0.0f;
		level_trace("level: player %d takes off with no speed offset at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
	}
}

void CWorm::EndJumpSpeedLinearAdjust()
{
	// The values are saved before they are cleared, so that StartJumpSpeedLinearAdjust(true) or
	// StartFastSlide(true) can pick the speed up again.
	m_storedOffset = m_speedOffset;
	m_storedLimit = m_offsetLimit;
	m_speedOffset = 0.0f;
	m_offsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
	m_acc.X = 0.0f;
}

void CWorm::StartSwingEnd(bool fast, bool toRight)
{
	// The offset equals the launch speed, so UpdateInTheAir, which sets v.X from the offset,
	// carries the swing's speed on instead of dropping it in the next frame.
	m_speedOffset = toRight ? WORM_SWING_LEAVING_SPEED_X : -WORM_SWING_LEAVING_SPEED_X;
	m_offsetLimit = WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT;
	m_vel.set(m_speedOffset, fast ? WORM_SWING_LEAVING_SPEED_Y_FAST : WORM_SWING_LEAVING_SPEED_Y_NORMAL);
	level_trace("level: player %d swings off to the %s, %s, at (%.0f, %.0f)\n", m_playerIndex, toRight ? "right" : "left",
		fast ? "high" : "low", m_posX, m_posY);
}

// ---------------------------------------------------------------------------------------------
// Slides

void CWorm::StartFastSlide(bool fromBuffer)
{
	// Only the offset is taken from the buffer; the limit starts at the slide's own default,
	// whatever was stored with it.
	m_speedOffset = fromBuffer ? m_storedOffset : 0.0f;
	m_offsetLimit = WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
	m_bFastSlide = true;
}

void CWorm::EndFastSlide(bool resetBuffer)
{
	// Save first, then clear: a jump off the slide needs the speed he had on it. With resetBuffer
	// the cleared values then replace the saved ones, so after a fast slide nothing is left to
	// load. The acceleration goes back to plain gravity because the slide had added a part along
	// its surface.
	m_storedOffset = m_speedOffset;
	m_storedLimit = m_offsetLimit;
	if (m_bFastSlide)
	{
		m_bFastSlide = false;
		m_speedOffset = 0.0f;
		m_offsetLimit = WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
		m_acc.set(0.0f, static_cast<float>(WORM_G));
	}
	if (resetBuffer)
	{
		m_storedOffset = m_speedOffset;
		m_storedLimit = m_offsetLimit;
	}
}

bool CWorm::CanLoadFastSlideBuffer() const
{
	return std::fabs(m_storedOffset) > 0.01f;
}

void CWorm::JumpOnFastSlideGround()
{
	const float so = m_storedOffset, f = m_fastSlideAcc;
	// He gets the kick when the slide pulls him and he has no stored speed, or when the stored
	// speed runs the same way as the pull. With 300 stored and a pull of -1000 the product is
	// negative, so he jumps with the stored speed alone. Either way the stored pair becomes the
	// live one below.
	if (!IsFlagSet(FLAG_FALL) && ((std::fabs(so) <= 0.01f && std::fabs(f) > 0.01f) || so * f > 0.1f))
	{
		const float sign = f < 0.0f ? -1.0f : 1.0f;
		m_storedOffset = sign * WORM_JUMP_SLIDE_FAST_SPEED_X;
		m_storedLimit = WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT;
		m_vel.set(sign * WORM_JUMP_SLIDE_FAST_SPEED_X, WORM_JUMP_SLIDE_FAST_SPEED_Y);
	}
	StartJumpSpeedLinearAdjust(true);
}

void CWorm::UpdateFastSlide(bool left, bool right, float seconds)
{
	const float speed = static_cast<float>(m_bBare ? WORM_BARE_MOVE_SPEED : WORM_RUN_SPEED);
	const float runA = m_bBare ? WORM_BARE_SLIDE_FAST_RUN_A : WORM_SLIDE_FAST_RUN_A;
	// This uses up what CheckCollision left in m_fastSlideAcc and the direction fields, so it has
	// to run after the contacts. As in the air, speed is the offset plus or minus a limited
	// running share, here laid along the slide's direction; running also changes the pull, but
	// only where there is one.
	const float c = std::min(speed, m_offsetLimit);
	float& f = m_fastSlideAcc;
	float target = m_speedOffset;
	if (left)
	{
		target = m_speedOffset - c;
		if (std::fabs(f) > 0.01f)
			f -= runA;
		SetFace2(false);
	}
	else if (right)
	{
		target = m_speedOffset + c;
		if (std::fabs(f) > 0.01f)
			f += runA;
		SetFace2(true);
	}
	const float dirX = m_fastSlideDirX, dirY = m_fastSlideDirY;
	// A squared length above 0.1 means that a fast slide contact has set a direction. Without one,
	// speed and acceleration stay untouched.
	if (dirX * dirX + dirY * dirY > 0.1f)
	{
		const float next = f * seconds + m_speedOffset;
		m_offsetLimit += seconds * WORM_SLIDE_FAST_OFFSET_LIMIT_A;
		// A change of sign stops the offset at zero for one frame: -10 with a pull of 1000 over 16
		// ms would become 6 and is set to 0. From zero the product is 0, so the next frame builds
		// up to 16 normally.
		if (next * m_speedOffset < 0.0f)
		{
			m_speedOffset = 0.0f;
			m_offsetLimit = WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
		}
		else
			m_speedOffset = std::min(std::max(next, -2000.0f), 2000.0f);
		m_vel.set(target * dirX, target * dirY);
		m_acc.set(f * dirX, f * dirY + static_cast<float>(WORM_G));
	}
	// Cleared after use, so a slide he has left does not go on pulling him; the next contact has
	// to set them again.
	m_fastSlideAcc = 0.0f;
	m_fastSlideDirX = m_fastSlideDirY = 0.0f;
}

void CWorm::UpdateOnSlideGround(bool left, bool right, float time, bool setAnimation)
{
	irr::core::vector2d<float> v = m_vel;
	const float run = static_cast<float>(WORM_RUN_SPEED);
	const bool sloped = m_slopeY < 0.99f;
	const bool bothSlides = (m_groundCategories & GROUND_SLIDE) && (m_groundCategories & GROUND_SLIDE_DOWN);
	int anim;
	if (left || right)
	{
		const float s = right ? 1.0f : -1.0f;
		// The time parameter is in seconds and the slide timer in milliseconds. Running winds the
		// timer down and standing idle winds it up.
		AddSlideTime(-1000.0f * time);
		const bool uphill = right ? ((v.Y < 0.0f && v.X < 0.0f) || (v.Y > 0.0f && v.X > 0.0f))
								  : ((v.Y < 0.0f && v.X > 0.0f) || (v.Y > 0.0f && v.X < 0.0f));
		anim = bothSlides && uphill ? ANIM_SLIDE : ANIM_RUN;
		SetFace2(right);
		if (sloped)
		{
			// Running down the slope, he follows its surface: with a slope direction of (0.8, 0.6)
			// and a run speed of 400, v.Y is 0.6 * 400 / 0.8 = 300. The condition also rules out a
			// division by a zero m_slopeX.
			if (s * m_slopeX > 0.0f)
			{
				v.X = s * run;
				v.Y = m_slopeY * v.X / m_slopeX;
			}
			else
			{
				v.Y = 0.0f;
				// Against the slope: a speed the wrong way brakes first.
				const float braked = v.X + s * WORM_SLIDE_GROUND_RUN_ACCELERATE * time;
				// Running right while sliding left at -200, with an acceleration of 1000 over 16
				// ms, gives -184 and he keeps braking. Once the braked speed would cross zero he
				// goes straight to full run speed.
				if (-s * v.X > 0.0f && -s * braked >= 0.0f)
					v.X = braked;
				else
					v.X = s * run;
			}
		}
		else if (s * v.X < run)
			v.X = s * std::min(s * v.X + WORM_SLIDE_GROUND_RUN_ACCELERATE * time, run);
	}
	else
	{
		AddSlideTime(1000.0f * time);
		if (m_groundCategories & GROUND_SLIDE)
		{
			if (v.X * v.Y < 0.0f)
				SetFace2(false);
			else if (v.X * v.Y > 0.0f)
				SetFace2(true);
			anim = ANIM_SLIDE;
		}
		else
			anim = ANIM_SLIDE_STAND;
		if (v.Y < 0.0f)
			v.set(0.0f, 0.0f);
		// An idle hero is held still until the timer reaches the pause time or his downward speed
		// reaches the limit. Filling the timer then keeps the slide going in the following frames.
		if (m_slideTime >= WORM_SLIDE_PAUSE_SLIDE_TIME || v.Y >= WORM_SLIDE_PAUSE_MAX_SPEED_Y)
			AddSlideTime(WORM_SLIDE_PAUSE_SLIDE_TIME);
		else
			v.set(0.0f, 0.0f);
	}
	m_vel = v;
	if (setAnimation)
		SetAnimation(anim, -1, false);
}

void CWorm::AddSlideTime(float ms)
{
	// The upper bound lies just over the pause time: a full timer passes the test for sliding, yet
	// a long slide builds up no reserve that running would first have to use up.
	m_slideTime = std::min(std::max(m_slideTime + ms, 0.0f), WORM_SLIDE_PAUSE_SLIDE_TIME + 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Fans

void CWorm::StartBlownByFan()
{
	m_acc.set(0.0f, static_cast<float>(WORM_G));
	// The wider limits give the fan's push room in every direction. EndBlownByFan has to follow,
	// as it restores the usual ones.
	m_velLimit = {-1200.0f, -1200.0f, 1200.0f, 1200.0f};
}

void CWorm::UpdateBlownByFan()
{
	Keyboard* keys = GetKeyboard();
	auto held = [keys](int mask) { return keys && keys->IsKeyDown(mask); };
	if (held(GAME_KEY_LEFT))
		SetFace2(false);
	else if (held(GAME_KEY_RIGHT))
		SetFace2(true);
	MZ_MESSAGE_PACK* fan = m_pMsgPool ? m_pMsgPool->GetMsg(0, TAG_ELECT_FAN, -1) : nullptr;
	if (!fan)
		return;
	// The electric fan sends its angle (radians) and strength as the message's two float words.
	const float theta = fan->GetParam1Float(), k = fan->GetParam2Float();
	// Angle 0 blows straight up and a quarter turn blows to the right. A strength below 0.1 stands
	// for none given and uses 3000 sideways and 4200 upward; a strength of 2000 at a quarter turn
	// gives about (2000, 0). Gravity and the keys are added on top.
	irr::core::vector2d<float> a = k < 0.1f ? irr::core::vector2d<float>(3000.0f * std::sin(theta), -4200.0f * std::cos(theta))
											: irr::core::vector2d<float>(k * std::sin(theta), -k * std::cos(theta));
	a.Y += static_cast<float>(WORM_G);
	if (held(GAME_KEY_LEFT))
		a.X -= 1500.0f;
	else if (held(GAME_KEY_RIGHT))
		a.X += 1500.0f;
	if (held(GAME_KEY_UP))
		a.Y -= 1000.0f;
	else if (held(GAME_KEY_DOWN))
		a.Y += 1000.0f;
	m_acc = a;
}

void CWorm::EndBlownByFan()
{
	m_acc.set(0.0f, static_cast<float>(WORM_G));
	// The fall limit is set after the general reset so that it is the value that remains.
	ResetVLimit();
	m_velLimit.maxY = static_cast<float>(WORM_MAX_FALL_SPEED_Y);
}

bool CWorm::IsPreCanStand() const
{
	// The foot sensor notes anything in WORM_FOOT_CATEGORIES, so the noted categories are checked
	// again here for ground he can stand on.
	return m_bPreCanStand && (m_preCategories & WORM_STAND_CATEGORIES) != 0;
}

// ---------------------------------------------------------------------------------------------
// Ground contact

namespace
{

// The contact normal as seen from the other shape: pointing out of it toward the hero.
irr::core::vector2d<float> NormalTowardHero(b2Fixture* other, const ContactPoint* contact)
{
	// Y grows downward, so a floor under the hero has a normal with negative Y and a ceiling one
	// with positive Y. The tests in CheckCollision rely on this.
	return contact->shape1 == other ? contact->normal : -contact->normal;
}

bool InLevel(const wchar_t* name)
{
	const wchar_t* current = Game::GetLevelName(Game::GetCurLevelId());
	return current && std::wcscmp(current, name) == 0;
}

int HurtBoxDamagePercent()
{
	return Game::m_curLevelSettings ? Game::m_curLevelSettings->m_hurtBoxDamagePercent : 100;
}

// A hero's height at the start of a frame on a roller, worked back from his height, speed and
// acceleration after the frame's move of dt ms.
float RollerFrameStartY(float y, float vy, float ay, float dt)
{
	// This assumes a constant acceleration during the frame and that vy is the speed after it.
	// With y = 100, vy = 160, ay = 1000 and 16 ms, the start speed was 144, the mean is 152 and
	// the start height is 97.57.
	const float t = dt / 1000.0f;
	const float u = vy - ay * t;
	return y - 0.5f * (u + vy) * t;
}

// Of two slide slopes seen in one frame: the one nearer to zero when both lean the same way,
// else none.
float MergeSlope(float a, float b)
{
	// Slopes of -0.5 and -1.2 give -0.5, while -0.5 and 0.7 give 0. Zero stays zero through later
	// merges, so the order of the contacts does not bring a slope back.
	if (a == 0.0f || b == 0.0f || (a < 0.0f) != (b < 0.0f))
		return 0.0f;
	return a < 0.0f ? std::max(a, b) : std::min(a, b);
}

} // namespace

bool CWorm::TestPhysicsSafeForStand(b2Fixture* shape, float x, float y, float s)
{
	if (!shape)
		return false;
	// The identity transform means the shape's own coordinates are compared directly with the
	// hero's world position. Ground must be found on both sides of him: with s = 2 the probes
	// stand 60 px left and right, at 0, 30 and 60 px below his centre, and one hit per side is
	// enough.
	const b2Transform identity(b2Vec2_zero, b2Rot(0.0f));
	auto side = [&](float dx) {
		for (float dy : {0.0f, 15.0f, 30.0f})
			if (shape->GetShape()->TestPoint(identity, b2Vec2(x + dx * s, y + dy * s)))
				return true;
		return false;
	};
	return side(-30.0f) && side(30.0f);
}

bool CWorm::CheckWallCollide(b2Fixture* shape, const ContactPoint* contact, irr::core::vector2d<float>& out)
{
	if (!shape || !contact)
		return false;
	const float r = std::trunc(m_pShapeDef ? m_pShapeDef->m_radius : 28.0f);
	const irr::core::vector2d<float> m(m_posX - m_frameStartPos.X, m_posY - m_frameStartPos.Y);
	const irr::core::vector2d<float> n = NormalTowardHero(shape, contact);
	// This catches a hero who moved so far in one frame that he passed the surface, and whose
	// contact would now push him out at the far side. It needs a move of at least his radius,
	// running the same way as the normal; shorter moves are left to the ordinary correction.
	if (m.getLengthSQ() < r * r || m.dotProduct(n) <= 0.0f)
		return false;
	b2RayCastInput input;
	input.p1.Set(m_frameStartPos.X, m_frameStartPos.Y);
	input.p2.Set(m_posX, m_posY);
	input.maxFraction = 1.0f;
	b2RayCastOutput output;
	if (!shape->RayCast(&output, input, 0))
		return false;
	const float length = m.getLength();
	// The ray gives the point where his centre met the surface, and he is put one radius before
	// it. Moving from 100 to 200 with the surface at 150 and a radius of 28, the fraction is 0.5
	// and he ends at 122.
	out = m_frameStartPos + m * output.fraction - m * (r / length);
	return true;
}

void CWorm::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// Handles one contact at a time, and several in a frame add up in the ground flags, position
	// and speed. The foot sensor and the current state may end it early; then come carriers, the
	// layer filter and the standing flag, and last the reaction. A shape with several category
	// bits takes the first matching branch, so the order of the branches matters.
	if (!m_bContactEnabled || !shape || !contact)
		return;
	const irr::u32 category = GetShapeCategory(shape);

	// The foot sensor only notes ground under a falling hero.
	if (m_pFootSensor && (contact->shape1 == m_pFootSensor || contact->shape2 == m_pFootSensor))
	{
		if (m_vel.Y > 0.0f && (category & WORM_FOOT_CATEGORIES))
		{
			m_bPreCanStand = true;
			m_preCategories |= category;
		}
		return;
	}

	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;

	const float dt = static_cast<float>(GameClockStep());
	ShapeProperties* props = GetShapeProperties(shape);
	CActor* owner = props ? props->m_pActor : nullptr;

	// Carriers move the hero with them.
	bool carrier = false;
	if (owner && (owner->m_classID == CLASS_GEM_TRANSFER || owner->GetType() == TAG_SOFTWARE_DISK_PLATFORM))
	{
		carrier = true;
		if (category & GROUND_CARRIED)
		{
			const irr::core::vector2d<float> move = CarrierMove(owner, dt);
			SetPosition(m_posX + move.X, m_posY + move.Y, m_posZ);
		}
	}
	else if (owner && owner->GetType() == TAG_SEESAW)
	{
		carrier = true;
		// The needle zone over a spring board he presses keeps him from rising more than 26 px
		// above the board's centre, so he stays on the board as it goes down.
		const CSeesaw* board = dynamic_cast<const CSeesaw*>(owner);
		if (board && board->IsNeedleShape(shape, m_playerIndex))
		{
			const irr::core::rect<irr::s32> box = owner->GetActorColBoxInWorld();
			const float top = static_cast<float>(box.getCenter().Y) - SEESAW_NEEDLE_HEIGHT;
			SetPosition(m_posX, std::max(m_posY, top), 0.0f);
		}
	}
	// The frame after a ride on a gem transfer, nothing but carriers touches the hero.
	if (!carrier && m_bCarriedLastFrame)
		return;

	const float d = contact->separation;
	if (!(category & WORM_REACT_CATEGORIES) || d == 0.0f)
		return;

	const irr::s16 value = props ? props->m_damage : 0;
	const int range = WORM_GROUND_LAYER_RANGE;
	if (category == GROUND_PLAIN && props)
	{
		// For plain ground m_damage holds a layer number instead of damage. Values at or below
		// -range are switches, those at or above range hold him on every layer, and those between
		// collide only if at most one layer away: on layer 1 he lands on 2 and drops through 3.
		if (value <= -range)
		{
			// A layer switch: flips the layer, then holds for 100 ms.
			if (m_layerHoldTime < 1)
			{
				m_prevLayer = m_curLayer;
				m_curLayer = static_cast<irr::s16>(-m_curLayer);
			}
			// Set again at each touch, so staying on the switch does not flip him back and forth.
			m_layerHoldTime = 100;
			return;
		}
		if (value < range && std::abs(value - m_curLayer) > 1)
			return;
	}

	const irr::core::vector2d<float> n = NormalTowardHero(shape, contact);
	// The separation d is negative while the shapes overlap, and moving by -p resolves it. On
	// floor-like normals only the vertical part is used, so standing on uneven ground does not
	// push him sideways: n = (0.6, -0.8) with d = -5 lifts him 4 px.
	const irr::core::vector2d<float> p = n.Y < -0.5f ? irr::core::vector2d<float>(0.0f, d * n.Y) : n * d;
	auto moveBy = [this](float dx, float dy) { SetPosition(m_posX + dx, m_posY + dy, m_posZ); };
	irr::core::vector2d<float>& v = m_vel;

	const irr::u32 oldCategories = m_groundCategories;
	// Contacts overrule one another in the order they arrive. Ground can only turn the flag on, a
	// slide or a hurting shape turns it off, and a roller sets it from his vertical speed.
	if (category & (GROUND_SLIDE_DOWN | GROUND_SLIDE_DOWN_FAST | GROUND_PLAIN | 0x400))
		m_bCanStand = n.Y < 0.0f || m_bCanStand;
	else if (category & GROUND_TYRE)
	{
		if (!m_bCanStand)
			m_bCanStand = n.Y < 0.0f && v.Y > 0.0f;
	}
	else if (category & (GROUND_SLIDE | GROUND_HURT))
		m_bCanStand = false;
	else if (category & GROUND_ROLLER)
		m_bCanStand = v.Y >= 0.0f;
	if (m_bCanStand)
		m_airCounter = 0;
	m_groundCategories |= category;

	auto updateLayer = [&]() {
		if (props && value > -range && value < range && value != m_curLayer)
		{
			m_prevLayer = m_curLayer;
			m_curLayer = value;
		}
	};

	if (category & GROUND_PLAIN)
	{
		irr::core::vector2d<float> wall;
		const bool wallHit = m_posY > m_frameStartPos.Y && CheckWallCollide(shape, contact, wall);
		// Ground met from below or from the side is ignored, so he can jump up through it. The
		// layer changes only after this test, which keeps such a pass from switching it.
		if (!wallHit && n.Y >= 0.0f)
			return;
		updateLayer();
		if (wallHit)
		{
			SetPosition(wall.X, wall.Y, m_posZ);
			v.set(0.0f, 0.0f);
			m_bCanStand = true;
			m_airCounter = 0;
		}
		else if (n.Y < -0.5f)
		{
			if (v.Y >= 0.0f)
				v.Y = 0.0f;
			if (!owner && TestPhysicsSafeForStand(shape, m_posX, m_posY, 1.0f))
				m_bSafeToStand = true;
		}
		else
			v.set(0.0f, 0.0f);
		// A rising hero is not corrected, or the platform he is jumping through would pull him up
		// onto its top.
		if (v.Y >= 0.0f)
			moveBy(-p.X, -p.Y);
	}
	else if (category & 0x400)
	{
		irr::core::vector2d<float> wall;
		const bool wallHit = m_posY > m_frameStartPos.Y && CheckWallCollide(shape, contact, wall);
		if (!wallHit && n.Y >= 0.0f)
			return;
		updateLayer();
		const irr::core::vector2d<float> carried = owner ? CarrierMove(owner, dt) : irr::core::vector2d<float>(0.0f, 0.0f);
		// The platform's movement and the way out of the overlap are applied together, so he
		// neither lags behind it nor sinks in.
		const irr::core::vector2d<float> m(carried.X - p.X, carried.Y - p.Y);
		if (wallHit)
		{
			SetPosition(wall.X + m.X, wall.Y, m_posZ);
			v.set(0.0f, 0.0f);
			m_bCanStand = true;
			m_airCounter = 0;
		}
		else
		{
			// On a platform that rises faster than 0.5 px/s he loses only his falling speed; on
			// others all of it. A sideways speed can therefore remain on a rising one, and on a
			// maggot platform he then follows just its vertical movement.
			if (!owner || owner->m_vel.Y >= -0.5f)
				v.set(0.0f, 0.0f);
			else if (v.Y >= 0.0f)
				v.Y = 0.0f;
			if (owner && owner->m_classID == CLASS_MAGGOT_PLATFORM && v.X != 0.0f)
			{
				level_trace("level: player %d runs on a rising maggot platform at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
				moveBy(-p.X, m.Y);
			}
			else
				moveBy(m.X, m.Y);
		}
	}
	else if (category & GROUND_TYRE)
	{
		if (n.Y < 0.0f && v.Y > 0.0f)
		{
			const float mod = static_cast<float>(WORM_BOUNCE_SPEED_MOD);
			// The tyre adds to his sideways speed but replaces the vertical one. With a strength
			// of 1000, n = (-0.6, -0.8) adds -600 and throws him up at 800; a flatter hit with n.Y
			// = -0.5 is raised from 500 to at least 700.
			v.set(v.X + n.X * mod, n.Y * mod);
			if (v.Y > -700.0f)
				v.Y = -700.0f;
		}
	}
	else if (category & GROUND_SLIDE)
	{
		float slope = 0.0f, flat = 0.0f;
		// A normal within 30 degrees of straight up (cosine 0.86603) counts as flat, a steeper one
		// gives a slope: n = (0.8, -0.6) yields -0.75. Overlaps of 40 px or more give neither.
		if (d > -40.0f && n.Y >= -0.86603f && n.Y <= 0.0f && n.X != 0.0f)
			slope = n.Y / n.X;
		else if (d > -40.0f && n.Y < -0.86603f)
			flat = -1.0f;
		if (!(oldCategories & GROUND_SLIDE))
		{
			m_slideSlope = slope;
			m_slideFlatMarker = flat;
		}
		else
		{
			m_slideFlatMarker = std::max(m_slideFlatMarker, flat);
			m_slideSlope = MergeSlope(m_slideSlope, slope);
		}
	}
	else if (category & GROUND_SOLID)
	{
		const int mask = props && props->m_dirMask ? props->m_dirMask : 255;
		// A wall without a mask counts as 255 and blocks from all sides. With another mask he
		// passes when the normal does not fit it or when he already moves away along the normal.
		// The solid bit added above is then taken back, so the contact does not count as touching
		// a wall.
		const irr::core::vector2d<float> snapped = ShapeProperties::GetAdjustedDir(n, mask);
		irr::core::vector2d<float> wall;
		const bool wallHit = mask == 255 && CheckWallCollide(shape, contact, wall);
		if ((snapped.getLengthSQ() <= 0.1f && !wallHit) || (mask != 255 && v.dotProduct(n) > 0.0f))
		{
			// A one-way wall lets the hero through along its normal.
			m_groundCategories &= ~static_cast<irr::u32>(GROUND_SOLID);
			level_trace("level: player %d passes through a one-way wall at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
			return;
		}
		if (wallHit)
		{
			const float a = std::max(0.0f, m_posY - wall.Y), b = std::max(0.0f, m_posX - wall.X);
			if (wall.Y > m_posY && a >= b && v.Y < 0.0f)
			{
				v.Y = -0.5f * v.Y;
				level_trace("level: player %d bumps a wall's corner at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
				PlayGameSound("SFX/HONKHIT");
			}
			else if (wall.Y < m_posY)
				v.Y = 0.0f;
			SetPosition(wall.X, wall.Y, m_posZ);
		}
		else
		{
			if (n.Y > 0.0f && std::fabs(n.Y) >= std::fabs(n.X) && v.Y < 0.0f)
			{
				// A ceiling met while rising throws the hero back down at half the speed.
				v.Y = -0.5f * v.Y;
				level_trace("level: player %d bumps a ceiling at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
				if (!InLevel(L"lab_03"))
					PlayGameSound("SFX/HONKHIT");
			}
			if (n.Y < -0.8f)
				v.Y = 0.0f;
			moveBy(-d * n.X, -d * n.Y);
		}
	}
	else if (category & GROUND_SLIDE_DOWN)
	{
		if (n.Y >= 0.0f)
			return;
		// About 7.5 degrees from level. Flatter ground corrects him straight up, steeper ground
		// pushes him out along its normal.
		static const float MIN_V_Y = -std::cos(0.1309f);
		if (n.Y < -0.5f && TestPhysicsSafeForStand(shape, m_posX, m_posY, 2.0f))
			m_bSafeToStand = true;
		// t runs along the surface, turned the way he moves, and s is his speed along it. With n =
		// (0.6, -0.8) and v = (0, 100), t becomes (0.8, 0.6) and s is 60.
		irr::core::vector2d<float> t(n.Y, -n.X);
		if (v.dotProduct(t) < 0.0f)
			t = -t;
		const float s = std::fabs(v.dotProduct(t));
		const irr::core::vector2d<float> downhill = t.Y >= 0.0f ? t : -t;
		// A smaller downhill Y means flatter ground, so of several slopes the flattest is kept for
		// UpdateOnSlideGround.
		if (downhill.Y < m_slopeY)
		{
			m_slopeX = downhill.X;
			m_slopeY = downhill.Y;
		}
		irr::core::vector2d<float> push = n.Y >= MIN_V_Y ? n * d : p;
		irr::core::vector2d<float> next = v;
		// Friction applies only when he presses onto the surface; if he already rises faster than
		// it would lead him, as in a jump, his speed is left alone.
		if (v.Y >= t.Y * s)
		{
			float mu = WORM_SLIDE_FRICTION_COEFFICIENT_MAX;
			if (t.Y > 0.001f)
				mu = std::min(mu, std::fabs(t.X * WORM_SLIDE_FRICTION_COEFFICIENT_BASE / t.Y));
			float f = WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX;
			if (s + WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A > 0.1f)
				f = std::min(f, WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B / (s + WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A));
			// The friction is a deceleration in px/s² taken from his vertical acceleration: 0.8 *
			// 2000 * 0.5 * 1 is 800, which costs 12.8 px/s in 16 ms. If it would reverse him he
			// stops instead.
			const float brake = -std::fabs(t.X * m_acc.Y * mu * f);
			const irr::core::vector2d<float> before = t * s;
			const irr::core::vector2d<float> after = t * (s + brake * dt / 1000.0f);
			if (before.X * after.X < 0.0f)
				next.set(0.0f, 0.0f);
			else if (after.Y < 0.0f)
			{
				if (n.Y < MIN_V_Y)
					next.set(after.X, 0.0f);
				else
				{
					// Uphill, the sideways part of the push is cancelled, or each contact would
					// shove him back down. For n = (0.6, -0.8) and d = -4 the push (-2.4, 3.2)
					// becomes (0, 5), a lift straight up onto the surface.
					push -= t * std::fabs(n.X * d / n.Y);
					next.set(after.X, 0.0f);
				}
			}
			else
				next = after;
		}
		moveBy(-push.X, -push.Y);
		v = next;
	}
	else if (category & GROUND_HURT)
	{
		const int mask = props && props->m_dirMask ? props->m_dirMask : 0x40;
		const irr::core::vector2d<float> snapped = ShapeProperties::GetAdjustedDir(n, mask);
		if (snapped.getLengthSQ() > 0.1f)
		{
			v = snapped * static_cast<float>(WORM_BOUNCE_HURT_SPEED);
			int damage = value > 0
				? static_cast<int>(static_cast<float>(WORM_MAX_HP_MULTIPLE) * CWeaponInfo::GetDifficulty(Game::GetDifficulty()) * value)
				: CWeaponInfo::GetDamage(3, this);
			if (m_invincible > 0.0f)
				damage = 0;
			// The percentage is applied in whole numbers, multiplied first: 25 at 50 percent gives
			// 12. An invincible hero is still thrown back, with a damage of 0.
			AddAttacker(nullptr, damage * HurtBoxDamagePercent() / 100, 3);
			moveBy(-p.X, -p.Y);
		}
	}
	else if (category & GROUND_TRANSFER)
	{
		// Here m_damage is the belt's speed in px/s, negative to the left: 200 over 16 ms moves
		// him 3.2 px. His own speed is not changed.
		if (!owner || owner->GetType() != TAG_FAN)
			moveBy(static_cast<float>(value) * dt / 1000.0f, 0.0f);
	}
	else if (category & GROUND_SLIDE_DOWN_FAST)
	{
		const int mask = props && props->m_dirMask ? props->m_dirMask : 0x40;
		const float a = props && props->m_damage ? static_cast<float>(props->m_damage) : static_cast<float>(WORM_SLIDE_FAST_DEFAULT_ACCELERATE);
		// On ground facing up, this direction points right, so the sign of the acceleration
		// decides the way. Mask 2 takes slides that fall to the right and pulls with +a; mask 8
		// takes those falling to the left and pulls with -a.
		irr::core::vector2d<float> dir(-n.Y, n.X);
		if (dir.getLengthSQ() > 0.0f)
			dir.normalize();
		const float vn = v.dotProduct(n);
		auto setDir = [&](float acc) {
			m_fastSlideDirX = dir.X;
			m_fastSlideDirY = dir.Y;
			m_fastSlideAcc = acc;
		};
		if (mask == 2 || mask == 8)
		{
			const bool fits = mask == 2 ? (n.X > 0.0f && n.Y < 0.0f) : (n.X < 0.0f && n.Y < 0.0f);
			if (fits)
			{
				setDir(mask == 2 ? a : -a);
				if (vn < 0.1f)
				{
					// A leftover speed against the slide is dropped, so the slide takes hold of
					// him at once.
					if ((mask == 2 && m_speedOffset < 0.0f) || (mask == 8 && m_speedOffset > 0.0f))
						m_speedOffset = 0.0f;
					moveBy(-d * n.X, -d * n.Y);
					if (v.Y >= 0.0f)
						v.Y = 0.0f;
				}
				if (TestPhysicsSafeForStand(shape, m_posX, m_posY, 3.0f))
					m_bSafeToStand = true;
			}
		}
		else if (n.Y < -0.5f)
		{
			// On a level stretch the pull works against the offset and brakes it. With no offset,
			// the direction is still set with no pull, so that he can run, unless a slanted
			// contact has already set one.
			if (m_speedOffset < -0.01f)
				setDir(a);
			else if (m_speedOffset > 0.01f)
				setDir(-a);
			else if (std::fabs(m_fastSlideAcc) <= 0.01f)
				setDir(0.0f);
			if (vn < 0.1f)
			{
				moveBy(-p.X, -p.Y);
				if (v.Y >= 0.0f)
					v.Y = 0.0f;
			}
			if (TestPhysicsSafeForStand(shape, m_posX, m_posY, 1.5f))
				m_bSafeToStand = true;
		}
	}
	else if (category & 0x800)
	{
		// A side wall stops the hero who moved sideways this frame. A platform's contact handled
		// before this one may already have taken his speed (a maggot platform does), so the speed
		// he moved with counts too: otherwise he would walk on into the wall and come out beyond.
		if (v.X != 0.0f || m_prevVel.X != 0.0f)
		{
			moveBy(-p.X, -p.Y);
			v.X = 0.0f;
		}
	}
	else if (category & GROUND_ROLLER) // the roller: the last of the bits the hero reacts to
	{
		if (owner && owner->m_classID == static_cast<int>(CRoller::CLASS_ID_ROLLER) && v.Y >= 0.0f)
		{
			const CRoller& roller = *static_cast<CRoller*>(owner);
			// Worked out before SetPosition, because it needs the height he had before the roller
			// moved him.
			const bool fromAbove = RollerFrameStartY(m_posY, v.Y, m_acc.Y, dt) <= roller.GetAxisY();
			SetPosition(m_posX, RollerSinkY(roller, m_posY, v.Y, m_acc.Y, dt), m_posZ);
			if (fromAbove)
				level_trace("level: player %d falls into a roller from above its axis at (%.0f, %.0f)\n", m_playerIndex, m_posX, m_posY);
		}
	}
}

float CWorm::RollerSinkY(const CRoller& roller, float y, float vy, float ay, float dt)
{
	// Back to the height at the start of the frame, then down along the roller's round profile:
	// slowly at its top, at the full fall speed one radius deep.
	const float t = dt / 1000.0f;
	const float y0 = RollerFrameStartY(y, vy, ay, dt);
	float h = y0 - roller.GetAxisY();
	if (h <= 0.0f)
	{
		// At the axis the sink speed is zero, so he would hang there. Using the height after the
		// move, plus 20 px if needed, gets a hero close above the axis moving down.
		h = y - roller.GetAxisY();
		if (h <= 0.0f) // still not below the axis after the move
			h += 20.0f;
	}
	const float radius = roller.GetRadio();
	// Deeper than the profile (or a roller without a radius) sinks at the full speed, never
	// through a root of a negative number.
	const float k = radius > 0.0f ? std::clamp(1.0f - h / radius, -1.0f, 1.0f) : 0.0f;
	// With a radius of 100 and h = 50, k is 0.5 and the factor 0.866, so a fall speed of 200 sinks
	// him about 2.8 px in 16 ms. At one radius deep k is 0 and the factor 1.
	return y0 + t * roller.GetFallSpeed() * std::sqrt(1.0f - k * k);
}
