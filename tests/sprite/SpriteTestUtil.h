#pragma once

// The sprite suites' fixtures: a small sprite description that exercises every record, byte
// patching for damaged files, and a scene in which sprites load and paint: an application
// folder on disk, Root with a device, a null driver that makes textures of the pictures it
// loads and records what is drawn, the scene manager with the game's factories, the
// application's text layer and Graphics.

#include "FakeTexture.h"
#include "Game2DScene.h"
#include "SpriteWriter.h"
#include "TestSupport.h"

#include "CNullDriver.h"
#include "ITexture.h"
#include "S3DVertex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class CApplication;
class Graphics;

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ISceneManager;
}
} // namespace irr

namespace spritetest
{

using namespace irr;
using Bytes = std::vector<unsigned char>;

//! A sprite over two images ("a.png", "b.png") with every kind of record:
//!   modules 0: image 0, uv (0, 0)-(0.5, 0.5), 20 x 10, described "first";
//!           1: image 1, uv (0.5, 0.5)-(1, 1), 8 x 6; 2: image 0, 0 x 0 (a marker)
//!   frame 0: module 0 at (10, 5); rectangles (0, 0, 4, 4) and (1, 2, 3, 4); box (10, 5)-(30, 15)
//!   frame 1: module 1 at (-4, -3) rotated, module 0 at (0, 0) flipped in x
//!   frame 2: frame 0 nested at (100, 50) flipped in y, the marker at (7, 7)
//!   animation 0: frames 0, 1, 2 for 2 ticks each; 1: frame 0 for 0 ticks, then frame 1;
//!   2: frame 0 for 1 tick at (5, 6) flipped in x
bundle::SpriteDef SampleSprite();

//! Little-endian writes into a file's bytes.
void Poke16(Bytes& bytes, std::uint32_t at, std::uint32_t value);
void Poke32(Bytes& bytes, std::uint32_t at, std::uint32_t value);

using mwtest::FakeTexture;

//! A null driver over a file system that makes a FakeTexture of every picture it loads and
//! records every draw with the texture of the material current at that moment.
class TextureDriver : public video::CNullDriver
{
public:
	struct SDraw
	{
		std::vector<video::S3DVertex> Vertices;
		const video::ITexture* Texture;
	};

	explicit TextureDriver(io::IFileSystem* fileSystem);

	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override;
	void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, video::E_INDEX_TYPE iType,
		video::IDriverBinding** binding) override;
	void setMaterial(const video::SMaterial& material) override { Material = material; }

	std::vector<SDraw> Draws;
	video::SMaterial Material;
};

//! One painted quad: its four vertices in the order Graphics received them (top-left,
//! top-right, bottom-right, bottom-left), converted to the pass's frame, and its texture.
struct PaintedQuad
{
	video::S3DVertex v[4];
	const video::ITexture* texture;
};

class SpriteScene : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Writes the sprite file at path (below the application folder) and a 16 x 16 picture for
	//! every image it lists, in the sprite's folder.
	void WriteSprite(const std::string& path, const bundle::SpriteDef& def);
	//! The quads painted by paint inside an interface pass, in painting order, with positions
	//! moved back to design-screen units (x from the left, y down from the top).
	std::vector<PaintedQuad> PaintedInUI(const std::function<void()>& paint);

	mwtest::TempDir App;
	mwtest::Game2DScene Scene2D;
	IrrlichtDevice* Device = nullptr;
	TextureDriver* Driver = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	CApplication* Application = nullptr;
	Graphics* Gfx = nullptr;
};

} // namespace spritetest
