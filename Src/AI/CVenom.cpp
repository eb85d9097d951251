/*
 * Runs a pooled falling projectile through three states: it waits in the init state until its
 * swell animation reaches the release frame, falls with the launch velocity under VENOM_G, then
 * plays the splash once it hits a hero or lands. Contacts go to the current state first and then
 * to the landing helper, which is handed m_bLanded for the fall check to read. m_bDisabled marks a
 * free drop: the end of the splash or leaving the view sets it, and a free drop does not leave the
 * init state. RefreshLua must read VENOM_G before a fall starts, or nothing accelerates the drop
 * downwards.
 */
#include "CVenom.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"

#include <cmath>

using namespace ActorFamily;

float CVenom::VENOM_G = 0.0f;

// Turns about the z axis, so the sprite stays flat in the picture. The pivot replaces whatever the
// sprite's effect held before.
void RotateSprite(AnimObject2D* sprite, float angle, float pivotX, float pivotY)
{
	irr::core::quaternion q;
	q.fromAngleAxis(angle, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	RenderFX& fx = sprite->GetRenderFX();
	fx.SetRotate(q);
	fx.m_pivotX = pivotX;
	fx.m_pivotY = pivotY;
}

CVenom::CVenom() : m_bCanLand(true), m_bLanded(false), m_nElapsed(0), m_fAngle(0.0f)
{
	m_type = TAG;
	m_vLaunch.set(0.0f, 0.0f);
}

CVenom::~CVenom()
{
	CVenom::Release();
}

CVenom* CVenom::CastPointer(CStateMachine* machine)
{
	return CastByTag<CVenom>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CVenom::Init(const short* record)
{
	// The result is kept rather than tested, so a drop whose record fails to load is still reset
	// before the failure is returned.
	const bool loaded = LoadRecordFacing(this, record);
	Init();
	return loaded;
}

bool CVenom::Init()
{
	ResetStill(this);
	return true;
}

void CVenom::RefreshLua()
{
	RefreshMaxHP("VENOM");

	static bool bLoaded = false;
	const char* table = "elect_elements_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	VENOM_G = getConfigValue<float>("VENOM_G", table);
}

void CVenom::Reset()
{
	ResetKeepingLife(this);
}

void CVenom::ResetActorState()
{
	ChangeState(CVenomStateInit::GetSingletonPtr());
}

void CVenom::ApplyTilt()
{
	RotateSprite(this, m_fAngle, m_posX, m_posY);
}

void CVenom::Update()
{
	m_nElapsed += static_cast<int>(GameClockStep());
	// The tilt goes on before the base update runs the states, so an angle changed there shows at
	// the next update.
	ApplyTilt();
	CActor::Update();
}

void CVenom::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	// A state that returns true has used up the contact, and the landing below is skipped.
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (m_bCanLand)
		LandOnGround(this, shape, contact, m_bLanded);
}

// Starts no animation and leaves m_bDisabled alone, while InitCheck waits for ANIM_SWELL on a drop
// not marked free: whoever takes a drop from the pool must see to both.
void CVenom::Activate()
{
	m_bActive = true;
	SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
	m_bFaceRight = m_bInitFaceRight;
	SetHP(m_maxHP);
	m_update = true;
	m_visible = true;
	CleanAttackerInfo();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CVenomStateInit::GetSingletonPtr());
}

bool CVenom::CheckActivate(float, float)
{
	return !m_bDisabled;
}

bool CVenom::CheckInActivate(float camX, float camY)
{
	if (!CActor::CheckInActivate(camX, camY))
		return false;
	m_update = false;
	m_visible = false;
	m_bDisabled = true;
	return true;
}

bool CVenom::IsCollisionWithHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CVenom::Attack()
{
	// Heroes are tried in index order and the first hit ends the search, so of two heroes touched
	// together only the lower index is hurt.
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (IsCollisionWithHero(i))
		{
			AttackHero(MainPlayer(i), this, ATTACK_TYPE);
			level_trace("level: venom hits player %d at (%.0f, %.0f)\n", i, m_posX, m_posY);
			return true;
		}
	return false;
}

// States

namespace
{

CState* InitCheck(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	if (drop->m_bDisabled || drop->m_anim != CVenom::ANIM_SWELL || !drop->m_sprite)
		return nullptr;
	return drop->m_sprite->GetFrameFromAFrame(drop->m_anim, drop->m_aframe) == CVenom::FRAME_RELEASE
		? CVenomStateFall::GetSingletonPtr()
		: nullptr;
}

CState* FallCheck(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	// Attack does the damage itself, so this check has a side effect. It comes before the landing
	// test, so a drop that lands on a hero still hurts him, and leaving the state limits a fall to
	// one hit.
	if (drop->Attack() || drop->m_bLanded)
		return CVenomStateDead::GetSingletonPtr();
	return nullptr;
}

CState* DeadCheck(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	if (!drop->HasEnded())
		return nullptr;
	drop->m_bDisabled = true;
	drop->m_visible = false;
	// A flag left true would make FallCheck end the next fall at once.
	drop->m_bLanded = false;
	drop->SetPosition(drop->m_initPos.X, drop->m_initPos.Y, 0.0f);
	return CVenomStateInit::GetSingletonPtr();
}

} // namespace

CVenomStateInit::CVenomStateInit()
{
	AddCheck(InitCheck);
}

void CVenomStateInit::Enter(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	drop->m_fAngle = 0.0f;
	drop->ApplyTilt();
}

void CVenomStateInit::Update(CStateMachine*) {}
void CVenomStateInit::Exit(CStateMachine*) {}

CVenomStateFall::CVenomStateFall()
{
	AddCheck(FallCheck);
}

void CVenomStateFall::Enter(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	drop->m_visible = true;
	drop->m_update = true;
	// m_vLaunch is read here, at release, so it may still be changed while the drop swells.
	drop->SetV(drop->m_vLaunch);
	drop->SetA(0.0f, CVenom::VENOM_G);
}

void CVenomStateFall::Update(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	const float vx = drop->m_vel.X, vy = drop->m_vel.Y;
	if (vy != 0.0f)
	{
		const float theta = -std::atan(vx / vy);
		if (static_cast<int>(std::fabs(theta)) < static_cast<int>(std::fabs(drop->m_fAngle)))
			drop->m_fAngle = theta;
	}
	CActorState::Update(machine);
}

void CVenomStateFall::Exit(CStateMachine*) {}

CVenomStateDead::CVenomStateDead()
{
	AddCheck(DeadCheck);
}

void CVenomStateDead::Enter(CStateMachine* machine)
{
	CVenom* drop = CVenom::CastPointer(machine);
	drop->SetAnimation(CVenom::ANIM_SPLASH, 1, true);
	drop->SetV(0.0f, 0.0f);
	drop->SetA(0.0f, 0.0f);
	// A landed drop splashes upright; one that burst on a hero in the air keeps its tilt.
	if (drop->m_bLanded)
		drop->m_fAngle = 0.0f;
}

void CVenomStateDead::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CVenomStateDead::Exit(CStateMachine* machine)
{
	CVenom::CastPointer(machine)->CleanAttackerInfo();
}
