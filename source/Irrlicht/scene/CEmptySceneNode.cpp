/*
 * Constructs and copies a grouping node; its box is a single point that says nothing about its
 * children, so culling is off.
 */
#include "CEmptySceneNode.h"

#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CEmptySceneNode::CEmptySceneNode(s32 id) : ISceneNode(id), Box(0, 0, 0, 0, 0, 0)
{
	setDebugName("CEmptySceneNode");
	setAutomaticCulling(EAC_OFF);
}

ISceneNode* CEmptySceneNode::clone()
{
	CEmptySceneNode* copy = new (EMH_DEFAULT) CEmptySceneNode(ID);
	copy->cloneMembers(this);
	return copy;
}

} // end namespace scene
} // end namespace irr
