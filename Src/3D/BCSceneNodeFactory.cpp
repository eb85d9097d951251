/*
 * Lets the engine create the game's own nodes and animators: the Init functions register one
 * factory of each kind with the scene manager, and requests then come in by type id or, for nodes,
 * also by name. A node name is first turned into an id, so creation has a single switch. A created
 * node is left to its parent, while a created animator also leaves a reference with the caller,
 * who must drop it.
 */
#include "BCSceneNodeFactory.h"

#include "BC2DSceneNode.h"
#include "BCSceneNodeAnimatorUV.h"
#include "BCTextSceneNode.h"
#include "GameAssert.h"

#include "ISceneManager.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstring>

using namespace irr;

// Indexed by type minus EBCSNAT_UV, so type 11 reads entry 0; a further animator type needs its
// name at the matching offset.
const char* const BCSceneNodeAnimatorTypeNames[] = {"UV", 0};

namespace
{
constexpr s32 kRectangleSize = 100;
} // namespace

// Node factory

scene::ISceneNode* BCSceneNodeFactory::addSceneNode(scene::ESCENE_NODE_TYPE type, scene::ISceneNode* parent)
{
	if (!parent)
		parent = Manager->getRootSceneNode();

	const core::vector3df origin(0.0f, 0.0f, 0.0f);
	const core::quaternion identity(0.0f, 0.0f, 0.0f, 1.0f);
	const core::vector3df unit(1.0f, 1.0f, 1.0f);
	scene::ISceneNode* node = 0;
	// The game's ids are not enumerators of the engine's type, hence the switch on the plain
	// integer.
	switch (static_cast<s32>(type))
	{
	case BC2DSceneNode::SCENE_NODE_ID:
		node = new (EMH_DEFAULT)
			BC2DSceneNode(parent, Manager, -1, kRectangleSize, kRectangleSize, origin, identity, unit);
		break;
	case BCTextSceneNode::SCENE_NODE_ID:
		node = new (EMH_DEFAULT) BCTextSceneNode(parent, Manager, -1, origin, identity, unit);
		break;
	default:
		return 0;
	}
	// The constructor attached the node to its parent, which holds its own reference. Dropping the
	// creation reference leaves the parent as owner, so the returned pointer lasts only as long as
	// that hold.
	node->drop();
	return node;
}

scene::ISceneNode* BCSceneNodeFactory::addSceneNode(const c8* typeName, scene::ISceneNode* parent)
{
	// An unknown or null name becomes ESNT_UNKNOWN, which ends in the default case and gives null.
	return addSceneNode(getTypeFromName(typeName), parent);
}

scene::ESCENE_NODE_TYPE BCSceneNodeFactory::getCreateableSceneNodeType(u32 idx) const
{
	return idx == 0 ? static_cast<scene::ESCENE_NODE_TYPE>(BC2DSceneNode::SCENE_NODE_ID) : scene::ESNT_UNKNOWN;
}

const c8* BCSceneNodeFactory::getCreateableSceneNodeTypeName(u32 idx) const
{
	return idx == 0 ? BC2DSceneNode::SceneNodeTypeName : 0;
}

const c8* BCSceneNodeFactory::getCreateableSceneNodeTypeName(scene::ESCENE_NODE_TYPE type) const
{
	return static_cast<s32>(type) == BC2DSceneNode::SCENE_NODE_ID ? BC2DSceneNode::SceneNodeTypeName : 0;
}

scene::ESCENE_NODE_TYPE BCSceneNodeFactory::getTypeFromName(const c8* name) const
{
	if (name)
	{
		if (std::strcmp(name, BC2DSceneNode::SceneNodeTypeName) == 0)
			return static_cast<scene::ESCENE_NODE_TYPE>(BC2DSceneNode::SCENE_NODE_ID);
		if (std::strcmp(name, BCTextSceneNode::SceneNodeTypeName) == 0)
			return static_cast<scene::ESCENE_NODE_TYPE>(BCTextSceneNode::SCENE_NODE_ID);
	}
	return scene::ESNT_UNKNOWN;
}

// Animator factory

scene::ISceneNodeAnimator* BCSceneNodeAnimatorFactory::createSceneNodeAnimator(scene::ESCENE_NODE_ANIMATOR_TYPE type,
	scene::ISceneNode* target)
{
	if (static_cast<s32>(type) != EBCSNAT_UV)
		return 0;
	scene::ISceneNodeAnimator* animator = new (EMH_DEFAULT) BCSceneNodeAnimatorUV(os::Timer::getTime());
	if (target)
		target->addAnimator(animator);
	// No drop here, unlike in addSceneNode: without a target the creation reference is the only
	// one.
	return animator;
}

scene::ISceneNodeAnimator* BCSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8*, scene::ISceneNode*)
{
	GAME_ASSERT(0, "0");
	return 0;
}

scene::ESCENE_NODE_ANIMATOR_TYPE BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 idx) const
{
	return idx < static_cast<u32>(EBCSNAT_COUNT) ? static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(idx)
												 : scene::ESNAT_UNKNOWN;
}

const c8* BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 idx) const
{
	GAME_ASSERT(idx >= static_cast<u32>(EBCSNAT_UV), "idx >= EBCSNAT_UV");
	return idx < static_cast<u32>(EBCSNAT_COUNT) ? BCSceneNodeAnimatorTypeNames[idx - EBCSNAT_UV] : 0;
}

const c8* BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
	scene::ESCENE_NODE_ANIMATOR_TYPE type) const
{
	// Type and index are the same number in this factory, so the index version answers for both.
	return getCreateableSceneNodeAnimatorTypeName(static_cast<u32>(type));
}

// Registration

void InitSceneNodeFactory(scene::ISceneManager* mgr)
{
	GAME_ASSERT(mgr, "0");
	// With the default factory and this one registered the count is 2, so a second call for the
	// same manager trips the assertion.
	GAME_ASSERT(mgr->getRegisteredSceneNodeFactoryCount() < 2, "mgr->getRegisteredSceneNodeFactoryCount() < 2");
	BCSceneNodeFactory* factory = new (EMH_DEFAULT) BCSceneNodeFactory(mgr);
	mgr->registerSceneNodeFactory(factory);
	factory->drop();
}

void InitSceneNodeAnimatorFactory(scene::ISceneManager* mgr)
{
	GAME_ASSERT(mgr, "0");
	GAME_ASSERT(mgr->getRegisteredSceneNodeAnimatorFactoryCount() < 2,
		"mgr->getRegisteredSceneNodeAnimatorFactoryCount() < 2");
	BCSceneNodeAnimatorFactory* factory = new (EMH_DEFAULT) BCSceneNodeAnimatorFactory(mgr);
	mgr->registerSceneNodeAnimatorFactory(factory);
	factory->drop();
}

scene::ISceneNodeFactory* GetGameSceneNodeFactory(scene::ISceneManager* mgr)
{
	if (!mgr)
		return 0;
	// Factory 1 once the engine's default factory is in front of it; looked up by its class so
	// that the answer does not hang on how many engine factories precede it.
	for (u32 i = 0; i < mgr->getRegisteredSceneNodeFactoryCount(); ++i)
		if (auto* factory = dynamic_cast<BCSceneNodeFactory*>(mgr->getSceneNodeFactory(i)))
			return factory;
	return 0;
}
