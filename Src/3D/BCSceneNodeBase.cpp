/*
 * Registers a visible node for drawing ahead of its children, and hands a scene manager to a
 * copied node and on to its children.
 */
#include "BCSceneNodeBase.h"

#include "ISceneManager.h"

void BCSceneNodeBase::OnRegisterSceneNode()
{
	if (IsVisible && SceneManager)
		SceneManager->registerNodeForRendering(this, 0, 0, irr::scene::ESNRP_AUTOMATIC, 0,
			irr::scene::SCENE_NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void BCSceneNodeBase::RestoreSceneManager(irr::scene::ISceneManager* mgr)
{
	SceneManager = mgr;
	for (irr::scene::ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->setSceneManager(mgr);
}
