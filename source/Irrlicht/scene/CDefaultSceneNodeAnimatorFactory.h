#pragma once

#include "ISceneNodeAnimatorFactory.h"

namespace irr
{
namespace gui
{
class ICursorControl;
}
namespace scene
{
class ISceneManager;

//! The engine's own animator types by id and name ("flyCircle", "flyStraight", "followSpline",
//! "rotation", "texture", "deletion", and the kinds this build does not carry). Animators are
//! made through the manager with their default settings and added to the target node. The
//! manager registers this factory first, so it is animator factory 0.
class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
	//! The manager is not grabbed (it owns the factory); the cursor control is.
	CDefaultSceneNodeAnimatorFactory(ISceneManager* manager, gui::ICursorControl* cursorControl);
	~CDefaultSceneNodeAnimatorFactory() override;

	ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) override;
	//! Names are compared exactly.
	ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) override;
	u32 getCreatableSceneNodeAnimatorTypeCount() const override;
	//! ESNAT_UNKNOWN for an index out of range.
	ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 idx) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(u32 idx) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const override;

private:
	ISceneManager* Manager;
	gui::ICursorControl* CursorControl;
};

} // end namespace scene
} // end namespace irr
