#pragma once

// The game's 2D drawing on OpenGL ES (Mesa through SDL's offscreen driver), set up as start-up
// leaves it: a headless window, an offscreen framebuffer of a chosen size and display
// orientation, the engine's OpenGL ES driver with the game's materials, a scene manager with the
// game's factories, the application with its immediate-mode text layer, and Graphics. Files are
// read through one device file system over a test folder (App) and the generated bundle.
//
// Suites that use it link mwgame and add the engine's video and core folders to their include
// path (the fixture makes the driver itself).

#include "BCMaterialRenderer.h"
#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "Game2DScene.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Root.h"
#include "TestSupport.h"

#include "CIrrFactory.h"
#include "COpenGLESDriver.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

#include "PlatformGLES.h"
#include "PlatformWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mwtest
{

class GraphicsGLFixture : public ::testing::Test
{
protected:
	//! A framebuffer of width x height pixels shown in the display orientation given (the game's
	//! own: 320 x 480 turned by EOO_ROT270, which draws the landscape design screen).
	GraphicsGLFixture(irr::s32 width, irr::s32 height,
		irr::video::E_ORTHO_ORIENTATION orientation = irr::video::EOO_NONE)
		: Width(width), Height(height), Orientation(orientation)
	{
	}

	void SetUp() override
	{
		using namespace irr;
		PlatformWindowSettings settings;
		settings.headless = true;
		settings.width = Width;
		settings.height = Height;
		std::string error;
		ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
		ASSERT_TRUE(Platform_CreateFramebuffer(Width, Height, true, Target));

		// One file system for the game's files and the pictures: the device's.
		SIrrlichtCreationParameters nullParams;
		nullParams.DriverType = video::EDT_NULL;
		Device = createDeviceEx(nullParams);
		ASSERT_NE(Device, nullptr);
		io::IFileSystem* files = Device->getFileSystem();
		ASSERT_TRUE(files->addFolderFileArchive(App.path().c_str(), true, true));
		ASSERT_TRUE(files->addFolderFileArchive(BundleDir().c_str(), true, true));

		SIrrlichtCreationParameters params;
		params.WindowSize = core::dimension2d<s32>(Width, Height);
		Driver = new (EMH_DEFAULT) video::COpenGLESDriver(params, files, 0);
		ASSERT_TRUE(Driver->initDriver(params.WindowSize, false, true));
		Driver->setTextureFullPathMode(false);
		Driver->setOrientation3D(Orientation);
		Driver->setOrthoOrientation(Orientation);
		ASSERT_TRUE(InitVideoDriver(Driver));
		Smgr = CIrrFactory::getInstance()->createSceneManager(Driver, files, 0, 0);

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
		if (Smgr)
			Smgr->drop();
		if (Driver)
			Driver->drop();
		if (Device)
			Device->drop();
		Platform_DestroyFramebuffer(Target);
		Platform_CloseWindow();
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

	//! The framebuffer pixel at (x, y), y counted down from the top, as 0xRRGGBB.
	irr::u32 Pixel(irr::s32 x, irr::s32 y) const
	{
		GLubyte p[4] = {0, 0, 0, 0};
		glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
		return (p[0] << 16) | (p[1] << 8) | p[2];
	}

	//! The picture as the display shows it, as RGB rows from the top: the framebuffer turned back
	//! by the display orientation (EOO_ROT270: landscape x runs down the framebuffer, landscape y
	//! from its right edge).
	std::vector<unsigned char> ReadDisplayRGB(irr::s32& outWidth, irr::s32& outHeight) const
	{
		std::vector<unsigned char> rgba(static_cast<size_t>(Width) * Height * 4);
		glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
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

	irr::s32 Width;
	irr::s32 Height;
	irr::video::E_ORTHO_ORIENTATION Orientation;
	TempDir App;
	PlatformFramebuffer Target;
	irr::video::COpenGLESDriver* Driver = nullptr;
	irr::scene::ISceneManager* Smgr = nullptr;
	irr::IrrlichtDevice* Device = nullptr;
	Game2DScene Scene;
	CApplication* Application = nullptr;
	Graphics* Gfx = nullptr;
};

} // namespace mwtest
