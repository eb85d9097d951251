/*
 * The base of the scene tree: it keeps a node's position, rotation and scale relative to its
 * parent and derives matrices and a world box from them. The setters store a value and raise a bit
 * in StateFlags; the relative matrix and the world box are rebuilt when next asked for, the
 * absolute matrix in updateAbsolutePosition. OnAnimate drives this from the root down, since a
 * child's matrix builds on its parent's. Children, animators and the triangle selector are held by
 * reference count, while Parent and SceneManager are plain pointers that are cleared on removal.
 */
#include "ISceneNode.h"

#include "IAttributes.h"
#include "ISceneNodeAnimator.h"
#include "ITriangleSelector.h"
#include "SMaterial.h"

#include <cmath>
#include <cwchar>
#include <strings.h>

namespace irr
{
namespace scene
{

namespace
{
// Bits that make a relative matrix stale, and the subset that needs a full rebuild.
const u32 RelativeStaleBits = 0x3F;
const u32 RotationScaleBits = ESNSF_ROTATION_OR_SCALE_ANIMATED | ESNSF_SCALE_CHANGED | ESNSF_ROTATION_CHANGED;
// Rebuilding the relative matrix clears just these three bits. The animated bit in
// RotationScaleBits is not among them, so while it is set each query rebuilds the matrix.
const u32 RelativeChangedBits = ESNSF_SCALE_CHANGED | ESNSF_ROTATION_CHANGED | ESNSF_POSITION_CHANGED;
// A node's own bits that make its absolute matrix stale (all of 0x01 to 0x80 but 0x40).
const u32 AbsoluteStaleBits = 0xBF;
// All three parts count as changed in a new node, so its first query fills the whole matrix.
const u32 ConstructionFlags = RelativeChangedBits;

const f32 DegToRad = 0.017453294f;

// The scratch material handed out for indices a node has no material for.
video::SMaterial& scratchMaterial()
{
	// One object serves all callers, so what one writes the next one reads; nothing may rely on
	// its contents.
	static video::SMaterial material;
	return material;
}

bool isUnitScale(f32 s)
{
	return s >= 1.0f - 0.000001f && s <= 1.0f + 0.000001f;
}

// out = a * b for two affine matrices (the bottom rows taken as 0, 0, 0, 1).
void multiplyAffine(core::matrix4& out, const core::matrix4& a, const core::matrix4& b)
{
	// Collected in a local array so that out may be the same matrix as a or b.
	f32 r[16];
	for (int col = 0; col < 3; ++col)
		for (int row = 0; row < 3; ++row)
			r[col * 4 + row] = a[row] * b[col * 4] + a[4 + row] * b[col * 4 + 1] + a[8 + row] * b[col * 4 + 2];
	// The translation of b goes through a's upper 3x3 part before a's own translation is added, so
	// b acts first and a second.
	for (int row = 0; row < 3; ++row)
		r[12 + row] = a[row] * b[12] + a[4 + row] * b[13] + a[8 + row] * b[14] + a[12 + row];
	r[3] = r[7] = r[11] = 0.0f;
	r[15] = 1.0f;
	out.setM(r);
}

// The rotation of a matrix as a quaternion whose rotation matrix (as the node builds it) gives
// the matrix back; normalised unless its squared length is exactly 1.
core::quaternion quaternionFromMatrix(const core::matrix4& m)
{
	core::quaternion q;
	const f32 trace = m[0] + m[5] + m[10];
	// The branches keep the divisor away from zero: a positive trace makes s greater than 1, and
	// otherwise the largest diagonal element decides. The identity has trace 3, so s is 2, W is 1
	// and the rest is 0.
	if (trace > 0.0f)
	{
		const f32 s = sqrtf(trace + 1.0f);
		q.W = s * 0.5f;
		q.X = (m[6] - m[9]) * 0.5f / s;
		q.Y = (m[8] - m[2]) * 0.5f / s;
		q.Z = (m[1] - m[4]) * 0.5f / s;
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		// A half turn about X has the diagonal 1, -1, -1: s is sqrt(4) * 2 = 4, which gives X = 1
		// and W = 0.
		const f32 s = sqrtf(1.0f + m[0] - m[5] - m[10]) * 2.0f;
		q.X = 0.25f * s;
		q.Y = (m[4] + m[1]) / s;
		q.Z = (m[2] + m[8]) / s;
		q.W = (m[6] - m[9]) / s;
	}
	else if (m[5] > m[10])
	{
		const f32 s = sqrtf(1.0f + m[5] - m[0] - m[10]) * 2.0f;
		q.X = (m[4] + m[1]) / s;
		q.Y = 0.25f * s;
		q.Z = (m[9] + m[6]) / s;
		q.W = (m[8] - m[2]) / s;
	}
	else
	{
		const f32 s = sqrtf(1.0f + m[10] - m[0] - m[5]) * 2.0f;
		q.X = (m[8] + m[2]) / s;
		q.Y = (m[9] + m[6]) / s;
		q.Z = 0.25f * s;
		q.W = (m[1] - m[4]) / s;
	}
	return q.normalize();
}

// The culling types stand at positions 0 to 4 of AutomaticCullingNames; an attribute list
// converts enumerations by position.
const E_CULLING_TYPE CullingByNameIndex[] = {EAC_OFF, EAC_BOX, EAC_FRUSTUM_BOX, EAC_FRUSTUM_SPHERE, EAC_FRUSTUM_BOX_3};

s32 cullingNameIndex(E_CULLING_TYPE type)
{
	for (s32 i = 0; i < 5; ++i)
		if (CullingByNameIndex[i] == type)
			return i;
	// A value outside the table is written as position 0, which is EAC_OFF.
	return 0;
}

// A name the list does not know reads as no culling.
E_CULLING_TYPE cullingTypeFromIndex(s32 index)
{
	return index >= 0 && index < 5 ? CullingByNameIndex[index] : EAC_OFF;
}

// Each animator hears onUnbind before its reference goes, because the drop may destroy it.
template <class T>
void dropAll(core::list<T*>& list, ISceneNode* node)
{
	for (typename core::list<T*>::Iterator it = list.begin(); it != list.end(); ++it)
	{
		(*it)->onUnbind(node);
		(*it)->drop();
	}
	list.clear();
}
} // namespace

core::quaternion QuaternionFromEulerRadians(const core::vector3df& euler)
{
	// The template's construction from Euler angles: half angles in double precision, then
	// normalised unless the squared length is exactly 1.
	return core::quaternion(euler.X, euler.Y, euler.Z);
}

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
	const core::quaternion& rotation, const core::vector3df& scale)
	: AbsoluteTransformation(), RelativeTransformation(), RelativeTranslation(position), RelativeRotation(rotation),
	  RelativeScale(scale), WorldBox(-1, -1, -1, 1, 1, 1), Parent(0), ID(id), SceneManager(mgr), TriangleSelector(0),
	  AutomaticCullingState(EAC_BOX), SuspendFlags(0), StateFlags(ConstructionFlags), IsVisible(1),
	  DebugDataVisible(0), GameData(0), CameraOffset(0.0f), RenderingLayer(0)
{
	// The parent takes a reference of its own, so the creator still has to drop its one. The node
	// also takes over the parent's scene manager if that differs from mgr.
	if (parent)
		parent->addChild(this);
	updateAbsolutePosition(false);
}

ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
	const core::vector3df& scale)
	: ISceneNode(0, 0, id, position, rotation, scale)
{
}

ISceneNode::~ISceneNode()
{
	// A child may outlive this node through references held elsewhere, so its pointers back are
	// cleared before the drop.
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		(*it)->Parent = 0;
		(*it)->SceneManager = 0;
		(*it)->drop();
	}
	Children.clear();

	if (TriangleSelector)
		TriangleSelector->drop();
	TriangleSelector = 0;
}

// The destructor releases the children and the selector but not the animators; these two calls let
// those go, each with its onUnbind.
void ISceneNode::onDelete()
{
	removeBindedAnimators();
	removeAnimators();
}

void ISceneNode::OnRegisterSceneNode()
{
	// An invisible node does not pass the call on, so its whole subtree is left out.
	if (!IsVisible)
		return;
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->OnRegisterSceneNode();
}

void ISceneNode::OnAnimate(u32 timeMs)
{
	if (!IsVisible || (SuspendFlags & ESNSUSPEND_ANIMATION))
		return;

	// An animator must not remove itself from this node inside animateNode, as the loop still
	// steps on from its list entry.
	for (ISceneNodeAnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it)
		(*it)->animateNode(this, timeMs);

	// Runs after the animators so that their new position counts in this pass, and before the
	// children, which build on this matrix.
	updateAbsolutePosition(false);

	// The children see this node's "absolute changed" bit while they update.
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->OnAnimate(timeMs);

	// Clearing the bit any earlier would leave children that did not move themselves on their old
	// absolute matrix.
	StateFlags &= ~ESNSF_ABSOLUTE_CHANGED;
}

void ISceneNode::OnUpdateTime(u32 timeMs)
{
	if (!IsVisible || (SuspendFlags & ESNSUSPEND_ANIMATION))
		return;

	for (ISceneNodeAnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it)
		(*it)->updateTime(timeMs);

	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->OnUpdateTime(timeMs);
}

// The cached box is renewed only when its stale bit is set; a change in what getBoundingBox()
// returns does not raise that bit by itself.
const core::aabbox3d<f32>& ISceneNode::getTransformedBoundingBox() const
{
	if (StateFlags & ESNSF_WORLD_BOX_STALE)
	{
		const core::aabbox3d<f32>& box = getBoundingBox();
		const core::matrix4& m = AbsoluteTransformation;
		const f32 bmin[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
		const f32 bmax[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
		f32 outMin[3];
		f32 outMax[3];
		for (int i = 0; i < 3; ++i)
		{
			// Starts at the translation and adds, for each source axis, the smaller product to the
			// minimum and the larger to the maximum. This encloses all eight corners and copes
			// with negative elements. A box from -1 to 1, scaled by 2 and moved by 5 along X,
			// gives 3 to 7.
			outMin[i] = outMax[i] = m[12 + i];
			for (int j = 0; j < 3; ++j)
			{
				const f32 a = m[j * 4 + i] * bmin[j];
				const f32 b = m[j * 4 + i] * bmax[j];
				outMin[i] += a < b ? a : b;
				outMax[i] += a < b ? b : a;
			}
		}
		WorldBox.MinEdge.set(outMin[0], outMin[1], outMin[2]);
		WorldBox.MaxEdge.set(outMax[0], outMax[1], outMax[2]);
		StateFlags &= ~ESNSF_WORLD_BOX_STALE;
	}
	return WorldBox;
}

void ISceneNode::setAbsoluteTransformation(const core::matrix4& matrix)
{
	AbsoluteTransformation = matrix;
	// Children test this bit in their parent, so they pick up the new matrix at their next update.
	StateFlags |= ESNSF_ABSOLUTE_CHANGED;
}

const core::matrix4& ISceneNode::getRelativeTransformation() const
{
	if (!(StateFlags & RelativeStaleBits))
		return RelativeTransformation;

	core::matrix4& m = RelativeTransformation;
	// When only the position changed, the rotation and scale elements are still right and just 12
	// to 14 are written.
	if (StateFlags & RotationScaleBits)
	{
		// The rotation as kept, not normalised: a quaternion longer than 1 also scales.
		const f32 X = RelativeRotation.X, Y = RelativeRotation.Y, Z = RelativeRotation.Z, W = RelativeRotation.W;
		m[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
		m[1] = 2.0f * X * Y + 2.0f * Z * W;
		m[2] = 2.0f * X * Z - 2.0f * Y * W;
		m[3] = 0.0f;
		m[4] = 2.0f * X * Y - 2.0f * Z * W;
		m[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
		m[6] = 2.0f * Y * Z + 2.0f * X * W;
		m[7] = 0.0f;
		m[8] = 2.0f * X * Z + 2.0f * Y * W;
		m[9] = 2.0f * Y * Z - 2.0f * X * W;
		m[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
		m[11] = 0.0f;
		m[15] = 1.0f;

		const core::vector3df& s = RelativeScale;
		if (!isUnitScale(s.X) || !isUnitScale(s.Y) || !isUnitScale(s.Z))
		{
			// Each scale factor multiplies a whole column, so the scale acts along the node's own
			// axes before the rotation.
			for (int i = 0; i < 3; ++i)
			{
				m[i] *= s.X;
				m[4 + i] *= s.Y;
				m[8 + i] *= s.Z;
			}
		}
	}

	m[12] = RelativeTranslation.X;
	m[13] = RelativeTranslation.Y;
	m[14] = RelativeTranslation.Z;
	StateFlags &= ~RelativeChangedBits;
	return m;
}

void ISceneNode::setRelativeTransformation(const core::matrix4& matrix)
{
	// The scale is read as the length of the first three columns: a column (0, 2, 0) gives 2.
	const core::vector3df scale(core::vector3df(matrix[0], matrix[1], matrix[2]).getLength(),
		core::vector3df(matrix[4], matrix[5], matrix[6]).getLength(),
		core::vector3df(matrix[8], matrix[9], matrix[10]).getLength());

	// The rotation is read from the matrix with its scale taken out, so that rebuilding the
	// matrix from the three parts gives it back.
	core::matrix4 rotation(matrix);
	const f32 s[3] = {scale.X, scale.Y, scale.Z};
	// A column of length zero is left as it is, which avoids a division by zero.
	for (int column = 0; column < 3; ++column)
		if (s[column] != 0.0f)
			for (int row = 0; row < 3; ++row)
				rotation[column * 4 + row] /= s[column];

	setPosition(matrix.getTranslation());
	setRotation(quaternionFromMatrix(rotation));
	setScale(scale);

	// The cache holds the given matrix exactly.
	RelativeTransformation = matrix;
	StateFlags &= ~RelativeChangedBits;
}

void ISceneNode::setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flags, bool animated)
{
	if (animated)
		StateFlags |= flags;
	else
		StateFlags &= ~static_cast<u32>(flags);
}

void ISceneNode::addChild(ISceneNode* child)
{
	// Just the node itself is refused; the caller must not pass one of its ancestors, or the tree
	// would close into a ring.
	if (!child || child == this)
		return;

	// Grabbed before remove(), because the old parent may hold the last reference. This grab then
	// serves as the new parent's reference.
	child->grab();
	child->remove();
	Children.push_back(child);
	// Parent is already null after remove(), so the remove() inside setParent does nothing here.
	// If Parent already pointed to this node, that call would take the child out of the list
	// again.
	child->setParent(this);
}

bool ISceneNode::removeChild(ISceneNode* child)
{
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		if (*it != child)
			continue;
		child->Parent = 0;
		child->SceneManager = 0;
		Children.erase(it);
		// Comes last because it may destroy the child; a caller that wants to go on using the
		// child needs its own reference.
		child->drop();
		return true;
	}
	return false;
}

void ISceneNode::removeAll()
{
	// Unlink the whole list before the drops, so a child's destructor never sees a half-emptied
	// list of this node.
	ISceneNodeList children;
	children.swap(Children);
	for (ISceneNodeList::Iterator it = children.begin(); it != children.end(); ++it)
	{
		(*it)->Parent = 0;
		(*it)->SceneManager = 0;
		(*it)->drop();
	}
}

// May destroy this node if the parent held the last reference.
void ISceneNode::remove()
{
	if (Parent)
		Parent->removeChild(this);
}

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	// Duplicates are accepted: an animator added twice runs twice per pass, and removeAnimator
	// takes out one entry per call.
	Animators.push_back(animator);
	animator->grab();
	animator->onBind(this);
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator)
{
	for (ISceneNodeAnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it)
	{
		if (*it != animator)
			continue;
		animator->onUnbind(this);
		Animators.erase(it);
		animator->drop();
		return;
	}
}

void ISceneNode::removeAnimators()
{
	dropAll(Animators, this);
}

void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	// Unlike addAnimator, this refuses an animator already in the list and does not call onBind,
	// though removal does call onUnbind.
	for (ISceneNodeAnimatorList::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it)
		if (*it == animator)
			return;
	animator->grab();
	BindedAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator)
{
	for (ISceneNodeAnimatorList::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it)
	{
		if (*it != animator)
			continue;
		animator->onUnbind(this);
		BindedAnimators.erase(it);
		animator->drop();
		return;
	}
}

void ISceneNode::removeBindedAnimators()
{
	dropAll(BindedAnimators, this);
}

video::SMaterial& ISceneNode::getMaterial(u32 /*num*/)
{
	return scratchMaterial();
}

void ISceneNode::setScale(const core::vector3df& scale)
{
	RelativeScale = scale;
	StateFlags |= ESNSF_SCALE_CHANGED;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
	RelativeRotation = rotation;
	StateFlags |= ESNSF_ROTATION_CHANGED;
}

void ISceneNode::setPosition(const core::vector3df& position)
{
	RelativeTranslation = position;
	StateFlags |= ESNSF_POSITION_CHANGED;
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
	if (selector == TriangleSelector)
		return;
	// The new selector is grabbed before the old one is dropped, in case the old one holds the
	// last reference to it.
	if (selector)
		selector->grab();
	if (TriangleSelector)
		TriangleSelector->drop();
	TriangleSelector = selector;
}

void ISceneNode::updateAbsolutePosition(bool recursive)
{
	// A node is recomputed for its own changes or because its parent's matrix changed, so the
	// parent has to be updated first.
	const bool stale =
		(StateFlags & AbsoluteStaleBits) || (Parent && (Parent->StateFlags & ESNSF_ABSOLUTE_CHANGED));
	if (stale)
	{
		if (Parent)
			multiplyAffine(AbsoluteTransformation, Parent->getAbsoluteTransformation(), getRelativeTransformation());
		else
			AbsoluteTransformation = getRelativeTransformation();
		// The changed bit stays set until OnAnimate clears it, so the children still see it when
		// their turn comes.
		StateFlags |= ESNSF_ABSOLUTE_CHANGED | ESNSF_WORLD_BOX_STALE;
		StateFlags &= ~ESNSF_PARENT_CHANGED;
	}

	// Children are visited even when this node was up to date, since changes may lie deeper in the
	// tree.
	if (recursive)
		for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
			(*it)->updateAbsolutePosition(true);
}

void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
	for (u32 i = 0; i < getMaterialCount(); ++i)
		getMaterial(i).setFlag(flag, newvalue);
}

void ISceneNode::setMaterialTexture(u32 textureLayer, video::ITexture* texture)
{
	// A layer beyond the material's limit is ignored; otherwise the texture goes to that layer of
	// each material.
	if (textureLayer >= video::MATERIAL_MAX_TEXTURES)
		return;
	for (u32 i = 0; i < getMaterialCount(); ++i)
		getMaterial(i).setTexture(textureLayer, texture);
}

void ISceneNode::cloneMembers(ISceneNode* toCopyFrom)
{
	if (!toCopyFrom)
		return;

	if (toCopyFrom != this)
		Name = toCopyFrom->Name;
	AbsoluteTransformation = toCopyFrom->AbsoluteTransformation;
	RelativeTransformation = toCopyFrom->RelativeTransformation;
	RelativeTranslation = toCopyFrom->RelativeTranslation;
	RelativeRotation = toCopyFrom->RelativeRotation;
	RelativeScale = toCopyFrom->RelativeScale;
	ID = toCopyFrom->ID;
	// The selector is shared, not copied; the setter takes a reference for this node.
	setTriangleSelector(toCopyFrom->TriangleSelector);
	AutomaticCullingState = toCopyFrom->AutomaticCullingState;
	DebugDataVisible = toCopyFrom->DebugDataVisible;
	// Copied along with the matrices, so a change still pending in the source is pending here too.
	StateFlags = toCopyFrom->StateFlags;
	IsVisible = toCopyFrom->IsVisible;
	// The copy belongs to no scene yet; it gets a manager from its parent when it is added to one.
	SceneManager = 0;

	for (ISceneNodeList::Iterator it = toCopyFrom->Children.begin(); it != toCopyFrom->Children.end(); ++it)
	{
		// Each child's clone() is expected to bring its own subtree, so the whole branch is copied
		// by recursion.
		ISceneNode* copy = (*it)->clone();
		if (!copy)
			continue;
		addChild(copy);
		// clone() hands over one reference and addChild takes another; dropping the first leaves
		// this node as the owner. The animators below work the same way.
		copy->drop();
	}

	for (ISceneNodeAnimatorList::Iterator it = toCopyFrom->Animators.begin(); it != toCopyFrom->Animators.end();
		 ++it)
	{
		ISceneNodeAnimator* copy = (*it)->createClone();
		if (!copy)
			continue;
		addAnimator(copy);
		copy->drop();
	}
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
	if (!uid)
		return 0;
	// Case is ignored. The node itself is tested before its children, so the first match in
	// depth-first order wins.
	if (strcasecmp(getUID(), uid) == 0)
		return this;
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
		if (ISceneNode* found = (*it)->getSceneNodeFromUID(uid))
			return found;
	return 0;
}

void ISceneNode::setParent(ISceneNode* newParent)
{
	// Keeps the node alive while remove() drops the old parent's reference; the drop() at the end
	// balances it. The node is not entered in newParent's child list here, which addChild has done
	// beforehand.
	grab();
	remove();

	Parent = newParent;
	StateFlags |= ESNSF_PARENT_CHANGED;

	// Removal sets SceneManager to null, so even a node moved within one scene comes through here.
	// The children get the manager before onChangedSceneManager runs.
	if (newParent && newParent->SceneManager != SceneManager)
	{
		SceneManager = newParent->SceneManager;
		for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
			(*it)->setSceneManager(SceneManager);
		onChangedSceneManager();
	}

	drop();
}

void ISceneNode::setSceneManager(ISceneManager* /*newManager*/)
{
	// The argument is ignored and the manager read from the parent, so the parent must have its
	// manager before its children are told.
	SceneManager = Parent ? Parent->SceneManager : 0;
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->setSceneManager(SceneManager);
	onChangedSceneManager();
}

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;

	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addVector3d("Position", getPosition());
	out->addQuaternion("Rotation", getRotation());
	out->addVector3d("Scale", getScale());
	out->addBool("Visible", isVisible());
	out->addEnum("AutomaticCulling", AutomaticCullingNames[cullingNameIndex(AutomaticCullingState)],
		AutomaticCullingNames);
	out->addInt("DebugDataVisible", DebugDataVisible);
	out->addBool("IsDebugObject", isDebugObject());

	// This is a comparison, not a bit test, so the two extra attributes are left out when other
	// flags are set as well. Reading uses the same condition.
	if (options && options->Flags == io::EARWF_FOR_EDITOR)
	{
		out->addFloat("Camera Offset", getCameraOffset());
		out->addInt("Rendering Layer", getRenderingLayer());
	}
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;

	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");

	setPosition(in->getAttributeAsVector3d("Position"));

	const wchar_t* rotationType = in->getAttributeTypeString("Rotation");
	// A rotation stored as a vector holds Euler angles in degrees: 90 becomes about 1.5708 radians
	// before the conversion.
	if (rotationType && std::wcscmp(rotationType, L"vector3d") == 0)
		setRotation(QuaternionFromEulerRadians(in->getAttributeAsVector3d("Rotation") * DegToRad));
	else
		setRotation(in->getAttributeAsQuaternion("Rotation"));

	setScale(in->getAttributeAsVector3d("Scale"));

	IsVisible = in->getAttributeAsBool("Visible") ? 1 : 0;
	const s32 cullingIndex = in->getAttributeAsEnumeration("AutomaticCulling", AutomaticCullingNames);
	AutomaticCullingState = cullingTypeFromIndex(cullingIndex);
	DebugDataVisible = in->getAttributeAsInt("DebugDataVisible");
	if (in->getAttributeAsBool("IsDebugObject"))
		StateFlags |= ESNSF_DEBUG_OBJECT;
	else
		StateFlags &= ~ESNSF_DEBUG_OBJECT;

	if (options && options->Flags == io::EARWF_FOR_EDITOR)
	{
		setCameraOffset(in->getAttributeAsFloat("Camera Offset"));
		setRenderingLayer(in->getAttributeAsInt("Rendering Layer"));
	}

	// The setters above raised the change bits, so this recomputes the absolute matrix. Children
	// are not visited; they follow when they are next updated.
	updateAbsolutePosition(false);
}

} // end namespace scene
} // end namespace irr
