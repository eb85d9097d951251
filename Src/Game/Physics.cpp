/*
 * Uses Box2D to detect overlaps, not to move anything. Actors decide where they are; Update copies
 * their positions into the bodies and steps the world, and the contact listener passes each
 * overlap to the actors' CheckCollision while cancelling the solver's response. The ground comes
 * from a physics file: convex polygons become fixtures on one static body, polylines go to the
 * level's line physics. Bodies can't be created or destroyed during a step, so such requests wait
 * in m_pending until it ends.
 */
#include "Physics.h"

#include "CActor.h"
#include "CLinePhysics.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Root.h"

#include "IFileSystem.h"
#include "IReadFile.h"
#include "IrrlichtDevice.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

// Stays false until Update first steps a world; PreSolve reports nothing before that.
bool g_vaildCallBack = false;

// The fixture's user data holds the address of its ShapeProperties, or 0 when it has none, which
// comes back as null.
ShapeProperties* GetShapeProperties(const b2Fixture* shape)
{
	return shape ? reinterpret_cast<ShapeProperties*>(const_cast<b2Fixture*>(shape)->GetUserData().pointer) : nullptr;
}

irr::u16 GetShapeCategory(const b2Fixture* shape)
{
	return shape ? shape->GetFilterData().categoryBits : 0;
}

namespace
{

// The radius of a shape without the physics library's polygon skin: contact separations are
// measured between the shapes as the level drew them, so touching shapes are at 0.
float CoreRadius(const b2Shape* shape)
{
	return shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
}

irr::core::vector2d<float> ToVector(const b2Vec2& v)
{
	return irr::core::vector2d<float>(v.x, v.y);
}

} // namespace

// Box2D enables a contact again at each update, so it has to be disabled on every call.
void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*)
{
	// Whatever happens here, the solver must never push the shapes apart.
	contact->SetEnabled(false);
	if (!g_vaildCallBack)
		return;
	b2Fixture* a = contact->GetFixtureA();
	b2Fixture* b = contact->GetFixtureB();
	const b2Manifold* manifold = contact->GetManifold();
	b2WorldManifold world;
	world.Initialize(manifold, a->GetBody()->GetTransform(), CoreRadius(a->GetShape()), b->GetBody()->GetTransform(),
		CoreRadius(b->GetShape()));
	for (int i = 0; i < manifold->pointCount; ++i)
	{
		// Only a real overlap counts: shapes that just touch are at 0, and polygons that merely
		// meet within their skin are above it. A contact with two overlapping points is reported
		// twice.
		if (!(world.separations[i] < 0.0f))
			continue;
		ContactPoint point;
		point.shape1 = a;
		point.shape2 = b;
		point.position = ToVector(world.points[i]);
		// The normal runs from shape1 to shape2, and both actors receive the same point, so the
		// owner of shape2 sees a normal pointing towards itself.
		point.normal = ToVector(world.normal);
		point.separation = world.separations[i];
		// An owner may take the other out of the world meanwhile: the properties are read anew.
		if (ShapeProperties* props = GetShapeProperties(a); props && props->m_pActor)
			props->m_pActor->CheckCollision(b, &point);
		if (ShapeProperties* props = GetShapeProperties(b); props && props->m_pActor)
			props->m_pActor->CheckCollision(a, &point);
	}
}

Physics::Physics()
	: m_editState(0), m_selPolygon(-1), m_selVertex(-1), m_selLine(-1), m_selPoint(-1), m_bNotConvex(false), m_drawCount(0),
	  m_fieldCount(0), m_pGroundBody(nullptr), m_propsUsed{}, m_propsSearch(0)
{
	m_pending.reserve(16);
	ResetPropertiesBuffer();
}

Physics::~Physics()
{
	ForgetWorld();
}

// Fails on a short read, so the parser never sees a partly filled buffer. baseName is the file
// name without its extension.
bool Physics::ReadPhysicsFile(const char* fileName, std::vector<unsigned char>& bytes, std::string& baseName)
{
	Root* root = Singleton<Root>::msSingleton;
	irr::io::IFileSystem* fs = root && root->m_device ? root->m_device->getFileSystem() : nullptr;
	if (!fs || !fileName)
		return false;
	irr::io::IReadFile* file = fs->createAndOpenFile(fileName);
	if (!file)
		return false;
	bytes.assign(static_cast<size_t>(std::max<long>(file->getSize(), 0)), 0);
	const irr::s32 read = bytes.empty() ? 0 : file->read(bytes.data(), static_cast<irr::u32>(bytes.size()));
	file->drop();
	if (read < 0 || static_cast<size_t>(read) != bytes.size())
		return false;
	baseName = fs->getFileBasename(fileName, false).c_str();
	return true;
}

// An unreadable file leaves the previous world in place. Once the file is read the old world is
// gone, even if the parser then refuses the data; m_fileName changes only on full success.
bool Physics::Create(const char* fileName)
{
	std::vector<unsigned char> bytes;
	std::string base;
	if (!ReadPhysicsFile(fileName, bytes, base) || !CreateFromData(bytes.data(), static_cast<unsigned long>(bytes.size())))
		return false;
	m_fileName = base;
	return true;
}

// The actors have to be visited before the world is reset, since the reset frees the body list and
// every fixture they point to. The ground body carries no actor and is skipped.
void Physics::ForgetWorld()
{
	if (!m_pWorld)
		return;
	// Actors that still hold a body of this world forget it.
	for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext())
		if (CActor* actor = reinterpret_cast<CActor*>(body->GetUserData().pointer))
		{
			actor->m_pBody = nullptr;
			actor->m_pShape = nullptr;
		}
	m_pWorld.reset();
	m_pGroundBody = nullptr;
	m_groundPolygons.clear();
	m_pending.clear();
}

bool Physics::CreateFromData(const void* data, unsigned long size)
{
	ForgetWorld();
	m_pWorld = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
	// Box2D stops updating contacts between sleeping bodies, so with sleep allowed an overlap of
	// resting actors would no longer be reported.
	m_pWorld->SetAllowSleeping(false);
	m_pWorld->SetContinuousPhysics(false);
	m_pWorld->SetContactListener(&m_listener);
	// Has to precede BuildGround, which attaches fixtures to this body and takes properties from
	// the pool reset here.
	CreateGroundBody();

	PhysicsFileData parsed;
	std::string why;
	if (!ParsePhysicsFile(data, size, parsed, &why))
	{
		debug_printf("Physics file refused: %s\n", why.c_str());
		return false;
	}
	return BuildGround(parsed);
}

bool Physics::BuildGround(const PhysicsFileData& data)
{
	m_fieldCount = data.fieldCount;
	CLinePhysics* lines = Game::GetCurLinePhysics();
	for (const PhysicsFileRecord& record : data.records)
	{
		const int count = record.PointCount();
		if (record.IsPolyline())
		{
			if (!lines)
				continue;
			const int type = record.Field(2) == 0 ? static_cast<int>(LINE_TYPE_4) : record.Field(2);
			Line2DInfo* line = lines->CreateLine(type);
			for (int i = 0; i < count; ++i)
				lines->AddPoint(record.points[2 * i], record.points[2 * i + 1], i, line);
			lines->AddLine(line);
			continue;
		}

		GroundPolygon polygon;
		polygon.count = count;
		polygon.fields = record.fields;
		for (int i = 0; i < count; ++i)
			polygon.vertices[i].Set(record.points[2 * i], record.points[2 * i + 1]);
		bool convex = true;
		// Each vertex in turn is tested with its coordinates cut to whole units, 10.7 as 10, while
		// the others keep their exact values. A polygon that fails any round is still stored, but
		// gets no fixture.
		for (int i = 0; i < count && convex; ++i)
			convex = TestIsContex(count, polygon.vertices, static_cast<int>(polygon.vertices[i].x),
				static_cast<int>(polygon.vertices[i].y), i);
		if (convex)
		{
			ShapeProperties* props = AllocShapeProperties();
			if (!props)
			{
				debug_printf("Physics file has more ground polygons than %d\n", SHAPE_PROPERTIES_COUNT);
				return false;
			}
			// Keeps the low 16 bits of the field, so 65535 is stored as -1.
			props->m_dirMask = static_cast<irr::s16>(static_cast<irr::u16>(record.Field(0)));
			props->m_damage = record.Field(3);
			polygon.fixture = AddGroundFixture(polygon, static_cast<irr::u16>(record.Field(2)), 0xFFFF, props);
		}
		m_groundPolygons.push_back(polygon);
	}
	return true;
}

b2Fixture* Physics::AddGroundFixture(const GroundPolygon& polygon, irr::u16 category, irr::u16 maskBits,
	ShapeProperties* props)
{
	b2PolygonShape shape;
	shape.Set(polygon.vertices, polygon.count);
	b2FixtureDef def;
	def.shape = &shape;
	def.density = 0.0f;
	def.friction = 0.2f;
	def.filter.categoryBits = category;
	def.filter.maskBits = maskBits;
	def.filter.groupIndex = 0;
	def.userData.pointer = reinterpret_cast<uintptr_t>(props);
	return m_pGroundBody->CreateFixture(&def);
}

// The world goes first because its ground fixtures point into the properties pool.
void Physics::Destroy()
{
	ForgetWorld();
	ResetPropertiesBuffer();
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->Release();
}

void Physics::Update()
{
	if (!m_pWorld)
		return;
	// Each body is placed where its actor is. A body already there is left alone: placing it
	// again would change nothing but would still cost a pass over the broad phase.
	for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext())
		if (CActor* actor = reinterpret_cast<CActor*>(body->GetUserData().pointer))
		{
			const irr::core::position2d<float> p = actor->GetPhysicsPos();
			const b2Vec2& at = body->GetPosition();
			if (at.x != p.X || at.y != p.Y || body->GetAngle() != actor->m_angle)
				body->SetTransform(b2Vec2(p.X, p.Y), actor->m_angle);
		}
	g_vaildCallBack = true;
	// The clock step is in milliseconds and Box2D takes seconds: 33 becomes 0.033.
	m_pWorld->Step(static_cast<float>(GameClockStep()) / 1000.0f, 10, 10);
	ApplyPendingBodies();
}

// The world is locked during a step, as when CheckCollision adds an actor. The queue keeps a plain
// pointer, so a waiting actor must live until ApplyPendingBodies has run.
void Physics::AddActor(CActor* actor)
{
	if (!actor || !m_pWorld)
		return;
	if (m_pWorld->IsLocked())
		m_pending.push_back({actor, true});
	else
		actor->CreatePhysics(m_pWorld.get());
}

void Physics::RemoveActor(CActor* actor)
{
	if (!actor || !m_pWorld)
		return;
	if (m_pWorld->IsLocked())
		m_pending.push_back({actor, false});
	else
		actor->DestroyPhysics(m_pWorld.get());
}

// Requests run in the order they were made, so an actor removed and then added in one step ends up
// with a body.
void Physics::ApplyPendingBodies()
{
	for (size_t i = 0; i < m_pending.size(); ++i)
	{
		if (m_pending[i].second)
			m_pending[i].first->CreatePhysics(m_pWorld.get());
		else
			m_pending[i].first->DestroyPhysics(m_pWorld.get());
	}
	m_pending.clear();
}

// The body sits at the origin, so polygon vertices from the file are world coordinates.
void Physics::CreateGroundBody()
{
	if (m_pWorld)
	{
		b2BodyDef def;
		def.type = b2_staticBody;
		def.position.Set(0.0f, 0.0f);
		m_pGroundBody = m_pWorld->CreateBody(&def);
	}
	ResetPropertiesBuffer();
}

// Keeps the world and the actors' bodies; only the ground body, its polygons and the lines are
// replaced by empty ones.
void Physics::DeleteMyWorld()
{
	if (m_pWorld && m_pGroundBody)
		m_pWorld->DestroyBody(m_pGroundBody);
	m_pGroundBody = nullptr;
	m_groundPolygons.clear();
	CreateGroundBody();
	if (CLinePhysics* lines = Game::GetCurLinePhysics())
		lines->releaseLines();
}

// Searches in a circle from the slot handed out last and returns null when all are taken. The slot
// is reset because freeing leaves its old values.
ShapeProperties* Physics::AllocShapeProperties()
{
	for (int n = 0; n < SHAPE_PROPERTIES_COUNT; ++n)
	{
		const int i = (m_propsSearch + n) % SHAPE_PROPERTIES_COUNT;
		if (m_propsUsed[i])
			continue;
		m_propsUsed[i] = true;
		m_props[i] = ShapeProperties();
		m_props[i].m_dirMask = 0;
		m_propsSearch = i;
		return &m_props[i];
	}
	return nullptr;
}

void Physics::FreeShapeProperties(ShapeProperties* props)
{
	for (int i = 0; i < SHAPE_PROPERTIES_COUNT; ++i)
		if (props == &m_props[i])
			m_propsUsed[i] = false;
}

// Only marks the slots free: a fixture still pointing at one would share it with the next taker.
void Physics::ResetPropertiesBuffer()
{
	for (bool& used : m_propsUsed)
		used = false;
	m_propsSearch = 0;
}

// Tests the polygon with vertex index moved to (x, y); an index out of range tests it unchanged.
// Winding matters: (0,0), (10,0), (10,10), (0,10) passes and the reverse order fails.
bool Physics::TestIsContex(int count, const b2Vec2* vertices, int x, int y, int index)
{
	if (count < 3)
		return true;
	if (count > PHYSICS_POLYGON_MAX_POINTS)
		return false;
	b2Vec2 v[PHYSICS_POLYGON_MAX_POINTS];
	for (int i = 0; i < count; ++i)
		v[i] = vertices[i];
	if (index >= 0 && index < count)
		v[index].Set(static_cast<float>(x), static_cast<float>(y));

	b2Vec2 normals[PHYSICS_POLYGON_MAX_POINTS];
	for (int i = 0; i < count; ++i)
	{
		const b2Vec2 d = v[(i + 1) % count] - v[i];
		const float length = d.Length();
		// Two equal neighbouring vertices give an edge without a direction.
		if (!(length > 0.0f))
			return false;
		normals[i].Set(d.y / length, -d.x / length);
	}
	for (int i = 0; i < count; ++i)
		for (int j = 0; j < count; ++j)
		{
			if (j == i || j == (i + 1) % count)
				continue;
			// Every vertex off the edge must lie at least 0.005 behind it.
			if (b2Dot(v[j] - v[i], normals[i]) > -0.005f)
				return false;
		}
	for (int i = 1; i < count; ++i)
	{
		// Rounding can push the sine just past 1, where asin gives NaN and the comparison below
		// would let the corner pass. The limit is 2 degrees, so nearly straight corners are
		// refused.
		const float s = std::min(1.0f, std::max(-1.0f, b2Cross(normals[i - 1], normals[i])));
		if (std::asin(s) < 0.0349066f)
			return false;
	}
	return true;
}
