/*
 * Checks the passed-in time against a fixed deadline and leaves the removal to the scene manager.
 */
#include "CSceneNodeAnimatorDelete.h"

#include "ISceneManager.h"
#include "ISceneNode.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 deleteTimeMs)
	: SceneManager(manager), DeleteTime(deleteTimeMs)
{
	setDebugName("CSceneNodeAnimatorDelete");
}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
	// Strictly later: with DeleteTime 1000, a call at 1000 does nothing, while 1001 and each later
	// call queue the node.
	if (node && SceneManager && timeMs > DeleteTime)
		SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone()
{
	// The copy shares the same deadline, not a fresh lifetime.
	return new (EMH_DEFAULT) CSceneNodeAnimatorDelete(SceneManager, DeleteTime);
}

} // end namespace scene
} // end namespace irr
