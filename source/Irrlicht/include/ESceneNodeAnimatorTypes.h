#pragma once

namespace irr
{
namespace scene
{

//! Animator kinds, as the animators answer getType() and the animator factories name them.
enum ESCENE_NODE_ANIMATOR_TYPE
{
	ESNAT_FLY_CIRCLE = 0,
	ESNAT_FLY_STRAIGHT,
	ESNAT_FOLLOW_SPLINE,
	ESNAT_ROTATION,
	ESNAT_TEXTURE,
	ESNAT_DELETION,
	ESNAT_COLLISION_RESPONSE,
	ESNAT_CAMERA_FPS,
	ESNAT_CAMERA_MAYA,
	ESNAT_COUNT,
	//! No specific kind (the animator base answers this).
	ESNAT_UNKNOWN,
	ESNAT_FORCE_32_BIT = 0x7fffffff
};

} // end namespace scene
} // end namespace irr
