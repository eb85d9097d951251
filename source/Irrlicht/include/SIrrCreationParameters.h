#pragma once

#include <irrlicht/irrTypes.h>
#include <irrlicht/dimension2d.h>

#include "EDriverTypes.h"

namespace irr
{
class IEventReceiver;

//! What the device is made with. Fields the engine only copies are kept for its callers.
struct SIrrlichtCreationParameters
{
	SIrrlichtCreationParameters()
		: DriverType(video::EDT_OGLES1), WindowSize(800, 600), Bits(16), ZBufferBits(16),
		  Fullscreen(false), Stencilbuffer(false), Vsync(false), AntiAlias(false),
		  WithAlphaChannel(0), HighPrecisionFPU(false), IgnoreInput(false), Doublebuffer(false),
		  EventReceiver(0), WindowId(0), DisplayX(-1), DisplayY(-1), SDK_version_do_not_use("1.4.2"),
		  PresentFrame(0), PresentContext(0)
	{
	}

	s32 DriverType;
	core::dimension2d<s32> WindowSize;
	u8 Bits;
	u8 ZBufferBits;
	bool Fullscreen;
	bool Stencilbuffer;
	bool Vsync;
	bool AntiAlias;
	s32 WithAlphaChannel;
	bool HighPrecisionFPU;
	bool IgnoreInput;
	bool Doublebuffer;
	IEventReceiver* EventReceiver;
	void* WindowId;
	s32 DisplayX;
	s32 DisplayY;
	const c8* SDK_version_do_not_use;
	//! Shows a finished frame: a drawing driver calls it with PresentContext from swapBuffers.
	//! Null when the platform shell presents the picture itself, as the game's does.
	void (*PresentFrame)(void* context);
	void* PresentContext;
};

} // end namespace irr
