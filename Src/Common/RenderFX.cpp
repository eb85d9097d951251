/*
 * Sets and resets the state of an effect record; both scale methods pass their results through
 * ToFixed, so no float input can wrap the unsigned 16.16 fields.
 */
#include "RenderFX.h"

namespace
{
// A float in 16.16 fixed point as the unsigned field holds it: truncated, negatives and NaN 0,
// too large values saturated.
irr::u32 ToFixed(float value)
{
	// Negated so that NaN, which fails every ordered comparison, returns 0 too.
	if (!(value > 0.0f))
		return 0;
	// As a float this literal is 2^32, so whatever gets past this test fits the cast.
	if (value >= 4294967295.0f)
		return 0xFFFFFFFFu;
	return static_cast<irr::u32>(value);
}
} // namespace

void PixelFX::Reset()
{
	static constexpr irr::s32 kSettings[6] = {1, 0, 0, 7, 0, 1};
	for (int i = 0; i < 6; ++i)
		m_settings[i] = kSettings[i];
	m_depth = 0.0f;
}

RenderFX::RenderFX()
{
	// Reset leaves the quaternion alone, so its identity is set here.
	m_rotation.set(0.0f, 0.0f, 0.0f, 1.0f);
	RenderFX::Reset();
}

void RenderFX::Reset()
{
	PixelFX::Reset();
	ResetColors();
	m_alpha = 1.0f;
	m_scaleX = 65536;
	m_scaleY = 65536;
	m_scaleReserved[0] = m_scaleReserved[1] = 0;
	m_pivotX = m_pivotY = 0.0f;
	m_pivotReserved[0] = m_pivotReserved[1] = 1.0f;
	for (irr::u32& w : m_pivotWords)
		w = 0;
	m_flags = 0;
	for (float& v : m_vOffsets)
		v = 0.0f;
	m_tailLevels[0] = m_tailLevels[1] = 255;
	m_tailValue = 0.0f;
	m_tailFlag = true;
}

void RenderFX::ResetColors()
{
	for (irr::u32& c : m_colors)
		c = 0xFFFFFFFFu;
}

void RenderFX::SetColors(irr::u32 c0, irr::u32 c1, irr::u32 c2, irr::u32 c3)
{
	m_colors[0] = c0;
	m_colors[1] = c1;
	m_colors[2] = c2;
	m_colors[3] = c3;
}

void RenderFX::SetRotate(const irr::core::quaternion& rotation)
{
	m_rotation = rotation;
	m_flags |= RFX_ROTATE;
}

void RenderFX::SetScale(float x, float y)
{
	m_scaleX = ToFixed(x * 65536.0f);
	m_scaleY = ToFixed(y * 65536.0f);
}

void RenderFX::MultiplyScale(float x, float y)
{
	// From 65536, a factor of 1.5 gives 98304; successive calls compound.
	m_scaleX = ToFixed(static_cast<float>(m_scaleX) * x);
	m_scaleY = ToFixed(static_cast<float>(m_scaleY) * y);
}
