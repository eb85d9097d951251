#pragma once

// The hit tests of the hero's weapons (CWeaponInfo::CheckAttackedWhip and CheckAttackedShoot live
// in HeroShots.cpp): the whip's attack box against a target's box, and the oriented rectangle
// of a gun or plasma round against the four edges of a target's box.

#include <irrlicht/vector2d.h>

//! A segment from (start x, start y) to (end x, end y).
template <class T>
struct MyLine2d
{
	T startX, startY, endX, endY;

	MyLine2d() : startX(0), startY(0), endX(0), endY(0) {}
	MyLine2d(T sx, T sy, T ex, T ey) : startX(sx), startY(sy), endX(ex), endY(ey) {}

	//! Intersects the two segments' lines (a vertical segment counts as slope 1e15) and writes the
	//! point to `out` before testing; true when it lies on both segments, within 0.000001.
	bool intersectWith(const MyLine2d<T>& other, irr::core::vector2d<T>& out) const
	{
		const T m1 = endX - startX == 0 ? T(1e15) : (endY - startY) / (endX - startX);
		const T m2 = other.endX - other.startX == 0 ? T(1e15) : (other.endY - other.startY) / (other.endX - other.startX);
		const T b1 = startY - m1 * startX;
		const T b2 = other.startY - m2 * other.startX;
		const T x = -(b1 - b2) / (m1 - m2);
		const T y = m1 * x + b1;
		out.set(x, y);
		const T eps = T(-0.000001);
		return (startX - x) * (x - endX) >= eps && (startY - y) * (y - endY) >= eps &&
			(other.startX - x) * (x - other.endX) >= eps && (other.startY - y) * (y - other.endY) >= eps;
	}
};

//! Side codes of a round's hit.
enum SHOT_SIDE
{
	SHOT_MISS = 0,
	SHOT_LEFT = 1,
	SHOT_RIGHT = 2,
	SHOT_TOP = 3,
	SHOT_BOTTOM = 4
};
