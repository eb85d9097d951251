#pragma once

#include <irrlicht/vector3d.h>

#include "ISceneNodeAnimator.h"

namespace irr
{
namespace scene
{

//! Moves its node along a straight line from a start to an end point in a given time, once
//! (then it stays at the end) or again and again.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop, u32 startTimeMs);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

	//! "Start", "End", "TimeForWay" and "Loop".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	core::vector3df Start;
	core::vector3df End;
	u32 TimeForWay;
	bool Loop;
	u32 StartTime;
};

} // end namespace scene
} // end namespace irr
