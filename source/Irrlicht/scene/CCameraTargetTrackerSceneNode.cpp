#include "CCameraTargetTrackerSceneNode.h"

namespace irr
{
namespace scene
{

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
	ISceneNode* target)
	: CCameraSceneNode(id, position, core::vector3df(0, 0, 100)), TargetNode(target)
{
	setDebugName("CCameraTargetTrackerSceneNode");
	if (TargetNode)
		TargetNode->grab();
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
	if (TargetNode)
		TargetNode->drop();
	TargetNode = 0;
}

void CCameraTargetTrackerSceneNode::render(void* renderData)
{
	if (TargetNode)
	{
		Target = TargetNode->getAbsolutePosition();
		updateAbsolutePosition(false);
		// Kept in the field without marking it changed: the view comes from position, target
		// and up vector, and the relative matrix picks this up only at its next full rebuild.
		RelativeRotation = QuaternionFromEulerRadians(Target - getAbsolutePosition());
	}
	CCameraSceneNode::render(renderData);
}

} // end namespace scene
} // end namespace irr
