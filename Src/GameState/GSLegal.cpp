#include "GSLegal.h"

#include "GameGlobals.h"
#include "LangMgr.h"
#include "Root.h"
#include "ScreenFade.h"
#include "UniqueTimer.h"

#include "IVideoDriver.h"

namespace
{
const char* const kPictureFile = "data/iphone_legal.png";
} // namespace

GSLegal::GSLegal() : m_remaining(SHOW_TIME), m_picture(nullptr)
{
	m_stateId = GSManager::GS_LEGAL;
}

GSLegal::~GSLegal()
{
}

void GSLegal::Enter()
{
	if (!m_picture)
	{
		// The notice in the player's language, where the bundle has it.
		m_picture = Root::GetSingletonPtr()->m_driver->getTexture(LangMgr::GetLocalisedPath(kPictureFile).c_str());
		// Without the picture the fade from the logo stays up: the notice is black, and still
		// times out.
		if (!m_picture)
			return;
	}
	GetScreenFade()->reset();
}

void GSLegal::Exit()
{
	if (m_picture)
	{
		Root::GetSingletonPtr()->m_driver->removeTexture(m_picture);
		m_picture = nullptr;
	}
}

void GSLegal::Update()
{
	if (IsResourceError())
		return;

	if (m_remaining > 0)
	{
		m_remaining -= static_cast<int>(Root::GetSingletonPtr()->m_application->GetTimer()->GetIntervalTime());
		if (m_remaining <= 0)
			StartFadeToBlack(FADE_TIME);
		return;
	}

	if (GetScreenFade()->isReady())
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_SPLASH, nullptr, true);
}

void GSLegal::Draw() const
{
	if (IsResourceError() || !m_picture)
		return;

	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	driver->beginScene2D();
	driver->draw2DImage(m_picture, irr::core::position2d<irr::s32>(0, 0));
	driver->endScene2D();
}
