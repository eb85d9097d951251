// Catalogue textures on the real GLES 1.1 driver: upload, memory accounting, a painted quad read
// back, and the collision box that painting projects.

#include "CatalogueCoverFlow.h"
#include "CatalogueTexture.h"
#include "CatalogueWriter.h"
#include "GLSurface.h"

#include <GLES/gl.h>

using namespace igp;

namespace
{

class CatalogueGLTest : public mwtest::GLSurfaceTest
{
protected:
	CatalogueGLTest() : GLSurfaceTest(320, 480) {}

	// Paints the cover alone at the middle of a cleared screen, as the catalogue's perspective
	// would place it with no depth test.
	void PaintAlone(Texture& cover, bool reflection)
	{
		glViewport(0, 0, 320, 480);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glDisable(GL_DEPTH_TEST);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		glOrthof(-160, 160, 240, -215, 410, 620);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		cover.paint(0, 0, 0, 1.0f, 0, 1.0f, 1.0f, reflection);
		glFinish();
	}
};

TEST_F(CatalogueGLTest, PaintedTextureShowsItsPictureAndCanBeHit)
{
	int before = Texture::TotalUsedMemory();
	{
		Texture cover(bundle::CataloguePicture(64, 94, 0xFF3366CC), false, 0);
		ASSERT_NE(cover.GLName(), 0u);
		EXPECT_EQ(cover.Side(), 128);
		EXPECT_EQ(cover.Bytes(), 128 * 128 * 4);
		EXPECT_EQ(Texture::TotalUsedMemory(), before + 128 * 128 * 4);

		PaintAlone(cover, true);
		unsigned centre = Pixel(160, 243);
		EXPECT_NEAR((centre >> 16) & 0xFF, 0x33, 3);
		EXPECT_NEAR((centre >> 8) & 0xFF, 0x66, 3);
		EXPECT_NEAR(centre & 0xFF, 0xCC, 3);
		EXPECT_EQ(Pixel(10, 10), 0u);
		// The box is centred 95 units above the quad's middle: window y about 127.
		EXPECT_TRUE(cover.pointInRect(160, 127));
		EXPECT_FALSE(cover.pointInRect(300, 127));
	}
	EXPECT_EQ(Texture::TotalUsedMemory(), before);
}

// Under the cover its mirror image, upside down and squeezed: half as bright where it meets the
// cover, dark at its far end, and nothing at all when the reflection is off.
TEST_F(CatalogueGLTest, TheReflectionFadesAwayUnderTheCover)
{
	Texture cover(bundle::CataloguePicture(64, 94, 0xFF3366CC), false, 0);
	ASSERT_NE(cover.GLName(), 0u);
	auto blueUnder = [&](bool reflection) {
		PaintAlone(cover, reflection);
		// The quad ends at row 276 from the top; the mirror runs from there down to row 310.
		std::vector<int> rows;
		for (int y : {280, 295, 307, 320})
			rows.push_back(static_cast<int>(Pixel(160, y) & 0xFF));
		return rows;
	};
	const std::vector<int> lit = blueUnder(true);
	EXPECT_GT(lit[0], 0x40);
	EXPECT_LT(lit[0], 0xCC / 2 + 4);
	EXPECT_GT(lit[0], lit[1]);
	EXPECT_GT(lit[1], lit[2]);
	EXPECT_EQ(lit[3], 0);
	EXPECT_EQ(blueUnder(false), (std::vector<int>{0, 0, 0, 0}));
}

// A cover is as bright as its fade and stays mostly opaque however far out it stands, so the
// covers behind it barely show through: over a white page (blending on, as the views leave it)
// a cover with no fade left lets a fifth of the white through, and one in the middle shows its
// picture unchanged.
TEST_F(CatalogueGLTest, FarCoversAreDarkButHideWhatIsBehindThem)
{
	Texture cover(bundle::CataloguePicture(64, 94, 0xFF3366CC), false, 0);
	ASSERT_NE(cover.GLName(), 0u);
	const struct
	{
		float fade;
		unsigned red, green, blue;
	} cases[] = {{0.0f, 51, 51, 51}, {0.5f, 48, 71, 117}, {1.0f, 0x33, 0x66, 0xCC}};
	for (const auto& c : cases)
	{
		glViewport(0, 0, 320, 480);
		glClearColor(1, 1, 1, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glDisable(GL_DEPTH_TEST);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		glOrthof(-160, 160, 240, -215, 410, 620);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		CoverPose pose;
		pose.fade = c.fade;
		CoverFlow::PaintCover(cover, pose);
		glFinish();
		const unsigned centre = Pixel(160, 243);
		EXPECT_NEAR((centre >> 16) & 0xFF, c.red, 3) << c.fade;
		EXPECT_NEAR((centre >> 8) & 0xFF, c.green, 3) << c.fade;
		EXPECT_NEAR(centre & 0xFF, c.blue, 3) << c.fade;
	}
	glDisable(GL_BLEND);
}

} // namespace
