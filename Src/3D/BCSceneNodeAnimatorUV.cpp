/*
 * Turns elapsed engine time into a texture matrix: each call adds speed times time to angle,
 * translation and scale, then writes the result to the node's textured materials. The totals
 * persist between calls, so a new speed continues from the current state.
 */
#include "BCSceneNodeAnimatorUV.h"

#include "ISceneNode.h"
#include "SMaterial.h"

#include <cmath>

using namespace irr;

BCSceneNodeAnimatorUV::BCSceneNodeAnimatorUV(u32 timeMs)
	: m_rotationSpeed(0.0f), m_rotationCentre(0.0f, 0.0f), m_translationSpeed(0.0f, 0.0f), m_scaleSpeed(0.0f, 0.0f),
	  m_angle(0.0f), m_translation(0.0f, 0.0f), m_scale(1.0f, 1.0f), m_lastTime(timeMs)
{
}

void BCSceneNodeAnimatorUV::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;

	// One time unit is 10 ms.
	const f32 dt = static_cast<f32>(timeMs - m_lastTime) / 10.0f;
	if (dt == 0.0f)
		return;

	m_angle += dt * m_rotationSpeed;
	// The remainder keeps its sign: 1.2 becomes 0.2 and -1.2 becomes -0.2.
	m_translation.X = std::fmod(m_translation.X + dt * m_translationSpeed.X, 1.0f);
	m_translation.Y = std::fmod(m_translation.Y + dt * m_translationSpeed.Y, 1.0f);
	m_scale.X += dt * m_scaleSpeed.X;
	m_scale.Y += dt * m_scaleSpeed.Y;

	// Rotation about the centre, then scale, then translation, in texture space.
	const f32 c = std::cos(m_angle);
	const f32 s = std::sin(m_angle);
	const core::vector2df& centre = m_rotationCentre;
	core::matrix4 m;
	m[0] = c * m_scale.X;
	m[1] = s * m_scale.Y;
	m[4] = -s * m_scale.X;
	m[5] = c * m_scale.Y;
	// Keeps the centre fixed while turning: centre (0.5, 0.5), 90 degrees and scale 1 give u' = 1
	// - v and v' = u before translation.
	m[8] = ((centre.X - c * centre.X) + s * centre.Y) * m_scale.X + m_translation.X;
	m[9] = ((centre.Y - s * centre.X) - c * centre.Y) * m_scale.Y + m_translation.Y;

	for (u32 i = 0; i < node->getMaterialCount(); ++i)
	{
		video::SMaterial& material = node->getMaterial(i);
		if (material.getTexture(0))
			material.setTextureMatrix(0, m);
	}

	m_lastTime = timeMs;
}
