#pragma once

#include "CApplication.h"
#include "FadeInOut.h"
#include "Root.h"

//! The application's screen fade, drawn over every frame.
inline FadeInOut* GetScreenFade()
{
	return Root::GetSingletonPtr()->m_application->GetFade();
}

//! Darkens the screen from clear to opaque black over ms milliseconds; it then stays black until
//! the next screen resets the fade. A fade-out runs from the second colour of the pair to the
//! first, so the pair is (black, clear).
inline void StartFadeToBlack(unsigned ms)
{
	FadeInOut* fade = GetScreenFade();
	fade->setColor(irr::video::SColor(0xFF000000u), irr::video::SColor(0x00000000u));
	fade->fadeOut(ms);
}
