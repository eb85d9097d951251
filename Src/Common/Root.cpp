#include "Root.h"

#include "BCSceneNodeFactory.h"

Root::Root()
	: m_device(nullptr), m_driver(nullptr), m_graphics(nullptr), m_application(nullptr),
	  m_sceneManager(nullptr), m_keyboard(nullptr), m_mouse(nullptr), m_touchPad(nullptr)
{
}

void Root::RegisterSceneManager(irr::scene::ISceneManager* sceneManager)
{
	m_sceneManager = sceneManager;
	InitSceneNodeFactory(sceneManager);
	InitSceneNodeAnimatorFactory(sceneManager);
}
