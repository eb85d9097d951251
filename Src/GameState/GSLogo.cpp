/*
 * Shows a still picture with an animated title over it for a fixed time, then fades out and moves
 * on to the GS_LEGAL state. Enter loads both images, Update runs the title and the countdown in
 * m_remaining, and Exit takes the textures back out of the driver. A picture that fails to load
 * raises a resource error, after which Update and Draw do nothing.
 */
#include "GSLogo.h"

#include "AnimObject2D.h"
#include "GameGlobals.h"
#include "Root.h"
#include "ScreenFade.h"
#include "UniqueTimer.h"

#include "IVideoDriver.h"

namespace
{
const char* const kPictureFile = "data/tessaron_logo.png";
const char* const kTitleSprite = "data/2d/zov_logo_iphone.bsprite";
} // namespace

GSLogo::GSLogo() : m_logo(nullptr), m_picture(nullptr), m_remaining(SHOW_TIME)
{
	m_stateId = GSManager::GS_LOGO;
}

GSLogo::~GSLogo()
{
	m_logo.reset();
}

void GSLogo::Enter()
{
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	if (!m_picture)
	{
		m_picture = driver->getTexture(kPictureFile);
		// The first picture of the game: without it the game stops with a resource error,
		// which the shell reports.
		if (!m_picture)
			SetResourceError(kPictureFile, "the picture is missing or damaged");
	}

	if (!m_logo)
	{
		m_logo = std::make_unique<AnimObject2D>();
		m_logo->Load(kTitleSprite, true);
		m_logo->SetAnimation(0, 1, true);
		m_logo->SetPosition(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT - 100));
		m_logo->m_visible = true;
		m_logo->m_update = true;
	}

	GetScreenFade()->reset();
}

void GSLogo::Exit()
{
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	if (m_picture)
	{
		driver->removeTexture(m_picture);
		m_picture = nullptr;
	}
	if (m_logo)
	{
		// The texture is reached through the title, so it has to be removed before reset deletes
		// the title.
		if (irr::video::ITexture* texture = m_logo->GetTexture())
			driver->removeTexture(texture);
		m_logo.reset();
	}
}

void GSLogo::Update()
{
	if (IsResourceError())
		return;

	const int dt = static_cast<int>(Root::GetSingletonPtr()->m_application->GetTimer()->GetIntervalTime());
	if (m_logo && !m_logo->HasEnded())
		m_logo->Update(static_cast<float>(dt));

	// The fade starts once, on the frame that crosses zero: with 10 ms left and a 33 ms step
	// m_remaining becomes -23, and later frames skip this block and only wait for the fade.
	if (m_remaining > 0)
	{
		m_remaining -= dt;
		if (m_remaining <= 0)
			StartFadeToBlack(FADE_TIME);
	}

	if (m_remaining <= 0 && GetScreenFade()->isReady())
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEGAL, nullptr, true);
}

void GSLogo::Draw() const
{
	if (IsResourceError())
		return;

	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	driver->beginScene2D();
	driver->draw2DImage(m_picture, irr::core::position2d<irr::s32>(0, 0));
	driver->endScene2D();

	GFX_StartUIRender();
	if (m_logo)
		m_logo->Draw();
	GFX_End2DRender();
}
