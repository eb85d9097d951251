#pragma once

// Small stand-ins shared by the video suites: the texture (support/FakeTexture.h), an image, a
// mesh buffer over standard vertices, and a null driver that makes textures and hardware-buffer
// links without hardware.

#include "CNullDriver.h"
#include "FakeTexture.h"
#include "IImage.h"
#include "IMeshBuffer.h"
#include "ITexture.h"
#include "S3DVertex.h"
#include "StandardMeshBuffer.h"
#include "irrAlloc.h"

#include <string>
#include <vector>

namespace videotest
{

using namespace irr;
using namespace irr::video;

using mwtest::FakeTexture;

//! An image that remembers which file it was decoded from.
class FakeImage : public IImage
{
public:
	explicit FakeImage(std::string source) : Source(std::move(source)), Size(1, 1) {}
	void* lock() override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getDimension() const override { return Size; }
	u32 getBitsPerPixel() const override { return 32; }
	u32 getBytesPerPixel() const override { return 4; }
	u32 getImageDataSizeInBytes() const override { return 4; }
	u32 getImageDataSizeInPixels() const override { return 1; }
	SColor getPixel(u32, u32) const override { return SColor(); }
	void setPixel(u32, u32, const SColor&) override {}
	ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
	u32 getRedMask() const override { return 0x00FF0000; }
	u32 getGreenMask() const override { return 0x0000FF00; }
	u32 getBlueMask() const override { return 0x000000FF; }
	u32 getAlphaMask() const override { return 0xFF000000; }
	u32 getPitch() const override { return 4; }
	void copyToScaling(void*, s32, s32, ECOLOR_FORMAT, u32) override {}
	void copyToScaling(IImage*) override {}
	void copyTo(IImage*, const core::position2d<s32>&) override {}
	void copyTo(IImage*, const core::position2d<s32>&, const core::rect<s32>&, const core::rect<s32>*) override {}
	void copyToWithAlpha(IImage*, const core::position2d<s32>&, const core::rect<s32>&, const SColor&,
		const core::rect<s32>*) override
	{
	}
	void fill(const SColor&) override {}

	std::string Source;
	core::dimension2d<s32> Size;
};

//! A mesh buffer of one quad drawn as a strip (and nine indices), with settable mapping hints.
class TestMeshBuffer : public mwtest::StandardMeshBuffer
{
public:
	TestMeshBuffer()
	{
		Vertices.resize(4);
		Indices = {0, 1, 2, 2, 1, 3, 0, 1, 2};
		Primitive = scene::EPT_TRIANGLE_STRIP;
	}
};

//! A null driver that makes fake textures, records the draws it receives, makes plain
//! hardware-buffer links, and answers a settable 3D orientation.
class TestDriver : public CNullDriver
{
public:
	explicit TestDriver(io::IFileSystem* fs = 0, core::dimension2d<s32> size = {480, 320}) : CNullDriver(fs, size) {}

	struct SDraw
	{
		const void* Vertices;
		u32 Start;
		u32 End;
		u32 Primitives;
		scene::E_PRIMITIVE_TYPE Type;
	};

	ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override
	{
		ImageTextures.push_back(static_cast<FakeImage*>(image)->Source);
		return new (EMH_DEFAULT) FakeTexture(name);
	}

	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool) override
	{
		NativeTextures.push_back(name);
		return new (EMH_DEFAULT) FakeTexture(name);
	}

	void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 start, u32 end, u32 primitives,
		E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType, IDriverBinding** binding) override
	{
		Draws.push_back({vertices, start, end, primitives, pType});
		CNullDriver::drawVertexPrimitiveList(vertices, indices, start, end, primitives, vType, pType, iType, binding);
	}

	SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override
	{
		SHWBufferLink* link = new (EMH_DEFAULT) SHWBufferLink(mb);
		HWBufferMap.insert(mb, link);
		return link;
	}

	void drawHardwareBuffer(SHWBufferLink* link) override
	{
		++HardwareDraws;
		link->LastUsed = 0;
	}

	E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }

	u32 linkCount() const { return HWBufferMap.size(); }

	std::vector<std::string> ImageTextures;
	std::vector<std::string> NativeTextures;
	std::vector<SDraw> Draws;
	u32 HardwareDraws = 0;
	E_ORTHO_ORIENTATION Orientation = EOO_NONE;
};

} // namespace videotest
