#pragma once

// The game's 2D drawing on OpenGL ES, set up as start-up leaves it: the shared GL surface
// (GLSurface.h) of a chosen size and display orientation, the engine device made over it with the
// OpenGL ES driver as the game makes it, the game's materials, the device's scene manager with the
// game's factories, the application with its immediate-mode text layer, and Graphics. Files are
// read through the device's file system over a test folder (App) and the generated bundle.
//
// Suites that use it link mwgame and mw_test_gl.

#include "BCMaterialRenderer.h"
#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "GLSurface.h"
#include "Game2DScene.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "TestSupport.h"

#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mwtest
{

class GraphicsGLFixture : public GLSurfaceTest
{
protected:
	//! A framebuffer of width x height pixels shown in the display orientation given (the game's
	//! own: 320 x 480 turned by EOO_ROT270, which draws the landscape design screen).
	GraphicsGLFixture(irr::s32 width, irr::s32 height,
		irr::video::E_ORTHO_ORIENTATION orientation = irr::video::EOO_NONE)
		: GLSurfaceTest(width, height), Orientation(orientation)
	{
	}

	void SetUp() override
	{
		using namespace irr;
		GLSurfaceTest::SetUp();
		if (HasFatalFailure())
			return;

		SIrrlichtCreationParameters params;
		params.DriverType = video::EDT_OGLES1;
		params.WindowSize = core::dimension2d<s32>(Width, Height);
		Device = createDeviceEx(params);
		ASSERT_NE(Device, nullptr);
		io::IFileSystem* files = Device->getFileSystem();
		ASSERT_TRUE(files->addFolderFileArchive(App.path().c_str(), true, true));
		ASSERT_TRUE(files->addFolderFileArchive(BundleDir().c_str(), true, true));

		Driver = Device->getVideoDriver();
		Driver->setTextureFullPathMode(false);
		Driver->setOrientation3D(Orientation);
		Driver->setOrthoOrientation(Orientation);
		ASSERT_TRUE(InitVideoDriver(Driver));
		Smgr = Device->getSceneManager();

		Root* root = Root::GetSingletonPtr();
		root->m_device = Device;
		root->m_driver = Driver;
		root->RegisterSceneManager(Smgr);
		Scene.Attach(Smgr);
		Application = Scene.App;
		Gfx = Scene.Gfx;
	}

	//! Suites release what holds textures (sprites, nodes) before calling this.
	void TearDown() override
	{
		Scene.Detach();
		Gfx = nullptr;
		Application = nullptr;
		ReleaseAllSingleton();
		if (Device)
			Device->drop();
		Device = nullptr;
		GLSurfaceTest::TearDown();
	}

	//! One frame: clears to opaque black, runs paint, finishes the frame.
	void Frame(const std::function<void()>& paint)
	{
		Driver->beginScene();
		Driver->setClearColor(irr::video::SColor(255, 0, 0, 0));
		Driver->clearBuffers(irr::video::ECBF_COLOR | irr::video::ECBF_DEPTH);
		paint();
		Driver->endScene();
	}

	//! The picture as the display shows it, as RGB rows from the top: the framebuffer turned back
	//! by the display orientation (EOO_ROT270: landscape x runs down the framebuffer, landscape y
	//! from its right edge).
	std::vector<unsigned char> ReadDisplayRGB(irr::s32& outWidth, irr::s32& outHeight) const
	{
		const std::vector<unsigned char> rgba = ReadRGBA();
		const bool turned = Orientation == irr::video::EOO_ROT270;
		outWidth = turned ? Height : Width;
		outHeight = turned ? Width : Height;
		std::vector<unsigned char> rgb(static_cast<size_t>(outWidth) * outHeight * 3);
		for (irr::s32 y = 0; y < outHeight; ++y)
			for (irr::s32 x = 0; x < outWidth; ++x)
			{
				// Framebuffer column and row from the top.
				const irr::s32 fx = turned ? Width - 1 - y : x;
				const irr::s32 fy = turned ? x : y;
				const unsigned char* p = &rgba[(static_cast<size_t>(Height - 1 - fy) * Width + fx) * 4];
				unsigned char* q = &rgb[(static_cast<size_t>(y) * outWidth + x) * 3];
				q[0] = p[0];
				q[1] = p[1];
				q[2] = p[2];
			}
		return rgb;
	}

	irr::video::E_ORTHO_ORIENTATION Orientation;
	TempDir App;
	irr::IrrlichtDevice* Device = nullptr;
	irr::video::IVideoDriver* Driver = nullptr;
	irr::scene::ISceneManager* Smgr = nullptr;
	Game2DScene Scene;
	CApplication* Application = nullptr;
	Graphics* Gfx = nullptr;
};

} // namespace mwtest
