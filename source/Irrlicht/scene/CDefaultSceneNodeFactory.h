#pragma once

#include "ISceneNodeFactory.h"

namespace irr
{
namespace scene
{
class ISceneManager;

//! The engine's own node types by id and name ("cube", "sphere", "mesh", "light", "empty",
//! "dummyTransformation", "camera", "cameraTargetTracker", "billBoard", "particleSystem" and the
//! kinds this build does not carry). Nodes are made through the manager's add functions with
//! their default settings. The manager registers this factory first, so it is factory 0.
class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
	//! The manager is not grabbed: it owns the factory.
	explicit CDefaultSceneNodeFactory(ISceneManager* manager);

	ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = 0) override;
	//! Names are compared exactly.
	ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0) override;
	u32 getCreatableSceneNodeTypeCount() const override;
	//! ESNT_UNKNOWN for an index out of range.
	ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 idx) const override;
	const c8* getCreateableSceneNodeTypeName(u32 idx) const override;
	const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override;

private:
	ISceneManager* Manager;
};

} // end namespace scene
} // end namespace irr
