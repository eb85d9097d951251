#include "CDummyTransformationSceneNode.h"

#include "IAttributes.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CDummyTransformationSceneNode::CDummyTransformationSceneNode(s32 id)
	: IDummyTransformationSceneNode(id), Box(-1, -1, -1, 1, 1, 1)
{
	setDebugName("CDummyTransformationSceneNode");
	setAutomaticCulling(EAC_OFF);
	// The matrix can change through its reference at any time, so the node counts as moved at
	// every update: the base clears this bit only when it rebuilds its own relative matrix, which
	// this node never asks for.
	StateFlags |= ESNSF_POSITION_CHANGED;
}

ISceneNode* CDummyTransformationSceneNode::clone()
{
	CDummyTransformationSceneNode* copy = new (EMH_DEFAULT) CDummyTransformationSceneNode(ID);
	copy->cloneMembers(this);
	copy->Matrix = Matrix;
	return copy;
}

void CDummyTransformationSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (out)
		out->addMatrix("RelativeTransformationMatrix", Matrix);
}

void CDummyTransformationSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Matrix = in->getAttributeAsMatrix("RelativeTransformationMatrix");
	ISceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace irr
