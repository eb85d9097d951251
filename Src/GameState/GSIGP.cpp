#include "GSIGP.h"

#include "IVideoDriver.h"

#include "CApplication.h"
#include "CSoundManager.h"
#include "IGP.h"
#include "IGPSendInfo.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "Mouse.h"
#include "Root.h"

#include <GLES/gl.h>

namespace
{

const char* const GameVersion = "0.2.3";

irr::video::IVideoDriver* Driver()
{
	Root* root = Root::GetSingletonPtr();
	return root ? root->m_driver : nullptr;
}

CApplication* Application()
{
	Root* root = Root::GetSingletonPtr();
	return root ? root->m_application : nullptr;
}

} // namespace

GSIGP::GSIGP()
{
	m_stateId = GSManager::GS_IGP;
	SaveOrientations();
}

void GSIGP::SaveOrientations()
{
	if (irr::video::IVideoDriver* driver = Driver())
	{
		m_savedOrthoOrientation = driver->getOrthoOrientation();
		m_savedOrientation3D = driver->getOrientation3D();
	}
}

void GSIGP::Enter()
{
	CApplication* app = Application();
	if (app && !app->m_IGPSendInfo)
	{
		app->m_IGPSendInfo = std::make_unique<IGPSendInfo>();
		app->m_IGPSendInfo->IGPSendGameInfo(static_cast<int>(LangMgr::GetLangId()), GameVersion);
	}
	if (irr::video::IVideoDriver* driver = Driver())
	{
		SaveOrientations();
		driver->setOrientation3D(irr::video::EOO_NONE);
		driver->setOrthoOrientation(irr::video::EOO_NONE);
	}
}

void GSIGP::Exit()
{
	glEnableClientState(GL_COLOR_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnable(GL_TEXTURE_2D);
	if (irr::video::IVideoDriver* driver = Driver())
	{
		driver->setOrientation3D(static_cast<irr::video::E_ORTHO_ORIENTATION>(m_savedOrientation3D));
		driver->setOrthoOrientation(static_cast<irr::video::E_ORTHO_ORIENTATION>(m_savedOrthoOrientation));
	}
	g_justQuitFromIGP = true;
}

void GSIGP::ReleaseResForIGP()
{
	if (CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr())
		sound->StopSound(0, -1);
	// The catalogue draws only pictures of its own; the main menu loads its own again when the
	// catalogue closes.
	if (irr::video::IVideoDriver* driver = Driver())
		driver->removeAllTextures();
}

void GSIGP::Update()
{
	CApplication* app = Application();
	if (!app)
		return;
	if (!app->m_isInIGP && !m_catalogueClosed)
	{
		if (Mouse* mouse = Root::GetSingletonPtr()->GetMouse())
			mouse->ClearAllButtons();
		app->m_isInIGP = true;
		app->m_IGPClosed = false;
		ReleaseResForIGP();
		LoadIGP(static_cast<int>(LangMgr::GetLangId()));
	}
	else if (app->m_IGPClosed)
	{
		app->m_IGPClosed = false;
		app->m_isInIGP = false;
		m_catalogueClosed = true;
	}
	else if (m_catalogueClosed)
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	else if (const Keyboard* keys = Root::GetSingletonPtr()->GetKeyBoard())
	{
		// The pause key (the desktop's escape) is the player's way back here, as it leaves the
		// pause menu: it does what the back button on show does, leaving the catalogue from its
		// tabs.
		if (keys->WasKeyReleased(GAME_KEY_PAUSE))
			BackInIGP();
	}
}

void GSIGP::Draw() const
{
	CApplication* app = Application();
	if (!app || !app->m_isInIGP || app->m_IGPClosed)
		return;
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
	app->m_IGPClosed = DrawIGP() == 1;
}
