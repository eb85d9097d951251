/*
 * Places a node on a circle as a function of elapsed time alone. The constructor and
 * deserializeAttributes both end in init(), which turns the normal into two perpendicular unit
 * axes, and animateNode weights those axes with cosine and sine. The axes are cached, so code that
 * changes Direction must run init() again.
 */
#include "CSceneNodeAnimatorFlyCircle.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "irrAlloc.h"

#include <cmath>

namespace irr
{
namespace scene
{

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 startTimeMs, const core::vector3df& center, f32 radius,
	f32 speed, const core::vector3df& direction)
	: Center(center), Direction(direction), Radius(radius), Speed(speed), StartTime(startTimeMs)
{
	setDebugName("CSceneNodeAnimatorFlyCircle");
	init();
}

void CSceneNodeAnimatorFlyCircle::init()
{
	if (Direction.getLengthSQ() == 0.0f)
		Direction.set(0.0f, 1.0f, 0.0f);
	Direction.normalize();
	// Any vector not along the normal gives the first axis of the plane.
	const core::vector3df helper = Direction.Y != 0.0f ? core::vector3df(1, 0, 0) : core::vector3df(0, 1, 0);
	// For the normal (0, 1, 0) the helper is (1, 0, 0), which gives AxisV (0, 0, 1) and AxisU (-1,
	// 0, 0), so the node starts at Center minus Radius along X.
	AxisV = helper.crossProduct(Direction).normalize();
	AxisU = AxisV.crossProduct(Direction).normalize();
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	// Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past
	// zero.
	const f32 angle = static_cast<f32>(timeMs - StartTime) * Speed;
	node->setPosition(Center + (AxisU * std::cos(angle) + AxisV * std::sin(angle)) * Radius);
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Center", Center);
	out->addFloat("Radius", Radius);
	out->addFloat("Speed", Speed);
	out->addVector3d("Direction", Direction);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Center = in->getAttributeAsVector3d("Center");
	Radius = in->getAttributeAsFloat("Radius");
	Speed = in->getAttributeAsFloat("Speed");
	Direction = in->getAttributeAsVector3d("Direction");
	init();
}

} // end namespace scene
} // end namespace irr
