// The falling levels: the hero floats, steered straight by the four keys and kept inside the
// camera's vertical extent, and whips and fires while floating. Hits are taken here, with a hit
// animation and a second of safety, not by the common hurt state.

#include "CWormStates.h"

#include "CWorm.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "Keyboard.h"
#include "RunningLevel.h"

#include <cmath>

namespace
{

enum
{
	ANIM_HELICOPTER = 67,
	ANIM_RECOVER = 94,
	ANIM_HIT = 95,
	ANIM_RECOVER_FIRING = 96,
	ANIM_HIT_FIRING = 97,
	ANIM_FLOAT = 98,
	ANIM_FLOAT_FIRING = 99,
	ANIM_WIND_UP = 14,
	ANIM_WHIP_POSE = 18
};

constexpr int FLASH_ANIM_FORWARD = 11;
constexpr float KNOCK_BACK_TIME = 1000.0f;

const int AIR_LASH_FLASH_FRAMES[5] = {107, 118, 127, 139, 147};

typedef CWormStaticFunc F;
typedef irr::core::vector2d<float> V2;

float FrameMs()
{
	return static_cast<float>(GameClockStep());
}

// Forward by the facing; on easy difficulty with no side key the auto-aim may turn the hero and
// slope the shot toward a target in the horizontal sector.
V2 FallAim(CWorm* hero, float range, int attackType)
{
	V2 d(hero->IsFace2Right() ? 1.0f : -1.0f, 0.0f);
	if (Game::GetDifficulty() != 0 || F::Held(GAME_KEY_LEFT | GAME_KEY_RIGHT))
		return d;
	int orientation = 2;
	bool faceRight = hero->IsFace2Right();
	hero->AutoAiming(CZovFallStaticFunc::WORM_SHOOT_FLOAT_ANIM_ID, range, attackType, orientation, faceRight, d);
	hero->SetFace2(faceRight, true);
	if (orientation != 2)
		d.set(hero->IsFace2Right() ? 1.0f : -1.0f, 0.0f);
	return d;
}

// The animation `anim` becomes through the table of pairs, unchanged when it is not listed.
int Mapped(int anim, const int (*pairs)[2], int count)
{
	for (int i = 0; i < count; ++i)
		if (pairs[i][0] == anim)
			return pairs[i][1];
	return anim;
}

} // namespace

const int CZovFallStaticFunc::WORM_SHOOT_FLOAT_ANIM_ID[5] = {99, 99, 99, 99, 99};

// ---------------------------------------------------------------------------------------------
// Shared steps

void CZovFallStaticFunc::UpdatePosition(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	V2& v = hero->m_vel;
	V2& a = hero->m_acc;
	// 1-3. An unsteered speed dies away, faster during the knock-back.
	if (std::fabs(v.X) > 0.001f)
		a.X = (hero->m_bHurtable ? -2.0f : -4.0f) * v.X;
	if (!hero->m_bHurtable)
		hero->m_caughtTime += FrameMs();
	if (hero->m_caughtTime > KNOCK_BACK_TIME)
	{
		a.X = 0.0f;
		hero->ResetVX();
		hero->m_bHurtable = true;
	}

	// 4-8. The keys: right wins over left, down over up.
	const bool left = F::Held(GAME_KEY_LEFT), right = F::Held(GAME_KEY_RIGHT);
	const bool up = F::Held(GAME_KEY_UP), down = F::Held(GAME_KEY_DOWN);
	if (F::Released(GAME_KEY_LEFT | GAME_KEY_RIGHT) && hero->m_bHurtable)
	{
		v.X = 0.0f;
		a.X = 0.0f;
	}
	if (left)
	{
		hero->SetFace2(false, true);
		v.X = -ZOV_FALL_V_X;
		a.X = 0.0f;
	}
	if (right)
	{
		hero->SetFace2(true, true);
		v.X = ZOV_FALL_V_X;
		a.X = 0.0f;
	}
	if (F::Released(GAME_KEY_UP | GAME_KEY_DOWN))
		hero->ResetVY();
	if (up)
		v.Y = -ZOV_FALL_V_Y;
	if (down)
		v.Y = ZOV_FALL_V_Y;

	// 9. Never above or below the view.
	if (RunningLevel* level = Game::m_Curlevel)
	{
		const irr::core::rect<float> view = level->m_camera.GetCameraRect();
		if (hero->m_posY < view.UpperLeftCorner.Y)
			hero->SetPosition(hero->m_posX, view.UpperLeftCorner.Y, 0.0f);
		else if (hero->m_posY > view.LowerRightCorner.Y)
			hero->SetPosition(hero->m_posX, view.LowerRightCorner.Y, 0.0f);
	}
}

void CZovFallStaticFunc::UpdateAnimation(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const bool hit = hero->HasAttacker();
	if (hit && hero->m_bHurtable)
	{
		hero->DecreaseHP(hero->GetAttackerInfo(0).m_damage);
		hero->m_caughtTime = 0.0f;
		hero->m_bHurtable = false;
	}
	const int anim = hero->m_anim;
	const bool ended = hero->HasEnded();
	if ((anim == ANIM_HELICOPTER || anim == ANIM_FLOAT) && hit)
		hero->SetAnimation(ANIM_HIT, 2, true);
	else if (anim == ANIM_FLOAT_FIRING && hit)
		hero->SetAnimation(ANIM_HIT_FIRING, 2, true);
	else if (anim == ANIM_HIT)
	{
		if (F::Released(GAME_KEY_JUMP))
			hero->SetAnimation(ANIM_HELICOPTER, -1, true);
		else if (ended)
			hero->SetAnimation(ANIM_RECOVER, 5, true);
	}
	else if (anim == ANIM_HIT_FIRING && ended)
		hero->SetAnimation(ANIM_RECOVER_FIRING, 5, true);
	else if (anim == ANIM_RECOVER && ended)
		hero->SetAnimation(ANIM_FLOAT, -1, true);
	else if (anim == ANIM_RECOVER_FIRING && ended)
		hero->SetAnimation(ANIM_FLOAT_FIRING, -1, true);
}

CState* CZovFallStaticFunc::CheckChange2Shoot(CStateMachine* machine)
{
	CWeaponInfo& weapon = F::CastPointer(machine)->m_weaponInfo;
	if (weapon.m_remaining[WP_ATTACK_PLASMA] > 0)
		return F::Pressed(GAME_KEY_SHOOT) ? CZovFallStateShoot::GetSingletonPtr() : nullptr;
	if (weapon.m_bPlasmaSpent)
	{
		if (F::Pressed(GAME_KEY_SHOOT))
			weapon.m_bPlasmaSpent = false;
		return nullptr;
	}
	return weapon.m_remaining[WP_ATTACK_GUN] > 0 && F::Held(GAME_KEY_SHOOT) ? CZovFallStateShoot::GetSingletonPtr() : nullptr;
}

CState* CZovFallStaticFunc::IsWhip(CStateMachine* machine)
{
	return F::Pressed(GAME_KEY_WHIP) ? CZovFallStateWhip::GetSingletonPtr() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fly

CZovFallStateFly::CZovFallStateFly()
{
	Init();
}

bool CZovFallStateFly::Init()
{
	m_checks.clear();
	AddCheck(F::IsDead);
	AddCheck(CZovFallStaticFunc::CheckChange2Shoot);
	AddCheck(CZovFallStaticFunc::IsWhip);
	return true;
}

void CZovFallStateFly::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->SetAnimation(ANIM_FLOAT, -1, true);
	hero->SetA(0.0f, 0.0f);
}

void CZovFallStateFly::Update(CStateMachine* machine)
{
	CZovFallStaticFunc::UpdatePosition(machine);
	CZovFallStaticFunc::UpdateAnimation(machine);
	CActorState::Update(machine);
}

// ---------------------------------------------------------------------------------------------
// Shoot

CZovFallStateShoot::CZovFallStateShoot()
{
	Init();
}

bool CZovFallStateShoot::Init()
{
	m_checks.clear();
	AddCheck(F::IsDead);
	AddCheck(IsFall);
	return true;
}

void CZovFallStateShoot::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_stateTimer = 0.0f;
	hero->m_shootTimer = 0;
	hero->StartShootFire();
	hero->m_weaponInfo.ClearHitList();
}

void CZovFallStateShoot::Exit(CStateMachine* machine)
{
	F::CastPointer(machine)->EndShootFire();
}

void CZovFallStateShoot::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CZovFallStaticFunc::UpdatePosition(machine);
	CZovFallStaticFunc::UpdateAnimation(machine);
	CWeaponInfo& weapon = hero->m_weaponInfo;
	V2 d(0.0f, 0.0f);
	bool firing = false;
	// The flash pictures are drawn at the gun's mouth in the hero's own frame (both face the
	// same way in the bundle), so the flash takes the hero's mirroring and sits in front of the gun
	// whichever way he faces.
	if (hero->m_pShootFlash)
		hero->m_pShootFlash->m_drawFlags = hero->m_drawFlags;

	if (weapon.m_remaining[WP_ATTACK_PLASMA] > 0)
	{
		// 3. One plasma shot a press, never while one flies.
		if (F::Pressed(GAME_KEY_SHOOT) && !F::IsPlasmaShotPlaying(hero))
		{
			static const int firingOf[3][2] = {{ANIM_HIT, ANIM_HIT_FIRING}, {ANIM_FLOAT, ANIM_FLOAT_FIRING}, {ANIM_RECOVER, ANIM_RECOVER_FIRING}};
			hero->SetAnimation(Mapped(hero->m_anim, firingOf, 3), 1, false);
			d = FallAim(hero, CWorm::WORM_SHOOT_BIG_AUTO_CHECK_RANGE, WP_ATTACK_PLASMA);
			F::FirePlasma(hero, hero->m_anim, d);
		}
		hero->EndShootFire();
		hero->m_shootDir = d;
	}
	else if (weapon.m_bPlasmaSpent)
	{
		// 4. The gun waits for a new press, which the fly state takes. A firing pose that plays on
		// without end (the gun's, when the plasma bonus came while it fired, or the one a hit's
		// recovery goes back to) would hold the hero here for the rest of the fall, the gun and
		// the whip locked out: once the bolt is gone it ends into the plain pose, as firing ends.
		hero->m_shootDir = d;
		if (hero->m_loopCount < 0 && !F::IsPlasmaShotPlaying(hero))
		{
			static const int plainOf[3][2] = {{ANIM_HIT_FIRING, ANIM_HIT}, {ANIM_FLOAT_FIRING, ANIM_FLOAT}, {ANIM_RECOVER_FIRING, ANIM_RECOVER}};
			level_trace("level: player %d ends the gun's endless firing pose after the last plasma shot at (%.0f, %.0f)\n",
				hero->m_playerIndex, hero->m_posX, hero->m_posY);
			hero->SetAnimation(Mapped(hero->m_anim, plainOf, 3), 1, false);
		}
	}
	else if (((!F::Released(GAME_KEY_SHOOT) && F::Held(GAME_KEY_SHOOT)) || F::IsPlasmaShotPlaying(hero)) &&
		weapon.m_remaining[WP_ATTACK_GUN] > 0)
	{
		// 5. The gun while shoot is held.
		if (F::Held(GAME_KEY_SHOOT))
		{
			const int anim = hero->m_anim;
			if (anim == ANIM_HELICOPTER || anim == ANIM_FLOAT)
				hero->SetAnimation(ANIM_FLOAT_FIRING, -1, false);
			else if (anim == ANIM_RECOVER || anim == ANIM_HIT)
			{
				// The firing variant goes on where the plain one was.
				const float time = hero->m_animTime;
				hero->SetAnimation(anim == ANIM_RECOVER ? ANIM_RECOVER_FIRING : ANIM_HIT_FIRING, anim == ANIM_RECOVER ? 5 : 2, false);
				hero->SetAnimationTime(time);
			}
			d = FallAim(hero, static_cast<float>(CWeaponInfo::WEAPON_SHOOT_W), WP_ATTACK_GUN);
			if (hero->m_pShootFlash)
				hero->m_pShootFlash->SetAnimation(FLASH_ANIM_FORWARD, -1, false);
			hero->StartShootFire();
			firing = true;
		}
		else
		{
			hero->EndShootFire();
			hero->m_shootDir = d;
		}
	}
	else
	{
		// 6. Firing ends into the plain animations.
		static const int plainOf[3][2] = {{ANIM_HIT_FIRING, ANIM_HIT}, {ANIM_FLOAT_FIRING, ANIM_FLOAT}, {ANIM_RECOVER_FIRING, ANIM_RECOVER}};
		hero->SetAnimation(Mapped(hero->m_anim, plainOf, 3), 1, false);
		hero->EndShootFire();
		hero->m_shootDir = d;
	}

	if (F::IsPlasmaShotPlaying(hero))
	{
		// 7.
		hero->m_shootDir = d;
		hero->AttackTravel(this, 1, WP_ATTACK_PLASMA);
	}
	else if (firing)
		F::FireGun(hero, this, d, FrameMs()); // 8.

	// 9.
	CActorState::Update(machine);
	if (hero->m_pShootFlash)
		hero->m_pShootFlash->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
}

CState* CZovFallStateShoot::IsFall(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const int anim = hero->m_anim;
	return hero->HasEnded() && anim != ANIM_HIT_FIRING && anim != ANIM_HIT ? CZovFallStateFly::GetSingletonPtr() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Whip

CZovFallStateWhip::CZovFallStateWhip()
{
	Init();
}

bool CZovFallStateWhip::Init()
{
	m_checks.clear();
	AddCheck(F::IsDead);
	AddCheck(IsWait);
	return true;
}

void CZovFallStateWhip::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->SetAnimation(ANIM_WIND_UP, 1, true);
	hero->m_weaponInfo.ClearHitList();
}

void CZovFallStateWhip::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// No UpdateAnimation: hits during the whip do no damage.
	CZovFallStaticFunc::UpdatePosition(machine);
	if (F::Pressed(GAME_KEY_WHIP))
		hero->m_bWhipPressed = true;
	CWormStateJumpAttack::LashStep(hero, false);
	CActorState::Update(machine);
	hero->AttackTravel(this, 1, WP_ATTACK_WHIP);
	F::PlayGameSound("SFX/WHIP2", false);
	CWormStateWhip::PlayLashFlash(hero, AIR_LASH_FLASH_FRAMES, 5);
}

void CZovFallStateWhip::Exit(CStateMachine* machine)
{
	F::CastPointer(machine)->m_bWhipPressed = false;
}

void CZovFallStateWhip::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
	CWormStateWhip::WhipHit(hero, target, false);
}

CState* CZovFallStateWhip::IsWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	return hero->HasEnded() && hero->m_anim == ANIM_WHIP_POSE ? CZovFallStateFly::GetSingletonPtr() : nullptr;
}
