/*
 * Works out which quads each screen block can show and turns a background held in memory into the
 * bytes of its file. A caller fills the layers with quads, runs ComputeBlockLists, then
 * EncodeLevelBackground. That order matters because the block lists hold indices into each layer's
 * quads, so quads added or reordered afterwards leave the lists stale. The encoder only appends to
 * one byte vector, so the order of its calls is the file layout.
 */
#include "LevelBackgroundWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bundle
{

namespace
{
void Put32(std::vector<unsigned char>& out, std::uint32_t value)
{
	// Lowest byte first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
	for (int i = 0; i < 4; ++i)
		out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutInt(std::vector<unsigned char>& out, int value)
{
	Put32(out, static_cast<std::uint32_t>(value));
}

void PutFloat(std::vector<unsigned char>& out, float value)
{
	std::uint32_t bits;
	// Copies the bit pattern; a cast would convert 1.5 to 1.
	std::memcpy(&bits, &value, sizeof bits);
	Put32(out, bits);
}

void Put16(std::vector<unsigned char>& out, int value)
{
	// Only the low 16 bits are kept, so counts and quad numbers must stay below 65536.
	out.push_back(static_cast<unsigned char>(value));
	out.push_back(static_cast<unsigned char>(value >> 8));
}
} // namespace

BackgroundQuad LevelRectQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1)
{
	BackgroundQuad q;
	q.v[0] = {left, -top, u0, v0};
	q.v[1] = {right, -top, u1, v0};
	q.v[2] = {right, -bottom, u1, v1};
	q.v[3] = {left, -bottom, u0, v1};
	return q;
}

void ComputeBlockLists(LevelBackgroundDef& def, float originX, float originY, float blockWidth, float blockHeight,
	int columns, int rows, float viewWidth, float viewHeight)
{
	def.columns = columns;
	def.rows = rows;
	def.originX = originX;
	def.originY = originY;
	def.blockWidth = blockWidth;
	def.blockHeight = blockHeight;
	// Half the view reaches past each block edge: with 1080-wide blocks from 0 and a 1620-wide
	// view, column 0 covers x from -810 to 1890.
	const float hw = viewWidth * 0.5f;
	const float hh = viewHeight * 0.5f;
	for (BackgroundLayerDef& layer : def.layers)
	{
		// Replaces lists from an earlier run, so calling again does not list quads twice.
		layer.blocks.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), {});
		for (int row = 0; row < rows; ++row)
			for (int column = 0; column < columns; ++column)
			{
				// What can be seen from anywhere in the block, in level units (y down).
				const float left = originX + column * blockWidth - hw;
				const float right = originX + (column + 1) * blockWidth + hw;
				const float top = originY + row * blockHeight - hh;
				const float bottom = originY + (row + 1) * blockHeight + hh;
				std::vector<int>& list = layer.blocks[static_cast<size_t>(column + row * columns)];
				for (size_t q = 0; q < layer.quads.size(); ++q)
				{
					const BackgroundVertex* v = layer.quads[q].v;
					// Takes the extremes of all four corners because a quad's top may slope; y is
					// negated back to level units.
					float qLeft = v[0].x, qRight = v[0].x, qTop = -v[0].y, qBottom = -v[0].y;
					for (int k = 1; k < 4; ++k)
					{
						qLeft = std::min(qLeft, v[k].x);
						qRight = std::max(qRight, v[k].x);
						qTop = std::min(qTop, -v[k].y);
						qBottom = std::max(qBottom, -v[k].y);
					}
					// Strict comparisons leave out a quad that merely touches the edge of the
					// visible area.
					if (qLeft < right && qRight > left && qTop < bottom && qBottom > top)
						list.push_back(static_cast<int>(q));
				}
			}
	}
}

std::vector<unsigned char> EncodeLevelBackground(const LevelBackgroundDef& def)
{
	std::vector<unsigned char> out;
	PutInt(out, def.header);
	PutInt(out, static_cast<int>(def.textures.size()));
	PutInt(out, static_cast<int>(def.layers.size()));
	for (const std::string& name : def.textures)
	{
		PutInt(out, static_cast<int>(name.size()));
		for (unsigned char c : name)
			Put16(out, c);
	}
	for (const BackgroundLayerDef& layer : def.layers)
	{
		PutInt(out, layer.textureIndex);
		// 20 is 4 vertices of 5 floats. An override changes this number alone; the quads below are
		// still written in full.
		PutInt(out, layer.floatCountOverride.value_or(static_cast<int>(layer.quads.size()) * 20));
		for (const BackgroundQuad& quad : layer.quads)
			for (const BackgroundVertex& v : quad.v)
			{
				PutFloat(out, v.x);
				PutFloat(out, v.y);
				PutFloat(out, 0.0f);
				PutFloat(out, v.u);
				PutFloat(out, v.v);
			}
	}
	for (float b : def.bounds)
		PutFloat(out, b);
	if (!def.withGrid)
		return out;

	for (const BackgroundLayerDef& layer : def.layers)
		PutInt(out, layer.value);
	for (const BackgroundLayerDef& layer : def.layers)
		PutInt(out, layer.group);
	PutInt(out, def.columns);
	PutInt(out, def.rows);
	PutFloat(out, def.originX);
	PutFloat(out, def.originY);
	PutFloat(out, def.blockWidth);
	PutFloat(out, def.blockHeight);
	const size_t blocks = def.columns > 0 && def.rows > 0 ? static_cast<size_t>(def.columns) * def.rows : 0;
	for (const BackgroundLayerDef& layer : def.layers)
		for (size_t b = 0; b < blocks; ++b)
		{
			// A block without a list gets a zero count, which keeps the later blocks in their
			// places.
			if (b >= layer.blocks.size())
			{
				Put16(out, 0);
				continue;
			}
			Put16(out, static_cast<int>(layer.blocks[b].size()));
			for (int quad : layer.blocks[b])
				Put16(out, quad);
		}
	return out;
}

} // namespace bundle
