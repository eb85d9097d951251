/*
 * Decides when the hero changes state, and holds the steps his shooting states share. A check
 * takes a state machine, casts it to the hero, looks at his keys, ground, speed or messages, and
 * answers with the shared instance of the next state, or null to leave things as they are. Some
 * checks also write to the hero before they answer, such as a jump flag, his facing or the actor
 * he is bound to, because the shared state objects cannot carry such details for him. For the
 * guns, Aim yields a direction that FirePlasma or FireGun can take.
 */
#include "CWormStates.h"

#include "CEffect.h"
#include "CEffectManager.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CTrigger.h"
#include "CWorm.h"
#include "Game.h"
#include "HeroPartner.h"
#include "Keyboard.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "RunningLevel.h"

#include <cmath>

namespace
{

enum : MZ_MESSAGE_TAG
{
	TAG_CHUNK_MANAGER = 0x4000000Bu,
	TAG_ARMOR = 0x80000800u,
	// This value serves twice: as a message tag, and as the actor type that the hanging checks
	// compare with the bound actor's GetType.
	TAG_WHEEL = 0x80000010u
};

enum : irr::u32
{
	// Four bits, 0x2, 0x20, 0x200 and 0x400. IsLand tests them with &, so one matching category
	// under the hero is enough.
	GROUND_JUMP_BLOCKING = 0x622 // Ground, Slide Down, 0x400 and Slide down fast
};

} // namespace

// Gives -1 for null as well as for a state that is no CActorState, so callers can compare ids
// without a null test.
int CWormStaticFunc::IdOf(const CState* state)
{
	const CActorState* s = dynamic_cast<const CActorState*>(state);
	return s ? s->m_stateId : -1;
}

// A hero without a pool gets null, which the checks read the same way as no message.
MZ_MESSAGE_PACK* CWormStaticFunc::Msg(CWorm* hero, MZ_MESSAGE_TAG tag, int kindMask)
{
	CMessagePool* pool = hero->GetMsgPool();
	return pool ? pool->GetMsg(0, tag, kindMask) : nullptr;
}

// Null both for a null actor and for an actor without the partner interface. Callers that must
// tell the two apart test the actor itself.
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

// Pressed, Held and Released answer false when there is no keyboard, so a check that waits for a
// key just leaves the state alone.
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

// The jump state is one shared object, so the reason for the jump travels as a flag on the hero.
// The flag is set at once, not when the state changes: call this only as the final answer of a
// check.
CState* CWormStaticFunc::Jump(CWorm* hero, int flag)
{
	hero->SetFlag(flag);
	return CWormStateJump::GetSingletonPtr();
}

void CWormStaticFunc::PlayLevelEffect(int type, float x, float y, float z, int flags)
{
	// Without a running level, an effect manager or the effect itself, nothing is played and the
	// caller is not told.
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
	// States are compared by address, which works because each has a single shared instance.
	const bool ground = state && (state == CWormStateWait::GetSingletonPtr() || state == CWormStateWhip::GetSingletonPtr() ||
		state == CWormStateSquat::GetSingletonPtr() || state == CWormStateRun::GetSingletonPtr() ||
		state == CWormStateShoot::GetSingletonPtr());
	// He can be hanging in a state other than the hang state, so the state alone does not prove
	// that he is on the ground. A null hero skips this test.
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
	// Only the first attacker is looked at, so its kind alone decides whether the invincible time
	// holds.
	const int kind = hero->GetAttackerInfo(0).m_kind;
	// A peck and hurting ground get through the invincible time.
	if (!(hero->m_invincible > 0.0f) || kind == 5 || kind == 3)
		return CWormStateHurt::GetSingletonPtr();
	return nullptr;
}

CState* CWormStaticFunc::IsJump(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (Pressed(GAME_KEY_JUMP) && !hero->IsCanStand())
		level_trace("level: player %d presses jump with no ground under him (under him a frame ago: %d) at (%.0f, %.0f)\n",
			hero->m_playerIndex, static_cast<int>(hero->IsPreCanStand()), hero->m_posX, hero->m_posY);
	// Ground under him one frame ago still counts, so a press just after running off an edge makes
	// a jump.
	if (Pressed(GAME_KEY_JUMP) && (hero->IsCanStand() || hero->IsPreCanStand()))
		return Jump(hero, FLAG_TAKE_OFF);
	if (hero->IsOnSuperJump())
		return Jump(hero, FLAG_TAKE_OFF);
	CMessagePool* pool = hero->GetMsgPool();
	if (pool && pool->GetMsg(0, TAG_CHUNK_MANAGER, 1024))
		return Jump(hero, FLAG_TAKE_OFF);
	// Y grows downward, so he must already be moving up while the tyre is still under him. This
	// branch adds the effect, the sound and the bounce flag, but does not change his speed.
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
	CWorm* hero = CastPointer(machine);
	if (Held(GAME_KEY_DOWN) && !hero->IsCanStand())
		level_trace("level: player %d holds down with no ground under him at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
	return Held(GAME_KEY_DOWN) && hero->IsCanStand() ? CWormStateSquat::GetSingletonPtr() : nullptr;
}

// On a hanging line the ground and the speed say nothing, so the end of the line physics is the
// sign to fall. Elsewhere he must be moving down with no ground in this frame or the one before,
// so a gap of a single frame does not drop him.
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
	// Plasma goes before the gun and needs a press, while the gun goes on with a held key. When
	// the last plasma shot leaves 0 rounds with the key still down, m_bPlasmaSpent is what keeps
	// the next check from starting the gun at once.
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
	// Neither key or both keys means no run. Past this line exactly one is down, so right alone
	// gives the facing.
	if (left == right || !hero->IsCanStand())
		return nullptr;
	hero->SetFace2(right, true);
	return CWormStateRun::GetSingletonPtr();
}

CState* CWormStaticFunc::IsLand(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	// At take-off the ground can still be under him while he moves up; landing on it then would
	// end the jump as it starts. Ground outside the mask lands him whatever his speed.
	if (!hero->IsCanStand() || ((hero->m_groundCategories & GROUND_JUMP_BLOCKING) && hero->m_vel.Y < 0.0f))
		return nullptr;
	if (hero->IsFlagSet(FLAG_RUN_JUMP) && (hero->m_groundCategories & GROUND_PLAIN))
		PlayLevelEffect(CEffect::EFFECT_SMOKE, hero->m_posX, hero->m_posY, hero->m_posZ, 0);
	return CWormStateWait::GetSingletonPtr();
}

CState* CWormStaticFunc::IsJumpAttack(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	// Accepted from the plain jump only, so a press during a jump attack does not start another
	// one.
	return !hero->IsBare() && hero->GetCurrentState() == CWormStateJump::GetSingletonPtr() && Pressed(GAME_KEY_WHIP)
		? CWormStateJumpAttack::GetSingletonPtr()
		: nullptr;
}

// Finds the armour but does not put it on: the answer is just the wait state. Disabled armour is
// passed over, and a hero who still has his suit never gets as far as the message.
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
	// A held key of whatever sort keeps him in his state, even off the slide. With no key down the
	// rules of IsLand decide, its smoke effect included.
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

// Has three ways out. On a wheel he drops when its message of kind 2 arrives, on a line he drops
// by the jump key, and with no line left he drops by himself.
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
		if (!Pressed(GAME_KEY_JUMP))
			return nullptr;
		level_trace("level: player %d lets go of the hanging line at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
		return Jump(hero, FLAG_FALL);
	}
	// No message of kind 4: the line is gone from his hands, so he falls without a key.
	return Jump(hero, FLAG_FALL);
}

// Leaving a wheel by the key is a real take-off, whereas the jump key on a hanging line only lets
// him fall.
CState* CWormStaticFunc::IsJumpWhenHand(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->m_bHanging && hero->m_pBoundActor && hero->m_pBoundActor->GetType() == TAG_WHEEL && Pressed(GAME_KEY_JUMP))
		return Jump(hero, FLAG_TAKE_OFF);
	return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The guns' shared steps

bool CWormStaticFunc::InTable(const int* table, int anim)
{
	// The table must hold at least five entries, as WORM_SHOOT_FLOAT_ANIM_ID does.
	for (int i = 0; i < 5; ++i)
		if (table[i] == anim)
			return true;
	return false;
}

// Looks in the hero's own effects, not the level's. Null when he has none or the entry is of
// another class.
CBigShootEffect* CWormStaticFunc::PlasmaShot(CWorm* hero)
{
	return hero->m_pEffects ? dynamic_cast<CBigShootEffect*>(hero->m_pEffects->GetEffect(CEffect::EFFECT_BIG_SHOOT)) : nullptr;
}

bool CWormStaticFunc::IsPlasmaShotPlaying(CWorm* hero)
{
	CBigShootEffect* shot = PlasmaShot(hero);
	return shot && shot->m_bPlaying;
}

// The answer runs from 0, straight up, over 2, level, to 4, straight down. Up is tested before
// down. With left and right both held left wins, so adding up gives the direction (-1, -1) and the
// answer 1. Diagonals are not brought to length 1.
int CWormStaticFunc::Aim(CWorm* hero, const int* table, float range, int attackType, irr::core::vector2d<float>& dir)
{
	const bool left = Held(GAME_KEY_LEFT), side = Held(GAME_KEY_LEFT | GAME_KEY_RIGHT);
	const float sideX = left ? -1.0f : 1.0f;
	if (Held(GAME_KEY_UP))
	{
		dir.set(side ? sideX : 0.0f, -1.0f);
		return side ? 1 : 0;
	}
	if (Held(GAME_KEY_DOWN))
	{
		dir.set(side ? sideX : 0.0f, 1.0f);
		return side ? 3 : 4;
	}
	if (Game::GetDifficulty() != 0 || Held(15))
	{
		dir.set(hero->IsFace2Right() ? 1.0f : -1.0f, 0.0f);
		return 2;
	}
	// Reached at difficulty 0 only. The level aim and the present facing are the starting values,
	// and the facing is applied after AutoAiming so that the hero turns to what it chose. dir has
	// not been set on this path before the call.
	int orientation = 2;
	bool faceRight = hero->IsFace2Right();
	hero->AutoAiming(table, range, attackType, orientation, faceRight, dir);
	hero->SetFace2(faceRight);
	return orientation;
}

void CWormStaticFunc::FirePlasma(CWorm* hero, int anim, irr::core::vector2d<float> dir)
{
	// The muzzle is worked out from whole pixels, with the fraction cut off toward zero, and
	// mirrored when he faces left.
	irr::core::vector2d<float> muzzle(std::trunc(hero->m_posX), std::trunc(hero->m_posY));
	hero->GetMuzzle(anim, 0, !hero->IsFace2Right(), muzzle);
	if (CBigShootEffect* shot = PlasmaShot(hero))
		shot->Play(muzzle.X, muzzle.Y, hero->m_posZ, dir.X, dir.Y);
	int& plasma = hero->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA];
	// Stops at 0: one round left becomes 0, and a count already at 0 stays there.
	plasma = plasma > 1 ? plasma - 1 : 0;
	// Makes IsShoot wait for a new press before the gun takes over.
	if (plasma == 0)
		hero->m_weaponInfo.m_bPlasmaSpent = true;
	PlayGameSound("SFX/PLASMAGUN", true);
}

int CWormStaticFunc::FireGun(CWorm* hero, CWormState* state, irr::core::vector2d<float> dir, float ms)
{
	// A reference to the direction kept on the hero, so the turn goes on from call to call.
	irr::core::vector2d<float>& p = hero->m_shootDir;
	const bool pZero = std::fabs(p.X) <= 0.01f && std::fabs(p.Y) <= 0.01f;
	const irr::core::vector2d<float> was = p;
	// A first shot, an unchanged aim and a flip between left and right take the new direction at
	// once. Other changes swing over several calls: from (1, 0) toward (0, -1) the first gives
	// about (0.71, -0.71), the next about (0.38, -0.92).
	if (pZero || p == dir || (std::fabs(p.Y) <= 0.01f && std::fabs(dir.Y) <= 0.01f))
		p = dir;
	else
	{
		const irr::core::vector2d<float> sum = p + dir;
		// Opposite directions such as (0, -1) and (0, 1) add up to nothing, which cannot be
		// brought to length 1, so the new one is taken whole.
		p = sum.getLengthSQ() > 0.0f ? irr::core::vector2d<float>(sum).normalize() : dir;
	}
	if (!pZero && was.X == -dir.X && was.Y == -dir.Y)
		level_trace("level: player %d's gun turns straight round from (%.0f, %.0f) to (%.0f, %.0f) at (%.0f, %.0f)\n",
			hero->m_playerIndex, was.X, was.Y, p.X, p.Y, hero->m_posX, hero->m_posY);
	// Rounds by the time shot so far, never more than are left.
	const int shots = hero->TakeGunShots(ms);
	if (shots > 0)
	{
		hero->AttackTravel(state, shots, WP_ATTACK_GUN);
		// The counter paces the sound, not the rounds. It is static, so the heroes share it, and
		// it is only set here, not counted down.
		if (CWorm::gun1CoolDown == 0)
		{
			CWorm::gun1CoolDown = 3;
			PlayGameSound("SFX/GUN1", true);
		}
	}
	return shots;
}

// ---------------------------------------------------------------------------------------------
// Checks into the special states

namespace
{

CActor* Sender(MZ_MESSAGE_PACK* pack)
{
	// The cast is unchecked, so use this only for tags whose senders are actors.
	return pack ? static_cast<CActor*>(pack->m_object) : nullptr;
}

} // namespace

CState* CWormStaticFunc::IsDead(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	// With unlimited hit points he is refilled before the death test, so running out of them does
	// not lead to the dead state.
	if (g_bUnlimitHP && hero->GetHP() <= 0)
	{
		hero->SetHP(CWorm::WORM_MAX_HP_MULTIPLE * 100);
		return nullptr;
	}
	return hero->IsDead() ? CWormStateDead::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsTransfer(CStateMachine* machine)
{
	return Msg(CastPointer(machine), CTrigger::TYPE_TRANSFER) ? CWormStateTransfer::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsBindHurt(CStateMachine* machine)
{
	// The first captor to answer wins. The order counts, because the snake's check can bind the
	// hero and granny's check answers null for a bound hero.
	const TransitionCheck captors[] = {IsCaughtByUfo, IsCaughtByHercules, IsCaughtByUsbSnake, IsCaughtBySquirrel, IsCaughtByGranny};
	for (TransitionCheck check : captors)
		if (CState* state = check(machine))
			return state;
	return nullptr;
}

CState* CWormStaticFunc::IsCaughtByUfo(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	// A hero in a plain jump or already bound is left alone, and so is one whose m_caughtTime is
	// 500 ms old or less.
	if (hero->GetCurrentState() == CWormStateJump::GetSingletonPtr() || hero->m_pBoundActor ||
		!(static_cast<float>(GameClockTime()) - hero->m_caughtTime > 500.0f))
		return nullptr;
	CActor* ufo = Sender(Msg(hero, HERO_TAG_UFO, 1024));
	if (!ufo)
		return nullptr;
	IHeroPartner* partner = AsHeroPartner(ufo);
	return partner && partner->IsAttacking() ? nullptr : CWormStateBindHurt::GetSingletonPtr();
}

CState* CWormStaticFunc::IsCaughtByHercules(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->m_pBoundActor)
		return nullptr;
	CActor* hercules = Sender(Msg(hero, HERO_TAG_HERCULES, 1024));
	// The captor must be unbound too, so one that already has hold of an actor takes no second.
	return hercules && !hercules->m_pBoundActor ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCaughtByUsbSnake(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->m_pBoundActor)
		return nullptr;
	CActor* snake = Sender(Msg(hero, HERO_TAG_USB_SNAKE, 0x8000));
	if (!snake)
		return nullptr;
	// Bound before the state changes, and even when the snake turns out to be busy.
	hero->m_pBoundActor = snake;
	return snake->m_pBoundActor ? nullptr : CWormStateBindHurt::GetSingletonPtr();
}

CState* CWormStaticFunc::IsCaughtBySquirrel(CStateMachine* machine)
{
	CActor* squirrel = Sender(Msg(CastPointer(machine), HERO_TAG_SQUIRREL));
	IHeroPartner* partner = AsHeroPartner(squirrel);
	// Unlike the other captors, this one does not ask whether the hero is bound: only the
	// squirrel's own hold counts.
	return squirrel && !(partner && partner->IsHoldingHero()) ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCaughtByGranny(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->m_pBoundActor)
		return nullptr;
	CActor* granny = Sender(Msg(hero, HERO_TAG_GRANNY, 0x1000));
	return granny && !granny->m_pBoundActor ? CWormStateBindHurt::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsBlown(CStateMachine* machine)
{
	return IsOnBlownArea(machine) ? CWormStateBlown::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCanSlide(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	// A hero rising past a slide without standing on it is not caught by it.
	return (hero->m_groundCategories & GROUND_SLIDE) && (hero->m_bCanStand || hero->m_vel.Y >= 0.0f)
		? CWormStateSlide::GetSingletonPtr()
		: nullptr;
}

CState* CWormStaticFunc::IsCaptureByDuzi(CStateMachine* machine)
{
	CActor* carrier = Sender(Msg(CastPointer(machine), HERO_TAG_CARRIERS, 1024));
	// The carriers share one message tag, so the sender's type must tell which of them called.
	return carrier && carrier->GetType() == HERO_TAG_DUZI ? CWormStateStandOnVehicle::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsExitLevel(CStateMachine* machine)
{
	return Msg(CastPointer(machine), HERO_TAG_LEVEL, 1024) ? CWormStateExit::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsWormSpin(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	CActor* fan = Sender(Msg(hero, HERO_TAG_FAN));
	if (!fan)
		return nullptr;
	hero->m_pBoundActor = fan;
	return CWormStateSpin::GetSingletonPtr();
}

CState* CWormStaticFunc::IsClimbUp(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	return !hero->IsBare() && Msg(hero, CTrigger::TYPE_CLIMB_UP) ? CWormStateClimb::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCanStandOnVehicle(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	CActor* carrier = Sender(Msg(hero, HERO_TAG_CARRIERS, 1024));
	if (!carrier)
		return nullptr;
	IHeroPartner* partner = AsHeroPartner(carrier);
	// A carrier without the partner interface counts as available.
	const bool available = !partner || partner->IsAvaliable();
	const bool inAir = IsNormalStateInTheAir(hero->GetCurrentState(), hero);
	bool ride = false;
	// The big mouth takes him only while he falls, the submarine in a jump either up or down, and
	// the cage from whatever state he is in. Duzi ends in the default case because IsCaptureByDuzi
	// handles it.
	switch (carrier->GetType())
	{
	case HERO_TAG_BIG_MOUTH:
		ride = inAir && hero->m_vel.Y > 0.0f && available;
		break;
	case HERO_TAG_IRON_CAGE:
		ride = true;
		break;
	case HERO_TAG_SUBMARINE:
		ride = inAir && available;
		if (!inAir)
			level_trace("level: player %d turns down the ride submarine %d offers, not in a jump, at (%.0f, %.0f)\n",
				hero->m_playerIndex, carrier->m_ID, hero->m_posX, hero->m_posY);
		break;
	default:
		break;
	}
	return ride ? CWormStateStandOnVehicle::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsCanHang(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (hero->IsBare())
		return nullptr;
	MZ_MESSAGE_PACK* line = Msg(hero, MZ_TAG_LINE_SYSTEM);
	if (hero->m_bRelockLine && line && line->m_kind == 4 && line->m_param2 == 1)
		return CWormStateHang::GetSingletonPtr();
	// A wheel can be grabbed only on the way down; the line above has no such rule but needs
	// m_bRelockLine.
	if (hero->m_vel.Y > 0.01f)
	{
		CActor* wheel = Sender(Msg(hero, HERO_TAG_WHEEL, 1));
		IHeroPartner* partner = AsHeroPartner(wheel);
		if (wheel && (!partner || partner->IsCanHang()))
			return CWormStateHang::GetSingletonPtr();
	}
	return nullptr;
}

CState* CWormStaticFunc::IsCanStillHang(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	// Brings him back to the hang state once an animation played while hanging has run out.
	return hero->m_bHanging && hero->HasEnded() ? CWormStateHang::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsSwing(CStateMachine* machine)
{
	return Msg(CastPointer(machine), CTrigger::TYPE_SWING) ? CWormStateSwing::GetSingletonPtr() : nullptr;
}

CState* CWormStaticFunc::IsLeaveVehicle(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	MZ_MESSAGE_PACK* pack = Msg(hero, HERO_TAG_CARRIERS, 2048);
	if (!pack)
		return nullptr;
	switch (pack->m_tag)
	{
	case HERO_TAG_BIG_MOUTH:
		// The squirrel is asked first, so a hero let out into its grip goes straight to being held
		// rather than to waiting.
		if (CState* caught = IsCaughtBySquirrel(machine))
			return caught;
		return CWormStateWait::GetSingletonPtr();
	case HERO_TAG_DUZI:
		// The push to the left must be set before the fall begins, since the jump flag says
		// nothing about it.
		hero->m_vel.X = -200.0f;
		return Jump(hero, FLAG_FALL);
	case HERO_TAG_SUBMARINE:
		// A non-zero first parameter means that the ride ends in his death. The cast gives both
		// answers one common type.
		return pack->m_param1 != 0 ? static_cast<CState*>(CWormStateDead::GetSingletonPtr()) : CWormStateWait::GetSingletonPtr();
	default:
		return CWormStateWait::GetSingletonPtr();
	}
}

CState* CWormStaticFunc::InitToTransfer(CStateMachine* machine)
{
	CWorm* hero = CastPointer(machine);
	if (!hero->IsFlagSet(FLAG_TRANSFER))
		return nullptr;
	// Gives him back the normal downward pull before the transfer state takes over.
	hero->SetA(0.0f, static_cast<float>(CWorm::WORM_G));
	return CWormStateTransfer::GetSingletonPtr();
}
