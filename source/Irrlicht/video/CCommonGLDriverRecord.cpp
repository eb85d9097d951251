// The driver's part of the draw record (DrawRecord.h): each list the game hands to
// drawVertexPrimitiveList is cut into the quads, triangles and lines it draws, with the texture of
// the current material, the texel corners (through the texture matrix) and the screen corners
// (through the projection, view and world matrices and the view port, turned back from the
// framebuffer's orientation onto the landscape screen).

#include "CCommonGLDriver.h"
#include "CCommonGLMaterialRenderer.h"

#include "DrawRecord.h"
#include "ITexture.h"
#include "S3DVertex.h"
#include "S3DVertexComponentArrays.h"

#include "CBatchBuffer.h"

#include <cstring>
#include <vector>

namespace irr
{
namespace video
{

namespace
{

// One corner reduced to a common form, so that the code after readVertex need not know which
// vertex layout it came from. The defaults stand when a component array lacks that component:
// texture corner 0, 0 and opaque white.
struct SRecordedVertex
{
	core::vector3df Pos;
	f32 U = 0.0f;
	f32 V = 0.0f;
	u32 Colour = 0xFFFFFFFFu;
};

// Reads number k of one vertex without normalising it: an unsigned byte 255 comes back as 255.0.
// With a stride of 16, number 1 of vertex 3 in a short array lies at byte 3 * 16 + 2 = 50.
f32 componentValue(const S3DVertexComponentArrays::SComponent& c, u32 vertex, u32 k)
{
	const u8* p = static_cast<const u8*>(c.Data) + static_cast<std::size_t>(vertex) * c.Stride;
	switch (c.Type)
	{
	case EVCT_BYTE: return static_cast<f32>(reinterpret_cast<const s8*>(p)[k]);
	case EVCT_UBYTE: return static_cast<f32>(p[k]);
	case EVCT_SHORT:
	{
		s16 v;
		// Copied byte by byte because a packed component may lie at an address that is not aligned
		// for its type.
		std::memcpy(&v, p + k * sizeof v, sizeof v);
		return static_cast<f32>(v);
	}
	case EVCT_USHORT:
	{
		u16 v;
		std::memcpy(&v, p + k * sizeof v, sizeof v);
		return static_cast<f32>(v);
	}
	default:
	{
		f32 v;
		std::memcpy(&v, p + k * sizeof v, sizeof v);
		return v;
	}
	}
}

// Holds only while the integer types are numbered up to EVCT_USHORT and the float type above it.
bool isInteger(u32 type)
{
	return type <= EVCT_USHORT;
}

// Does no range check of its own: recordPrimitives checks every index against the vertex range
// before it calls this.
SRecordedVertex readVertex(const void* vertices, E_VERTEX_TYPE vType, u32 i)
{
	SRecordedVertex out;
	if (vType == EVT_COMPONENT_ARRAYS)
	{
		// For component arrays the pointer leads to the descriptor of the arrays, not to vertex
		// data.
		const S3DVertexComponentArrays& a = *static_cast<const S3DVertexComponentArrays*>(vertices);
		if (a.Position.Data)
		{
			out.Pos.set(componentValue(a.Position, i, 0), componentValue(a.Position, i, 1),
				componentValue(a.Position, i, 2));
			// Scale and offset unpack integer positions only; floats are taken as they are. A
			// stored 100 with scale 0.5 and offset 10 becomes 60.
			if (isInteger(a.Position.Type))
				out.Pos = out.Pos * a.PositionScale + a.PositionOffset;
		}
		const S3DVertexComponentArrays::STexCoordComponent& t = a.TexCoord[0];
		if (t.Data)
		{
			out.U = componentValue(t, i, 0);
			out.V = componentValue(t, i, 1);
			if (isInteger(t.Type))
			{
				out.U = out.U * t.Scale.X + t.Offset.X;
				out.V = out.V * t.Scale.Y + t.Offset.Y;
			}
		}
		if (a.Color.Data)
		{
			// The bytes lie in memory as red, green, blue, alpha, while SColor takes alpha first,
			// hence the order 3, 0, 1, 2.
			const u8* c = static_cast<const u8*>(a.Color.Data) + static_cast<std::size_t>(i) * a.Color.Stride;
			out.Colour = SColor(c[3], c[0], c[1], c[2]).toARGB();
		}
		return out;
	}
	const u32 pitch = getVertexPitchFromType(vType);
	// The step is the real size of the vertex type, but the fields are read through S3DVertex, so
	// each interleaved type must begin with the same fields.
	const S3DVertex& v = *reinterpret_cast<const S3DVertex*>(static_cast<const u8*>(vertices) +
		static_cast<std::size_t>(i) * pitch);
	out.Pos = v.Pos;
	out.U = v.TCoords.X;
	out.V = v.TCoords.Y;
	out.Colour = v.Color.toARGB();
	return out;
}

} // namespace

// The rightmost matrix acts first: world, then view, then projection.
core::matrix4 CCommonGLDriver::recordedTransform() const
{
	return Matrices[ETS_PROJECTION] * Matrices[ETS_VIEW] * Matrices[ETS_WORLD];
}

std::string CCommonGLDriver::recordedBlend() const
{
	const SMaterial& material = BatchBuffer->getMaterial();
	// The cast gives null for a renderer of another kind, and the blend is then named as switched
	// off. The const_cast is needed because the renderer lookup is not a const method.
	const auto* renderer = dynamic_cast<const CCommonGLMaterialRenderer*>(
		const_cast<CCommonGLDriver*>(this)->getMaterialRenderer(static_cast<u32>(material.MaterialType)));
	return renderer ? renderer->recordedBlend(material) : blendName(false, 0, 0);
}

core::vector2df CCommonGLDriver::recordedScreenPoint(const core::vector3df& position,
	const core::matrix4& transform) const
{
	// 2D drawing takes the landscape screen's pixels; only the world matrix moves them.
	if (CurrentRenderMode == ERM_2D)
	{
		core::vector3df p = position;
		// The transform argument plays no part in 2D, so projection and view cannot shift the
		// pixels.
		Matrices[ETS_WORLD].transformVect(p);
		return core::vector2df(p.X, p.Y);
	}
	f32 clip[4];
	transform.transformVect(clip, position);
	// A w of zero is replaced by 1 to keep the divisions below defined.
	const f32 w = clip[3] != 0.0f ? clip[3] : 1.0f;
	const f32 vw = static_cast<f32>(ViewPort.getWidth());
	const f32 vh = static_cast<f32>(ViewPort.getHeight());
	// The view port's pixels, y down, then turned back as the shell turns touches in.
	const f32 ix = (clip[0] / w + 1.0f) * 0.5f * vw;
	// Clip space has y up and the screen has y down, hence 1 minus y. In a view port 480 wide, x /
	// w = 0.5 gives ix = 1.5 * 0.5 * 480 = 360.
	const f32 iy = (1.0f - clip[1] / w) * 0.5f * vh;
	switch (Orientation3D)
	{
	// In a view port of 320 by 480, the point (10, 20) becomes (460, 10) here and (20, 310) under
	// EOO_ROT270.
	case EOO_ROT90: return core::vector2df(vh - iy, ix);
	case EOO_ROT180: return core::vector2df(vw - ix, vh - iy);
	case EOO_ROT270: return core::vector2df(iy, vw - ix);
	default: return core::vector2df(ix, iy);
	}
}

// Works in three steps: expand the list into plain corner indices, check them all, then join
// neighbouring triangles into quads and pass each item to recordDrawnItem. A list that fails a
// check records nothing at all.
void CCommonGLDriver::recordPrimitives(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
	u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType)
{
	if (vType != EVT_COMPONENT_ARRAYS && !getVertexPitchFromType(vType))
		return;
	// Indices are read as u16 below, so an indexed list of another width is left out. Without
	// indices the index type does not matter.
	if (vertexEnd <= vertexStart || !primitiveCount || (indices && iType != EIT_16BIT))
		return;

	// The index of each corner, in the list's own order.
	const u16* list = static_cast<const u16*>(indices);
	auto at = [&](u32 k) -> u32 { return list ? list[k] : vertexStart + k; };
	std::vector<u32> corners;
	u32 perItem = 3;
	switch (pType)
	{
	case scene::EPT_TRIANGLES:
		for (u32 k = 0; k < primitiveCount * 3; ++k)
			corners.push_back(at(k));
		break;
	case scene::EPT_TRIANGLE_STRIP:
		// Odd triangles swap their last two corners to keep the winding of the strip: k = 0 gives
		// 0, 1, 2 and k = 1 gives 1, 3, 2.
		for (u32 k = 0; k < primitiveCount; ++k)
		{
			corners.push_back(at(k));
			corners.push_back(at(k + 1 + (k & 1)));
			corners.push_back(at(k + 2 - (k & 1)));
		}
		break;
	case scene::EPT_TRIANGLE_FAN:
		for (u32 k = 0; k < primitiveCount; ++k)
		{
			corners.push_back(at(0));
			corners.push_back(at(k + 1));
			corners.push_back(at(k + 2));
		}
		break;
	case scene::EPT_LINES:
		perItem = 2;
		for (u32 k = 0; k < primitiveCount * 2; ++k)
			corners.push_back(at(k));
		break;
	case scene::EPT_LINE_STRIP:
		perItem = 2;
		for (u32 k = 0; k < primitiveCount; ++k)
		{
			corners.push_back(at(k));
			corners.push_back(at(k + 1));
		}
		break;
	default:
		return;
	}
	// One index outside the range drops the whole list, before any vertex is read.
	for (u32 c : corners)
		if (c < vertexStart || c >= vertexEnd)
			return;

	const SMaterial& material = BatchBuffer->getMaterial();
	const ITexture* texture = material.getTexture(0);
	const core::dimension2d<s32> size = texture ? texture->getOriginalSize() : core::dimension2d<s32>(0, 0);
	const core::matrix4 transform = recordedTransform();
	// The texture matrix counts only in 3D, and the identity is skipped as it would change
	// nothing.
	const bool textureTurned = CurrentRenderMode != ERM_2D && !MatrixIsIdentity[ETS_TEXTURE_0];
	const core::matrix4& tm = Matrices[ETS_TEXTURE_0];

	SDrawnItem item;
	if (texture)
		item.Texture = texture->getName().c_str();
	item.Blend = recordedBlend();
	auto put = [&](u32 slot, u32 index) {
		const SRecordedVertex v = readVertex(vertices, vType, index);
		const core::vector2df p = recordedScreenPoint(v.Pos, transform);
		f32 u = v.U, w = v.V;
		if (textureTurned)
		{
			// The texture corner is taken as (u, v, 1), so elements 8 and 9 are the shift. With
			// tm[0] = 2, tm[4] = 0 and tm[8] = 0.25, a u of 0.5 becomes 1.25.
			u = tm[0] * v.U + tm[4] * v.V + tm[8];
			w = tm[1] * v.U + tm[5] * v.V + tm[9];
		}
		item.Screen[slot * 2] = p.X;
		item.Screen[slot * 2 + 1] = p.Y;
		// Turns texture coordinates into texels: 0.5 on a texture 256 wide is 128. Without a
		// texture the corners are zero.
		item.Source[slot * 2] = texture ? u * size.Width : 0.0f;
		item.Source[slot * 2 + 1] = texture ? w * size.Height : 0.0f;
		item.Colours[slot] = v.Colour;
	};

	const u32 count = static_cast<u32>(corners.size()) / perItem;
	for (u32 k = 0; k < count; ++k)
	{
		const u32* a = &corners[k * perItem];
		// Looks one triangle ahead; the test on count keeps that read inside the corners.
		if (perItem == 3 && k + 1 < count)
		{
			// Two triangles over four vertices are one quad: the first's corners and the second's
			// fourth vertex.
			const u32* b = a + 3;
			// Corners are compared by index, not by position, so triangles with their own copies
			// of a vertex stay separate. For 0, 1, 2 and 0, 2, 3, shared is 2 and extra is 3,
			// which makes the quad 0, 1, 2, 3.
			u32 extra = 0, shared = 0;
			for (u32 j = 0; j < 3; ++j)
			{
				if (b[j] == a[0] || b[j] == a[1] || b[j] == a[2])
					++shared;
				else
					extra = b[j];
			}
			if (shared == 2)
			{
				item.Corners = 4;
				for (u32 j = 0; j < 3; ++j)
					put(j, a[j]);
				put(3, extra);
				recordDrawnItem(item);
				// The second triangle is used up by the quad, so the loop must step over it.
				++k;
				continue;
			}
		}
		item.Corners = perItem;
		for (u32 j = 0; j < perItem; ++j)
			put(j, a[j]);
		// The item is reused for the whole list; without this a triangle after a quad would keep
		// the quad's fourth corner.
		for (u32 j = perItem; j < 4; ++j)
		{
			item.Screen[j * 2] = item.Screen[j * 2 + 1] = 0.0f;
			item.Source[j * 2] = item.Source[j * 2 + 1] = 0.0f;
			item.Colours[j] = 0;
		}
		recordDrawnItem(item);
	}
}

} // end namespace video
} // end namespace irr
