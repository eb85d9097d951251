#pragma once

// What start-up adds to Root for the game's 2D drawing once the device, the driver and the scene
// manager are in place: the application (which hands Root its game clock) with its text layer (a
// batch node from the game's node factory, in immediate mode, held by the application) and
// Graphics, which batches into the text layer. Fixtures attach it in their SetUp and detach it in
// their TearDown, before they release the scene manager and the driver.
//
// Suites that use it link mwgame.

#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "Graphics.h"
#include "Root.h"

#include "ISceneManager.h"

namespace mwtest
{

struct Game2DScene
{
	CApplication* App = nullptr;
	Graphics* Gfx = nullptr;

	//! Makes the application, its text layer under smgr's root and Graphics, and hands them to
	//! Root. The game's node factory must be registered with smgr (Root::RegisterSceneManager).
	void Attach(irr::scene::ISceneManager* smgr)
	{
		Root* root = Root::GetSingletonPtr();
		App = new CApplication();
		root->m_application = App;
		App->m_textLayer =
			static_cast<BCTextSceneNode*>(GetGameSceneNodeFactory(smgr)->addSceneNode("BCTextSceneNode"));
		App->m_textLayer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
		App->m_textLayer->grab();
		Gfx = new Graphics();
		Gfx->SetBatchNode(App->m_textLayer);
		root->m_graphics = Gfx;
	}

	//! Deletes Graphics and the application and takes them from Root.
	void Detach()
	{
		Root* root = Root::GetSingletonPtr();
		delete Gfx;
		Gfx = nullptr;
		root->m_graphics = nullptr;
		delete App;
		App = nullptr;
		root->m_application = nullptr;
	}
};

} // namespace mwtest
