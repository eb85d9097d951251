/*
 * Builds two motionless props whose polygons reach the physics through the actor's shape
 * definition. Each record-based Init loads the base record first, then calls the plain Init, which
 * puts the prop at rest. InitActorColBox decides whether a polygon can be built and otherwise
 * leaves the shape to CActor.
 */
#include "CLucencyWall.h"

namespace
{

void SetSensorPolygon(CActor* actor, const irr::core::vector2d<float>* corners, int count, irr::u16 category)
{
	// The definition is allocated once and then reset to defaults, so a rebuild carries nothing
	// over from the former shape.
	if (!actor->m_pShapeDef)
		actor->m_pShapeDef = new ActorShapeDef();
	*actor->m_pShapeDef = ActorShapeDef();
	actor->m_pShapeDef->m_vertexCount = count;
	for (int i = 0; i < count; ++i)
		actor->m_pShapeDef->m_vertices[i] = corners[i];
	actor->m_pShapeDef->m_categoryBits = category;
}

} // namespace

CLucencyWall::CLucencyWall() : m_fWidth(0.0f), m_fHeight(0.0f)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
}

bool CLucencyWall::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	m_fWidth = static_cast<float>(m_params[LUCENCYWALL_WIDTH]);
	m_fHeight = static_cast<float>(m_params[LUCENCYWALL_HEIGHT]);
	Init();
	return loaded;
}

bool CLucencyWall::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_update = true;
	return true;
}

void CLucencyWall::InitActorColBox()
{
	if (!HasCollision())
	{
		CActor::InitActorColBox();
		return;
	}
	const float w = m_fWidth / 2.0f;
	const float h = m_fHeight / 2.0f;
	const irr::core::vector2d<float> corners[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
	SetSensorPolygon(this, corners, 4, CATEGORY);
}

CSlidePlatform::CSlidePlatform() : m_bHasShape(false)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(0);
}

bool CSlidePlatform::Init(const short* record)
{
	const bool loaded = CActor::Init(record);
	Init();
	const bool shown = m_params[SLIDE_PLATFORM_ACTIVATE] != 0;
	m_update = shown;
	m_visible = shown;
	m_bDisabled = !shown;
	return loaded;
}

bool CSlidePlatform::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_autoAimMask = 0;
	SetAnimation(0, 1, true);
	return true;
}

void CSlidePlatform::Reset()
{
	m_bLinePhysics = false;
	m_bFaceRight = false;
	m_pBoundActor = nullptr;
	m_bReappear = true;
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
}

void CSlidePlatform::Reveal()
{
	// m_update doubles as the mark of a platform already shown, so repeated calls from
	// CMaggot::Destroy change nothing.
	if (m_update)
		return;
	m_update = true;
	m_visible = true;
	m_bDisabled = false;
}

void CSlidePlatform::Pentagon(const irr::core::rect<irr::s32>& box, irr::core::vector2d<float>* corners)
{
	const int L = box.UpperLeftCorner.X, T = box.UpperLeftCorner.Y;
	const int R = box.LowerRightCorner.X, B = box.LowerRightCorner.Y;
	const int w = R - L;
	// The divisions drop fractions. A box from (0, 0) to (80, 80) gives w 80, t 10 and h 70, hence
	// the corners (0, 27), (40, 5), (80, 27), (60, 80) and (20, 80).
	const int t = T + (B - T) / 8;
	const int h = B - t;
	corners[0].set(static_cast<float>(L), static_cast<float>(t + h / 4));
	corners[1].set(static_cast<float>(L + w / 2), static_cast<float>(t - h / 14));
	corners[2].set(static_cast<float>(R), static_cast<float>(t + h / 4));
	corners[3].set(static_cast<float>(R - w / 4), static_cast<float>(B));
	corners[4].set(static_cast<float>(L + w / 4), static_cast<float>(B));
}

void CSlidePlatform::InitActorColBox()
{
	irr::core::vector2d<float> corners[5];
	Pentagon(GetActorColBox(), corners);
	// The cross products of neighbouring corners add up to twice the signed area; an 80 by 80 box
	// gives 8120. The limit of 8 therefore means 4 square pixels, and testing both signs makes the
	// direction of the corners irrelevant.
	float twiceArea = 0.0f;
	for (int i = 0; i < 5; ++i)
		twiceArea += corners[i].X * corners[(i + 1) % 5].Y - corners[(i + 1) % 5].X * corners[i].Y;
	// A frame box too small for a pentagon with area would make the physics library fail: such a
	// platform has no shape.
	m_bHasShape = twiceArea >= 8.0f || twiceArea <= -8.0f;
	if (m_bHasShape)
		SetSensorPolygon(this, corners, 5, CATEGORY);
	else
		CActor::InitActorColBox();
}
