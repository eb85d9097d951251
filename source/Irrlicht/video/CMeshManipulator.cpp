/*
 * Edits mesh buffers in place: reverses the winding of triangles and paints all vertices in one
 * colour. The mesh versions apply the buffer versions to each buffer in turn, and those pass over
 * null or unsuitable buffers and mark the changed data dirty.
 */
#include "CMeshManipulator.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"

namespace irr
{
namespace scene
{

void CMeshManipulator::flipSurfaces(IMeshBuffer* buffer) const
{
	if (!buffer || buffer->getIndexType() != video::EIT_16BIT)
		return;
	// Swapping the last two corners of each triangle reverses its winding.
	u16* idx = buffer->getIndices();
	// Rounded down to whole triangles: of 8 indices the first 6 are handled.
	const u32 count = buffer->getIndexCount() / 3 * 3;
	for (u32 i = 0; idx && i < count; i += 3)
	{
		const u16 t = idx[i + 1];
		idx[i + 1] = idx[i + 2];
		idx[i + 2] = t;
	}
	buffer->setDirty(EBT_INDEX);
}

void CMeshManipulator::flipSurfaces(IMesh* mesh) const
{
	if (!mesh)
		return;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		flipSurfaces(mesh->getMeshBuffer(i));
}

void CMeshManipulator::setVertexColors(IMeshBuffer* buffer, video::SColor color) const
{
	if (!buffer || !buffer->getVertices())
		return;
	video::S3DVertexComponentArrays arrays;
	// The component arrays give the address and stride of the colour, so the loop needs no
	// knowledge of the vertex type.
	arrays.assign(buffer->getVertices(), buffer->getVertexType());
	if (!arrays.Color.Data || arrays.Color.Type != video::EVCT_UBYTE)
		return;
	u8* c = static_cast<u8*>(arrays.Color.Data);
	// Memory order is red, green, blue, alpha; the old alpha is overwritten too.
	const u8 bytes[4] = {static_cast<u8>(color.getRed()), static_cast<u8>(color.getGreen()),
		static_cast<u8>(color.getBlue()), static_cast<u8>(color.getAlpha())};
	for (u32 i = 0; i < buffer->getVertexCount(); ++i, c += arrays.Color.Stride)
		for (u32 k = 0; k < 4; ++k)
			c[k] = bytes[k];
	buffer->setDirty(EBT_VERTEX);
}

void CMeshManipulator::setVertexColors(IMesh* mesh, video::SColor color) const
{
	if (!mesh)
		return;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		setVertexColors(mesh->getMeshBuffer(i), color);
}

} // end namespace scene
} // end namespace irr
