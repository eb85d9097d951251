#pragma once

// The 2D suites' fixtures without GL: a null driver that records what is drawn, a texture that is
// only a name, and a scene (device, recording driver, scene manager with the game's factories,
// application with its text layer) made and released in order.

#include "FakeTexture.h"
#include "Game2DScene.h"
#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "ProcessSingletons.h"
#include "Root.h"

#include "CIrrFactory.h"
#include "CNullDriver.h"
#include "IMaterialRenderer.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace twodtest
{

using namespace irr;

using mwtest::FakeTexture;

//! A null driver with the built-in material types that records materials, transforms, options and
//! every draw with a copy of its geometry and the material current at that moment.
class RecordingDriver : public video::CNullDriver
{
public:
	struct SDraw
	{
		std::vector<video::S3DVertex> Vertices;
		std::vector<u16> Indices;
		u32 PrimitiveCount;
		scene::E_PRIMITIVE_TYPE Primitive;
		video::SMaterial Material;
		core::matrix4 World;
		bool ZWriteOnTransparent;
	};

	explicit RecordingDriver(core::dimension2d<s32> size = core::dimension2d<s32>(320, 480))
		: CNullDriver(0, size)
	{
		for (u32 i = 0; i < video::BUILT_IN_MATERIAL_TYPE_COUNT; ++i)
		{
			Renderer* r = new (EMH_DEFAULT) Renderer();
			addMaterialRenderer(r, video::sBuiltInMaterialTypeNames[i]);
			r->drop();
		}
	}

	void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, video::E_INDEX_TYPE iType,
		video::IDriverBinding** binding) override
	{
		SDraw draw;
		const video::S3DVertex* v = static_cast<const video::S3DVertex*>(vertices);
		if (v)
			draw.Vertices.assign(v + vertexStart, v + vertexEnd);
		const u16* i = static_cast<const u16*>(indices);
		const u32 perPrimitive = pType == scene::EPT_LINES ? 2 : 3;
		if (i)
			draw.Indices.assign(i, i + primitiveCount * perPrimitive);
		draw.PrimitiveCount = primitiveCount;
		draw.Primitive = pType;
		draw.Material = Material;
		draw.World = Transforms[video::ETS_WORLD];
		draw.ZWriteOnTransparent = getOption(video::EDO_ZWRITE_ON_TRANSPARENT);
		Draws.push_back(draw);
	}
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override
	{
		MeshDraws.push_back(mb);
		MeshDrawMaterials.push_back(Material);
	}
	void setMaterial(const video::SMaterial& material) override { Material = material; }
	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
	{
		Transforms[state] = mat;
	}
	const core::matrix4& getTransform(video::E_TRANSFORMATION_STATE state) const override
	{
		return Transforms[state];
	}
	video::E_DRIVER_TYPE getDriverType() const override { return Type; }
	void setOrientation3D(video::E_ORTHO_ORIENTATION orientation) override { Orientation = orientation; }
	video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }

	std::vector<SDraw> Draws;
	std::vector<const scene::IMeshBuffer*> MeshDraws;
	std::vector<video::SMaterial> MeshDrawMaterials;
	video::SMaterial Material;
	core::matrix4 Transforms[video::ETS_COUNT];
	video::E_DRIVER_TYPE Type = video::EDT_NULL;
	video::E_ORTHO_ORIENTATION Orientation = video::EOO_NONE;

private:
	class Renderer : public video::IMaterialRenderer
	{
	public:
		u32 getVertexAttributeMask() const override { return 0; }
	};
};

//! Root with a null device, a recording driver and a scene manager over it with the game's
//! factories registered, as the shell sets them up.
class SceneFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SIrrlichtCreationParameters params;
		params.DriverType = video::EDT_NULL;
		Device = createDeviceEx(params);
		ASSERT_NE(Device, nullptr);
		Driver = new (EMH_DEFAULT) RecordingDriver();
		Smgr = CIrrFactory::getInstance()->createSceneManager(Driver, Device->getFileSystem(), 0, 0);
		Root* root = Root::GetSingletonPtr();
		root->m_device = Device;
		root->m_driver = Driver;
		root->RegisterSceneManager(Smgr);
	}

	void TearDown() override
	{
		ReleaseAllSingleton();
		if (Smgr)
			Smgr->drop();
		if (Driver)
			Driver->drop();
		if (Device)
			Device->drop();
	}

	//! A batch node under the scene root (held by it).
	BCTextSceneNode* AddBatch(BCTextSceneNode::CACHE_MODE mode)
	{
		auto* node = static_cast<BCTextSceneNode*>(GetGameSceneNodeFactory(Smgr)->addSceneNode("BCTextSceneNode"));
		node->ChangeCacheMode(mode);
		return node;
	}

	IrrlichtDevice* Device = nullptr;
	RecordingDriver* Driver = nullptr;
	scene::ISceneManager* Smgr = nullptr;
};

//! The scene with the application's text layer and the Graphics object, as start-up leaves them,
//! the display turned as the shell turns it (orientation 3).
class GraphicsFixture : public SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Driver->Orientation = video::EOO_ROT270;
		Scene2D.Attach(Smgr);
		App = Scene2D.App;
		Gfx = Scene2D.Gfx;
	}

	void TearDown() override
	{
		Scene2D.Detach();
		for (FakeTexture* t : Textures)
			t->drop();
		SceneFixture::TearDown();
	}

	FakeTexture* Texture(const c8* name)
	{
		Textures.push_back(new (EMH_DEFAULT) FakeTexture(name));
		return Textures.back();
	}

	mwtest::Game2DScene Scene2D;
	CApplication* App = nullptr;
	Graphics* Gfx = nullptr;
	std::vector<FakeTexture*> Textures;
};

//! The four vertices of a quad from (x, y) to (x + w, y + h) in paint order (top-left, top-right,
//! bottom-right, bottom-left), white, texture corners in the same order.
inline std::vector<video::S3DVertex> Quad(f32 x, f32 y, f32 w, f32 h, f32 z = 0.0f,
	video::SColor color = video::SColor(0xFFFFFFFF))
{
	const core::vector3df n(0.0f, 0.0f, -1.0f);
	return {video::S3DVertex(core::vector3df(x, y, z), n, color, core::vector2df(0.0f, 0.0f)),
		video::S3DVertex(core::vector3df(x + w, y, z), n, color, core::vector2df(1.0f, 0.0f)),
		video::S3DVertex(core::vector3df(x + w, y + h, z), n, color, core::vector2df(1.0f, 1.0f)),
		video::S3DVertex(core::vector3df(x, y + h, z), n, color, core::vector2df(0.0f, 1.0f))};
}

//! The indices Graphics hands with every quad.
inline const u16* QuadIndices()
{
	static const u16 indices[6] = {0, 1, 3, 3, 1, 2};
	return indices;
}

} // namespace twodtest
