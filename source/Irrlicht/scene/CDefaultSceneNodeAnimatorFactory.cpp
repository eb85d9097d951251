/*
 * Turns an animator type or its name into a call on the manager with fixed settings, then attaches
 * the result to the target. The name form looks up the index in AnimatorTypeNames and hands over
 * to the type form, so both share one switch. The index doubles as the type value throughout,
 * which ties the table to the enum.
 */
#include "CDefaultSceneNodeAnimatorFactory.h"

#include "ICursorControl.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "UnavailableFacilities.h"

#include <cstring>

namespace irr
{
namespace scene
{

namespace
{
// The order must follow ESCENE_NODE_ANIMATOR_TYPE, since a position is cast to the type:
// "rotation" is at 3 and so means the type with value 3. A type added before ESNAT_COUNT without a
// name here would leave a null entry for strcmp to read.
const c8* const AnimatorTypeNames[ESNAT_COUNT] = {"flyCircle", "flyStraight", "followSpline", "rotation", "texture",
	"deletion", "collisionResponse", "cameraFPS", "cameraMaya"};
} // namespace

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* manager,
	gui::ICursorControl* cursorControl)
	: Manager(manager), CursorControl(cursorControl)
{
	setDebugName("CDefaultSceneNodeAnimatorFactory");
	if (CursorControl)
		CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
	if (CursorControl)
		CursorControl->drop();
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
	ISceneNode* target)
{
	if (!Manager)
		return 0;
	ISceneNodeAnimator* animator = 0;
	switch (type)
	{
	case ESNAT_FLY_CIRCLE:
		animator = Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 10.0f);
		break;
	case ESNAT_FLY_STRAIGHT:
		animator = Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 100, 100), 10000, true);
		break;
	case ESNAT_FOLLOW_SPLINE:
	{
		// The braces end the array's scope inside this case, as a later label may not jump past
		// its initialisation.
		core::array<core::vector3df> points;
		points.push_back(core::vector3df(0, 0, 0));
		points.push_back(core::vector3df(10, 5, 10));
		animator = Manager->createFollowSplineAnimator(0, points);
		break;
	}
	case ESNAT_ROTATION:
		animator = Manager->createRotationAnimator(core::vector3df(0.3f, 0, 0));
		break;
	case ESNAT_TEXTURE:
	{
		core::array<video::ITexture*> textures;
		animator = Manager->createTextureAnimator(textures, 250);
		break;
	}
	case ESNAT_DELETION:
		animator = Manager->createDeleteAnimator(5000);
		break;
	case ESNAT_COLLISION_RESPONSE:
		// Not carried by this build: the manager reports it and makes nothing.
		Manager->createCollisionResponseAnimator(0, target);
		break;
	case ESNAT_CAMERA_FPS:
		reportUnavailable(EUF_FPS_CAMERA);
		break;
	case ESNAT_CAMERA_MAYA:
		reportUnavailable(EUF_ORBIT_CAMERA);
		break;
	default:
		break;
	}
	// Collision response, both camera kinds and unknown types leave animator null, so the target
	// is untouched and the caller gets null. Without a target the animator is only returned.
	if (animator && target)
		target->addAnimator(animator);
	return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName, ISceneNode* target)
{
	if (!typeName)
		return 0;
	for (u32 i = 0; i < ESNAT_COUNT; ++i)
		if (std::strcmp(typeName, AnimatorTypeNames[i]) == 0)
			return createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i), target);
	return 0;
}

u32 CDefaultSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorTypeCount() const
{
	return ESNAT_COUNT;
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 idx) const
{
	return idx < ESNAT_COUNT ? static_cast<ESCENE_NODE_ANIMATOR_TYPE>(idx) : ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 idx) const
{
	return idx < ESNAT_COUNT ? AnimatorTypeNames[idx] : 0;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const
{
	// The unsigned cast turns a negative type into a large number, so one comparison guards both
	// ends.
	return static_cast<u32>(type) < ESNAT_COUNT ? AnimatorTypeNames[type] : 0;
}

} // end namespace scene
} // end namespace irr
