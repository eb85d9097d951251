#pragma once

#include "BCSceneNodeBase.h"
#include "S3DVertex.h"
#include "SMaterial.h"

#include <irrlicht/position2d.h>

namespace irr
{
namespace scene
{
class SMesh;
template <class T>
class CMeshBuffer;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

class UniqueTimer;
class AnimObject2D;

//! The shape of a belt, filled by the belt actor from its tuning or its length.
struct BeltProperty_t
{
	irr::s32 sliceNum;      //!< straight slices
	irr::s32 cylinderSlice; //!< slices of each drum (0: no drums)
	irr::f32 leftIncline;   //!< x shift per unit of height of the left edge
	irr::f32 rightIncline;  //!< the same for the right edge
	irr::f32 cylinderRadius;
	irr::f32 beltWidth;
	irr::f32 sliceHeight;
};

//! A moving belt drawn as one mesh of textured slices: a straight strip whose edges slant by a
//! fixed amount per slice, optionally closed at the top and the bottom by half-cylinder drums, so
//! a belt seen in perspective rolls over its drums. The texture scrolls along the belt at a set
//! speed, or every slice shows the current picture of an animation. The belt actors place it,
//! draw it from their own draw and read its four corners for their collision areas.
class CConveyBeltSceneNode : public BCSceneNodeBase
{
public:
	//! Straight slices first, then the top drum, then the bottom drum; most quads a belt builds
	//! (its vertices must stay addressable by 16-bit indices).
	static constexpr irr::s32 MAX_QUADS = 16384;

	//! Node at (position.X, position.Y, 0) turned by (0, angle, 0) radians; builds the mesh from
	//! the record. Negative slice counts count as 0, and counts past MAX_QUADS are cut to it.
	CConveyBeltSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id,
		UniqueTimer* timer, const BeltProperty_t* property, irr::core::position2d<irr::s32> position, irr::s32 angle);
	~CConveyBeltSceneNode() override;

	//! Scroll speed in units per second (50 until set); 0 freezes the belt.
	void SetSpeed(float speed) { m_speed = speed; }
	float GetSpeed() const { return m_speed; }
	//! The belt's texture (texture layer 0 of the mesh buffer's material).
	void SetTexture(irr::video::ITexture* texture);
	//! Shows the animation's current picture on every slice (null: scroll again); the texture
	//! becomes the animation sprite's image 0.
	void SetAnimation(AnimObject2D* animation);
	//! The belt's corners: 0 top-left, 1 top-right (the end of the straight strip), 2 bottom-left,
	//! 3 bottom-right (its start). All zero for a belt without straight slices.
	const irr::video::S3DVertex* GetShapeVertices() const { return m_shapeVertices; }

	//! Moves the geometry itself by the change of position (its y axis runs the other way from the
	//! node's) and, unless keepSide, mirrors it across the line through the new position on which a
	//! vertex's x + y equals x - y (the belt turned to the other side); then sets the node position.
	virtual void setPosition(irr::f32 x, irr::f32 y, irr::f32 z, bool keepSide);
	virtual void setPosition(const irr::core::vector3df& position, bool keepSide);
	using irr::scene::ISceneNode::setPosition;

	//! Advances the texture coordinates and draws the mesh in the caller's world transformation
	//! (the vertices carry the node's position).
	void render(void* renderData) override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_Box; }
	irr::video::SMaterial& getMaterial(irr::u32 i) override { return m_material; }
	irr::u32 getMaterialCount() const override { return 1; }

	//! The belt geometry's one buffer.
	irr::scene::CMeshBuffer<irr::video::S3DVertex>* GetMeshBuffer() const;

private:
	void BuildMesh(const BeltProperty_t& property);
	void CopyShapeVertices();

	irr::core::aabbox3d<irr::f32> m_Box;
	irr::video::S3DVertex m_shapeVertices[4];
	irr::video::SMaterial m_material;
	irr::scene::SMesh* m_mesh;
	irr::f32 m_speed;
	irr::s32 m_sliceHeightInt;
	irr::s32 m_beltWidthInt;
	UniqueTimer* m_timer;
	irr::s32 m_sliceNum;
	irr::s32 m_cylinderSlice;
	irr::f32 m_leftIncline;
	irr::f32 m_rightIncline;
	irr::f32 m_cylinderRadius;
	AnimObject2D* m_animation;
};
