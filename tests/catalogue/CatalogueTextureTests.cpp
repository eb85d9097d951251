// The catalogue's textures without a GL context: the square's side, the upload formats, and the
// collision box that touches are tested against.

#include <gtest/gtest.h>

#include "CatalogueTexture.h"
#include "CatalogueWriter.h"

using namespace igp;

TEST(CatalogueTexture, SquareSideIsThePowerOfTwoThatHoldsThePicture)
{
	struct Case
	{
		float width, height;
		int side;
	} cases[] = {{161, 255, 256}, {300, 100, 512}, {50, 50, 64}, {64, 64, 64}, {65, 1, 128}, {0, 0, 64}};
	for (const Case& c : cases)
		EXPECT_EQ(Texture::SideFor(c.width, c.height), c.side) << c.width << "x" << c.height;
}

TEST(CatalogueTexture, FormatsConvertInPlace)
{
	// Pixels: opaque white, white with alpha 1, transparent white, then padding to 64 x 64.
	std::vector<uint8_t> base(64 * 64 * 4, 0);
	const uint8_t first[12] = {255, 255, 255, 255, 255, 255, 255, 1, 255, 255, 255, 0};
	std::copy(first, first + 12, base.begin());
	int internal = 0, format = 0, type = 0;

	std::vector<uint8_t> packed = base;
	EXPECT_EQ(Texture::ConvertToFormat(packed, 64, 3, internal, format, type), 64 * 64 * 2);
	EXPECT_EQ(packed.size(), 64u * 64 * 2);
	EXPECT_EQ(packed[0] | (packed[1] << 8), 0xFFFF);
	EXPECT_EQ(packed[2] | (packed[3] << 8), 0xFFFF); // any alpha above 0 keeps the bit
	EXPECT_EQ(packed[4] | (packed[5] << 8), 0xFFFE);

	std::vector<uint8_t> rgb = base;
	EXPECT_EQ(Texture::ConvertToFormat(rgb, 64, 2, internal, format, type), 64 * 64 * 3);
	EXPECT_EQ(rgb[3], 255);
	EXPECT_EQ(rgb[6], 255);

	std::vector<uint8_t> rgba = base;
	EXPECT_EQ(Texture::ConvertToFormat(rgba, 64, 0, internal, format, type), 64 * 64 * 4);
	EXPECT_EQ(Texture::ConvertToFormat(rgba, 64, 1, internal, format, type), 0);
}

TEST(CatalogueTexture, CollisionBoxFollowsTheProjectionAndClosesWithTheCatalogue)
{
	// A catalogue closed by an earlier test leaves hit tests off: this one starts as a new one does.
	Texture::SetHitTestsEnabled(true);
	Texture cover(bundle::CataloguePicture(161, 255, 0xFF3366CC), false, 0, false);
	ASSERT_TRUE(cover.Decoded());
	EXPECT_EQ(cover.Side(), 256);
	EXPECT_EQ(cover.Bytes(), 0); // nothing uploaded without GL
	// A projection that puts model (0, 0) at the window's middle, one unit a pixel.
	const float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	const float projection[16] = {1.0f / 160, 0, 0, 0, 0, 1.0f / 240, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	const int viewport[4] = {0, 0, 320, 480};
	cover.calcCollisionBox(modelView, projection, viewport);
	// Box 161 x 255 centred at (width - 255) / 2 = -47: x 80..240, y 160..414 in window points.
	EXPECT_FLOAT_EQ(cover.Corner(0)[0], 80);
	EXPECT_FLOAT_EQ(cover.Corner(3)[0], 240);
	EXPECT_FLOAT_EQ(cover.Corner(0)[1], 414);
	EXPECT_FLOAT_EQ(cover.Corner(3)[1], 160);
	EXPECT_TRUE(cover.pointInRect(160, 300));
	EXPECT_TRUE(cover.pointInRect(80, 160));
	EXPECT_FALSE(cover.pointInRect(250, 300));
	Texture::SetHitTestsEnabled(false);
	EXPECT_FALSE(cover.pointInRect(160, 300));
	Texture::SetHitTestsEnabled(true);

	// A landscape picture lies across: its box is 255 wide and 161 high, still centred on the
	// picture's width, (255 - 161) / 2 = 47: x 33..287, y 113..273 in window points.
	Texture wide(bundle::CataloguePicture(255, 161, 0xFF3366CC), true, 0, false);
	ASSERT_TRUE(wide.Decoded());
	wide.calcCollisionBox(modelView, projection, viewport);
	EXPECT_FLOAT_EQ(wide.Corner(0)[0], 33);
	EXPECT_FLOAT_EQ(wide.Corner(3)[0], 287);
	EXPECT_FLOAT_EQ(wide.Corner(0)[1], 273);
	EXPECT_FLOAT_EQ(wide.Corner(3)[1], 113);
	EXPECT_TRUE(wide.pointInRect(40, 120));
	EXPECT_FALSE(wide.pointInRect(40, 300));

	Texture broken("not a picture", false, 0, false);
	EXPECT_FALSE(broken.Decoded());
	broken.calcCollisionBox(modelView, projection, viewport);
	EXPECT_FALSE(broken.pointInRect(160, 300));
	float x, y, z;
	const float flat[16] = {};
	EXPECT_FALSE(gluProject(1, 2, 3, modelView, flat, viewport, x, y, z));
}
