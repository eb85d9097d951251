/*
 * Moves the texture of two backdrops by rewriting the coordinates of their first quad before every
 * draw. Both render methods ask PrepareMaterial first and draw nothing when it answers false. The
 * scroll has no counter of its own: the current u is read back from vertex 0, so whatever rewrites
 * that vertex also sets where the scroll goes on.
 */
#include "CSpaceLevelSceneNode.h"

#include "ITexture.h"

#include <cmath>

using namespace irr;

namespace
{
// The backdrops' pi.
constexpr f32 kPi = 3.14159274f;
constexpr f32 kSpaceAngle = 0.5235988f; // 30 degrees
} // namespace

BCBackdropSceneNode::BCBackdropSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale, f32 scroll,
	f32 angle)
	: BCTextSceneNode(parent, mgr, id, position, rotation, scale), m_scroll(scroll), m_angle(angle)
{
	init();
}

void BCBackdropSceneNode::init()
{
	core::quaternion q;
	// Built from m_angle alone, so repeated calls do not add up and the rotation given to the
	// constructor is replaced.
	q.fromAngleAxis(m_angle, core::vector3df(0.0f, 0.0f, -1.0f));
	setRotation(q);
}

void BCBackdropSceneNode::SetAlpha(float degrees)
{
	m_angle = degrees / 180.0f * kPi;
	init();
}

// The texture repeats so shifted coordinates wrap around the picture.
bool BCBackdropSceneNode::PrepareMaterial()
{
	if (m_MeshMatBufs.empty() || m_MeshVerticeBufs.empty())
		return false;
	video::SMaterial& material = m_MeshMatBufs[0];
	video::ITexture* texture = material.getTexture(0);
	if (!texture)
		return false;
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_ZWRITE_ENABLE, true);
	material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	texture->setWrap(video::ETW_REPEAT);
	// Both render methods write vertices 0 to 3 without a further check.
	return m_MeshVerticeBufs[0].size() >= 4;
}

CSpaceLevelSceneNode::CSpaceLevelSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: BCBackdropSceneNode(parent, mgr, id, position, rotation, scale, 50.0f, kSpaceAngle)
{
}

CSpaceLevelSceneNode::~CSpaceLevelSceneNode() {}

void CSpaceLevelSceneNode::render(void* renderData)
{
	if (!PrepareMaterial())
		return;
	video::S3DVertex* v = m_MeshVerticeBufs[0].pointer();
	f32 a = v[0].TCoords.X - m_scroll;
	f32 b = v[1].TCoords.X - m_scroll;
	// Both edges step by the same whole unit, which a repeating texture does not show: u at -0.9
	// with a scroll of 0.2 gives -1.1, then -0.1.
	if (a < -1.0f)
	{
		a += 1.0f;
		b += 1.0f;
	}
	v[0].TCoords.X = a;
	v[1].TCoords.X = b;
	// Taken from the left edge, whose v stays unchanged, so the slant does not grow with each
	// draw: 0 and 1 on the left give 0.1 and 0.9.
	v[1].TCoords.Y = v[0].TCoords.Y + 0.1f;
	v[2].TCoords.X = b;
	v[2].TCoords.Y = v[3].TCoords.Y - 0.1f;
	v[3].TCoords.X = a;
	BCTextSceneNode::render(renderData);
}

CThornLevelSceneNode::CThornLevelSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: BCBackdropSceneNode(parent, mgr, id, position, rotation, scale, 0.0f, 0.0f)
{
}

CThornLevelSceneNode::~CThornLevelSceneNode() {}

void CThornLevelSceneNode::render(void* renderData)
{
	if (!PrepareMaterial())
		return;
	video::S3DVertex* v = m_MeshVerticeBufs[0].pointer();
	f32 u = v[0].TCoords.X - SHIFT_PER_DRAW;
	// trunc rounds toward zero, so the sign stays: -0.9 moves to -1.27 and becomes -0.27.
	if (u < 0.0f || u > 1.0f)
		u -= std::trunc(u);
	const f32 xy[4][2] = {{-540.0f, 460.0f}, {540.0f, 460.0f}, {540.0f, -460.0f}, {-540.0f, -460.0f}};
	const f32 uv[4][2] = {{u, 0.0f}, {u + 1.0f, 0.0f}, {u + 1.0f, 1.0f}, {u, 1.0f}};
	for (u32 k = 0; k < 4; ++k)
	{
		v[k].Pos.X = xy[k][0];
		v[k].Pos.Y = xy[k][1];
		v[k].TCoords.set(uv[k][0], uv[k][1]);
	}
	BCTextSceneNode::render(renderData);
}
