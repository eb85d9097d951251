#pragma once

// What the physics world knows of every shape beside its geometry: the actor that carries it (null
// for ground), the directions in which it may push an actor out and a damage value.

#include <irrlicht/irrTypes.h>
#include <irrlicht/vector2d.h>

class CActor;

//! Push directions, index i, in screen coordinates (y downwards).
enum SHAPE_DIRECTION
{
	SHAPE_DIR_RIGHT = 0,
	SHAPE_DIR_DOWN_RIGHT,
	SHAPE_DIR_DOWN,
	SHAPE_DIR_DOWN_LEFT,
	SHAPE_DIR_LEFT,
	SHAPE_DIR_UP_LEFT,
	SHAPE_DIR_UP,
	SHAPE_DIR_UP_RIGHT,
	SHAPE_DIR_COUNT
};

//! Ground kinds: the category bits of ground polygons, as the level editor names them.
enum GROUND_CATEGORY : irr::u16
{
	GROUND_CARRIED = 0x1, //!< carried by the owning actor (actor shapes only)
	GROUND_PLAIN = 0x2,   //!< "Ground"
	GROUND_TYRE = 0x4,
	GROUND_SLIDE = 0x8,
	GROUND_SOLID = 0x10,
	GROUND_SLIDE_DOWN = 0x20,
	GROUND_HURT = 0x40,
	GROUND_COVER = 0x80,
	GROUND_TRANSFER = 0x100,
	GROUND_SLIDE_DOWN_FAST = 0x200,
	GROUND_ROLLER = 0x1000
};

struct ShapeProperties
{
	CActor* m_pActor = nullptr; //!< owner; null for ground
	irr::s16 m_dirMask = 64;    //!< bit i: may push an actor in direction i (default: up)
	irr::s16 m_damage = 0;      //!< hurt value; conveyors use it as their speed (px/s)
	irr::s32 m_reserved = 0;

	//! The unit vector of direction i; an index outside 0 to 7 gives direction 0.
	static irr::core::vector2d<float> GetDirUnitVectorIndex(int i);
	//! Snaps a push direction to the directions `mask` allows: the nearest allowed one, or dir
	//! itself (normalised) when it lies between its nearest direction and an allowed neighbour;
	//! (0, 0) when no candidate is allowed.
	static irr::core::vector2d<float> GetAdjustedDir(irr::core::vector2d<float> dir, int mask);
};
