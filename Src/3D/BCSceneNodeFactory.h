#pragma once

#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"

namespace irr
{
namespace scene
{
class ISceneManager;
}
} // namespace irr

//! The game's animator types, after the engine's (whose unknown type is 10).
enum EBC_SCENE_NODE_ANIMATOR_TYPE
{
	EBCSNAT_UV = 11,
	EBCSNAT_COUNT
};

//! Names of the game's animator types from EBCSNAT_UV on, ended by null.
extern const char* const BCSceneNodeAnimatorTypeNames[];

//! Makes the game's scene nodes by type or type name: "BC2DSceneNode" (a 100 x 100 rectangle)
//! and "BCTextSceneNode" (a quad batch). It lists only the rectangle as creatable.
class BCSceneNodeFactory : public irr::scene::ISceneNodeFactory
{
public:
	explicit BCSceneNodeFactory(irr::scene::ISceneManager* mgr) : Manager(mgr) {}

	//! A new node of one of the two types under parent (null: the scene root), which holds it;
	//! null for any other type.
	irr::scene::ISceneNode* addSceneNode(irr::scene::ESCENE_NODE_TYPE type, irr::scene::ISceneNode* parent = 0) override;
	//! The same by exact type name.
	irr::scene::ISceneNode* addSceneNode(const irr::c8* typeName, irr::scene::ISceneNode* parent = 0) override;
	irr::u32 getCreatableSceneNodeTypeCount() const override { return 1; }
	irr::scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(irr::u32 idx) const override;
	const irr::c8* getCreateableSceneNodeTypeName(irr::u32 idx) const override;
	const irr::c8* getCreateableSceneNodeTypeName(irr::scene::ESCENE_NODE_TYPE type) const override;

	//! The type of an exact type name of the two node types, else the unknown type.
	irr::scene::ESCENE_NODE_TYPE getTypeFromName(const irr::c8* name) const;

private:
	irr::scene::ISceneManager* Manager;
};

//! Makes the game's animators by type: only the texture-coordinate animator (type 11). It answers
//! for the types from 11 on; the engine's default factory, asked first, names the stock ones.
class BCSceneNodeAnimatorFactory : public irr::scene::ISceneNodeAnimatorFactory
{
public:
	explicit BCSceneNodeAnimatorFactory(irr::scene::ISceneManager* mgr) : Manager(mgr) {}

	//! Type 11: a new UV animator started at the engine time, added to target when there is one,
	//! returned with its creation reference for the caller. Null for any other type.
	irr::scene::ISceneNodeAnimator* createSceneNodeAnimator(irr::scene::ESCENE_NODE_ANIMATOR_TYPE type,
		irr::scene::ISceneNode* target) override;
	//! Creation by name is not supported (fatal assertion).
	irr::scene::ISceneNodeAnimator* createSceneNodeAnimator(const irr::c8* typeName,
		irr::scene::ISceneNode* target) override;
	irr::u32 getCreatableSceneNodeAnimatorTypeCount() const override { return EBCSNAT_COUNT; }
	//! idx below 12, else the engine's unknown animator type.
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(irr::u32 idx) const override;
	//! "UV" for 11, null from 12 on; the stock types (10 and below) are a fatal assertion.
	const irr::c8* getCreateableSceneNodeAnimatorTypeName(irr::u32 idx) const override;
	const irr::c8* getCreateableSceneNodeAnimatorTypeName(irr::scene::ESCENE_NODE_ANIMATOR_TYPE type) const override;

private:
	irr::scene::ISceneManager* Manager;
};

//! Registers a new BCSceneNodeFactory with mgr (which must exist and hold fewer than two node
//! factories), so it follows the engine's default factory.
void InitSceneNodeFactory(irr::scene::ISceneManager* mgr);
//! The same for a new BCSceneNodeAnimatorFactory.
void InitSceneNodeAnimatorFactory(irr::scene::ISceneManager* mgr);
//! The game's node factory registered with mgr (factory 1, after the engine's default one); null
//! when there is none.
irr::scene::ISceneNodeFactory* GetGameSceneNodeFactory(irr::scene::ISceneManager* mgr);
