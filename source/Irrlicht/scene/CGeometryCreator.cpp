/*
 * Builds meshes from formulas: a shape method fills one SMeshBuffer with vertices, adds triangles
 * through addFacing, and passes the buffer to meshOf, which computes the boxes and returns a mesh
 * that the caller owns. Vertices must be in the buffer before addFacing is called on them, because
 * it reads their positions and normals to pick the winding. Indices are 16 bits wide, so the
 * shapes with variable detail limit their counts before adding vertices. The arrow is put together
 * from the cylinder and cone methods, and the creator keeps no state between calls.
 */
#include "CGeometryCreator.h"

#include "SMesh.h"
#include "SMeshBuffer.h"
#include "irrAlloc.h"
#include "os.h"

#include <irrlicht/irrMath.h>

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{

// A 16-bit index reaches 0 to 65535, so a buffer can use at most this many vertices.
const u32 MaxVertices = 65536;

video::S3DVertex vertex(const core::vector3df& pos, const core::vector3df& normal, video::SColor color,
	f32 tu, f32 tv)
{
	return video::S3DVertex(pos, normal, color, core::vector2df(tu, tv));
}

// Appends a triangle wound so that it faces the way its vertex normals point (the engine draws
// clockwise front faces, which this gives with its cross-product convention).
void addFacing(SMeshBuffer* buffer, u32 a, u32 b, u32 c)
{
	const video::S3DVertex* v = buffer->Vertices.const_pointer();
	// With a at the origin, b at (0, 0, 1) and c at (1, 0, 0) the product is (0, 1, 0): upward
	// normals keep this order and downward ones swap b and c. A triangle without area gives zero
	// and keeps its order.
	const core::vector3df face = (v[b].Pos - v[a].Pos).crossProduct(v[c].Pos - v[a].Pos);
	const core::vector3df normal = v[a].Normal + v[b].Normal + v[c].Normal;
	if (face.dotProduct(normal) < 0.f)
		core::swap(b, c);
	buffer->Indices.push_back(static_cast<u16>(a));
	buffer->Indices.push_back(static_cast<u16>(b));
	buffer->Indices.push_back(static_cast<u16>(c));
}

// A mesh holding one buffer (the creation reference passes to the mesh), boxes calculated.
SMesh* meshOf(SMeshBuffer* buffer)
{
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	// The buffer's box has to be ready first, since the mesh's box is merged from the boxes of its
	// buffers.
	buffer->recalculateBoundingBox();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

// Point i of a ring in the XZ plane, starting on +X and turning towards +Z: with 4 segments, i = 1
// gives (0, 0, radius). Callers that need a closing column pass i % segments, so that its position
// equals the first one exactly instead of differing by rounding.
core::vector3df circle(f32 radius, u32 i, u32 segments)
{
	const f32 angle = core::PI * 2.f * static_cast<f32>(i) / static_cast<f32>(segments);
	return core::vector3df(std::cos(angle) * radius, 0.f, std::sin(angle) * radius);
}

// A flat disc at height y (shifted by offsetX) facing normalY: a centre and a ring of segments.
void addDisc(SMeshBuffer* buffer, f32 radius, u32 segments, f32 y, f32 offsetX, f32 normalY, video::SColor color)
{
	const core::vector3df normal(0.f, normalY, 0.f);
	const core::vector3df centre(offsetX, y, 0.f);
	// The buffer may already hold other parts, so the disc's indices count from here: the centre
	// is first and the ring starts at first + 1.
	const u32 first = buffer->Vertices.size();
	buffer->Vertices.push_back(vertex(centre, normal, color, 0.5f, 0.5f));
	for (u32 i = 0; i < segments; ++i)
	{
		const core::vector3df p = circle(1.f, i, segments);
		buffer->Vertices.push_back(vertex(centre + p * radius, normal, color, 0.5f + 0.5f * p.X, 0.5f + 0.5f * p.Z));
	}
	// The modulo closes the fan: with 3 segments the last triangle joins ring points 2 and 0.
	for (u32 i = 0; i < segments; ++i)
		addFacing(buffer, first, first + 1 + i, first + 1 + (i + 1) % segments);
}

} // namespace

CGeometryCreator::CGeometryCreator()
{
	setDebugName("CGeometryCreator");
}

// Uses 24 vertices, four for each face, because a corner shared between faces could carry only one
// normal. The box is centred on the origin.
IMesh* CGeometryCreator::createCubeMesh(const core::vector3df& size) const
{
	struct SFace
	{
		core::vector3df Normal, U, V;
	};
	static const SFace faces[6] = {
		{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
		{{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
		{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
	static const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	const core::vector3df half = size * 0.5f;
	const video::SColor white(255, 255, 255, 255);
	for (const SFace& f : faces)
	{
		const u32 first = buffer->Vertices.size();
		for (const auto& c : corners)
		{
			// For size 10, half is 5, and corner (-1, -1) of the -Z face becomes (-5, -5, -5) with
			// texture coordinates (0, 1). The second coordinate is flipped because it grows
			// downwards while V points up.
			const core::vector3df p = (f.Normal + f.U * c[0] + f.V * c[1]) * half;
			buffer->Vertices.push_back(vertex(p, f.Normal, white, 0.5f + 0.5f * c[0], 0.5f - 0.5f * c[1]));
		}
		addFacing(buffer, first, first + 1, first + 2);
		addFacing(buffer, first, first + 2, first + 3);
	}
	return meshOf(buffer);
}

IMesh* CGeometryCreator::createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY) const
{
	// 255 x 255 vertices is the most that 16-bit indices reach.
	const u32 segments = core::clamp<u32>(polyCountX, 3, 254);
	const u32 rings = core::clamp<u32>(polyCountY, 2, 254);

	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	buffer->Vertices.reallocate((segments + 1) * (rings + 1));
	const video::SColor white(255, 255, 255, 255);
	for (u32 j = 0; j <= rings; ++j)
	{
		// Runs from 0 at the top pole to PI at the bottom one; the normal built from its sine and
		// cosine has length 1 without normalizing.
		const f32 polar = core::PI * static_cast<f32>(j) / static_cast<f32>(rings);
		for (u32 i = 0; i <= segments; ++i)
		{
			// The last column repeats the positions of the first but has texture coordinate 1
			// instead of 0, so the texture does not run backwards across the seam.
			const core::vector3df around = circle(std::sin(polar), i % segments, segments);
			const core::vector3df normal(around.X, std::cos(polar), around.Z);
			buffer->Vertices.push_back(vertex(normal * radius, normal, white, static_cast<f32>(i) / segments,
				static_cast<f32>(j) / rings));
		}
	}

	// The first and last rings meet at the poles, where each quad is one triangle.
	const u32 row = segments + 1;
	for (u32 j = 0; j < rings; ++j)
		for (u32 i = 0; i < segments; ++i)
		{
			const u32 a = j * row + i, b = a + 1, c = a + row, d = c + 1;
			// In the first ring a and b are the same point, and in the last ring c and d are, so
			// the triangle using both would have no area.
			if (j != 0)
				addFacing(buffer, a, b, d);
			if (j != rings - 1)
				addFacing(buffer, a, d, c);
		}
	return meshOf(buffer);
}

IMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
	const core::dimension2d<u32>& tileCount, const video::SMaterial* material, f32 hillHeight,
	const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount) const
{
	// Tile counts of 255 x 255 need 256 * 256 = 65536 vertices and still pass; 256 x 255 need
	// 65792 and are refused. The separate limit on each side matters because two counts of
	// 4294967295 would wrap this product to 0 even in 64 bits.
	const u64 vertexCount = (static_cast<u64>(tileCount.Width) + 1) * (static_cast<u64>(tileCount.Height) + 1);
	if (!tileCount.Width || !tileCount.Height || tileCount.Width >= MaxVertices || tileCount.Height >= MaxVertices ||
		vertexCount > MaxVertices)
	{
		os::Printer::log("Could not create hill plane mesh: tile count out of range", ELL_WARNING);
		return 0;
	}

	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	if (material)
		buffer->Material = *material;
	buffer->Vertices.reallocate(static_cast<u32>(vertexCount));
	const f32 width = tileSize.Width * tileCount.Width;
	const f32 depth = tileSize.Height * tileCount.Height;
	const video::SColor white(255, 255, 255, 255);
	for (u32 j = 0; j <= tileCount.Height; ++j)
		for (u32 i = 0; i <= tileCount.Width; ++i)
		{
			const f32 u = static_cast<f32>(i) / tileCount.Width;
			const f32 v = static_cast<f32>(j) / tileCount.Height;
			// The hill counts are half waves across the plane. With 1 x 1 the middle has both
			// sines at 1, so y is hillHeight there and about 0 along the edges; a second half wave
			// goes down instead of up.
			const f32 y = hillHeight * std::sin(u * core::PI * countHills.Width) * std::sin(v * core::PI * countHills.Height);
			buffer->Vertices.push_back(vertex(core::vector3df(u * width - width * 0.5f, y, v * depth - depth * 0.5f),
				core::vector3df(0.f, 1.f, 0.f), white, u * textureRepeatCount.Width, v * textureRepeatCount.Height));
		}

	const u32 row = tileCount.Width + 1;
	for (u32 j = 0; j < tileCount.Height; ++j)
		for (u32 i = 0; i < tileCount.Width; ++i)
		{
			const u32 a = j * row + i, b = a + 1, c = a + row, d = c + 1;
			// Relies on the upward normals set above; the smooth normals may only replace them
			// once the winding is fixed.
			addFacing(buffer, a, b, d);
			addFacing(buffer, a, d, c);
		}

	// Smooth normals: the sum of the faces around each vertex.
	if (hillHeight != 0.f)
	{
		core::array<core::vector3df> sums(buffer->Vertices.size());
		sums.set_used(buffer->Vertices.size());
		for (u32 i = 0; i < sums.size(); ++i)
			sums[i] = core::vector3df(0.f, 0.f, 0.f);
		for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3)
		{
			// The cross product is left unnormalized, so a larger triangle weighs more in the sum.
			const u16* t = &buffer->Indices[i];
			const core::vector3df face = (buffer->Vertices[t[1]].Pos - buffer->Vertices[t[0]].Pos)
											 .crossProduct(buffer->Vertices[t[2]].Pos - buffer->Vertices[t[0]].Pos);
			for (u32 k = 0; k < 3; ++k)
				sums[t[k]] += face;
		}
		for (u32 i = 0; i < sums.size(); ++i)
			if (sums[i].getLengthSQ() > 0.f)
				buffer->Vertices[i].Normal = sums[i].normalize();
	}
	return meshOf(buffer);
}

IMesh* CGeometryCreator::createTerrainMesh(video::IImage*, video::IImage*, const core::dimension2d<f32>&, f32,
	video::IVideoDriver*, const core::dimension2d<s32>&, bool) const
{
	os::Printer::log("Terrain meshes are not available in this build", ELL_WARNING);
	return 0;
}

IMesh* CGeometryCreator::createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
	bool closeTop, f32 oblique) const
{
	// At 16000 segments the sides take 32002 vertices and the two discs another 32002, which stays
	// below 65536.
	const u32 segments = core::clamp<u32>(tesselation, 3, 16000);
	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	const core::vector3df top(oblique, length, 0.f);
	for (u32 i = 0; i <= segments; ++i)
	{
		const core::vector3df normal = circle(1.f, i % segments, segments);
		const f32 u = static_cast<f32>(i) / segments;
		buffer->Vertices.push_back(vertex(normal * radius, normal, color, u, 1.f));
		buffer->Vertices.push_back(vertex(normal * radius + top, normal, color, u, 0.f));
	}
	for (u32 i = 0; i < segments; ++i)
	{
		// Even indices are on the bottom ring and odd ones on the top; the extra column lets b
		// reach past the last segment without wrapping.
		const u32 a = 2 * i, b = a + 2;
		addFacing(buffer, a, b, b + 1);
		addFacing(buffer, a, b + 1, a + 1);
	}
	addDisc(buffer, radius, segments, 0.f, 0.f, -1.f, color);
	if (closeTop)
		addDisc(buffer, radius, segments, length, oblique, 1.f, color);
	return meshOf(buffer);
}

IMesh* CGeometryCreator::createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
	const video::SColor& colorBottom, f32 oblique) const
{
	// At 20000 segments the ring, the tips and the base take 20001 + 20000 + 20001 = 60002
	// vertices.
	const u32 segments = core::clamp<u32>(tesselation, 3, 20000);
	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	const core::vector3df tip(oblique, length, 0.f);

	// Side normals lean outwards by the slope; each segment has its own tip vertex so that the
	// tip takes the normal of its segment.
	auto sideNormal = [&](const core::vector3df& out) {
		// Perpendicular to the slope: radius 3 and length 4 give (4, 3, 0) for the +X side,
		// normalized to (0.8, 0.6, 0). If both are 0 there is no direction to normalize and
		// straight up is used.
		core::vector3df n(out.X * length, radius, out.Z * length);
		return n.getLengthSQ() > 0.f ? n.normalize() : core::vector3df(0.f, 1.f, 0.f);
	};
	for (u32 i = 0; i <= segments; ++i)
	{
		const core::vector3df out = circle(1.f, i % segments, segments);
		buffer->Vertices.push_back(vertex(out * radius, sideNormal(out), colorBottom, static_cast<f32>(i) / segments, 1.f));
	}
	const u32 tips = buffer->Vertices.size();
	for (u32 i = 0; i < segments; ++i)
	{
		// Half a segment further than the ring vertex, so the tip's normal and texture coordinate
		// lie midway between the two base corners.
		const f32 middle = (static_cast<f32>(i) + 0.5f) / segments;
		const f32 angle = core::PI * 2.f * middle;
		const core::vector3df out(std::cos(angle), 0.f, std::sin(angle));
		buffer->Vertices.push_back(vertex(tip, sideNormal(out), colorTop, middle, 0.f));
	}
	for (u32 i = 0; i < segments; ++i)
		addFacing(buffer, i, i + 1, tips + i);
	addDisc(buffer, radius, segments, 0.f, 0.f, -1.f, colorBottom);
	return meshOf(buffer);
}

IMesh* CGeometryCreator::createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height,
	f32 cylinderHeight, f32 widthCylinder, f32 widthCone, video::SColor colorCylinder, video::SColor colorCone) const
{
	// The cast holds because the cylinder comes from meshOf. Its top stays open, as the base of
	// the head sits there.
	SMesh* mesh = static_cast<SMesh*>(createCylinderMesh(widthCylinder, cylinderHeight, tesselationCylinder, colorCylinder, false));
	// The head takes what the shaft leaves: height 1 and cylinderHeight 0.6 give a cone of 0.4,
	// raised below so that its tip is at 1. Its colour runs from colorCone at the tip to
	// colorCylinder at the base.
	IMesh* cone = createConeMesh(widthCone, height - cylinderHeight, tesselationCone, colorCone, colorCylinder);

	// The head sits on the shaft.
	IMeshBuffer* head = cone->getMeshBuffer(0);
	for (u32 i = 0; i < head->getVertexCount(); ++i)
		head->getPosition(i)->Y += cylinderHeight;
	head->recalculateBoundingBox();
	mesh->addMeshBuffer(head);
	// The head must have been added to the arrow before this, or it would be destroyed with the
	// cone mesh.
	cone->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

IGeometryCreator* createGeometryCreator()
{
	return new (EMH_DEFAULT) CGeometryCreator();
}

} // end namespace scene
} // end namespace irr
