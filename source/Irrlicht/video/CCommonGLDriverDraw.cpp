// Drawing through the GL driver: the per-frame batch memory, the batching rule and the flush,
// the direct path with client arrays, compile mode, software texture generation, and the 2D
// rectangles, images and lines that feed the batch.

#include "CCommonGLDriver.h"
#include "DrawRecord.h"

#include "CBatchBuffer.h"
#include "ITexture.h"
#include "ProcessBufferHeap.h"
#include "SphereMapTexCoords.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstdint>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// GL element types by E_VERTEX_COMPONENT_TYPE.
const GLenum VertexComponentTypeMap[7] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_FLOAT, GL_FLOAT,
	GL_FLOAT};

GLenum glType(u32 componentType)
{
	// A type outside the table falls back to GL_FLOAT instead of reading past its end.
	return componentType < 7 ? VertexComponentTypeMap[componentType] : GL_FLOAT;
}

// The batch buffer's vertex memory is capped at 65535 vertices of 44 bytes.
const u32 MaxBatchVertexBytes = 2883540;
// The attribute bits that points never use: normals and every texture unit.
const u32 PointsDropMask = 0xF2;

// Only triangle lists, strips and fans can go into the batch.
bool isBatchableType(scene::E_PRIMITIVE_TYPE type)
{
	// Lists, strips and fans all end up as three batch indices per triangle; appendToBatch()
	// counts on that when it sizes the index space.
	return type == scene::EPT_TRIANGLES || type == scene::EPT_TRIANGLE_STRIP || type == scene::EPT_TRIANGLE_FAN;
}

// A pointer that may be an offset into a bound buffer object (so it may be "null" plus k).
const GLvoid* offsetPointer(const void* base, std::size_t bytes)
{
	return reinterpret_cast<const GLvoid*>(reinterpret_cast<std::uintptr_t>(base) + bytes);
}

void setClientState(GLenum array, bool enabled)
{
	if (enabled)
		glEnableClientState(array);
	else
		glDisableClientState(array);
}

void* heapBlock(u64 bytes)
{
	// The size is computed in 64 bits by the callers and must fit the int that
	// allocProcessBuffer() takes. Zero and too large sizes both give null, so callers have one
	// failure value to test.
	return bytes && bytes < 0x7FFFFFFF ? allocProcessBuffer(static_cast<int>(bytes)) : 0;
}
} // namespace

// Frame and batch memory

bool CCommonGLDriver::beginScene()
{
	CNullDriver::beginScene();
	// Compile mode has its own memory in the batch buffer, set by beginCompile(), so a scene that
	// begins meanwhile must not replace it.
	if (BatchBuffer && !CompileData)
		takeDynamicBatch(core::min_(BatchVertexBytes, MaxBatchVertexBytes), BatchIndexBytes);
	return true;
}

bool CCommonGLDriver::endScene()
{
	// Lists still waiting in the batch reach GL through this call, so it has to come before
	// glFlush() and before the batch memory is given back below.
	flush();
	glFlush();
	CNullDriver::endScene();
	if (BatchBuffer && !CompileData)
		releaseDynamicBatch(0, 0);
	return true;
}

// Gives the batch buffer fresh heap memory. A block that cannot be allocated is set with capacity
// 0, so the fits() test in appendToBatch() fails and lists are drawn directly. Callers make sure
// that BatchBuffer exists.
void CCommonGLDriver::takeDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
	// Memory still held (a scene that was not ended) goes back first.
	releaseDynamicBatch(0, 0);
	void* vertices = heapBlock(vertexBytes);
	void* indices = heapBlock(indexBytes);
	BatchBuffer->setVertexBuffer(vertices, vertices ? vertexBytes : 0, false, false);
	BatchBuffer->setIndexBuffer(indices, indices ? indexBytes : 0, false, false);
}

// Detaches the batch memory and frees it. The capacities are optional outputs; beginCompile() asks
// for them so that endCompile() can take the same sizes again.
void CCommonGLDriver::releaseDynamicBatch(u32* vertexBytes, u32* indexBytes)
{
	if (vertexBytes)
		*vertexBytes = BatchBuffer->getVertexCapacityBytes();
	if (indexBytes)
		*indexBytes = BatchBuffer->getIndexCapacityBytes();
	// The pointers are fetched before the buffer is detached, and the blocks are freed after it,
	// so the batch buffer does not refer to freed memory.
	void* vertices = BatchBuffer->getVertexMemory();
	void* indices = BatchBuffer->getIndexMemory();
	BatchBuffer->setVertexBuffer(0, 0, false, false);
	BatchBuffer->setIndexBuffer(0, 0, false, false);
	::irr::releaseProcessBuffer(vertices);
	::irr::releaseProcessBuffer(indices);
}

void CCommonGLDriver::setOption(u32 option, bool enabled)
{
	CNullDriver::setOption(option, enabled);
	// Lists gathered so far must be drawn when batching goes off, since later lists bypass the
	// batch and would overtake them. The option is already off here, so flush() takes its branch
	// that leaves the option alone.
	if (!enabled && (option & EDO_BATCHING))
	{
		flush();
		// Compile mode records through the batch, so it keeps batching on.
		if (CompileData)
			CNullDriver::setOption(EDO_BATCHING, true);
	}
}

// Empties the batch: normally by drawing it as one mesh buffer, in compile mode by handing a copy
// to the recorder. An empty batch is left untouched, so extra calls cost little.
void CCommonGLDriver::flush()
{
	if (!BatchBuffer || !BatchBuffer->getIndexCount())
		return;

	if (CompileData)
	{
		// CompileRange is -1 while no range is open. A committed range is closed here, so the next
		// list opens a new one; a range without content stays open and takes further lists.
		IVideoDriver::ICompileData::IRecorder* recorder = CompileData->getRecorder();
		if (recorder && CompileRange != -1 && recorder->hasContent(CompileRange))
		{
			// The recorder gets its own copy because the batch buffer is cleared and filled again
			// right after. The drop() below gives up the reference that new created.
			scene::CBatchBuffer* copy = new (EMH_DEFAULT) scene::CBatchBuffer(BatchBuffer);
			recorder->commitRange(CompileRange, copy);
			copy->drop();
			CompileRange = -1;
		}
		BatchBuffer->clear();
		return;
	}

	// The batch is drawn with batching off, so drawing it never lands in the batch again.
	FlushingBatch = true;
	// The base class setter is used because the setter of this class would call flush() again
	// while the batch still holds its indices. With the option off, drawVertexPrimitiveList()
	// neither appends the batch to itself nor flushes.
	if (getOption(EDO_BATCHING))
	{
		CNullDriver::setOption(EDO_BATCHING, false);
		drawMeshBuffer(BatchBuffer);
		BatchBuffer->clear();
		CNullDriver::setOption(EDO_BATCHING, true);
	}
	else
	{
		drawMeshBuffer(BatchBuffer);
		BatchBuffer->clear();
	}
	// While this flag was set, the draw record skipped the batch; its lists were recorded one by
	// one when they were handed in.
	FlushingBatch = false;
}

// The batching rule

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	IDriverBinding** binding)
{
	// Every list enters here, and it is either appended to the batch or drawn at once. Vertices
	// may not be null on this path, while null indices are allowed and mean that the vertices are
	// used in order.
	if (!vertices || !BatchBuffer || static_cast<u32>(vType) > EVT_COMPONENT_ARRAYS)
		return;
	// The record sees what the game hands over, not the batch drawn from it.
	if (isDrawRecording() && !FlushingBatch && !CompileData)
		recordPrimitives(vertices, indices, vertexStart, vertexEnd, primitiveCount, vType, pType, iType);

	// Lists without indices and the primitive types the batch cannot hold (lines, points, quads,
	// polygons) are drawn directly, as are lists that do not fit into an empty batch.
	const bool batchable = getOption(EDO_BATCHING) && isBatchableType(pType) && indices && iType == EIT_16BIT &&
		vertexEnd >= vertexStart && vertexEnd <= 0xFFFF && vertexEnd - vertexStart < BatchVertexLimit;
	// The vertexEnd test keeps the later casts to u16 lossless, and the vertexEnd >= vertexStart
	// test keeps the subtraction from wrapping. appendToBatch() can still refuse, and then the
	// list goes on to the direct path.
	if (batchable &&
		appendToBatch(vertices, indices, vertexStart, vertexEnd, primitiveCount, vType, pType, binding))
		return;

	// Compiling records and does not draw, so a list that the batch did not take ends here.
	if (CompileData)
		return;
	// Earlier lists still in the batch have to be drawn before this one to keep the drawing order.
	// EDO_NO_FLUSH_ON_UNBATCHABLE gives up that order, and the batch then stays open across direct
	// draws.
	if (getOption(EDO_BATCHING) && !getOption(EDO_NO_FLUSH_ON_UNBATCHABLE))
		flush();
	drawVertexPrimitiveListInternal(vertices, indices, vertexStart, vertexEnd, primitiveCount, vType, pType, iType,
		false, false);
}

// Copies a list into the batch and returns true, or returns false without having added anything.
// In compile mode it also records where the list landed, so that a binding can find it again.
bool CCommonGLDriver::appendToBatch(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
	u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, IDriverBinding** binding)
{
	const u32 stride = BatchBuffer->getVertexStride();
	const u64 bytes = static_cast<u64>(stride) * (vertexEnd - vertexStart);
	// The product is formed in 64 bits: 1431655766 primitives would need 4294967298 indices, which
	// wraps to 2 in 32 bits and would seem to fit. A strip of 10 triangles has 12 source indices
	// but takes 30 here.
	const u64 indexCount = static_cast<u64>(primitiveCount) * 3;
	// Three limits apply: free vertex bytes, at most 65535 vertices in the whole batch because its
	// indices are 16 bits wide, and free indices. The lambda reads the buffer anew on each call,
	// so it can be asked again after a flush.
	auto fits = [&]() {
		return bytes <= BatchBuffer->getFreeVertexBytes() &&
			BatchBuffer->getUsedVertexBytes() + bytes <= static_cast<u64>(stride) * 65535 &&
			indexCount <= BatchBuffer->getFreeIndexCount();
	};
	if (!fits())
	{
		// The flush has to come before the vertices are converted, because drawing the batch can
		// overwrite ScratchArrays. In compile mode it commits the open range, and this list then
		// starts the next one.
		flush();
		// Even an empty batch cannot take it (or there is no batch memory): draw it directly.
		if (!fits())
			return false;
	}

	u8* colors = 0;
	const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
	if (vType != EVT_COMPONENT_ARRAYS)
	{
		// ScratchArrays now points at the caller's vertices and at the returned colour block, so
		// the block must live until the append below is done. For component arrays colors stays
		// null and the caller's description is used as it is.
		colors = convertVertexType(vertices, vertexStart, vertexEnd, vType);
		arrays = &ScratchArrays;
	}

	// A render-target texture is stored upside down. Drawn directly, its GL texture matrix turns
	// v over; the batch is drawn with identity texture matrices, so the coordinates it takes in
	// 3D get the same turn here. 2D quads come turned already, and compile mode records the
	// coordinates as given because its batches are drawn again later like any mesh buffer.
	core::matrix4 unturned[VERTEX_COMPONENT_TEXTURE_UNITS];
	// One bit per texture unit whose matrix was changed; units 0 and 2 give 1 | 4 = 5. It tells
	// the loop after the append which entries of unturned hold a saved matrix.
	u32 turned = 0;
	if (CurrentRenderMode != ERM_2D && !CompileData && !RTTTextureMatrixIsIdentity)
		for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
		{
			const ITexture* texture = BatchBuffer->getMaterial().getTexture(i);
			if (!texture || !texture->isRenderTarget())
				continue;
			core::matrix4& m = Matrices[ETS_TEXTURE_0 + i];
			unturned[i] = m;
			// The turn is the right-hand factor, so it acts on the coordinate first and the unit's
			// own matrix follows, the same order as view times world. The product is needed just
			// for the append; left in place, it would turn the next list twice.
			m = m * RTTTextureMatrix;
			turned |= 1u << i;
		}

	// The casts to u16 lose nothing because drawVertexPrimitiveList() accepts no vertexEnd above
	// 0xFFFF.
	const u32 firstIndex = BatchBuffer->append(static_cast<const u16*>(indices), static_cast<u16>(vertexStart),
		primitiveCount, pType);
	const u32 firstVertex =
		BatchBuffer->append(*arrays, static_cast<u16>(vertexStart), static_cast<u16>(vertexEnd));
	for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
		if (turned & (1u << i))
			Matrices[ETS_TEXTURE_0 + i] = unturned[i];

	if (CompileData)
	{
		IVideoDriver::ICompileData::IRecorder* recorder = CompileData->getRecorder();
		if (recorder)
		{
			// The range is opened by the first list that is really appended, and later lists share
			// it until flush() commits it.
			if (CompileRange == -1)
				CompileRange = recorder->openRange(-1);
			// The recorder is given the indices as they stand in the batch, not the caller's. With
			// firstVertex 100, source vertices 20 to 24 (end excluded) become the sub-range 100 to
			// 104, with three indices per primitive.
			const u16* written = BatchBuffer->getIndices() + firstIndex;
			CompileSubRange = recorder->addSubRange(CompileRange, static_cast<u16>(firstVertex),
				static_cast<u16>(firstVertex + vertexEnd - vertexStart), written, written + indexCount);
			if (binding)
			{
				// The binding is created on first use and stays in the caller's slot. A slot that
				// already holds another kind of binding fails the cast and is left unchanged; an
				// SBinding is overwritten with the latest place.
				if (!*binding)
					*binding = new (EMH_DEFAULT) SBinding(this);
				if (SBinding* b = dynamic_cast<SBinding*>(*binding))
				{
					b->CompileRecorder = recorder;
					b->CompileRange = CompileRange;
					b->CompileSubRange = CompileSubRange;
				}
			}
		}
	}

	::irr::releaseProcessBuffer(colors);
	return true;
}

// Points ScratchArrays at interleaved vertices and moves their colours into a block of their own.
// The caller must release the returned block after the arrays have been read; null means that no
// colours were moved, and releasing it is still part of the callers' normal path.
u8* CCommonGLDriver::convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType)
{
	ScratchArrays.assign(vertices, vType);
	const u32 pitch = getVertexPitchFromType(vType);
	if (!pitch || !vertexEnd)
		return 0;

	// The colours of the list, packed four bytes a vertex at their vertex index.
	u8* buffer = static_cast<u8*>(heapBlock(static_cast<u64>(vertexEnd) * 4));
	if (!buffer)
	{
		os::Printer::log("color buffer too large", ELL_ERROR);
		return 0;
	}
	// The colour is read at byte 24 of each vertex, so a vertex type converted here must have it
	// there. With a pitch of 36, vertex 3 is read from byte 132 and written to byte 12.
	const u8* source = static_cast<const u8*>(vertices) + 24;
	for (u32 i = vertexStart; i < vertexEnd; ++i)
		std::memcpy(buffer + static_cast<std::size_t>(i) * 4, source + static_cast<std::size_t>(i) * pitch, 4);
	ScratchArrays.Color.Data = buffer;
	ScratchArrays.Color.Stride = 4;
	return buffer;
}

// Draws from a hardware buffer if the mesh buffer has one, otherwise from client memory through
// the batching rule. flush() uses it for the batch itself.
void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	// Compile mode needs the vertices to pass through the batch to be recorded, so hardware
	// buffers are bypassed there.
	if (!CompileData)
		if (SHWBufferLink* link = getBufferLink(mb))
		{
			drawHardwareBuffer(link);
			return;
		}

	// The const is cast away because appendToBatch() may fill the Binding slot and the recorder
	// takes a non-const pointer.
	scene::IMeshBuffer* buffer = const_cast<scene::IMeshBuffer*>(mb);
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
		mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(), &buffer->Binding);

	if (CompileData)
		if (IVideoDriver::ICompileData::IRecorder* recorder = CompileData->getRecorder())
			recorder->registerMeshBuffer(CompileRange, CompileSubRange, buffer);
}

// The direct path

void CCommonGLDriver::drawVertexPrimitiveListInternal(const void* vertices, const void* indices, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	bool fromBufferObject, bool indicesInBufferObject)
{
	// Pending matrix changes are applied before the tests, so they reach GL even if the list
	// itself is then skipped.
	applyMatricesChanges(ResetRenderStates);
	if (vertexEnd <= vertexStart || !primitiveCount)
		return;
	if (!checkPrimitiveCount(primitiveCount))
		return;
	// OpenGL ES 1.1 has no 32-bit index type.
	if (iType != EIT_16BIT)
		return;

	u8* colors = 0;
	const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
	if (vType != EVT_COMPONENT_ARRAYS)
	{
		// In a buffer object the colours stay where they were uploaded.
		if (fromBufferObject)
			ScratchArrays.assign(vertices, vType);
		else
			colors = convertVertexType(vertices, vertexStart, vertexEnd, vType);
		arrays = &ScratchArrays;
	}
	// With client memory a null position pointer means there is nothing to draw. In a buffer
	// object it can be a valid offset, so it is accepted there.
	if (!fromBufferObject && !arrays->Position.Data)
	{
		::irr::releaseProcessBuffer(colors);
		return;
	}

	CNullDriver::drawVertexPrimitiveList(vertices, indices, vertexStart, vertexEnd, primitiveCount, vType, pType,
		iType, 0);
	// The base class call above counted the list under DrawCallCount, so in 2D the count is moved
	// over to DrawCall2DCount.
	if (CurrentRenderMode == ERM_2D)
	{
		++DrawCall2DCount;
		--DrawCallCount;
		setRenderStates2DMode();
	}
	else
		setRenderStates3DMode();

	u32 mask = BatchBuffer->getComponentMask();
	if (pType == scene::EPT_POINTS || pType == scene::EPT_POINT_SPRITES)
		mask &= ~PointsDropMask;

	// Blocks with generated coordinates, one slot per unit. GL reads client arrays during the draw
	// call, so they and the colours are released at the very end.
	void* generated[MATERIAL_MAX_TEXTURES] = {0, 0, 0, 0};
	// Texture unit bits start at bit 4 of the mask, while TexGenStages starts at bit 0. With
	// stages 3 and mask 0x17 the result is 3 & 1 = 1, so just unit 0 is generated. For points the
	// unit bits are already cleared.
	const u32 stages = TexGenStages & (mask >> 4);
	if (stages)
	{
		if (fromBufferObject)
			os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
				ELL_WARNING);
		else
		{
			// softTexGen() replaces coordinate pointers, and the caller's description is const, so
			// the change is made in a copy. Positions and normals still point to the caller's
			// data.
			if (arrays != &ScratchArrays)
				ScratchArrays = *arrays;
			arrays = &ScratchArrays;
			softTexGen(stages, generated, ScratchArrays, vertexStart, vertexEnd);
		}
	}

	bool textureMatrixMode = false;
	// setupArrays() may push matrices, which the code after the draw has to pop under the same
	// conditions.
	const u32 enabled = setupArrays(mask, *arrays, fromBufferObject, textureMatrixMode);

	drawPrimitives(static_cast<const u16*>(indices), vertexStart, vertexEnd, primitiveCount, pType,
		indicesInBufferObject);

	// A unit had its texture matrix pushed if its array was really enabled and its type is not
	// float. In that case the matrix mode is still GL_TEXTURE, so glPopMatrix() acts on the stack
	// of the active unit.
	for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
		if ((enabled & (EVA_TCOORD0 << i)) && arrays->TexCoord[i].Type != EVCT_FLOAT)
		{
			glActiveTexture(GL_TEXTURE0 + i);
			glPopMatrix();
		}
	// The mode must return to GL_MODELVIEW before the position matrix is popped, or the pop would
	// hit a texture stack.
	if (textureMatrixMode)
		glMatrixMode(GL_MODELVIEW);
	if (arrays->Position.Type != EVCT_FLOAT)
		glPopMatrix();
	// The stored mask is what was really switched on, without the components found missing. The
	// next call compares against it to skip needless state changes.
	EnabledArrays = enabled;

	::irr::releaseProcessBuffer(colors);
	for (void* buffer : generated)
		::irr::releaseProcessBuffer(buffer);
}

// Issues the GL draw calls for one list whose arrays are already set. The vertex range must not be
// empty. Wireframe and point cloud change the GL mode, and types that OpenGL ES 1.1 lacks are
// built from those it has.
void CCommonGLDriver::drawPrimitives(const u16* indices, u32 vertexStart, u32 vertexEnd, u32 count,
	scene::E_PRIMITIVE_TYPE pType, bool indicesInBufferObject)
{
	const SMaterial& material = BatchBuffer->getMaterial();
	const bool wireframe = (material.Flags & EMF_WIREFRAME) != 0;
	const bool pointCloud = (material.Flags & EMF_POINTCLOUD) != 0;

	if (pType == scene::EPT_POINTS || pType == scene::EPT_POINT_SPRITES)
	{
		// Without point sprite support, sprites are drawn as plain points. Points ignore the index
		// list.
		const bool sprites = pType == scene::EPT_POINT_SPRITES && hasPointSprites();
		if (sprites)
		{
			glEnable(GL_POINT_SPRITE_OES);
			glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1.0f);
		}
		glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 60.0f);
		glPointSize(material.Thickness);
		// The points of the list's own vertex range.
		glDrawArrays(GL_POINTS, static_cast<GLint>(vertexStart), core::min_(count, vertexEnd - vertexStart));
		if (sprites)
		{
			// Sprite state is undone at once, because coordinate replacement left on would affect
			// later points.
			glDisable(GL_POINT_SPRITE_OES);
			glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 0.0f);
		}
		return;
	}

	// Number of indices the list reads, from its primitive count: 4 triangles need 12 as a list
	// but 6 as a strip, and 3 quads need 12 as a list but 8 as a strip. For line loops and
	// polygons the count is already the number of corners.
	u32 needed;
	switch (pType)
	{
	case scene::EPT_LINE_STRIP:
		needed = count + 1;
		break;
	case scene::EPT_LINES:
		needed = 2 * count;
		break;
	case scene::EPT_TRIANGLE_STRIP:
	case scene::EPT_TRIANGLE_FAN:
		needed = count + 2;
		break;
	case scene::EPT_TRIANGLES:
		needed = 3 * count;
		break;
	case scene::EPT_QUAD_STRIP:
		needed = 2 * count + 2;
		break;
	case scene::EPT_QUADS:
		needed = 4 * count;
		break;
	case scene::EPT_LINE_LOOP:
	case scene::EPT_POLYGON:
		needed = count;
		break;
	default:
		return;
	}

	// A list without indices draws its vertices in order; without this GL would read indices
	// from address 0.
	u16* sequence = 0;
	// Null indices with a bound index buffer mean offset 0 and are valid, so the sequence is built
	// for client memory alone.
	if (!indices && !indicesInBufferObject)
	{
		sequence = static_cast<u16*>(heapBlock(static_cast<u64>(needed) * 2));
		if (!sequence)
			return;
		// Positions past the range repeat its last vertex, so GL reads no vertex outside it. Range
		// 10 to 13 with 5 needed indices gives 10, 11, 12, 12, 12.
		for (u32 k = 0; k < needed; ++k)
			sequence[k] = static_cast<u16>(vertexStart + core::min_(k, vertexEnd - vertexStart - 1));
		indices = sequence;
	}

	auto draw = [indices](GLenum mode, u32 n, u32 first) {
		// The argument first counts indices of two bytes, so 6 means byte 12. The sum works both
		// for a client pointer and for an offset into a bound index buffer.
		glDrawElements(mode, static_cast<GLsizei>(n), GL_UNSIGNED_SHORT, offsetPointer(indices, first * 2));
	};
	// Draws a few indices given by value (the wireframe outlines that reorder indices).
	auto drawValues = [indicesInBufferObject](GLenum mode, const u16* values, u32 n) {
		// While an index buffer is bound, GL takes the pointer as an offset into it. It is
		// therefore unbound for these client-side values and bound again afterwards.
		GLint bound = 0;
		if (indicesInBufferObject)
		{
			glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
			glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
		}
		glDrawElements(mode, static_cast<GLsizei>(n), GL_UNSIGNED_SHORT, values);
		if (indicesInBufferObject)
			glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(bound));
	};
	const GLenum points = GL_POINTS;

	switch (pType)
	{
	case scene::EPT_LINE_STRIP:
		draw(GL_LINE_STRIP, needed, 0);
		break;
	case scene::EPT_LINE_LOOP:
		draw(GL_LINE_LOOP, needed, 0);
		break;
	case scene::EPT_LINES:
		draw(GL_LINES, needed, 0);
		break;
	case scene::EPT_TRIANGLE_STRIP:
		// Triangle i of a strip uses indices i to i + 2, so each outline starts one index further
		// on and shared edges are drawn twice.
		if (wireframe)
			for (u32 i = 0; i < count; ++i)
				draw(GL_LINE_LOOP, 3, i);
		else
			draw(pointCloud ? points : GL_TRIANGLE_STRIP, needed, 0);
		break;
	case scene::EPT_TRIANGLE_FAN:
		if (wireframe)
		{
			draw(GL_LINE_LOOP, count, 0);
			// The spokes need the index values; those of a buffer object cannot be read here.
			if (!indicesInBufferObject)
				for (u32 k = 2; k <= count; ++k)
				{
					const u16 spoke[2] = {indices[0], indices[k]};
					drawValues(GL_LINES, spoke, 2);
				}
		}
		draw(pointCloud ? points : GL_TRIANGLE_FAN, needed, 0);
		break;
	case scene::EPT_TRIANGLES:
		if (wireframe)
			for (u32 i = 0; i < count; ++i)
				draw(GL_LINE_LOOP, 3, 3 * i);
		else
			draw(pointCloud ? points : GL_TRIANGLES, needed, 0);
		break;
	case scene::EPT_QUAD_STRIP:
		if (wireframe)
			for (u32 i = 0; i < count; ++i)
			{
				// Strip corners run in a zigzag, so the last two are swapped to walk around the
				// edge: quad 1 becomes 2, 3, 5, 4.
				const u32 at[4] = {2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2};
				u16 outline[4];
				for (u32 k = 0; k < 4; ++k)
					outline[k] = indicesInBufferObject ? static_cast<u16>(at[k]) : indices[at[k]];
				drawValues(GL_LINE_LOOP, outline, 4);
			}
		else
			draw(pointCloud ? points : GL_TRIANGLE_STRIP, needed, 0);
		break;
	// OpenGL ES 1.1 has no quad mode. Each quad is a separate fan of four indices, so filled quads
	// cost one draw call apiece; quad 2 starts at index 8.
	case scene::EPT_QUADS:
		if (wireframe)
			for (u32 i = 0; i < count; ++i)
				draw(GL_LINE_LOOP, 4, 4 * i);
		else if (pointCloud)
			draw(points, needed, 0);
		else
			for (u32 i = 0; i < count; ++i)
				draw(GL_TRIANGLE_FAN, 4, 4 * i);
		break;
	case scene::EPT_POLYGON:
		// A polygon is filled as a fan around its first corner, which matches its outline when the
		// polygon is convex.
		if (wireframe)
			draw(GL_LINE_LOOP, count, 0);
		else
			draw(pointCloud ? points : GL_TRIANGLE_FAN, needed, 0);
		break;
	default:
		break;
	}

	::irr::releaseProcessBuffer(sequence);
}

// Sets pointers and client states for the components in mask and returns those really enabled.
// Matrices pushed for quantised data are left on the stacks for the caller to pop, and
// textureMatrixMode tells it whether the mode was changed to GL_TEXTURE.
u32 CCommonGLDriver::setupArrays(u32 mask, const S3DVertexComponentArrays& input, bool fromBufferObject,
	bool& textureMatrixMode)
{
	const S3DVertexComponentArrays* a = &input;
	if (fromBufferObject)
	{
		// The data lives in the bound buffer object: every pointer becomes an offset from the
		// positions, which start the uploaded block.
		if (&input != &ScratchArrays)
			ScratchArrays = input;
		// With positions at 0x1000 and normals at 0x100C, the normals get offset 12. The base is
		// read before the position pointer is set to 0.
		const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(ScratchArrays.Position.Data);
		auto toOffset = [base](S3DVertexComponentArrays::SComponent& c) {
			if (c.Data)
				c.Data = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(c.Data) - base);
		};
		toOffset(ScratchArrays.Normal);
		toOffset(ScratchArrays.Color);
		for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
			toOffset(ScratchArrays.TexCoord[i]);
		ScratchArrays.Position.Data = 0;
		a = &ScratchArrays;
	}
	// In a buffer object only the positions start at offset 0.
	auto present = [fromBufferObject](const S3DVertexComponentArrays::SComponent& c, bool isPosition) {
		// After the conversion to offsets a null pointer is valid for positions alone; for other
		// components it still means that they are absent.
		return c.Data != 0 || (fromBufferObject && isPosition);
	};

	u32 result = mask;
	// Bits that differ from the last draw. Client states are switched just for these, while
	// pointers are set again on each call.
	const u32 changed = mask ^ EnabledArrays;
	textureMatrixMode = false;

	if (a->Position.Type != EVCT_FLOAT)
	{
		// Quantised positions are expanded by GL through the modelview matrix as value * scale +
		// offset: a stored 200 with scale 0.5 and offset 10 becomes 110. The matrix mode must be
		// GL_MODELVIEW on entry.
		core::matrix4 m;
		m.setScale(a->PositionScale);
		m.setTranslation(a->PositionOffset);
		glPushMatrix();
		glMultMatrixf(m.pointer());
	}
	// Neither this method nor setupArrayEnables() switches GL_VERTEX_ARRAY, so both rely on it
	// being on already.
	glVertexPointer(3, glType(a->Position.Type), static_cast<GLsizei>(a->Position.Stride), a->Position.Data);

	if (mask & EVA_NORMAL)
	{
		if (present(a->Normal, false))
		{
			if (changed & EVA_NORMAL)
				glEnableClientState(GL_NORMAL_ARRAY);
			glNormalPointer(glType(a->Normal.Type), static_cast<GLsizei>(a->Normal.Stride), a->Normal.Data);
		}
		else
		{
			os::Printer::log("missing normal component", ELL_WARNING);
			// EnabledArrays is tested here, not changed: if the array was on and is asked for
			// again, its changed bit is 0, yet it must be switched off. GL then uses the constant
			// normal set below.
			if (EnabledArrays & EVA_NORMAL)
				glDisableClientState(GL_NORMAL_ARRAY);
			glNormal3f(0.0f, 0.0f, 1.0f);
			result &= ~static_cast<u32>(EVA_NORMAL);
		}
	}
	else if (changed & EVA_NORMAL)
		glDisableClientState(GL_NORMAL_ARRAY);

	for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
	{
		const u32 bit = EVA_TCOORD0 << i;
		const S3DVertexComponentArrays::STexCoordComponent& t = a->TexCoord[i];
		if (mask & bit)
		{
			// Client states and coordinate pointers follow the client active unit, while the
			// texture matrix further down follows glActiveTexture(). The two selectors are
			// independent, so both have to be set.
			glClientActiveTexture(GL_TEXTURE0 + i);
			if (present(t, false))
			{
				if (changed & bit)
					glEnableClientState(GL_TEXTURE_COORD_ARRAY);
				if (t.Type != EVCT_FLOAT)
				{
					// Quantised coordinates are scaled and moved by the texture matrix.
					if (!textureMatrixMode)
					{
						// The mode is changed once, at the first quantised unit, and stays until
						// the caller has popped the matrices.
						glMatrixMode(GL_TEXTURE);
						textureMatrixMode = true;
					}
					// A stored 512 with scale 1/1024 and offset 0.25 becomes 0.75.
					core::matrix4 m;
					m.setScale(core::vector3df(t.Scale.X, t.Scale.Y, 1.0f));
					m.setTranslation(core::vector3df(t.Offset.X, t.Offset.Y, 0.0f));
					glActiveTexture(GL_TEXTURE0 + i);
					glPushMatrix();
					glMultMatrixf(m.pointer());
				}
				glTexCoordPointer(2, glType(t.Type), static_cast<GLsizei>(t.Stride), t.Data);
			}
			else
			{
				os::Printer::log("missing tex coord component", ELL_WARNING);
				if (EnabledArrays & bit)
					glDisableClientState(GL_TEXTURE_COORD_ARRAY);
				result &= ~bit;
			}
		}
		else if (changed & bit)
		{
			glClientActiveTexture(GL_TEXTURE0 + i);
			glDisableClientState(GL_TEXTURE_COORD_ARRAY);
		}
	}

	if (mask & EVA_COLOR)
	{
		// Under lighting without colour material the material's diffuse colour is used instead.
		const SMaterial& material = BatchBuffer->getMaterial();
		const bool lit = (material.Flags & EMF_LIGHTING) != 0;
		if (present(a->Color, false) && !(lit && !(material.SortKey & 1)))
		{
			if (changed & EVA_COLOR)
				glEnableClientState(GL_COLOR_ARRAY);
			glColor4ub(255, 255, 255, 255);
			glColorPointer(4, glType(a->Color.Type), static_cast<GLsizei>(a->Color.Stride), a->Color.Data);
		}
		else
		{
			// With the array off, GL takes the current colour for all vertices, so it is set from
			// the material. Removing the bit from the result keeps EnabledArrays in step with GL.
			if (EnabledArrays & EVA_COLOR)
				glDisableClientState(GL_COLOR_ARRAY);
			const SColor c = material.DiffuseColor;
			glColor4ub(static_cast<GLubyte>(c.getRed()), static_cast<GLubyte>(c.getGreen()),
				static_cast<GLubyte>(c.getBlue()), static_cast<GLubyte>(c.getAlpha()));
			result &= ~static_cast<u32>(EVA_COLOR);
		}
	}
	else if (changed & EVA_COLOR)
		glDisableClientState(GL_COLOR_ARRAY);

	return result;
}

// Switches client states to match mask but sets no pointers; the line methods use it and set their
// own vertex pointer. It also updates EnabledArrays, so the next setupArrays() starts from the
// right state.
void CCommonGLDriver::setupArrayEnables(u32 mask)
{
	if (mask == EnabledArrays)
		return;
	const u32 changed = mask ^ EnabledArrays;
	if (changed & EVA_NORMAL)
		setClientState(GL_NORMAL_ARRAY, (mask & EVA_NORMAL) != 0);
	if (changed & EVA_COLOR)
		setClientState(GL_COLOR_ARRAY, (mask & EVA_COLOR) != 0);
	for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
	{
		const u32 bit = EVA_TCOORD0 << i;
		if (changed & bit)
		{
			glClientActiveTexture(GL_TEXTURE0 + i);
			setClientState(GL_TEXTURE_COORD_ARRAY, (mask & bit) != 0);
		}
	}
	EnabledArrays = mask;
}

// Software texture generation: OpenGL ES 1.1 generates no texture coordinates.

void CCommonGLDriver::softTexGen(u32 stages, void* buffers[4], S3DVertexComponentArrays& arrays, u32 vertexStart,
	u32 vertexEnd)
{
	// Normals and positions are taken into view space by view times world. The identity flags save
	// the multiplication when one factor has no effect.
	core::matrix4 modelView;
	if (MatrixIsIdentity[ETS_VIEW])
		modelView = Matrices[ETS_WORLD];
	else if (MatrixIsIdentity[ETS_WORLD])
		modelView = Matrices[ETS_VIEW];
	else
		modelView = Matrices[ETS_VIEW] * Matrices[ETS_WORLD];
	// Elements 3, 7, 11 and 15 form the last row; setting it to 0, 0, 0, 1 keeps the matrix free
	// of any projective part.
	modelView[3] = 0.0f;
	modelView[7] = 0.0f;
	modelView[11] = 0.0f;
	modelView[15] = 1.0f;

	for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
	{
		// A unit with another mode, or one that fails a test below, keeps the coordinates the list
		// came with.
		if (!(stages & (1u << i)) || (TexGenModes[i] != 1 && TexGenModes[i] != 2))
			continue;
		::irr::releaseProcessBuffer(buffers[i]);
		// Two floats per vertex, counted from vertex 0 because GL addresses the array by vertex
		// index: a vertexEnd of 100 takes 800 bytes. The block is stored in buffers at once, so
		// the caller frees it even if a later test skips the unit.
		buffers[i] = heapBlock(static_cast<u64>(vertexEnd) * 8);
		if (!buffers[i])
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "failed to allocate process buffer for tex gen",
				ELL_ERROR);
			continue;
		}
		core::vector2df* out = static_cast<core::vector2df*>(buffers[i]);

		// Positions matter to mode 1 alone; mode 2 works from the normals.
		if (TexGenModes[i] == 1 && (!arrays.Position.Data || arrays.Position.Type != EVCT_FLOAT))
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
				ELL_ERROR);
			continue;
		}
		if (!arrays.Normal.Data)
		{
			os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR);
			continue;
		}
		if (arrays.Normal.Type != EVCT_FLOAT)
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
				ELL_ERROR);
			continue;
		}

		const core::vector3df* normals = static_cast<const core::vector3df*>(arrays.Normal.Data);
		if (TexGenModes[i] == 1)
			computeSphereMapTexCoords(modelView, 0, vertexStart, vertexEnd,
				static_cast<const core::vector3df*>(arrays.Position.Data), arrays.Position.Stride, normals,
				arrays.Normal.Stride, out, 8, Orientation3D);
		else
			computeSimpleSphereMapTexCoords(modelView, vertexStart, vertexEnd, normals, arrays.Normal.Stride, out, 8,
				false, Orientation3D);

		// Generated coordinates are floats, so setupArrays() pushes no texture matrix for this
		// unit, even if the replaced ones were quantised.
		arrays.TexCoord[i].Type = EVCT_FLOAT;
		arrays.TexCoord[i].Data = out;
		arrays.TexCoord[i].Stride = 8;
	}
}

// Compile mode

void CCommonGLDriver::beginCompile(ICompileData* data)
{
	// Compile mode does not nest: a second call before endCompile() is ignored.
	if (!data || !BatchBuffer || CompileData)
		return;
	// Pending lists are drawn while CompileData is still null; after it is set, flush() would hand
	// them to the recorder.
	flush();
	SavedBatching = getOption(EDO_BATCHING);
	CNullDriver::setOption(EDO_BATCHING, true);
	CompileData = data;
	CompileRange = -1;

	// The scene's batch memory is swapped for blocks of the sizes the compile data asks for. If no
	// memory was held, the saved sizes are 0 and endCompile() takes none back.
	releaseDynamicBatch(&SavedVertexBytes, &SavedIndexBytes);
	const u32 vertexBytes = core::min_(data->getVertexBytes(), MaxBatchVertexBytes);
	void* vertices = heapBlock(vertexBytes);
	void* indices = heapBlock(data->getIndexBytes());
	BatchBuffer->setVertexBuffer(vertices, vertices ? vertexBytes : 0, false, false);
	BatchBuffer->setIndexBuffer(indices, indices ? data->getIndexBytes() : 0, false, false);

	// Every list that fits is recorded.
	SavedVertexLimit = BatchVertexLimitSetting;
	// A full buffer of 2883540 bytes gives a setting of 240295. The 0xFFFF test on vertexEnd and
	// the fits() test in appendToBatch() still bound what is accepted.
	BatchVertexLimitSetting = BatchBuffer->getVertexCapacityBytes() / 12;
}

void CCommonGLDriver::endCompile()
{
	if (!CompileData)
		return;
	// The last range has to be committed while CompileData is still set; afterwards flush() would
	// draw it.
	flush();
	// Cleared before setOption() is called below, because that method forces batching back on
	// while compile data is present.
	CompileData = 0;
	CompileRange = -1;
	releaseDynamicBatch(0, 0);
	if (SavedVertexBytes || SavedIndexBytes)
		takeDynamicBatch(SavedVertexBytes, SavedIndexBytes);
	BatchVertexLimitSetting = SavedVertexLimit;
	setOption(EDO_BATCHING, SavedBatching);
}

// Rectangles, images and lines: every rectangle becomes one quad of two triangles that goes
// through the batch.

void CCommonGLDriver::drawQuads(const core::rect<s32>& dest, const core::rect<f32>& tex, const SColor* colors)
{
	// The corners are stored as right bottom, right top, left bottom, left top. The triangles 2,
	// 3, 0 and 0, 3, 1 share the diagonal from left top to right bottom and have the same winding.
	static const u16 QuadIndices[6] = {2, 3, 0, 0, 3, 1};
	const f32 left = static_cast<f32>(dest.UpperLeftCorner.X);
	const f32 top = static_cast<f32>(dest.UpperLeftCorner.Y);
	const f32 right = static_cast<f32>(dest.LowerRightCorner.X);
	const f32 bottom = static_cast<f32>(dest.LowerRightCorner.Y);
	const f32 uL = tex.UpperLeftCorner.X;
	const f32 vT = tex.UpperLeftCorner.Y;
	const f32 uR = tex.LowerRightCorner.X;
	const f32 vB = tex.LowerRightCorner.Y;
	// The colours arrive in the order left top, left bottom, right bottom, right top, which
	// differs from the vertex order, hence the mixed indices.
	const SQuadVertex quad[4] = {
		{{right, bottom, 0.0f}, {uR, vB}, colors[2]},
		{{right, top, 0.0f}, {uR, vT}, colors[3]},
		{{left, bottom, 0.0f}, {uL, vB}, colors[1]},
		{{left, top, 0.0f}, {uL, vT}, colors[0]},
	};
	for (u32 i = 0; i < 4; ++i)
		QuadVertices[i] = quad[i];
	drawVertexPrimitiveList(&QuadArrays, QuadIndices, 0, 4, 2, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, EIT_16BIT,
		0);
}

// Draws with whatever texture is in layer 0 of the batch material, so callers set that first. Four
// colours are read, starting at left top and going by left bottom.
void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
	const SColor* colors, const core::rect<s32>* clipRect)
{
	if (!colors || !BatchBuffer)
		return;
	core::rect<s32> dest = destRect;
	core::rect<f32> tex(0.0f, 0.0f, 0.0f, 0.0f);
	const ITexture* texture = BatchBuffer->getMaterial().getTexture(0);
	if (texture)
	{
		const core::dimension2d<s32>& size = texture->getOriginalSize();
		// The source rectangle is in pixels and is scaled to the 0 to 1 range: 64 pixels of a 256
		// wide texture end at 0.25. A size of 0 gives 0 instead of a division by zero.
		const f32 invW = size.Width ? 1.0f / size.Width : 0.0f;
		const f32 invH = size.Height ? 1.0f / size.Height : 0.0f;
		tex = core::rect<f32>(sourceRect.UpperLeftCorner.X * invW, sourceRect.UpperLeftCorner.Y * invH,
			sourceRect.LowerRightCorner.X * invW, sourceRect.LowerRightCorner.Y * invH);
		if (texture->isRenderTarget())
		{
			// Render targets are stored upside down, so v is mirrored: 0 becomes 1 and 0.25
			// becomes 0.75. It is done before clipping, so that the clipped part is cut from the
			// final coordinates.
			tex.UpperLeftCorner.Y = 1.0f - tex.UpperLeftCorner.Y;
			tex.LowerRightCorner.Y = 1.0f - tex.LowerRightCorner.Y;
		}
		// Clipping cuts the texture coordinates along with the rectangle, so the image is cropped
		// and not squeezed.
		if (clipRect && !CNullDriver::clip(dest, tex, *clipRect, 0))
			return;
	}
	else if (clipRect)
	{
		s32& left = dest.UpperLeftCorner.X;
		s32& top = dest.UpperLeftCorner.Y;
		s32& right = dest.LowerRightCorner.X;
		s32& bottom = dest.LowerRightCorner.Y;
		// Right and bottom are cut first, then left and top are held at or below them, so the
		// rectangle cannot turn inside out. A span of 0 to 50 clipped to 100 to 200 ends as 50 to
		// 50, a quad without area.
		right = core::min_(right, clipRect->LowerRightCorner.X);
		bottom = core::min_(bottom, clipRect->LowerRightCorner.Y);
		top = core::min_(core::max_(top, clipRect->UpperLeftCorner.Y), bottom);
		left = core::min_(core::max_(left, clipRect->UpperLeftCorner.X), right);
	}
	drawQuads(dest, tex, colors);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* colors,
	bool useAlphaChannelOfTexture)
{
	if (!texture)
		return;
	// The texture must be set first, since draw2DRectangle() reads its size and render target flag
	// from the batch material.
	set2DTexture(texture, useAlphaChannelOfTexture);
	const SColor white[4] = {SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF)};
	// draw2DRectangle() draws nothing for null colours, so white stands in for them.
	draw2DRectangle(destRect, sourceRect, colors ? colors : white, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
	// A null texture clears layer 0, so a coloured rectangle is drawn.
	set2DTexture(texture, useAlphaChannelOfTexture);
	// A source rectangle with swapped edges mirrors the image: the target keeps a positive size
	// while the texture coordinates run backwards.
	const core::rect<s32> dest(destPos, core::dimension2d<s32>(core::abs_(sourceRect.getWidth()),
		core::abs_(sourceRect.getHeight())));
	const SColor colors[4] = {color, color, color, color};
	draw2DRectangle(dest, sourceRect, colors, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, const core::rect<s32>* clipRect,
	SColor color, bool useAlphaChannelOfTexture)
{
	if (!texture)
		return;
	set2DTexture(texture, useAlphaChannelOfTexture);
	const SColor colors[4] = {color, color, color, color};
	s32 x = pos.X;
	for (u32 i = 0; i < indices.size(); ++i)
	{
		const s32 index = indices[i];
		// An index outside the list ends the whole row; images already drawn stay.
		if (index < 0 || static_cast<u32>(index) >= sourceRects.size())
			break;
		const core::rect<s32>& source = sourceRects[index];
		if (source.LowerRightCorner.X < source.UpperLeftCorner.X ||
			source.LowerRightCorner.Y < source.UpperLeftCorner.Y)
			break;
		const core::rect<s32> dest(core::position2d<s32>(x, pos.Y),
			core::dimension2d<s32>(core::abs_(source.getWidth()), core::abs_(source.getHeight())));
		draw2DRectangle(dest, source, colors, clipRect);
		// Images are set side by side: from x = 5, widths of 10 and 12 put the next ones at 15 and
		// 27. Clipping does not change the advance.
		x += source.getWidth();
	}
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
	SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip)
{
	set2DTexture(0, false);
	// The array order goes around the rectangle, so the last two colours are swapped against the
	// parameters.
	const SColor colors[4] = {colorLeftUp, colorLeftDown, colorRightDown, colorRightUp};
	draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
	if (!BatchBuffer)
		return;
	set2DTexture(0, false);
	// Lines do not pass through drawVertexPrimitiveList(), so they have to be recorded here.
	if (isDrawRecording())
	{
		SDrawnItem line;
		line.Corners = 2;
		line.Screen[0] = static_cast<f32>(start.X);
		line.Screen[1] = static_cast<f32>(start.Y);
		line.Screen[2] = static_cast<f32>(end.X);
		line.Screen[3] = static_cast<f32>(end.Y);
		line.Colours[0] = line.Colours[1] = color.toARGB();
		line.Blend = recordedBlend();
		recordDrawnItem(line);
	}
	setRenderStates2DMode();
	++DrawCall2DCount;
	applyMatricesChanges(false);
	// Arrays left on by an earlier draw must go off, or GL would read them through old pointers.
	// The colour then comes from glColor4ub().
	setupArrayEnables(EVA_POSITION);
	glColor4ub(static_cast<GLubyte>(color.getRed()), static_cast<GLubyte>(color.getGreen()),
		static_cast<GLubyte>(color.getBlue()), static_cast<GLubyte>(color.getAlpha()));
	const GLfloat points[6] = {static_cast<f32>(start.X), static_cast<f32>(start.Y), 0.0f, static_cast<f32>(end.X),
		static_cast<f32>(end.Y), 0.0f};
	// The points live on the stack, which is enough because glDrawArrays() reads client memory
	// before it returns. The pointer is stale afterwards, so the next draw has to set its own.
	glVertexPointer(3, GL_FLOAT, 0, points);
	glDrawArrays(GL_LINES, 0, 2);
}

void CCommonGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	if (!BatchBuffer)
		return;
	if (isDrawRecording())
	{
		SDrawnItem line;
		line.Corners = 2;
		// The record holds screen positions, so both ends are projected here, while GL gets the
		// untransformed points.
		const core::matrix4 transform = recordedTransform();
		const core::vector2df a = recordedScreenPoint(start, transform);
		const core::vector2df b = recordedScreenPoint(end, transform);
		line.Screen[0] = a.X;
		line.Screen[1] = a.Y;
		line.Screen[2] = b.X;
		line.Screen[3] = b.Y;
		line.Colours[0] = line.Colours[1] = color.toARGB();
		line.Blend = recordedBlend();
		recordDrawnItem(line);
	}
	// Batched lists handed in earlier are drawn first to keep the order. It comes before the state
	// calls because drawing the batch sets render states, arrays and colour of its own.
	flush();
	setRenderStates3DMode();
	++DrawCallCount;
	applyMatricesChanges(false);
	setupArrayEnables(EVA_POSITION);
	glColor4ub(static_cast<GLubyte>(color.getRed()), static_cast<GLubyte>(color.getGreen()),
		static_cast<GLubyte>(color.getBlue()), static_cast<GLubyte>(color.getAlpha()));
	const GLfloat points[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
	glVertexPointer(3, GL_FLOAT, 0, points);
	glDrawArrays(GL_LINES, 0, 2);
}

} // end namespace video
} // end namespace irr
