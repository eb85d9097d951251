/*
 * Moves and paints the backdrop of the space race: slowly turning clouds and twinkling stars that
 * slide along one fixed diagonal. Each Update turns a hero's speed into a drift and applies it to
 * that player's own position; Draw then picks the position of the player whose view is being
 * painted. Spin, scale and twinkle are shared by both views. Outside a space-race level both steps
 * return at once.
 */
#include "CSpaceBackdrop.h"

#include "ActorFamily.h"
#include "CFlyWorm.h"
#include "CSpaceObject.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Math.h"
#include "RunningLevel.h"

#include <cmath>

namespace
{

const double kPi = 3.14159265358979323846;
const float kStarChangeSpeed = 4.0f; // size divisor units per second
const float kStarLargeTime = 800.0f; // ms at full size

bool InSpaceRace()
{
	return Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE;
}

// Follows the tuned camera range: the default 20000 gives a z of -2000000.
float BackdropDepth()
{
	return -100.0f * SpaceCfg::SPACE_CAMERA_MAX_DISTANCE;
}

// The result indexes the two-element m_avPos, so a viewport player outside 0..1, or a missing
// level, becomes 0.
int ViewPlayer()
{
	RunningLevel* level = ActorFamily::Level();
	const int v = level ? level->m_viewportPlayer : 0;
	return v < 0 || v > 1 ? 0 : v;
}

// Kept at 1 or 2: it bounds the loops over m_avPos and divides the cloud's scale, so 0 must not
// get through.
int Players()
{
	const int n = ActorFamily::MainPlayerCount();
	return n < 1 ? 1 : (n > 2 ? 2 : n);
}

// Moves a position by the drift of player i's hero; answers the distance moved.
float Drift(irr::core::vector3df& pos, int player, float t)
{
	// A missing hero counts as speed 0 and leaves the position where it is. The step is split
	// along a 30 degree line, about 0.87 d in x and 0.5 d in y.
	CFlyWorm* hero = SpaceHero(player);
	const float d = SpaceBackdropDrift(hero ? hero->m_fSpeed : 0.0f, t);
	pos.X = static_cast<float>(pos.X + d * std::cos(kPi / 6.0));
	pos.Y = static_cast<float>(pos.Y + d * std::sin(kPi / 6.0));
	return d;
}

} // namespace

// Forward speed is negative, so the sign flip makes the drift positive: -3000 over 0.1 s gives
// about 1.47 units.
float SpaceBackdropDrift(float speed, float t)
{
	return 2.0f * -speed * t * 1720.0f / 700000.0f;
}

CSpaceCloud::Kind CSpaceCloud::KindOf(int classId)
{
	const float W = static_cast<float>(SCREEN_WIDTH), H = static_cast<float>(SCREEN_HEIGHT);
	const int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
	const irr::core::vector3df X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1), minusY(0, -1, 0);
	// The braces follow the field order of Kind. A class other than 41 or 134 gets the default
	// entry.
	switch (classId)
	{
	case 41:
		return {static_cast<float>((w - 4 * w) / 4), static_cast<float>(-(h / 4)), 0.05f, 1.0f, 2, {30.0f, 30.0f, 0.0f},
			{X, Y, Z}, static_cast<float>(w / 4), static_cast<float>(3 * h / 4), static_cast<float>((w - 4 * w) / 4),
			static_cast<float>(-(h / 4)), 16};
	case 134:
		return {static_cast<float>(-(w / 4)), static_cast<float>(-(h / 2)), 0.05f, 1.0f, 2, {30.0f, 30.0f, 0.0f},
			{X, minusY, Z}, W, H, static_cast<float>(-(w / 4)), static_cast<float>(-(h / 2)), 17};
	default:
		return {static_cast<float>(w / 4), static_cast<float>(h / 4), 0.1f, -1.0f, 3, {-40.0f, 70.0f, 30.0f}, {Y, Z, X},
			static_cast<float>(3 * w / 4), static_cast<float>(3 * h / 4), static_cast<float>(-(w / 4)),
			static_cast<float>(-(h / 4)), 15};
	}
}

CSpaceCloud::CSpaceCloud(int classId) : m_kind(KindOf(classId)), m_fSpin(0.0f), m_fScaleX(0.0f), m_fScaleY(0.0f)
{
	m_update = true;
	m_type = 0;
}

void CSpaceCloud::Activate()
{
	CActor::Activate();
	m_kind = KindOf(m_classID);
	SetPosition(m_kind.startX, m_kind.startY, BackdropDepth());
	m_avPos[0] = m_avPos[1] = irr::core::vector3df(m_kind.startX, m_kind.startY, 0.0f);
}

void CSpaceCloud::Reset()
{
	m_fSpin = 0.0f;
	m_fScaleX = m_fScaleY = 0.0f;
	CActor::Reset();
}

void CSpaceCloud::Update()
{
	if (!InSpaceRace())
		return;
	m_visible = true;
	const float t = static_cast<float>(GameClockStep()) / 1000.0f;
	// A spin of 0.05 is 3 degrees a second, a full turn in two minutes.
	m_fSpin += t * m_kind.spin * 60.0f;
	if (m_fSpin >= 360.0f)
		m_fSpin = 0.0f;
	m_qRotation.fromAngleAxis(m_fSpin * static_cast<float>(kPi) / 180.0f, irr::core::vector3df(0.0f, 0.0f, m_kind.axisZ));
	// The rotation was just rebuilt from the spin angle, so the fixed tilts are applied once per
	// frame and do not pile up.
	for (int k = 0; k < m_kind.tilts; ++k)
	{
		irr::core::quaternion tilt;
		tilt.fromAngleAxis(m_kind.tiltDegrees[k] * static_cast<float>(kPi) / 180.0f, m_kind.tiltAxes[k]);
		m_qRotation *= tilt;
	}
	for (int i = 0; i < Players(); ++i)
	{
		irr::core::vector3df& pos = m_avPos[i];
		const float d = Drift(pos, i, t);
		// Both coordinates must be past their limits. The scale drops to zero with the jump, so
		// the cloud grows again from nothing.
		if (pos.X > 2.0f * m_kind.wrapA && pos.Y > 2.0f * m_kind.wrapB)
		{
			pos.X = m_kind.resetX;
			pos.Y = m_kind.resetY;
			m_fScaleX = m_fScaleY = 0.0f;
		}
		pos.Z = 0.0f;
		// Both players' drifts add to one scale, and Draw divides it by the player count, which
		// gives the mean growth.
		m_fScaleX += d / 1000.0f;
		m_fScaleY += d / 1000.0f;
	}
}

void CSpaceCloud::Draw()
{
	if (!InSpaceRace())
		return;
	const float n = static_cast<float>(Players());
	const irr::core::vector3df& pos = m_avPos[ViewPlayer()];
	RenderFX& fx = GetRenderFX();
	fx.SetScale(m_fScaleX / n, m_fScaleY / n);
	Graphics* g = Graphics::Current();
	if (g)
		g->m_materialMode = Graphics::MATERIAL_MODE_TEXTURE_ONLY;
	SetPosition(pos.X, pos.Y, BackdropDepth());
	fx.SetRotate(m_qRotation);
	// Pivoting on the cloud's own position makes it turn in place.
	fx.m_pivotX = pos.X;
	fx.m_pivotY = pos.Y;
	PaintFrame(m_kind.frame, pos.X, pos.Y, 0);
	if (g)
		g->m_materialMode = Graphics::MATERIAL_MODE_STANDARD;
	fx.SetScale(1.0f, 1.0f);
}

int CSpaceStar::s_activations = 0;

CSpaceStar::CSpaceStar() : m_nAnimOffset(0), m_fSizeDivisor(1.0f), m_bGrowing(false), m_fHoldTime(0.0f)
{
	m_update = true;
	m_type = 0;
}

bool CSpaceStar::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_nAnimOffset = record[CFlyWorm::SLOT_PLAYER_ID] == -1 ? 0 : record[CFlyWorm::SLOT_PLAYER_ID];
	const float x = static_cast<float>(record[POSX]), y = static_cast<float>(record[POSY]);
	m_avPos[0] = m_avPos[1] = irr::core::vector3df(x, y, 0.0f);
	return true;
}

void CSpaceStar::Activate()
{
	CActor::Activate();
	SetAnimation(17 + m_nAnimOffset, -1, true);
	// Each activation starts 40 further into the animation than the last, so stars do not play in
	// step.
	SetAnimationTime(40.0f * static_cast<float>(s_activations));
	++s_activations;
	SetPosition(m_avPos[0].X, m_avPos[0].Y, BackdropDepth());
	m_avPos[1] = m_avPos[0];
	m_avPos[0].Z = m_avPos[1].Z = 0.0f;
	// The divisor starts at 1 to 10 and the hold at 0 to 799 ms, which scatters the twinkling.
	m_fSizeDivisor = static_cast<float>(Math::Rand() % 10 + 1);
	m_bGrowing = false;
	m_fHoldTime = static_cast<float>(Math::Rand() % static_cast<int>(kStarLargeTime));
}

void CSpaceStar::Update()
{
	if (!InSpaceRace())
		return;
	const float t = static_cast<float>(GameClockStep()) / 1000.0f;
	const float halfW = static_cast<float>(SCREEN_WIDTH / 2), halfH = static_cast<float>(SCREEN_HEIGHT / 2);
	for (int i = 0; i < Players(); ++i)
	{
		irr::core::vector3df& pos = m_avPos[i];
		Drift(pos, i, t);
		// Moving back by a whole screen, not to a fixed point, keeps the overshoot and so the
		// spacing between stars.
		if (pos.X > halfW && pos.Y > halfH)
		{
			pos.X -= static_cast<float>(SCREEN_WIDTH);
			pos.Y -= static_cast<float>(SCREEN_HEIGHT);
		}
	}
	// One cycle holds full size for 800 ms, shrinks as the divisor goes from 1 to 10 in 2.25 s,
	// then grows back in 2.25 s without a pause at the smallest size.
	if (m_fHoldTime > 0.0f)
	{
		m_fHoldTime -= 1000.0f * t;
		if (m_fHoldTime < 0.0f)
			m_fHoldTime = 0.0f;
	}
	else if (m_bGrowing)
	{
		m_fSizeDivisor -= kStarChangeSpeed * t;
		if (m_fSizeDivisor <= 1.0f)
		{
			m_fSizeDivisor = 1.0f;
			m_bGrowing = false;
			m_fHoldTime = kStarLargeTime;
		}
	}
	else
	{
		m_fSizeDivisor += kStarChangeSpeed * t;
		if (m_fSizeDivisor >= 10.0f)
		{
			m_fSizeDivisor = 10.0f;
			m_bGrowing = true;
		}
	}
	CActor::Update();
}

void CSpaceStar::Draw()
{
	if (!InSpaceRace())
		return;
	const irr::core::vector3df& pos = m_avPos[ViewPlayer()];
	GetRenderFX().SetScale(1.0f / m_fSizeDivisor, 1.0f / m_fSizeDivisor);
	SetPosition(pos.X, pos.Y, BackdropDepth());
	CActor::Draw();
	GetRenderFX().SetScale(1.0f, 1.0f);
}
