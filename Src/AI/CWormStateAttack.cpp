// The hero's attacks on the ground and from a hang: the whip and the two guns.

#include "CWormStates.h"

#include "ASprite.h"
#include "BulletShell.h"
#include "CEffect.h"
#include "CEffectManager.h"
#include "CMessagePool.h"
#include "CWorm.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "Keyboard.h"

#include <cmath>

namespace
{

// Actor types this file singles out by GetType: the first gets an extra effect when whipped, the
// second is pushed when the hero fires sideways while hanging from it.
enum : MZ_MESSAGE_TAG
{
	TAG_SNOWMAN = 0x4000001Fu,
	TAG_WHEEL = 0x80000010u
};

// The playing animation is the only record of the whip's phase. Update and IsWait compare m_anim
// with these values, and Update treats an index that is neither a wind-up nor a recovery as a
// running lash.
enum
{
	ANIM_WIND_UP = 12,
	ANIM_WIND_UP_SQUAT = 13,
	ANIM_RECOVER_FORWARD = 15,
	ANIM_RECOVER_UP = 16,
	ANIM_RECOVER_DOWN = 17,
	ANIM_LASH_FORWARD = 19,
	ANIM_LASH_UP = 20,
	ANIM_LASH_DOWN = 21,
	ANIM_LASH_UP_FORWARD = 22
};

// The sprite frames on which a lash on the ground shows its flash.
const int LASH_FLASH_FRAMES[4] = {139, 118, 127, 107};

typedef CWormStaticFunc F;
typedef irr::core::vector2d<float> V2;

} // namespace

// ---------------------------------------------------------------------------------------------
// Whip

CWormStateWhip::CWormStateWhip()
{
	Init();
}

bool CWormStateWhip::Init()
{
	// The order is the priority, so a jump is tried before IsWait and can cut a lash short.
	// Running, squatting and shooting are not listed: the hero has to pass through another state
	// first.
	SetChecks(8, {F::IsDead, F::IsBindHurt, F::IsHurt, F::IsJump, IsWait, F::IsSwing, F::IsFall, F::IsBlown,
		F::IsCaptureByDuzi, F::IsExitLevel, F::IsWormSpin});
	return true;
}

bool CWormStateWhip::Release()
{
	m_checks.clear();
	return true;
}

// Hurts one target with the lash. The range test runs before AddToHitList, so a target still out
// of reach is not used up and can be hit on a later frame of the same lash.
void CWormStateWhip::WhipHit(CActor* hero, CAttackable* target, bool snowmanEffect)
{
	// The type is checked before the downcast; an actor that is no worm gives null and the hit is
	// dropped.
	CWorm* worm = hero && hero->GetType() == MZ_TAG_WORM ? static_cast<CWorm*>(hero) : nullptr;
	if (!worm || !target)
		return;
	// Each target is hurt at most once per lash.
	if (!CWeaponInfo::CheckAttackedWhip(worm, target) || !worm->m_weaponInfo.AddToHitList(target, V2(0.0f, 0.0f)))
		return;
	target->AddAttacker(worm, CWeaponInfo::GetDamage(WP_ATTACK_WHIP, target), WP_ATTACK_WHIP);
	worm->m_weaponInfo.m_bLashHit = true;
	if (snowmanEffect && target->GetType() == TAG_SNOWMAN)
	{
		const irr::core::position2d<float> at = target->GetWorldPos();
		// Y grows downward, so subtracting half the box height lifts the effect: a box 60 high on
		// a target at Y 200 puts it at 170.
		const float half = static_cast<float>(target->GetActorColBoxInWorld().getHeight()) / 2.0f;
		F::PlayLevelEffect(CEffect::EFFECT_SNOWMAN_WHIP, at.X, at.Y - half, worm->m_posZ, 0);
	}
}

// The whip ignores the factor and attack type it is handed, since WhipHit takes its damage
// straight from the weapon table.
void CWormStateWhip::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
	WhipHit(hero, target, true);
}

// Shows the flash when the sprite frame now on screen is one of the given frames. The bounds tests
// must stay first, because m_anim and m_aframe index into the sprite.
void CWormStateWhip::PlayLashFlash(CWorm* hero, const int* frames, int count)
{
	const ASprite* sprite = hero->m_sprite.get();
	if (!sprite || !hero->HasAttackBox() || hero->m_anim < 0 || hero->m_anim >= sprite->GetNumberOfAnims() ||
		hero->m_aframe >= sprite->GetNumberOfAFrames(hero->m_anim))
		return;
	// The list holds frame numbers of the whole sprite, while m_aframe counts within one
	// animation, so it has to be converted before comparing.
	const int frame = sprite->GetFrameFromAFrame(hero->m_anim, hero->m_aframe);
	bool shown = false;
	for (int i = 0; i < count; ++i)
		shown = shown || frames[i] == frame;
	CEffect* flash = hero->m_pEffects ? hero->m_pEffects->GetEffect(CEffect::EFFECT_WHIP) : nullptr;
	if (!shown || !flash)
		return;
	// The flash is centred on the attack box. Dividing by 2.0f keeps half pixels: edges at 100 and
	// 161 give 130.5.
	const irr::core::rect<irr::s32> box = hero->GetAttackBoxInWorld();
	flash->Play((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2.0f, (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2.0f,
		hero->m_posZ, 0);
}

// Only the wind-up starts here; the first lash comes from Update once that animation has ended.
// Without a keyboard nothing is set up and the hero keeps his current animation.
void CWormStateWhip::Enter(CStateMachine* machine)
{
	if (!F::Keys())
		return;
	CWorm* hero = F::CastPointer(machine);
	hero->SetAnimation(machine->GetPreviousState() == CWormStateSquat::GetSingletonPtr() ? ANIM_WIND_UP_SQUAT : ANIM_WIND_UP, 1, true);
	hero->m_weaponInfo.m_bLashHit = false;
	// Emptied here and again at the start of each lash; a target left in the list could not be
	// hurt by the next one.
	hero->m_weaponInfo.ClearHitList();
	hero->m_bWhipPressed = false;
	hero->ResetVX();
}

// Works in a fixed order: ground and facing, then the phase change, then the base update, and last
// the hit test and flash, which need the animation chosen before them.
void CWormStateWhip::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CWormStateWait::UpdateGroundSlides(hero, false, false, static_cast<float>(GameClockStep()));
	if (F::Held(GAME_KEY_LEFT))
		hero->SetFace2(false);
	if (F::Held(GAME_KEY_RIGHT))
		hero->SetFace2(true);
	// A press is remembered in the flag because the lash it should follow may still have many
	// frames to run.
	if (F::Pressed(GAME_KEY_WHIP))
		hero->m_bWhipPressed = true;

	bool lash = false;
	switch (hero->m_anim)
	{
	case ANIM_WIND_UP:
	case ANIM_WIND_UP_SQUAT:
		// Presses during the wind-up are dropped.
		hero->m_bWhipPressed = false;
		// The first lash starts by itself when the wind-up ends, without a further press.
		lash = hero->HasEnded();
		break;
	case ANIM_RECOVER_FORWARD:
	case ANIM_RECOVER_UP:
	case ANIM_RECOVER_DOWN:
		// A press during recovery starts the next lash at once, skipping both the rest of the
		// recovery and a new wind-up.
		lash = hero->m_bWhipPressed;
		break;
	default:
		if (!hero->HasEnded())
			break;
		// A press remembered during the lash chains straight into another one; otherwise the
		// matching recovery plays, and IsWait can end the state after it.
		if (hero->m_bWhipPressed)
			lash = true;
		else
		{
			// The upward diagonal lash has no recovery of its own and falls through to the forward
			// one.
			const int recovery = hero->m_anim == ANIM_LASH_UP ? ANIM_RECOVER_UP
				: hero->m_anim == ANIM_LASH_DOWN              ? ANIM_RECOVER_DOWN
															  : ANIM_RECOVER_FORWARD;
			hero->SetAnimation(recovery, 1, true);
		}
		break;
	}
	if (lash)
	{
		hero->m_bWhipPressed = false;
		hero->m_weaponInfo.m_bLashHit = false;
		hero->m_weaponInfo.ClearHitList();
		// Left or right matters only together with up: up and right give the diagonal lash, while
		// down and right still give the plain downward one.
		const bool side = F::Held(GAME_KEY_LEFT | GAME_KEY_RIGHT);
		int anim;
		if (F::Held(GAME_KEY_UP))
			anim = side ? ANIM_LASH_UP_FORWARD : ANIM_LASH_UP;
		else if (F::Held(GAME_KEY_DOWN))
			anim = ANIM_LASH_DOWN;
		else if (Game::GetDifficulty() != 0 || F::Held(15))
			anim = ANIM_LASH_FORWARD;
		else
		{
			// Reached only at difficulty 0 with neither up nor down held and Held(15) false.
			// Orientation 2 and the present facing are the starting values handed to AutoAiming,
			// and the result must be a valid index into the stand animation table.
			int orientation = 2;
			bool faceRight = hero->IsFace2Right();
			V2 dir;
			hero->AutoAiming(CWorm::WORM_WHIP_STAND_ANIM_ID, CWorm::WORM_WHIP_AUTO_CHECK_RANGE, WP_ATTACK_WHIP, orientation,
				faceRight, dir);
			hero->SetFace2(faceRight);
			anim = CWorm::WORM_WHIP_STAND_ANIM_ID[orientation];
		}
		hero->SetAnimation(anim, 1, true);
		hero->playSound("SFX/WHIP2", false, false, false, 0);
	}
	CActorState::Update(machine);
	// Passing this state lets the targets that are found come back through CheckAttacked. It runs
	// on every frame, and the hit list keeps that from hurting a target twice.
	hero->AttackTravel(this, 1, WP_ATTACK_WHIP);
	PlayLashFlash(hero, LASH_FLASH_FRAMES, 4);
}

// Leaves only from a finished recovery. A lash or wind-up that has ended does not count, because
// Update still has to choose what follows it.
CState* CWormStateWhip::IsWait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const int a = hero->m_anim;
	if ((a == ANIM_RECOVER_FORWARD || a == ANIM_RECOVER_UP || a == ANIM_RECOVER_DOWN) && hero->HasEnded())
		return CWormStateWait::GetSingletonPtr();
	return nullptr;
}

void CWormStateWhip::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_weaponInfo.m_bLashHit = false;
	hero->m_bWhipPressed = false;
	// A fast slide may continue into another ground state, but it must be ended before the hero
	// goes anywhere else.
	if (!F::IsNormalStateOnGround(machine->GetNextState(), hero))
		hero->EndFastSlide(false);
}

// ---------------------------------------------------------------------------------------------
// Shoot

CWormStateShoot::CWormStateShoot()
{
	Init();
}

bool CWormStateShoot::Init()
{
	// The two checks for a hanging hero stand before the jump and wait checks, so they are settled
	// first.
	SetChecks(9, {F::IsDead, F::IsBindHurt, F::IsHurt, F::IsFallWhenHand, F::IsCanStillHang, F::IsJump,
		IsWaitOrSlide, F::IsFall, F::IsBlown, F::IsCaptureByDuzi, F::IsExitLevel, F::IsWormSpin});
	return true;
}

bool CWormStateShoot::Release()
{
	m_checks.clear();
	return true;
}

// Down-sloping ground keeps all his speed as he opens fire. Elsewhere the horizontal speed is
// dropped, and the vertical one too unless he stands on a roller.
void CWormStateShoot::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_stateTimer = 0.0f;
	hero->m_shootTimer = 0;
	if (!(hero->m_groundCategories & GROUND_SLIDE_DOWN))
	{
		hero->ResetVX();
		// On a roller he keeps sinking through it as he fires.
		if (!(hero->m_groundCategories & GROUND_ROLLER))
			hero->ResetVY();
		else
			level_trace("level: player %d fires on a roller at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
	}
	// On a maggot platform he fires as it carries him on.
	if (hero->m_groundCategories & 0x400)
		level_trace("level: player %d fires on a maggot platform at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
	hero->StartShootFire();
	hero->m_weaponInfo.ClearHitList();
}

// Facing right, down (0, 1) becomes (-1, 1) and up (0, -1) becomes (1, -1). Forward (1, 0) fails
// both tests and passes unchanged, as does a diagonal whose Y stays inside -1 to 1.
V2 CWormStateShoot::ShellDirection(V2 direction, bool faceRight)
{
	// Straight down throws the shell away from the facing side, straight up towards it.
	if (direction.Y >= 1.0f)
		direction.X = faceRight ? -1.0f : 1.0f;
	else if (direction.Y <= -1.0f)
		direction.X = faceRight ? 1.0f : -1.0f;
	return direction;
}

// Each frame settles the ground and facing, picks one weapon, and leaves the result in dir and
// firing. The later steps for wheel, plasma hits, rounds and shells read only these two and
// whether a plasma shot is showing.
void CWormStateShoot::Update(CStateMachine* machine)
{
	if (!F::Keys())
		return;
	CWorm* hero = F::CastPointer(machine);
	const float t = static_cast<float>(GameClockStep());
	const irr::u32 ground = hero->m_groundCategories;
	CWeaponInfo& weapon = hero->m_weaponInfo;

	// 1. The ground under the hero.
	CWormStateWait::UpdateGroundSlides(hero, false, false, t);
	// Read after UpdateGroundSlides, which may just have started or ended the fast slide. The step
	// is in milliseconds, so the slide code gets it divided by 1000.
	if (!hero->m_bFastSlide)
	{
		if (ground & GROUND_SLIDE_DOWN)
			hero->UpdateOnSlideGround(false, false, t / 1000.0f, false);
		else if (!(ground & 0x400) && hero->IsCanStand())
		{
			hero->ResetVX();
			if (!(ground & GROUND_ROLLER))
				hero->ResetVY();
		}
	}

	// 2. Facing, with the flash mirrored to match.
	if (F::Held(GAME_KEY_LEFT))
		hero->SetFace2(false);
	else if (F::Held(GAME_KEY_RIGHT))
		hero->SetFace2(true);
	if (hero->m_pShootFlash)
		hero->m_pShootFlash->m_drawFlags = hero->m_drawFlags;
	// Stays zero unless a shot is aimed in this very frame; the wheel push further down relies on
	// that.
	V2 dir(0.0f, 0.0f);
	bool firing = false;

	// Loaded plasma shuts out the gun. With no plasma left the gun still has to wait until
	// m_bPlasmaSpent is clear; until then neither branch runs.
	if (weapon.m_remaining[WP_ATTACK_PLASMA] > 0)
	{
		// 3. The plasma gun: one shot per press, never while a shot or its animation runs.
		const bool plasmaAnim = F::InTable(CWorm::WORM_SHOOT_BIG_STAND_ANIM_ID, hero->m_anim) ||
			F::InTable(CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID, hero->m_anim);
		CBigShootEffect* shot = F::PlasmaShot(hero);
		// A press that comes too early is lost, as nothing here stores it for later frames.
		if (F::Pressed(GAME_KEY_SHOOT) && !(shot && shot->m_bPlaying) && !(plasmaAnim && !hero->HasEnded()))
		{
			const bool manual = Game::GetDifficulty() != 0 || F::Held(15);
			const int orientation = F::Aim(hero, hero->m_bHanging ? CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID : CWorm::WORM_SHOOT_BIG_STAND_ANIM_ID,
				CWorm::WORM_SHOOT_BIG_AUTO_CHECK_RANGE, WP_ATTACK_PLASMA, dir);
			const CActorState* previous = dynamic_cast<const CActorState*>(machine->GetPreviousState());
			// With manual aim the pose depends on whether he came from the hang state, otherwise
			// on m_bHanging. A missing previous state casts to null and counts as standing.
			const bool hang = manual ? previous && previous->m_stateId == F::ID_HANG : hero->m_bHanging;
			const int anim = (hang ? CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID : CWorm::WORM_SHOOT_BIG_STAND_ANIM_ID)[orientation];
			hero->SetAnimation(anim, 1, false);
			F::FirePlasma(hero, anim, dir);
		}
		// Enter has started the gun fire for either weapon, so it is ended here while plasma is
		// loaded.
		hero->EndShootFire();
	}
	else if (!weapon.m_bPlasmaSpent)
	{
		// 4. The gun: fires while shoot is held and rounds last.
		if (F::Held(GAME_KEY_SHOOT) && weapon.m_remaining[WP_ATTACK_GUN] > 0)
		{
			const bool autoAim = !F::Held(15) && Game::GetDifficulty() == 0;
			// The body and flash tables share one orientation index, so both must be chosen by the
			// same hanging flag or the flash would not fit the pose.
			const int* body = hero->m_bHanging ? CWorm::WORM_SHOOT_HANG_ANIM_ID : CWorm::WORM_SHOOT_STAND_ANIM_ID;
			const int* flash = hero->m_bHanging ? CWorm::WORM_SHOOT_FIRE_HANG_ANIM_ID : CWorm::WORM_SHOOT_FIRE_STAND_ANIM_ID;
			const int orientation = F::Aim(hero, body, static_cast<float>(CWeaponInfo::WEAPON_SHOOT_W), WP_ATTACK_GUN, dir);
			// Auto-aim sets the firing direction at once; with manual aim m_shootDir is left for
			// FireGun to turn toward dir.
			if (autoAim)
				hero->m_shootDir = dir;
			hero->SetAnimation(body[orientation], -1, false);
			if (hero->m_pShootFlash)
			{
				hero->m_pShootFlash->m_drawFlags = hero->m_drawFlags;
				hero->m_pShootFlash->SetAnimation(flash[orientation], -1, false);
			}
			hero->StartShootFire();
			firing = true;
		}
		else
		{
			// While a plasma shot still shows and gun rounds remain, his pose is left alone
			// instead of being switched to a stop animation.
			if (!(F::IsPlasmaShotPlaying(hero) && weapon.m_remaining[WP_ATTACK_GUN] > 0))
			{
				// The stop animation follows its gun animation in the sprite.
				const bool gunAnim = F::InTable(CWorm::WORM_SHOOT_STAND_ANIM_ID, hero->m_anim) ||
					F::InTable(CWorm::WORM_SHOOT_HANG_ANIM_ID, hero->m_anim);
				// A gun animation 27, for example, would become 28, one of the stop animations
				// IsWaitOrSlide waits for. An animation in neither table is kept, so the index
				// does not creep up frame by frame.
				hero->SetAnimation(gunAnim ? hero->m_anim + 1 : hero->m_anim, 1, false);
			}
			hero->EndShootFire();
		}
		// No shot was aimed on this path, so dir is still zero and the old direction is wiped
		// between bursts.
		if (!firing)
			hero->m_shootDir = dir;
	}

	// 5. A wheel the hero hangs from is pushed back by sideways fire.
	const bool plasmaPlaying = F::IsPlasmaShotPlaying(hero);
	CActor* wheel = hero->m_bHanging && hero->m_pBoundActor && hero->m_pBoundActor->GetType() == TAG_WHEEL ? hero->m_pBoundActor : nullptr;
	if (wheel)
		hero->HandInPosition(wheel->m_posX, wheel->m_posY);
	if (wheel && (firing || plasmaPlaying))
	{
		// The small dead zone keeps vertical fire from pushing the wheel. On later frames of a
		// plasma shot dir is zero again, so only the frame that aimed it pushes.
		if (dir.X < -0.01f || dir.X > 0.01f)
		{
			MZ_MESSAGE_PACK push(hero->GetType(), dir.X < -0.01f ? 8 : 4, 0, 0, hero);
			wheel->ReceiveMsg(push);
		}
	}

	// A showing plasma shot comes first: even with shoot held, no gun rounds leave until it is
	// over.
	if (plasmaPlaying)
	{
		// 6. The plasma shot hurts what it meets while it shows.
		hero->m_shootDir = dir;
		hero->AttackTravel(this, 1, WP_ATTACK_PLASMA);
	}
	else if (firing)
	{
		// 7, 8. The aim turns toward this frame's direction; the rounds due are fired.
		F::FireGun(hero, this, dir, t);
		// Straight up, forward or down throws a spent shell; diagonal fire and a hanging hero none.
		if (!hero->m_bHanging && (dir.X == 0.0f || dir.Y == 0.0f) && hero->m_pShells)
		{
			// Truncation gives whole coordinates as the starting point, 100.7 becoming 100, before
			// GetMuzzle works out the muzzle for the animation and facing.
			V2 muzzle(std::trunc(hero->m_posX), std::trunc(hero->m_posY));
			hero->GetMuzzle(hero->m_anim, 0, !hero->IsFace2Right(), muzzle);
			hero->m_pShells->Play(muzzle.X, muzzle.Y, hero->m_posZ, ShellDirection(dir, hero->IsFace2Right()));
		}
	}

	// 9.
	CActorState::Update(machine);
	// Set after the base update, so the flash takes the position the hero has at the end of the
	// frame.
	if (hero->m_pShootFlash)
		hero->m_pShootFlash->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
}

// Decides by animation. A stop pose must have ended, a standing plasma pose must have ended with
// no shot showing, and any other pose leaves only if plasma is loaded and he is not hanging. Gun
// fire without plasma therefore holds the state until Update picks a stop pose.
CState* CWormStateShoot::IsWaitOrSlide(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const int a = hero->m_anim;
	const bool stop = a == 28 || a == 30 || a == 32 || a == 34 || a == 36;
	const bool plasmaAnim = F::InTable(CWorm::WORM_SHOOT_BIG_STAND_ANIM_ID, a);
	bool done;
	if (stop)
		done = hero->HasEnded();
	else if (plasmaAnim)
		done = hero->HasEnded() && !F::IsPlasmaShotPlaying(hero);
	else
		// With plasma left he stands ready for the next shot; a hanging hero keeps his line and hangs
		// on it again once his pose has ended.
		done = hero->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] > 0 && !hero->m_bHanging;
	if (!done)
		return nullptr;
	// On slide ground the hero goes on sliding.
	if (hero->m_groundCategories & GROUND_SLIDE)
		return CWormStateSlide::GetSingletonPtr();
	return CWormStateWait::GetSingletonPtr();
}

void CWormStateShoot::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CState* next = machine->GetNextState();
	const CActorState* nextState = dynamic_cast<const CActorState*>(next);
	// The line is let go unless he goes on hanging or is hurt. A next state that is null or no
	// actor state casts to null and so counts as leaving the line.
	if (hero->m_bHanging && !(nextState && nextState->m_stateId == F::ID_HANG) && next != CWormStateHurt::GetSingletonPtr())
		hero->StopHand();
	if (!F::IsNormalStateOnGround(next, hero))
		hero->EndFastSlide(false);
	hero->EndShootFire();
}
