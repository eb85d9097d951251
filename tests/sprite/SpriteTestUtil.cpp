/*
 * Gives the sprite tests a sample sprite, helpers that patch bytes, and a scene that draws without
 * a screen. The scene's driver records each draw call's vertices and texture instead of rendering
 * them. SetUp mounts the test's folder as a file archive, so what WriteSprite puts there can be
 * loaded by relative path. PaintedInUI then runs paint calls in an interface pass and turns the
 * recorded vertices back into quads in screen coordinates.
 */
#include "SpriteTestUtil.h"

#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "PngWriter.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "WavWriter.h"

#include "CIrrFactory.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "ISceneManager.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

#include <filesystem>

namespace spritetest
{

// Tests rely on these exact indices and numbers, so a change here shifts expected values in many
// of them.
bundle::SpriteDef SampleSprite()
{
	using namespace bundle;
	SpriteDef def;
	def.images = {"a.png", "b.png"};
	def.modules = {
		{0, 0.0f, 0.0f, 0.5f, 0.5f, 20, 10, u"first"},
		{1, 0.5f, 0.5f, 1.0f, 1.0f, 8, 6, u""},
		{0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, u"marker"},
	};
	def.frames.resize(3);
	def.frames[0].fmodules = {{0, 10, 5, 0}};
	def.frames[0].rects = {{0, 0, 4, 4}, {1, 2, 3, 4}};
	// Module 0 is 20 x 10 and sits at (10, 5), hence a box that ends at (30, 15).
	def.frames[0].box = {10, 5, 30, 15};
	def.frames[0].desc = u"frame zero";
	def.frames[1].fmodules = {{1, -4, -3, SPRITE_ROTATE_90}, {0, 0, 0, SPRITE_FLIP_X}};
	// With the nested flag the first number is a frame, not a module. Frame 0's module spans y 5
	// to 15, the flip makes that -15 to -5, and the offset of 50 puts its top at 35.
	def.frames[2].fmodules = {{0, 100, 50, SPRITE_NESTED_FRAME | SPRITE_FLIP_Y}, {2, 7, 7, 0}};
	FitFrameBoxes(def);
	def.anims.resize(3);
	def.anims[0].aframes = {{0, 2}, {1, 2}, {2, 2}};
	def.anims[0].desc = u"walk";
	def.anims[1].aframes = {{0, 0}, {1, 2}};
	// Flipped in x, frame 0 spans -30 to -10; the offset (5, 6) moves its box to (-25, 11, -5,
	// 21).
	def.anims[2].aframes = {{0, 1, 5, 6, SPRITE_FLIP_X}};
	return def;
}

// Stores the low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped, and at()
// throws on an offset past the end instead of writing there.
void Poke16(Bytes& bytes, std::uint32_t at, std::uint32_t value)
{
	bytes.at(at) = static_cast<unsigned char>(value);
	bytes.at(at + 1) = static_cast<unsigned char>(value >> 8);
}

void Poke32(Bytes& bytes, std::uint32_t at, std::uint32_t value)
{
	Poke16(bytes, at, value & 0xFFFF);
	Poke16(bytes, at + 2, value >> 16);
}

TextureDriver::TextureDriver(io::IFileSystem* fileSystem) : CNullDriver(fileSystem, core::dimension2d<s32>(320, 480))
{
	// As start-up sets it: textures are known by the names they are asked for.
	setTextureFullPathMode(false);
}

video::ITexture* TextureDriver::createDeviceDependentTexture(video::IImage* image, const c8* name)
{
	return new (EMH_DEFAULT) FakeTexture(name, image->getDimension());
}

// Copies the vertices and notes the texture bound at this moment, since both may change before the
// test looks. vertexEnd is exclusive; indices and primitive type are ignored, and the vertices are
// read as S3DVertex whatever vType says.
void TextureDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
	u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, video::E_INDEX_TYPE iType,
	video::IDriverBinding** binding)
{
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(vertices);
	Draws.push_back({std::vector<video::S3DVertex>(v + vertexStart, v + vertexEnd), Material.getTexture(0)});
}

void SpriteScene::SetUp()
{
	SIrrlichtCreationParameters params;
	params.DriverType = video::EDT_NULL;
	Device = createDeviceEx(params);
	ASSERT_NE(Device, nullptr);
	ASSERT_TRUE(Device->getFileSystem()->addFolderFileArchive(App.path().c_str(), true, true));
	// Root is given this driver rather than the device's own, so that draws and textures go
	// through the recorder.
	Driver = new (EMH_DEFAULT) TextureDriver(Device->getFileSystem());
	Smgr = CIrrFactory::getInstance()->createSceneManager(Driver, Device->getFileSystem(), 0, 0);
	Root* root = Root::GetSingletonPtr();
	root->m_device = Device;
	root->m_driver = Driver;
	root->RegisterSceneManager(Smgr);

	Scene2D.Attach(Smgr);
	Application = Scene2D.App;
	Gfx = Scene2D.Gfx;
}

// Takes things down in reverse: users of the driver first, the device last. The null checks matter
// because GoogleTest calls TearDown even when an assertion ended SetUp early.
void SpriteScene::TearDown()
{
	Scene2D.Detach();
	ReleaseAllSingleton();
	if (Smgr)
		Smgr->drop();
	if (Driver)
		Driver->drop();
	if (Device)
		Device->drop();
}

void SpriteScene::WriteSprite(const std::string& path, const bundle::SpriteDef& def)
{
	ASSERT_TRUE(bundle::WriteBytes(App.file(path), bundle::EncodeSprite(def)));
	const std::filesystem::path folder = std::filesystem::path(path).parent_path();
	const bundle::Canvas picture(16, 16);
	for (const std::string& image : def.images)
	{
		// Only this copy is converted, for the path on disk; the encoded sprite keeps the name as
		// given.
		std::string name = image;
		for (char& c : name)
			if (c == '\\')
				c = '/';
		ASSERT_TRUE(bundle::WriteBytes(App.file((folder / name).string()), bundle::EncodePng(picture)));
	}
}

std::vector<PaintedQuad> SpriteScene::PaintedInUI(const std::function<void()>& paint)
{
	Driver->Draws.clear();
	Gfx->StartUIRender();
	paint();
	Gfx->EndUIRender();
	std::vector<PaintedQuad> quads;
	// One draw may hold several quads, so its vertices are cut into fours. A vertex recorded at
	// (-620, 350) comes back as (20, 10).
	for (const TextureDriver::SDraw& draw : Driver->Draws)
		for (size_t i = 0; i + 4 <= draw.Vertices.size(); i += 4)
		{
			PaintedQuad q;
			for (int k = 0; k < 4; ++k)
			{
				q.v[k] = draw.Vertices[i + k];
				// The interface pass put (x, y) at (x - 640, 360 - y).
				q.v[k].Pos.X += SCREEN_WIDTH / 2;
				q.v[k].Pos.Y = SCREEN_HEIGHT / 2 - q.v[k].Pos.Y;
			}
			q.texture = draw.Texture;
			quads.push_back(q);
		}
	Driver->Draws.clear();
	return quads;
}

} // namespace spritetest
