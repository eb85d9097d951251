#include "FadeInOut.h"

#include "CApplication.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Root.h"
#include "UniqueTimer.h"

#include "IVideoDriver.h"

#include <irrlicht/rect.h>

namespace
{
// Fills the whole framebuffer with an opaque colour without drawing: false without a driver.
bool CoverScreen(Root* root, irr::video::SColor color)
{
	irr::video::IVideoDriver* driver = root->m_driver;
	if (!driver)
		return false;
	const irr::video::SColor previous = driver->getClearColor();
	driver->setClearColor(color);
	driver->clearBuffers(irr::video::ECBF_COLOR);
	driver->setClearColor(previous);
	return true;
}
} // namespace

FadeInOut::FadeInOut()
	: m_timeLeft(0), m_duration(0), m_mode(FADE_IDLE), m_colorA(0), m_colorB(0), m_colorFrom(0), m_colorTo(0)
{
	setColor(irr::video::SColor(0));
}

FadeInOut::~FadeInOut()
{
}

void FadeInOut::setColor(irr::video::SColor a, irr::video::SColor b)
{
	m_colorA = a;
	m_colorB = b;
	if (m_mode == FADE_IN)
	{
		m_colorFrom = a;
		m_colorTo = b;
	}
	else if (m_mode == FADE_OUT)
	{
		m_colorFrom = b;
		m_colorTo = a;
	}
}

void FadeInOut::setColor(irr::video::SColor c)
{
	irr::video::SColor opaque = c;
	irr::video::SColor clear = c;
	opaque.setAlpha(255);
	clear.setAlpha(0);
	setColor(opaque, clear);
}

void FadeInOut::fadeIn(unsigned ms)
{
	m_timeLeft = static_cast<irr::s32>(ms);
	m_duration = ms;
	m_mode = FADE_IN;
	setColor(m_colorA, m_colorB);
}

void FadeInOut::fadeOut(unsigned ms)
{
	m_timeLeft = static_cast<irr::s32>(ms);
	m_duration = ms;
	m_mode = FADE_OUT;
	setColor(m_colorA, m_colorB);
}

void FadeInOut::reset()
{
	m_timeLeft = 0;
	m_duration = 0;
	m_mode = FADE_IDLE;
}

void FadeInOut::draw()
{
	if (m_mode == FADE_IDLE)
		return;

	Root* root = Root::GetSingletonPtr();
	const UniqueTimer* timer = root->m_application ? root->m_application->GetTimer() : nullptr;
	m_timeLeft -= timer ? static_cast<irr::s32>(timer->GetIntervalTime()) : 0;

	if (m_timeLeft < 0 && m_mode == FADE_IN)
	{
		m_mode = FADE_IDLE;
		return;
	}

	// A fade of no length is at its end at once (and never divides by zero).
	float t = 0.0f;
	if (m_timeLeft >= 0 && m_duration > 0)
		t = static_cast<float>(m_timeLeft) / static_cast<float>(m_duration);
	const irr::video::SColor color = m_colorFrom.getInterpolated(m_colorTo, t);

	Graphics* graphics = root->m_graphics;
	if (!graphics)
		return;
	// Once its time is up a fade-out's colour stands still and nothing needs drawing: a clear
	// colour hides nothing, and an opaque one hides everything under it, so the screen is cleared
	// to it. Only a part-transparent end colour is still blended over the frame.
	if (m_timeLeft <= 0 && (color.getAlpha() == 0 || (color.getAlpha() == 255 && CoverScreen(root, color))))
		return;
	GFX_StartUIRender();
	graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), color, 0.0f, false);
	GFX_EndUIRender();
}
