/*
 * Moves a creature sideways under a chosen hero, with one shared state class whose speed and
 * biting flag differ by round. Activate picks the state from the round number, Enter chooses the
 * target, and Update alternates between a follow phase and a bite phase kept in m_nBitePhase. The
 * states are singletons, so the timer, phase and sound flag live in the mouth.
 */
#include "CWeirdMouth.h"

#include "ActorFamily.h"
#include "CBungeeWorm.h"
#include "Math.h"

#include <cstdlib>

namespace
{

CWeirdMouth* Mouth(CStateMachine* machine)
{
	return machine ? dynamic_cast<CWeirdMouth*>(machine) : nullptr;
}

float Toward(const CActor* mouth, const CActor* target, float speed)
{
	return target->m_posX > mouth->m_posX ? speed : -speed;
}

} // namespace

CWeirdMouth::CWeirdMouth()
{
	m_type = static_cast<MZ_MESSAGE_TAG>(TAG);
	CWeirdMouth::Init();
}

bool CWeirdMouth::Init()
{
	m_update = true;
	return true;
}

void CWeirdMouth::Activate()
{
	CActor::Activate();
	// Rounds count from 0: 1 selects the second state, 2 the third, and other values fall back to
	// the first.
	switch (Bungee::Round())
	{
	case 1:
		ChangeState(CWeirdMouthStateRound2::GetSingletonPtr());
		break;
	case 2:
		ChangeState(CWeirdMouthStateRound3::GetSingletonPtr());
		break;
	default:
		ChangeState(CWeirdMouthStateRound1::GetSingletonPtr());
		break;
	}
}

CBungeeWorm* CWeirdMouth::Target() const
{
	return dynamic_cast<CBungeeWorm*>(m_pBoundActor);
}

void CWeirdMouth::CheckHero()
{
	// An active target is kept. If no hero is active, the old binding also stays, so the pointer
	// may still name an inactive hero.
	if (m_pBoundActor && m_pBoundActor->m_bActive)
		return;
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		if (CWormBase* hero = ActorFamily::MainPlayer(i))
			if (hero->m_bActive)
			{
				m_pBoundActor = hero;
				return;
			}
}

bool CWeirdMouth::IsTwoActorsTouched(CActor* a, CActor* b)
{
	return Bungee::BoxesTouch(a, b);
}

void CWeirdMouthRoundState::Enter(CStateMachine* machine)
{
	CWeirdMouth* mouth = Mouth(machine);
	if (!mouth)
		return;
	const int players = ActorFamily::MainPlayerCount();
	mouth->m_pBoundActor = ActorFamily::MainPlayer(players == 2 ? Math::Rand() % 2 : 0);
	if (m_bites)
	{
		mouth->CheckHero();
		mouth->m_bBiteSounded = false;
		mouth->m_nBiteTime = 0;
	}
	mouth->m_nBitePhase = 0;
	CActor* target = mouth->m_pBoundActor;
	if (!target)
		return;
	mouth->SetFace2(target->m_posX <= mouth->m_posX);
	mouth->SetV(Toward(mouth, target, m_speed), 0.0f);
	mouth->SetAnimation(CWeirdMouth::ANIM_FOLLOW, -1, true);
}

void CWeirdMouthRoundState::Follow(CWeirdMouth* mouth, CActor* target) const
{
	// The cast drops the fraction, so the mouth halts at a distance of 19.9 and moves at 20. This
	// gap keeps it from swinging left and right beneath its target.
	if (std::abs(static_cast<int>(mouth->m_posX - target->m_posX)) <= 19)
		mouth->SetV(0.0f, 0.0f);
	else
		mouth->SetV(Toward(mouth, target, m_speed), 0.0f);
}

void CWeirdMouthRoundState::Update(CStateMachine* machine)
{
	CWeirdMouth* mouth = Mouth(machine);
	CActor* target = mouth ? mouth->m_pBoundActor : nullptr;
	if (!target)
		return;
	if (!m_bites)
	{
		Follow(mouth, target);
		CActorState::Update(machine);
		return;
	}
	if (mouth->m_nBitePhase == 0)
	{
		Follow(mouth, target);
		mouth->m_nBiteTime += Bungee::StepMs();
		// Strictly greater: with steps of 100 ms, the seventh gives 700 and waits, and the eighth
		// starts the bite.
		if (mouth->m_nBiteTime > 700)
		{
			mouth->m_nBitePhase = 1;
			mouth->SetV(0.0f, 0.0f);
			mouth->SetAnimation(CWeirdMouth::ANIM_BITE, 1, true);
			mouth->SetFace2(target->m_posX <= mouth->m_posX);
		}
	}
	else
	{
		const int frame = mouth->m_aframe;
		if (frame >= 3 && frame <= 5)
		{
			// The flag limits the sound to one play while frame 3 lasts over several updates;
			// frames 4 and 5 arm it again.
			if (frame == 3 && !mouth->m_bBiteSounded)
			{
				mouth->playSound("SFX/BONEBITE", true, false, false, 0);
				mouth->m_bBiteSounded = true;
			}
			else if (frame != 3)
				mouth->m_bBiteSounded = false;
			if (CWeirdMouth::IsTwoActorsTouched(target, mouth))
				if (CBungeeWorm* hero = mouth->Target())
					hero->SetHalfCut();
		}
		if (mouth->HasEnded())
		{
			mouth->SetFace2(target->m_posX <= mouth->m_posX);
			mouth->SetAnimation(CWeirdMouth::ANIM_FOLLOW, -1, true);
			mouth->m_nBitePhase = 0;
			mouth->SetV(Toward(mouth, target, m_speed), 0.0f);
			// The timer must climb from here past 700, so over 60.7 seconds of following separate
			// two bites unless the state is entered again.
			mouth->m_nBiteTime = -60000;
		}
	}
	CActorState::Update(machine);
}
