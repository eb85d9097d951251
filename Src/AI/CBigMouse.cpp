/*
 * Runs a big rat that fetches a hero, carries him along a fixed stretch and leaves. After a
 * trigger and a short delay it runs from home to the pick-up point, waits there and invites heroes
 * that fall onto it; a hero's reply starts the ride. During the ride keys make it bite, and
 * touching a balloon or a squirrel may cost it the rider. The wait and move states are each used
 * for more than one leg, so m_nPhase tells which leg it is and must be set before a state change
 * that depends on it.
 */
#include "CBigMouse.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "DebugFlags.h"
#include "CWormBase.h"
#include "GameClock.h"
#include "IPhonePad.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "MechFamily.h"
#include "RunningLevel.h"

#include <vector>

using namespace ActorFamily;

int CBigMouse::BIGMOUSE_MOVE_SPEED = 480;
int CBigMouse::BIGMOUSE_LEAVING_SPEED = 600;
float CBigMouse::BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME = 1000.0f;

namespace
{

const float kGravity = 2000.0f;
// A bite is not started again by a press during its first frames.
const int kBiteLockFrames = 6;

CBigMouse* Mouse(CStateMachine* machine)
{
	return CastByTag<CBigMouse>(machine, CBigMouse::TAG);
}

void SetPad(int mode)
{
	if (RunningLevel* level = Level())
		if (level->m_pPad)
			level->m_pPad->SetButtonMode(static_cast<BUTTON_MODE>(mode));
}

} // namespace

CBigMouse::CBigMouse()
	: m_nPhase(PHASE_HOME), m_bOnGround(false), m_bHasRider(false), m_bTriggered(false), m_uTriggerTime(0),
	  m_fHomeX(0.0f), m_fHomeY(0.0f), m_nLeftEnd(0), m_nRightEnd(0)
{
	m_type = TAG;
	CBigMouse::Init();
}


bool CBigMouse::Init()
{
	m_maxHP = 1;
	m_HP = 1;
	m_update = true;
	m_autoAimMask = 0;
	RefreshLua();
	m_nLeftEnd = m_params[LEFT_END];
	m_nRightEnd = m_params[RIGHT_END];
	return true;
}


void CBigMouse::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "big_mouse";
	if (!ReadTuningNow(bLoaded, table))
		return;
	BIGMOUSE_MOVE_SPEED = getConfigValue<int>("BIGMOUSE_MOVE_SPEED", table);
	BIGMOUSE_LEAVING_SPEED = getConfigValue<int>("BIGMOUSE_LEAVING_SPEED", table);
	BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME = getConfigValue<float>("BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME", table);
}



void CBigMouse::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	MechFamily::LandOnGround(this, shape, contact, m_bOnGround);
}

void CBigMouse::Activate()
{
	// Home is recorded once and kept over later activations, as both ends of the run are measured
	// from it; an x of 0 stands for not yet recorded.
	if (m_fHomeX == 0.0f)
	{
		m_fHomeX = m_initPos.X;
		m_fHomeY = m_initPos.Y;
	}
	m_uTriggerTime = GameClockTime();
	// Taken afresh at each activation; a zero is replaced by its default at the first range test.
	m_nLeftEnd = m_params[LEFT_END];
	m_nRightEnd = m_params[RIGHT_END];
	CActor::Activate();
	// The rat always sets off toward smaller x, where both ends of its run lie.
	SetFace2(false);
	ChangeState(CBigMouseStateInit::GetSingletonPtr());
}

void CBigMouse::ActivateByTrigger()
{
	m_bTriggered = true;
	// The delay before the rat sets off counts from here, so another trigger while it is still at
	// home starts the delay again.
	m_uTriggerTime = GameClockTime();
}

bool CBigMouse::CheckActivate(float camX, float camY)
{
	// A rat that waits or is on its way to the pick-up point is active wherever the camera is.
	// CheckInActivate holds the same two cases in play, so the two tests must stay in step. Once
	// it is ridden, the ordinary camera test applies again.
	CState* state = GetCurrentState();
	if (state == CBigMouseStateWait::GetSingletonPtr() ||
		(state == CBigMouseStateMove::GetSingletonPtr() && m_nPhase == PHASE_TO_PICK_UP) || CheckActivateMouse())
		return true;
	return CActor::CheckActivate(camX, camY);
}

bool CBigMouse::CheckInActivate(float camX, float camY)
{
	CState* state = GetCurrentState();
	if (state == CBigMouseStateWait::GetSingletonPtr() ||
		(state == CBigMouseStateMove::GetSingletonPtr() && m_nPhase == PHASE_TO_PICK_UP))
		return false;
	return CActor::CheckInActivate(camX, camY);
}

bool CBigMouse::IsAvaliable() const
{
	// A reply still in the queue counts as a rider, because the wait state has not yet turned it
	// into one.
	return !m_pBoundActor && !m_bHasRider && !(m_pMsgPool && m_pMsgPool->GetMsg(0, MZ_TAG_HERO, MSG_INVITE));
}

bool CBigMouse::IsHeroCanRide(CActor* hero)
{
	// The hero must be falling and more than 30 units higher: for a rat at y 500 that means above
	// y 470. This keeps out a hero who walks into it or jumps up through it.
	return hero && HasAttackBox() && m_posY - hero->m_posY > 30.0f && hero->m_vel.Y > 0.0f &&
		GetAttackBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CBigMouse::IsCollisionWithActor(CActor* actor)
{
	return MechFamily::BoxesOverlap(this, actor);
}

bool CBigMouse::CheckActivateMouse()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!hero)
			continue;
		// For a home at (1000, 200) the hero has to be between x 850 and 880 and between y 500 and
		// 550, limits excluded: to the left of the rat's home and well below it.
		const float dx = m_fHomeX - hero->m_posX, dy = hero->m_posY - m_fHomeY;
		if (dx > 120.0f && dx < 150.0f && dy > 300.0f && dy < 350.0f)
			return true;
	}
	return false;
}

bool CBigMouse::MoveToRightRange()
{
	if (m_nRightEnd == 0)
		m_nRightEnd = DEFAULT_RIGHT_END;
	// The run goes toward smaller x, so the end is passed when x falls below it: with home at 1000
	// and an end of 300, from just under 700 on.
	return m_posX < m_fHomeX - static_cast<float>(m_nRightEnd);
}

bool CBigMouse::MoveToLeftRange()
{
	if (m_nLeftEnd == 0)
		m_nLeftEnd = DEFAULT_LEFT_END;
	return m_posX < m_fHomeX - static_cast<float>(m_nLeftEnd);
}

void CBigMouse::ChangeToCollideState()
{
	// The speed is not touched, so the rat runs on alone to the left end. m_pBoundActor is kept
	// too, because a balloon that was hit finds the rider to hurt through it.
	m_bHasRider = false;
	SetAnimation(ANIM_RUN, -1, true);
	m_nPhase = PHASE_RIDER_LOST;
}

void CBigMouse::ChangeToLeavingState()
{
	SetAnimation(ANIM_RUN, -1, true);
	// The turn comes first, since the leaving speed takes its sign from the new facing.
	SetFace2(!IsFace2Right());
	m_vel.X = IsFace2Right() ? static_cast<float>(BIGMOUSE_LEAVING_SPEED) : static_cast<float>(-BIGMOUSE_LEAVING_SPEED);
	m_nPhase = PHASE_LEAVING;
}

float CBigMouse::RunSpeed() const
{
	return IsFace2Right() ? static_cast<float>(BIGMOUSE_MOVE_SPEED) : static_cast<float>(-BIGMOUSE_MOVE_SPEED);
}

void CBigMouse::DropRider()
{
	level_trace("level: rat %d drops its hero at (%.0f, %.0f)\n", m_ID, m_posX, m_posY);
	// Only the hero and the pad are told; the caller has to change the phase and m_bHasRider.
	MechFamily::Send(m_pBoundActor, TAG, MSG_LEAVE, this);
	SetPad(PAD_NORMAL);
}

namespace
{

CState* ChangeState2Wait(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	// Shared by two states: the init state passes straight on to waiting, while a moving rat has
	// to be past the pick-up point and on the ground.
	if (mouse->GetCurrentState() == CBigMouseStateInit::GetSingletonPtr())
		return CBigMouseStateWait::GetSingletonPtr();
	if (mouse->m_nPhase == CBigMouse::PHASE_TO_PICK_UP && mouse->MoveToRightRange() && mouse->m_bOnGround)
	{
		mouse->m_nPhase = CBigMouse::PHASE_WAITING;
		return CBigMouseStateWait::GetSingletonPtr();
	}
	return nullptr;
}

CState* ChangeState2Move(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	// A rat at home leaves once more than the delay has passed since the trigger: with 1000 ms, at
	// 1001 but not at 1000. In the waiting phase neither condition holds, so it stands until a
	// hero's reply makes it ridden.
	const bool released = mouse->m_bTriggered && mouse->m_nPhase == CBigMouse::PHASE_HOME &&
		static_cast<float>(GameClockTime() - mouse->m_uTriggerTime) > CBigMouse::BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME;
	return released || mouse->m_nPhase == CBigMouse::PHASE_RIDDEN ? CBigMouseStateMove::GetSingletonPtr() : nullptr;
}

//! What the ridden rat does to the actors it touches.
void RunInto(CBigMouse* mouse)
{
	RunningLevel* level = Level();
	if (!level)
		return;
	const irr::core::array<CActor*>& active = level->GetActiveActorList();
	// The list is copied: the messages below must not see it rebuilt under them.
	std::vector<CActor*> touched;
	for (irr::u32 i = 0; i < active.size(); ++i)
		if (active[i] && active[i] != mouse && mouse->IsCollisionWithActor(active[i]))
			touched.push_back(active[i]);
	for (CActor* other : touched)
	{
		if (other->m_classID == CBigMouse::CLASS_ID_BALLOON)
		{
			// The rider is let go before the balloon is told.
			mouse->DropRider();
			mouse->ChangeToCollideState();
			MechFamily::Send(other, CBigMouse::TAG, CBigMouse::MSG_RAN_INTO, mouse);
		}
		else if (other->m_classID == CBigMouse::CLASS_ID_SQUIRREL)
		{
			IHeroPartner* squirrel = AsHeroPartner(other);
			// A squirrel that already holds a hero is passed over, even by a bite.
			if (squirrel && squirrel->IsHoldingHero())
				continue;
			// A bite kills the squirrel and keeps the rider; without one the rider is lost. Losing
			// him switches to the run animation, so squirrels later in the same list no longer
			// meet a bite.
			if (mouse->m_anim == CBigMouse::ANIM_BITE)
				MechFamily::Send(other, CBigMouse::TAG, CBigMouse::MSG_KILL, mouse);
			else
			{
				mouse->DropRider();
				mouse->ChangeToCollideState();
				MechFamily::Send(other, CBigMouse::TAG, CBigMouse::MSG_RAN_INTO, mouse);
			}
		}
	}
}

void UpdateRidden(CBigMouse* mouse)
{
	Keyboard* keys = CWormBase::GetKeyboard();
	if (keys && keys->WasKeyPressed(GAME_KEY_JUMP | GAME_KEY_WHIP | GAME_KEY_SHOOT))
	{
		// During frames 0 to 5 of a bite a key press is ignored; from frame 6 on it starts the
		// bite anew.
		const bool biteStarting = mouse->m_anim == CBigMouse::ANIM_BITE && mouse->m_aframe < kBiteLockFrames;
		if (!biteStarting)
		{
			level_trace("level: rat %d bites%s\n", mouse->m_ID,
				mouse->m_anim == CBigMouse::ANIM_BITE ? " again, its bite started anew" : "");
			mouse->SetAnimation(CBigMouse::ANIM_BITE, 1, true);
			PlayOneShot("SFX/BONEBITE");
		}
		else
			level_trace("level: rat %d's bite has just started, the key is not taken\n", mouse->m_ID);
	}
	// The keys and the end of a bite are handled before RunInto, so a bite begun in this update
	// already counts against a squirrel and one that has ended no longer does.
	if (mouse->m_anim == CBigMouse::ANIM_BITE && mouse->HasEnded())
		mouse->SetAnimation(CBigMouse::ANIM_RIDDEN, -1, true);
	RunInto(mouse);
	// The end of the ride drops whoever still rides, whatever happened above this frame.
	if (mouse->MoveToLeftRange())
	{
		mouse->DropRider();
		mouse->m_bHasRider = false;
		mouse->ChangeToLeavingState();
	}
}

} // namespace

CBigMouseStateInit::CBigMouseStateInit()
{
	AddCheck(&ChangeState2Wait);
}

void CBigMouseStateInit::Enter(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	mouse->SetA(0.0f, kGravity);
	mouse->m_nPhase = CBigMouse::PHASE_HOME;
	mouse->m_bHasRider = false;
}

CBigMouseStateWait::CBigMouseStateWait()
{
	AddCheck(&ChangeState2Move);
}

void CBigMouseStateWait::Enter(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	mouse->SetAnimation(CBigMouse::ANIM_STAND, -1, true);
	mouse->m_vel.X = 0.0f;
	// Forgets the rider of an earlier ride, without which IsAvaliable would stay false.
	mouse->m_pBoundActor = nullptr;
}

void CBigMouseStateWait::Update(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	// The hero answers with the same message and names himself as its object. The reply is read
	// before the invitations below, so the phase is already ridden and no further hero is invited
	// in that update.
	if (MZ_MESSAGE_PACK* reply = mouse->m_pMsgPool->GetMsg(0, MZ_TAG_HERO, CBigMouse::MSG_INVITE))
	{
		mouse->m_bHasRider = true;
		mouse->m_pBoundActor = static_cast<CActor*>(reply->m_object);
		mouse->m_nPhase = CBigMouse::PHASE_RIDDEN;
		level_trace("level: rat %d carries a hero at (%.0f, %.0f)\n", mouse->m_ID, mouse->m_posX, mouse->m_posY);
		PlayOneShot("SFX/WOAHNELI");
	}
	if (mouse->m_nPhase == CBigMouse::PHASE_WAITING)
		for (int i = 0; i < MainPlayerCount(); ++i)
		{
			CWormBase* hero = MainPlayer(i);
			if (mouse->IsHeroCanRide(hero))
				MechFamily::Send(hero, CBigMouse::TAG, CBigMouse::MSG_INVITE, mouse);
		}
	CActorState::Update(machine);
}

void CBigMouseStateWait::Exit(CStateMachine*) {}

CBigMouseStateMove::CBigMouseStateMove()
{
	AddCheck(&ChangeState2Wait);
}

void CBigMouseStateMove::Enter(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	// The phase tells the two departures apart: with a rider the pad changes to riding, from home
	// the rat sets off for the pick-up point. Both run the way it faces, which Activate set to the
	// left.
	if (mouse->m_nPhase == CBigMouse::PHASE_RIDDEN)
	{
		SetPad(CBigMouse::PAD_RIDE);
		mouse->SetAnimation(CBigMouse::ANIM_RIDDEN, -1, true);
	}
	else if (mouse->m_nPhase == CBigMouse::PHASE_HOME)
	{
		mouse->SetAnimation(CBigMouse::ANIM_RUN, -1, true);
		mouse->m_nPhase = CBigMouse::PHASE_TO_PICK_UP;
	}
	mouse->m_vel.X = mouse->RunSpeed();
}

void CBigMouseStateMove::Update(CStateMachine* machine)
{
	CBigMouse* mouse = Mouse(machine);
	switch (mouse->m_nPhase)
	{
	case CBigMouse::PHASE_TO_PICK_UP:
		// Holds the rat past the pick-up point while it is still in the air; ChangeState2Wait lets
		// it wait only after it has landed.
		if (mouse->MoveToRightRange())
			mouse->m_vel.X = 0.0f;
		break;
	case CBigMouse::PHASE_RIDDEN:
		UpdateRidden(mouse);
		break;
	case CBigMouse::PHASE_RIDER_LOST:
		if (mouse->MoveToLeftRange())
			mouse->ChangeToLeavingState();
		break;
	// A leaving rat just keeps its speed until the camera test lets it go.
	default:
		break;
	}
	CActorState::Update(machine);
}

void CBigMouseStateMove::Exit(CStateMachine*) {}
