// The per-draw effect record: fixed-point scales, rotation switch, reset state and copies.

#include "RenderFX.h"

#include <gtest/gtest.h>

namespace
{

// Exercises the record on its own, without a driver: a test sets values through the setters or the
// open fields and reads back what is stored. Scales are kept as integers in units of 1/65536, so
// the checks compare the stored numbers as well as the floats converted back.
TEST(RenderFX, ScalesAreTruncatedSixteenDotSixteen)
{
	struct SCase
	{
		float x, y;
		irr::u32 fixedX, fixedY;
	};
	// One third times 65536 is 21845.33, stored as 21845. Negative factors end at 0 rather than
	// wrapping in the unsigned field.
	const SCase cases[] = {
		{0.5f, 2.0f, 32768, 131072},
		{1.0f / 3.0f, 1.0f, 21845, 65536},
		// Mirroring is done with the paint flags: a negative factor is no scale at all.
		{-1.0f, 1.0f, 0, 65536},
		{0.0f, -0.25f, 0, 0},
	};
	for (const SCase& c : cases)
	{
		RenderFX fx;
		fx.SetScale(c.x, c.y);
		EXPECT_EQ(fx.m_scaleX, c.fixedX) << c.x;
		EXPECT_EQ(fx.m_scaleY, c.fixedY) << c.y;
		EXPECT_FLOAT_EQ(fx.GetScaleX(), c.fixedX / 65536.0f);
		EXPECT_FLOAT_EQ(fx.GetScaleY(), c.fixedY / 65536.0f);
	}

	RenderFX fx;
	fx.SetScale(1.5f, 1.5f);
	fx.MultiplyScale(2.0f, 2.0f);
	EXPECT_FLOAT_EQ(fx.GetScaleX(), 3.0f);
	EXPECT_FLOAT_EQ(fx.GetScaleY(), 3.0f);
	fx.SetScale(1.0f / 3.0f, 1.0f);
	fx.MultiplyScale(3.0f, -1.0f);
	// The product starts from the truncated value: 21845 times 3 is 65535, one short of a full
	// 65536.
	EXPECT_EQ(fx.m_scaleX, 65535u);
	EXPECT_EQ(fx.m_scaleY, 0u);
}

TEST(RenderFX, ResetKeepsTheRotationButSwitchesItOff)
{
	RenderFX fx;
	EXPECT_FALSE(fx.IsRotated());
	EXPECT_EQ(fx.m_rotation, irr::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));

	irr::core::quaternion turn;
	turn.fromAngleAxis(0.5f, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	fx.SetRotate(turn);
	EXPECT_TRUE(fx.IsRotated());
	EXPECT_EQ(fx.m_flags, static_cast<irr::u32>(RenderFX::RFX_ROTATE));

	// These fields are moved off their defaults first, so that Reset has something to undo.
	fx.SetColors(1, 2, 3, 4);
	fx.SetScale(2.0f, 2.0f);
	fx.m_alpha = 0.25f;
	fx.m_depth = 7.0f;
	fx.m_pivotX = 3.0f;
	fx.m_vOffsets[2] = 0.5f;
	fx.Reset();

	EXPECT_FALSE(fx.IsRotated());
	// The old turn is still stored, so m_rotation means something only while IsRotated is true.
	EXPECT_EQ(fx.m_rotation, turn);
	for (irr::u32 c : fx.m_colors)
		EXPECT_EQ(c, 0xFFFFFFFFu);
	EXPECT_EQ(fx.m_alpha, 1.0f);
	EXPECT_EQ(fx.m_scaleX, 65536u);
	EXPECT_EQ(fx.m_scaleY, 65536u);
	EXPECT_EQ(fx.m_depth, 0.0f);
	EXPECT_EQ(fx.m_pivotX, 0.0f);
	for (float v : fx.m_vOffsets)
		EXPECT_EQ(v, 0.0f);
	const irr::s32 settings[6] = {1, 0, 0, 7, 0, 1};
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(fx.m_settings[i], settings[i]) << i;
}

TEST(RenderFX, CopiesCarryEveryField)
{
	RenderFX fx;
	fx.SetColors(0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u);
	fx.SetScale(0.75f, 1.25f);
	fx.SetRotate(irr::core::quaternion(0.0f, 0.0f, 0.70710677f, 0.70710677f));
	fx.m_pivotX = 12.0f;
	fx.m_pivotY = -4.0f;
	fx.m_vOffsets[0] = 0.125f;
	fx.m_depth = 3.0f;

	// The copy constructor and the assignment are separate paths, so both results go through the
	// same checks.
	RenderFX copy(fx);
	RenderFX assigned;
	assigned = fx;
	for (const RenderFX* c : {&copy, &assigned})
	{
		EXPECT_EQ(c->m_colors[2], 0x99AABBCCu);
		EXPECT_EQ(c->m_scaleX, fx.m_scaleX);
		EXPECT_EQ(c->m_scaleY, fx.m_scaleY);
		EXPECT_TRUE(c->IsRotated());
		EXPECT_EQ(c->m_rotation, fx.m_rotation);
		EXPECT_EQ(c->m_pivotY, -4.0f);
		EXPECT_EQ(c->m_vOffsets[0], 0.125f);
		EXPECT_EQ(c->m_depth, 3.0f);
	}
}

} // namespace
