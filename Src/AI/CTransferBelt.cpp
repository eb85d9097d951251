/*
 * Builds a conveyor, flat or inclined, from a level record and gives it a picture, an outline and
 * physics shapes. Init with the record makes the scene node and takes the outline from its
 * vertices; the view tests and CreatePhysics then depend on that outline, so the record has to be
 * loaded first. The inclined form also has a stair state, which selects its picture and speed and
 * decides whether CreatePhysics builds a moving belt or a slide.
 */
#include "CTransferBelt.h"

#include "ActorRecord.h"
#include "ASprite.h"
#include "CConveyBeltSceneNode.h"
#include "Root.h"

#include "ISceneManager.h"
#include "ITexture.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace
{

bool InView(const irr::core::rect<irr::s32>& box, const irr::core::rect<float>& view)
{
	// Edges count as inside, so a box that just touches the view is in it.
	return box.LowerRightCorner.X >= view.UpperLeftCorner.X && box.UpperLeftCorner.X <= view.LowerRightCorner.X &&
		box.LowerRightCorner.Y >= view.UpperLeftCorner.Y && box.UpperLeftCorner.Y <= view.LowerRightCorner.Y;
}

void AddPolygon(b2Body* body, const b2Vec2* points, int count, irr::u16 category, ShapeProperties* props, b2Fixture** out)
{
	b2PolygonShape polygon;
	polygon.Set(points, count);
	b2FixtureDef fixture;
	fixture.shape = &polygon;
	fixture.density = 1.0f;
	// Not a sensor: the physics library gives sensors no contact points, and the hero reads the
	// belt's speed from its contacts (the contact listener keeps it from pushing anything).
	fixture.isSensor = false;
	fixture.filter.categoryBits = category;
	fixture.userData.pointer = reinterpret_cast<uintptr_t>(props);
	b2Fixture* made = body->CreateFixture(&fixture);
	if (out)
		*out = made;
}

// The physics library asserts on polygons without area: such a shape is left out.
bool HasArea(const b2Vec2* points, int count)
{
	// Sums the cross products of neighbouring corners, which gives twice the signed area; either
	// winding passes. A 10 by 2 rectangle gives 40 or -40 and is kept, a 0.5 by 0.5 one gives 0.5
	// and is left out.
	float twice = 0.0f;
	for (int i = 0; i < count; ++i)
		twice += points[i].x * points[(i + 1) % count].y - points[(i + 1) % count].x * points[i].y;
	return twice > 1.0f || twice < -1.0f;
}

} // namespace

CTransferBelt::CTransferBelt()
	: m_pTimer(nullptr), m_pBeltNode(nullptr), m_fSpeed(DEFAULT_SPEED), m_bSloped(true), m_fSlope(0.0f), m_rcBelt{},
	  m_nBeltType(FORM_FLAT), m_eStairState(STAIR_STOPPED), m_nSegmentLength(0)
{
	CTransferBelt::Init();
}

CTransferBelt::~CTransferBelt()
{
	CTransferBelt::Release();
}

bool CTransferBelt::Init()
{
	m_update = true;
	Root* root = Singleton<Root>::msSingleton;
	m_pTimer = root ? root->GetGameClock() : nullptr;
	m_autoAimMask = 0;
	return true;
}

bool CTransferBelt::Release()
{
	if (m_pBeltNode)
		m_pBeltNode->remove();
	m_pBeltNode = nullptr;
	return true;
}

int CTransferBelt::NormalForm(short value)
{
	return static_cast<irr::u16>(value) == FORM_INCLINED ? FORM_INCLINED : FORM_FLAT;
}

float CTransferBelt::NormalSpeed(short value)
{
	// -1 stands for the default, so a record cannot ask for a speed of exactly -1; other negative
	// values run the belt the opposite way.
	return value == -1 ? static_cast<float>(DEFAULT_SPEED) : static_cast<float>(value);
}

int CTransferBelt::NormalLength(short value)
{
	return value < 0 ? 1 : value;
}

int CTransferBelt::SegmentCount(int length, int h)
{
	// Rounds up, so the strip covers at least the asked length: with h = 32, length 96 gives 95 /
	// 32 + 1 = 3 and length 100 gives 99 / 32 + 1 = 4.
	return h < 1 ? 0 : (length - 1) / h + 1;
}

int CTransferBelt::TeethCount(float width, int seg)
{
	// Rounds to the nearest count, so a small float error in the width does not lose a tooth:
	// 95.99 / 32 + 0.5 still gives 3.
	return seg < 1 ? 0 : static_cast<int>(width / static_cast<float>(seg) + 0.5f);
}

irr::video::ITexture* CTransferBelt::Image(int index) const
{
	const ASpritePtr sprite = GetASpritePtr();
	return sprite && index < sprite->GetNumberOfImages() ? sprite->GetTex(index) : nullptr;
}

bool CTransferBelt::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_nBeltType = NormalForm(record[TRANSFER_BELT_TYPE]);
	m_fSpeed = NormalSpeed(record[TRANSFER_BELT_SPEED]);
	m_bInitFaceRight = m_fSpeed > 0.0f;
	m_bFaceRight = m_bInitFaceRight;
	const int length = NormalLength(record[TRANSFER_BELT_LENGTH]);
	int image = 0;
	if (m_nBeltType == FORM_INCLINED)
	{
		m_bSloped = true;
		m_fSlope = -1.0f;
		image = m_eStairState != STAIR_RUNNING ? 2 : 1;
	}
	else
	{
		m_bSloped = false;
		m_fSlope = 0.0f;
	}
	// The strip's width and segment length: module 0 for the flat belt (turned), the picture for
	// the inclined one.
	int w = 0, h = 0;
	const ASpritePtr sprite = GetASpritePtr();
	if (m_nBeltType == FORM_FLAT)
	{
		if (sprite && sprite->GetNumberOfModules() > 0)
		{
			w = sprite->GetModule(0).sizeY;
			h = sprite->GetModule(0).sizeX;
		}
	}
	else if (irr::video::ITexture* texture = Image(image))
	{
		w = texture->getOriginalSize().Width;
		h = texture->getOriginalSize().Height;
	}
	m_nSegmentLength = h;
	// A sprite without a usable module or picture gives no segment length: the belt has no
	// strip instead of dividing by zero.
	const int n = SegmentCount(length, h);
	BeltProperty_t property = {n, 0, m_fSlope, m_fSlope, 0.0f, static_cast<float>(w), static_cast<float>(h)};
	Root* root = Singleton<Root>::msSingleton;
	irr::scene::ISceneManager* smgr = root ? root->GetSceneManager() : nullptr;
	// Without a scene manager the belt still loads, but it has no node, and Draw and CreatePhysics
	// then do nothing.
	if (!smgr)
		return true;
	m_pBeltNode = new CConveyBeltSceneNode(
		smgr->getRootSceneNode(), smgr, -1, m_pTimer, &property, irr::core::position2d<irr::s32>(0, 0), 0);
	// The parent node holds its own reference, so the one from new is given up here; remove() in
	// Release later detaches the node.
	m_pBeltNode->drop();
	m_pBeltNode->SetSpeed(m_nBeltType == FORM_INCLINED && m_eStairState != STAIR_RUNNING ? 0.0f : m_fSpeed);
	// With slope -1 the inclined node starts h * n to the right of the record's position, for
	// example 4 segments of 32 shift it by 128. Slope 0 leaves the flat belt in place.
	m_pBeltNode->setPosition(
		irr::core::vector3df(m_initPos.X - m_fSlope * static_cast<float>(h * n), m_initPos.Y, 0.0f), m_bSloped);
	if (m_nBeltType == FORM_FLAT)
		m_pBeltNode->SetAnimation(this);
	else
		m_pBeltNode->SetTexture(Image(image));
	// The outline is kept as left, top, right, bottom. The scene's y axis points up and the
	// level's down, hence the negated Y; the minimum of the negated values is the top.
	const irr::video::S3DVertex* v = m_pBeltNode->GetShapeVertices();
	m_rcBelt[0] = m_rcBelt[2] = v[0].Pos.X;
	m_rcBelt[1] = m_rcBelt[3] = -v[0].Pos.Y;
	for (int i = 1; i < 4; ++i)
	{
		m_rcBelt[0] = std::min(m_rcBelt[0], v[i].Pos.X);
		m_rcBelt[2] = std::max(m_rcBelt[2], v[i].Pos.X);
		m_rcBelt[1] = std::min(m_rcBelt[1], -v[i].Pos.Y);
		m_rcBelt[3] = std::max(m_rcBelt[3], -v[i].Pos.Y);
	}
	return true;
}

void CTransferBelt::Activate()
{
	CActor::Activate();
}

void CTransferBelt::Draw()
{
	if (m_pBeltNode)
		m_pBeltNode->render(nullptr);
}

irr::core::rect<irr::s32> CTransferBelt::OutlineRect() const
{
	return irr::core::rect<irr::s32>(static_cast<irr::s32>(m_rcBelt[0]), static_cast<irr::s32>(m_rcBelt[1]),
		static_cast<irr::s32>(m_rcBelt[2]), static_cast<irr::s32>(m_rcBelt[3]));
}

bool CTransferBelt::CheckActivate(float camX, float camY)
{
	if (m_bActive || m_bDisabled)
		return false;
	const irr::core::rect<float> view = GetGrownView(camX, camY, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
	// A belt in view wakes only if m_bReappear is set, and being seen out of view sets it. One
	// whose flag is clear must therefore leave the grown view once before it can wake.
	if (InView(OutlineRect(), view))
		return m_bReappear;
	m_bReappear = true;
	return false;
}

bool CTransferBelt::CheckInActivate(float camX, float camY)
{
	if (m_bDisabled)
		return true;
	// A flat belt stays awake wherever the camera goes, until it is disabled; only the inclined
	// one sleeps out of view.
	if (m_nBeltType == FORM_FLAT)
		return false;
	const irr::core::rect<float> view = GetGrownView(camX, camY, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT,
		ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
	return !InView(OutlineRect(), view);
}

irr::core::vector2d<float> CTransferBelt::GetTransferVelocity() const
{
	if (m_nBeltType == FORM_FLAT)
		return irr::core::vector2d<float>(m_fSpeed, 0.0f);
	if (m_eStairState != STAIR_RUNNING)
		return irr::core::vector2d<float>(0.0f, 0.0f);
	// With slope -1 both parts equal the speed: 60 gives (60, 60).
	return irr::core::vector2d<float>(-m_fSpeed * m_fSlope, m_fSpeed);
}

void CTransferBelt::SetStairState(int state)
{
	// An unchanged state returns early, so the picture and speed are not set again. Without a node
	// the new state is still recorded for GetTransferVelocity and CreatePhysics.
	if (state == m_eStairState)
		return;
	if (m_pBeltNode)
	{
		if (state == STAIR_STOPPED)
		{
			m_pBeltNode->SetTexture(Image(2));
			m_pBeltNode->SetSpeed(0.0f);
		}
		else
		{
			m_pBeltNode->SetTexture(Image(1));
			m_pBeltNode->SetSpeed(m_fSpeed);
		}
	}
	m_eStairState = state;
}

void CTransferBelt::CreatePhysics(b2World* world)
{
	if (!world || !m_pBeltNode)
		return;
	const float left = m_rcBelt[0], top = m_rcBelt[1];
	if (!m_pBody)
	{
		b2BodyDef bodyDef;
		bodyDef.type = b2_dynamicBody;
		bodyDef.fixedRotation = true;
		bodyDef.bullet = true;
		bodyDef.linearDamping = 0.0f;
		bodyDef.position.Set((m_rcBelt[0] + m_rcBelt[2]) / 2.0f, (m_rcBelt[1] + m_rcBelt[3]) / 2.0f);
		m_pBody = world->CreateBody(&bodyDef);
	}
	const irr::video::S3DVertex* v = m_pBeltNode->GetShapeVertices();
	b2Vec2 p[4];
	for (int i = 0; i < 4; ++i)
		p[i].Set(v[i].Pos.X - left, -v[i].Pos.Y - top);
	const bool inclined = m_nBeltType == FORM_INCLINED;
	// The node lists its vertices in a different order for each form; this puts the corners in
	// sequence around the outline, as the area sum and the tooth measures below expect.
	b2Vec2 q[4] = {p[0], inclined ? p[1] : p[2], p[3], inclined ? p[2] : p[1]};
	m_shapeProps = ShapeProperties();
	m_shapeProps.m_pActor = this;
	m_shapeProps.m_dirMask = 0;
	// The contact properties carry only the horizontal part of the belt's velocity.
	m_shapeProps.m_damage = static_cast<irr::s16>(GetTransferVelocity().X);
	const bool stopped = inclined && m_eStairState != STAIR_RUNNING;
	const bool area = HasArea(q, 4);
	if (!stopped && area)
		AddPolygon(m_pBody, q, 4, CATEGORY_CONVEYOR, &m_shapeProps, &m_pShape);
	if (inclined)
	{
		b2Vec2 r[4] = {q[0], q[1], q[2], q[3]};
		// The ground under an inclined belt reaches further left and is cut to about a third on
		// the right: q[1].x = 300 gives r[1].x = 90.
		r[0].x -= 90.0f;
		r[0].y -= 10.0f;
		r[1].Set(q[1].x / 3.0f - 10.0f, q[1].y - 10.0f);
		r[2].x = q[3].x + (q[2].x - q[3].x) / 3.0f;
		r[3].x -= 80.0f;
		if (HasArea(r, 4))
		{
			if (stopped)
			{
				// The properties can be overwritten here because a stopped belt made no conveyor
				// fixture that points to them. A running belt gets both shapes, and its ground
				// carries no properties, so m_pShape stays the conveyor.
				m_shapeProps.m_dirMask = 2;
				m_shapeProps.m_damage = 3000;
				AddPolygon(m_pBody, r, 4, CATEGORY_FAST_SLIDE, &m_shapeProps, &m_pShape);
			}
			else
				AddPolygon(m_pBody, r, 4, CATEGORY_GROUND, nullptr, nullptr);
		}
	}
	else if (area)
	{
		// With q[0] at y = 0 and q[3] and q[2] at y = 40, toothTop is 40 - 40 * 0.25 = 30, the
		// peak lies at 30 - (40 - 30) = 20 and the sides run down to 90.
		const float toothTop = q[3].y + (q[0].y - q[3].y) * 0.25f, bottom = q[2].y;
		const int seg = m_nSegmentLength;
		const int count = TeethCount(m_rcBelt[2] - m_rcBelt[0], seg);
		// The peak leans with the facing: in a segment of 30 it sits at 10 when facing right and
		// at 20 otherwise. Tooth 2 then spans 60 to 90 with its peak at 70 or 80.
		const float peak = q[0].x + static_cast<float>(seg) * (m_bFaceRight ? 1.0f / 3.0f : 2.0f / 3.0f);
		for (int i = 0; i < count; ++i)
		{
			const float x0 = q[0].x + static_cast<float>(i * seg), x1 = x0 + static_cast<float>(seg);
			const b2Vec2 tooth[5] = {{x0, toothTop}, {peak + static_cast<float>(i * seg), toothTop - (bottom - toothTop)},
				{x1, toothTop}, {x1, bottom + 50.0f}, {x0, bottom + 50.0f}};
			if (HasArea(tooth, 5))
				AddPolygon(m_pBody, tooth, 5, CATEGORY_GROUND, nullptr, nullptr);
		}
	}
	// The mass is worked out once all fixtures are attached, so it covers every shape added above.
	m_pBody->ResetMassData();
	m_pBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}
