/*
 * Checks the process-wide objects of the game: the camera's size, the drawing wrappers that reach
 * Graphics through Root, and the order in which the singletons are deleted. The tests share that
 * global state, so the two that create singletons end by releasing them, and the wrapper test
 * relies on no Root existing when it starts. The deletion test replaces the managers with probes
 * whose destructors write to one shared list, which is then compared with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameGlobals.h"
#include "ProcessSingletons.h"
#include "Root.h"

#include "ASpriteManager.h"
#include "BinaryPackageManager.h"
#include "CSoundManager.h"
#include "FontManager.h"
#include "Graphics.h"
#include "InGameMediaPlayer.h"
#include "Physics.h"
#include "TextureCache.h"

#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

namespace
{

TEST(GameGlobals, CameraAreaFollowsTheLogicalDisplayAtTheVirtualHeight)
{
	// The width keeps the logical display's 480 to 320 shape at a height of 720: 720 * 480 / 320 =
	// 1080.
	EXPECT_EQ(CAMERA_WIDTH, 1080);
	EXPECT_EQ(CAMERA_HEIGHT, 720);
	EXPECT_EQ(GetLogicScreenWidth(), 480);
	EXPECT_EQ(GetLogicScreenHeight(), 320);
}

TEST(GameGlobals, DrawingWrappersWaitForTheGraphicsObject)
{
	// Before start-up: no Root, then a Root without Graphics. Nothing happens, and the wrappers
	// do not bring Root to life.
	GFX_StartUIRender();
	GFX_Start2DRender(1.0f, 2.0f);
	GFX_End2DRender();
	GFX_EndUIRender();
	EXPECT_EQ(Singleton<Root>::msSingleton, nullptr);

	Root* root = Root::GetSingletonPtr();
	GFX_StartUIRender();

	// Graphics draws through the engine; a device with the null driver is enough here.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	root->m_device = device;
	root->m_driver = device->getVideoDriver();
	root->m_sceneManager = device->getSceneManager();
	Graphics* graphics = new Graphics();
	root->m_graphics = graphics;

	GFX_StartUIRender();
	EXPECT_TRUE(graphics->m_uiMode);
	EXPECT_TRUE(graphics->m_batching);
	GFX_EndUIRender();
	EXPECT_FALSE(graphics->m_uiMode);
	EXPECT_FALSE(graphics->m_batching);

	// Both kinds of pass turn batching on, but only the UI pass sets m_uiMode, which tells them
	// apart here.
	GFX_Start2DRender(10.0f, -20.0f);
	EXPECT_FALSE(graphics->m_uiMode);
	EXPECT_TRUE(graphics->m_batching);
	GFX_End2DRender();
	EXPECT_FALSE(graphics->m_batching);

	// Graphics goes while the device it draws through still exists, and Root's pointer is cleared
	// so that it does not dangle during the release. The device is dropped last.
	delete graphics;
	root->m_graphics = nullptr;
	ReleaseAllSingleton();
	device->drop();
}

// Each stand-in records its own deletion, and whether Root was still alive at that moment.
std::vector<std::string> g_deletions;

// Looks at Root's singleton pointer at the moment of the call, so the suffix shows on which side
// of Root's own deletion each object dies.
void RecordDeletion(const char* name)
{
	g_deletions.push_back(std::string(name) + (Singleton<Root>::msSingleton ? " (root alive)" : ""));
}

// The destructor is virtual, so deleting through the manager's own type still reaches the probe,
// and its body runs before the base class is torn down.
struct SoundProbe : CSoundManager
{
	~SoundProbe() override { RecordDeletion("sound"); }
};
struct SpriteProbe : ASpriteManager
{
	~SpriteProbe() override { RecordDeletion("sprites"); }
};
struct FontProbe : FontManager
{
	~FontProbe() override { RecordDeletion("fonts"); }
};
struct PhysicsProbe : Physics
{
	~PhysicsProbe() override { RecordDeletion("physics"); }
};
struct PackageProbe : BinaryPackageManager
{
	~PackageProbe() override { RecordDeletion("packages"); }
};
struct TextureProbe : TextureCache
{
	~TextureProbe() override { RecordDeletion("textures"); }
};
struct PlayerProbe : InGameMediaPlayer
{
	~PlayerProbe() override { RecordDeletion("player"); }
};

TEST(GameGlobals, ReleaseAllSingletonDeletesInItsFixedOrder)
{
	// Created in another order than they die.
	new PlayerProbe();
	// The pointers are not kept: each object is reachable through its class's msSingleton, and
	// ReleaseAllSingleton deletes it from there.
	new TextureProbe();
	Root::GetSingletonPtr();
	new FontProbe();
	new SoundProbe();
	new PackageProbe();
	new SpriteProbe();
	new PhysicsProbe();

	ReleaseAllSingleton();

	// Root has no probe; the missing suffix on "player" places its deletion after the textures and
	// before the player.
	const std::vector<std::string> expected = {"sound (root alive)", "sprites (root alive)", "fonts (root alive)",
		"physics (root alive)", "packages (root alive)", "textures (root alive)", "player"};
	EXPECT_EQ(g_deletions, expected);
	EXPECT_EQ(Singleton<CSoundManager>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<ASpriteManager>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<FontManager>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<Physics>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<BinaryPackageManager>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<TextureCache>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<Root>::msSingleton, nullptr);
	EXPECT_EQ(Singleton<InGameMediaPlayer>::msSingleton, nullptr);

	// With nothing left, a second release does nothing.
	ReleaseAllSingleton();
	EXPECT_EQ(g_deletions.size(), expected.size());
}

} // namespace
