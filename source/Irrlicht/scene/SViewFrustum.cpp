/*
 * Turns a combined transform into six outward-facing planes, from which the far corners and a
 * bounding box follow, and keeps matrices derived from the view and world transforms up to date.
 * setFrom rewrites and normalises the planes, then rebuilds the box through the corner getters.
 * The box also takes in cameraPosition, which setFrom only reads, so that has to be set
 * beforehand. Separately, setTransformState recomputes products from the stored matrices and
 * expects the changed one to be stored already.
 */
#include "SViewFrustum.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
f64 det3(f64 a, f64 b, f64 c, f64 d, f64 e, f64 f, f64 g, f64 h, f64 i)
{
	return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Sums the four signed minors. For row 2 the remaining rows are 0, 1 and 3, and the sign is
// positive because the row is even.
f64 determinant(const core::matrix4& m)
{
	// Expansion along the first column of the element layout (element 4 * col + row).
	auto e = [&m](int row, int col) { return static_cast<f64>(m[col * 4 + row]); };
	f64 det = 0.0;
	for (int row = 0; row < 4; ++row)
	{
		int r[3];
		for (int i = 0, k = 0; i < 4; ++i)
			if (i != row)
				r[k++] = i;
		const f64 minor = det3(e(r[0], 1), e(r[0], 2), e(r[0], 3), e(r[1], 1), e(r[1], 2), e(r[1], 3), e(r[2], 1),
			e(r[2], 2), e(r[2], 3));
		det += (row % 2 ? -1.0 : 1.0) * e(row, 0) * minor;
	}
	return det;
}

// Planes without a single common point, such as parallel ones, give the origin, which then counts
// as a corner in the bounding box.
core::vector3df corner(const core::plane3d<f32>& far, const core::plane3d<f32>& a, const core::plane3d<f32>& b)
{
	core::vector3df p;
	if (far.getIntersectionWithPlanes(a, b, p))
		return p;
	return core::vector3df(0, 0, 0);
}
} // namespace

void SViewFrustum::setFrom(const core::matrix4& mat)
{
	// Clip space keeps a point when -w <= x <= w, so the left plane is the w row plus the x row.
	// With an identity matrix it starts as normal (1,0,0), D 1; the flip below makes it (-1,0,0),
	// D -1, so x = -1 gives 0 and x = 0 gives -1, the inner side.
	planes[VF_LEFT_PLANE].Normal.set(mat[3] + mat[0], mat[7] + mat[4], mat[11] + mat[8]);
	planes[VF_LEFT_PLANE].D = mat[15] + mat[12];

	planes[VF_RIGHT_PLANE].Normal.set(mat[3] - mat[0], mat[7] - mat[4], mat[11] - mat[8]);
	planes[VF_RIGHT_PLANE].D = mat[15] - mat[12];

	planes[VF_TOP_PLANE].Normal.set(mat[3] - mat[1], mat[7] - mat[5], mat[11] - mat[9]);
	planes[VF_TOP_PLANE].D = mat[15] - mat[13];

	planes[VF_BOTTOM_PLANE].Normal.set(mat[3] + mat[1], mat[7] + mat[5], mat[11] + mat[9]);
	planes[VF_BOTTOM_PLANE].D = mat[15] + mat[13];

	planes[VF_FAR_PLANE].Normal.set(mat[3] - mat[2], mat[7] - mat[6], mat[11] - mat[10]);
	planes[VF_FAR_PLANE].D = mat[15] - mat[14];

	// Depth starts at 0 and not at -w, so the z row alone is the near plane.
	planes[VF_NEAR_PLANE].Normal.set(mat[2], mat[6], mat[10]);
	planes[VF_NEAR_PLANE].D = mat[14];

	// Normalise, turning the normals to point out of the volume.
	for (u32 i = 0; i < VF_PLANE_COUNT; ++i)
	{
		const f32 length = planes[i].Normal.getLength();
		// A zero normal cannot be scaled to unit length; the plane keeps its values and the
		// division by zero is avoided.
		if (length == 0.0f)
			continue;
		const f32 scale = -1.0f / length;
		planes[i].Normal *= scale;
		planes[i].D *= scale;
	}

	recalculateBoundingBox();
}

void SViewFrustum::setTransformState(u32 state)
{
	switch (state)
	{
	case ETS_VIEW:
		// The projection is read here, so it has to be stored before the view is announced. The
		// world case in turn reads this product, so it comes after the view.
		Matrices[ETS_VIEW_PROJECTION].setbyproduct_nocheck(Matrices[ETS_PROJECTION], Matrices[ETS_VIEW]);
		Matrices[ETS_VIEW_MODEL_INVERSE_3] = Matrices[ETS_VIEW];
		// A singular view keeps the copy.
		if (std::fabs(determinant(Matrices[ETS_VIEW])) > 0.000001)
			Matrices[ETS_VIEW].getInverse(Matrices[ETS_VIEW_MODEL_INVERSE_3]);
		break;
	case ETS_WORLD:
		Matrices[ETS_CURRENT_3].setbyproduct_nocheck(Matrices[ETS_VIEW_PROJECTION], Matrices[ETS_WORLD]);
		break;
	default:
		break;
	}
}

core::vector3df SViewFrustum::getFarLeftUp() const
{
	return corner(planes[VF_FAR_PLANE], planes[VF_TOP_PLANE], planes[VF_LEFT_PLANE]);
}

core::vector3df SViewFrustum::getFarLeftDown() const
{
	return corner(planes[VF_FAR_PLANE], planes[VF_BOTTOM_PLANE], planes[VF_LEFT_PLANE]);
}

core::vector3df SViewFrustum::getFarRightUp() const
{
	return corner(planes[VF_FAR_PLANE], planes[VF_TOP_PLANE], planes[VF_RIGHT_PLANE]);
}

core::vector3df SViewFrustum::getFarRightDown() const
{
	return corner(planes[VF_FAR_PLANE], planes[VF_BOTTOM_PLANE], planes[VF_RIGHT_PLANE]);
}

void SViewFrustum::recalculateBoundingBox()
{
	// Starting from the camera position drops the previous extents; the four far corners then
	// stretch the box over the whole pyramid.
	boundingBox.reset(cameraPosition);
	boundingBox.addInternalPoint(getFarLeftUp());
	boundingBox.addInternalPoint(getFarRightUp());
	boundingBox.addInternalPoint(getFarLeftDown());
	boundingBox.addInternalPoint(getFarRightDown());
}

} // end namespace scene
} // end namespace irr
