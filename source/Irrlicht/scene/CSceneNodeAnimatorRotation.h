#pragma once

#include <irrlicht/quaternion.h>

#include "ISceneNodeAnimator.h"

namespace irr
{
namespace scene
{

//! Turns its node continuously: the node's rotation is combined with the increment once for every
//! 10 milliseconds of animation time since the animator's last step.
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
	//! An animator whose first step counts from startTimeMs; increment is the rotation per 10 ms.
	CSceneNodeAnimatorRotation(u32 startTimeMs, const core::quaternion& increment);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! Writes the increment as the quaternion "Rotation".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads the increment from the quaternion "Rotation"; the start time stays.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	//! A copy with the same increment and start time, without timeline controller.
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }

	const core::quaternion& getIncrement() const { return Rotation; }
	u32 getStartTime() const { return StartTime; }

private:
	core::quaternion Rotation;
	u32 StartTime;
};

} // end namespace scene
} // end namespace irr
