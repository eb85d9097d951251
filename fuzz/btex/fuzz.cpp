// The BTEX texture file reader over arbitrary bytes: every level it accepts must lie within the
// data it was given.

#include "BTexTextureFile.h"
#include "ImageLoaders.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Where level bytes are summed to, so reading them cannot be left out.
volatile irr::u32 Sink = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace irr;
	using namespace irr::video;
	static const bool capped = [] {
		setImageLoaderMaxSide(1024);
		return true;
	}();
	(void)capped;
	if (size > (1u << 22))
		return 0;

	// With the signature, the rest is the file's PowerVR part; without, the whole input is.
	const u32 skip = isBTexSignature(data, static_cast<u32>(size)) ? BTEX_SIGNATURE_SIZE : 0;
	const u8* pvr = data + skip;
	const u32 pvrSize = static_cast<u32>(size) - skip;
	SBTexTexture texture;
	if (!parseBTexTexture(pvr, pvrSize, texture))
		return 0;

	const u8* levels = pvr + BTEX_PVR_HEADER_SIZE;
	const u64 levelBytes = pvrSize - BTEX_PVR_HEADER_SIZE;
	u32 sum = 0;
	for (u32 i = 0; i < texture.Levels.size(); ++i)
	{
		const SBTexLevel& level = texture.Levels[i];
		if (static_cast<u64>(level.Offset) + level.Size > levelBytes || level.Width < 1 || level.Height < 1)
			std::abort();
		for (u32 b = 0; b < level.Size; ++b)
			sum += levels[level.Offset + b];
	}
	Sink = sum;
	return 0;
}
