#pragma once

#include "ESceneNodeTypes.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{
class ISceneNode;

//! Makes scene nodes by type id or type name, for the scene manager's addSceneNode and the scene
//! files. The manager asks its factories from the last registered to the first.
class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
	//! A new node of a type attached to parent (the root when null); null when the type is not
	//! one of this factory's. The parent holds the node.
	virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = 0) = 0;
	//! The same by type name.
	virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0) = 0;
	//! How many node types the factory makes.
	virtual u32 getCreatableSceneNodeTypeCount() const = 0;
	//! Type idx of the factory's list.
	virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 idx) const = 0;
	//! The name of type idx of the list; null when out of range.
	virtual const c8* getCreateableSceneNodeTypeName(u32 idx) const = 0;
	//! The name of a type id; null when the factory does not make it.
	virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};

} // end namespace scene
} // end namespace irr
