/*
 * Maps a push direction onto eight unit vectors 45 degrees apart, keeping to those whose bits are
 * set in a mask.
 */
#include "ShapeProperties.h"

#include <cmath>

namespace
{
const float kDiagonal = 0.7071068f;
const irr::core::vector2d<float> kDirections[SHAPE_DIR_COUNT] = {
	{1.0f, 0.0f}, {kDiagonal, kDiagonal}, {0.0f, 1.0f}, {-kDiagonal, kDiagonal},
	{-1.0f, 0.0f}, {-kDiagonal, -kDiagonal}, {0.0f, -1.0f}, {kDiagonal, -kDiagonal}};
} // namespace

irr::core::vector2d<float> ShapeProperties::GetDirUnitVectorIndex(int i)
{
	return kDirections[(i < 0 || i >= SHAPE_DIR_COUNT) ? 0 : i];
}

irr::core::vector2d<float> ShapeProperties::GetAdjustedDir(irr::core::vector2d<float> dir, int mask)
{
	// The 22.5-degree sector of dir, counted from +x towards +y (tan^2 of 22.5 and 67.5 degrees).
	const double xx = static_cast<double>(dir.X) * dir.X;
	const double yy = static_cast<double>(dir.Y) * dir.Y;
	int h;
	if (yy < 0.171572875 * xx)
		h = 0;
	else if (xx > yy)
		h = 1;
	else if (yy < 5.828427125 * xx)
		h = 2;
	else
		h = 3;
	// Mirrors the first quadrant's sector into the others: (0.5, -1) has h 2, which becomes 13.
	if (dir.X < 0)
		h = 7 - h;
	if (dir.Y < 0)
		h = 15 - h;

	const int p = ((h + 1) / 2) % 8;
	const bool odd = (h & 1) != 0;
	// Nearest direction first, then the neighbour on dir's side, the other neighbour, and two
	// steps away on dir's side. Sector 13 gives 7, 6, 0, 5, so mask 64 yields 6, straight up.
	const int candidates[4] = {p, (p + (odd ? 7 : 1)) % 8, (p + (odd ? 1 : 7)) % 8, (p + (odd ? 6 : 2)) % 8};
	for (int c : candidates)
	{
		if (!(mask & (1 << c)))
			continue;
		if (c == p && (mask & (1 << candidates[1])))
		{
			const double len = std::sqrt(xx + yy);
			if (len > 0.0)
				return irr::core::vector2d<float>(static_cast<float>(dir.X / len), static_cast<float>(dir.Y / len));
		}
		return kDirections[c];
	}
	return irr::core::vector2d<float>(0.0f, 0.0f);
}
