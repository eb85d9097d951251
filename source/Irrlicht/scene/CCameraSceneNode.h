#pragma once

#include "ICameraSceneNode.h"

namespace irr
{
namespace scene
{

//! The engine's camera. The view comes from its position, look-at point and up vector, the
//! projection from field of view (or half view height when orthographic), aspect ratio and the
//! near and far values; both are turned by the driver's 3D orientation, since the screen may be
//! held either way.
class CCameraSceneNode : public ICameraSceneNode
{
public:
	//! A detached camera at position looking at lookat; it takes its aspect ratio from the driver
	//! when it is attached under a manager.
	CCameraSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100));

	void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) override;
	const core::matrix4& getProjectionMatrix() const override;
	const core::matrix4& getViewMatrix() const override;
	//! Offers the event to the animators that take input, in order; false with input disabled.
	bool OnEvent(const SEvent& event) override;
	void setTarget(const core::vector3df& pos) override { Target = pos; }
	const core::vector3df& getTarget() const override { return Target; }
	void setUpVector(const core::vector3df& pos) override { UpVector = pos; }
	const core::vector3df& getUpVector() const override { return UpVector; }
	f32 getNearValue() const override { return ZNear; }
	f32 getFarValue() const override { return ZFar; }
	f32 getAspectRatio() const override { return Aspect; }
	f32 getFOV() const override { return Fovy; }
	void setNearValue(f32 zn) override;
	void setFarValue(f32 zf) override;
	void setAspectRatio(f32 aspect) override;
	void setFOV(f32 fovy) override;
	const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
	void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
	bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }
	void setMAG(f32 mag) override;
	void recalculateProjectionMatrix() override;

	//! Builds the view and the frustum and, as the active camera, registers in the camera pass.
	void OnRegisterSceneNode() override;
	//! Sets the driver's projection and view.
	void render(void* renderData) override;
	//! The box around the view frustum.
	const core::aabbox3d<f32>& getBoundingBox() const override { return ViewArea.getBoundingBox(); }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }
	//! Takes the aspect ratio from the new manager's driver and rebuilds projection and frustum.
	void onChangedSceneManager() override;

	//! The node's attributes, then Target, UpVector, Fovy, Aspect, ZNear and ZFar.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back; the aspect ratio comes from the driver, not from the attribute.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Rebuilds the frustum planes and box from the view-projection matrix.
	void recalculateViewArea();

protected:
	//! The driver's render target width over height; 4/3 without manager or driver.
	f32 aspectFromDriver() const;

	core::vector3df Target;
	core::vector3df UpVector;
	f32 Fovy;
	f32 Aspect;
	f32 ZNear;
	f32 ZFar;
	SViewFrustum ViewArea;
	bool InputReceiverEnabled;
};

} // end namespace scene
} // end namespace irr
