#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/irrList.h>
#include <irrlicht/irrString.h>
#include <irrlicht/matrix4.h>
#include <irrlicht/quaternion.h>
#include <irrlicht/vector3d.h>

#include "ECullingTypes.h"
#include "EMaterialFlags.h"
#include "ESceneNodeTypes.h"
#include "IAttributeExchangingObject.h"

namespace irr
{
namespace video
{
class ITexture;
class SMaterial;
} // end namespace video

namespace scene
{
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
class ITriangleSelector;

//! Parts of a node's relative transformation that are rewritten from outside every frame. Such a
//! part counts as changed at every request of the relative matrix, so no setter needs calling.
enum ESCENE_NODE_ANIMATION_FLAG
{
	ESNAF_ROTATION = 0x01,
	ESNAF_SCALE = 0x02,
	ESNAF_POSITION = 0x04
};

//! Bits of a node's state word.
enum ESCENE_NODE_STATE_FLAG
{
	//! Rotation or scale animated: the relative matrix is rebuilt whole at every request.
	ESNSF_ROTATION_OR_SCALE_ANIMATED = ESNAF_ROTATION | ESNAF_SCALE,
	//! Position animated: the translation of the relative matrix is refreshed at every request.
	ESNSF_POSITION_ANIMATED = ESNAF_POSITION,
	ESNSF_SCALE_CHANGED = 0x08,
	ESNSF_ROTATION_CHANGED = 0x10,
	ESNSF_POSITION_CHANGED = 0x20,
	//! The absolute matrix was recomputed in the current animation pass (children follow it).
	ESNSF_ABSOLUTE_CHANGED = 0x40,
	ESNSF_PARENT_CHANGED = 0x80,
	ESNSF_DEBUG_OBJECT = 0x100,
	//! The world box must be rebuilt from the node box.
	ESNSF_WORLD_BOX_STALE = 0x200
};

//! Bit of the suspend word: the node and its subtree are neither animated nor time-updated.
const u32 ESNSUSPEND_ANIMATION = 0x1;

typedef core::list<ISceneNode*> ISceneNodeList;
typedef core::list<ISceneNodeAnimator*> ISceneNodeAnimatorList;

//! Base of every node of the scene graph. A node keeps its transformation relative to its parent
//! as position, rotation quaternion and scale, and rebuilds the relative and absolute matrices and
//! its world box lazily under the bits of its state word. It owns its children and animators by
//! reference: a parent holds one reference to each child, so a creator that attaches a new node
//! drops its own reference. The scene manager walks the graph three ways each frame: time update
//! (OnUpdateTime), animation (OnAnimate) and registration for drawing (OnRegisterSceneNode);
//! registered entries are drawn later through render(renderData).
class ISceneNode : public io::IAttributeExchangingObject
{
public:
	//! A node with the given manager (not grabbed), attached to parent when one is given; its
	//! absolute matrix is computed at once.
	ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	//! A detached node without manager; attaching it to a parent with a manager gives it that
	//! manager (and calls onChangedSceneManager).
	ISceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	//! Writes Name, Id, Position, Rotation, Scale, Visible, AutomaticCulling, DebugDataVisible and
	//! IsDebugObject; for the editor (options flags exactly 2) also the camera offset and layer.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads what serializeAttributes writes (a "vector3d" Rotation is read as Euler degrees)
	//! and updates the absolute matrix.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Detaches and drops every child and drops the triangle selector. The animators were already
	//! removed by onDelete().
	~ISceneNode() override;

	//! Registration walk: the base registers nothing and passes the call to its children when
	//! visible. Drawable nodes register their entries with the manager, then call this.
	virtual void OnRegisterSceneNode();
	//! Animation walk: runs the animators, updates the absolute matrix, then the children's walk.
	//! Invisible or suspended subtrees are skipped.
	virtual void OnAnimate(u32 timeMs);
	//! Time-only walk: the animators' updateTime, then the children's walk.
	virtual void OnUpdateTime(u32 timeMs);
	//! Draws the entry that was registered with renderData.
	virtual void render(void* renderData) = 0;
	//! How many vertices the entry draws (the solid order puts fewer first); -1 when unknown.
	virtual s32 getRenderVertexCount(void* /*renderData*/) { return -1; }

	virtual const c8* getName() const { return Name.c_str(); }
	//! Sets the name; null gives the empty name.
	virtual void setName(const c8* name) { Name = name ? name : ""; }
	virtual void setName(const core::stringc& name) { Name = name; }

	//! The box in node space.
	virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;
	//! The box in world space, rebuilt after the absolute matrix changed.
	virtual const core::aabbox3d<f32>& getTransformedBoundingBox() const;
	virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
	//! Replaces the world matrix until the next recomputation; children follow it this pass.
	virtual void setAbsoluteTransformation(const core::matrix4& matrix);
	//! The matrix of position, rotation and scale, rebuilt when a part changed.
	virtual const core::matrix4& getRelativeTransformation() const;
	//! Takes position, rotation and scale from a matrix and keeps the matrix itself as the cache.
	virtual void setRelativeTransformation(const core::matrix4& matrix);

	virtual bool isVisible() const { return IsVisible != 0; }
	//! The visibility word itself (0 or 1).
	virtual s32& getVisibility() { return IsVisible; }
	virtual void setVisible(bool isVisible) { IsVisible = isVisible ? 1 : 0; }

	//! True when any of the given animation bits is set.
	virtual bool isAnimated(ESCENE_NODE_ANIMATION_FLAG flags) const { return (StateFlags & flags) != 0; }
	virtual void setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flags, bool animated);

	virtual s32 getID() const { return ID; }
	virtual void setID(s32 id) { ID = id; }

	//! Unique and scope ids used by scene files; empty for the base.
	virtual const c8* getUID() const { return ""; }
	virtual const c8* getScopeID() const { return ""; }

	//! Grabs child, detaches it from its old parent and appends it here (a child already here
	//! moves to the end). Null and this node itself are ignored.
	virtual void addChild(ISceneNode* child);
	//! Detaches and drops a child; false when it is not a child of this node.
	virtual bool removeChild(ISceneNode* child);
	//! Detaches and drops every child.
	virtual void removeAll();
	//! Detaches this node from its parent (which drops it).
	virtual void remove();

	//! Appends and grabs an animator and binds it to this node; null is ignored.
	virtual void addAnimator(ISceneNodeAnimator* animator);
	//! Unbinds and drops the first occurrence of an animator.
	virtual void removeAnimator(ISceneNodeAnimator* animator);
	virtual void removeAnimators();

	//! Keeps an animator alive without animating it (held once, onBind not called).
	virtual void addBindedAnimator(ISceneNodeAnimator* animator);
	virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
	virtual void removeBindedAnimators();

	//! Material num; callers stay below getMaterialCount(). The base has none and answers a shared
	//! scratch material.
	virtual video::SMaterial& getMaterial(u32 num);
	virtual u32 getMaterialCount() const { return 0; }
	virtual void notifyMaterialChanged() {}

	virtual const core::vector3df& getScale() const { return RelativeScale; }
	virtual void setScale(const core::vector3df& scale);
	//! The rotation as kept: never normalised by the node.
	virtual const core::quaternion& getRotation() const { return RelativeRotation; }
	virtual void setRotation(const core::quaternion& rotation);
	virtual const core::vector3df& getPosition() const { return RelativeTranslation; }
	virtual void setPosition(const core::vector3df& position);
	//! The translation of the absolute matrix.
	virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }

	//! Which debug drawings the node adds (bits the node classes define).
	virtual void setDebugDataVisible(s32 state) { DebugDataVisible = state; }

	virtual const c8* getUserProperty() const { return 0; }
	virtual const core::stringc* getUserPropertyStr() const { return 0; }

	virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
	//! Holds a new selector (grabbed) instead of the old one (dropped).
	virtual void setTriangleSelector(ITriangleSelector* selector);

	//! Recomputes the absolute matrix when this node or its parent's matrix changed; with
	//! recursive, then every child's as well.
	virtual void updateAbsolutePosition(bool recursive = false);

	virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }

	//! A copy without parent and manager (one reference for the caller); null when the node
	//! cannot be copied.
	virtual ISceneNode* clone() { return 0; }

	//! An opaque pointer kept for the game.
	virtual void setGameData(void* data) { GameData = data; }
	virtual void* getGameData() const { return GameData; }
	//! Added to the squared camera distance when transparent entries are sorted.
	virtual void setCameraOffset(f32 offset) { CameraOffset = offset; }
	virtual f32 getCameraOffset() const { return CameraOffset; }
	//! The layer an entry registered with layer 0x7fffffff is drawn in (higher layers first).
	virtual void setRenderingLayer(s32 layer) { RenderingLayer = layer; }
	virtual s32 getRenderingLayer() const { return RenderingLayer; }

	virtual void onMaterialChanged() {}
	virtual void resetTransform(bool /*recursive*/) {}

	//! Removes the binded animators and then the animators while the node is still whole.
	void onDelete() override;

	virtual void notifyVisibilityChanged(bool /*visible*/) {}
	//! Called when the node took another manager from a new parent (children first).
	virtual void onChangedSceneManager() {}

	//! Calls setPosition with (x, y, z).
	void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3df(x, y, z)); }

	void setAutomaticCulling(E_CULLING_TYPE state) { AutomaticCullingState = state; }
	E_CULLING_TYPE getAutomaticCulling() const { return AutomaticCullingState; }

	bool isDebugObject() const { return (StateFlags & ESNSF_DEBUG_OBJECT) != 0; }

	const core::list<ISceneNode*>& getChildren() const { return Children; }
	//! The animated animators (not the binded ones).
	const core::list<ISceneNodeAnimator*>& getAnimators() const { return Animators; }
	ISceneNode* getParent() const { return Parent; }
	//! The manager the node belongs to; null while detached.
	ISceneManager* getSceneManager() const { return SceneManager; }

	//! Sets a flag on every material of the node.
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue);
	//! Sets a texture layer (0 to 3) of every material of the node.
	void setMaterialTexture(u32 textureLayer, video::ITexture* texture);

	//! Copies a node's members, children (cloned) and animators (cloned) into this new copy.
	void cloneMembers(ISceneNode* toCopyFrom);

	//! This node or the first one below it, depth first, whose unique id equals uid ignoring
	//! case; null when none.
	ISceneNode* getSceneNodeFromUID(const c8* uid);

	//! The linking step of addChild: detaches this node and records the new parent; a subtree that
	//! takes a new manager is told so, children first.
	void setParent(ISceneNode* newParent);
	//! Takes the parent's manager for this subtree (the argument is not used).
	void setSceneManager(ISceneManager* newManager);

	//! The raw state word (ESCENE_NODE_STATE_FLAG bits).
	u32 getStateFlags() const { return StateFlags; }
	//! The suspend word; ESNSUSPEND_ANIMATION stops animation and time update of the subtree.
	void setSuspendFlags(u32 flags) { SuspendFlags = flags; }
	u32 getSuspendFlags() const { return SuspendFlags; }

protected:
	core::stringc Name;
	core::matrix4 AbsoluteTransformation;
	mutable core::matrix4 RelativeTransformation;
	core::vector3df RelativeTranslation;
	core::quaternion RelativeRotation;
	core::vector3df RelativeScale;
	mutable core::aabbox3d<f32> WorldBox;
	ISceneNode* Parent;
	core::list<ISceneNode*> Children;
	core::list<ISceneNodeAnimator*> Animators;
	core::list<ISceneNodeAnimator*> BindedAnimators;
	s32 ID;
	ISceneManager* SceneManager;
	ITriangleSelector* TriangleSelector;
	E_CULLING_TYPE AutomaticCullingState;
	u32 SuspendFlags;
	mutable u32 StateFlags;
	s32 IsVisible;
	s32 DebugDataVisible;
	void* GameData;
	f32 CameraOffset;
	s32 RenderingLayer;
};

//! A unit quaternion from Euler angles in radians (normalised unless its squared length is
//! exactly 1), as node creation and scene files build rotations.
core::quaternion QuaternionFromEulerRadians(const core::vector3df& euler);

} // end namespace scene
} // end namespace irr
