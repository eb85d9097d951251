#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{

//! The driver's frame counter: frames and primitives per second over windows of at least
//! 1.5 s, and the per-frame draw statistics of the last frame.
class CFPSCounter
{
public:
	CFPSCounter();

	//! Frames per second of the last full window; 60 until the first window has passed.
	s32 getFPS() const;
	//! Primitives of the last frame.
	u32 getPrimitive() const;
	//! Primitives per second of the last full window.
	u32 getPrimitiveAverage() const;
	//! Primitives since creation.
	u32 getPrimitiveTotal() const;
	u32 getDrawCalls() const;
	u32 getDrawCalls2D() const;
	u32 getTextureBindings() const;

	//! Counts one frame ending at now (ms) with its primitives and draw statistics.
	void registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings);

private:
	s32 FPS;
	u32 Primitive;
	u32 StartTime;
	u32 FramesCounted;
	u32 PrimitivesCounted;
	u32 PrimitiveAverage;
	u32 PrimitiveTotal;
	u32 DrawCalls;
	u32 DrawCalls2D;
	u32 TextureBindings;
};

} // end namespace video
} // end namespace irr
