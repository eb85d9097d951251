/*
 * Drives a fixed enemy that owns two projectiles, one of each kind, and a list of swarm children
 * it can revive. Its machine goes from init to idle, waits VULNUS_INTERVAL, launches one
 * projectile on entering the hatch state and returns to idle when that animation ends; a hit in
 * either state leads to the dead state. The projectiles are updated, drawn, woken and put to sleep
 * through the wound's own methods. CanHatch and Hatch form the other half: they find the landed
 * egg and bring back one dead child at its position.
 */
#include "CVulnus.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CSwarm.h"
#include "DebugFlags.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"

using namespace ActorFamily;

float CVulnus::VULNUS_INTERVAL = 0.0f;
int CVulnus::VULNUS_MAX_SWARM = 0;

CVulnus::CVulnus() : m_fStateTime(0.0f)
{
	m_type = TAG;
	m_aExudants[0] = m_aExudants[1] = nullptr;
}

CVulnus::~CVulnus()
{
	CVulnus::Release();
}

CVulnus* CVulnus::CastPointer(CStateMachine* machine)
{
	return CastByTag<CVulnus>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// Can be called again: projectiles already made are kept. If one fails to load, it is deleted and
// the earlier one stays in m_aExudants for Release to free.
bool CVulnus::Init(const short* record)
{
	if (!LoadRecordFacing(this, record))
		return false;
	// Must come before FillPool, since it gives m_children its slots.
	Init();
	short member[ACTOR_RECORD_SIZE];
	CExudant::BuildPoolRecord(this, CExudant::CLASS_ID_EXUDANT, member);
	for (int kind = 0; kind < 2; ++kind)
	{
		if (m_aExudants[kind])
			continue;
		CExudant* drop = new CExudant();
		if (!drop->Init(member))
		{
			delete drop;
			return false;
		}
		drop->m_pOwner = this;
		// The kind equals the slot index, so the array holds one egg and one venom drop.
		drop->m_nKind = kind;
		drop->m_bDisabled = true;
		m_aExudants[kind] = drop;
	}
	return CSwarm::FillPool(this);
}

bool CVulnus::Init()
{
	ResetStill(this);
	// Sized only while empty, so a later change of VULNUS_MAX_SWARM does not resize an existing
	// list, and the tuning must be read before the first call. A negative count becomes 0, as the
	// cast to size_t would turn -1 into a huge size.
	if (m_children.empty())
		m_children.resize(static_cast<size_t>(VULNUS_MAX_SWARM > 0 ? VULNUS_MAX_SWARM : 0), nullptr);
	m_bDisabled = true;
	return true;
}

bool CVulnus::Release()
{
	// The children are dropped from the list but not deleted, since the level owns them; the two
	// projectiles belong to the wound. Setting their pointers to null lets Release run again from
	// the destructor without a second delete.
	m_children.clear();
	for (CExudant*& drop : m_aExudants)
	{
		delete drop;
		drop = nullptr;
	}
	return true;
}

void CVulnus::RefreshLua()
{
	RefreshMaxHP("VULNUS");

	// One flag serves all wounds, as the values it guards are static too.
	static bool bLoaded = false;
	const char* table = "vulnus_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	VULNUS_INTERVAL = getConfigValue<float>("VULNUS_INTERVAL", table);
	VULNUS_MAX_SWARM = getConfigValue<int>("VULNUS_MAX_SWARM", table);
}

void CVulnus::Reset()
{
	ResetKeepingLife(this);
}

void CVulnus::ResetActorState()
{
	ChangeState(CVulnusStateInit::GetSingletonPtr());
}

void CVulnus::Update()
{
	for (CExudant* drop : m_aExudants)
		if (drop && drop->m_bActive)
			drop->Update();
	CActor::Update();
}

void CVulnus::Draw()
{
	for (CExudant* drop : m_aExudants)
		if (drop && drop->m_bActive)
			drop->Draw();
	CActor::Draw();
}

void CVulnus::Activate()
{
	CActor::Activate();
	// Undoes the mask that the dead state sets to 0, so a wound that comes back can be aimed at
	// again.
	m_autoAimMask = 0xFFFFFFFFu;
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CVulnusStateInit::GetSingletonPtr());
}

bool CVulnus::CheckActivate(float camX, float camY)
{
	for (CExudant* drop : m_aExudants)
	{
		// The projectile's test stands before the m_bActive check, so it also runs for one already
		// awake. Its answer does not affect the wound's own result.
		if (drop && drop->CheckActivate(camX, camY) && !drop->m_bActive)
			WakeMember(drop);
	}
	return CActor::CheckActivate(camX, camY);
}

bool CVulnus::CheckInActivate(float camX, float camY)
{
	for (CExudant* drop : m_aExudants)
	{
		if (drop && drop->CheckInActivate(camX, camY) && drop->m_bActive)
			SleepMember(drop);
	}
	return CActor::CheckInActivate(camX, camY);
}

// Any recorded attacker gives true, whatever hit points remain, and the state checks turn that
// into death. The damage is subtracted at each call, so call it once per check; it counts attacker
// 0 only.
bool CVulnus::CheckAttack()
{
	if (!HasAttacker())
		return false;
	SetHP(m_HP - GetAttackerInfo(0).m_damage);
	return true;
}

void CVulnus::Attack()
{
	const int kind = Math::Rand() % 2;
	CExudant* drop = nullptr;
	for (CExudant* candidate : m_aExudants)
		if (candidate && candidate->m_nKind == kind)
		{
			drop = candidate;
			break;
		}
	if (!drop)
		return;
	// The tuned speeds point right, so a wound facing left negates them: 120 becomes -120.
	float vx = kind == CExudant::KIND_EGG ? CExudant::EXUDANT_EGG_SPEED_X : CExudant::EXUDANT_VENOM_SPEED_X;
	if (!m_bFaceRight)
		vx = -vx;
	drop->Launch(m_initPos.X, m_initPos.Y, vx, 0.0f, CExudant::EXUDANT_ACCELERATE_Y);
	PlayOneShot("SFX/BUBBLES3");
	level_trace("level: wound %d spits %s\n", m_ID, kind == CExudant::KIND_EGG ? "an egg" : "venom");
}

// Needs both a landed egg and a dead child; the call to Hatch relies on this, since Hatch does not
// test the landing itself.
bool CVulnus::CanHatch()
{
	bool eggLanded = false;
	for (CExudant* drop : m_aExudants)
		if (drop && drop->m_nKind == CExudant::KIND_EGG && drop->m_bLanded)
			eggLanded = true;
	if (!eggLanded)
		return false;
	for (CActor* member : m_children)
	{
		GAME_ASSERT(member, "next");
		if (member->IsDead())
			return true;
	}
	return false;
}

void CVulnus::Hatch()
{
	// Slot 0 is the fallback if no projectile is marked as an egg. Init must have filled the
	// array, because egg is used below without a null test.
	CExudant* egg = m_aExudants[0];
	for (CExudant* drop : m_aExudants)
		if (drop && drop->m_nKind == CExudant::KIND_EGG)
		{
			egg = drop;
			break;
		}
	for (CActor* member : m_children)
	{
		GAME_ASSERT(member, "next");
		if (!member->IsDead())
			continue;
		// The start position moves along with the current one and before Reborn, so a reset to the
		// start also uses the landing point. The return further down limits an egg to one child.
		member->m_initPos.set(egg->m_posX, egg->m_posY);
		member->SetPosition(egg->m_posX, egg->m_posY, 0.0f);
		static_cast<CSwarm*>(member)->Reborn();
		level_trace("level: wound %d hatches a swarm at (%.0f, %.0f)\n", m_ID, egg->m_posX, egg->m_posY);
		return;
	}
}

// States

namespace
{

CState* InitCheck(CStateMachine*)
{
	return CVulnusStateIdle::GetSingletonPtr();
}

CState* IdleCheck(CStateMachine* machine)
{
	CVulnus* wound = CVulnus::CastPointer(machine);
	// The hit is tested before the timer, so a wound struck as its interval runs out dies without
	// spitting.
	if (wound->CheckAttack())
		return CVulnusStateDead::GetSingletonPtr();
	return wound->m_fStateTime >= CVulnus::VULNUS_INTERVAL ? CVulnusStateHatch::GetSingletonPtr() : nullptr;
}

CState* HatchCheck(CStateMachine* machine)
{
	CVulnus* wound = CVulnus::CastPointer(machine);
	if (wound->CheckAttack())
		return CVulnusStateDead::GetSingletonPtr();
	return wound->HasEnded() ? CVulnusStateIdle::GetSingletonPtr() : nullptr;
}

} // namespace

CVulnusStateInit::CVulnusStateInit()
{
	AddCheck(InitCheck);
}

void CVulnusStateInit::Enter(CStateMachine* machine)
{
	CVulnus::CastPointer(machine)->SetV(0.0f, 0.0f);
}

void CVulnusStateInit::Update(CStateMachine*) {}
void CVulnusStateInit::Exit(CStateMachine*) {}

CVulnusStateIdle::CVulnusStateIdle()
{
	AddCheck(IdleCheck);
}

void CVulnusStateIdle::Enter(CStateMachine* machine)
{
	CVulnus* wound = CVulnus::CastPointer(machine);
	wound->SetAnimation(CVulnus::ANIM_IDLE, 1, true);
	// Counts from zero at each entry. With an interval of 1000 and clock steps of 40, 25 updates
	// fill it; an interval of 0 is met at once.
	wound->m_fStateTime = 0.0f;
}

void CVulnusStateIdle::Update(CStateMachine* machine)
{
	CVulnus::CastPointer(machine)->m_fStateTime += static_cast<float>(GameClockStep());
	CActorState::Update(machine);
}

void CVulnusStateIdle::Exit(CStateMachine*) {}

CVulnusStateHatch::CVulnusStateHatch()
{
	AddCheck(HatchCheck);
}

void CVulnusStateHatch::Enter(CStateMachine* machine)
{
	CVulnus* wound = CVulnus::CastPointer(machine);
	wound->SetAnimation(CVulnus::ANIM_SPIT, 1, true);
	wound->Attack();
}

void CVulnusStateHatch::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CVulnusStateHatch::Exit(CStateMachine*) {}

// Adds no checks, so the wound stays dead until ChangeState is called from outside, as Activate
// and ResetActorState do.
CVulnusStateDead::CVulnusStateDead() {}

void CVulnusStateDead::Enter(CStateMachine* machine)
{
	CVulnus* wound = CVulnus::CastPointer(machine);
	level_trace("level: wound %d dies%s\n", wound->m_ID,
		machine->GetPreviousState() == CVulnusStateHatch::GetSingletonPtr() ? " as it spits" : "");
	wound->SetAnimation(CVulnus::ANIM_IDLE, 1, true);
	// A dead wound is no target any more: the heroes' aim and attacks pass it by.
	wound->m_autoAimMask = 0;
}

void CVulnusStateDead::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CVulnusStateDead::Exit(CStateMachine* machine)
{
	CVulnus::CastPointer(machine)->CleanAttackerInfo();
}
