#pragma once

#include "ISceneNodeAnimator.h"

namespace irr
{
namespace scene
{
class ISceneManager;

//! Queues its node for deletion with the scene manager once the deletion time has passed; the
//! node leaves the graph at the end of the next drawAll.
class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
	//! The manager is not grabbed: it owns the graph the node lives in.
	CSceneNodeAnimatorDelete(ISceneManager* manager, u32 deleteTimeMs);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }
	u32 getDeleteTime() const { return DeleteTime; }

private:
	ISceneManager* SceneManager;
	u32 DeleteTime;
};

} // end namespace scene
} // end namespace irr
