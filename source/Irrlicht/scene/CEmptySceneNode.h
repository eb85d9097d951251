#pragma once

#include "ISceneNode.h"

namespace irr
{
namespace scene
{

//! A node that draws nothing: a handle to group and move its children.
class CEmptySceneNode : public ISceneNode
{
public:
	explicit CEmptySceneNode(s32 id = -1);

	void render(void*) override {}
	//! The point (0, 0, 0).
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }
	ISceneNode* clone() override;

private:
	core::aabbox3d<f32> Box;
};

} // end namespace scene
} // end namespace irr
