#include "CWormStates.h"

#include "CEffect.h"
#include "CEffectManager.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CWorm.h"
#include "GSLevel.h"
#include "Game.h"
#include "HeroPartner.h"
#include "Keyboard.h"

namespace
{

enum : MZ_MESSAGE_TAG
{
	TAG_CHUNK_MANAGER = 0x4000000Bu,
	TAG_ARMOR = 0x80000800u,
	TAG_WHEEL = 0x80000010u
};

enum : irr::u32
{
	GROUND_JUMP_BLOCKING = 0x622 // Ground, Slide Down, 0x400 and Slide down fast
};

// The id of a hero state; -1 for any other state or none.
int IdOf(const CState* state)
{
	const CActorState* s = dynamic_cast<const CActorState*>(state);
	return s ? s->m_stateId : -1;
}

} // namespace

IHeroPartner* AsHeroPartner(CActor* actor)
{
	return dynamic_cast<IHeroPartner*>(actor);
}

CWorm* CWormStaticFunc::CastPointer(CStateMachine* machine)
{
	return CWorm::CastPointer(machine);
}

// ---------------------------------------------------------------------------------------------
// Keys, effects and sounds

Keyboard* CWormStaticFunc::Keys()
{
	return CWormBase::GetKeyboard();
}

bool CWormStaticFunc::Pressed(int mask)
{
	Keyboard* keys = Keys();
	return keys && keys->WasKeyPressed(mask);
}

bool CWormStaticFunc::Held(int mask)
{
	Keyboard* keys = Keys();
	return keys && keys->IsKeyDown(mask);
}

bool CWormStaticFunc::Released(int mask)
{
	Keyboard* keys = Keys();
	return keys && keys->WasKeyReleased(mask);
}

CState* CWormStaticFunc::Jump(CWorm* hero, int flag)
{
	hero->SetFlag(flag);
	return CWormStateJump::GetSingletonPtr();
}

void CWormStaticFunc::PlayLevelEffect(int type, float x, float y, float z, int flags)
{
	CEffectManager* effects = Game::m_Curlevel ? Game::m_Curlevel->m_pEffectManager : nullptr;
	if (CEffect* effect = effects ? effects->GetEffect(static_cast<CEffect::MZ_EFFECT_TYPE>(type)) : nullptr)
		effect->Play(x, y, z, flags);
}

void CWormStaticFunc::PlayGameSound(const char* name, bool overlap)
{
	if (CSoundManager* sounds = Singleton<CSoundManager>::msSingleton)
		sounds->PlaySound(name, 0, overlap);
}

// ---------------------------------------------------------------------------------------------
// Predicates

bool CWormStaticFunc::IsNormalStateOnGround(const CState* state, const CWorm* hero)
{
	const bool ground = state && (state == CWormStateWait::GetSingletonPtr() || state == CWormStateWhip::GetSingletonPtr() ||
		state == CWormStateSquat::GetSingletonPtr() || state == CWormStateRun::GetSingletonPtr() ||
		state == CWormStateShoot::GetSingletonPtr());
	return ground && (!hero || !hero->m_bHanging);
}

bool CWormStaticFunc::IsNormalStateInTheAir(const CState* state, const CWorm*)
{
	return state && (state == CWormStateJump::GetSingletonPtr() || state == CWormStateJumpAttack::GetSingletonPtr());
}

bool CWormStaticFunc::IsNormalStateBlown(const CState* state, const CWorm*)
{
	const int id = IdOf(state);
	return id == ID_BLOWN || id == ID_BLOWN_SHOOT;
}

bool CWormStaticFunc::IsOnBlownArea(CStateMachine* machine)
{
	return CastPointer(machine)->IsOnBlownArea();
}

bool CWormStaticFunc::IsOnSuperJump(CStateMachine* machine)
{
	return CastPointer(machine)->IsOnSuperJump() != nullptr;
}

bool CWormStaticFunc::IsOnRollUp(CStateMachine* machine)
{
	return CastPointer(machine)->IsOnRollUp() != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shared checks

CState* CWormStaticFunc::IsHurt(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (!hero->HasAttacker())
		return nullptr;
	const int kind = hero->GetAttackerInfo(0).m_kind;
	// A peck and hurting ground get through the invincible time.
	if (!(hero->m_invincible > 0.0f) || kind == 5 || kind == 3)
		return CWormStateHurt::GetSingletonPtr();
	return nullptr;
}

CState* CWormStaticFunc::IsJump(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (Pressed(GAME_KEY_JUMP) && (hero->IsCanStand() || hero->IsPreCanStand()))
		return Jump(hero, FLAG_TAKE_OFF);
	if (hero->IsOnSuperJump())
		return Jump(hero, FLAG_TAKE_OFF);
	CMessagePool* pool = hero->GetMsgPool();
	if (pool && pool->GetMsg(0, TAG_CHUNK_MANAGER, 1024))
		return Jump(hero, FLAG_TAKE_OFF);
	if (hero->m_vel.Y < 0.0f && hero->IsCanStand() && (hero->m_groundCategories & GROUND_TYRE))
	{
		PlayLevelEffect(CEffect::EFFECT_TYRE, hero->m_posX, hero->m_posY, hero->m_posZ, 0);
		PlayGameSound("SFX/BOINK", true);
		return Jump(hero, FLAG_BOUNCE);
	}
	return nullptr;
}

CState* CWormStaticFunc::IsSquat(CStateMachine* machine)
{
	return Held(GAME_KEY_DOWN) && CastPointer(machine)->IsCanStand() ? CWormStateSquat::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsFall(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (IdOf(hero->GetCurrentState()) == ID_HANG)
	{
		if (!hero->m_bLinePhysics)
			return Jump(hero, FLAG_FALL);
	}
	else if (!hero->IsCanStand() && !hero->IsPreCanStand() && hero->m_vel.Y > 0.0f)
		return Jump(hero, FLAG_FALL);
	return nullptr;
}

CState* CWormStaticFunc::IsShoot(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->IsBare())
		return nullptr;
	CWeaponInfo& weapon = hero->m_weaponInfo;
	if (weapon.m_remaining[WP_ATTACK_PLASMA] > 0)
		return Pressed(GAME_KEY_SHOOT) ? CWormStateShoot::GetSingletonPtr() : nullptr;
	if (weapon.m_bPlasmaSpent)
	{
		// After the last plasma round the gun waits for a new press; the press itself only
		// releases it.
		if (Pressed(GAME_KEY_SHOOT))
			weapon.m_bPlasmaSpent = false;
		return nullptr;
	}
	return weapon.m_remaining[WP_ATTACK_GUN] > 0 && Held(GAME_KEY_SHOOT) ? CWormStateShoot::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsWhip(CStateMachine* machine)
{
	return !CastPointer(machine)->IsBare() && Pressed(GAME_KEY_WHIP) ? CWormStateWhip::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsRun(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	const bool left = Held(GAME_KEY_LEFT), right = Held(GAME_KEY_RIGHT);
	if (left == right || !hero->IsCanStand())
		return nullptr;
	hero->SetFace2(right, true);
	return CWormStateRun::GetSingletonPtr();
}

CState* CWormStaticFunc::IsLand(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (!hero->IsCanStand() || ((hero->m_groundCategories & GROUND_JUMP_BLOCKING) && hero->m_vel.Y < 0.0f))
		return nullptr;
	if (hero->IsFlagSet(FLAG_RUN_JUMP) && (hero->m_groundCategories & GROUND_PLAIN))
		PlayLevelEffect(CEffect::EFFECT_SMOKE, hero->m_posX, hero->m_posY, hero->m_posZ, 0);
	return CWormStateWait::GetSingletonPtr();
}

CState* CWormStaticFunc::IsJumpAttack(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	return !hero->IsBare() && hero->GetCurrentState() == CWormStateJump::GetSingletonPtr() && Pressed(GAME_KEY_WHIP)
		? CWormStateJumpAttack::GetSingletonPtr()
		: nullptr;
}

CState* CWormStaticFunc::IsPutOnArmor(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (!hero->IsBare())
		return nullptr;
	MZ_MESSAGE_PACK* pack = hero->GetMsgPool() ? hero->GetMsgPool()->GetMsg(0, TAG_ARMOR, -1) : nullptr;
	CActor* armor = pack ? static_cast<CActor*>(pack->m_object) : nullptr;
	return armor && !armor->m_bDisabled ? CWormStateWait::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsFallWaitWhenSlide(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	Keyboard* keys = Keys();
	if ((hero->m_groundCategories & GROUND_SLIDE) || (keys && keys->IsAnyKeyDown()))
		return nullptr;
	return IsLand(machine);
}

CState* CWormStaticFunc::IsWaitWhenAnimFinish(CStateMachine* machine)
{
	return CastPointer(machine)->HasEnded() ? CWormStateWait::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsBlownToJump(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	return hero->IsOnBlownArea() ? nullptr : Jump(hero, FLAG_FALL);
}

CState* CWormStaticFunc::IsFallWhenHand(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (!hero->m_bHanging)
		return nullptr;
	CMessagePool* pool = hero->GetMsgPool();
	if (hero->m_pBoundActor && hero->m_pBoundActor->GetType() == TAG_WHEEL)
		return pool && pool->GetMsg(0, TAG_WHEEL, 2) ? Jump(hero, FLAG_FALL) : nullptr;
	MZ_MESSAGE_PACK* line = pool ? pool->GetMsg(0, MZ_TAG_LINE_SYSTEM, -1) : nullptr;
	if (line && line->m_kind == 4)
	{
		// Still on a hanging line: a bite holds him; jump lets go.
		if (hero->m_anim == 73)
			return nullptr;
		return Pressed(GAME_KEY_JUMP) ? Jump(hero, FLAG_FALL) : nullptr;
	}
	return Jump(hero, FLAG_FALL);
}

CState* CWormStaticFunc::IsJumpWhenHand(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->m_bHanging && hero->m_pBoundActor && hero->m_pBoundActor->GetType() == TAG_WHEEL && Pressed(GAME_KEY_JUMP))
		return Jump(hero, FLAG_TAKE_OFF);
	return nullptr;
}
