#pragma once

#include "IMesh.h"

namespace irr
{
namespace scene
{

//! What kind of loader made an animated mesh.
enum E_ANIMATED_MESH_TYPE
{
	//! Made in code or by a loader without a kind of its own.
	EAMT_UNKNOWN = 0,
	EAMT_MD2,
	EAMT_MD3,
	EAMT_OBJ,
	EAMT_BSP,
	EAMT_3DS,
	EAMT_MY3D,
	EAMT_LMTS,
	EAMT_CSM,
	EAMT_OCT,
	EAMT_SKINNED
};

//! A mesh with frames: frame meshes are asked for by number. The mesh operations inherited from
//! IMesh answer for the mesh as a whole.
class IAnimatedMesh : public IMesh
{
public:
	//! The number of frames; 1 for a mesh that does not move.
	virtual u32 getFrameCount() const = 0;

	//! The mesh of a frame (detailLevel and the loop bounds are for loaders that blend frames);
	//! null when there is no such frame.
	virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;

	//! EAMT_UNKNOWN unless a loader says otherwise.
	virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }

	//! The free text a loader attached (a copy).
	core::stringc getUserProperty() const override { return UserProperty; }

	//! Attaches a free text to the mesh.
	void setUserProperty(const c8* text) { UserProperty = text ? text : ""; }

protected:
	core::stringc UserProperty;
};

} // end namespace scene
} // end namespace irr
