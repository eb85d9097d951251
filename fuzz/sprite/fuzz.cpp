// Sprite files: the reader and its checks on arbitrary bytes, then every query a loaded sprite
// answers (records, descriptions, rectangles, placements under every flag) and painting, which
// walks nested frames (nothing reaches a driver here: there is no Graphics).

#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "ASprite.h"

#include "S3DVertex.h"

#include <irrlicht/rect.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The bundle's sprite files are a few kilobytes.
	if (size > (1u << 20))
		return 0;

	ASprite sprite;
	if (!sprite.LoadFromMemory("data/2d/fuzz.bsprite", data, static_cast<irr::u32>(size)))
		return 0;

	size_t characters = 0;
	for (int i = 0; i < sprite.GetNumberOfImages(); ++i)
		characters += sprite.GetTexNameById(i).size();
	for (int m = 0; m < sprite.GetNumberOfModules(); ++m)
	{
		characters += std::wcslen(sprite.GetModuleDesc(m));
		irr::video::S3DVertex quad[4];
		sprite.BuildModuleQuad(m, 1.0f, 2.0f, m & 7, nullptr, quad);
	}

	irr::core::rect<irr::s32> r;
	for (int f = 0; f < sprite.GetNumberOfFrames(); ++f)
	{
		characters += std::wcslen(sprite.GetFrameDesc(f));
		const ASprite::Frame frame = sprite.GetFrame(f);
		for (int flags = 0; flags < 8; ++flags)
		{
			sprite.GetFrameBoundingRect(r, f, flags);
			for (int i = 0; i <= sprite.GetFrameRectCount(f); ++i)
				sprite.GetFrameRect(r, f, i, flags);
			for (int k = 0; k < frame.numFModules; ++k)
			{
				int x, y;
				sprite.GetModulePosInFrame(x, y, f, k, 3, 4, flags);
			}
		}
		// Painting walks nested frames; a few frames are enough to cover it.
		if (f < 8)
		{
			sprite.PaintFrame(f, 0.0f, 0.0f, 0);
			sprite.PaintFrame(f, 0.0f, 0.0f, 7);
		}
	}

	for (int a = 0; a < sprite.GetNumberOfAnims(); ++a)
	{
		characters += std::wcslen(sprite.GetAnimDesc(a));
		sprite.GetAnimDuration(a);
		for (int i = 0; i < sprite.GetNumberOfAFrames(a); ++i)
		{
			const int frame = sprite.GetFrameFromAFrame(a, i);
			sprite.GetAnimFrameBoundingRect(r, a, i, i & 7);
			for (int k = 0; k <= sprite.GetAnimFrameRectCount(a, i); ++k)
				sprite.GetAnimFrameRect(r, a, i, k, i & 7);
			const int modules = sprite.GetFrame(frame).numFModules;
			for (int k = 0; k < modules && k < 16; ++k)
			{
				int x, y;
				sprite.GetModulePosInAFrame(x, y, a, i, k, 5, 6, i & 7);
			}
			if (a < 4 && i < 4)
				sprite.PaintAFrame(a, i, 0.0f, 0.0f, 0);
		}
	}
	(void)characters;
	return 0;
}
