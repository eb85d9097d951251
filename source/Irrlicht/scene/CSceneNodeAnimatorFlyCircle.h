#pragma once

#include <irrlicht/vector3d.h>

#include "ISceneNodeAnimator.h"

namespace irr
{
namespace scene
{

//! Moves its node around a circle: centre, radius, the circle's normal (direction), and speed in
//! radians per millisecond from the start time.
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFlyCircle(u32 startTimeMs, const core::vector3df& center, f32 radius, f32 speed,
		const core::vector3df& direction);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }

	//! "Center", "Radius", "Speed" and "Direction".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back; a zero direction becomes (0, 1, 0).
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	//! The two unit axes of the circle's plane.
	void init();

	core::vector3df Center;
	core::vector3df Direction;
	core::vector3df AxisU;
	core::vector3df AxisV;
	f32 Radius;
	f32 Speed;
	u32 StartTime;
};

} // end namespace scene
} // end namespace irr
