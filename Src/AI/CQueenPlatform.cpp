/*
 * Moves a platform round a circle by giving it, on every update, a speed at right angles to the
 * line from the centre. The record's Init derives centre and radius, and Update calls ComputeTrack
 * before the base update so that the new speed is in place. m_bSeen, m_bLeftView and m_bResumed
 * decide whether Activate puts it at its start or lets it go on. Its two states only choose the
 * animation and flags; the track does not depend on them.
 */
#include "CQueenPlatform.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "DebugFlags.h"
#include "GameGlobals.h"

#include <cmath>

using namespace ActorFamily;

CQueenPlatform::CQueenPlatform()
	: m_bClockwise(false), m_fRadius(0.0f), m_fSpeed(0.0f), m_fAcceleration(0.0f), m_bSeen(false), m_bLeftView(false),
	  m_bResumed(false)
{
	m_type = TAG;
	m_vCentre.set(0.0f, 0.0f);
}

CQueenPlatform::~CQueenPlatform()
{
	CQueenPlatform::Release();
}

CQueenPlatform* CQueenPlatform::CastPointer(CStateMachine* machine)
{
	return CastByTag<CQueenPlatform>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CQueenPlatform::Init(const short* record)
{
	// The record comes first, as the centre, speeds and radius below are taken from the fields it
	// fills.
	const bool loaded = CActor::Init(record);
	m_vCentre.set(static_cast<float>(m_params[QUEEN_PLATFORM_CENTER_X]), static_cast<float>(m_params[QUEEN_PLATFORM_CENTER_Y]));
	m_fSpeed = static_cast<float>(m_params[QUEEN_PLATFORM_VELOCITY]);
	m_fAcceleration = static_cast<float>(m_params[QUEEN_PLATFORM_ACCELERATION]);
	m_bClockwise = m_params[QUEEN_PLATFORM_CLOCKWISE] != 0;
	Init();
	// The Init call just above has disabled the platform. Only the disk starts enabled; the other
	// class waits until it is enabled from elsewhere.
	if (m_classID == CLASS_ID_DISK)
		m_bDisabled = false;
	float dx = m_initPos.X - m_vCentre.X;
	const float dy = m_initPos.Y - m_vCentre.Y;
	if (dx == 0.0f && dy == 0.0f)
	{
		// The track divides by the radius: a platform on its own centre circles at one pixel.
		debug_printf("Circling platform %d lies on its own centre: moved 1 px right of it.\n", m_ID);
		dx = 1.0f;
		m_initPos.X += 1.0f;
		SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
	}
	// A start 30 px right of the centre and 40 px below it gives a radius of 50.
	m_fRadius = std::sqrt(dx * dx + dy * dy);
	return loaded;
}

bool CQueenPlatform::Init()
{
	ResetStill(this);
	m_bDisabled = true;
	return true;
}

void CQueenPlatform::RefreshLua()
{
	m_maxHP = 1;
	SetHP(1);
}

void CQueenPlatform::Reset()
{
	ResetKeepingLife(this);
}

void CQueenPlatform::ResetActorState()
{
	ChangeState(CQueenPlatformStateInit::GetSingletonPtr());
}

void CQueenPlatform::Update()
{
	if (!m_bActive)
		return;
	ComputeTrack();
	CActor::Update();
}

void CQueenPlatform::Activate()
{
	m_bActive = true;
	m_bFaceRight = m_bInitFaceRight;
	SetCurrentFrameID(m_initFrame);
	SetAnimation(m_initAnim, -1, true);
	SetHP(m_maxHP);
	m_update = true;
	m_visible = true;
	CleanAttackerInfo();
	ChangeState(CQueenPlatformStateInit::GetSingletonPtr());
	// A platform that has been seen and has left the view keeps its place; any other starts from
	// its recorded position.
	if (!m_bLeftView)
	{
		SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
		ComputeTrack();
	}
	else if (!m_bResumed)
	{
		// Done once per return: the flag stays set until CheckInActivate finds the platform in
		// view again.
		m_bResumed = true;
		SetPosition(m_posX, m_posY, 0.0f);
	}
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
}

void CQueenPlatform::InActivate()
{
	m_bActive = false;
	m_bReappear = false;
	m_update = true;
	m_visible = true;
}

bool CQueenPlatform::CheckActivate(float camX, float camY)
{
	if (m_bActive || m_bDisabled)
		return false;
	if (CActor::CheckActivate(camX, camY) && !m_bSeen)
	{
		m_bSeen = true;
		level_trace("level: circling platform %d comes into view\n", m_ID);
	}
	return m_bSeen;
}

bool CQueenPlatform::CheckInActivate(float camX, float camY)
{
	if (!CActor::CheckInActivate(camX, camY))
	{
		m_bResumed = false;
		return false;
	}
	if (m_bSeen)
		m_bLeftView = true;
	return true;
}

// A straight step along the circle ends slightly outside it, so a platform beyond the radius is
// first drawn back to the rim. Init has made sure that the radius is not 0.
void CQueenPlatform::ComputeTrack()
{
	float dx = m_posX - m_vCentre.X;
	float dy = m_posY - m_vCentre.Y;
	const float d = std::sqrt(dx * dx + dy * dy);
	if (m_fRadius < d)
	{
		dx *= m_fRadius / d;
		dy *= m_fRadius / d;
		SetPosition(m_vCentre.X + dx, m_vCentre.Y + dy, 0.0f);
	}
	// With radius 100, speed 50 and the platform 100 px right of the centre, k is 0.5: clockwise
	// gives (0, 50), downward on the screen, and the other way gives (0, -50).
	const float k = m_fSpeed / m_fRadius;
	if (m_bClockwise)
		SetV(-dy * k, dx * k);
	else
		SetV(dy * k, -dx * k);
	// The pull points to the centre: for the same platform an acceleration of 20 gives (-20, 0).
	const float a = m_fAcceleration / m_fRadius;
	SetA(-dx * a, -dy * a);
}

void CQueenPlatform::CreatePhysics(b2World* world)
{
	if (!world)
		return;
	InitActorColBox();
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
	const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
	const int w = r - l, h = b - t;
	// The corners must be written before the base CreatePhysics at the end, which builds the body
	// from this definition.
	irr::core::vector2d<float>* v = m_pShapeDef->m_vertices;
	if (m_classID == CLASS_ID_DISK)
	{
		// The disk's shape runs from the middle of the box to its bottom and narrows downward. A
		// box from (-60, 0) to (60, 40) gives an upper edge from -60 to 60 at y 20 and a lower
		// edge from -20 to 20 at y 40.
		const int m = t + h / 2;
		v[0].set(static_cast<float>(l), static_cast<float>(m));
		v[1].set(static_cast<float>(r), static_cast<float>(m));
		v[2].set(static_cast<float>(r - w / 3), static_cast<float>(b));
		v[3].set(static_cast<float>(l + w / 3), static_cast<float>(b));
	}
	else
	{
		// A slab wider than the box by a tenth on each side. For a box from (0, 0) to (100, 80),
		// y1 is 10 + 4 = 14 and y2 is 90 - 76 / 4 = 71, with x from -10 to 110.
		const int y1 = t + h / 8 + h / 20;
		const int y2 = (b + h / 8) - ((b + h / 8) - y1) / 4;
		v[0].set(static_cast<float>(l - w / 10), static_cast<float>(y1));
		v[1].set(static_cast<float>(r + w / 10), static_cast<float>(y1));
		v[2].set(static_cast<float>(r + w / 10), static_cast<float>(y2));
		v[3].set(static_cast<float>(l - w / 10), static_cast<float>(y2));
	}
	m_pShapeDef->m_vertexCount = 4;
	m_pShapeDef->m_density = 1.0f;
	m_pShapeDef->m_categoryBits = 1;
	m_pShapeDef->m_maskBits = 1024;
	// A box too small for a polygon keeps the framework's circle.
	if (w <= 0 || h <= 0)
		m_pShapeDef->m_vertexCount = 0;
	CActor::CreatePhysics(world);
}

void CQueenPlatform::DestroyPhysics(b2World* world)
{
	CActor::DestroyPhysics(world);
}

// States

namespace
{

CState* InitCheck(CStateMachine*)
{
	return CQueenPlatformStateCircle::GetSingletonPtr();
}

} // namespace

CQueenPlatformStateInit::CQueenPlatformStateInit()
{
	AddCheck(InitCheck);
}

void CQueenPlatformStateInit::Enter(CStateMachine* machine)
{
	CQueenPlatform::CastPointer(machine)->SetV(0.0f, 0.0f);
}

void CQueenPlatformStateInit::Update(CStateMachine*) {}
void CQueenPlatformStateInit::Exit(CStateMachine*) {}

// Without checks the platform goes on circling until Activate or ResetActorState changes its
// state.
CQueenPlatformStateCircle::CQueenPlatformStateCircle() {}

void CQueenPlatformStateCircle::Enter(CStateMachine* machine)
{
	CQueenPlatform* platform = CQueenPlatform::CastPointer(machine);
	platform->SetAnimation(CQueenPlatform::ANIM_CIRCLE, -1, true);
	platform->m_update = true;
	platform->m_visible = true;
}

void CQueenPlatformStateCircle::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CQueenPlatformStateCircle::Exit(CStateMachine*) {}
