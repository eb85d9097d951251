/*
 * Turns a level record into a wind stream and drives it frame by frame. Init stores the angle,
 * speed and range, and Activate picks the still or running look and, if there is no shape yet,
 * measures the wind zone in the fan's unturned frame. Update first settles a hit by a capacitor,
 * then messages the heroes inside the zone, then moves the particles, which Draw fades by
 * distance. The wind needs m_bRunning set and m_bDisabled clear: RunFan and StopFan switch the
 * first, and a finished destruction sets the second, which Reset keeps.
 */
#include "CElectFan.h"

#include "ActorFamily.h"
#include "CState.h"
#include "DebugFlags.h"
#include "ActorRecord.h"
#include "CBombCapacitor.h"
#include "CEffect.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "ElectricTurn.h"
#include "GameClock.h"
#include "RunningLevel.h"

#include <cmath>

namespace
{
const char* const kParticleSprite = "data/2d/lv_elect/effect_elect_fan.bsprite";
constexpr float kDegToRad = 0.0174533f;
} // namespace

CElectFan::CElectFan()
{
	m_type = TAG;
	CElectFan::Init();
}

CElectFan::~CElectFan()
{
	CElectFan::Release();
}

bool CElectFan::Init()
{
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	RefreshLua();
	m_autoAimMask = 0;
	m_update = true;
	return true;
}

bool CElectFan::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_bFaceRight = m_bInitFaceRight = (m_params[FLAGS] & 1) != 0;
	// The record holds whole degrees: 90 becomes about 1.5708 radians.
	m_fWindAngle = static_cast<float>(record[ELECT_FAN_ANGLE]) * kDegToRad;
	m_fWindSpeed = static_cast<float>(record[ELECT_FAN_SPEED]);
	m_fWindRange = static_cast<float>(record[ELECT_FAN_RANGE]);
	// Just the value 1 counts as running; a slot of -1 or 2 gives a still fan.
	m_bRunning = record[ELECT_FAN_RUN] == 1;
	m_bSmall = record[ELECT_FAN_SMALL] == 1;
	m_angle = m_fWindAngle;
	return CElectFan::Init();
}

bool CElectFan::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	for (AnimObject2D*& particle : m_aWindParticles)
	{
		// Existing particles are reused if the resources are loaded again. When a load fails,
		// those already made stay in the array for Release to delete.
		if (!particle)
			particle = new AnimObject2D();
		if (!particle->Load(kParticleSprite, true))
			return false;
		particle->m_visible = true;
		particle->m_update = true;
	}
	return true;
}

bool CElectFan::Release()
{
	for (AnimObject2D*& particle : m_aWindParticles)
	{
		delete particle;
		// Nulling the slot lets Release run again, as it does from the destructor, and tells
		// LoadRes to allocate anew.
		particle = nullptr;
	}
	return CActor::Release();
}

void CElectFan::Reset()
{
	const int hp = m_HP;
	const ACTOR_FLAG flags = m_flags;
	const bool disabled = m_bDisabled;
	CActor::Reset();
	m_HP = hp;
	m_flags = flags;
	m_bDisabled = disabled;
}

void CElectFan::InitActorColBox()
{
	const irr::core::rect<irr::s32> box = GetActorColBox();
	const int w = box.LowerRightCorner.X - box.UpperLeftCorner.X;
	// An eighth of the width is cut from each side: a box from -40 to 40 gives a zone from -30 to
	// 30.
	m_zoneL = box.UpperLeftCorner.X + w / 8;
	m_zoneR = box.LowerRightCorner.X - w / 8;
	m_zoneTop = box.UpperLeftCorner.Y;
	// With the top at -60, a range of 400 puts the far edge at -460. A range below 1 falls back to
	// one box height above the top: with the bottom at 20, that is 2 * -60 - 20 = -140.
	m_zoneZ = m_fWindRange >= 1.0f ? m_zoneTop - static_cast<int>(m_fWindRange) : 2 * m_zoneTop - box.LowerRightCorner.Y;
	if (!m_pShapeDef)
		m_pShapeDef = new ActorShapeDef();
	m_pShapeDef->m_vertexCount = 4;
	m_pShapeDef->m_vertices[0].set(static_cast<float>(m_zoneL), static_cast<float>(m_zoneZ));
	m_pShapeDef->m_vertices[1].set(static_cast<float>(m_zoneR), static_cast<float>(m_zoneZ));
	m_pShapeDef->m_vertices[2].set(static_cast<float>(m_zoneR), static_cast<float>(m_zoneTop));
	m_pShapeDef->m_vertices[3].set(static_cast<float>(m_zoneL), static_cast<float>(m_zoneTop));
	// A zone without area (a fan sprite without a box) is no polygon: the default circle stands.
	if (m_zoneR <= m_zoneL || m_zoneTop <= m_zoneZ)
		m_pShapeDef->m_vertexCount = 0;
	m_pShapeDef->m_density = 1.0f;
	m_angle = m_fWindAngle;
}

irr::core::rect<float> CElectFan::WindZone() const
{
	return irr::core::rect<float>(static_cast<float>(m_zoneL - ZONE_MARGIN), static_cast<float>(m_zoneZ - ZONE_MARGIN),
		static_cast<float>(m_zoneR + ZONE_MARGIN), static_cast<float>(m_zoneTop + ZONE_MARGIN));
}

bool CElectFan::IsInWind(float x, float y) const
{
	// Back into the fan's frame: turned by minus the wind angle about the fan.
	const float c = std::cos(m_fWindAngle), s = std::sin(m_fWindAngle);
	// A fan turned by 90 degrees has c = 0 and s = 1, so a point 200 px to its right gives lx = 0
	// and ly = -200: straight above the fan in its own frame, where the zone was measured.
	const float dx = x - m_posX, dy = y - m_posY;
	const float lx = c * dx + s * dy, ly = -s * dx + c * dy;
	const irr::core::rect<float> zone = WindZone();
	return lx >= zone.UpperLeftCorner.X && lx <= zone.LowerRightCorner.X && ly >= zone.UpperLeftCorner.Y &&
		ly <= zone.LowerRightCorner.Y;
}

void CElectFan::Activate()
{
	// The base activation; the look it starts is replaced by the still or running one at once.
	CActor::Activate();
	if (m_bRunning)
		RunFan();
	else
		StopFan();
	// An existing shape is kept, so activating again does not measure the zone anew.
	if (!m_pShapeDef)
		InitActorColBox();
	ChangeState(CActorInitState::GetSingletonPtr());
}

void CElectFan::RunFan()
{
	SetAnimation(m_bSmall ? ANIM_SMALL_RUN : ANIM_LARGE_RUN, -1, true);
	m_vParticleOrigin = m_initPos;
	for (int i = 0; i < PARTICLES; ++i)
	{
		AnimObject2D* particle = m_aWindParticles[i];
		// Spaces the particles evenly along the stream: a range of 300 puts them at 0, 10, 20 and
		// so on up to 290.
		m_afParticleDist[i] = static_cast<float>(i) * m_fWindRange / PARTICLES;
		if (!particle)
			continue;
		particle->SetAnimation(ANIM_PARTICLE, -1, true);
		particle->m_update = true;
		// Staggers the animations by 100 per particle so that they do not play in step.
		particle->SetAnimationTime(100.0f * static_cast<float>(i));
	}
	m_bRunning = true;
}

void CElectFan::StopFan()
{
	SetAnimation(m_bSmall ? ANIM_SMALL_STILL : ANIM_LARGE_STILL, -1, true);
	// The particles keep their last places; Update and Draw skip them while this is false, and
	// RunFan spaces them afresh.
	m_bRunning = false;
}

void CElectFan::ActivateByTrigger()
{
	// No method of the class clears this flag, so the first trigger decides the state for good,
	// whether it starts a still fan or stops a running one.
	if (m_bTriggered)
		return;
	if (m_bRunning)
		StopFan();
	else
		RunFan();
	m_bTriggered = true;
	level_trace("level: fan %d switched %s\n", m_ID, m_bRunning ? "on" : "off");
}

// Neither test looks at the disabled flag: a wreck stays in view while it is seen, and one that
// comes back into view, or is seen again after a restart, shows its still or running look
// (without wind, for it stays disabled).
bool CElectFan::CheckActivate(float camX, float camY)
{
	return m_bRunning || (!m_bActive && CheckStartInView(camX, camY));
}

bool CElectFan::CheckInActivate(float camX, float camY)
{
	return !m_bRunning && CheckOutOfView(camX, camY);
}

void CElectFan::Update()
{
	if (!m_bActive)
		return;
	ElectricTurn::TurnAbout(*this, m_fWindAngle, m_posX, m_posY);
	// Only the first attacker entry is examined, and a fan already disabled ignores hits.
	if (HasAttacker() && !m_bDisabled)
	{
		CActor* attacker = GetAttackerInfo(0).m_pAttacker;
		if (attacker && attacker->GetType() == CBombCapacitor::TAG)
		{
			m_HP = 0;
			level_trace("level: fan %d destroyed\n", m_ID);
			SetAnimation(m_bSmall ? ANIM_SMALL_DESTROYED : ANIM_LARGE_DESTROYED, 1, true);
			if (CEffect* die = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
				die->Play(m_posX, m_posY, 0.0f, 0);
		}
	}
	// Disabling waits for the destroyed animation to end, so a fan hit while running still blows
	// during it.
	if (IsDead() && HasEnded())
		m_bDisabled = true;
	// Decided once, so the messages and the particles of one frame agree although CActor::Update
	// runs between them.
	const bool blowing = m_bRunning && !m_bDisabled;
	if (blowing)
	{
		RunningLevel* level = ActorFamily::Level();
		// Without a level the count is 0, which keeps the loop from using the null pointer.
		const int alive = level ? level->GetMainPlayerAliveCount() : 0;
		for (int i = 0; i < alive; ++i)
		{
			CWormBase* hero = level->GetMainPlayerAlive(i);
			if (!hero)
				continue;
			const irr::core::rect<irr::s32> box = hero->GetActorColBoxInWorld();
			const irr::core::position2d<irr::s32> c = box.getCenter();
			if (!IsInWind(static_cast<float>(c.X), static_cast<float>(c.Y)))
				continue;
			// The hero's blown handling reads the stream's angle and strength from the message.
			MZ_MESSAGE_PACK pack(TAG, -1, MZ_MESSAGE_PACK::FloatWord(m_fWindAngle), MZ_MESSAGE_PACK::FloatWord(m_fWindSpeed),
				this);
			hero->ReceiveMsg(pack);
		}
	}
	CActor::Update();
	if (!blowing)
		return;
	const float dt = static_cast<float>(GameClockStep());
	const float step = dt * PARTICLE_SPEED;
	for (int i = 0; i < PARTICLES; ++i)
	{
		AnimObject2D* particle = m_aWindParticles[i];
		// With a range of 300, a distance of 295 and a step of 9.9, the sum 304.9 wraps to 4.9.
		// The loop also copes with a step longer than the range; the test for a positive range is
		// needed because it would otherwise never end.
		float d = m_afParticleDist[i] + step;
		if (m_fWindRange > 0.0f)
			while (d > m_fWindRange)
				d -= m_fWindRange;
		m_afParticleDist[i] = d;
		if (!particle)
			continue;
		const float c = std::cos(m_fWindAngle), s = std::sin(m_fWindAngle);
		// The stream starts 200 px above the origin in the fan's frame. At 90 degrees and d = 10,
		// the offset (0, -210) turns into (210, 0).
		const float ox = 0.0f, oy = -(200.0f + d);
		particle->SetPosition(m_vParticleOrigin.X + c * ox - s * oy, m_vParticleOrigin.Y + s * ox + c * oy, 0.0f);
		// Must follow SetPosition, because the particle's new position is the pivot.
		ElectricTurn::TurnAbout(*particle, m_fWindAngle, particle->m_posX, particle->m_posY);
		particle->Update(dt);
	}
}

void CElectFan::Draw()
{
	CActor::Draw();
	// A fan without a range shows no stream (its fading would divide by zero). With a range below
	// zero the particles never wrap: the faint ones grow opaque and all fly on.
	if (!m_bActive || !m_bRunning || m_bDisabled || m_fWindRange == 0.0f)
		return;
	for (int i = 0; i < PARTICLES; ++i)
		if (AnimObject2D* particle = m_aWindParticles[i])
		{
			// Opaque at the start, clear at the far end: 75 px into a range of 300 gives 0.75.
			particle->GetRenderFX().m_alpha = 1.0f - m_afParticleDist[i] / m_fWindRange;
			particle->Draw();
		}
}
