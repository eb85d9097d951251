// Level background files: the reader and its checks on arbitrary bytes, then what the level
// background node does with a file that passed them: block lookups around and outside the grid,
// and the refill of the block buffer for every block, which follows each block list into its
// layer's vertices and must stay inside the buffer sized for the busiest block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BCLevelBackgroundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The bundle's background files are tens of kilobytes.
	if (size > (1u << 20))
		return 0;

	BCLevelBackgroundFile file;
	if (!file.Read(data, static_cast<irr::u32>(size)))
		return 0;

	// Every probe answers a block of the grid or -1.
	const float probes[] = {-1e30f, -1.0f, 0.0f, 0.5f, 99.0f, 1080.0f, 5000.0f, 1e30f};
	for (float x : probes)
		for (float y : probes)
		{
			const irr::s32 block =
				file.GetScreenBlockIndex(x * file.m_blockWidth + file.m_originX, y * file.m_blockHeight + file.m_originY);
			if (block < -1 || (block >= 0 && (!file.m_hasGrid || block >= file.GetBlockCount())))
				std::abort();
		}

	// The node's refill, block by block: quads of every layer one after another into a buffer of
	// 4 x m_maxQuads vertices.
	std::vector<BCLevelBackgroundFile::VertexData> buffer(4 * static_cast<size_t>(file.m_maxQuads));
	const irr::s32 blocks = file.m_hasGrid ? file.GetBlockCount() : 0;
	for (irr::s32 b = 0; b < blocks && b < 4096; ++b)
	{
		size_t n = 0;
		for (const BCLevelBackgroundFile::Layer& layer : file.m_layers)
		{
			const irr::u16* quads = layer.GetBlockQuads(b);
			for (irr::u32 i = 0; i < layer.GetBlockQuadCount(b); ++i, ++n)
				for (int k = 0; k < 4; ++k)
					buffer.at(4 * n + k) = layer.vertices.at(4 * static_cast<size_t>(quads[i]) + k);
		}
	}
	return 0;
}
