#pragma once

// Small stand-ins shared by the video suites: a texture, an image, a mesh buffer over standard
// vertices, and a null driver that makes textures and hardware-buffer links without hardware.

#include "CNullDriver.h"
#include "IImage.h"
#include "IMeshBuffer.h"
#include "ITexture.h"
#include "S3DVertex.h"
#include "irrAlloc.h"

#include <string>
#include <vector>

namespace videotest
{

using namespace irr;
using namespace irr::video;

//! A texture that is only a name and a size, of a given driver type.
class FakeTexture : public ITexture
{
public:
	explicit FakeTexture(const c8* name, E_DRIVER_TYPE type = EDT_NULL, core::dimension2d<s32> size = {8, 8})
		: ITexture(name), Size(size), Type(type)
	{
	}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	E_DRIVER_TYPE getDriverType() const override { return Type; }
	ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	core::dimension2d<s32> Size;
	E_DRIVER_TYPE Type;
};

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

//! A mesh buffer over standard vertices with settable mapping hints.
class TestMeshBuffer : public scene::IMeshBuffer
{
public:
	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return Primitive; }
	SMaterial& getMaterial() override { return Material; }
	const SMaterial& getMaterial() const override { return Material; }
	E_VERTEX_TYPE getVertexType() const override { return EVT_STANDARD; }
	const void* getVertices() const override { return Vertices.data(); }
	void* getVertices() override { return Vertices.data(); }
	u32 getVertexCount() const override { return static_cast<u32>(Vertices.size()); }
	E_INDEX_TYPE getIndexType() const override { return EIT_16BIT; }
	const u16* getIndices() const override { return Indices.data(); }
	u16* getIndices() override { return Indices.data(); }
	u32 getIndexCount() const override { return static_cast<u32>(Indices.size()); }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void recalculateBoundingBox() override {}
	const core::vector3df* getPosition(u32 i) const override { return &Vertices[i].Pos; }
	core::vector3df* getPosition(u32 i) override { return &Vertices[i].Pos; }
	const core::vector3df* getNormal(u32 i) const override { return &Vertices[i].Normal; }
	core::vector3df* getNormal(u32 i) override { return &Vertices[i].Normal; }
	const core::vector2df* getTCoords(u32 i, u32) const override { return &Vertices[i].TCoords; }
	core::vector2df* getTCoords(u32 i, u32) override { return &Vertices[i].TCoords; }
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer*) override {}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return VertexHint; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return IndexHint; }
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer) override
	{
		if (buffer == scene::EBT_VERTEX || buffer == scene::EBT_VERTEX_AND_INDEX)
			VertexHint = hint;
		if (buffer == scene::EBT_INDEX || buffer == scene::EBT_VERTEX_AND_INDEX)
			IndexHint = hint;
	}
	void setDirty(scene::E_BUFFER_TYPE) override { ++ChangedID; }
	u32 getChangedID_Vertex() const override { return ChangedID; }
	u32 getChangedID_Index() const override { return ChangedID; }

	std::vector<S3DVertex> Vertices = std::vector<S3DVertex>(4);
	std::vector<u16> Indices = {0, 1, 2, 2, 1, 3, 0, 1, 2};
	SMaterial Material;
	core::aabbox3df Box;
	scene::E_PRIMITIVE_TYPE Primitive = scene::EPT_TRIANGLE_STRIP;
	scene::E_HARDWARE_MAPPING VertexHint = scene::EHM_NEVER;
	scene::E_HARDWARE_MAPPING IndexHint = scene::EHM_NEVER;
	u32 ChangedID = 0;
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
