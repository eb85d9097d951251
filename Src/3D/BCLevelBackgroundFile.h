#pragma once

// Level background files: the scenery of a platform level as layers of textured quads, drawn
// back to front, and a screen-block index that lists, for every block of a grid laid over the
// level and every layer, the quads that can be seen while the camera centre lies in that block.
//
// File layout (little-endian, no magic number):
//   i32 header (kept, not used), i32 textureCount, i32 layerCount
//   textureCount x texture name: i32 length (< 2048), then length u16 characters (low byte kept)
//   layerCount x layer: i32 textureIndex, i32 floatCount (a multiple of 20), then floatCount / 20
//       quads of 4 vertices of 5 f32: x, y, z (discarded), u, v. Positions are in the units of
//       the world 2D pass: x to the right, y up (the level's y negated).
//   4 x f32 bounds (the first is the level's left, the third its top, both scaled by the level)
//   Only when the file goes on after the bounds:
//   layerCount x i32 layer values, layerCount x i32 layer groups (low bytes kept)
//   i32 columns, i32 rows, f32 originX, f32 originY, f32 blockWidth, f32 blockHeight
//       (the grid in level units: x to the right, y down)
//   for each layer, for each block (column + row x columns): u16 count, count x u16 quad number
//
// A file that ends right after the bounds has neither layer groups nor a grid: every layer is in
// group 0 and nothing is ever inside the grid.

#include <irrlicht/irrString.h>
#include <irrlicht/irrTypes.h>

#include <vector>

//! A level background file read from memory and checked against itself: every count fits in
//! the bytes that remain, texture indexes and quad numbers name what exists, texture names stay
//! inside the application folder, the grid's block size is positive, and the busiest block fits
//! the 16-bit indices of one draw. A file that fails any check is refused as a whole.
class BCLevelBackgroundFile
{
public:
	//! A background vertex: position and texture coordinates, no depth or colour.
	struct VertexData
	{
		irr::f32 x, y, u, v;
	};

	struct Layer
	{
		irr::s32 textureIndex;
		//! Every vertex of the layer's quads in file order; quad q owns vertices 4q to 4q + 3.
		std::vector<VertexData> vertices;
		irr::u8 value;
		irr::u8 group;
		//! The quad numbers listed for block b are quads[blockStart[b]] up to quads[blockStart[b + 1]].
		std::vector<irr::u32> blockStart;
		std::vector<irr::u16> quads;

		irr::u32 GetQuadCount() const { return static_cast<irr::u32>(vertices.size() / 4); }
		irr::u32 GetBlockQuadCount(irr::s32 block) const { return blockStart[block + 1] - blockStart[block]; }
		const irr::u16* GetBlockQuads(irr::s32 block) const { return quads.data() + blockStart[block]; }
	};

	//! Longest texture name, in characters.
	static constexpr irr::s32 MAX_TEXTURE_NAME = 2047;
	//! Most quads one block may list over all layers: their vertices must stay addressable by the
	//! 16-bit indices of the shared quad index buffer.
	static constexpr irr::u32 MAX_BLOCK_QUADS = 16384;

	BCLevelBackgroundFile();

	//! Reads and checks a whole file. False, with the reason in GetError(), for a file that is
	//! refused; the object is then empty.
	bool Read(const void* data, irr::u32 size);
	//! Why the last Read failed; empty after a success.
	const char* GetError() const { return m_error; }
	//! Forgets everything read.
	void Clear();

	//! The block of a level point: column = (x - originX) / blockWidth and row likewise, each
	//! truncated toward zero (so points up to one block left of or above the origin count as
	//! column or row 0); -1 outside the grid or without one.
	irr::s32 GetScreenBlockIndex(irr::f32 x, irr::f32 y) const;
	irr::s32 GetBlockCount() const { return m_columns * m_rows; }

	irr::s32 m_header;
	std::vector<irr::core::stringc> m_textureNames;
	std::vector<Layer> m_layers;
	irr::f32 m_bounds[4];
	//! The file carried layer values, groups and the grid (it did not end after the bounds).
	bool m_hasGrid;
	irr::s32 m_columns;
	irr::s32 m_rows;
	irr::f32 m_originX;
	irr::f32 m_originY;
	irr::f32 m_blockWidth;
	irr::f32 m_blockHeight;
	//! The most quads any one block lists, summed over the layers.
	irr::u32 m_maxQuads;

	//! A texture name as the game looks it up: a leading 'D' becomes 'd'.
	static void NormaliseTextureName(irr::core::stringc& name);

private:
	class Cursor;
	bool Refuse(const char* reason);
	bool ReadTextures(Cursor& in, irr::s32 count);
	bool ReadLayers(Cursor& in, irr::s32 count);
	bool ReadGrid(Cursor& in);
	bool ReadBlockLists(Cursor& in);

	const char* m_error;
};
