/*
 * Moves a node linearly between two points, working the position out afresh from the elapsed time
 * on each call, so skipped frames add no error. The cases that end at End are settled first, which
 * leaves a nonzero TimeForWay for the modulo and the division.
 */
#include "CSceneNodeAnimatorFlyStraight.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint,
	const core::vector3df& endPoint, u32 timeForWay, bool loop, u32 startTimeMs)
	: Start(startPoint), End(endPoint), TimeForWay(timeForWay), Loop(loop), StartTime(startTimeMs)
{
	setDebugName("CSceneNodeAnimatorFlyStraight");
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 elapsed = timeMs - StartTime;
	// A way of no time is over at once.
	if (TimeForWay == 0 || (!Loop && elapsed >= TimeForWay))
	{
		node->setPosition(End);
		return;
	}
	// With a way of 1000 ms and 2250 ms elapsed the share is 0.25. At exactly 1000 ms a loop is
	// back at 0, so the node jumps to Start.
	const f32 share = static_cast<f32>(elapsed % TimeForWay) / static_cast<f32>(TimeForWay);
	node->setPosition(Start + (End - Start) * share);
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Start", Start);
	out->addVector3d("End", End);
	out->addInt("TimeForWay", static_cast<s32>(TimeForWay));
	out->addBool("Loop", Loop);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Start = in->getAttributeAsVector3d("Start");
	End = in->getAttributeAsVector3d("End");
	// A bare cast would turn -1 into 4294967295 ms; raised to 0 it counts as a finished way.
	TimeForWay = static_cast<u32>(core::max_(in->getAttributeAsInt("TimeForWay"), 0));
	Loop = in->getAttributeAsBool("Loop");
}

} // end namespace scene
} // end namespace irr
