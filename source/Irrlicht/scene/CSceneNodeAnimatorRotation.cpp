#include "CSceneNodeAnimatorRotation.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "irrAlloc.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
struct SQuat
{
	f64 X, Y, Z, W;
};

// Hamilton product a * b: the rotation b followed by the rotation a.
SQuat multiply(const SQuat& a, const SQuat& b)
{
	return {a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y, a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
		a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W, a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z};
}

// The rotation of q repeated steps times (fractions included): the same axis, steps times the
// angle. A quaternion that is no rotation (zero vector part) gives the identity.
SQuat power(const core::quaternion& q, f64 steps)
{
	const f64 vlen = std::sqrt(f64(q.X) * q.X + f64(q.Y) * q.Y + f64(q.Z) * q.Z);
	if (vlen == 0.0)
		return {0.0, 0.0, 0.0, 1.0};
	const f64 halfAngle = std::atan2(vlen, f64(q.W)) * steps;
	const f64 s = std::sin(halfAngle) / vlen;
	return {q.X * s, q.Y * s, q.Z * s, std::cos(halfAngle)};
}
} // namespace

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 startTimeMs, const core::quaternion& increment)
	: Rotation(increment), StartTime(startTimeMs)
{
	setDebugName("CSceneNodeAnimatorRotation");
}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || timeMs == StartTime)
		return;

	// Elapsed steps of 10 ms; an earlier clock value wraps around, as unsigned time does.
	const f32 steps = static_cast<f32>(timeMs - StartTime) / 10.0f;
	StartTime = timeMs;

	if (Rotation.X == 0.0f && Rotation.Y == 0.0f && Rotation.Z == 0.0f)
		return;

	// The node's rotation stays a rotation: the increment is composed with it (not added to its
	// components) and the result normalised, so the node never grows in scale however long it
	// turns.
	const core::quaternion& current = node->getRotation();
	SQuat q = {current.X, current.Y, current.Z, current.W};
	const f64 len = std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W);
	if (len == 0.0 || !std::isfinite(len))
		q = {0.0, 0.0, 0.0, 1.0};

	SQuat r = multiply(power(Rotation, steps), q);
	const f64 rlen = std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z + r.W * r.W);
	node->setRotation(core::quaternion(static_cast<f32>(r.X / rlen), static_cast<f32>(r.Y / rlen),
		static_cast<f32>(r.Z / rlen), static_cast<f32>(r.W / rlen)));
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (out)
		out->addQuaternion("Rotation", Rotation);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (in)
		Rotation = in->getAttributeAsQuaternion("Rotation");
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorRotation(StartTime, Rotation);
}

} // end namespace scene
} // end namespace irr
