#include "Math.h"

#include <climits>

irr::u64 Math::m_randomSeed = 0;
Math::DrawSource Math::ms_drawSource = nullptr;
void* Math::ms_drawContext = nullptr;

void Math::SetDrawSource(DrawSource source, void* context)
{
	ms_drawSource = source;
	ms_drawContext = context;
}

namespace
{
const irr::u64 kMultiplier = 0x5DEECE66Dull;
const irr::u64 kIncrement = 0xBull;
const irr::u64 kMask48 = (1ull << 48) - 1;
} // namespace

int Math::NextRandom(int bits)
{
	if (ms_drawSource)
		return ms_drawSource(ms_drawContext);
	m_randomSeed = (m_randomSeed * kMultiplier + kIncrement) & kMask48;
	return static_cast<int>(static_cast<irr::u32>(m_randomSeed >> (48 - bits)));
}

int Math::Rand()
{
	const int r = NextRandom(32);
	if (r == INT_MIN)
		return INT_MAX;
	return r < 0 ? -r : r;
}

int Math::Rand(int a)
{
	return Rand(0, a, 0);
}

int Math::Rand(int a, int b, int)
{
	if (a == b)
		return a;
	const int low = a < b ? a : b;
	const int high = a < b ? b : a;
	// The span is counted in unsigned arithmetic: the full range 0x100000000 wraps to 0, which
	// cannot be a modulus, so it takes the draw as it is.
	const irr::u32 span = static_cast<irr::u32>(high) - static_cast<irr::u32>(low) + 1u;
	const irr::u32 draw = static_cast<irr::u32>(NextRandom(32));
	const irr::u32 offset = span ? draw % span : draw;
	return static_cast<int>(static_cast<irr::u32>(low) + offset);
}
