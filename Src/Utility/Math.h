#pragma once

#include <irrlicht/irrTypes.h>

//! The game's random numbers: one 48-bit linear congruential generator shared by the whole
//! process. Nothing seeds it, so every run draws the same sequence.
class Math
{
public:
	//! Advances the generator and returns its next bits-bit value (callers pass 32).
	static int NextRandom(int bits);

	//! A non-negative draw: the absolute value of NextRandom(32). The one draw without an
	//! absolute value in 32 bits, -2147483648, gives 2147483647.
	static int Rand();
	//! An integer from 0 to a inclusive (a may be negative: then from a to 0).
	static int Rand(int a);
	//! An integer from a to b inclusive, in either order; the third argument is not used.
	//! Equal bounds return a without drawing.
	static int Rand(int a, int b, int unused);

	//! The generator state; only its low 48 bits are used.
	static irr::u64 m_randomSeed;

	//! Where draws come from instead of the generator while set (tests script the numbers an
	//! actor sees): NextRandom answers source(context).
	typedef int (*DrawSource)(void* context);
	static void SetDrawSource(DrawSource source, void* context);

private:
	static DrawSource ms_drawSource;
	static void* ms_drawContext;
};
