/*
 * Gathers frame and primitive counts until a time window closes, then turns them into per-second
 * rates and starts the next window. The getters only return stored values, so the rates stand
 * still between window ends while the last frame's figures change with each registerFrame call.
 */
#include "CFPSCounter.h"

#include <cmath>

namespace irr
{
namespace video
{

CFPSCounter::CFPSCounter()
	: FPS(60), Primitive(0), StartTime(0), FramesCounted(0), PrimitivesCounted(0), PrimitiveAverage(0),
	  PrimitiveTotal(0), DrawCalls(0), DrawCalls2D(0), TextureBindings(0)
{
}

s32 CFPSCounter::getFPS() const { return FPS; }
u32 CFPSCounter::getPrimitive() const { return Primitive; }
u32 CFPSCounter::getPrimitiveAverage() const { return PrimitiveAverage; }
u32 CFPSCounter::getPrimitiveTotal() const { return PrimitiveTotal; }
u32 CFPSCounter::getDrawCalls() const { return DrawCalls; }
u32 CFPSCounter::getDrawCalls2D() const { return DrawCalls2D; }
u32 CFPSCounter::getTextureBindings() const { return TextureBindings; }

void CFPSCounter::registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings)
{
	DrawCalls = drawCalls;
	DrawCalls2D = drawCalls2D;
	TextureBindings = textureBindings;

	++FramesCounted;
	PrimitiveTotal += primitives;
	Primitive = primitives;
	PrimitivesCounted += primitives;

	// Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past its
	// top value.
	const u32 ms = now - StartTime;
	if (ms >= 1500)
	{
		const f32 inv = 1.0f / ms;
		// Rates are rounded up: 100 frames in 1600 ms give 62.5, stored as 63.
		FPS = static_cast<s32>(std::ceil(static_cast<f32>(FramesCounted * 1000u) * inv));
		PrimitiveAverage = static_cast<u32>(std::ceil(static_cast<f32>(PrimitivesCounted * 1000u) * inv));
		FramesCounted = 0;
		PrimitivesCounted = 0;
		StartTime = now;
	}
}

} // end namespace video
} // end namespace irr
