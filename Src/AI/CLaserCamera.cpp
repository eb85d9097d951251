/*
 * Swings a laser beam about a fixed point through three states: init resets it, idle waits for a
 * hero in the span, and attack warms up, sweeps and pauses. Once firing, AttackUpdate throws the
 * beam's end back to FAR_END, and contacts arriving through CheckCollision and BeamContact pull it
 * in to the nearest block. Update first saves the end it finds in m_vLastLaserEnd, and that saved
 * end decides whether a hero was within reach. Angles are kept in degrees, times in milliseconds.
 */
#include "CLaserCamera.h"

#include "ActorFamily.h"
#include "DebugFlags.h"
#include "ActorRecord.h"
#include "ASprite.h"
#include "CRoller.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "ElectricTurn.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <cmath>

namespace
{
const char* const kLaserSprite = "data/2d/lv_elect/laser.bsprite";
constexpr float kDegToRad = 0.0174533f;
//! How far a beam stopped by a roller ends above its hit point, px.
constexpr float kRollerLift = 30.0f;
} // namespace

CLaserCamera::CLaserCamera()
{
	m_type = TAG;
	CLaserCamera::Init();
}

CLaserCamera::~CLaserCamera()
{
	CLaserCamera::Release();
}

// Can be repeated: the beam and the sparks are made only where missing, so a call after Release
// builds them again.
bool CLaserCamera::Init()
{
	m_autoAimMask = 0;
	m_update = true;
	if (!m_pLaser)
		m_pLaser = new AnimObject2D();
	while (m_aFireEffects.size() < SPARKS)
		m_aFireEffects.push_back(new AnimObject2D());
	m_vLaserEnd.set(FAR_END, FAR_END);
	return true;
}

bool CLaserCamera::Release()
{
	delete m_pLaser;
	m_pLaser = nullptr;
	for (AnimObject2D* spark : m_aFireEffects)
		delete spark;
	m_aFireEffects.clear();
	return CActor::Release();
}

bool CLaserCamera::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_fPauseTime = record[IDLE_TIME];
	m_fMaxAngle = record[MAX_ANGEL];
	m_fMinAngle = record[MIN_ANGEL];
	m_fScanTime = record[SCAN_TIME];
	if (m_fScanTime < 1.0f)
	{
		// A sweep needs a duration: without one its angular speed would be a division by zero.
		debug_printf("Laser camera %d: scan time %d is not positive; 1 ms is used.\n", m_ID, record[SCAN_TIME]);
		m_fScanTime = 1.0f;
	}
	m_nLeftRange = record[LEFT_RANGE];
	m_nRightRange = record[RIGHT_RANGE];
	m_bIntermit = record[IS_INTERMIT] > 0;
	m_nScanOrientation = record[SCAN_ORIENTATION];
	// Orientation 1 sweeps only from maximum to minimum and 0 only from minimum to maximum; other
	// values sweep both ways, beginning at the minimum.
	m_fStartAngle = m_nScanOrientation == 1 ? m_fMaxAngle : m_fMinAngle;
	if (!m_pLaser->Load(kLaserSprite, true))
		return false;
	m_pLaser->SetAnimation(ANIM_BEAM, -1, true);
	for (AnimObject2D* spark : m_aFireEffects)
	{
		if (!spark->Load(kLaserSprite, true))
			return false;
		spark->SetAnimation(ANIM_SPARK_IDLE, -1, true);
	}
	m_pLaser->SetPosition(m_posX, m_posY, 0.0f);
	m_pLaser->GetRenderFX().m_pivotX = m_posX;
	m_pLaser->GetRenderFX().m_pivotY = m_posY;
	return true;
}

bool CLaserCamera::LoadRes()
{
	return CActor::LoadRes();
}

// The beam at angle zero: a strip 2 px wide running down from the camera. SegmentHit casts its ray
// over the same BEAM_REACH, so the two must stay equal.
void CLaserCamera::InitActorColBox()
{
	if (m_pShapeDef)
		return;
	m_pShapeDef = new ActorShapeDef();
	m_pShapeDef->m_vertexCount = 4;
	m_pShapeDef->m_vertices[0].set(-1.0f, 0.0f);
	m_pShapeDef->m_vertices[1].set(1.0f, 0.0f);
	m_pShapeDef->m_vertices[2].set(1.0f, BEAM_REACH);
	m_pShapeDef->m_vertices[3].set(-1.0f, BEAM_REACH);
	m_pShapeDef->m_density = 1.0f;
}

void CLaserCamera::Activate()
{
	CActor::Activate();
	m_pLaser->SetPosition(m_posX, m_posY, 0.0f);
	ChangeState(CLaserCameraStateInit::GetSingletonPtr());
}

void CLaserCamera::Update()
{
	if (!m_bActive)
		return;
	const float dt = static_cast<float>(GameClockStep());
	m_pLaser->Update(dt);
	// Saved before AttackUpdate can reset the end to FAR_END; otherwise a hero would be tested
	// against a beam that no wall had shortened yet.
	m_vLastLaserEnd = m_vLaserEnd;
	for (AnimObject2D* spark : m_aFireEffects)
	{
		spark->SetPosition(m_vLaserEnd.X, m_vLaserEnd.Y, 0.0f);
		spark->Update(dt);
	}
	CActor::Update();
}

void CLaserCamera::Draw()
{
	if (m_bActive)
	{
		m_pLaser->Draw();
		for (AnimObject2D* spark : m_aFireEffects)
			spark->Draw();
	}
	CActor::Draw();
}

void CLaserCamera::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		state->CheckCollision(this, shape, contact);
}

// Starts a pause and prepares the sweep after it. The speed is in degrees per millisecond: 90
// degrees in 3000 ms give 0.03, or 0.48 degrees in a 16 ms step.
void CLaserCamera::ResetLaserCamera()
{
	m_fCurIdleTime = m_fPauseTime;
	m_fAngleSpeed = (m_fMaxAngle - m_fMinAngle) / m_fScanTime;
	m_fScanTimeLeft = m_fScanTime;
}

void CLaserCamera::ApplyRotation()
{
	const float radians = m_fCurAngle * kDegToRad;
	ElectricTurn::TurnAbout(*this, radians, m_posX, m_posY);
	ElectricTurn::TurnAbout(*m_pLaser, radians, m_posX, m_posY);
	m_angle = radians;
}

void CLaserCamera::ResetCurAngle()
{
	m_fCurAngle = m_fStartAngle;
	m_fScanTimeLeft = m_fScanTime;
	ApplyRotation();
}

// Takes one step toward the maximum and returns true when that ends the sweep, with the direction
// already reversed. Orientation 1 has no upward sweep, so the beam jumps to the maximum at once.
bool CLaserCamera::IncreaseAngle()
{
	const float dt = static_cast<float>(GameClockStep());
	float step = dt * m_fAngleSpeed;
	m_fScanTimeLeft -= dt;
	// Slow sweeps can also end by the clock. With equal angles the speed is 0 and the angle test
	// never passes, so only the spent scan time ends the sweep.
	const bool ended = m_fCurAngle + step > m_fMaxAngle || m_nScanOrientation == 1 ||
		(std::fabs(m_fAngleSpeed) < 0.01f && m_fScanTimeLeft < 0.0f);
	if (ended)
	{
		m_fCurAngle = m_fMaxAngle;
		m_bIncreasing = false;
		step = 0.0f;
	}
	m_fCurAngle += step;
	ApplyRotation();
	return ended;
}

// The mirror of IncreaseAngle: here orientation 0 jumps straight back to the minimum.
bool CLaserCamera::DecreaseAngle()
{
	const float dt = static_cast<float>(GameClockStep());
	float step = dt * m_fAngleSpeed;
	m_fScanTimeLeft -= dt;
	const bool ended = m_fCurAngle - step < m_fMinAngle || m_nScanOrientation == 0 ||
		(std::fabs(m_fAngleSpeed) < 0.01f && m_fScanTimeLeft < 0.0f);
	if (ended)
	{
		m_fCurAngle = m_fMinAngle;
		m_bIncreasing = true;
		step = 0.0f;
	}
	m_fCurAngle -= step;
	ApplyRotation();
	return ended;
}

void CLaserCamera::AttackUpdate()
{
	const float dt = static_cast<float>(GameClockStep());
	// The animation number marks the phase. Nothing moves until the warm-up play has ended, and
	// ANIM_FIRING then keeps this block from running again in the same attack.
	if (m_anim == ANIM_WARM_UP)
	{
		if (!HasEnded())
			return;
		SetAnimation(ANIM_FIRING, -1, true);
		SetLaserEnable(true);
		StartFireEffect();
	}
	// The angle holds during a pause. An intermittent beam returns in the step that uses the pause
	// up, and the sweep goes on in the next one.
	if (m_fCurIdleTime > 0.0f)
	{
		m_fCurIdleTime -= dt;
		if (m_fCurIdleTime <= 0.0f && m_bIntermit)
			SetLaserEnable(true);
	}
	else if (m_bIncreasing)
	{
		if (IncreaseAngle())
		{
			// With orientation 0 no pause starts at the top: the next step's DecreaseAngle jumps
			// to the minimum and the pause starts there. Orientation 1 does the reverse at the
			// bottom.
			if (m_nScanOrientation != 0)
				ResetLaserCamera();
			if (m_bIntermit)
				SetLaserEnable(false);
			level_trace("level: laser camera %d has swept up%s\n", m_ID, m_bIntermit ? ", its beam off" : "");
		}
	}
	else if (DecreaseAngle())
	{
		if (m_nScanOrientation != 1)
			ResetLaserCamera();
		if (m_bIntermit)
			SetLaserEnable(false);
		level_trace("level: laser camera %d has swept down%s\n", m_ID, m_bIntermit ? ", its beam off" : "");
	}
	// Starting afresh lets the beam grow back when its block has gone. The sparks stay hidden
	// until BeamContact finds a block again.
	m_vLaserEnd.set(FAR_END, FAR_END);
	AdjustLaser();
	HideFireEffect();
}

// Stretches the beam sprite to its end: 640 px with a frame 128 px high gives a vertical scale of
// 5. With no frame height the old scale stays, as dividing by it is impossible.
void CLaserCamera::AdjustLaser()
{
	const float length = (m_vLaserEnd - irr::core::vector2d<float>(m_posX, m_posY)).getLength();
	int h = 0;
	if (ASpritePtr sprite = m_pLaser->GetASpritePtr())
		if (m_pLaser->m_anim >= 0)
			h = sprite->GetAnimFrameBoundingRect(m_pLaser->m_anim, m_pLaser->m_aframe, 0).getHeight();
	if (h > 0)
		m_pLaser->GetRenderFX().SetScale(1.0f, length / static_cast<float>(h));
	for (AnimObject2D* spark : m_aFireEffects)
		spark->SetPosition(m_vLaserEnd.X, m_vLaserEnd.Y, 0.0f);
}

// Casts a ray along the beam's current angle. Y grows downward, so 0 degrees points straight down
// and 90 points left. A fraction of 0.3 puts the hit 300 px from the camera.
bool CLaserCamera::SegmentHit(b2Fixture* shape, irr::core::vector2d<float>& hit) const
{
	const float a = m_fCurAngle * kDegToRad;
	const b2Vec2 p(m_posX, m_posY);
	const b2Vec2 end(m_posX - BEAM_REACH * std::sin(a), m_posY + BEAM_REACH * std::cos(a));
	b2RayCastInput input;
	input.p1 = p;
	input.p2 = end;
	input.maxFraction = 1.0f;
	b2RayCastOutput output;
	// Zeroed so that the length test below rejects a hit reported without a usable normal.
	output.normal.SetZero();
	output.fraction = 0.0f;
	if (!shape->RayCast(&output, input, 0) || output.normal.LengthSquared() <= 0.1f)
		return false;
	hit.set(p.x + output.fraction * (end.x - p.x), p.y + output.fraction * (end.y - p.y));
	return true;
}

// Shapes without an actor and rollers block the beam, heroes may be hurt, and other actors are
// passed over. A block moves the end only when it is nearer than the one found so far, so the
// order of contacts does not matter.
bool CLaserCamera::BeamContact(b2Fixture* shape)
{
	const ShapeProperties* props = GetShapeProperties(shape);
	CActor* owner = props ? props->m_pActor : nullptr;
	const irr::core::vector2d<float> p(m_posX, m_posY);
	if (!owner || owner->GetType() == CRoller::TAG)
	{
		irr::core::vector2d<float> hit;
		if (!SegmentHit(shape, hit))
			return false;
		irr::core::vector2d<float> end = hit;
		if (owner)
		{
			irr::core::vector2d<float> n = hit - p;
			if (n.getLength() > 0.0f && std::fabs(n.Y) > 0.0001f)
			{
				n.normalize();
				// Draws the end back along the beam's own line: a direction of (0.6, 0.8) shifts
				// it 22.5 px in X and 30 px in Y. A nearly level beam skips this, as n.Y would be
				// close to zero.
				end -= irr::core::vector2d<float>(kRollerLift * n.X / n.Y, kRollerLift);
			}
		}
		if ((m_vLaserEnd - p).getLength() > (hit - p).getLength())
		{
			m_vLaserEnd = end;
			AdjustLaser();
		}
		ShowFireEffect();
		return true;
	}
	// The saved end is used because a nearer wall may not have been reported yet since the last
	// reset. An invisible beam, as in warm-up, hurts nobody.
	if (ActorFamily::IsHero(owner))
	{
		irr::core::vector2d<float> hit;
		// A contact without a point on the beam's line is no hit.
		if (SegmentHit(shape, hit) && (hit - p).getLength() <= (m_vLastLaserEnd - p).getLength() && m_pLaser->m_visible)
			owner->AddAttacker(this, CWeaponInfo::GetDamage(BEAM_KIND, owner), BEAM_KIND);
		return true;
	}
	return false;
}

void CLaserCamera::SetLaserEnable(bool on)
{
	m_pLaser->m_visible = on;
	m_pLaser->m_update = on;
	for (AnimObject2D* spark : m_aFireEffects)
	{
		spark->m_visible = on;
		spark->m_update = on;
	}
}

void CLaserCamera::StartFireEffect()
{
	for (AnimObject2D* spark : m_aFireEffects)
	{
		spark->SetAnimation(ANIM_SPARK, -1, true);
		spark->SetPosition(m_vLaserEnd.X, m_vLaserEnd.Y, 0.0f);
		spark->m_visible = true;
		spark->m_update = true;
		// A random starting point keeps the sparks from flickering in step.
		spark->SetAnimationTime(static_cast<float>(Math::Rand(static_cast<int>(spark->GetCurrentAnimationTotalTime()))));
	}
}

void CLaserCamera::ShowFireEffect()
{
	if (!m_pLaser->m_visible)
		return;
	for (AnimObject2D* spark : m_aFireEffects)
		spark->m_visible = true;
}

void CLaserCamera::HideFireEffect()
{
	for (AnimObject2D* spark : m_aFireEffects)
		spark->m_visible = false;
}

void CLaserCamera::StopFireEffect()
{
	for (AnimObject2D* spark : m_aFireEffects)
	{
		spark->m_visible = false;
		spark->m_update = false;
	}
}

// The ranges are offsets from the camera's X: at 500, with -200 and 300, the span is 300 to 800,
// both ends included.
bool CLaserCamera::IsInBorder(int x) const
{
	const int cx = static_cast<int>(m_posX);
	return cx + m_nLeftRange <= x && x <= cx + m_nRightRange;
}

bool CLaserCamera::AnyHeroInBorder() const
{
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		if (CWormBase* hero = ActorFamily::MainPlayer(i))
			if (IsInBorder(static_cast<int>(hero->m_posX)))
				return true;
	return false;
}

// ---------------------------------------------------------------------------------------------
// States

using F = CLaserCameraStaticFunc;

CLaserCamera* CLaserCameraStaticFunc::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CLaserCamera>(machine, CLaserCamera::TAG);
}

namespace
{
CState* AlwaysIdle(CStateMachine*)
{
	return CLaserCameraStateIdle::GetSingletonPtr();
}
CState* HeroInSpan(CStateMachine* m)
{
	return F::CastPointer(m)->AnyHeroInBorder() ? CLaserCameraStateAttack::GetSingletonPtr() : nullptr;
}
CState* HeroOutOfSpan(CStateMachine* m)
{
	// Any main player outside the span ends the attack, even while another is inside.
	CLaserCamera* cam = F::CastPointer(m);
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		if (CWormBase* hero = ActorFamily::MainPlayer(i))
			if (!cam->IsInBorder(static_cast<int>(hero->m_posX)))
				return CLaserCameraStateIdle::GetSingletonPtr();
	return nullptr;
}
} // namespace

CLaserCameraStateInit::CLaserCameraStateInit()
{
	AddCheck(&AlwaysIdle);
}
void CLaserCameraStateInit::Enter(CStateMachine* machine)
{
	CLaserCamera* cam = F::CastPointer(machine);
	cam->ResetLaserCamera();
	cam->ResetCurAngle();
	cam->m_bIncreasing = true;
	cam->SetLaserEnable(false);
	cam->SetAnimation(CLaserCamera::ANIM_REST, 1, true);
}
void CLaserCameraStateInit::Update(CStateMachine*) {}
void CLaserCameraStateInit::Exit(CStateMachine*) {}

CLaserCameraStateIdle::CLaserCameraStateIdle()
{
	AddCheck(&HeroInSpan);
}
void CLaserCameraStateIdle::Enter(CStateMachine* machine)
{
	F::CastPointer(machine)->SetAnimation(CLaserCamera::ANIM_REST, -1, true);
}
void CLaserCameraStateIdle::Update(CStateMachine*) {}
void CLaserCameraStateIdle::Exit(CStateMachine*) {}

CLaserCameraStateAttack::CLaserCameraStateAttack()
{
	AddCheck(&HeroOutOfSpan);
}
void CLaserCameraStateAttack::Enter(CStateMachine* machine)
{
	CLaserCamera* cam = F::CastPointer(machine);
	cam->SetAnimation(CLaserCamera::ANIM_WARM_UP, 1, true);
	cam->playSound("SFX/ELECTRICBUZZ", true);
	level_trace("level: laser camera %d fires\n", cam->m_ID);
}
void CLaserCameraStateAttack::Update(CStateMachine* machine)
{
	F::CastPointer(machine)->AttackUpdate();
}
// Prepares the next attack: start angle, full pause, beam off. The end goes back to FAR_END so
// that heroes are not measured against the old one.
void CLaserCameraStateAttack::Exit(CStateMachine* machine)
{
	CLaserCamera* cam = F::CastPointer(machine);
	cam->ResetCurAngle();
	cam->ResetLaserCamera();
	cam->m_vLaserEnd.set(CLaserCamera::FAR_END, CLaserCamera::FAR_END);
	cam->SetLaserEnable(false);
	cam->StopFireEffect();
	cam->stopSound("SFX/ELECTRICBUZZ");
}
bool CLaserCameraStateAttack::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint*)
{
	return F::CastPointer(machine)->BeamContact(shape);
}
