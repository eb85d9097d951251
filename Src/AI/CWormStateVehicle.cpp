// The hero carried by a vehicle (with the fights inside the iron cage) and blown by an electric
// fan's air stream.

#include "CWormStates.h"

#include "CEffect.h"
#include "CMessagePool.h"
#include "CWorm.h"
#include "DebugFlags.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "HeroPartner.h"
#include "Keyboard.h"

namespace
{

enum
{
	ANIM_STAND = 4,
	ANIM_FALL = 6,
	ANIM_WIND_UP = 14,
	ANIM_WHIP_POSE = 18
};

// The submarine's message that hides the hero (he dives inside it).
constexpr int KIND_SUBMARINE_HIDE = 0x1000;
// Added to the cage's y, so a cage at (300, 200) holds the hero at (300, 180).
constexpr float CAGE_STAND_OFFSET_Y = -20.0f;

// The sprite frames on which a lash in the air shows its flash.
const int AIR_LASH_FLASH_FRAMES[5] = {107, 118, 127, 139, 147};

typedef CWormStaticFunc F;
typedef irr::core::vector2d<float> V2;

// Turns the hero on a key press. With both keys pressed in one frame left wins, and without a
// press he keeps his facing.
void FaceByPress(CWorm* hero)
{
	if (F::Pressed(GAME_KEY_LEFT))
		hero->SetFace2(false, true);
	else if (F::Pressed(GAME_KEY_RIGHT))
		hero->SetFace2(true, true);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The cage's nested machine

void CWormSubStateMachine::ChangeState(CState* state, CStateMachine* heroMachine)
{
	// The old state's Exit runs while it is still the current one, and the new state's Enter runs
	// once the pointers have moved on. Both get the hero's machine, not this nested one, because
	// the states reach the hero through it. A null state is allowed and means that no fight is
	// running.
	m_pNextState = state;
	if (m_pCurrentState)
		m_pCurrentState->Exit(heroMachine);
	m_pPreviousState = m_pCurrentState;
	m_pCurrentState = m_pNextState;
	m_pNextState = nullptr;
	TellEntered(heroMachine, m_pCurrentState);
	if (m_pCurrentState)
		m_pCurrentState->Enter(heroMachine);
}

// ---------------------------------------------------------------------------------------------
// Stand on vehicle

CWormStateStandOnVehicle::CWormStateStandOnVehicle()
{
	Init();
}

bool CWormStateStandOnVehicle::Init()
{
	// Being hurt is not among these checks, so a hit does not end the ride through them; in the
	// cage UpdateCage runs the hurt state as a nested one.
	SetChecks(F::ID_STAND_ON_VEHICLE, {F::IsDead, F::IsLeaveVehicle});
	return true;
}

// Riding allows a checkpoint in the iron cage only; with no bound actor the answer is false.
bool CWormStateStandOnVehicle::CanCreateCheckPoint(CActor* hero)
{
	return hero->m_pBoundActor && hero->m_pBoundActor->GetType() == HERO_TAG_IRON_CAGE;
}

void CWormStateStandOnVehicle::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	MZ_MESSAGE_PACK* offer = F::Msg(hero, HERO_TAG_CARRIERS, 1024);
	// Only a carrier's offer leads here (the checks that name this state look for it).
	GAME_ASSERT(offer && offer->m_object, "msg");
	CActor* carrier = static_cast<CActor*>(offer->m_object);
	const int damage = offer->m_param1;
	hero->m_pBoundActor = carrier;
	// The answer has the same kind as the offer and carries the hero. It goes out after
	// m_pBoundActor is set, so the carrier's handler already finds him bound.
	MZ_MESSAGE_PACK answer(hero->GetType(), 1024, 0, 0, hero);
	carrier->ReceiveMsg(answer);
	hero->SetV(0.0f, 0.0f);
	// The iron cage case must not use this: the fights inside need a hero who can still be hurt.
	// Exit sets both flags again for every carrier.
	auto untouchable = [hero]() {
		hero->m_bHurtable = false;
		hero->m_bContactEnabled = false;
	};
	switch (carrier->GetType())
	{
	case HERO_TAG_SUBMARINE:
		untouchable();
		break;
	case HERO_TAG_BIG_MOUTH:
		hero->m_visible = false;
		untouchable();
		hero->SetFace2(!carrier->IsFace2Right(), true);
		break;
	case HERO_TAG_IRON_CAGE:
		// Deleting null does nothing, so a first ride needs no check, and a machine left from
		// before is dropped here.
		delete hero->m_pSubMachine;
		hero->m_pSubMachine = new CWormSubStateMachine();
		break;
	case HERO_TAG_DUZI:
		// The damage is dealt before untouchable() clears m_bHurtable, and this is the only
		// carrier whose m_param1 is used.
		hero->SetHurt(damage, nullptr);
		hero->m_visible = false;
		untouchable();
		hero->playSound("SFX/WOAHNELI", false, true, true, 0);
		break;
	default:
		break;
	}
	hero->SetAnimation(ANIM_STAND, -1, true);
}

void CWormStateStandOnVehicle::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	CActor* carrier = hero->m_pBoundActor;
	GAME_ASSERT(carrier, "target");
	switch (carrier->GetType())
	{
	case HERO_TAG_SUBMARINE:
	{
		hero->AdjustPositionByActor(carrier);
		FaceByPress(hero);
		MZ_MESSAGE_PACK* dive = F::Msg(hero, HERO_TAG_SUBMARINE, KIND_SUBMARINE_HIDE);
		// Only a dive of the submarine he rides hides him, not that of another one. Nothing in
		// this update shows him again; that happens in Exit.
		if (dive && dive->m_object == carrier)
			hero->m_visible = false;
		break;
	}
	case HERO_TAG_BIG_MOUTH:
		hero->SetPosition(carrier->m_posX + CWorm::WORM_SUBMARINE_STAND_OFFSET_X, carrier->m_posY + CWorm::WORM_SUBMARINE_STAND_OFFSET_Y, 0.0f);
		break;
	case HERO_TAG_DUZI:
		hero->SetPosition(carrier->m_posX, carrier->m_posY, 0.0f);
		break;
	case HERO_TAG_IRON_CAGE:
		// The fight is updated first and the position set afterwards, so whatever movement a
		// nested state makes is overridden and the hero stays fixed to the cage.
		UpdateCage(hero, machine);
		hero->SetPosition(carrier->m_posX, carrier->m_posY + CAGE_STAND_OFFSET_Y, 0.0f);
		break;
	default:
		break;
	}
}

// Runs the ground fights while the hero stays in the riding state. The shared checks serve as
// plain yes or no tests here; the state they name is ignored and the nested one is chosen below. A
// null nested state stands for plain standing.
void CWormStateStandOnVehicle::UpdateCage(CWorm* hero, CStateMachine* machine)
{
	CWormSubStateMachine* sub = hero->m_pSubMachine;
	if (!sub)
		return;
	CState* const squat = CWormStateSquat::GetSingletonPtr();
	CState* const shoot = CWormStateShoot::GetSingletonPtr();
	CState* const whip = CWormStateWhip::GetSingletonPtr();
	CState* const hurt = CWormStateHurt::GetSingletonPtr();
	CState* s = sub->GetCurrentState();
	CState* next = nullptr;
	// The order is the priority. Shooting starts from standing or squatting, whip and squat only
	// from standing, and hurt breaks into everything but itself. If a shot and a hit come in the
	// same frame while he stands, the shot is taken first, and the hurt can follow next frame if
	// its check still holds.
	if ((!s || s == squat) && F::IsShoot(machine))
		next = shoot;
	else if (!s && F::IsWhip(machine))
		next = whip;
	else if (s != hurt && F::IsHurt(machine))
		next = hurt;
	else if (!s && F::Held(GAME_KEY_DOWN))
		next = squat;
	if (next)
		sub->ChangeState(next, machine);
	else
	{
		// Each fight ends by its own state's check, used as a test only; hurt simply ends with its
		// animation.
		const bool done = (s == shoot && CWormStateShoot::IsWaitOrSlide(machine)) || (s == hurt && hero->HasEnded()) ||
			(s == whip && CWormStateWhip::IsWait(machine)) || (s == squat && CWormStateSquat::IsWait(machine));
		if (done && hero->m_anim != ANIM_STAND)
		{
			// The change to null lets the fight's Exit run first, so the standing animation set
			// after it is the one that remains.
			sub->ChangeState(nullptr, machine);
			hero->SetAnimation(ANIM_STAND, -1, true);
		}
	}
	// The current state is read again because it may just have changed; a state entered above gets
	// its first update in the same frame. The press turns him here only when no fight is running.
	if (CState* current = sub->GetCurrentState())
		current->Update(machine);
	else
		FaceByPress(hero);
}

void CWormStateStandOnVehicle::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// The hero's release at the level's end exits without his carrier (it may be gone).
	if (CActor* carrier = hero->m_pBoundActor)
	{
		if (carrier->GetType() == HERO_TAG_DUZI)
		{
			carrier->playSound("SFX/DRIP5", false, true, true, 0);
			// He is let out beside the carrier: one at (500, 300) leaves him at (300, 400).
			hero->SetPosition(carrier->m_posX - 200.0f, carrier->m_posY + 100.0f, 0.0f);
		}
	}
	// These resets undo what any of the carriers did in Enter, so they need no switch on the type.
	hero->m_pBoundActor = nullptr;
	hero->m_visible = true;
	hero->m_bHurtable = true;
	hero->m_bContactEnabled = true;
	if (hero->m_pSubMachine)
	{
		// The running fight inside the cage ends with the ride.
		if (CState* current = hero->m_pSubMachine->GetCurrentState())
			current->Exit(machine);
		// The nested state has had its Exit by now. The pointer must become null as well, since
		// both UpdateCage and the next Exit test it.
		delete hero->m_pSubMachine;
		hero->m_pSubMachine = nullptr;
	}
}

// ---------------------------------------------------------------------------------------------
// Blown

CWormStateBlown::CWormStateBlown()
{
	Init();
}

bool CWormStateBlown::Init()
{
	// IsShoot and IsWhip are this class's own, leading to the blown variants. IsBlownToJump stands
	// before them, so it wins over an attack pressed in the same frame.
	SetChecks(F::ID_BLOWN, {F::IsDead, F::IsHurt, F::IsClimbUp, F::IsBlownToJump, IsShoot, IsWhip,
		F::IsExitLevel});
	return true;
}

void CWormStateBlown::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->StartBlownByFan();
	hero->SetAnimation(ANIM_FALL, 1, true);
}

void CWormStateBlown::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bCanStand = false;
	hero->UpdateBlownByFan();
	CActorState::Update(machine);
}

void CWormStateBlown::Exit(CStateMachine* machine)
{
	F::CastPointer(machine)->EndBlownByFan();
}

CState* CWormStateBlown::IsShoot(CStateMachine* machine)
{
	return F::IsShoot(machine) ? CWormStateBlownShoot::GetSingletonPtr() : nullptr;
}

CState* CWormStateBlown::IsWhip(CStateMachine* machine)
{
	return F::IsWhip(machine) ? CWormStateBlownWhip::GetSingletonPtr() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Blown shoot

CWormStateBlownShoot::CWormStateBlownShoot()
{
	Init();
}

bool CWormStateBlownShoot::Init()
{
	// No whip check is listed, so he has to return to the plain blown state before he can lash.
	SetChecks(F::ID_BLOWN_SHOOT, {F::IsDead, F::IsHurt, F::IsClimbUp, F::IsBlownToJump, IsBlown, F::IsExitLevel});
	return true;
}

void CWormStateBlownShoot::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->StartBlownByFan();
	hero->m_stateTimer = 0.0f;
	hero->m_shootTimer = 0;
	hero->m_weaponInfo.ClearHitList();
	hero->StartShootFire();
}

void CWormStateBlownShoot::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->UpdateBlownByFan();
	CWeaponInfo& weapon = hero->m_weaponInfo;
	V2 dir(0.0f, 0.0f);
	bool firing = false;

	// Plasma rounds come before the gun: while any are left the gun branch is not reached. A new
	// shot needs a fresh press, the last shot's effect finished, and its firing animation ended or
	// replaced.
	if (weapon.m_remaining[WP_ATTACK_PLASMA] > 0)
	{
		// 3. The plasma gun, one shot a press.
		if (F::Pressed(GAME_KEY_SHOOT) && !F::IsPlasmaShotPlaying(hero) &&
			(hero->HasEnded() || !F::InTable(CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID, hero->m_anim)))
		{
			// Aim fills dir and returns the index into the table, 0 for up to 4 for down, so the
			// animation matches the direction.
			const int orientation = F::Aim(hero, CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID, CWorm::WORM_SHOOT_BIG_AUTO_CHECK_RANGE, WP_ATTACK_PLASMA, dir);
			const int anim = CWorm::WORM_SHOOT_BIG_HANG_ANIM_ID[orientation];
			hero->SetAnimation(anim, 1, false);
			F::FirePlasma(hero, anim, dir);
		}
		// On frames without a shot dir is still (0, 0), which clears the stored direction.
		hero->m_shootDir = dir;
	}
	else if (weapon.m_bPlasmaSpent)
		hero->m_shootDir = dir; // 4. the gun waits for a new press
	else
	{
		// 5. The gun while shoot is held, and on while a plasma shot still flies; the aim is
		// taken only while shoot is held.
		const bool held = F::Held(GAME_KEY_SHOOT) && !F::Released(GAME_KEY_SHOOT);
		// The frame in which the key is released no longer counts as held. With a plasma shot
		// still flying the gun keeps its fire going, but no rounds leave it, because the plasma
		// branch further down comes before FireGun.
		if ((held || F::IsPlasmaShotPlaying(hero)) && weapon.m_remaining[WP_ATTACK_GUN] > 0)
		{
			if (held)
			{
				if (!F::InTable(CWorm::WORM_SHOOT_HANG_ANIM_ID, hero->m_anim))
					level_trace("level: player %d fires the gun in the fan's stream at (%.0f, %.0f)\n", hero->m_playerIndex,
						hero->m_posX, hero->m_posY);
				const int orientation = F::Aim(hero, CWorm::WORM_SHOOT_HANG_ANIM_ID, static_cast<float>(CWeaponInfo::WEAPON_SHOOT_W), WP_ATTACK_GUN, dir);
				hero->SetAnimation(CWorm::WORM_SHOOT_HANG_ANIM_ID[orientation], -1, false);
				if (hero->m_pShootFlash)
					hero->m_pShootFlash->SetAnimation(CWorm::WORM_SHOOT_FIRE_HANG_ANIM_ID[orientation], -1, false);
			}
			hero->StartShootFire();
			firing = true;
		}
		else
		{
			// The firing animations end into their closing ones (the next in the sprite).
			if (F::InTable(CWorm::WORM_SHOOT_HANG_ANIM_ID, hero->m_anim))
				level_trace("level: player %d stops firing in the fan's stream at (%.0f, %.0f)\n", hero->m_playerIndex,
					hero->m_posX, hero->m_posY);
			// An animation n from the table becomes n + 1, played once. On later frames n + 1 is
			// not in the table and is kept, so the table must not hold two consecutive numbers.
			hero->SetAnimation(F::InTable(CWorm::WORM_SHOOT_HANG_ANIM_ID, hero->m_anim) ? hero->m_anim + 1 : hero->m_anim, 1, false);
			hero->EndShootFire();
			hero->m_shootDir = dir;
		}
	}

	// 6. The flash mirrored opposite to the hero's facing.
	if (hero->m_pShootFlash)
		hero->m_pShootFlash->m_drawFlags = hero->m_drawFlags;
	if (F::IsPlasmaShotPlaying(hero))
	{
		// 7.
		hero->m_shootDir = dir;
		// Runs on every frame of the shot's flight, not just when it is fired, so the travelling
		// shot can go on hitting.
		hero->AttackTravel(this, 1, WP_ATTACK_PLASMA);
	}
	else if (firing)
		F::FireGun(hero, this, dir, static_cast<float>(GameClockStep())); // 8.

	// 9.
	CActorState::Update(machine);
	if (hero->m_pShootFlash)
		hero->m_pShootFlash->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
}

void CWormStateBlownShoot::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->EndBlownByFan();
	hero->EndShootFire();
}

CState* CWormStateBlownShoot::IsBlown(CStateMachine* machine)
{
	// Held gun fire is set to repeat (-1), while the plasma and closing animations play once; the
	// end of one of those leads back to the blown state.
	return F::CastPointer(machine)->HasEnded() ? CWormStateBlown::GetSingletonPtr() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Blown whip

CWormStateBlownWhip::CWormStateBlownWhip()
{
	Init();
}

// IsBlownToJump and IsBlown are this class's own, so that leaving the stream continues as a jump
// attack and a finished lash returns to the blown state.
bool CWormStateBlownWhip::Init()
{
	// The jump attack's id: the states that ask for "the whip in the air" take this one too.
	SetChecks(4, {F::IsDead, F::IsHurt, F::IsClimbUp, IsBlownToJump, IsBlown, F::IsExitLevel});
	return true;
}

void CWormStateBlownWhip::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->StartBlownByFan();
	// Coming from the jump attack, the animation in progress goes on; from any other state the
	// whip starts with a fresh wind-up and no waiting press.
	if (machine->GetPreviousState() != CWormStateJumpAttack::GetSingletonPtr())
	{
		hero->m_bWhipPressed = false;
		hero->SetAnimation(ANIM_WIND_UP, 1, true);
	}
	hero->m_weaponInfo.ClearHitList();
}

void CWormStateBlownWhip::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->UpdateBlownByFan();
	// The press is remembered, since it may come in the middle of a lash; LashStep uses it for the
	// next strike.
	if (F::Pressed(GAME_KEY_WHIP))
		hero->m_bWhipPressed = true;
	CWormStateJumpAttack::LashStep(hero, true);
	CActorState::Update(machine);
	hero->AttackTravel(this, 1, WP_ATTACK_WHIP);
	CWormStateWhip::PlayLashFlash(hero, AIR_LASH_FLASH_FRAMES, 5);
}

void CWormStateBlownWhip::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// A press still waiting is dropped here, even when the jump attack follows.
	hero->m_bWhipPressed = false;
	hero->EndBlownByFan();
}

void CWormStateBlownWhip::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
	CWormStateWhip::WhipHit(hero, target, false);
}

CState* CWormStateBlownWhip::IsBlownToJump(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->IsOnBlownArea())
		return nullptr;
	// The flag makes this more than a test: it is set only when the change is really named, and
	// marks the coming air state as a fall without take-off.
	hero->SetFlag(F::FLAG_FALL);
	return CWormStateJumpAttack::GetSingletonPtr();
}

CState* CWormStateBlownWhip::IsBlown(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	// The pose comes after a lash with no press waiting, so chained lashes keep this state. For
	// example, lash 23 ends, LashStep gives pose 18, and when that has ended too he is merely
	// blown again.
	return !hero->m_bCanStand && hero->m_anim == ANIM_WHIP_POSE && hero->HasEnded() ? CWormStateBlown::GetSingletonPtr() : nullptr;
}
