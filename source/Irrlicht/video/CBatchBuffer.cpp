/*
 * Collects geometry from many sources into one interleaved vertex block and one 16-bit index
 * block, already transformed so that it can be drawn together. The material decides which
 * components a vertex has, and layout turns that mask into offsets and a common stride. Appending
 * rebases the indices, then overwrite converts each component, taking the world matrix from the
 * driver at that moment. Transforms therefore have to be set before appending, and indices go in
 * before their vertices. Memory may be owned or borrowed, and only owned blocks are freed.
 */
#include "CBatchBuffer.h"

#include "IMaterialRenderer.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

#include <cstring>

namespace irr
{
namespace scene
{

using video::EVA_COLOR;
using video::EVA_NORMAL;
using video::EVA_POSITION;
using video::EVA_TCOORD0;
using video::EVCT_BYTE;
using video::EVCT_FLOAT;
using video::EVCT_SHORT;
using video::EVCT_UBYTE;
using video::S3DVertexComponentArrays;

namespace
{
// Lets the loops address a vector by number; anything other than 0 or 1 yields Z.
f32 axis(const core::vector3df& v, u32 k)
{
	return k == 0 ? v.X : k == 1 ? v.Y : v.Z;
}

// The batch keeps texture units 0 and 1.
const u32 BatchTextureUnits = video::VERTEX_COMPONENT_TEXTURE_UNITS;
// A batch never holds more vertices than 16-bit indices can name.
const u32 MaxBatchVertices = 65535;

void setComponent(S3DVertexComponentArrays::SComponent& c, u32 type, void* data, u32 stride)
{
	c.Type = type;
	c.Data = data;
	c.Stride = stride;
}

const u8* elementOf(const S3DVertexComponentArrays::SComponent& c, u32 i)
{
	return static_cast<const u8*>(c.Data) + static_cast<std::size_t>(i) * c.Stride;
}

// Unaligned-safe reads and writes of the element types the batch handles.
template <class T>
T load(const u8* p)
{
	T value;
	std::memcpy(&value, p, sizeof(T));
	return value;
}

core::vector3df loadVector(const u8* p)
{
	f32 v[3];
	std::memcpy(v, p, sizeof(v));
	return core::vector3df(v[0], v[1], v[2]);
}

void storeFloats(u8* p, const f32* values, u32 count)
{
	std::memcpy(p, values, count * sizeof(f32));
}

// The memory of a component that is moved with its vertex memory.
void moveComponent(S3DVertexComponentArrays::SComponent& c, std::ptrdiff_t delta)
{
	// Null marks a component the layout does not have, so it has to stay null when the memory
	// moves.
	if (c.Data)
		c.Data = static_cast<u8*>(c.Data) + delta;
}
} // namespace

// Starts without memory and with positions only. The strides set here describe separate arrays
// until layout replaces them with the interleaved one.
CBatchBuffer::CBatchBuffer(video::IVideoDriver* driver)
	: Driver(driver), ComponentMask(EVA_POSITION), BoundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f),
	  VertexBegin(0), VertexEnd(0), VertexCapacityEnd(0), IndexBegin(0), IndexEnd(0), IndexCapacityEnd(0),
	  OwnsVertexMemory(false), OwnsIndexMemory(false), ChangedID_Vertex(0), MappingHint_Vertex(EHM_NEVER)
{
	setDebugName("CBatchBuffer");
	setComponent(Vertices.Position, EVCT_FLOAT, 0, 12);
	setComponent(Vertices.Normal, EVCT_FLOAT, 0, 12);
	for (u32 i = 0; i < BatchTextureUnits; ++i)
		setComponent(Vertices.TexCoord[i], EVCT_FLOAT, 0, 8);
	setComponent(Vertices.Color, EVCT_UBYTE, 0, 4);
	setComponent(Vertices.SecondaryColor, EVCT_UBYTE, 0, 4);
}

// The copied component pointers still refer to the source's memory at first. setVertexBuffer,
// called without keep, lays them out again over the new block, so the copy shares no vertex or
// index memory with its source.
CBatchBuffer::CBatchBuffer(const CBatchBuffer* source)
	: Driver(source->Driver), Material(source->Material), Vertices(source->Vertices),
	  ComponentMask(source->ComponentMask), BoundingBox(source->BoundingBox), VertexBegin(0), VertexEnd(0),
	  VertexCapacityEnd(0), IndexBegin(0), IndexEnd(0), IndexCapacityEnd(0), OwnsVertexMemory(false),
	  OwnsIndexMemory(false), ChangedID_Vertex(0), MappingHint_Vertex(EHM_NEVER)
{
	setDebugName("CBatchBuffer");

	const u32 mask = getMaterialComponentMask();
	if (mask != ComponentMask)
	{
		ComponentMask = mask;
		layout(mask);
	}

	// Owned copies. When the layout changed, the copy is sized for the new layout as well, so the
	// used part never reaches past the memory.
	const u32 count = source->getVertexCount();
	const u32 sourceBytes = source->getUsedVertexBytes();
	const u32 bytes = core::max_(sourceBytes, count * getVertexStride());
	setVertexBuffer(0, bytes, true, false);
	if (VertexBegin && sourceBytes)
		std::memcpy(VertexBegin, source->VertexBegin, sourceBytes);
	VertexEnd = VertexBegin ? VertexBegin + count * getVertexStride() : 0;

	const u32 indexBytes = source->getIndexCount() * 2;
	setIndexBuffer(0, indexBytes, true, false);
	if (IndexBegin && indexBytes)
	{
		std::memcpy(IndexBegin, source->IndexBegin, indexBytes);
		IndexEnd = IndexBegin + source->getIndexCount();
	}
}

CBatchBuffer::~CBatchBuffer()
{
	if (OwnsVertexMemory)
		IrrFree(VertexBegin);
	if (OwnsIndexMemory)
		IrrFree(IndexBegin);
}

u32 CBatchBuffer::getVertexCount() const
{
	// Derived from the used bytes and the stride, so changing the layout of a filled buffer
	// changes the count as well.
	return static_cast<u32>(VertexEnd - VertexBegin) / getVertexStride();
}

void CBatchBuffer::recalculateBoundingBox()
{
	getBoundingBox(0, getVertexCount(), BoundingBox);
}

template <class T>
T* CBatchBuffer::componentAt(const S3DVertexComponentArrays::SComponent& c, u32 i) const
{
	// Callers get a typed pointer into the block, which only fits float data; an absent or
	// quantised component gives null.
	if (!c.Data || c.Type != EVCT_FLOAT)
		return 0;
	return reinterpret_cast<T*>(static_cast<u8*>(c.Data) + static_cast<std::size_t>(i) * c.Stride);
}

const core::vector3df* CBatchBuffer::getPosition(u32 i) const { return componentAt<core::vector3df>(Vertices.Position, i); }
core::vector3df* CBatchBuffer::getPosition(u32 i) { return componentAt<core::vector3df>(Vertices.Position, i); }
const core::vector3df* CBatchBuffer::getNormal(u32 i) const { return componentAt<core::vector3df>(Vertices.Normal, i); }
core::vector3df* CBatchBuffer::getNormal(u32 i) { return componentAt<core::vector3df>(Vertices.Normal, i); }

const core::vector2df* CBatchBuffer::getTCoords(u32 i, u32 unit) const
{
	return unit < BatchTextureUnits ? componentAt<core::vector2df>(Vertices.TexCoord[unit], i) : 0;
}

core::vector2df* CBatchBuffer::getTCoords(u32 i, u32 unit)
{
	return unit < BatchTextureUnits ? componentAt<core::vector2df>(Vertices.TexCoord[unit], i) : 0;
}

// Takes component arrays behind the untyped pointer, not raw vertex bytes. It appends everything
// or nothing: vertex number, vertex bytes and index room are all checked before the first write.
// With 65530 vertices held, 5 more fit and 6 are refused. Indices beyond the last full triangle
// are dropped, so 7 indices give 2 triangles.
void CBatchBuffer::append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount)
{
	if (!vertices || !vertexCount)
		return;
	const u32 stride = getVertexStride();
	const u32 triangles = indices ? indexCount / 3 : 0;
	if (vertexCount > MaxBatchVertices - core::min_(getVertexCount(), MaxBatchVertices) ||
		static_cast<u64>(vertexCount) * stride > getFreeVertexBytes() ||
		static_cast<u64>(triangles) * 3 > getFreeIndexCount())
		return;
	// Indices go first because they are rebased by the current vertex count. Once the new vertices
	// were in, the same indices would point past them.
	if (triangles)
		append(indices, 0, triangles, EPT_TRIANGLES);
	append(*static_cast<const S3DVertexComponentArrays*>(vertices), 0, static_cast<u16>(vertexCount));
}

void CBatchBuffer::append(const IMeshBuffer* other)
{
	if (!other)
		return;
	S3DVertexComponentArrays arrays;
	arrays.assign(other->getVertices(), other->getVertexType());
	const u32 vertexCount = other->getVertexCount();
	// Indices of another width are counted as 0, so such a buffer contributes its vertices only.
	const u32 indexCount = other->getIndexType() == video::EIT_16BIT ? other->getIndexCount() : 0;
	append(&arrays, vertexCount, other->getIndices(), indexCount);
}

void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	// Only the vertex side keeps a hint; one for the index buffer alone has no effect.
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		MappingHint_Vertex = hint;
}

void CBatchBuffer::setDirty(E_BUFFER_TYPE buffer)
{
	// Counting up, and not setting a flag, lets a reader that remembers the last value notice a
	// change without resetting anything here.
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		++ChangedID_Vertex;
}

// Works out which components the batch needs for its material: what the renderer reads, adjusted
// for lighting, minus coordinates for units without a texture.
u32 CBatchBuffer::getMaterialComponentMask() const
{
	video::IMaterialRenderer* renderer =
		Driver ? Driver->getMaterialRenderer(static_cast<u32>(Material.MaterialType)) : 0;
	// Positions always: geometry of a type without a renderer (or an unsupported one) is still
	// drawn with whatever state is current.
	u32 mask = (renderer ? renderer->getVertexAttributeMask() : 0) | EVA_POSITION;
	// Lighting needs normals, while vertex colours are dropped unless the flag says the diffuse
	// colour can be carried per vertex.
	if (Material.Flags & video::EMF_LIGHTING)
	{
		mask |= EVA_NORMAL;
		if (!(Material.Flags & video::EMF_DIFFUSE_IS_BATCHABLE))
			mask &= ~static_cast<u32>(EVA_COLOR);
	}
	for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
		if (!Material.getTexture(i))
			mask &= ~(static_cast<u32>(EVA_TCOORD0) << i);
	// The batch keeps the coordinates of units 0 and 1.
	return mask & ~(~0u << (4 + BatchTextureUnits));
}

// Packs the present components in a fixed order: position, normal, colour, then coordinates. With
// all of them the offsets are 0, 12, 24, 28 and 36, and the stride is 44. Without memory the
// pointers are null, but the stride is still worked out, so sizes can be computed before
// allocating.
void CBatchBuffer::layout(u32 mask)
{
	u8* base = VertexBegin;
	u32 offset = 12;
	auto place = [&](S3DVertexComponentArrays::SComponent& c, u32 type, bool present, u32 size) {
		c.Type = type;
		c.Data = present && base ? base + offset : 0;
		if (present)
			offset += size;
	};
	Vertices.Position.Type = EVCT_FLOAT;
	Vertices.Position.Data = base;
	place(Vertices.Normal, EVCT_FLOAT, (mask & EVA_NORMAL) != 0, 12);
	place(Vertices.Color, EVCT_UBYTE, (mask & EVA_COLOR) != 0, 4);
	for (u32 i = 0; i < BatchTextureUnits; ++i)
		place(Vertices.TexCoord[i], EVCT_FLOAT, (mask & (EVA_TCOORD0 << i)) != 0, 8);

	// The stride is known only after the last component is placed, so it is written to all of them
	// at the end, absent ones included.
	Vertices.Position.Stride = offset;
	Vertices.Normal.Stride = offset;
	Vertices.Color.Stride = offset;
	Vertices.SecondaryColor.Stride = offset;
	for (u32 i = 0; i < BatchTextureUnits; ++i)
		Vertices.TexCoord[i].Stride = offset;
}

// Moves only the component pointers; vertex bytes already stored are not rearranged to the new
// layout.
u32 CBatchBuffer::commitMaterialChanges(u32 mask)
{
	ComponentMask = mask;
	layout(mask);
	return mask;
}

// Given data is used directly, and own says whether this object frees it later. Null data with own
// set allocates the bytes, and null data without it detaches the buffer. keep preserves the used
// length and component offsets but copies no vertex bytes.
void CBatchBuffer::setVertexBuffer(void* data, u32 bytes, bool own, bool keep)
{
	u8* memory;
	// An owned block of exactly the requested size is used again, which saves a free and an
	// allocation.
	if (data)
		memory = static_cast<u8*>(data);
	else if (!own || !bytes)
		memory = 0;
	else if (OwnsVertexMemory && VertexBegin && getVertexCapacityBytes() == bytes)
		memory = VertexBegin;
	else
		memory = static_cast<u8*>(IrrAlloc(bytes, EMH_DEFAULT));

	// Both values come from the old block and have to be read before the members below are
	// replaced.
	const u32 oldUsed = getUsedVertexBytes();
	u8* const oldPosition = static_cast<u8*>(Vertices.Position.Data);
	// The last comparison protects a block that stays in use, either reused above or passed in
	// again by the caller.
	if (OwnsVertexMemory && VertexBegin && VertexBegin != memory)
		IrrFree(VertexBegin);

	VertexBegin = memory;
	VertexCapacityEnd = memory ? memory + bytes : 0;
	OwnsVertexMemory = own && memory;

	if (keep && memory)
	{
		// A smaller block cuts the used part to its size, so the end never passes the capacity.
		VertexEnd = memory + core::min_(bytes, oldUsed);
		// Shifting every pointer by the same distance keeps the offsets as they were, whatever
		// layout was active. Without an old position there is nothing to shift, and the layout is
		// built afresh instead.
		const std::ptrdiff_t delta = oldPosition ? memory - oldPosition : 0;
		moveComponent(Vertices.Normal, delta);
		moveComponent(Vertices.Color, delta);
		for (u32 i = 0; i < BatchTextureUnits; ++i)
			moveComponent(Vertices.TexCoord[i], delta);
		if (!oldPosition)
			layout(ComponentMask);
		Vertices.Position.Data = memory;
	}
	else
	{
		VertexEnd = memory;
		layout(ComponentMask);
	}
}

void CBatchBuffer::setIndexBuffer(void* data, u32 bytes, bool own, bool keep)
{
	// Rounds up to whole indices: a request for 5 bytes allocates 6, room for 3 indices.
	const u32 capacity = (bytes + 1) / 2;
	u16* memory;
	if (data)
		memory = static_cast<u16*>(data);
	else if (!own || !bytes)
		memory = 0;
	else if (OwnsIndexMemory && IndexBegin && static_cast<u32>(IndexCapacityEnd - IndexBegin) == capacity)
		memory = IndexBegin;
	else
		memory = static_cast<u16*>(IrrAlloc(capacity * 2, EMH_DEFAULT));

	// Counted before the pointers change, because keep needs the old number of indices. As with
	// vertices, keep carries over the count and not the contents.
	const u32 oldUsed = getIndexCount();
	if (OwnsIndexMemory && IndexBegin && IndexBegin != memory)
		IrrFree(IndexBegin);

	IndexBegin = memory;
	IndexCapacityEnd = memory ? memory + capacity : 0;
	OwnsIndexMemory = own && memory;
	IndexEnd = memory && keep ? memory + core::min_(oldUsed, capacity) : memory;
}

// count is the number of triangles, not of indices, and three indices are written for each. The
// result is the index count before the call, which is where the new ones begin. Room is not
// checked here; the caller has to make sure of it.
u32 CBatchBuffer::append(const u16* indices, u16 firstVertex, u32 count, E_PRIMITIVE_TYPE type)
{
	const u32 old = getIndexCount();
	if (!indices || !count)
		return old;
	if (type != EPT_TRIANGLES && type != EPT_TRIANGLE_STRIP && type != EPT_TRIANGLE_FAN)
		return old;
	// A strip or fan of -2 primitives has no indices at all.
	if (type != EPT_TRIANGLES && count == 0xFFFFFFFEu)
		return old;

	// The shift from the source's numbering to the batch's. With 100 vertices held and firstVertex
	// 20 it is 80, so index 25 becomes 105. Arithmetic modulo 65536 also covers a firstVertex
	// above the count: with 10 held the shift is 65526 and 25 becomes 15.
	const u16 d = static_cast<u16>(getVertexCount() - firstVertex);
	u16* out = IndexEnd;
	auto rebase = [d](u16 index) { return static_cast<u16>(index + d); };

	if (type == EPT_TRIANGLES)
	{
		if (d == 0)
			std::memcpy(out, indices, static_cast<std::size_t>(count) * 3 * sizeof(u16));
		else
			for (u32 k = 0; k < count * 3; ++k)
				out[k] = rebase(indices[k]);
	}
	else
	{
		// Every triangle of a strip keeps the vertex order of its three indices, so every second
		// one turns the other way than in a strip drawn by GL.
		for (u32 k = 0; k < count; ++k, out += 3)
		{
			// A fan repeats its first index in every triangle, a strip slides along. Indices 0, 1,
			// 2, 3 with count 2 give 0,1,2 and 0,2,3 as a fan, but 0,1,2 and 1,2,3 as a strip.
			out[0] = rebase(type == EPT_TRIANGLE_FAN ? indices[0] : indices[k]);
			out[1] = rebase(indices[k + 1]);
			out[2] = rebase(indices[k + 2]);
		}
	}
	IndexEnd += static_cast<std::size_t>(count) * 3;
	return old;
}

// Appends the source vertices from first up to but not including end, and returns the number the
// first of them gets. Like the index version it relies on the caller for room.
u32 CBatchBuffer::append(const S3DVertexComponentArrays& source, u16 first, u16 end)
{
	const u32 old = getVertexCount();
	const u16 n = static_cast<u16>(end - first);
	// Passing the batch's own material makes overwrite use the driver's current texture
	// transforms. VertexEnd advances only afterwards, because it is the destination.
	overwrite(source, first, end, VertexEnd, 0xFFFFFFFFu, &Material);
	VertexEnd += static_cast<std::size_t>(n) * getVertexStride();
	return old;
}

// Chooses by identity, not by content: no material means no transform, the batch's own material
// means the driver's current one, and another material brings its own matrix.
const core::matrix4* CBatchBuffer::textureMatrix(u32 unit, const video::SMaterial* material) const
{
	if (!material)
		return 0;
	if (material == &Material)
		return &Driver->getTransform(static_cast<video::E_TRANSFORMATION_STATE>(video::ETS_TEXTURE_0 + unit));
	return unit < video::MATERIAL_MAX_TEXTURES ? material->getTextureMatrix(unit) : 0;
}

// Converts source vertices into the batch's format at destination, which has to be the start of a
// vertex. Only components in both the mask and the layout are written. Positions, normals and
// coordinates that the source lacks or holds in an unhandled type keep their old bytes.
void CBatchBuffer::overwrite(const S3DVertexComponentArrays& source, u16 first, u16 end, u8* destination, u32 mask,
	const video::SMaterial* material)
{
	const u16 n = static_cast<u16>(end - first);
	if (!n || !destination)
		return;
	const u32 c = mask & ComponentMask;
	const u32 size = getVertexStride();
	// A component's distance from VertexBegin is its offset within a vertex. For a colour at 24
	// and a stride of 44, vertex 2 is written at destination + 24 + 88.
	auto target = [&](const S3DVertexComponentArrays::SComponent& component, u16 j) {
		return destination + (static_cast<u8*>(component.Data) - VertexBegin) + static_cast<std::size_t>(j) * size;
	};

	// Positions through the world matrix; quantised ones are expanded first.
	if ((c & EVA_POSITION) && source.Position.Data &&
		(source.Position.Type == EVCT_FLOAT || source.Position.Type == EVCT_SHORT))
	{
		const core::matrix4& w = Driver->getTransform(video::ETS_WORLD);
		const bool identity = w.isIdentity();
		const bool quantised = source.Position.Type == EVCT_SHORT;
		for (u16 j = 0; j < n; ++j)
		{
			const u8* p = elementOf(source.Position, first + j);
			f32 v[3];
			// For example, a stored 100 with scale 0.5 and offset 10 becomes 60.
			if (quantised)
				for (u32 k = 0; k < 3; ++k)
					v[k] = load<s16>(p + 2 * k) * axis(source.PositionScale, k) + axis(source.PositionOffset, k);
			else
				std::memcpy(v, p, sizeof(v));
			if (!identity)
			{
				// The inputs are copied because v is overwritten while later rows still need them.
				const f32 x = v[0], y = v[1], z = v[2];
				v[0] = x * w[0] + y * w[4] + z * w[8] + w[12];
				v[1] = x * w[1] + y * w[5] + z * w[9] + w[13];
				v[2] = x * w[2] + y * w[6] + z * w[10] + w[14];
			}
			// Positions come first in each vertex, so no component offset is needed.
			storeFloats(destination + static_cast<std::size_t>(j) * size, v, 3);
		}
	}

	// Normals through the rotation and scale of the world matrix, not renormalised.
	if ((c & EVA_NORMAL) && source.Normal.Data && Vertices.Normal.Data)
	{
		// Maps the integer range to about -1 to 1: a byte of 127 becomes 1. Zero stands for a type
		// that is not handled, and the normals are then left alone.
		f32 factor;
		switch (source.Normal.Type)
		{
		case EVCT_FLOAT:
			factor = 1.0f;
			break;
		case EVCT_SHORT:
			factor = 1.0f / 32767.0f;
			break;
		case EVCT_BYTE:
			factor = 1.0f / 127.0f;
			break;
		default:
			factor = 0.0f;
			break;
		}
		if (factor != 0.0f)
		{
			const core::matrix4& w = Driver->getTransform(video::ETS_WORLD);
			const bool identity = w.isIdentity();
			for (u16 j = 0; j < n; ++j)
			{
				const u8* p = elementOf(source.Normal, first + j);
				f32 v[3];
				for (u32 k = 0; k < 3; ++k)
				{
					if (source.Normal.Type == EVCT_FLOAT)
						v[k] = load<f32>(p + 4 * k);
					else if (source.Normal.Type == EVCT_SHORT)
						v[k] = load<s16>(p + 2 * k) * factor;
					else
						v[k] = static_cast<s8>(p[k]) * factor;
				}
				if (!identity)
				{
					const f32 x = v[0], y = v[1], z = v[2];
					// Elements 12 to 14 are left out, since a direction must not be moved by the
					// translation.
					v[0] = x * w[0] + y * w[4] + z * w[8];
					v[1] = x * w[1] + y * w[5] + z * w[9];
					v[2] = x * w[2] + y * w[6] + z * w[10];
				}
				storeFloats(target(Vertices.Normal, j), v, 3);
			}
		}
	}

	// Colours: the vertices' own where the material takes them, else its diffuse colour.
	if ((c & EVA_COLOR) && Vertices.Color.Data)
	{
		const video::SMaterial& m = material ? *material : Material;
		const bool lit = (m.Flags & video::EMF_LIGHTING) != 0;
		const bool colorMaterial = (m.SortKey & 1) != 0;
		// Unlit materials take vertex colours directly; lit ones do so only when the low bit of
		// the sort key is set.
		if (source.Color.Data && (!lit || colorMaterial))
		{
			for (u16 j = 0; j < n; ++j)
				std::memcpy(target(Vertices.Color, j), elementOf(source.Color, first + j), 4);
		}
		else
		{
			// The diffuse colour now travels in the vertices, so the batch's own material is
			// switched to read it from there. A material passed in by the caller is const and
			// stays unchanged.
			if (&m == &Material)
				Material.setFlag(video::EMF_COLOR_MATERIAL, true);
			const u32 diffuse = m.DiffuseColor.Value;
			for (u16 j = 0; j < n; ++j)
				std::memcpy(target(Vertices.Color, j), &diffuse, 4);
		}
	}

	// Texture coordinates through the unit's texture matrix.
	for (u32 unit = 0; unit < BatchTextureUnits; ++unit)
	{
		const S3DVertexComponentArrays::STexCoordComponent& src = source.TexCoord[unit];
		if (!(c & (EVA_TCOORD0 << unit)) || !src.Data || !Vertices.TexCoord[unit].Data)
			continue;
		if (src.Type != EVCT_FLOAT && src.Type != EVCT_SHORT)
			continue;
		// An identity matrix is treated like none, which spares the multiplication for each
		// vertex.
		const core::matrix4* t = textureMatrix(unit, material);
		if (t && t->isIdentity())
			t = 0;
		for (u16 j = 0; j < n; ++j)
		{
			const u8* p = elementOf(src, first + j);
			f32 uv[2];
			if (src.Type == EVCT_FLOAT)
				std::memcpy(uv, p, sizeof(uv));
			else
				for (u32 k = 0; k < 2; ++k)
					uv[k] = axis(src.Scale, k) * load<s16>(p + 2 * k) + axis(src.Offset, k);
			if (t)
			{
				const core::matrix4& m = *t;
				const f32 u = uv[0], v = uv[1];
				// Coordinates are transformed as (u, v, 1), so the translation sits in elements 8
				// and 9 and not in 12 and 13. With u = 0.25, m[0] = 2, m[4] = 0 and m[8] = 0.5 the
				// result is 1.
				uv[0] = u * m[0] + v * m[4] + m[8];
				uv[1] = u * m[1] + v * m[5] + m[9];
			}
			storeFloats(target(Vertices.TexCoord[unit], j), uv, 2);
		}
	}
}

// Covers vertices first up to but not including last. Without vertex memory the box is left as it
// was.
void CBatchBuffer::getBoundingBox(u32 first, u32 last, core::aabbox3df& box) const
{
	if (!VertexBegin)
		return;
	const S3DVertexComponentArrays::SComponent& pos = Vertices.Position;
	if (pos.Type == EVCT_FLOAT)
	{
		if (first >= last)
		{
			// An empty range gives a point at the origin, not the extents of an earlier call.
			box.reset(0.0f, 0.0f, 0.0f);
			return;
		}
		// Starting at a real vertex keeps the origin out of the box when no vertex lies there.
		box.reset(loadVector(elementOf(pos, first)));
		for (u32 i = first + 1; i < last; ++i)
			box.addInternalPoint(loadVector(elementOf(pos, i)));
		return;
	}

	// Quantised positions: the integer extremes, then scaled and moved.
	s32 lo[3] = {0, 0, 0};
	s32 hi[3] = {0, 0, 0};
	for (u32 i = first; i < last; ++i)
	{
		const u8* p = elementOf(pos, i);
		for (u32 k = 0; k < 3; ++k)
		{
			const s32 v = load<s16>(p + 2 * k);
			// The first vertex replaces the zeros, which would otherwise count as a point: for
			// values 5 and 9 the minimum has to be 5.
			if (i == first || v < lo[k])
				lo[k] = v;
			if (i == first || v > hi[k])
				hi[k] = v;
		}
	}
	const core::vector3df& s = Vertices.PositionScale;
	const core::vector3df& o = Vertices.PositionOffset;
	// Scaling only the two extremes saves converting each vertex. For an empty range both are
	// still 0, so both edges land on the offset.
	box.MinEdge.set(lo[0] * s.X + o.X, lo[1] * s.Y + o.Y, lo[2] * s.Z + o.Z);
	box.MaxEdge.set(hi[0] * s.X + o.X, hi[1] * s.Y + o.Y, hi[2] * s.Z + o.Z);
}

} // end namespace scene
} // end namespace irr
