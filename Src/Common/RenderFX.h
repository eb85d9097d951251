#pragma once

#include <irrlicht/irrTypes.h>
#include <irrlicht/quaternion.h>

//! The base of the per-draw effect records. It carries the depth every painted vertex takes and a
//! few integer settings kept with the record for the pixel effects; painting reads only the depth.
class PixelFX
{
public:
	PixelFX() { PixelFX::Reset(); }
	virtual ~PixelFX() {}

	//! Settings 1, 0, 0, 7, 0, 1 and depth 0.
	virtual void Reset();

	irr::s32 m_settings[6];
	//! The z coordinate of every vertex painted with the record.
	float m_depth;
};

//! The effect record every sprite paint call takes: quad scale, corner colours, transparency,
//! rotation about a pivot, texture v offsets per corner and depth. AnimObject2D and Font each own
//! one; a null record stands for the shared default record.
class RenderFX : public PixelFX
{
public:
	//! Bits of m_flags.
	enum
	{
		RFX_ROTATE = 0x10
	};

	//! Identity rotation, then Reset().
	RenderFX();
	RenderFX(const RenderFX& other) = default;
	RenderFX& operator=(const RenderFX& other) = default;

	//! White corners, alpha 1, scale 1, no flags, no offsets; the rotation quaternion is kept, but
	//! no longer applied since the rotate flag is cleared.
	void Reset() override;

	//! All four corner colours opaque white.
	void ResetColors();
	//! Corner colour k goes to the vertex carrying texture corner k.
	void SetColors(irr::u32 c0, irr::u32 c1, irr::u32 c2, irr::u32 c3);
	//! Stores the rotation and switches it on; only Reset switches it off again.
	void SetRotate(const irr::core::quaternion& rotation);
	//! Scale factors in 16.16 fixed point, truncated; a negative factor gives 0 (mirroring is done
	//! with the paint flags).
	void SetScale(float x, float y);
	//! Multiplies the fixed-point scales by the factors, truncating.
	void MultiplyScale(float x, float y);
	float GetScaleX() const { return m_scaleX * (1.0f / 65536.0f); }
	float GetScaleY() const { return m_scaleY * (1.0f / 65536.0f); }
	bool IsRotated() const { return (m_flags & RFX_ROTATE) != 0; }

	//! ARGB corner colours.
	irr::u32 m_colors[4];
	//! Below 1 it replaces the alpha byte of every corner colour with trunc(alpha * 255).
	float m_alpha;
	//! 16.16 fixed point; 65536 is 1.
	irr::u32 m_scaleX;
	irr::u32 m_scaleY;
	irr::u32 m_scaleReserved[2];
	irr::core::quaternion m_rotation;
	//! The point the rotation turns about, in the units of the paint position.
	float m_pivotX;
	float m_pivotY;
	// Values kept with the record that no painting path reads.
	float m_pivotReserved[2];
	irr::u32 m_pivotWords[4];
	//! RFX_ROTATE.
	irr::u32 m_flags;
	//! Added to the texture v coordinate of vertex k.
	float m_vOffsets[4];
	irr::s32 m_tailLevels[2];
	float m_tailValue;
	bool m_tailFlag;
};
