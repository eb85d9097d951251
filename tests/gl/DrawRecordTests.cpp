// The draw record: while it is on, what the game hands to the driver is listed as it is handed
// over (not the batch drawn from it), with the landscape screen's points whatever the framebuffer's
// orientation.

#include "GLTestUtil.h"

#include "DrawRecord.h"

#include <string>
#include <vector>

using namespace gltest;

namespace
{

class DrawRecordTest : public PortraitFixture
{
protected:
	void TearDown() override
	{
		setDrawRecording(false);
		clearDrawRecord();
		PortraitFixture::TearDown();
	}
	// 3D through an orthographic projection onto the portrait view port, world and view as they are.
	void Project()
	{
		core::matrix4 projection;
		projection.buildProjectionMatrixOrthoLH(320, 480, 0, 10);
		Driver->setTransform(ETS_PROJECTION, projection);
		Driver->setTransform(ETS_VIEW, core::IdentityMatrix);
		Driver->setTransform(ETS_WORLD, core::IdentityMatrix);
	}
};

std::vector<f32> Screen(const SDrawnItem& item)
{
	return std::vector<f32>(item.Screen, item.Screen + item.Corners * 2);
}

TEST_F(DrawRecordTest, ListsTheImagesRectanglesLinesAndListsOfAFrameOnce)
{
	TestGLTexture* texture = new (EMH_DEFAULT) TestGLTexture("data/2d/dog.png", {64, 64}, SColor(0xFFFFFFFF));
	Driver->setOrientation3D(EOO_ROT270);
	Driver->setOrthoOrientation(EOO_ROT270);
	Driver->beginScene();
	Driver->draw2DImage(texture, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 8, 8)); // not listening yet
	clearDrawRecord();
	setDrawRecording(true);

	// 2D: the landscape screen's pixels as given.
	Driver->beginScene2D();
	Driver->draw2DImage(texture, core::position2d<s32>(10, 20), core::rect<s32>(0, 0, 32, 16), 0, SColor(0xFF808080));
	Driver->draw2DRectangle(SColor(0xFF00FF00), core::rect<s32>(0, 0, 5, 5));
	Driver->draw2DLine(core::position2d<s32>(1, 2), core::position2d<s32>(3, 4), SColor(0xFFFF0000));
	Driver->endScene2D();

	// 3D: through the projection onto the portrait view port, turned back onto the landscape.
	Project();
	Driver->setMaterial(FlatMaterial());
	const std::vector<S3DVertex> quad = RectVertices(0, 120, 80, 0, SColor(0xFF0000FF));
	const std::vector<u16> indices = RectIndices();
	Driver->drawVertexPrimitiveList(quad.data(), indices.data(), 0, 4, 2, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
	Driver->endScene(); // the batches drawn now are not listed again

	const std::vector<SDrawnItem>& items = getDrawRecord();
	ASSERT_EQ(items.size(), 4u);
	EXPECT_EQ(items[0].Corners, 4u);
	EXPECT_EQ(items[0].Texture, "data/2d/dog.png");
	// An image's quad in the order its triangles take the corners: lower left, upper left, lower
	// right, upper right.
	EXPECT_EQ(Screen(items[0]), (std::vector<f32>{10, 36, 10, 20, 42, 36, 42, 20}));
	EXPECT_EQ(std::vector<f32>(items[0].Source, items[0].Source + 8), (std::vector<f32>{0, 16, 0, 0, 32, 16, 32, 0}));
	EXPECT_EQ(items[0].Colours[0], 0xFF808080u);
	EXPECT_EQ(items[1].Texture, "");
	EXPECT_EQ(Screen(items[1]), (std::vector<f32>{0, 5, 0, 0, 5, 5, 5, 0}));
	EXPECT_EQ(items[1].Colours[3], 0xFF00FF00u);
	EXPECT_EQ(items[2].Corners, 2u);
	EXPECT_EQ(Screen(items[2]), (std::vector<f32>{1, 2, 3, 4}));
	EXPECT_EQ(items[2].Colours[1], 0xFFFF0000u);
	// World (x, y) lands at the portrait pixel (160 + x, 240 - y), on the landscape at (240 - y, 160 - x).
	EXPECT_EQ(items[3].Corners, 4u);
	EXPECT_EQ(Screen(items[3]), (std::vector<f32>{120, 160, 120, 80, 240, 160, 240, 80}));
	EXPECT_EQ(items[3].Colours[2], 0xFF0000FFu);

	setDrawRecording(false);
	Driver->beginScene();
	Driver->draw2DLine(core::position2d<s32>(1, 2), core::position2d<s32>(3, 4), SColor(0xFFFF0000));
	Driver->endScene();
	EXPECT_EQ(getDrawRecord().size(), 4u) << "switched off, the record is kept and grows no more";
	texture->drop();
}

// Each item says how it is laid over what is there: a solid material not blended, the additive
// material (the lightning's) added, an image through its alpha channel blended by it.
TEST_F(DrawRecordTest, NamesTheBlendOfEachItem)
{
	TestGLTexture* texture = new (EMH_DEFAULT) TestGLTexture("data/2d/dog.png", {64, 64}, SColor(0xFFFFFFFF));
	Driver->beginScene();
	setDrawRecording(true);
	Driver->beginScene2D();
	Driver->draw2DImage(texture, core::position2d<s32>(10, 20), core::rect<s32>(0, 0, 32, 16), 0, SColor(0xFFFFFFFF), true);
	Driver->endScene2D();
	Project();
	const std::vector<S3DVertex> quad = RectVertices(0, 120, 80, 0, SColor(0xFF0000FF));
	const std::vector<u16> indices = RectIndices();
	for (const E_MATERIAL_TYPE type : {EMT_SOLID, EMT_TRANSPARENT_ADD_COLOR})
	{
		Driver->setMaterial(FlatMaterial(type));
		Driver->drawVertexPrimitiveList(quad.data(), indices.data(), 0, 4, 2, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
	}
	Driver->endScene();

	std::vector<std::string> blends;
	for (const SDrawnItem& item : getDrawRecord())
		blends.push_back(item.Blend);
	EXPECT_EQ(blends, (std::vector<std::string>{"alpha", "none", "add"}));
	texture->drop();
}

} // namespace
