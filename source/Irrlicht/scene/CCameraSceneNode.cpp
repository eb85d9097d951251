/*
 * Turns the camera's fields into projection and view matrices held in ViewArea, which render hands
 * to the driver. The projection is rebuilt as soon as one of its inputs is set, while position,
 * target and up vector take effect only in OnRegisterSceneNode. That call must therefore come
 * before render in a frame, or the driver gets the previous view.
 */
#include "CCameraSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const f32 DefaultFovy = core::PI / 2.5f;
const f32 DefaultAspect = 4.0f / 3.0f;

// The view matrix looking from position to target with the up vector up (left-handed).
void buildLookAt(core::matrix4& m, const core::vector3df& position, const core::vector3df& target,
	const core::vector3df& up)
{
	core::vector3df z = target - position;
	z.normalize();
	core::vector3df x = up.crossProduct(z);
	x.normalize();
	// z and x are at right angles with length 1, so y needs no normalising. From position (0, 0,
	// -10) to the origin with up (0, 1, 0), the axes are those of the world and m[14] is 10: the
	// origin lies 10 ahead of the camera.
	const core::vector3df y = z.crossProduct(x);

	m[0] = x.X;
	m[1] = y.X;
	m[2] = z.X;
	m[3] = 0.0f;
	m[4] = x.Y;
	m[5] = y.Y;
	m[6] = z.Y;
	m[7] = 0.0f;
	m[8] = x.Z;
	m[9] = y.Z;
	m[10] = z.Z;
	m[11] = 0.0f;
	m[12] = -x.dotProduct(position);
	m[13] = -y.dotProduct(position);
	m[14] = -z.dotProduct(position);
	m[15] = 1.0f;
}

// A vector normalised unless its length is 0.
core::vector3df normalised(core::vector3df v)
{
	if (v.getLengthSQ() != 0.0f)
		v.normalize();
	return v;
}
} // namespace

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
	: ICameraSceneNode(id, position), Target(lookat), UpVector(0.0f, 1.0f, 0.0f), Fovy(DefaultFovy),
	  Aspect(DefaultAspect), ZNear(1.0f), ZFar(3000.0f), InputReceiverEnabled(true)
{
	setDebugName("CCameraSceneNode");
	recalculateProjectionMatrix();
}

// A given matrix stays only until the next recalculateProjectionMatrix, which a setter such as
// setFOV or a change of manager triggers; that call builds its own matrix from the fields.
void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
	IsOrthogonal = isOrthogonal;
	ViewArea.getTransform(SViewFrustum::ETS_PROJECTION) = projection;
	ViewArea.setTransformState(SViewFrustum::ETS_PROJECTION);
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
	return ViewArea.getTransform(SViewFrustum::ETS_PROJECTION);
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const
{
	return ViewArea.getTransform(SViewFrustum::ETS_VIEW);
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
	if (!InputReceiverEnabled)
		return false;
	for (ISceneNodeAnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it)
		if ((*it)->isEventReceiverEnabled() && (*it)->OnEvent(event))
			return true;
	return false;
}

void CCameraSceneNode::setNearValue(f32 zn)
{
	ZNear = zn;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
	ZFar = zf;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
	Aspect = aspect;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
	Fovy = fovy;
	recalculateProjectionMatrix();
}

// Writes the same field as setFOV, so the later of the two calls wins; the value is a half height
// in an orthographic view and an angle in radians otherwise.
void CCameraSceneNode::setMAG(f32 mag)
{
	Fovy = mag;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
	core::matrix4& m = ViewArea.getTransform(SViewFrustum::ETS_PROJECTION);
	m = 0.0f;
	if (isOrthogonal())
	{
		// Fovy is half the view height here.
		m[0] = 1.0f / (Fovy * Aspect);
		m[5] = 1.0f / Fovy;
		m[10] = 1.0f / (ZFar - ZNear);
		m[14] = ZNear / (ZNear - ZFar);
		m[15] = 1.0f;
	}
	else
	{
		const f64 h = 1.0 / std::tan(Fovy / 2.0);
		m[0] = static_cast<f32>(h / Aspect);
		m[5] = static_cast<f32>(h);
		m[10] = ZFar / (ZFar - ZNear);
		// Puts view depth into w for the perspective divide. With near 1 and far 3000, z = 1 gives
		// 3000/2999 - 3000/2999 = 0, and z = 3000 gives 3000 with w 3000, so depth 1.
		m[11] = 1.0f;
		m[14] = -ZNear * ZFar / (ZFar - ZNear);
	}

	if (SceneManager)
		if (video::IVideoDriver* driver = SceneManager->getVideoDriver())
			driver->Orientation3DProjectionTransform(m.pointer(), driver->getOrientation3D());

	ViewArea.setTransformState(SViewFrustum::ETS_PROJECTION);
}

void CCameraSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;

	const core::vector3df pos = getAbsolutePosition();
	const core::vector3df t = normalised(Target - pos);
	// A local copy, so the tilt below leaves UpVector alone. From (0, 10, 0) to the origin with up
	// (0, 1, 0), the dot product is -1, up becomes (0.5, 1, 0) and the sideways axis comes out as
	// (0, 0, -1).
	core::vector3df up = normalised(UpVector);
	// Looking along the up vector leaves no sideways axis: tilt the up vector a little.
	if (core::equals(std::fabs(t.dotProduct(up)), 1.0f, 0.000001f))
		up.X += 0.5f;

	core::matrix4& view = ViewArea.getTransform(SViewFrustum::ETS_VIEW);
	buildLookAt(view, pos, Target, up);

	// Registration needs the manager; a camera walked outside a manager's graph only updates its
	// view.
	if (SceneManager)
		if (video::IVideoDriver* driver = SceneManager->getVideoDriver())
			driver->Orientation3DViewTransform(view.pointer(), driver->getOrientation3D());

	ViewArea.setTransformState(SViewFrustum::ETS_VIEW);
	// Needs the new view set first, since the frustum is taken from the combined matrix. Visible
	// cameras that are not active get this too; only the registration below is kept for the active
	// one.
	recalculateViewArea();

	if (SceneManager && SceneManager->getActiveCamera() == this)
		SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_CAMERA, 0, SCENE_NODE_OWN_LAYER);

	ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;
	driver->setTransform(video::ETS_PROJECTION, ViewArea.getTransform(SViewFrustum::ETS_PROJECTION));
	driver->setTransform(video::ETS_VIEW, ViewArea.getTransform(SViewFrustum::ETS_VIEW));
}

void CCameraSceneNode::recalculateViewArea()
{
	ViewArea.cameraPosition = getAbsolutePosition();
	ViewArea.setFrom(ViewArea.getTransform(SViewFrustum::ETS_VIEW_PROJECTION));
}

f32 CCameraSceneNode::aspectFromDriver() const
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return DefaultAspect;
	// A target 800 wide and 480 high gives about 1.67; a height of 0 falls back to 4/3 instead of
	// dividing by zero.
	const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
	if (size.Height == 0)
		return DefaultAspect;
	return static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
}

void CCameraSceneNode::onChangedSceneManager()
{
	// Replaces a ratio set earlier with setAspectRatio.
	Aspect = aspectFromDriver();
	recalculateProjectionMatrix();
	recalculateViewArea();
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addVector3d("Target", Target);
	out->addVector3d("UpVector", UpVector);
	out->addFloat("Fovy", Fovy);
	out->addFloat("Aspect", Aspect);
	out->addFloat("ZNear", ZNear);
	out->addFloat("ZFar", ZFar);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ISceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	// The fields are set directly rather than through the setters, so the projection is rebuilt
	// once, after the last value is in.
	Target = in->getAttributeAsVector3d("Target");
	UpVector = in->getAttributeAsVector3d("UpVector");
	Fovy = in->getAttributeAsFloat("Fovy");
	Aspect = aspectFromDriver();
	ZNear = in->getAttributeAsFloat("ZNear");
	ZFar = in->getAttributeAsFloat("ZFar");
	recalculateProjectionMatrix();
	recalculateViewArea();
}

} // end namespace scene
} // end namespace irr
