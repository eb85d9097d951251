#pragma once

#include "ISceneNode.h"

namespace irr
{
namespace scene
{

//! A node that only carries a transformation matrix for its children, set directly instead of
//! through position, rotation and scale.
class IDummyTransformationSceneNode : public ISceneNode
{
public:
	IDummyTransformationSceneNode(s32 id = -1) : ISceneNode(id) {}

	//! The matrix itself; changes take effect at the next update of the absolute positions.
	virtual core::matrix4& getRelativeTransformationMatrix() = 0;
};

} // end namespace scene
} // end namespace irr
