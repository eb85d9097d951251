/*
 * Moves a node along a closed curve through a ring of points. The elapsed time becomes a number of
 * points passed, whose whole part picks the segment and whose fraction gives the place within it.
 * Neighbouring segments use the same tangent at the point they share, so the direction does not
 * jump there.
 */
#include "CSceneNodeAnimatorFollowSpline.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "irrAlloc.h"

#include <cmath>

namespace irr
{
namespace scene
{

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTimeMs,
	const core::array<core::vector3df>& points, f32 speed, f32 tightness)
	: Points(points), Speed(speed), Tightness(tightness), StartTime(startTimeMs)
{
	setDebugName("CSceneNodeAnimatorFollowSpline");
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
	const u32 count = Points.size();
	if (!node || count == 0)
		return;
	if (count == 1)
	{
		node->setPosition(Points[0]);
		return;
	}

	// Position along the curve in points passed; the curve closes on itself.
	const f64 travelled = static_cast<f64>(timeMs - StartTime) * Speed * 0.001;
	if (!std::isfinite(travelled))
		return;
	// Floor, not truncation, keeps u from going negative at negative speeds: -0.25 points gives
	// whole -1 and u 0.75.
	const f64 whole = std::floor(travelled);
	const f32 u = static_cast<f32>(travelled - whole);
	// Reduced before the cast so that a huge distance still fits an s64; the result may be
	// negative, which point() wraps.
	const s64 segment = static_cast<s64>(std::fmod(whole, static_cast<f64>(count)));
	// With 4 points, index -1 becomes (-1 + 4) % 4 = 3.
	auto point = [&](s64 i) -> const core::vector3df& { return Points[static_cast<u32>(((i % count) + count) % count)]; };

	// With two points p0 equals p2 and p3 equals p1, so both tangents vanish and the node goes
	// back and forth on a straight line.
	const core::vector3df& p0 = point(segment - 1);
	const core::vector3df& p1 = point(segment);
	const core::vector3df& p2 = point(segment + 1);
	const core::vector3df& p3 = point(segment + 2);

	// Cubic Hermite blend between p1 and p2 with tangents from the neighbours.
	const f32 u2 = u * u;
	const f32 u3 = u2 * u;
	// At u = 0 only h1 is 1 and at u = 1 only h2 is, so the curve meets the points; halfway the
	// weights are 0.5, 0.5, 0.125 and -0.125.
	const f32 h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
	const f32 h2 = -2.0f * u3 + 3.0f * u2;
	const f32 h3 = u3 - 2.0f * u2 + u;
	const f32 h4 = u3 - u2;
	const core::vector3df t1 = (p2 - p0) * Tightness;
	const core::vector3df t2 = (p3 - p1) * Tightness;
	node->setPosition(p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4);
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("Speed", Speed);
	out->addFloat("Tightness", Tightness);
	for (u32 i = 0; i < Points.size(); ++i)
	{
		core::stringc name = "Point";
		name += static_cast<s32>(i + 1);
		out->addVector3d(name.c_str(), Points[i]);
	}
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Speed = in->getAttributeAsFloat("Speed");
	Tightness = in->getAttributeAsFloat("Tightness");
	Points.clear();
	for (u32 i = 1; i <= in->getAttributeCount(); ++i)
	{
		core::stringc name = "Point";
		name += static_cast<s32>(i);
		if (!in->existsAttribute(name.c_str()))
			break;
		Points.push_back(in->getAttributeAsVector3d(name.c_str()));
	}
}

} // end namespace scene
} // end namespace irr
