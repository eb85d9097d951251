// Drawing through the batch: one GL draw per run of equal materials, every flush trigger, the
// 2D projection under the screen orientations, lists the batch cannot hold, compile mode and
// hardware buffers, all read back from the framebuffer.

#include "GLTestUtil.h"

#include "EngineTestUtil.h"
#include "IImage.h"

#include <GLES/glext.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

using namespace gltest;
using enginetest::ScopedGlobalLogger;

namespace
{
// SColor takes 0xAARRGGBB, so these are opaque. The RGB constants below drop the alpha byte
// because they are compared with what Pixel() and CountPixels() work on.
const SColor Red(0xFFFF0000);
const SColor Green(0xFF00FF00);
const SColor Blue(0xFF0000FF);
const u32 RedRGB = 0xFF0000;
const u32 GreenRGB = 0x00FF00;
const u32 BlueRGB = 0x0000FF;

// Queues one axis-aligned rectangle as two indexed triangles: vertices 0 up to but not including
// 4, primitive count 2. Whether it reaches GL at once or waits in the batch depends on the
// driver's state, so callers that read pixels flush first or switch batching off.
void DrawRect(IVideoDriver* d, f32 l, f32 t, f32 r, f32 b, SColor c,
	scene::E_PRIMITIVE_TYPE type = scene::EPT_TRIANGLES)
{
	const auto v = RectVertices(l, t, r, b, c);
	const auto i = RectIndices();
	d->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2, EVT_STANDARD, type);
}

// A 2D frame on the fixture's framebuffer, cleared black.
class Frame2D
{
public:
	// The clear comes before 2D mode is entered, so the pixel counts of a test start from black
	// and do not include an earlier frame's drawing.
	explicit Frame2D(GLFixture* fixture, TestGLDriver* driver) : Driver(driver)
	{
		Driver->beginScene();
		Driver->setClearColor(SColor(255, 0, 0, 0));
		Driver->clearBuffers(ECBF_COLOR);
		Driver->beginScene2D();
	}
	// Leaves 2D mode before the scene, the reverse of the constructor. Leaving 2D flushes the
	// batch, so a test that wants to look at pending geometry or pixels has to do so while the
	// frame object is still alive.
	~Frame2D()
	{
		Driver->endScene2D();
		Driver->endScene();
	}
	TestGLDriver* Driver;
};

} // namespace

TEST_F(GLFixture, QuadsOfOneMaterialBecomeOneDrawCall)
{
	{
		// Ten rectangles, 4 pixels wide and 6 apart, end at x = 58 and so fit the 64 pixel
		// framebuffer with a black gap after each.
		Frame2D frame(this, Driver);
		const u32 before = Driver->allDrawCalls();
		// The colours alternate to show that a vertex colour is no material change: red and green
		// quads still share one run.
		for (u32 i = 0; i < 10; ++i)
			DrawRect(Driver, i * 6.0f, 0, i * 6.0f + 4, 4, i % 2 ? Red : Green);
		EXPECT_EQ(Driver->allDrawCalls(), before);
		// Ten quads of 4 vertices and 6 indices: 40 and 60, all still waiting in the batch.
		EXPECT_EQ(Driver->getBatchBuffer()->getVertexCount(), 40u);
		EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 60u);
		Driver->flush();
		EXPECT_EQ(Driver->allDrawCalls(), before + 1);
		EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
		for (u32 i = 0; i < 10; ++i)
		{
			// Quad i covers x from i * 6 to i * 6 + 3. Column i * 6 + 2 is inside it and i * 6 + 5
			// is in the gap, so a quad drawn with a wrong offset shows up in one of the two
			// checks.
			EXPECT_EQ(Pixel(i * 6 + 2, 2), i % 2 ? RedRGB : GreenRGB) << i;
			EXPECT_EQ(Pixel(i * 6 + 5, 2), 0u) << i;
		}
		EXPECT_EQ(CountPixels(RedRGB) + CountPixels(GreenRGB), 10u * 16u);
	}
	// Read after the frame has closed. The draw counts as 2D, the other counter stays at 0, and
	// the primitives are triangles: 10 quads of 2 make 20.
	EXPECT_EQ(Driver->getDrawCall2DCount(), 1u);
	EXPECT_EQ(Driver->getDrawCallCount(), 0u);
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(), 20u);

	// Without batching every quad is a draw of its own.
	{
		Frame2D frame(this, Driver);
		Driver->setOption(EDO_BATCHING, false);
		for (u32 i = 0; i < 10; ++i)
			DrawRect(Driver, i * 6.0f, 0, i * 6.0f + 4, 4, Blue);
		// No flush is needed before reading, since with batching off each quad has already gone to
		// GL.
		EXPECT_EQ(CountPixels(BlueRGB), 10u * 16u);
	}
	// Ten and not eleven: the counters start again for the new frame.
	EXPECT_EQ(Driver->getDrawCall2DCount(), 10u);
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(), 20u);
}

TEST_F(GLFixture, LargeListsAreDrawnDirectlyAfterTheBatch)
{
	Frame2D frame(this, Driver);
	// Puts something into the batch first, so that the large list has a batch to push out.
	DrawRect(Driver, 0, 0, 8, 8, Red);
	// 16 vertices are at the limit: drawn at once, after what the batch holds.
	std::vector<S3DVertex> v;
	std::vector<u16> idx;
	for (u16 q = 0; q < 4; ++q)
	{
		// Four green rectangles starting at x = 20, 28, 36 and 44, clear of the red one, so the
		// pixel checks can tell the two draws apart.
		const auto r = RectVertices(20.0f + q * 8, 0, 26.0f + q * 8, 8, Green);
		v.insert(v.end(), r.begin(), r.end());
		// Each quad's indices are moved by 4 per quad, because all four share one vertex array:
		// quad 2 uses vertices 8 to 11.
		const auto i = RectIndices(static_cast<u16>(q * 4));
		idx.insert(idx.end(), i.begin(), i.end());
	}
	const u32 before = Driver->allDrawCalls();
	Driver->drawVertexPrimitiveList(v.data(), idx.data(), 0, 16, 8);
	// Two draws: one for the red quad that was waiting, one for the list itself.
	EXPECT_EQ(Driver->allDrawCalls(), before + 2);
	EXPECT_EQ(Pixel(4, 4), RedRGB);
	EXPECT_EQ(Pixel(22, 4), GreenRGB);

	// Fifteen vertices still go into the batch.
	Driver->drawVertexPrimitiveList(v.data(), idx.data(), 0, 15, 6);
	// Six triangles use 18 indices, which reach only vertices 0 to 11, so the shortened range of
	// 15 still covers them. The draw count stays where it was because the list is waiting.
	EXPECT_EQ(Driver->allDrawCalls(), before + 2);

	// With option 256 the batch is not flushed first.
	Driver->setOption(EDO_NO_FLUSH_ON_UNBATCHABLE, true);
	Driver->drawVertexPrimitiveList(v.data(), idx.data(), 0, 16, 8);
	// Only the large list is drawn this time. The list queued just before it is still in the batch
	// and will reach GL later, so this option gives up the submission order.
	EXPECT_EQ(Driver->allDrawCalls(), before + 3);
	EXPECT_GT(Driver->getBatchBuffer()->getIndexCount(), 0u);
}

TEST_F(GLFixture, AFullBatchIsFlushedBeforeTheNextList)
{
	// Room for 10 vertices of position and colour (16 bytes) and 9 indices.
	Driver->setBatchMemory(160, 18);
	Frame2D frame(this, Driver);
	Driver->setMaterial(Driver->getBatchBuffer()->getMaterial());
	DrawRect(Driver, 0, 0, 4, 4, Red);
	const u32 before = Driver->allDrawCalls();
	// The second quad's indices do not fit: the first is drawn, the second waits.
	DrawRect(Driver, 8, 0, 12, 4, Red);
	// By vertices both quads would fit, 4 + 4 = 8 of 10. The indices decide: 6 + 6 = 12 is more
	// than 9.
	EXPECT_EQ(Driver->allDrawCalls(), before + 1);
	EXPECT_EQ(Driver->getBatchBuffer()->getVertexCount(), 4u);
	// The flush restarts the batch at vertex 0, so the second quad's indices are counted from 0
	// and not from 4.
	EXPECT_EQ(Driver->getBatchBuffer()->getIndices()[0], 0);
	Driver->flush();
	// Two quads of 4 by 4 pixels: neither was lost or drawn only in part when the batch was split.
	EXPECT_EQ(CountPixels(RedRGB), 32u);
}

TEST_F(GLFixture, MaterialsThatDifferFlushTheBatch)
{
	// Each case changes one property of a copy of the base material and says whether setting that
	// copy must flush what was drawn with the base.
	const struct
	{
		const char* change;
		std::function<void(SMaterial&)> apply;
		bool flushes;
	} cases[] = {
		{"nothing", [](SMaterial&) {}, false},
		{"diffuse, batchable", [](SMaterial& m) { m.DiffuseColor = SColor(0xFF102030); }, false},
		{"texture matrix", [](SMaterial& m) { core::matrix4 t; t.setTextureScale(2, 2); m.setTextureMatrix(0, t); }, false},
		{"diffuse, lit without colour material", [](SMaterial& m) { m.DiffuseColor = SColor(0xFF102030); }, true},
		{"type", [](SMaterial& m) { m.setMaterialType(EMT_TRANSPARENT_ADD_COLOR); }, true},
		{"depth function", [](SMaterial& m) { m.setZBufferFunc(1); }, true},
		{"thickness", [](SMaterial& m) { m.setThickness(2.0f); }, true},
		{"parameter", [](SMaterial& m) { m.setMaterialTypeParam(2, 1.0f); }, true},
		{"flag", [](SMaterial& m) { m.setFlag(EMF_FOG_ENABLE, true); }, true},
	};
	Driver->setOption(EDO_BATCHING, true);
	Driver->beginScene();
	for (const auto& c : cases)
	{
		// Lit materials must differ from the base only in the diffuse colour to stay equal.
		SMaterial base = FlatMaterial();
		// The base for this case is chosen by its text, so the string here and the one in the
		// table have to stay the same.
		if (std::string(c.change) == "diffuse, lit without colour material")
		{
			// A diffuse colour of its own under lighting: it cannot go into the vertices.
			base.setFlag(EMF_LIGHTING, true);
			base.setFlag(EMF_COLOR_MATERIAL, false);
			base.DiffuseColor = SColor(0xFF405060);
			// The flags and the colour were changed after FlatMaterial() built the material, so
			// the batchable flag has to be worked out again. The assertion stops the test if the
			// case would not exercise what it claims to.
			base.checkIfDiffuseIsBatchable();
			ASSERT_FALSE(base.Flags & EMF_DIFFUSE_IS_BATCHABLE);
		}
		// Copied after the base is complete, so the case's own change is the sole difference
		// between the two.
		SMaterial other = base;
		c.apply(other);
		Driver->setMaterial(base);
		DrawRect(Driver, 0, 0, 1, 1, Red);
		// The quad drawn with the base material is pending here. The count is taken after
		// setMaterial(base), so a flush caused by that call is not charged to the case.
		const u32 before = Driver->allDrawCalls();
		Driver->setMaterial(other);
		// The comparison happens inside setMaterial itself: the draw is expected before anything
		// is drawn with the new material.
		EXPECT_EQ(Driver->allDrawCalls(), before + (c.flushes ? 1 : 0)) << c.change;
		// Empties the batch for the cases that did not flush, so the next one starts with nothing
		// pending.
		Driver->flush();
	}
	Driver->endScene();
}

TEST_F(GLFixture, EveryFlushTriggerDrawsTheBatchFirst)
{
	// Created once and shared by the whole table; the test holds its reference until the drop()
	// after the loop, which also lets the bind counts be checked.
	TestGLTexture* target = new (EMH_DEFAULT) TestGLTexture("rt", {16, 16}, SColor(0xFF000000), true);
	SMaterial other = FlatMaterial(EMT_TRANSPARENT_ADD_COLOR);
	const core::matrix4 translation = core::matrix4().setTranslation(core::vector3df(0.1f, 0, 0));
	// A single line, used as a list the batch does not take.
	const u16 lineIndices[] = {0, 1};
	const auto lineVertices = RectVertices(0, 0, 1, 1, Red);

	// The lambdas capture by reference, so the target, material, matrix and line data above must
	// outlive the loop that runs them.
	const struct
	{
		const char* trigger;
		std::function<void()> run;
		bool flushes;
	} cases[] = {
		{"differing material", [&] { Driver->setMaterial(other); }, true},
		{"view matrix", [&] { Driver->setTransform(ETS_VIEW, translation); }, true},
		{"projection matrix", [&] { Driver->setTransform(ETS_PROJECTION, translation); }, true},
		{"scissor", [&] { Driver->setScissor(core::rect<s32>(0, 0, 8, 8)); }, true},
		{"colour mask", [&] { Driver->setColorMask(true, true, true, true); }, true},
		{"depth range", [&] { Driver->setDepthRange(0.0f, 1.0f); }, true},
		{"clearing", [&] { Driver->clearBuffers(ECBF_DEPTH); }, true},
		{"render target", [&] { Driver->setRenderTarget(target); }, true},
		{"entering 2D", [&] { Driver->beginScene2D(); }, true},
		{"screen shot",
			[&] {
				if (IImage* shot = Driver->createScreenShot())
					shot->drop();
			},
			true},
		{"unbatchable draw",
			[&] {
				Driver->drawVertexPrimitiveList(lineVertices.data(), lineIndices, 0, 2, 1, EVT_STANDARD, scene::EPT_LINES);
			},
			true},
		{"batching switched off", [&] { Driver->setOption(EDO_BATCHING, false); }, true},
		{"world matrix", [&] { Driver->setTransform(ETS_WORLD, translation); }, false},
		{"texture matrix", [&] { Driver->setTransform(ETS_TEXTURE_0, translation); }, false},
		{"batching switched on", [&] { Driver->setOption(EDO_BATCHING, true); }, false},
		{"clip plane (none on OpenGL ES)", [&] { Driver->enableClipPlane(0, true); }, false},
		{"resetting the scissor", [&] { Driver->resetScissor(); }, false},
		{"orientation", [&] { Driver->setOrthoOrientation(EOO_ROT90); }, false},
	};
	for (const auto& c : cases)
	{
		// Set again for each case, because one of the triggers switches batching off and would
		// leave the following cases with nothing to flush.
		Driver->setOption(EDO_BATCHING, true);
		Driver->beginScene();
		Driver->setMaterial(FlatMaterial());
		DrawRect(Driver, 0, 0, 1, 1, Red);
		// Without a pending quad the checks below would prove nothing, so the test stops here if
		// the batch is empty.
		ASSERT_GT(Driver->getBatchBuffer()->getIndexCount(), 0u);
		const u32 before = Driver->allDrawCalls();
		c.run();
		if (c.flushes)
		{
			// At least one draw and not exactly one, since a trigger may draw something itself:
			// the unbatchable line adds its own draw to the flush, which makes two.
			EXPECT_GE(Driver->allDrawCalls(), before + 1) << c.trigger;
			EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u) << c.trigger;
		}
		else
		{
			// For these the quad must still be waiting, neither drawn nor thrown away.
			EXPECT_EQ(Driver->allDrawCalls(), before) << c.trigger;
			EXPECT_GT(Driver->getBatchBuffer()->getIndexCount(), 0u) << c.trigger;
		}
		// The case that enters 2D leaves the driver in that mode, and it has to be left before the
		// scene ends.
		if (Driver->getCurrentRenderMode() == CCommonGLDriver::ERM_2D)
			Driver->endScene2D();
		// Undoes what the render target and scissor cases leave behind, so the order of the table
		// does not influence the results.
		Driver->setRenderTarget(nullptr);
		Driver->resetScissor();
		Driver->endScene();
		// The end of the scene is the last trigger: nothing is left behind.
		EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u) << c.trigger;
	}
	// One case binds the target and its clean-up unbinds it. The setRenderTarget(nullptr) of the
	// other cases must not touch it, otherwise the counts would be higher.
	EXPECT_EQ(target->Binds, 1u);
	EXPECT_EQ(target->Unbinds, 1u);
	// The projection case left its translation in place; it is put back before the last part
	// draws.
	Driver->setTransform(ETS_PROJECTION, core::IdentityMatrix);
	target->drop();

	// Leaving 2D mode flushes too.
	Driver->beginScene();
	Driver->beginScene2D();
	DrawRect(Driver, 0, 0, 1, 1, Red);
	const u32 before = Driver->allDrawCalls();
	Driver->endScene2D();
	EXPECT_EQ(Driver->allDrawCalls(), before + 1);
	Driver->endScene();
}

TEST_F(GLFixture, RenderTargetsSwitchTheViewPortAndSize)
{
	// Captures the log so the rejected texture's message can be checked further down.
	ScopedGlobalLogger log;
	TestGLTexture* target = new (EMH_DEFAULT) TestGLTexture("rt", {16, 8}, SColor(0xFF000000), true);
	EXPECT_TRUE(Driver->setRenderTarget(target, ECBF_COLOR));
	EXPECT_TRUE(target->isRenderTarget());
	EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(16, 8));
	GLint vp[4];
	glGetIntegerv(GL_VIEWPORT, vp);
	// Element 2 of GL_VIEWPORT is the width: it follows the 16 pixel target here and returns to
	// the framebuffer's 64 at the end.
	EXPECT_EQ(vp[2], 16);
	// A texture that reports another driver type, which this driver must refuse.
	mwtest::FakeTexture* foreign = NewForeignTexture(EDT_NULL);
	EXPECT_FALSE(Driver->setRenderTarget(foreign));
	EXPECT_TRUE(log.logger.has("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR));
	// The refused call changes nothing: the earlier target stays current with its size.
	EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(16, 8));
	EXPECT_TRUE(Driver->setRenderTarget(nullptr));
	EXPECT_EQ(Driver->getCurrentRenderTargetSize(), Driver->getScreenSize());
	glGetIntegerv(GL_VIEWPORT, vp);
	EXPECT_EQ(vp[2], 64);
	// One unbind in all, from the switch to nullptr; the refused texture did not cause another.
	EXPECT_EQ(target->Unbinds, 1u);
	foreign->drop();
	target->drop();
}

TEST_F(PortraitFixture, TwoDProjectionTurnsTheLandscapeFrameOntoTheFramebuffer)
{
	// A logical (landscape) point (x, y) lands on framebuffer pixel (x, y), (y, 480 - x) and
	// (320 - y, x) for orientations 0, 1 and 3 (y counted down from the top).
	const struct
	{
		E_ORTHO_ORIENTATION orientation;
		s32 redX, redY;
		s32 greenX, greenY;
		s32 cornerX, cornerY;
	} cases[] = {
		{EOO_NONE, 110, 45, 305, 215, 475, 5},
		{EOO_ROT90, 45, 370, 215, 175, 5, 5},
		{EOO_ROT270, 275, 110, 105, 305, 315, 475},
	};
	for (const auto& c : cases)
	{
		{
			Frame2D frame(this, Driver);
			Driver->setOrthoOrientation(c.orientation);
			DrawRect(Driver, 100, 40, 120, 50, Red);
			DrawRect(Driver, 300, 200, 310, 230, Green);
			// Touches the right end of the 480 wide logical frame, so it tests that a turned frame
			// reaches the edge of the framebuffer.
			DrawRect(Driver, 470, 0, 480, 10, Blue);
			Driver->flush();
			EXPECT_EQ(Pixel(c.redX, c.redY), RedRGB) << c.orientation;
			EXPECT_EQ(Pixel(c.greenX, c.greenY), GreenRGB) << c.orientation;
			// Unturned, x = 475 lies beyond the 320 pixel wide framebuffer, so the blue rectangle
			// can be read only in the turned cases.
			if (c.orientation != EOO_NONE)
			{
				EXPECT_EQ(Pixel(c.cornerX, c.cornerY), BlueRGB) << c.orientation;
			}
			// Whole pixels: the rectangles keep their areas exactly.
			EXPECT_EQ(CountPixels(RedRGB), 200u) << c.orientation;
			// Red is 20 by 10 and green 10 by 30 pixels. A projection that was off by a fraction
			// of a pixel or scaled would change these counts.
			EXPECT_EQ(CountPixels(GreenRGB), 300u) << c.orientation;
		}
		// The orientation is driver state that outlives the frame, so it is put back before the
		// next case.
		Driver->setOrthoOrientation(EOO_NONE);
	}
}

TEST_F(PortraitFixture, OrientationRotatesEachProjectionOnce)
{
	Driver->setOrthoOrientation(EOO_ROT90);
	Frame2D frame(this, Driver);
	DrawRect(Driver, 100, 40, 120, 50, Red);
	Driver->flush();
	// A copy, taken after a draw has gone through, to compare with the matrix after the reload.
	const core::matrix4 oriented = Driver->getTransform(ETS_PROJECTION);
	// (480, 0) goes to the framebuffer's top left corner, (0, 320) to its bottom right.
	core::vector3df corner(480, 0, 0);
	// transformVect overwrites its argument, so each corner needs a vector of its own. Clip space
	// has y pointing up, which makes the top left corner (-1, 1) and the bottom right (1, -1).
	oriented.transformVect(corner);
	EXPECT_NEAR(corner.X, -1.0f, 1e-5f);
	EXPECT_NEAR(corner.Y, 1.0f, 1e-5f);
	core::vector3df other(0, 320, 0);
	oriented.transformVect(other);
	EXPECT_NEAR(other.X, 1.0f, 1e-5f);
	EXPECT_NEAR(other.Y, -1.0f, 1e-5f);
	// A forced reload later sends the same, already oriented matrix.
	Driver->applyMatricesChanges(true);
	// Compared element by element: if the rotation were applied again on reload, the matrix would
	// be turned by another quarter.
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(Driver->getTransform(ETS_PROJECTION)[i], oriented[i]) << i;
	Driver->setOrthoOrientation(EOO_NONE);
}

TEST_F(GLFixture, PrimitivesTheBatchCannotHoldAreStillDrawn)
{
	// Line loops, quad strips, quads and polygons pass the size test but cannot go into the
	// batch; they are drawn directly (after the batch).
	const struct
	{
		scene::E_PRIMITIVE_TYPE type;
		// What is counted depends on the type: lines for the loop, quads for the strip and the
		// quads, corners for the polygon.
		u32 count;
		// RectVertices gives its corners in strip order, zigzagging across the rectangle. Types
		// that walk around the outline therefore need 0, 1, 3, 2, while the quad strip takes 0, 1,
		// 2, 3.
		std::vector<u16> indices;
		// The filled types must cover the whole 10 by 10 square. The loop draws just the outline,
		// whose exact pixels depend on line rasterization, so its bound is loose.
		u32 expectedPixels; // at least
	} cases[] = {
		{scene::EPT_LINE_LOOP, 4, {0, 1, 3, 2}, 20},
		{scene::EPT_QUAD_STRIP, 1, {0, 1, 2, 3}, 100},
		{scene::EPT_QUADS, 1, {0, 1, 3, 2}, 100},
		{scene::EPT_POLYGON, 4, {0, 1, 3, 2}, 100},
	};
	for (const auto& c : cases)
	{
		Frame2D frame(this, Driver);
		// Something for the batch to hold, so the test also shows that the direct draw does not
		// lose it: its 16 pixels are checked below.
		DrawRect(Driver, 40, 40, 44, 44, Green);
		const auto v = RectVertices(10, 10, 20, 20, Red);
		Driver->drawVertexPrimitiveList(v.data(), c.indices.data(), 0, 4, c.count, EVT_STANDARD, c.type);
		Driver->flush();
		EXPECT_GE(CountPixels(RedRGB), c.expectedPixels) << c.type;
		EXPECT_EQ(CountPixels(GreenRGB), 16u) << c.type;
		EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
	}
}

TEST_F(GLFixture, PointsAreDrawnFromTheirOwnVertexRange)
{
	Frame2D frame(this, Driver);
	std::vector<S3DVertex> v;
	// Four points at x = 10, 20, 30 and 40, all on row 10.
	for (u32 i = 0; i < 4; ++i)
		v.push_back(S3DVertex(10.0f + i * 10, 10.0f, 0, 0, 0, -1, Red, 0, 0));
	const SMaterial& m = Driver->getBatchBuffer()->getMaterial();
	EXPECT_EQ(m.Thickness, 1.0f);
	// The range starts at 2 and ends before 4, so only the points at x = 30 and 40 may appear.
	// Drawing from the start of the array would light 10 and 20 instead.
	Driver->drawVertexPrimitiveList(v.data(), nullptr, 2, 4, 2, EVT_STANDARD, scene::EPT_POINTS);
	EXPECT_EQ(Pixel(10, 10), 0u);
	EXPECT_EQ(Pixel(20, 10), 0u);
	EXPECT_EQ(Pixel(30, 10), RedRGB);
	EXPECT_EQ(Pixel(40, 10), RedRGB);
	EXPECT_EQ(CountPixels(RedRGB), 2u);
	// The point size comes from the material's thickness of 1, which is also why two points make
	// exactly two pixels.
	EXPECT_EQ(GetInt(GL_POINT_SIZE), 1);
}

TEST_F(GLFixture, ListsWithoutIndicesOrWithTooManyAreStillDrawn)
{
	Frame2D frame(this, Driver);
	// No indices: the vertices in order.
	const auto v = RectVertices(0, 0, 10, 10, Red);
	// The corners are in strip order already, so four vertices without indices make the two
	// triangles of the square.
	Driver->drawVertexPrimitiveList(v.data(), nullptr, 0, 4, 2, EVT_STANDARD, scene::EPT_TRIANGLE_STRIP);
	EXPECT_EQ(CountPixels(RedRGB), 100u);
	// A list without indices goes straight to GL and leaves nothing in the batch.
	EXPECT_EQ(Driver->getBatchBuffer()->getVertexCount(), 0u);

	// Few vertices but more indices than the batch's index memory holds.
	const auto g = RectVertices(20, 0, 30, 10, Green);
	std::vector<u16> many;
	// The same two triangles 1000 times: 6000 indices and 2000 triangles over four vertices. The
	// vertex count alone would let the list into the batch.
	for (u32 k = 0; k < 1000; ++k)
	{
		const auto q = RectIndices();
		many.insert(many.end(), q.begin(), q.end());
	}
	Driver->drawVertexPrimitiveList(g.data(), many.data(), 0, 4, 2000);
	Driver->flush();
	// However often the square is drawn over itself, it covers the same 100 pixels.
	EXPECT_EQ(CountPixels(GreenRGB), 100u);
}

TEST_F(GLFixture, WireframeAndPointCloudMaterials)
{
	const struct
	{
		// The rectangle is 20 by 20: filled it has 400 pixels, as points just its 4 corners. The
		// wireframe range is wide because the outline and the diagonal depend on how GL rasterizes
		// lines.
		u32 flag;
		u32 minPixels;
		u32 maxPixels;
	} cases[] = {{0, 400, 400}, {EMF_WIREFRAME, 60, 150}, {EMF_POINTCLOUD, 4, 4}};
	for (const auto& c : cases)
	{
		Frame2D frame(this, Driver);
		SMaterial m = FlatMaterial();
		m.Flags |= c.flag;
		// Flags is written directly here, so the state bit is set by hand to mark the change.
		m.DirtyBits |= EMD_STATE;
		Driver->setMaterial(m);
		// Draws the rectangle at once, so the pixels can be counted without a flush.
		Driver->setOption(EDO_BATCHING, false);
		DrawRect(Driver, 10, 10, 30, 30, Red);
		const u32 red = CountPixels(RedRGB);
		EXPECT_GE(red, c.minPixels) << c.flag;
		EXPECT_LE(red, c.maxPixels) << c.flag;
	}
}

TEST_F(GLFixture, CompileModeRecordsBatchesInsteadOfDrawing)
{
	// Takes the place of GL between beginCompile and endCompile: it collects the batches and the
	// ranges within them.
	TestRecorder recorder;
	GLMeshBuffer* mb = new (EMH_DEFAULT) GLMeshBuffer();
	mb->Vertices = RectVertices(0, 0, 10, 10, Red);
	mb->Indices = RectIndices();

	Driver->setOption(EDO_BATCHING, false);
	{
		Frame2D frame(this, Driver);
		// Batching is off when compiling starts, so the checks can tell that compile mode forces
		// it on and that endCompile puts the old setting back.
		Driver->setOption(EDO_BATCHING, false);
		const u32 before = Driver->allDrawCalls();
		Driver->beginCompile(&recorder);
		EXPECT_TRUE(Driver->getOption(EDO_BATCHING));
		Driver->setOption(EDO_BATCHING, false); // compile mode keeps batching on
		EXPECT_TRUE(Driver->getOption(EDO_BATCHING));
		Driver->set2DTexture(nullptr, false);
		Driver->setMaterial(Driver->getBatchBuffer()->getMaterial());
		Driver->drawMeshBuffer(mb);
		// Same material as the mesh buffer, so both end up in one recorded batch, as two
		// sub-ranges.
		DrawRect(Driver, 20, 0, 30, 10, Red);
		// Unbatchable lists are dropped.
		const u16 line[] = {0, 1};
		Driver->drawVertexPrimitiveList(mb->Vertices.data(), line, 0, 2, 1, EVT_STANDARD, scene::EPT_LINES);
		Driver->endCompile();

		EXPECT_EQ(Driver->allDrawCalls(), before);
		EXPECT_EQ(CountPixels(RedRGB), 0u);
		EXPECT_FALSE(Driver->getOption(EDO_BATCHING));
		// Two sub-ranges for three draws, since the line was dropped. The mesh buffer has vertices
		// 0 to 3 and the rectangle starts at 4.
		ASSERT_EQ(recorder.SubRanges.size(), 2u);
		EXPECT_EQ(recorder.SubRanges[0].FirstVertex, 0);
		EXPECT_EQ(recorder.SubRanges[0].EndVertex, 4);
		EXPECT_EQ(recorder.SubRanges[1].FirstVertex, 4);
		// The rectangle's own indices 0, 1, 2, 2, 1, 3 are moved by the 4 vertices recorded before
		// it.
		EXPECT_EQ(recorder.SubRanges[1].Indices, (std::vector<u16>{4, 5, 6, 6, 5, 7}));
		ASSERT_EQ(recorder.Committed.size(), 1u);
		EXPECT_EQ(recorder.Committed[0]->getVertexCount(), 8u);
		EXPECT_EQ(recorder.Committed[0]->getIndexCount(), 12u);
		// Only the mesh buffer is registered; the rectangle came from plain arrays and has no
		// buffer to remember.
		ASSERT_EQ(recorder.Registered.size(), 1u);
		EXPECT_EQ(recorder.Registered[0], mb);

		// The mesh buffer's binding remembers where it went.
		const IBatchBinding* binding = dynamic_cast<const IBatchBinding*>(mb->Binding);
		ASSERT_NE(binding, nullptr);
		EXPECT_EQ(binding->CompileRecorder, &recorder);
		EXPECT_EQ(binding->CompileRange, 0);
		EXPECT_EQ(binding->CompileSubRange, 0);

		// The recorded geometry serves as the binding's process buffer.
		S3DVertexComponentArrays arrays;
		// The last argument is false, so no new memory is asked for: the vertices are found in the
		// committed batch, and the check below confirms that the pointer leads into it.
		EXPECT_EQ(Driver->getProcessBuffer(0, 4, EVA_POSITION | EVA_COLOR, EPBT_KEPT, &arrays, &mb->Binding, false),
			static_cast<u32>(EPBR_COMPILED));
		EXPECT_EQ(arrays.Position.Data, recorder.Committed[0]->getPosition(0));

		// After compiling, drawing works as before.
		Driver->setOption(EDO_BATCHING, true);
		DrawRect(Driver, 40, 40, 50, 50, Red);
		Driver->flush();
		// Just the new 10 by 10 square. The recorded rectangles, red as well, still have not
		// reached the framebuffer.
		EXPECT_EQ(CountPixels(RedRGB), 100u);
	}
	mb->drop();
}

TEST_F(GLFixture, ProcessBuffersForOneDrawOrKeptByABinding)
{
	S3DVertexComponentArrays a;
	// An empty range, from 3 up to 3, needs no buffer.
	EXPECT_EQ(Driver->getProcessBuffer(3, 3, EVA_POSITION, EPBT_TEMPORARY, &a, nullptr, true), static_cast<u32>(EPBR_NONE));
	EXPECT_EQ(Driver->getProcessBuffer(3, 8, EVA_POSITION | EVA_COLOR, EPBT_TEMPORARY, &a, nullptr, true),
		static_cast<u32>(EPBR_MEMORY));
	// A position of three floats takes 12 bytes and the colour 4, interleaved: a stride of 16 with
	// the colour at offset 12.
	EXPECT_EQ(a.Position.Stride, 16u);
	EXPECT_EQ(static_cast<u8*>(a.Color.Data) - static_cast<u8*>(a.Position.Data), 12);
	// Vertex indices are used unchanged: vertices 3 to 7 are writable.
	std::memset(static_cast<u8*>(a.Position.Data) + 3 * 16, 0xAB, 5 * 16);
	// Released with the same first vertex and stride, because the pointer stands for vertex 0
	// while the usable part begins at vertex 3, 48 bytes further on.
	Driver->releaseProcessBuffer(EPBT_TEMPORARY, a.Position.Data, 3, 16);

	IDriverBinding* binding = nullptr;
	// With the last argument false nothing is allocated, yet the call still creates the binding
	// through the pointer it was given.
	EXPECT_EQ(Driver->getProcessBuffer(0, 4, EVA_POSITION, EPBT_KEPT, &a, &binding, false),
		static_cast<u32>(EPBR_UNAVAILABLE));
	ASSERT_NE(binding, nullptr);
	EXPECT_EQ(binding->getDriverType(), EDT_COMMON_GL);
	EXPECT_EQ(Driver->getProcessBuffer(0, 4, EVA_POSITION, EPBT_KEPT, &a, &binding, true), static_cast<u32>(EPBR_MEMORY));
	void* kept = a.Position.Data;
	// The range is kept now, so it is found without permission to allocate, at the same address as
	// before.
	EXPECT_EQ(Driver->getProcessBuffer(0, 4, EVA_POSITION, EPBT_KEPT, &a, &binding, false), static_cast<u32>(EPBR_MEMORY));
	EXPECT_EQ(a.Position.Data, kept);
	// Vertices 0 to 4 are not the range that was kept, and this has a result of its own, distinct
	// from having no buffer.
	EXPECT_EQ(Driver->getProcessBuffer(0, 5, EVA_POSITION, EPBT_KEPT, &a, &binding, false),
		static_cast<u32>(EPBR_OTHER_RANGE));
	// A binding that keeps a buffer is not lent for one draw.
	EXPECT_EQ(Driver->getProcessBuffer(0, 4, EVA_POSITION, EPBT_TEMPORARY, &a, &binding, true),
		static_cast<u32>(EPBR_UNAVAILABLE));
	delete binding; // gives the kept buffer back
}

TEST_F(GLFixture, HardwareBuffersUploadOnceAndFollowChanges)
{
	const struct
	{
		scene::E_HARDWARE_MAPPING hint;
		GLint usage;
	} cases[] = {{scene::EHM_STATIC, GL_STATIC_DRAW}, {scene::EHM_DYNAMIC, GL_DYNAMIC_DRAW},
		// OpenGL ES 1.1 has no stream usage: streamed buffers are dynamic.
		{scene::EHM_STREAM, GL_DYNAMIC_DRAW}};
	for (const auto& c : cases)
	{
		GLMeshBuffer* mb = new (EMH_DEFAULT) GLMeshBuffer();
		mb->Vertices = RectVertices(10, 10, 20, 20, Red);
		mb->Indices = RectIndices();
		// The hint is what makes the driver keep this mesh buffer in GL buffer objects.
		mb->SetHint(c.hint);
		{
			Frame2D frame(this, Driver);
			// A hardware buffer is never batched: what the batch holds goes first.
			DrawRect(Driver, 50, 50, 60, 60, Blue);
			const u32 before = Driver->allDrawCalls();
			Driver->drawMeshBuffer(mb);
			// One draw for the blue quad that was waiting and one for the mesh buffer.
			EXPECT_EQ(Driver->allDrawCalls(), before + 2);
			EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
			EXPECT_EQ(CountPixels(RedRGB), 100u) << c.hint;
		}
		CNullDriver::SHWBufferLink* link = Driver->getBufferLink(mb);
		ASSERT_NE(link, nullptr) << c.hint;
		auto* gl = static_cast<CCommonGLDriver::SHWBufferLink_opengl*>(link);
		ASSERT_NE(gl->vbo_verticesID, 0u);
		glBindBuffer(GL_ARRAY_BUFFER, gl->vbo_verticesID);
		GLint usage = 0, size = 0;
		glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
		glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
		// Unbound again, since GL reads vertex pointers as offsets into a buffer for as long as
		// one is bound.
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		EXPECT_EQ(usage, c.usage) << c.hint;
		// An S3DVertex takes 36 bytes: position 12, normal 12, colour 4 and texture coordinates 8.
		// Four of them make 144.
		EXPECT_EQ(size, 4 * 36);

		// Changed vertices are uploaded again: more of them into a new, larger store.
		const auto more = RectVertices(30, 30, 40, 40, Green);
		mb->Vertices.insert(mb->Vertices.end(), more.begin(), more.end());
		// Starts at 4 so that the second rectangle refers to the vertices just appended.
		const auto moreIndices = RectIndices(4);
		mb->Indices.insert(mb->Indices.end(), moreIndices.begin(), moreIndices.end());
		// Advances the change counters of both parts; the driver compares these and not the data.
		mb->setDirty(scene::EBT_VERTEX_AND_INDEX);
		{
			Frame2D frame(this, Driver);
			Driver->drawMeshBuffer(mb);
			EXPECT_EQ(CountPixels(RedRGB), 100u);
			EXPECT_EQ(CountPixels(GreenRGB), 100u);
		}
		EXPECT_EQ(gl->vbo_verticesSize, 8u * 36u);
		// The link goes before the mesh buffer it belongs to is dropped.
		Driver->removeHardwareBuffer(mb);
		EXPECT_EQ(Driver->getBufferLink(nullptr), nullptr);
		mb->drop();
	}
}

TEST_F(GLFixture, HardwareBuffersUploadOnlyAfterAChange)
{
	GLMeshBuffer* mb = new (EMH_DEFAULT) GLMeshBuffer();
	mb->Vertices = RectVertices(10, 10, 20, 20, Red);
	mb->Indices = RectIndices();
	mb->SetHint(scene::EHM_STATIC);
	// Draws one frame and returns its red and green pixel counts. The pair is built before the
	// frame object is destroyed, so the pixels are read while the frame is still open.
	auto drawFrame = [&] {
		Frame2D frame(this, Driver);
		Driver->drawMeshBuffer(mb);
		Driver->flush();
		return std::make_pair(CountPixels(RedRGB), CountPixels(GreenRGB));
	};
	EXPECT_EQ(drawFrame(), std::make_pair(100u, 0u));
	auto* link = static_cast<CCommonGLDriver::SHWBufferLink_opengl*>(Driver->getBufferLink(mb));
	ASSERT_NE(link, nullptr);
	// The buffer names are kept apart from the link, to show that later uploads reuse them and to
	// ask GL about them once the link has been removed.
	const GLuint vertexBuffer = link->vbo_verticesID;
	const GLuint indexBuffer = link->vbo_indicesID;
	ASSERT_NE(vertexBuffer, 0u);
	ASSERT_NE(indexBuffer, 0u);

	// Vertices changed behind the mesh buffer's counter are not uploaded: GL draws its copy.
	for (S3DVertex& v : mb->Vertices)
		v.Color = Green;
	EXPECT_EQ(drawFrame(), std::make_pair(100u, 0u));
	// The link holds the counter value of the last upload; as long as it equals the mesh buffer's,
	// nothing is sent.
	EXPECT_EQ(link->ChangedID_Vertex, mb->getChangedID_Vertex());

	// Counted as changed, they are uploaded once more, over the same buffer of the same size.
	mb->setDirty(scene::EBT_VERTEX);
	EXPECT_EQ(drawFrame(), std::make_pair(0u, 100u));
	EXPECT_EQ(link->ChangedID_Vertex, mb->getChangedID_Vertex());
	// The same names and the same 144 bytes: the new colours went into the existing store.
	EXPECT_EQ(link->vbo_verticesID, vertexBuffer);
	EXPECT_EQ(link->vbo_indicesID, indexBuffer);
	EXPECT_EQ(link->vbo_verticesSize, 4u * 36u);
	glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
	GLint size = 0;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	EXPECT_EQ(size, 4 * 36);

	// New indices reach GL the same way: one triangle is left.
	mb->Indices = {0, 1, 2, 0, 1, 2};
	// Only the index counter advances. The list keeps its six entries, naming one triangle twice,
	// so its size does not change.
	mb->setDirty(scene::EBT_INDEX);
	const auto halves = drawFrame();
	EXPECT_EQ(halves.first, 0u);
	// Half of the 100 pixel square is 50; the margin allows for the pixels on the diagonal.
	EXPECT_GT(halves.second, 40u);
	EXPECT_LT(halves.second, 60u);
	EXPECT_EQ(link->ChangedID_Index, mb->getChangedID_Index());

	Driver->removeHardwareBuffer(mb);
	// Removing the link deletes both GL buffers, not just the driver's record of them.
	EXPECT_FALSE(glIsBuffer(vertexBuffer));
	EXPECT_FALSE(glIsBuffer(indexBuffer));
	mb->drop();
}

// The game's framebuffer has no stencil; stencil shadows draw into one that has.
class StencilFixture : public GLFixture
{
protected:
	// The third argument asks the base fixture for a framebuffer with a stencil buffer.
	StencilFixture() : GLFixture(64, 64, true) {}
};

TEST_F(StencilFixture, StencilShadowCountsTheVolumeAndRestoresState)
{
	Driver->beginScene();
	Driver->setClearColor(SColor(255, 0, 0, 0));
	Driver->clearBuffers(ECBF_COLOR | ECBF_DEPTH);
	// The stencil is cleared through GL itself, as the volume has to start counting from 0.
	glClearStencil(0);
	glClear(GL_STENCIL_BUFFER_BIT);
	// Unusual state on purpose: with both faces culled no triangle would be drawn at all. The
	// volume has to set its own culling and depth function and then bring back exactly these
	// values, which differ from GL's defaults.
	glEnable(GL_CULL_FACE);
	glCullFace(GL_FRONT_AND_BACK);
	glDepthFunc(GL_GREATER);

	// One front-facing triangle over the left half: the volume leaves a 1 in the stencil there.
	const core::vector3df triangle[3] = {{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}};
	Driver->drawStencilShadowVolume(triangle, 3, false);
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_FRONT_AND_BACK);
	EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_GREATER);
	EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
	EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
	GLboolean mask[4];
	glGetBooleanv(GL_COLOR_WRITEMASK, mask);
	// Colour writes have to be on again after the volume, or the shadow drawn next would leave no
	// pixels.
	EXPECT_TRUE(mask[0]);

	// Takes back the state set for the restore check; with both faces culled the shadow itself
	// could not be drawn.
	glDisable(GL_CULL_FACE);
	glDepthFunc(GL_LEQUAL);
	Driver->drawStencilShadow(true, Red, Red, Red, Red);
	// Red appears where the volume left a count in the stencil. Pixel (60, 60) is in the right
	// half, outside the triangle, and stays black.
	EXPECT_GT(CountPixels(RedRGB), 0u);
	EXPECT_EQ(Pixel(60, 60), 0u);
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	Driver->endScene();

	// Without a stencil buffer nothing happens.
	Driver->setStencilBuffer(false);
	// Both calls below must return without drawing, so the draw count is the evidence.
	const u32 before = Driver->allDrawCalls();
	Driver->drawStencilShadowVolume(triangle, 3, true);
	Driver->drawStencilShadow();
	EXPECT_EQ(Driver->allDrawCalls(), before);
}
