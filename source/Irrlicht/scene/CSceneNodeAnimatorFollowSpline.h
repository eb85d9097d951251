#pragma once

#include <irrlicht/irrArray.h>
#include <irrlicht/vector3d.h>

#include "ISceneNodeAnimator.h"

namespace irr
{
namespace scene
{

//! Moves its node along a closed smooth curve through a list of points: speed points per second,
//! tightness scales the tangents (0.5 gives the usual rounded curve).
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFollowSpline(u32 startTimeMs, const core::array<core::vector3df>& points, f32 speed = 1.0f,
		f32 tightness = 0.5f);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }

	//! "Speed", "Tightness", then "Point1", "Point2" ...
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back; the points run until the first number that is missing.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	const core::array<core::vector3df>& getPoints() const { return Points; }

private:
	core::array<core::vector3df> Points;
	f32 Speed;
	f32 Tightness;
	u32 StartTime;
};

} // end namespace scene
} // end namespace irr
