#pragma once

#include "ESceneNodeAnimatorTypes.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{
class ISceneNode;
class ISceneNodeAnimator;

//! Makes animators by type id or type name, for the scene files. The manager asks its animator
//! factories from the first registered to the last.
class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
	//! A new animator of a type added to target (which holds it); the caller drops the returned
	//! reference. Null when the type is not one of this factory's.
	virtual ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) = 0;
	//! The same by type name.
	virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;
	virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;
	virtual ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 idx) const = 0;
	//! The name of type idx of the list; null when out of range.
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 idx) const = 0;
	//! The name of a type id; null when the factory does not make it.
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const = 0;
};

} // end namespace scene
} // end namespace irr
