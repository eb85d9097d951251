#pragma once

#include "CCameraSceneNode.h"

namespace irr
{
namespace scene
{

//! A camera that looks at another node: each time it is drawn it takes the tracked node's world
//! position as its look-at point, so its view follows the node one frame late.
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
	//! A camera at position looking at (0, 0, 100) until the first draw; it holds target
	//! (grabbed, may be null) until it goes.
	CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, ISceneNode* target);
	~CCameraTargetTrackerSceneNode() override;

	//! Takes the tracked node's position as look-at point, then sets the driver's transforms.
	void render(void* renderData) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_TARGET_TRACKER; }
	const ISceneNode* getTargetNode() const override { return TargetNode; }
	ISceneNode* getTargetNode() override { return TargetNode; }

private:
	ISceneNode* TargetNode;
};

} // end namespace scene
} // end namespace irr
