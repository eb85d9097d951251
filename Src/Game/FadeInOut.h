#pragma once

#include "SColor.h"

#include <irrlicht/irrTypes.h>

//! A full-screen colour that changes linearly between two colours over a given time. The
//! application owns one and draws it over everything every frame; screens start fades on it and
//! wait until it is ready. A fade-in runs from the first colour of the pair to the second and
//! then stops drawing; a fade-out runs from the second to the first and keeps the screen in the
//! first once its time is up, until it is reset or another fade starts.
class FadeInOut
{
public:
	enum EFadeMode
	{
		FADE_IDLE = 0,
		FADE_IN = 1,
		FADE_OUT = 2
	};

	//! Idle, with the pair opaque black and transparent black.
	FadeInOut();
	virtual ~FadeInOut();

	//! Keeps the pair (a, b). A running fade takes it at once: a fade-in goes from a to b, a
	//! fade-out from b to a. While idle nothing on screen changes.
	void setColor(irr::video::SColor a, irr::video::SColor b);
	//! The pair (c opaque, c transparent).
	void setColor(irr::video::SColor c);

	//! Starts a fade-in of ms milliseconds over the pair.
	void fadeIn(unsigned ms);
	//! Starts a fade-out of ms milliseconds over the pair.
	void fadeOut(unsigned ms);

	//! No fade time remains (also before any fade).
	bool isReady() const { return m_timeLeft < 1; }
	//! Ends any fade at once: nothing is drawn any more.
	void reset();

	//! Once a frame, after everything it covers: advances a running fade by the game clock's
	//! step and fills the whole interface canvas with its colour. A finished fade draws nothing:
	//! a clear end colour is left out, an opaque one clears the framebuffer to it (the same
	//! picture, no draw); only a part-transparent end colour is still blended over the frame.
	void draw();

	irr::s32 m_timeLeft;  // ms still to run; goes below 0 once the fade is over
	irr::u32 m_duration;  // ms of the running fade
	irr::s32 m_mode;      // EFadeMode
	irr::video::SColor m_colorA;
	irr::video::SColor m_colorB;
	irr::video::SColor m_colorFrom;
	irr::video::SColor m_colorTo;
};
