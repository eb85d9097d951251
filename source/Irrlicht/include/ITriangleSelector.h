#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/line3d.h>
#include <irrlicht/matrix4.h>
#include <irrlicht/triangle3d.h>

#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{

//! The triangles of a node, for collision tests. Nodes hold one by reference; no selector is made
//! in this build (picking is not available), so nodes keep null.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
	virtual s32 getTriangleCount() const = 0;
	//! Up to arraySize triangles, transformed by transform when given; outTriangleCount tells how
	//! many were written.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const = 0;
	//! The same, only triangles touching a box.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const = 0;
	//! The same, only triangles near a line.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = 0) const = 0;
};

} // end namespace scene
} // end namespace irr
