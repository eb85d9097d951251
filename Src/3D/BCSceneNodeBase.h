#pragma once

#include "ISceneNode.h"

//! What the game's scene nodes (quad batches, rectangles, the level background and the belts)
//! share: a visible node registers itself for the automatic pass in its own rendering layer, then
//! lets its children register. Everything else is the engine node's.
class BCSceneNodeBase : public irr::scene::ISceneNode
{
public:
	//! The engine node constructor: attached to parent when one is given.
	BCSceneNodeBase(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id,
		const irr::core::vector3df& position, const irr::core::quaternion& rotation,
		const irr::core::vector3df& scale)
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	void OnRegisterSceneNode() override;

protected:
	//! The engine's member copy leaves a copy without manager; a game node's copy is meant to draw
	//! in the manager it was made for, so the manager is given back to it and its subtree.
	void RestoreSceneManager(irr::scene::ISceneManager* mgr);
};
