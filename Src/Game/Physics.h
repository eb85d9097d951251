#pragma once

// The level's physics world, used for contact detection only. Ground polygons from the level's
// physics file sit on one static body; every active actor with collision has a dynamic body that
// the world re-places at the actor's position before each step. There is no gravity, nothing
// sleeps and no impulse is ever applied: the contact listener reads each contact's points before
// the solver would see them, hands the overlapping ones to both owners and disables the contact.
// Actors move themselves and react in their own CheckCollision. One world unit is one pixel, y
// grows downwards.

#include "PhysicsFile.h"
#include "Singleton.h"
#include "ShapeProperties.h"

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <irrlicht/position2d.h>
#include <irrlicht/vector2d.h>

#include <memory>
#include <string>
#include <vector>

class CActor;
class b2Body;
class b2Fixture;
class b2World;

//! One overlapping contact point as the owners of both shapes receive it. The normal points from
//! shape1 to shape2 (for ground against an actor: out of the ground, so (0, -1) under an actor
//! standing on a floor); the separation is negative, the overlap depth.
struct ContactPoint
{
	b2Fixture* shape1 = nullptr;
	b2Fixture* shape2 = nullptr;
	irr::core::vector2d<float> position;
	irr::core::vector2d<float> normal;
	float separation = 0.0f;
};

//! The user data of a fixture: its ShapeProperties, or null.
ShapeProperties* GetShapeProperties(const b2Fixture* shape);
//! The category bits of a fixture (its ground kind).
irr::u16 GetShapeCategory(const b2Fixture* shape);

//! Set before every step; the listener dispatches only while it is set.
extern bool g_vaildCallBack;

//! The world's contact listener: before the solver, every contact point with a negative
//! separation goes to the owner of the first shape (with the second shape), then to the owner of
//! the second (with the first); then the contact is disabled for this step.
class ContactListener : public b2ContactListener
{
public:
	void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};

class Physics : public Singleton<Physics>
{
public:
	enum
	{
		SHAPE_PROPERTIES_COUNT = 1024
	};

	//! One ground polygon: its fixture (null when it failed the convexity test), its points in
	//! the file's order (the physics library keeps its own order) and its record values.
	struct GroundPolygon
	{
		b2Fixture* fixture = nullptr;
		int count = 0;
		b2Vec2 vertices[PHYSICS_POLYGON_MAX_POINTS];
		std::vector<irr::s16> fields;
	};

	//! No world yet; the properties store free.
	Physics();
	virtual ~Physics();

	//! Builds the world and its ground from a physics file read through the engine's file system.
	//! False (the level then stops with the resource error) without a file system, for an
	//! unreadable file or for data ParsePhysicsFile refuses, and when the ground has more polygons
	//! than the properties store holds.
	bool Create(const char* fileName);
	//! The same from the file's bytes.
	bool CreateFromData(const void* data, unsigned long size);
	//! Deletes the world with every body, resets the store and releases the level's walkable
	//! lines. Actors still holding a body lose it.
	void Destroy();
	//! One step per frame: bodies to their actors, then the step by the game clock's frame step.
	virtual void Update();

	//! Gives the actor its body (CreatePhysics) / takes it (DestroyPhysics). Asked from inside a
	//! contact callback, while the world is locked, both wait until the step is over.
	void AddActor(CActor* actor);
	void RemoveActor(CActor* actor);

	//! A fresh empty static ground body at the origin; the store is reset.
	void CreateGroundBody();
	//! The ground body is replaced by an empty one and the walkable lines go.
	void DeleteMyWorld();

	//! A free record of the store (owner null, mask 0, damage 0), searched from where the last
	//! search ended; null when all 1024 are in use.
	ShapeProperties* AllocShapeProperties();
	//! Returns a record to the store; anything that is not one of its records is ignored.
	void FreeShapeProperties(ShapeProperties* props);
	void ResetPropertiesBuffer();

	//! Whether the polygon is strictly convex with vertex `index` replaced by (x, y): every other
	//! vertex strictly inside every edge, consecutive edges turning the same way by at least 2
	//! degrees. A polygon with an edge of no length is not convex.
	static bool TestIsContex(int count, const b2Vec2* vertices, int x, int y, int index);

	// Editing (PhysicsEdit.cpp): the level editor's tools for ground polygons and walkable lines.
	// Positions on screen are the editor's pixels (EditorView.h); a polygon's position s is its
	// index in GetGroundPolygons(), where the editor puts new and rebuilt polygons first.

	//! One frame of the polygon tool / the line tool (mouse button 0 and 2, the editor's keys).
	void UpdateDebugBox();
	void UpdateDebugLine();
	//! Outlines of the ground polygons with the polygon tool's marks / the lines with the line
	//! tool's mark, over the level.
	void Draw() const;
	void DrawLine() const;
	//! The polygon shapes of the actors' bodies where the last step left them, in level points
	//! (rounded), newest body first: Draw outlines them in white beside the ground.
	std::vector<std::vector<irr::core::position2d<int> > > ActorPolygonOutlines() const;
	//! Mode 3 with a picked polygon: F entries, the stored values with entry 1 the direction mask,
	//! 2 the ground kind index and 3 the damage; false otherwise.
	bool GetGroundBoxProperty(short* record) const;
	//! Mode 3 with a picked line: entry 2 the line type index; false otherwise.
	bool GetLineProperty(short* record) const;
	void SetSelectedLineProperty(short index);
	void SetSelectedGroundBoxProperty(short index);
	void SetSelectedGroundBoxDamage(short damage);
	void SetSelectedGroundBoxDirection(short set, short bits);
	//! Writes GetFileName() + "_saved.bin" into the folder (null: the current folder) through the
	//! safe file replacement. False, writing nothing, outside mode 0, without a world, or when
	//! the write fails; each said with its reason, as every failed save is (a reason once for the
	//! file, savefile::ReportWriteFailure), and put into *failure when given. The name argument
	//! of the original call is not used.
	bool SaveEditorData(const char* unused, const char* folder = nullptr, std::string* failure = nullptr);
	//! Why the ground cannot be saved while no level ground is loaded.
	static constexpr const char* kNoGround = "no level ground is loaded";
	//! The edited file as bytes (the format of PhysicsFile.h).
	std::vector<unsigned char> EditorFileBytes() const;
	//! Loads a physics file into the running level after DeleteMyWorld(): the same reader and
	//! rules as Create (ParsePhysicsFile, 3 to 8 points, convex polygons only). False when the
	//! file cannot be read or is refused (the ground then stays empty).
	bool CreateGround(const char* path);
	bool CreateGroundFromData(const void* data, unsigned long size);

	//! Ground kind index of category bits (-1 for others) and back (-1: all bits).
	static int GroundKindIndex(int categoryBits);
	static int GroundKindBits(int index);
	static int LineTypeIndex(int type);
	static int LineTypeOfIndex(int index);

	int m_editState;     // 0 idle, 1 drawing, 2 dragging a point, 3 picked
	int m_selPolygon;
	int m_selVertex;
	irr::core::position2d<int> m_dragPos;
	irr::core::position2d<int> m_dragStart;
	int m_selLine;
	int m_selPoint;
	bool m_bNotConvex;
	irr::core::position2d<int> m_pickPos; // level point of the last pick
	//! The polygon being drawn (mode 1), level points.
	int m_drawCount;
	irr::core::position2d<int> m_drawing[PHYSICS_POLYGON_MAX_POINTS];

	b2World* GetWorld() const { return m_pWorld.get(); }
	b2Body* GetGroundBody() const { return m_pGroundBody; }
	const std::vector<GroundPolygon>& GetGroundPolygons() const { return m_groundPolygons; }
	int GetFieldCount() const { return m_fieldCount; }
	const std::string& GetFileName() const { return m_fileName; }

private:
	//! A whole file through the engine's file system, and its base name.
	static bool ReadPhysicsFile(const char* fileName, std::vector<unsigned char>& bytes, std::string& baseName);
	bool BuildGround(const PhysicsFileData& data);
	//! A ground fixture for the polygon (sensor, its category, mask bits, properties record).
	b2Fixture* AddGroundFixture(const GroundPolygon& polygon, irr::u16 category, irr::u16 maskBits,
		ShapeProperties* props);
	//! The picked polygon rebuilt with its changes; it becomes position 0.
	void RebuildSelected(int vertex, const irr::core::position2d<int>* moved, int category, const short* damage,
		const short* direction);
	//! Deletes the world; actors holding one of its bodies forget it.
	void ForgetWorld();
	void ApplyPendingBodies();

	std::unique_ptr<b2World> m_pWorld;
	ContactListener m_listener;
	int m_fieldCount;
	std::string m_fileName; //!< base name of the loaded file, without folder and extension
	std::vector<GroundPolygon> m_groundPolygons;
	b2Body* m_pGroundBody;
	ShapeProperties m_props[SHAPE_PROPERTIES_COUNT];
	bool m_propsUsed[SHAPE_PROPERTIES_COUNT];
	int m_propsSearch;
	//! Actors to add (true) or remove (false) once the running step is over.
	std::vector<std::pair<CActor*, bool> > m_pending;
};
