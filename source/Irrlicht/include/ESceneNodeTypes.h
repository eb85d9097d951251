#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace scene
{

//! Scene node type ids: four letters packed into 32 bits, the first letter in the lowest byte.
enum ESCENE_NODE_TYPE
{
	//! The scene manager, which is also the root node.
	ESNT_SCENE_MANAGER = MAKE_IRR_ID('s', 'm', 'g', 'r'),
	ESNT_CUBE = MAKE_IRR_ID('c', 'u', 'b', 'e'),
	ESNT_SPHERE = MAKE_IRR_ID('s', 'p', 'h', 'r'),
	ESNT_TEXT = MAKE_IRR_ID('t', 'e', 'x', 't'),
	ESNT_WATER_SURFACE = MAKE_IRR_ID('w', 'a', 't', 'r'),
	ESNT_TERRAIN = MAKE_IRR_ID('t', 'e', 'r', 'r'),
	ESNT_SKY_BOX = MAKE_IRR_ID('s', 'k', 'y', '_'),
	ESNT_SKY_DOME = MAKE_IRR_ID('s', 'k', 'y', 'd'),
	ESNT_SHADOW_VOLUME = MAKE_IRR_ID('s', 'h', 'd', 'w'),
	ESNT_OCT_TREE = MAKE_IRR_ID('o', 'c', 't', 't'),
	ESNT_MESH = MAKE_IRR_ID('m', 'e', 's', 'h'),
	ESNT_LIGHT = MAKE_IRR_ID('l', 'g', 'h', 't'),
	ESNT_EMPTY = MAKE_IRR_ID('e', 'm', 't', 'y'),
	ESNT_DUMMY_TRANSFORMATION = MAKE_IRR_ID('d', 'm', 'm', 'y'),
	ESNT_CAMERA = MAKE_IRR_ID('c', 'a', 'm', '_'),
	//! The camera that follows another node.
	ESNT_CAMERA_TARGET_TRACKER = MAKE_IRR_ID('c', 'a', 'm', 'T'),
	ESNT_BILLBOARD = MAKE_IRR_ID('b', 'i', 'l', 'l'),
	ESNT_ANIMATED_MESH = MAKE_IRR_ID('a', 'm', 's', 'h'),
	ESNT_PARTICLE_SYSTEM = MAKE_IRR_ID('p', 't', 'c', 'l'),
	ESNT_MD3_SCENE_NODE = MAKE_IRR_ID('m', 'd', '3', '_'),
	ESNT_VOLUME_LIGHT = MAKE_IRR_ID('v', 'o', 'l', 'l'),
	ESNT_CAMERA_MAYA = MAKE_IRR_ID('c', 'a', 'm', 'M'),
	ESNT_CAMERA_FPS = MAKE_IRR_ID('c', 'a', 'm', 'F'),
	ESNT_Q3SHADER_SCENE_NODE = MAKE_IRR_ID('q', '3', 's', 'h'),
	//! A node that names no type of its own (the node base answers this).
	ESNT_UNKNOWN = MAKE_IRR_ID('u', 'n', 'k', 'n'),
	//! Matches every type in the manager's searches by type.
	ESNT_ANY = MAKE_IRR_ID('a', 'n', 'y', '_')
};

} // end namespace scene
} // end namespace irr
