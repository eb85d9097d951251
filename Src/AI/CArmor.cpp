/*
 * Runs a suit of armor that waits in the level, can be launched by a jump trigger, slides after a
 * hard landing and tells bare heroes falling onto it that they may wear it. Messages and contacts
 * only leave values behind: the jump speed, the ground mark and the slide drag. Update turns these
 * into velocity and acceleration before it calls the base update. A spare, marked by an attach id
 * in its record, starts disabled and takes no part in the ground slide.
 */
#include "CArmor.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "CTriggerHandOver.h"
#include "CWormBase.h"
#include "GameClock.h"
#include "Math.h"
#include "MechFamily.h"
#include "Physics.h"

#include <algorithm>
#include <cmath>

using namespace ActorFamily;

CArmor::CArmor() : m_bOnGround(false), m_fJumpSpeed(0.0f), m_fSlideDrag(0.0f), m_bSpare(false), m_nAttachActorId(-1)
{
	m_type = TAG;
	CArmor::Init();
}

bool CArmor::Init()
{
	m_autoAimMask = 0;
	return true;
}

bool CArmor::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	m_nAttachActorId = m_params[ATTACH_ACTOR_ID];
	if (m_nAttachActorId != -1)
	{
		m_bSpare = true;
		m_update = false;
		m_bDisabled = true;
	}
	return loaded;
}

void CArmor::Reset()
{
	CActor::Reset();
	// The spare's parked state is applied again after the base reset, so a level restart does not
	// put it into play.
	if (m_bSpare)
	{
		m_update = false;
		m_bDisabled = true;
	}
}

void CArmor::Activate()
{
	CActor::Activate();
	m_update = true;
	m_visible = true;
	SetA(0.0f, GRAVITY);
	m_fJumpSpeed = 0.0f;
	SetAnimation(0, 1, true);
	ChangeState(CActorInitState::GetSingletonPtr());
}

bool CArmor::CheckActivate(float camX, float camY)
{
	return MechFamily::CheckActivateArea(this, camX, camY, 2 * ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, 2 * ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
}

void CArmor::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (!m_bActive || m_bDisabled || pack.m_tag != SUPER_JUMP_TAG)
		return;
	const CTriggerJumpParam* trigger = dynamic_cast<const CTriggerJumpParam*>(static_cast<CTrigger*>(pack.m_object));
	const float speed = trigger ? static_cast<float>(trigger->m_speed) : 0.0f;
	// Up is negative, so only a negative trigger speed is used: -900 stays, while 0, 300 or a
	// trigger of another type gives the default.
	m_fJumpSpeed = speed < 0.0f ? speed : DEFAULT_JUMP_SPEED;
}

bool CArmor::PutOnArmor()
{
	// The first successful call disables the armor, so a second one is refused.
	if (m_bDisabled)
		return false;
	m_bDisabled = true;
	m_visible = false;
	return true;
}

// The notice goes out on every update while the overlap lasts; the armor itself changes only in
// PutOnArmor.
void CArmor::CheckAndSendArmorNotify()
{
	const irr::core::rect<irr::s32> box = GetActorColBoxInWorld();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		// A NaN speed fails the comparison and gets no notice.
		if (hero && hero->m_vel.Y > 0.0f && hero->IsBare() && hero->GetActorColBoxInWorld().isRectCollided(box))
			MechFamily::Send(hero, TAG, -1, this);
	}
}

float CArmor::SlideDrag(float vx)
{
	// The factor is multiplied by the speed in Update: 1000 gives 4 - 8 = -4, an acceleration of
	// -4000. From 2000 upward it is capped at 0, so it never speeds up a slide to the right.
	return std::min(vx / 250.0f - 8.0f, 0.0f);
}

void CArmor::Update()
{
	if (!m_bActive)
		return;
	if (HasEnded())
	{
		if (m_anim != 0)
			SetAnimation(0, 1, true);
		else
		{
			const int count = m_sprite ? m_sprite->GetNumberOfAnims() : 1;
			SetAnimation(Math::Rand(std::max(count - 1, 0)), 1, true);
		}
	}
	CheckAndSendArmorNotify();
	CleanAttackerInfo();
	// A launch drops any sideways speed. The stored value is cleared below, so one message acts
	// for one update.
	if (m_fJumpSpeed < -0.1f || m_fJumpSpeed > 0.1f)
		SetV(0.0f, m_fJumpSpeed);
	if (!m_bSpare && m_bOnGround)
		SetA(m_fSlideDrag * m_vel.X, m_acc.Y);
	m_fJumpSpeed = 0.0f;
	CActor::Update();
}

void CArmor::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// The current state sees the contact first and can end the handling by answering true.
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	const ShapeProperties* props = GetShapeProperties(shape);
	const CActor* owner = props ? props->m_pActor : nullptr;
	const irr::u16 category = GetShapeCategory(shape);
	if (category & CONVEYOR_CATEGORY)
	{
		// On a conveyor shape m_damage holds the carrying speed: 120 with a clock step of 16 moves
		// the armor by 1.92. Ground mark and velocity stay as they were.
		const float carry = props ? static_cast<float>(props->m_damage) : 0.0f;
		SetPosition(m_posX + carry * static_cast<float>(GameClockStep()) / 1000.0f, m_posY, 0.0f);
		return;
	}
	if (!(category & GROUND_CATEGORIES) || !contact || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// Written on every ground contact, so touching a wall or another actor's shape clears it
	// again.
	m_bOnGround = n.Y < 0.0f && !owner && !m_bSpare;
	if (n.Y >= 0.0f)
		return;
	if (m_bOnGround)
	{
		// The whole speed is kept and turned sideways: a hard fall at (600, 800) becomes (1000, 0)
		// with a drag of -4.
		if (m_vel.Y > HARD_LANDING_SPEED)
		{
			// A hard landing turns the fall into a slide to the right at the full speed.
			SetV(std::sqrt(m_vel.X * m_vel.X + m_vel.Y * m_vel.Y), 0.0f);
			m_fSlideDrag = SlideDrag(m_vel.X);
		}
		else
			m_vel.Y = 0.0f;
	}
	irr::core::vector2d<float> push;
	if (n.Y >= -0.5f)
	{
		push.set(n.X * s, n.Y * s);
		if (!m_bOnGround)
			SetV(0.0f, 0.0f);
	}
	else
	{
		push.set(0.0f, n.Y * s);
		if (!m_bOnGround && m_vel.Y > 0.0f)
			m_vel.Y = 0.0f;
	}
	// Only a spare, or armor above another actor's flat top, can still be rising here; it is not
	// pushed, so its jump goes on undisturbed.
	if (m_vel.Y >= 0.0f)
		SetPosition(m_posX - push.X, m_posY - push.Y, 0.0f);
}
