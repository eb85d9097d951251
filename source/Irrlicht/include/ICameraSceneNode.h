#pragma once

#include "IEventReceiver.h"
#include "ISceneNode.h"
#include "SViewFrustum.h"

namespace irr
{
namespace scene
{

//! A camera: look-at point, up vector and projection settings, from which it builds the view and
//! projection matrices and the view frustum. The scene manager's active camera registers in the
//! camera pass and sets the driver's view and projection when drawn; the manager culls against
//! its frustum.
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
	ICameraSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
		: ISceneNode(id, position, rotation, scale), IsOrthogonal(false)
	{
	}

	//! Replaces the projection; isOrthogonal tells whether it is orthographic.
	virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) = 0;
	virtual const core::matrix4& getProjectionMatrix() const = 0;
	virtual const core::matrix4& getViewMatrix() const = 0;
	//! Offers an input event to the camera's animators.
	bool OnEvent(const SEvent& event) override = 0;
	//! The look-at point in world space; it takes effect at the next registration.
	virtual void setTarget(const core::vector3df& pos) = 0;
	virtual const core::vector3df& getTarget() const = 0;
	//! The node the camera follows; null for a plain camera.
	virtual const ISceneNode* getTargetNode() const { return 0; }
	virtual ISceneNode* getTargetNode() { return 0; }
	virtual void setUpVector(const core::vector3df& pos) = 0;
	virtual const core::vector3df& getUpVector() const = 0;
	virtual f32 getNearValue() const = 0;
	virtual f32 getFarValue() const = 0;
	//! Width over height.
	virtual f32 getAspectRatio() const = 0;
	//! Vertical field of view in radians (half the view height for an orthographic camera).
	virtual f32 getFOV() const = 0;
	virtual void setNearValue(f32 zn) = 0;
	virtual void setFarValue(f32 zf) = 0;
	virtual void setAspectRatio(f32 aspect) = 0;
	virtual void setFOV(f32 fovy) = 0;
	virtual const SViewFrustum* getViewFrustum() const = 0;
	//! Whether input events reach the animators.
	virtual void setInputReceiverEnabled(bool enabled) = 0;
	virtual bool isInputReceiverEnabled() const = 0;
	virtual bool isOrthogonal() const { return IsOrthogonal; }
	//! Half the view height of an orthographic camera (stored as the field of view).
	virtual void setMAG(f32 mag) = 0;
	//! Rebuilds the projection from the settings and the driver's 3D orientation.
	virtual void recalculateProjectionMatrix() = 0;

protected:
	bool IsOrthogonal;
};

} // end namespace scene
} // end namespace irr
