#pragma once

namespace irr
{
namespace scene
{

//! How the scene manager decides that a node lies outside the active camera's view.
enum E_CULLING_TYPE
{
	//! Never culled.
	EAC_OFF = 0,
	//! The node's world box against the box around the view frustum.
	EAC_BOX = 1,
	//! The box test, then the six planes of the frustum.
	EAC_FRUSTUM_BOX = 2,
	//! Accepted for files, culls nothing.
	EAC_FRUSTUM_SPHERE = 4,
	//! The box test, then only the left, right and far planes.
	EAC_FRUSTUM_BOX_3 = 8
};

//! Attribute names of the culling types, in the order 0, 1, 2, 4, 8, then a null end marker.
const char* const AutomaticCullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", 0};

} // end namespace scene
} // end namespace irr
