/*
 * Builds a belt as a strip of flat quads with a half-cylinder drum at each end, then moves the
 * picture on it by rewriting texture coordinates. BuildMesh lays out the vertices, strip first,
 * and CopyShapeVertices and render rely on that order and on four vertices per quad. Without an
 * animation render scrolls the coordinates by elapsed time; with one it maps the current sprite
 * module onto each quad. setPosition moves the vertices themselves, because render sets no world
 * transform.
 */
#include "CConveyBeltSceneNode.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "UniqueTimer.h"

#include "CMeshBuffer.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SMesh.h"
#include "irrAlloc.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace
{
// The belt's pi, as the drums were always built with it.
constexpr f32 kPi = 3.1415925f;
// Transparent through the texture's alpha.
constexpr s32 kBeltMaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;

void SetQuadUV(video::S3DVertex* q, f32 u0, f32 v0, f32 u1, f32 v1, f32 u2, f32 v2, f32 u3, f32 v3)
{
	q[0].TCoords.set(u0, v0);
	q[1].TCoords.set(u1, v1);
	q[2].TCoords.set(u2, v2);
	q[3].TCoords.set(u3, v3);
}
} // namespace

CConveyBeltSceneNode::CConveyBeltSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id,
	UniqueTimer* timer, const BeltProperty_t* property, core::position2d<s32> position, s32 angle)
	: BCSceneNodeBase(parent, mgr, id,
		  core::vector3df(static_cast<f32>(position.X), static_cast<f32>(position.Y), 0.0f),
		  core::quaternion(0.0f, static_cast<f32>(angle), 0.0f), core::vector3df(1.0f, 1.0f, 1.0f)),
	  m_Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_mesh(0), m_speed(50.0f), m_sliceHeightInt(0), m_beltWidthInt(0),
	  m_timer(timer), m_sliceNum(0), m_cylinderSlice(0), m_leftIncline(0.0f), m_rightIncline(0.0f),
	  m_cylinderRadius(0.0f), m_animation(0)
{
	for (video::S3DVertex& v : m_shapeVertices)
		v = video::S3DVertex(0, 0, 0, 0, 0, 0, video::SColor(0), 0, 0);
	m_mesh = new (EMH_DEFAULT) scene::SMesh();
	if (property)
		BuildMesh(*property);
}

CConveyBeltSceneNode::~CConveyBeltSceneNode()
{
	if (m_mesh)
		m_mesh->drop();
	m_mesh = 0;
}

// The cast relies on buffer 0 being the one BuildMesh adds, which has this vertex type.
scene::CMeshBuffer<video::S3DVertex>* CConveyBeltSceneNode::GetMeshBuffer() const
{
	return m_mesh ? static_cast<scene::CMeshBuffer<video::S3DVertex>*>(m_mesh->getMeshBuffer(0)) : 0;
}

void CConveyBeltSceneNode::BuildMesh(const BeltProperty_t& p)
{
	// A record with negative counts builds nothing of that part, and one too large for 16-bit
	// indices is cut short.
	const s32 N = core::clamp(p.sliceNum, 0, MAX_QUADS);
	// The strip has first claim on the limit and the two drums share the rest, so N + 2 * C stays
	// within MAX_QUADS.
	const s32 C = core::clamp(p.cylinderSlice, 0, (MAX_QUADS - N) / 2);
	const f32 k = p.leftIncline, k2 = p.rightIncline, R = p.cylinderRadius;
	m_sliceNum = N;
	m_cylinderSlice = C;
	m_leftIncline = k;
	m_rightIncline = k2;
	m_cylinderRadius = R;
	// Fractions are cut off: a slice height of 32.7 builds slices of 32. render divides by the
	// same integer, so the scroll matches the geometry.
	m_sliceHeightInt = static_cast<s32>(p.sliceHeight);
	m_beltWidthInt = static_cast<s32>(p.beltWidth);
	const f32 H = static_cast<f32>(m_sliceHeightInt);
	const f32 W = static_cast<f32>(m_beltWidthInt);

	scene::CMeshBuffer<video::S3DVertex>* buffer = new (EMH_DEFAULT) scene::CMeshBuffer<video::S3DVertex>();
	const u32 quads = static_cast<u32>(N + 2 * C);
	buffer->Vertices.reallocate(4 * quads);
	buffer->Indices.reallocate(6 * quads);
	const video::SColor white(0xFFFFFFFFu);
	auto addQuad = [&](const core::vector3df (&pos)[4], const core::vector3df& normal) {
		const u16 b = static_cast<u16>(buffer->Vertices.size());
		for (const core::vector3df& p3 : pos)
			buffer->Vertices.push_back(video::S3DVertex(p3, normal, white, core::vector2df(0.0f, 0.0f)));
		// Both triangles share the diagonal from b to b + 2: the second quad, b = 4, gives 4, 6,
		// 5, 4, 7, 6.
		const u16 tri[6] = {b, static_cast<u16>(b + 2), static_cast<u16>(b + 1), b, static_cast<u16>(b + 3),
			static_cast<u16>(b + 2)};
		for (u16 i : tri)
			buffer->Indices.push_back(i);
		return &buffer->Vertices[b];
	};

	for (s32 i = 0; i < N; ++i)
	{
		const f32 y = i * H;
		// Corner order is right near, right far, left far, left near, which render and
		// CopyShapeVertices depend on. Each side leans by its incline per unit of y: with W 100, H
		// 10 and k2 0.5, slice 1 has its right edge run from x 105 to 110.
		const core::vector3df pos[4] = {core::vector3df(W + i * H * k2, y, 0.0f),
			core::vector3df(W + (i + 1) * H * k2, y + H, 0.0f), core::vector3df((i + 1) * H * k, y + H, 0.0f),
			core::vector3df(i * H * k, y, 0.0f)};
		SetQuadUV(addQuad(pos, core::vector3df(0, 0, 1)), 1, 1, 1, 0, 0, 0, 0, 1);
	}

	// The drums: half-cylinders of radius R; their v runs on from the strip's over the arc length
	// (none for a belt without slice height).
	const f32 t = H != 0.0f ? -kPi * R / H : 0.0f;
	const f32 Y = N * H;
	const f32 X = H * k * N;
	for (s32 m = 0; m < C; ++m)
	{
		const f32 a0 = m * kPi / C, a1 = (m + 1) * kPi / C;
		const f32 e0 = k * (m * kPi * R) / C, e1 = k * ((m + 1) * kPi * R) / C;
		// The angle takes z from 0 to 2 * R while y bulges towards Y + R and returns. Both sides
		// follow the left incline, mirrored, so the right edge meets the strip's when rightIncline
		// is -leftIncline.
		const core::vector3df pos[4] = {core::vector3df(W - X - e0, Y + R * std::sin(a0), R - R * std::cos(a0)),
			core::vector3df(W - X - e1, Y + R * std::sin(a1), R - R * std::cos(a1)),
			core::vector3df(X + e1, Y + R * std::sin(a1), R - R * std::cos(a1)),
			core::vector3df(X + e0, Y + R * std::sin(a0), R - R * std::cos(a0))};
		// The strip ends at v = 0, so the drum continues into negative v: R 10, H 10 and C 4 make
		// t about -3.14 and the first quad run from 0 to -0.785.
		SetQuadUV(addQuad(pos, core::vector3df(0, 0, 1)), 1, m * t / C, 1, (m + 1) * t / C, 0, (m + 1) * t / C, 0,
			m * t / C);
	}
	for (s32 m = 0; m < C; ++m)
	{
		const f32 a0 = m * kPi / C, a1 = (m + 1) * kPi / C;
		// This drum comes round from z = 2 * R to the strip's start at z = 0, bulging towards y =
		// -R. Its sides are straight because the strip starts there at width W with no lean.
		const core::vector3df pos[4] = {core::vector3df(W, -R * std::sin(a0), R + R * std::cos(a0)),
			core::vector3df(W, -R * std::sin(a1), R + R * std::cos(a1)),
			core::vector3df(0.0f, -R * std::sin(a1), R + R * std::cos(a1)),
			core::vector3df(0.0f, -R * std::sin(a0), R + R * std::cos(a0))};
		SetQuadUV(addQuad(pos, core::vector3df(0, 0, -1)), 1, m * t / C, 1, (m + 1) * t / C, 0, (m + 1) * t / C, 0,
			m * t / C);
	}

	// Puts the belt below y = 0: N 5, H 10 and R 10 give a shift of -70, so the strip spans -70 to
	// -20.
	const f32 shift = -(N * H + 2.0f * R);
	for (u32 i = 0; i < buffer->Vertices.size(); ++i)
		buffer->Vertices[i].Pos.Y += shift;
	buffer->recalculateBoundingBox();

	m_material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(kBeltMaterialType));
	m_material.setFlag(video::EMF_LIGHTING, false);
	m_material.setFlag(video::EMF_ZWRITE_ENABLE, true);
	m_material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	m_material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
	buffer->getMaterial() = m_material;
	m_mesh->addMeshBuffer(buffer);
	buffer->drop();
	m_mesh->recalculateBoundingBox();
	// The same through the node's own material call, as every game node does.
	setMaterialFlag(video::EMF_LIGHTING, false);
	setMaterialFlag(video::EMF_ZWRITE_ENABLE, true);
	setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
	setMaterialFlag(video::EMF_FRONT_FACE_CULLING, false);

	CopyShapeVertices();
}

void CConveyBeltSceneNode::CopyShapeVertices()
{
	scene::CMeshBuffer<video::S3DVertex>* buffer = GetMeshBuffer();
	if (!buffer || m_sliceNum <= 0)
		return;
	const u32 n = static_cast<u32>(m_sliceNum);
	// Far left, far right, near left and near right corners of the whole strip, without the drums;
	// n = 5 picks vertices 18, 17, 3 and 0.
	const u32 from[4] = {4 * n - 2, 4 * n - 3, 3, 0};
	for (u32 i = 0; i < 4; ++i)
		m_shapeVertices[i] = buffer->Vertices[from[i]];
}

void CConveyBeltSceneNode::SetTexture(video::ITexture* texture)
{
	// render draws with the buffer's material, so the texture goes there and not into m_material.
	if (scene::CMeshBuffer<video::S3DVertex>* buffer = GetMeshBuffer())
		buffer->getMaterial().setTexture(0, texture);
}

void CConveyBeltSceneNode::SetAnimation(AnimObject2D* animation)
{
	m_animation = animation;
	if (animation && animation->GetASpritePtr())
		SetTexture(animation->GetASpritePtr()->GetTex(0));
}

void CConveyBeltSceneNode::setPosition(f32 x, f32 y, f32 z, bool keepSide)
{
	scene::CMeshBuffer<video::S3DVertex>* buffer = GetMeshBuffer();
	if (!buffer)
		return;
	const core::vector3df& current = getPosition();
	const f32 dx = x - current.X, dy = y - current.Y, dz = z - current.Z;
	const f32 s = x - y;
	for (u32 i = 0; i < buffer->Vertices.size(); ++i)
	{
		core::vector3df& p = buffer->Vertices[i].Pos;
		p.X += dx;
		// Vertex y runs opposite to node y: raising the node's y by 5 lowers the vertices by 5.
		p.Y -= dy;
		p.Z += dz;
		if (!keepSide)
		{
			// Mirrors the moved vertex across the line X + Y = s: at position (30, 10) s is 20,
			// and (35, 5) becomes (15, -15). A second such call at the same position mirrors the
			// belt back.
			const f32 oldX = p.X;
			p.X = s - p.Y;
			p.Y = s - oldX;
		}
	}
	// The corner copies hold the old positions until they are taken again.
	CopyShapeVertices();
	ISceneNode::setPosition(core::vector3df(x, y, z));
}

void CConveyBeltSceneNode::setPosition(const core::vector3df& position, bool keepSide)
{
	setPosition(position.X, position.Y, position.Z, keepSide);
}

void CConveyBeltSceneNode::render(void*)
{
	scene::CMeshBuffer<video::S3DVertex>* buffer = GetMeshBuffer();
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!buffer || !driver)
		return;

	const u32 quads = buffer->Vertices.size() / 4;
	video::S3DVertex* v = buffer->Vertices.pointer();
	if (!m_animation)
	{
		// The scroll lives in the texture coordinates themselves; a belt without slice height
		// does not scroll.
		const f32 step = m_timer ? static_cast<f32>(m_timer->GetIntervalTime()) : 0.0f;
		// An interval of 20 at speed 50 and slice height 10 gives a shift of 0.1. The shift is
		// stored in the vertices, so each render call advances the belt.
		const f32 d = m_sliceHeightInt != 0 ? (step / 1000.0f) * m_speed / static_cast<f32>(m_sliceHeightInt) : 0.0f;
		for (u32 q = 0; q < quads; ++q)
		{
			video::S3DVertex* quad = v + 4 * q;
			f32 a = quad[0].TCoords.Y - d;
			f32 b = quad[1].TCoords.Y - d;
			// Adding 1 to both keeps the slice's extent and shows the same picture on a repeating
			// texture: b -1.05 and a -0.05 become -0.05 and 0.95.
			if (b < -1.0f)
			{
				a += 1.0f;
				b += 1.0f;
			}
			SetQuadUV(quad, 1, a, 1, b, 0, b, 0, a);
		}
	}
	else if (ASprite* sprite = m_animation->GetASpritePtr().get())
	{
		// The module numbered by the animation's current animation frame; an animation longer
		// than the sprite's module list keeps the picture it showed.
		const int module = m_animation->m_aframe;
		if (module >= 0 && module < sprite->GetNumberOfModules())
		{
			const ASprite::Module m = sprite->GetModule(module);
			const bool flip = (m_animation->m_drawFlags & ASprite::FLAG_FLIP_X) != 0;
			for (u32 q = 0; q < quads; ++q)
			{
				video::S3DVertex* quad = v + 4 * q;
				// Here u runs along the belt and v across it, a quarter turn from the scrolling
				// case; the flip swaps the ends of u.
				if (flip)
					SetQuadUV(quad, m.uRight, m.vBottom, m.uLeft, m.vBottom, m.uLeft, m.vTop, m.uRight, m.vTop);
				else
					SetQuadUV(quad, m.uLeft, m.vBottom, m.uRight, m.vBottom, m.uRight, m.vTop, m.uLeft, m.vTop);
			}
		}
	}

	driver->setMaterial(buffer->getMaterial());
	driver->drawMeshBuffer(buffer);
}
