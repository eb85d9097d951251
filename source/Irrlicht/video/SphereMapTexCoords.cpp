/*
 * Computes sphere-map texture coordinates on the CPU from strided arrays. The full version
 * reflects the direction from the eye to the vertex about the normal, as OpenGL's sphere mapping
 * does; the simple version uses only the x and y of the transformed normal and needs no positions.
 * Both handle the entries from first up to, but not including, end, and write each result at the
 * index it was read from, so the arrays must reach that far.
 */
#include "SphereMapTexCoords.h"

#include <cmath>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// Strided arrays may be interleaved with other components, so elements are copied in and out
// rather than dereferenced in place.
core::vector3df readVector(const core::vector3df* base, u32 stride, u32 i)
{
	f32 v[3];
	// The stride is in bytes, and 0 does not mean tightly packed: it would read the first element
	// for each index.
	std::memcpy(v, reinterpret_cast<const u8*>(base) + static_cast<std::size_t>(i) * stride, sizeof(v));
	return core::vector3df(v[0], v[1], v[2]);
}

void writeCoords(core::vector2df* base, u32 stride, u32 i, f32 s, f32 t)
{
	const f32 st[2] = {s, t};
	std::memcpy(reinterpret_cast<u8*>(base) + static_cast<std::size_t>(i) * stride, st, sizeof(st));
}

core::vector3df transformPoint(const core::matrix4& m, const core::vector3df& p)
{
	return core::vector3df(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12], p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
		p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
}

core::vector3df rotateVector(const core::matrix4& m, const core::vector3df& v)
{
	// Leaves out m[12] to m[14], since a direction must not be moved by the translation.
	return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
		v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

void normalizeIfNonZero(core::vector3df& v)
{
	const f32 len2 = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
	// A zero vector stays zero instead of being divided by its length.
	if (len2 != 0.0f)
		v *= 1.0f / std::sqrt(len2);
}

// Writes (s, t) turned for the orientation; any other orientation writes nothing.
void writeOriented(core::vector2df* out, u32 stride, u32 i, f32 s, f32 t, E_ORTHO_ORIENTATION orientation)
{
	switch (orientation)
	{
	case EOO_NONE:
		writeCoords(out, stride, i, s, t);
		break;
	case EOO_ROT90:
		// For example, (0.2, 0.7) becomes (0.7, 0.8).
		writeCoords(out, stride, i, t, 1.0f - s);
		break;
	case EOO_ROT180:
		writeCoords(out, stride, i, s, 1.0f - t);
		break;
	case EOO_ROT270:
		writeCoords(out, stride, i, t, s);
		break;
	default:
		break;
	}
}
} // namespace

void computeSphereMapTexCoords(const core::matrix4& modelView, const core::matrix4* normalMatrix, u32 first,
	u32 end, const core::vector3df* positions, u32 positionStride, const core::vector3df* normals, u32 normalStride,
	core::vector2df* out, u32 outStride, E_ORTHO_ORIENTATION orientation)
{
	for (u32 i = first; i < end; ++i)
	{
		// In eye space the eye is at the origin, so the normalized position is the direction from
		// the eye to the vertex.
		core::vector3df e = transformPoint(modelView, readVector(positions, positionStride, i));
		normalizeIfNonZero(e);

		const core::vector3df normal = readVector(normals, normalStride, i);
		core::vector3df n;
		// The reflection below needs a unit normal. Only this branch normalizes; without a normal
		// matrix, the normals must have unit length and modelView must not scale them.
		if (normalMatrix)
		{
			n = rotateVector(*normalMatrix, normal);
			normalizeIfNonZero(n);
		}
		else
			n = rotateVector(modelView, normal);

		const core::vector3df r = e - n * (2.0f * e.dotProduct(n));
		// With e = (0, 0, -1) and n = (0, 0, 1), the dot product is -1, r is (0, 0, 1) and m is 2
		// * 2 = 4, so s and t are 0.5: a surface facing the eye samples the middle of the map.
		const f32 m = 2.0f * std::sqrt(r.X * r.X + r.Y * r.Y + (r.Z + 1.0f) * (r.Z + 1.0f));
		writeOriented(out, outStride, i, 0.5f + r.X / m, 0.5f + r.Y / m, orientation);
	}
}

void computeSimpleSphereMapTexCoords(const core::matrix4& matrix, u32 first, u32 end,
	const core::vector3df* normals, u32 normalStride, core::vector2df* out, u32 outStride, bool normalize,
	E_ORTHO_ORIENTATION orientation)
{
	for (u32 i = first; i < end; ++i)
	{
		core::vector3df n = rotateVector(matrix, readVector(normals, normalStride, i));
		if (normalize)
			normalizeIfNonZero(n);
		// Maps -1..1 to 0..1, so -1 gives 0 and 1 gives 1. A normal longer than 1 that is not
		// normalized can fall outside that range.
		writeOriented(out, outStride, i, 0.5f + 0.5f * n.X, 0.5f + 0.5f * n.Y, orientation);
	}
}

} // end namespace video
} // end namespace irr
