#pragma once

#include "IDummyTransformationSceneNode.h"

namespace irr
{
namespace scene
{

//! A node whose relative transformation is a matrix set directly. The node's position, rotation
//! and scale fields are not used; its absolute matrix is recomputed at every update, so the
//! matrix may be changed at any time through getRelativeTransformationMatrix().
class CDummyTransformationSceneNode : public IDummyTransformationSceneNode
{
public:
	explicit CDummyTransformationSceneNode(s32 id = -1);

	void render(void*) override {}
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_DUMMY_TRANSFORMATION; }
	core::matrix4& getRelativeTransformationMatrix() override { return Matrix; }
	const core::matrix4& getRelativeTransformation() const override { return Matrix; }
	//! Replaces the matrix.
	void setRelativeTransformation(const core::matrix4& matrix) override { Matrix = matrix; }
	ISceneNode* clone() override;

	//! The node's attributes, then the matrix "RelativeTransformationMatrix".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	core::matrix4 Matrix;
	core::aabbox3d<f32> Box;
};

} // end namespace scene
} // end namespace irr
