#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/matrix4.h>
#include <irrlicht/plane3d.h>
#include <irrlicht/vector3d.h>

namespace irr
{
namespace scene
{

//! A camera's view volume: six planes with normals pointing out of the volume, the box around
//! it, and the camera's matrices.
struct SViewFrustum
{
	enum VFPLANES
	{
		VF_FAR_PLANE = 0,
		VF_NEAR_PLANE,
		VF_LEFT_PLANE,
		VF_RIGHT_PLANE,
		VF_BOTTOM_PLANE,
		VF_TOP_PLANE,
		VF_PLANE_COUNT
	};

	//! Indices of the kept matrices; the first three equal the driver's transformation states.
	enum E_TRANSFORMATION_STATE_3
	{
		ETS_VIEW = 0,
		ETS_WORLD = 1,
		ETS_PROJECTION = 2,
		ETS_VIEW_PROJECTION = 3,
		ETS_VIEW_MODEL_INVERSE_3 = 4,
		ETS_CURRENT_3 = 5,
		ETS_COUNT_3 = 6
	};

	SViewFrustum() : boundingBox(-1, -1, -1, 1, 1, 1)
	{
		for (u32 i = 0; i < VF_PLANE_COUNT; ++i)
			planes[i].setPlane(core::vector3df(0, 1, 0), 0.0f);
	}

	//! Builds the planes from the view-projection matrix (normals pointing outwards, normalised)
	//! and the box around the camera position and the four far corners.
	void setFrom(const core::matrix4& mat);

	//! Derives the dependent matrices after one of them changed: the view gives the
	//! view-projection and the view inverse, the world gives the current matrix.
	void setTransformState(u32 state);

	core::matrix4& getTransform(u32 state) { return Matrices[state]; }
	const core::matrix4& getTransform(u32 state) const { return Matrices[state]; }

	//! Far corners; (0, 0, 0) when the planes do not meet.
	core::vector3df getFarLeftUp() const;
	core::vector3df getFarLeftDown() const;
	core::vector3df getFarRightUp() const;
	core::vector3df getFarRightDown() const;

	const core::aabbox3d<f32>& getBoundingBox() const { return boundingBox; }
	//! The box around the camera position and the four far corners.
	void recalculateBoundingBox();

	core::vector3df cameraPosition;
	core::plane3d<f32> planes[VF_PLANE_COUNT];
	core::aabbox3d<f32> boundingBox;
	core::matrix4 Matrices[ETS_COUNT_3];
};

} // end namespace scene
} // end namespace irr
