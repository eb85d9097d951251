/*
 * Runs a reusable projectile through a cycle of three states: parked, falling and dead. Launch
 * places it and clears the dead mark m_bDisabled, which lets InitCheck send it into the fall.
 * CheckCollision turns a ground contact into m_bLanded, FallCheck answers that by hatching the
 * owner if it can and ending the flight, and DeadCheck parks the projectile at its start point,
 * marked dead until the next Launch. The static speeds are shared by all projectiles and filled by
 * RefreshLua.
 */
#include "CExudant.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CWormBase.h"
#include "LuaScript.h"
#include "Physics.h"

using namespace ActorFamily;

// These stay zero until RefreshLua has read the table, so a launch that uses them must come later.
float CExudant::EXUDANT_VENOM_SPEED_X = 0.0f;
float CExudant::EXUDANT_VENOM_SPEED_X1 = 0.0f;
float CExudant::EXUDANT_VENOM_SPEED_X2 = 0.0f;
float CExudant::EXUDANT_EGG_SPEED_X = 0.0f;
float CExudant::EXUDANT_EGG_SPEED_X1 = 0.0f;
float CExudant::EXUDANT_EGG_SPEED_X2 = 0.0f;
float CExudant::EXUDANT_ACCELERATE_Y = 0.0f;
float CExudant::EXUDANT_ACCELERATE_Y_QUEEN = 0.0f;
float CExudant::EXUDANT_VENOM_SPPED_X_QUEEN = 0.0f;
float CExudant::EXUDANT_VENOM_SPPED_Y1_QUEEN = 0.0f;
float CExudant::EXUDANT_VENOM_SPPED_Y2_QUEEN = 0.0f;

namespace
{
// A bit mask: a shape with further category bits still counts as ground.
const irr::u16 kGroundCategory = 2;
}

CExudant::CExudant() : m_bLanded(false), m_nKind(KIND_VENOM), m_pOwner(nullptr), m_uLaunchDelay(0)
{
	m_type = TAG;
}

CExudant::~CExudant()
{
	CExudant::Release();
}

CExudant* CExudant::CastPointer(CStateMachine* machine)
{
	return CastByTag<CExudant>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

void CExudant::BuildPoolRecord(const CActor* owner, int classId, short* record)
{
	// Filling with -1 first gives a defined value to the slots not set below.
	for (int i = 0; i < ACTOR_RECORD_SIZE; ++i)
		record[i] = -1;
	record[CLASS_ID] = static_cast<short>(classId);
	record[ID] = 0;
	record[POSX] = static_cast<short>(owner->m_initPos.X);
	record[POSY] = static_cast<short>(owner->m_initPos.Y);
	// The facing bit comes from the owner's record, not from the way the owner faces now.
	record[FLAGS] = static_cast<short>(owner->m_params[FLAGS] & 1);
	record[EX_FLAGS] = 0;
	record[FRAME_ID] = 0;
	record[HP_ID] = 10;
	record[LEVEL] = 0;
	record[LEFT_END] = 0;
	record[POSZ] = 0;
}

bool CExudant::Init(const short* record)
{
	const bool loaded = LoadRecordFacing(this, record);
	// Runs even when loading failed; the caller still gets the result of the load.
	Init();
	return loaded;
}

bool CExudant::Init()
{
	ResetStill(this);
	return true;
}

bool CExudant::Release()
{
	m_children.clear();
	return true;
}

void CExudant::RefreshLua()
{
	RefreshMaxHP("EXUDANT");

	// Static, so all projectiles share one flag and the table need not be read for each of them.
	// The hit points above are refreshed on every call.
	static bool bLoaded = false;
	const char* table = "exudant_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	EXUDANT_VENOM_SPEED_X = getConfigValue<float>("EXUDANT_VENOM_SPEED_X", table);
	EXUDANT_VENOM_SPEED_X1 = getConfigValue<float>("EXUDANT_VENOM_SPEED_X1", table);
	EXUDANT_VENOM_SPEED_X2 = getConfigValue<float>("EXUDANT_VENOM_SPEED_X2", table);
	EXUDANT_EGG_SPEED_X = getConfigValue<float>("EXUDANT_EGG_SPEED_X", table);
	EXUDANT_EGG_SPEED_X1 = getConfigValue<float>("EXUDANT_EGG_SPEED_X1", table);
	EXUDANT_EGG_SPEED_X2 = getConfigValue<float>("EXUDANT_EGG_SPEED_X2", table);
	EXUDANT_ACCELERATE_Y = getConfigValue<float>("EXUDANT_ACCELERATE_Y", table);
	EXUDANT_ACCELERATE_Y_QUEEN = getConfigValue<float>("EXUDANT_ACCELERATE_Y_QUEEN", table);
	EXUDANT_VENOM_SPPED_X_QUEEN = getConfigValue<float>("EXUDANT_VENOM_SPPED_X_QUEEN", table);
	EXUDANT_VENOM_SPPED_Y1_QUEEN = getConfigValue<float>("EXUDANT_VENOM_SPPED_Y1_QUEEN", table);
	EXUDANT_VENOM_SPPED_Y2_QUEEN = getConfigValue<float>("EXUDANT_VENOM_SPPED_Y2_QUEEN", table);
}

void CExudant::Reset()
{
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	m_bFaceRight = false;
	m_bLinePhysics = false;
	m_bReappear = true;
}

void CExudant::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	// The current state may claim the contact by returning true; nothing below happens then.
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (IsActorShape(shape) || contact->separation == 0.0f || (GetShapeCategory(shape) & kGroundCategory) == 0)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// The normal points toward the projectile and Y grows downward, so a negative Y means ground
	// beneath it. A wall or ceiling leaves the flag false and only pushes the projectile out.
	m_bLanded = n.Y < 0.0f;
	if (m_bLanded)
		SetV(0.0f, 0.0f);
	// Undoes the overlap: a normal of (0, -1) and a separation of -3 lower Y by 3, which lifts the
	// projectile out of the floor.
	SetPosition(m_posX - n.X * s, m_posY - n.Y * s, 0.0f);
}

void CExudant::Activate()
{
	m_bActive = true;
	SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
	m_bFaceRight = m_bInitFaceRight;
	SetCurrentFrameID(m_initFrame);
	SetAnimation(m_initAnim, -1, true);
	SetHP(m_maxHP);
	m_update = true;
	m_visible = true;
	CleanAttackerInfo();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CExudantStateInit::GetSingletonPtr());
}

bool CExudant::CheckActivate(float, float)
{
	// The camera plays no part: a projectile in flight may activate wherever it is.
	return !IsDead();
}

bool CExudant::CheckInActivate(float camX, float camY)
{
	if (!CActor::CheckInActivate(camX, camY))
		return false;
	m_update = false;
	m_visible = false;
	// Leaving the view ends the flight. CheckActivate now answers false until Launch clears the
	// mark.
	m_bDisabled = true;
	return true;
}

void CExudant::ResetActorState()
{
	ChangeState(CExudantStateInit::GetSingletonPtr());
}

bool CExudant::IsCollisionWithHero(int i)
{
	if (m_nKind != KIND_VENOM)
		return false;
	CWormBase* hero = MainPlayer(i);
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CExudant::Attack()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (IsCollisionWithHero(i))
		{
			AttackHero(MainPlayer(i), this, ATTACK_TYPE);
			// One hero at most is hit per call, the lowest index first. FallCheck calls this on
			// each check, so a lasting overlap attacks again.
			return true;
		}
	return false;
}

void CExudant::Launch(float x, float y, float vx, float vy, float ay)
{
	// The start point moves along with the position because Activate and DeadCheck both return the
	// projectile to it.
	m_initPos.set(x, y);
	SetPosition(x, y, 0.0f);
	SetV(vx, vy);
	SetA(0.0f, ay);
	m_visible = true;
	m_update = true;
	// This frees InitCheck to start the fall. Kind and owner are not set here, so the caller must
	// set them before the states read them.
	m_bDisabled = false;
}

// States

namespace
{

CState* InitCheck(CStateMachine* machine)
{
	// Null keeps a dead projectile parked.
	return CExudant::CastPointer(machine)->IsDead() ? nullptr : CExudantStateFall::GetSingletonPtr();
}

CState* FallCheck(CStateMachine* machine)
{
	CExudant* drop = CExudant::CastPointer(machine);
	// Comes before the landing test, so a hero can still be hit on the check that ends the flight.
	drop->Attack();
	if (!drop->m_bLanded)
		return nullptr;
	// The owner may be null or unwilling to hatch; the projectile goes to the dead state all the
	// same.
	if (drop->m_pOwner && drop->m_pOwner->CanHatch())
	{
		drop->m_pOwner->Hatch();
		PlayOneShot("SFX/RUBRSNP2");
	}
	return CExudantStateDead::GetSingletonPtr();
}

CState* DeadCheck(CStateMachine* machine)
{
	CExudant* drop = CExudant::CastPointer(machine);
	// Venom waits until its splash has played out. An egg has no splash and is parked at the first
	// check.
	if (!drop->HasEnded() && drop->m_nKind == CExudant::KIND_VENOM)
		return nullptr;
	drop->m_bDisabled = true;
	drop->m_visible = false;
	// Left set, this would make FallCheck end the next flight on its first check.
	drop->m_bLanded = false;
	drop->SetPosition(drop->m_initPos.X, drop->m_initPos.Y, 0.0f);
	return CExudantStateInit::GetSingletonPtr();
}

} // namespace

CExudantStateInit::CExudantStateInit()
{
	AddCheck(InitCheck);
}

void CExudantStateInit::Enter(CStateMachine*) {}
void CExudantStateInit::Update(CStateMachine*) {}
void CExudantStateInit::Exit(CStateMachine*) {}

CExudantStateFall::CExudantStateFall()
{
	AddCheck(FallCheck);
}

void CExudantStateFall::Enter(CStateMachine* machine)
{
	CExudant* drop = CExudant::CastPointer(machine);
	drop->SetAnimation(drop->m_nKind != CExudant::KIND_VENOM ? CExudant::ANIM_EGG : CExudant::ANIM_VENOM, -1, true);
	drop->m_visible = true;
	drop->m_update = true;
}

void CExudantStateFall::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CExudantStateFall::Exit(CStateMachine*) {}

CExudantStateDead::CExudantStateDead()
{
	AddCheck(DeadCheck);
}

void CExudantStateDead::Enter(CStateMachine* machine)
{
	CExudant* drop = CExudant::CastPointer(machine);
	if (drop->m_nKind == CExudant::KIND_VENOM)
		drop->SetAnimation(CExudant::ANIM_SPLASH, 1, true);
	drop->SetV(0.0f, 0.0f);
	// Landing stops the speed only; without this the acceleration from Launch would set the
	// projectile moving again during the splash.
	drop->SetA(0.0f, 0.0f);
}

void CExudantStateDead::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CExudantStateDead::Exit(CStateMachine* machine)
{
	// Keeps attackers recorded in this flight from carrying over into the next one.
	CExudant::CastPointer(machine)->CleanAttackerInfo();
}
