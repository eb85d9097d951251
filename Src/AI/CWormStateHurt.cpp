// The hero's reaction to a hit.

#include "CWormStates.h"

#include "CLongTongue.h"
#include "CMessagePool.h"
#include "CRaven.h"
#include "CWorm.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "HeroPartner.h"
#include "Keyboard.h"

#include <cmath>
#include <cwchar>

// Damage of a running peck, or zero when the hit was charged at once. Enter sets it, Update pays
// it out into m_pendingDamage, and CheckChange2Wait looks at the clock below only while it is
// nonzero. It belongs to the class, not to a hero.
int CWormStateHurt::hurtPoint = 0;
// Clock steps added up by Update while a peck is being paid out; CheckChange2Wait sets it back to
// zero when the raven's peck time is reached.
int CWormStateHurt::TotalTime = 0;

namespace
{

enum : MZ_MESSAGE_TAG
{
	TAG_RAVEN = 0x40000000u,
	TAG_DOG = 0x40000001u,
	TAG_OFFICE_WORK = 0x40000008u,
	TAG_GARBAGE_TRUCK_BOSS = 0x40000009u,
	TAG_GATE = 0x4000000Au,
	TAG_NO_ACTOR_ATTACKER = 0x4000000Du,
	TAG_FIRE_CAT = 0x4000000Eu,
	TAG_CENTIPEDE = 0x40000010u,
	TAG_LONG_TONGUE = 0x40000012u,
	TAG_ELECTRIC = 0x40000017u,
	TAG_PLANT = 0x4000001Bu,
	TAG_ORGAN_BOSS = 0x4000001Du,
	TAG_CHICKEN = 0x40000023u,
	TAG_PUSHER = 0x40000031u,
	TAG_THROWER = 0x40000032u,
	TAG_WHEEL = 0x80000010u
};

enum
{
	ANIM_HURT = 10,
	ANIM_ELECTROCUTED = 11,
	ANIM_PECKED = 72,
	ANIM_BITTEN = 73,
	ANIM_CAUGHT_BY_FIRE_CAT = 78,
	ANIM_BARE_HURT = 81,
	// Tells Enter to leave the current animation alone, so it must not match a real animation
	// number.
	ANIM_UNCHANGED = -1
};

enum
{
	KIND_PUSH = 46,
	KIND_THROW = 47,
	KIND_BITE = 4,
	KIND_PECK = 5,
	KIND_GROUND = 3
};

constexpr const char* kRandomHurt = "randomHurtSnd";

typedef CWormStaticFunc F;

// The sign that points from the attacker to the hero: -1 when the hero is left of him.
float AwayFrom(const CActor* attacker, const CWorm* hero)
{
	// Hero at 100 and attacker at 150 give -1; equal positions count as standing to the right and
	// give 1.
	return hero->m_posX < attacker->m_posX ? -1.0f : 1.0f;
}

} // namespace

CWormStateHurt::CWormStateHurt()
{
	Init();
}

bool CWormStateHurt::Init()
{
	SetChecks(13, {F::IsDead, IsRavenOrBoxHurt, F::IsFallWhenHand, CheckChange2StillHang, CheckChange2Fall,
		CheckChange2Jump, CheckChange2Wait});
	return true;
}

bool CWormStateHurt::Release()
{
	m_checks.clear();
	return true;
}

// Reads attack record 0, picks speed, pose and invincibility from one chain of cases, then charges
// the damage. The attack kind is partly tested before the attacker's type, so moving a case
// changes which hits reach it.
void CWormStateHurt::Enter(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = false;
	const AttackerInfo info = hero->GetAttackerInfo(0);
	CActor* a = info.m_pAttacker;
	const int damage = info.m_damage, kind = info.m_kind;
	hero->m_bHurtFlag = false;
	CWorm::TellThrowerOfHit(a, hero);

	const bool bare = hero->IsBare();
	const int hurtAnim = bare ? ANIM_BARE_HURT : ANIM_HURT;
	const MZ_MESSAGE_TAG type = a ? a->GetType() : TAG_NO_ACTOR_ATTACKER;
	int anim = hurtAnim;
	const char* sound = kRandomHurt;
	// Ends up in m_bHurtFlag, by which Exit decides on invincibility; groundHurt clears it because
	// it grants its own at once.
	bool grantInvincible = true;
	// A reference, so the braking products below read the speed that is in force after SetV.
	irr::core::vector2d<float>& v = hero->m_vel;

	auto groundHurt = [&]() {
		hero->m_bCanStand = false;
		hero->SetOnSlideGroundFlag(false);
		hero->m_bHurtable = true;
		if (damage > 0)
			hero->SetInvincible(static_cast<float>(CWorm::WORM_INVINCIBLE_TIME));
		grantInvincible = false;
	};
	auto lift = [hero]() { hero->SetPosition(hero->m_posX, hero->m_posY - 10.0f, hero->m_posZ); };

	// This case comes first and never touches the attacker; the next one catches a null attacker,
	// which the later cases rely on when they read through the pointer.
	if (kind <= 2)
		v.X = 0.0f;
	else if (!a || type == TAG_NO_ACTOR_ATTACKER)
		groundHurt();
	else if (kind == KIND_PUSH || type == TAG_PUSHER)
	{
		v.X = 400.0f * AwayFrom(a, hero);
		anim = ANIM_HURT;
		grantInvincible = false;
	}
	else if (kind == KIND_THROW || type == TAG_THROWER)
	{
		lift();
		// The thrower's speed gives the strength and the positions give the direction: a thrower
		// moving at -250 with the hero on his right throws him at +250.
		v.X = std::fabs(a->m_vel.X) * AwayFrom(a, hero);
		anim = ANIM_HURT;
		grantInvincible = false;
	}
	else if (type == TAG_RAVEN)
	{
		v.X = 0.0f;
		grantInvincible = false;
		if (kind == KIND_PECK)
		{
			// Makes the damage code below spread the points over time; Exit clears it again.
			hero->m_bHurtStateByte = true;
			anim = ANIM_PECKED;
			sound = nullptr;
		}
		else
			anim = ANIM_UNCHANGED; // any other kind of raven hit leaves his pose as it is
	}
	else if (type == TAG_DOG)
	{
		v.X = 0.0f;
		anim = kind == KIND_BITE ? ANIM_BITTEN : ANIM_UNCHANGED;
		grantInvincible = false;
	}
	else if (type == TAG_OFFICE_WORK || type == TAG_GATE)
	{
		v.X = 0.0f;
		anim = ANIM_HURT;
		if (type == TAG_OFFICE_WORK)
			level_trace("level: office worker %d's touch hurts player %d at (%.0f, %.0f)\n", a->m_ID, hero->m_playerIndex,
				hero->m_posX, hero->m_posY);
	}
	else if (type == TAG_GARBAGE_TRUCK_BOSS)
	{
		lift();
		// The sign goes by the way the boss faces, not by who stands where: facing right gives -1.
		const float d = a->IsFace2Right() ? -1.0f : 1.0f;
		hero->SetV(d * CWorm::WORM_EJECT_SPEED_X, static_cast<float>(CWorm::WORM_EJECT_SPEED_Y));
		hero->m_acc.X = static_cast<float>(CWorm::WORM_EJECT_RESISTENCE_RATE) * v.X;
		anim = ANIM_HURT;
	}
	else if (type == TAG_FIRE_CAT)
	{
		if (IHeroPartner* cat = AsHeroPartner(a))
			cat->StartBite();
		hero->SetV(0.0f, 0.0f);
		F::PlayGameSound("SFX/SCREAM4X", true);
		anim = ANIM_CAUGHT_BY_FIRE_CAT;
		sound = nullptr;
	}
	else if (type == TAG_CENTIPEDE)
	{
		grantInvincible = false;
		anim = ANIM_UNCHANGED;
		if (!hero->m_bCutActive && hero->m_visible)
		{
			// Cut in two: the hero hides and his halves fall away.
			hero->LoadZovBodyAnim();
			hero->m_bCutActive = true;
			hero->m_visible = false;
			hero->m_bCutPending = false;
			// The halves start 0.8 of the box height above his position: at y 300 with a box 50
			// high that is 260.
			const float y = hero->m_posY - 0.8f * static_cast<float>(hero->GetActorColBox().getHeight());
			for (AnimObject2D* half : hero->m_pCutHalves)
				if (half)
				{
					half->SetPosition(hero->m_posX, y, hero->m_posZ);
					half->m_visible = true;
					half->m_update = true;
				}
			hero->playSound("SFX/SCREAM4X", true, false, true, 0);
			sound = nullptr;
		}
	}
	else if (type == TAG_LONG_TONGUE)
	{
		lift();
		// The bounce is the tongue's own tuning.
		const float d = a->m_posX > hero->m_posX ? -1.0f : 1.0f;
		hero->SetV(d * static_cast<float>(CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_X),
			-static_cast<float>(CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_SPEED_Y));
		hero->m_acc.X = v.X * CLongTongue::LONGTONGUE_ZOV_HURT_BOUNCE_RESISTENCE_RATE;
		anim = ANIM_HURT;
		level_trace("level: long tongue %d throws player %d back from (%.0f, %.0f)\n", a->m_ID, hero->m_playerIndex,
			hero->m_posX, hero->m_posY);
	}
	else if (type == TAG_ELECTRIC)
	{
		if (hero->m_bHanging)
			hero->StopHand();
		anim = bare ? ANIM_BARE_HURT : ANIM_ELECTROCUTED;
	}
	else if (type == TAG_PLANT)
	{
		IHeroPartner* plant = AsHeroPartner(a);
		// The plant supplies speed and direction itself; an attacker that is no partner just stops
		// him.
		v.X = plant ? plant->GetPushSpeed() : 0.0f;
		anim = ANIM_HURT;
		grantInvincible = false;
	}
	else if (type == TAG_ORGAN_BOSS)
		anim = ANIM_HURT;
	else if (type == TAG_CHICKEN)
	{
		v.X = 400.0f * AwayFrom(a, hero);
		anim = ANIM_HURT;
	}
	hero->m_bHurtFlag = grantInvincible;

	// A peck is not taken at once but spread over its time; other damage waits while some is
	// still pending.
	if (hero->m_bHurtStateByte)
		hurtPoint = damage;
	else
	{
		if (hero->m_pendingDamage <= 0)
			hero->SetHurt(damage, sound);
		hurtPoint = 0;
	}
	if (anim != ANIM_UNCHANGED)
		hero->SetAnimation(anim, anim == ANIM_PECKED ? -1 : 1, true);
}

void CWormStateHurt::Update(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hero->m_bHanging)
	{
		if (hero->m_pBoundActor && hero->m_pBoundActor->GetType() == TAG_WHEEL)
			hero->HandInPosition(hero->m_pBoundActor->m_posX, hero->m_pBoundActor->m_posY);
	}
	else if (hero->m_vel.X * hero->m_acc.X > 0.0f)
	{
		// Braking never speeds the hero up.
		hero->m_vel.X = 0.0f;
		// Speed and braking must have opposite signs. With -20 and -5 the product is 100, so both
		// are zeroed, and the branch below then keeps them at zero.
		hero->m_acc.X = 0.0f;
	}
	else
		hero->m_acc.X = hero->m_vel.X * static_cast<float>(CWorm::WORM_EJECT_RESISTENCE_RATE);

	if (hurtPoint != 0)
	{
		// The peck's points by the time pecked so far (of the raven's peck time), rounded, less
		// those already taken. A peck without time takes them all at once.
		const int t0 = TotalTime, t1 = t0 + static_cast<int>(GameClockStep());
		const double p = static_cast<double>(hurtPoint), time = static_cast<double>(CRaven::RAVEN_PECK_TIME);
		auto taken = [p, time](int t) {
			if (time <= 0.0)
				return t > 0 ? static_cast<int>(p) : 0;
			// With 3 points over 1000 ms, 160 ms give 0.98 and so 0, while 176 ms give 1.03 and so
			// 1; that step charges one point. At the full time the sum is exactly 3.
			return static_cast<int>(p * t / time + 0.5);
		};
		hero->m_pendingDamage += taken(t1) - taken(t0);
		TotalTime = t1;
	}
	CActorState::Update(machine);
}

// Answers with this same state for kinds 5 and 3, and with null, meaning no change, for others.
CState* CWormStateHurt::IsRavenOrBoxHurt(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const int kind = hero->GetAttackerInfo(0).m_kind;
	if (kind == KIND_PECK)
		level_trace("level: player %d pecked while hurt at (%.0f, %.0f)\n", hero->m_playerIndex, hero->m_posX, hero->m_posY);
	return kind == KIND_PECK || kind == KIND_GROUND ? CWormStateHurt::GetSingletonPtr() : nullptr;
}

CState* CWormStateHurt::CheckChange2StillHang(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	return hero->m_bHanging && hero->HasEnded() && !hero->IsDead() ? CWormStateHang::GetSingletonPtr() : nullptr;
}

// Covers the plain hurt pose alone; the bare and electrocuted poses can end through
// CheckChange2Wait.
CState* CWormStateHurt::CheckChange2Fall(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	return hero->m_anim == ANIM_HURT && hero->HasEnded() ? F::IsFall(machine) : nullptr;
}

// Lets him jump out of the plain hurt pose, but only on the organ level and above y 1160: at 1159
// the jump is taken, at 1160 not.
CState* CWormStateHurt::CheckChange2Jump(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	const wchar_t* level = Game::GetLevelName(Game::GetCurLevelId());
	if (level && std::wcscmp(level, L"organ") == 0 && hero->m_anim == ANIM_HURT && F::Pressed(GAME_KEY_JUMP) &&
		hero->m_posY < 1160.0f)
		return CWormStateJump::GetSingletonPtr();
	return nullptr;
}

CState* CWormStateHurt::CheckChange2Wait(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	if (hurtPoint != 0 && static_cast<float>(TotalTime) >= CRaven::RAVEN_PECK_TIME)
	{
		TotalTime = 0;
		return CWormStateWait::GetSingletonPtr();
	}
	// A hidden hero has been cut in two, so the end of his animation does not count; he waits for
	// m_bCutPending instead.
	if (hero->m_visible && hero->HasEnded())
		return CWormStateWait::GetSingletonPtr();
	if (hero->GetAttackerInfo(0).m_kind == KIND_PECK)
		return CWormStateWait::GetSingletonPtr();
	// Cut in two by a centipede: dead once the halves have fallen.
	if (!hero->m_visible && hero->m_bCutPending)
		return CWormStateDead::GetSingletonPtr();
	return nullptr;
}

void CWormStateHurt::Exit(CStateMachine* machine)
{
	CWorm* hero = F::CastPointer(machine);
	hero->m_bHurtable = true;
	if (hero->m_bHurtFlag && !(hero->m_invincible > 0.0f))
		hero->SetInvincible(static_cast<float>(CWorm::WORM_INVINCIBLE_TIME));
	hero->m_acc.X = 0.0f;
	// The cast gives null for a missing or foreign next state, and then the grip is released too.
	const CActorState* next = dynamic_cast<const CActorState*>(machine->GetNextState());
	if (hero->m_bHanging && !(next && next->m_stateId == F::ID_HANG))
		hero->StopHand();
	hero->m_bHurtStateByte = false;
}
