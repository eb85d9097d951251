#pragma once

#include <irrlicht/irrTypes.h>

#include "os.h"

namespace irr
{
namespace scene
{

//! A particle's own variation for an affector allowing up to variation percent: a random value
//! in [0, variation) in steps of 0.01, drawn from the engine's shared generator; 0 when the
//! variation is below 0.01.
inline f32 drawParticleVariation(f32 variation)
{
	if (!(variation > 0.0f))
		return 0.0f;
	// The generator never reaches 2^31 - 1, so larger steps counts change nothing.
	const f32 steps = variation * 100.0f;
	const u32 n = steps >= 2147483647.0f ? 2147483647u : static_cast<u32>(steps);
	if (n == 0)
		return 0.0f;
	return static_cast<f32>(static_cast<u32>(os::Randomizer::rand()) % n) / 100.0f;
}

//! A float cut to a whole number of milliseconds, held to the clock's range.
inline u32 toMilliseconds(f32 value)
{
	if (!(value > 0.0f))
		return 0;
	if (value >= 4294967040.0f)
		return 0xFFFFFF00u;
	return static_cast<u32>(value);
}

} // end namespace scene
} // end namespace irr
