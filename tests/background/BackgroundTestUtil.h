#pragma once

// A small level background for the background suites: two textures and five layers in three
// groups (0, 0, 1, 1, 2) over a grid of 3 x 2 blocks of 100 x 100 level units from the origin.
// Layer L's quad q covers the level square (100 q, 10 L)-(100 q + 50, 10 L + 50), so each quad
// lies in block q of the top row; blocks list exactly the quads that lie in them.

#include "LevelBackgroundWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace bgtest
{

using Bytes = std::vector<unsigned char>;

//! Quads per layer of SmallBackground().
constexpr int kSmallQuads[5] = {2, 1, 3, 1, 1};
constexpr int kSmallGroups[5] = {0, 0, 1, 1, 2};
constexpr int kSmallTextures[5] = {0, 1, 0, 1, 0};

inline bundle::LevelBackgroundDef SmallBackground()
{
	bundle::LevelBackgroundDef def;
	def.header = 7;
	def.textures = {"data/bg/a.png", "data/bg/b.png"};
	def.bounds[0] = -10.0f;
	def.bounds[1] = 300.0f;
	def.bounds[2] = -20.0f;
	def.bounds[3] = 200.0f;
	def.layers.resize(5);
	for (int l = 0; l < 5; ++l)
	{
		bundle::BackgroundLayerDef& layer = def.layers[l];
		layer.textureIndex = kSmallTextures[l];
		layer.group = kSmallGroups[l];
		layer.value = 0x100 + l; // only the low byte is kept
		for (int q = 0; q < kSmallQuads[l]; ++q)
		{
			const float x = 100.0f * q, y = 10.0f * l;
			layer.quads.push_back(bundle::LevelRectQuad(x, y, x + 50.0f, y + 50.0f, 0.1f * q, 0.2f, 0.1f * q + 0.1f, 0.3f));
		}
	}
	def.columns = 3;
	def.rows = 2;
	def.blockWidth = 100.0f;
	def.blockHeight = 100.0f;
	for (bundle::BackgroundLayerDef& layer : def.layers)
	{
		layer.blocks.assign(6, {});
		for (int q = 0; q < static_cast<int>(layer.quads.size()); ++q)
			layer.blocks[q].push_back(q);
	}
	return def;
}

//! The byte count of a file up to and including its bounds.
inline size_t BytesThroughBounds(const bundle::LevelBackgroundDef& def)
{
	bundle::LevelBackgroundDef copy = def;
	copy.withGrid = false;
	return bundle::EncodeLevelBackground(copy).size();
}

inline void Poke32(Bytes& bytes, size_t at, std::uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

inline void PokeFloat(Bytes& bytes, size_t at, float value)
{
	std::uint32_t bits;
	std::memcpy(&bits, &value, sizeof bits);
	Poke32(bytes, at, bits);
}

} // namespace bgtest
