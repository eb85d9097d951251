/*
 * Parses a level background from memory into texture names, layers of quads, bounds and an
 * optional block grid, and maps a position to a block of that grid. Read() runs its stages in file
 * order because later ones check against earlier results: layers against the texture list, block
 * lists against the grid size and each layer's quads. A failing stage goes through Refuse(), which
 * empties the object, so a half-read level never remains.
 */
#include "BCLevelBackgroundFile.h"

#include "ASprite.h"

#include <cmath>
#include <cstring>

using namespace irr;

// Little-endian reads over the file's bytes that never pass its end: each read says whether the
// bytes were there, and counts are checked against what remains before anything is allocated.
class BCLevelBackgroundFile::Cursor
{
public:
	// The bytes are not copied, so they must outlive the cursor.
	Cursor(const u8* data, u32 size) : m_data(data), m_size(size), m_pos(0) {}

	// Each read advances only after its length check, so m_pos never passes m_size and the
	// subtraction cannot wrap.
	u64 Remaining() const { return m_size - m_pos; }
	bool AtEnd() const { return m_pos == m_size; }

	bool U16(u16& out)
	{
		if (Remaining() < 2)
			return false;
		out = static_cast<u16>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
		m_pos += 2;
		return true;
	}
	bool S32(s32& out)
	{
		if (Remaining() < 4)
			return false;
		// Each byte is widened to unsigned before shifting; a top byte of 0x80 or more shifted by
		// 24 would not fit a signed int.
		const u32 v = static_cast<u32>(m_data[m_pos]) | (static_cast<u32>(m_data[m_pos + 1]) << 8) |
			(static_cast<u32>(m_data[m_pos + 2]) << 16) | (static_cast<u32>(m_data[m_pos + 3]) << 24);
		m_pos += 4;
		out = static_cast<s32>(v);
		return true;
	}
	bool F32(f32& out)
	{
		s32 bits;
		if (!S32(bits))
			return false;
		// Copies the bit pattern without converting it, so NaN and infinity come through and
		// callers must test for them where they matter.
		std::memcpy(&out, &bits, sizeof out);
		return true;
	}

private:
	const u8* m_data;
	u32 m_size;
	u32 m_pos;
};

BCLevelBackgroundFile::BCLevelBackgroundFile() : m_error("")
{
	Clear();
}

void BCLevelBackgroundFile::Clear()
{
	m_header = 0;
	m_textureNames.clear();
	m_layers.clear();
	for (f32& b : m_bounds)
		b = 0.0f;
	m_hasGrid = false;
	m_columns = m_rows = 0;
	m_originX = m_originY = 0.0f;
	m_blockWidth = m_blockHeight = 0.0f;
	m_maxQuads = 0;
}

bool BCLevelBackgroundFile::Refuse(const char* reason)
{
	// Clearing destroys the layers and names that callers are looping over, so a caller must
	// return right after this and not touch its element reference again.
	Clear();
	m_error = reason;
	return false;
}

void BCLevelBackgroundFile::NormaliseTextureName(core::stringc& name)
{
	if (name.size() > 0 && name[0] == 'D')
		name[0] = 'd';
}

bool BCLevelBackgroundFile::Read(const void* data, u32 size)
{
	Clear();
	m_error = "";
	if (!data)
		return Refuse("no data");
	Cursor in(static_cast<const u8*>(data), size);

	s32 textureCount, layerCount;
	if (!in.S32(m_header) || !in.S32(textureCount) || !in.S32(layerCount))
		return Refuse("the file ends inside its header");
	if (!ReadTextures(in, textureCount) || !ReadLayers(in, layerCount))
		return false;
	for (f32& b : m_bounds)
		if (!in.F32(b))
			return Refuse("the file ends inside the bounds");

	// Layer values, groups and the grid come together or not at all.
	if (in.AtEnd())
		return true;
	m_hasGrid = true;
	for (Layer& layer : m_layers)
	{
		s32 value;
		if (!in.S32(value))
			return Refuse("the file ends inside the layer values");
		// Only the low byte is kept: 257 is stored as 1.
		layer.value = static_cast<u8>(value);
	}
	for (Layer& layer : m_layers)
	{
		s32 group;
		if (!in.S32(group))
			return Refuse("the file ends inside the layer groups");
		layer.group = static_cast<u8>(group);
	}
	// The order matters: the block lists carry no block count of their own and take it from the
	// grid just read.
	return ReadGrid(in) && ReadBlockLists(in);
}

bool BCLevelBackgroundFile::ReadTextures(Cursor& in, s32 count)
{
	// Every name takes at least its 4-byte length.
	if (count < 0 || static_cast<u64>(count) * 4 > in.Remaining())
		return Refuse("bad texture count");
	m_textureNames.resize(static_cast<size_t>(count));
	for (core::stringc& name : m_textureNames)
	{
		s32 length;
		if (!in.S32(length))
			return Refuse("the file ends inside a texture name");
		if (length < 0 || length > MAX_TEXTURE_NAME)
			return Refuse("a texture name is longer than 2047 characters");
		if (static_cast<u64>(length) * 2 > in.Remaining())
			return Refuse("the file ends inside a texture name");
		// The length check above leaves room for the longest name and its terminator.
		char text[MAX_TEXTURE_NAME + 1];
		for (s32 i = 0; i < length; ++i)
		{
			u16 c = 0;
			in.U16(c);
			// Each 16-bit character is cut to its low byte, so 0x0141 becomes 0x41, and 0x0100
			// becomes zero and is refused like a real zero, which would end the name early.
			text[i] = static_cast<char>(c & 0xFF);
			if (text[i] == 0)
				return Refuse("a texture name holds a zero character");
		}
		text[length] = 0;
		name = text;
		NormaliseTextureName(name);
		// Tested after normalising, so the name checked is exactly the name kept.
		if (!ASprite::IsNameInsideFolder(name.c_str()))
			return Refuse("a texture name leaves the application folder");
	}
	return true;
}

bool BCLevelBackgroundFile::ReadLayers(Cursor& in, s32 count)
{
	// Every layer takes at least its texture index and float count.
	if (count < 0 || static_cast<u64>(count) * 8 > in.Remaining())
		return Refuse("bad layer count");
	m_layers.resize(static_cast<size_t>(count));
	for (Layer& layer : m_layers)
	{
		s32 floatCount;
		if (!in.S32(layer.textureIndex) || !in.S32(floatCount))
			return Refuse("the file ends inside a layer");
		if (layer.textureIndex < 0 || layer.textureIndex >= static_cast<s32>(m_textureNames.size()))
			return Refuse("a layer names a texture that is not in the list");
		// A quad is four vertices of five floats (x, y, z, u, v), so 40 floats make 8 vertices, or
		// two quads.
		if (floatCount < 0 || floatCount % 20 != 0)
			return Refuse("a layer's float count is not a whole number of quads");
		if (static_cast<u64>(floatCount) * 4 > in.Remaining())
			return Refuse("the file ends inside a layer's quads");
		layer.vertices.resize(static_cast<size_t>(floatCount / 5));
		for (VertexData& v : layer.vertices)
		{
			// z is read only to step over it. The results of these reads can be ignored because
			// the whole block was checked against the remaining bytes above.
			f32 z;
			in.F32(v.x);
			in.F32(v.y);
			in.F32(z);
			in.F32(v.u);
			in.F32(v.v);
		}
	}
	return true;
}

bool BCLevelBackgroundFile::ReadGrid(Cursor& in)
{
	if (!in.S32(m_columns) || !in.S32(m_rows) || !in.F32(m_originX) || !in.F32(m_originY) || !in.F32(m_blockWidth) ||
		!in.F32(m_blockHeight))
		return Refuse("the file ends inside the block grid");
	if (m_columns < 0 || m_rows < 0)
		return Refuse("bad block grid size");
	// Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the size check.
	const u64 blocks = static_cast<u64>(m_columns) * static_cast<u64>(m_rows);
	// Block indexes are 32-bit, and every layer takes at least a 2-byte count per block.
	if (blocks > 0x7FFFFFFFu || blocks * m_layers.size() * 2 > in.Remaining())
		return Refuse("the block grid is larger than the file");
	// Written as a negated list of requirements so that a NaN, which fails every comparison, is
	// refused too. A grid without blocks skips the test, as nothing divides by its block size.
	if (blocks > 0 &&
		!(m_blockWidth > 0.0f && m_blockHeight > 0.0f && std::isfinite(m_blockWidth) && std::isfinite(m_blockHeight) &&
			std::isfinite(m_originX) && std::isfinite(m_originY)))
		return Refuse("bad block size or grid origin");
	return true;
}

bool BCLevelBackgroundFile::ReadBlockLists(Cursor& in)
{
	const s32 blocks = GetBlockCount();
	// Without layers the file's size puts no limit on the block count, so nothing is allocated per
	// block; the loop that indexes this vector does not run then.
	std::vector<u32> perBlock(m_layers.empty() ? 0 : static_cast<size_t>(blocks), 0);
	for (Layer& layer : m_layers)
	{
		const u32 quadCount = layer.GetQuadCount();
		// Block b owns the quads from blockStart[b] up to blockStart[b + 1], hence the extra
		// entry. Counts of 2, 0 and 3 give 0, 2, 2, 5, and an empty block has equal ends.
		layer.blockStart.resize(static_cast<size_t>(blocks) + 1);
		layer.blockStart[0] = 0;
		for (s32 b = 0; b < blocks; ++b)
		{
			u16 count;
			if (!in.U16(count))
				return Refuse("the file ends inside a block list");
			if (static_cast<u64>(count) * 2 > in.Remaining())
				return Refuse("the file ends inside a block list");
			for (u16 i = 0; i < count; ++i)
			{
				u16 quad = 0;
				in.U16(quad);
				if (quad >= quadCount)
					return Refuse("a block list names a quad the layer does not have");
				layer.quads.push_back(quad);
			}
			layer.blockStart[b + 1] = static_cast<u32>(layer.quads.size());
			// Summed over the layers: 3 quads in one layer and 4 in another make 7 for the block.
			// The limit applies to this sum, not to a single layer's list.
			perBlock[b] += count;
			if (perBlock[b] > MAX_BLOCK_QUADS)
				return Refuse("a block lists more quads than one draw can index");
		}
	}
	for (u32 n : perBlock)
		if (n > m_maxQuads)
			m_maxQuads = n;
	return true;
}

// Blocks are numbered row by row. With the origin at 0, blocks of 100 x 100 and 4 columns, the
// point (250, 120) is column 2, row 1, so index 6. Points outside the grid, or a missing grid,
// give -1.
s32 BCLevelBackgroundFile::GetScreenBlockIndex(f32 x, f32 y) const
{
	if (m_columns <= 0 || m_rows <= 0 || !(m_blockWidth > 0.0f) || !(m_blockHeight > 0.0f))
		return -1;
	// Compared before truncating: trunc(c) < 0 exactly when c <= -1, and a NaN or a value far
	// outside the grid never reaches the conversion.
	const f32 column = (x - m_originX) / m_blockWidth;
	const f32 row = (y - m_originY) / m_blockHeight;
	// Positions less than one block before the origin are accepted: a column of -0.5 truncates to
	// 0 and counts as the first column.
	if (!(column > -1.0f && column < static_cast<f32>(m_columns) && row > -1.0f && row < static_cast<f32>(m_rows)))
		return -1;
	const s32 c = static_cast<s32>(column);
	const s32 r = static_cast<s32>(row);
	// A float just below the column count can round up to it.
	if (c >= m_columns || r >= m_rows)
		return -1;
	return c + r * m_columns;
}
