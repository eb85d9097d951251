/*
 * Lets a squirrel catch a hero, slam him about and throw him. Catching is a dialogue: Catch binds
 * the hero and sends MSG_CATCH, and only his answer in the message pool takes Wait to Attack.
 * Attack sends one hurt message per slam and, when the count is used up, releases him and goes
 * back to Wait. From Wait, a light hit leads to Hurt and a heavier one, or the rat's kill message,
 * to Dead. m_pBoundActor names the hero throughout, and the Send methods all go to him.
 */
#include "CSquirrel.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "CWormStates.h"
#include "CWormStatesSpecial.h"
#include "DebugFlags.h"
#include "LuaScript.h"
#include "Physics.h"
#include "ShapeProperties.h"

using namespace ActorFamily;

float CSquirrel::SQUIRREL_THROW_WORM_V = 0.0f;

namespace
{

CSquirrel* Squirrel(CStateMachine* machine)
{
	return CSquirrel::CastPointer(machine);
}

MZ_MESSAGE_PACK* HeroMsg(CSquirrel* squirrel)
{
	return squirrel->GetMsgPool()->GetMsg(0, MZ_TAG_HERO, -1);
}

MZ_MESSAGE_PACK* RatMsg(CSquirrel* squirrel, int kind)
{
	return squirrel->GetMsgPool()->GetMsg(0, HERO_TAG_BIG_MOUTH, kind);
}

CState* ChangeState2Dead(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	// The kind of the hit decides, not its damage: above 1 kills, while 1 or less is left to
	// ChangeState2Hurt, so one hit never satisfies both tests.
	if (squirrel->HasAttacker() && squirrel->GetAttackerInfo(0).m_kind > 1)
		return CSquirrelDead::GetSingletonPtr();
	return RatMsg(squirrel, CSquirrel::MSG_KILL) ? CSquirrelDead::GetSingletonPtr() : nullptr;
}

CState* ChangeState2Hurt(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	return squirrel->HasAttacker() && squirrel->GetAttackerInfo(0).m_kind <= 1 ? CSquirrelHurt::GetSingletonPtr()
																			   : nullptr;
}

CState* ChangeState2Attack(CStateMachine* machine)
{
	MZ_MESSAGE_PACK* answer = HeroMsg(Squirrel(machine));
	// The kind is tested as bits, so the answer may carry others besides MSG_CATCH.
	return answer && (answer->m_kind & CSquirrel::MSG_CATCH) ? CSquirrelAttack::GetSingletonPtr() : nullptr;
}

CState* SlamsDone(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	CActor* held = squirrel->m_pBoundActor;
	if (!held || held->IsDead())
	{
		// A hero the slams killed is dropped without a throw.
		squirrel->m_pBoundActor = nullptr;
		squirrel->m_bHolding = false;
		return CSquirrelWait::GetSingletonPtr();
	}
	// The count reaches 0 only after the last slam's animation has ended, so the throw never cuts
	// it short.
	if (squirrel->m_nSlamsLeft != 0)
		return nullptr;
	squirrel->ReleaseHero();
	PlayOneShot("SFX/CACKLE2");
	return CSquirrelWait::GetSingletonPtr();
}

CState* FlinchDone(CStateMachine* machine)
{
	return Squirrel(machine)->HasEnded() ? CSquirrelWait::GetSingletonPtr() : nullptr;
}

} // namespace

CSquirrel::CSquirrel() : m_nSlamsLeft(0), m_bHolding(false), m_fThrowSpeed(0.0f)
{
	m_type = TAG;
	CSquirrel::Init();
}

CSquirrel::~CSquirrel()
{
	CSquirrel::Release();
}

bool CSquirrel::Init()
{
	CActor::Init();
	m_maxHP = 1;
	SetHP(1);
	m_update = true;
	if (!m_pMsgPool)
		m_pMsgPool.reset(new CMessagePool());
	// The table is read before the throw speed is copied; a value read later reaches this squirrel
	// only through another Init.
	RefreshLua();
	m_fThrowSpeed = SQUIRREL_THROW_WORM_V;
	return true;
}

bool CSquirrel::Release()
{
	m_pMsgPool.reset();
	return true;
}

void CSquirrel::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "squirrel";
	if (!ReadTuningNow(bLoaded, table))
		return;
	SQUIRREL_THROW_WORM_V = getConfigValue<float>("SQUIRREL_THROW_WORM_V", table);
}

void CSquirrel::Reset()
{
	m_nSlamsLeft = 0;
	m_bHolding = false;
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
	CActor::Reset();
}

void CSquirrel::Update()
{
	CActor::Update();
	// Emptied after the actor's update, so a message is there for one update and cannot set off a
	// second catch or kill later.
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
}

void CSquirrel::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	// Contacts with other actors and those without any separation do not move the squirrel.
	if (!contact || IsActorShape(shape) || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	// With Y growing downward, ground has a normal pointing up, toward -1. The limit of -0.5
	// accepts slopes of up to 60 degrees and leaves out walls and ceilings.
	if (n.Y > -0.5f)
		return;
	ResetVY();
	// Lifts the squirrel out of the ground: a normal of -1 and a separation of -2 move it up by 2.
	SetPosition(m_posX, m_posY - n.Y * contact->separation, 0.0f);
}

void CSquirrel::Activate()
{
	CActor::Activate();
	ChangeState(CSquirrelWait::GetSingletonPtr());
}

bool CSquirrel::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	// A squirrel with a bound hero stays awake wherever the camera is, because he depends on its
	// release message.
	if (m_pBoundActor)
		return false;
	return CActor::CheckInActivate(camX, camY);
}

void CSquirrel::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

bool CSquirrel::IsCollisionWithHero(CActor* hero)
{
	return hero && hero->m_visible && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CSquirrel::IsAttackHero()
{
	// One hero at a time: while the hero it caught sits in his held state nobody else is taken,
	// and of heroes touching it together only the first is told he is caught, so no second hero
	// waits in a held state that no release will ever end.
	if (m_pBoundActor && m_pBoundActor->GetCurrentState() == CWormStateBindHurt::GetSingletonPtr())
		return;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!hero || !IsCollisionWithHero(hero))
			continue;
		CState* state = hero->GetCurrentState();
		// Heroes already hurt or held are passed over, and the search goes on to the next player.
		if (!state || state == CWormStateHurt::GetSingletonPtr() || state == CWormStateBindHurt::GetSingletonPtr())
			continue;
		Catch(hero);
		return;
	}
}

void CSquirrel::Catch(CActor* hero)
{
	// Bound before the hero has agreed, since SendToHeld needs the receiver. If he never enters
	// his held state, the test at the top of IsAttackHero still lets the squirrel try again.
	m_pBoundActor = hero;
	SendToHeld(MSG_CATCH, 0, 0);
}

void CSquirrel::SendToHeld(int kind, int param1, int param2)
{
	if (!m_pBoundActor)
		return;
	MZ_MESSAGE_PACK pack(static_cast<MZ_MESSAGE_TAG>(TAG), kind, param1, param2, this);
	m_pBoundActor->ReceiveMsg(pack);
}

void CSquirrel::SendHeroHurt(int variant)
{
	CWormBase* hero = m_pBoundActor ? m_pBoundActor->AsHero() : nullptr;
	// Damage is looked up for a hero only; any other bound actor gets the message with 0.
	const int damage = hero ? CWeaponInfo::GetDamage(DAMAGE_TYPE, hero) : 0;
	SendToHeld(MSG_HURT, damage, variant);
}

void CSquirrel::ReleaseHero()
{
	// The message has to go out before the pointer is cleared, or it would reach nobody.
	SendToHeld(MSG_RELEASE, 0, 0);
	m_pBoundActor = nullptr;
	m_bHolding = false;
}

CSquirrel* CSquirrel::CastPointer(CStateMachine* machine)
{
	return CastByTag<CSquirrel>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// ---------------------------------------------------------------------------------------------
// States

CSquirrelWait::CSquirrelWait()
{
	AddCheck(ChangeState2Dead);
	AddCheck(ChangeState2Hurt);
	AddCheck(ChangeState2Attack);
}

void CSquirrelWait::Enter(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	squirrel->SetA(0.0f, CSquirrel::GRAVITY);
	squirrel->SetAnimation(CSquirrel::ANIM_IDLE_A, 1, true);
	squirrel->SetFace2(true, true);
}

void CSquirrelWait::Update(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	if (MZ_MESSAGE_PACK* handOver = RatMsg(squirrel, CSquirrel::MSG_HAND_OVER))
	{
		// The rat hands over its rider; a rat without one hands over nobody.
		CActor* rat = static_cast<CActor*>(handOver->m_object);
		if (rat && rat->m_pBoundActor)
			squirrel->Catch(rat->m_pBoundActor);
	}
	// Comes after the rat's hand-over, so a rider who is already in his held state keeps other
	// heroes from being caught.
	squirrel->IsAttackHero();
	// The two idle animations take turns, and the squirrel looks the other way each time the
	// second one ends.
	if (squirrel->HasEnded())
	{
		if (squirrel->m_anim == CSquirrel::ANIM_IDLE_A)
			squirrel->SetAnimation(CSquirrel::ANIM_IDLE_B, 1, true);
		else if (squirrel->m_anim == CSquirrel::ANIM_IDLE_B)
		{
			squirrel->SetAnimation(CSquirrel::ANIM_IDLE_A, 1, true);
			squirrel->SetFace2(!squirrel->IsFace2Right(), true);
			level_trace("level: squirrel %d turns %s in its idle\n", squirrel->m_ID, squirrel->IsFace2Right() ? "right" : "left");
		}
	}
	CActorState::Update(machine);
}

void CSquirrelWait::Exit(CStateMachine*) {}

CSquirrelAttack::CSquirrelAttack()
{
	// The only check here, so hits and the rat's kill message do not interrupt the slams.
	AddCheck(SlamsDone);
}

void CSquirrelAttack::Enter(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	squirrel->m_bHolding = true;
	squirrel->SetFace2(true, true);
	PlayOneShot("SFX/BONK8");
	squirrel->SetAnimation(CSquirrel::ANIM_SLAM, 1, true);
	// The first slam's hurt is sent on entry, before the count drops. If SLAMS were 3, the hero
	// would get three hurts of variant 1, counting this one, and then one of variant 2 with the
	// last slam.
	squirrel->m_nSlamsLeft = CSquirrel::SLAMS;
	squirrel->SendHeroHurt(1);
}

void CSquirrelAttack::Update(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	// Moves on only when an animation ends. Above 1 the count drops with each slam; at 1 it stays
	// until ANIM_LAST_SLAM has also played, and the 0 set then is what SlamsDone waits for.
	if (squirrel->HasEnded() && squirrel->m_nSlamsLeft > 0)
	{
		if (squirrel->m_nSlamsLeft > 1)
		{
			squirrel->SendHeroHurt(1);
			squirrel->SetFace2(!squirrel->IsFace2Right(), true);
			PlayOneShot(squirrel->IsFace2Right() ? "SFX/BONK8" : "SFX/CRASH1");
			squirrel->SetAnimation(CSquirrel::ANIM_SLAM, 1, true);
			--squirrel->m_nSlamsLeft;
		}
		else if (squirrel->m_anim == CSquirrel::ANIM_SLAM)
		{
			squirrel->SendHeroHurt(2);
			squirrel->SetFace2(true, true);
			PlayOneShot("SFX/BONK8");
			squirrel->SetAnimation(CSquirrel::ANIM_LAST_SLAM, 1, true);
		}
		else if (squirrel->m_anim == CSquirrel::ANIM_LAST_SLAM)
			squirrel->m_nSlamsLeft = 0;
	}
	CActorState::Update(machine);
}

void CSquirrelAttack::Exit(CStateMachine*) {}

CSquirrelHurt::CSquirrelHurt()
{
	// A further hit during the flinch does not restart it, as the end of the animation is the only
	// way out.
	AddCheck(FlinchDone);
}

void CSquirrelHurt::Enter(CStateMachine* machine)
{
	Squirrel(machine)->SetAnimation(CSquirrel::ANIM_FLINCH, 1, true);
}

void CSquirrelHurt::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSquirrelHurt::Exit(CStateMachine*) {}

// Without checks the state is never left by itself; the disabled flag set in Enter makes
// CheckInActivate answer true.
CSquirrelDead::CSquirrelDead() {}

void CSquirrelDead::Enter(CStateMachine* machine)
{
	CSquirrel* squirrel = Squirrel(machine);
	squirrel->SetFace2(true, true);
	if (CEffect* die = LevelEffect(CEffect::EFFECT_DIE))
		die->Play(squirrel->m_posX, squirrel->m_posY, 0.0f, 0);
	// Disabled before its hit points go, as the game has always done: no kill score is credited.
	squirrel->m_bDisabled = true;
	squirrel->SetHP(0);
}

void CSquirrelDead::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CSquirrelDead::Exit(CStateMachine*) {}
