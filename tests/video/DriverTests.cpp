// The driver base: options, per-frame counters and the frame counter, view port and resizing,
// material renderers, lights, hardware-buffer links and their ageing, the drawing helpers the
// GL driver keeps, the fixed answers of the null driver, and its creation by the device.

#include "CNullDriver.h"
#include "CTextureManager.h"
#include "IMaterialRenderer.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"
#include "os.h"

#include "EngineTestUtil.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace irr;
using namespace irr::video;
using enginetest::ScopedGlobalLogger;
using videotest::FakeTexture;
using videotest::TestDriver;
using videotest::TestMeshBuffer;

namespace
{
// Does no rendering; the tests use it to follow the references a driver takes and gives back.
class CountingRenderer : public IMaterialRenderer
{
public:
	u32 getVertexAttributeMask() const override { return 21; }
};

// Records the primitive calls the base's drawing helpers make.
class RecordingDriver : public TestDriver
{
public:
	// The base's triangle and box helpers end in this call, so recording here shows how they split
	// a shape.
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override
	{
		Lines3D.emplace_back(start, end);
	}
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) override
	{
		Lines2D.emplace_back(start, end);
	}
	// The other image overloads come down to this one. Overriding it hides the base's overloads of
	// the same name, which the using declarations below bring back so that the tests can call them
	// on this class.
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect, SColor color, bool useAlpha) override
	{
		Images.push_back({destPos, sourceRect, color, useAlpha});
	}
	void draw2DRectangle(const core::rect<s32>& pos, SColor c0, SColor c1, SColor c2, SColor c3,
		const core::rect<s32>* clip) override
	{
		// Only the first corner colour is kept, which is enough for the one-colour overload that
		// is tested.
		Rectangles.push_back(c0);
	}
	using CNullDriver::draw2DImage;
	using CNullDriver::draw2DRectangle;

	struct SImage
	{
		core::position2d<s32> Pos;
		core::rect<s32> Source;
		SColor Color;
		bool UseAlpha;
	};
	// Start and end of each line, in call order.
	std::vector<std::pair<core::vector3df, core::vector3df>> Lines3D;
	std::vector<std::pair<core::position2d<s32>, core::position2d<s32>>> Lines2D;
	std::vector<SImage> Images;
	std::vector<SColor> Rectangles;
};
} // namespace

TEST(Driver, OptionWordDefaultsAndExclusiveTextureFormats)
{
	TestDriver d;
	// A mask of several bits answers true as soon as one of them is set: 16 bit with mip maps is
	// true through the mip maps alone, while 16 bit with speed is false because neither is set.
	const struct
	{
		u32 mask;
		bool set;
	} defaults[] = {{EDO_TEXTURE_32_BIT, true}, {EDO_MIP_MAPS, true}, {EDO_TEXTURE_16_BIT, false},
		{EDO_ZWRITE_ON_TRANSPARENT, false}, {EDO_BATCHING, false}, {EDO_TEXTURE_16_BIT | EDO_TEXTURE_SPEED, false},
		{EDO_TEXTURE_16_BIT | EDO_MIP_MAPS, true}};
	for (const auto& c : defaults)
		EXPECT_EQ(d.getOption(c.mask), c.set) << c.mask;

	// The texture formats exclude each other, so choosing one clears the one set before; the mip
	// map bit is not a format and survives.
	d.setOption(EDO_TEXTURE_16_BIT, true);
	EXPECT_TRUE(d.getOption(EDO_TEXTURE_16_BIT));
	EXPECT_FALSE(d.getOption(EDO_TEXTURE_32_BIT));
	EXPECT_TRUE(d.getOption(EDO_MIP_MAPS));

	d.setOption(EDO_MIP_MAPS, false);
	EXPECT_TRUE(d.getOption(EDO_TEXTURE_16_BIT));
	EXPECT_FALSE(d.getOption(EDO_MIP_MAPS));

	d.setOption(EDO_ZWRITE_ON_TRANSPARENT, true);
	EXPECT_TRUE(d.getOption(EDO_TEXTURE_16_BIT)) << "options beyond 8 leave the formats alone";
	// Two bits in one call: the speed format replaces 16 bit, and the batching bit passed with it
	// must still be set, as must the earlier z-write option.
	d.setOption(EDO_TEXTURE_SPEED | EDO_BATCHING, true);
	EXPECT_FALSE(d.getOption(EDO_TEXTURE_16_BIT));
	EXPECT_TRUE(d.getOption(EDO_TEXTURE_SPEED));
	EXPECT_TRUE(d.getOption(EDO_BATCHING));
	EXPECT_TRUE(d.getOption(EDO_ZWRITE_ON_TRANSPARENT));
}

TEST(Driver, FrameCountersReachTheFrameCounterAtEndScene)
{
	// The frame rate is measured against the timer, so a clock that moves only on request makes
	// the figures below exact.
	os::Timer::setVirtualRealTime(true, 0);
	TestDriver d;
	TestMeshBuffer mb;

	EXPECT_TRUE(d.beginScene());
	// The qualified call goes straight to the base's counting, past any override in the test
	// driver. Three calls of two primitives each give 6 primitives and 3 draw calls.
	for (int i = 0; i < 3; ++i)
		d.CNullDriver::drawVertexPrimitiveList(mb.getVertices(), mb.getIndices(), 0, 4, 2);
	EXPECT_TRUE(d.endScene());
	EXPECT_EQ(d.getPrimitiveCountDrawn(0), 6u);
	EXPECT_EQ(d.getDrawCallCount(), 3u);
	EXPECT_EQ(d.getDrawCall2DCount(), 0u);
	// 60 is the value reported until a first measurement has been made.
	EXPECT_EQ(d.getFPS(), 60) << "no full measuring window yet";

	// The next frame starts from zero; the total keeps counting.
	os::Timer::advanceVirtualRealTime(1500);
	d.beginScene();
	d.CNullDriver::drawVertexPrimitiveList(mb.getVertices(), mb.getIndices(), 0, 4, 1);
	d.endScene();
	// The argument picks the figure: 0 is the last frame, 1 the average per second and 2 the
	// running total, here 6 + 1 = 7.
	EXPECT_EQ(d.getPrimitiveCountDrawn(0), 1u);
	EXPECT_EQ(d.getDrawCallCount(), 1u);
	EXPECT_EQ(d.getPrimitiveCountDrawn(2), 7u);
	EXPECT_EQ(d.getPrimitiveCountDrawn(1), 5u) << "ceil(7 * 1000 / 1500)";
	// The rate is rounded up like the primitive average: 2 * 1000 / 1500 is 1.33 and becomes 2.
	EXPECT_EQ(d.getFPS(), 2) << "two frames in 1.5 s";
	// The clock is shared by the whole process, so it is handed back to real time for the tests
	// that run later.
	os::Timer::setVirtualRealTime(false);
}

TEST(Driver, ResizeMovesAWholeScreenViewPortOnly)
{
	TestDriver d(0, core::dimension2d<s32>(320, 480));
	EXPECT_EQ(d.getViewPort(), core::rect<s32>(0, 0, 320, 480));
	EXPECT_EQ(d.getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));

	// The view port covers the whole old screen, so it follows the new size.
	d.OnResize(core::dimension2d<s32>(480, 320));
	EXPECT_EQ(d.getViewPort(), core::rect<s32>(0, 0, 480, 320));
	EXPECT_EQ(d.getScreenSize(), core::dimension2d<s32>(480, 320));

	// A view port of another size stays where it is.
	struct Sub : TestDriver
	{
		// Writes the inherited view port directly, to a 90 by 90 area that cannot be taken for the
		// whole screen.
		void shrink() { ViewPort = core::rect<s32>(10, 10, 100, 100); }
	} s;
	s.shrink();
	s.OnResize(core::dimension2d<s32>(800, 600));
	EXPECT_EQ(s.getViewPort(), core::rect<s32>(10, 10, 100, 100));
	// The screen size changes even when the view port is kept.
	EXPECT_EQ(s.getScreenSize(), core::dimension2d<s32>(800, 600));
}

TEST(Driver, NullDriverRegistersTheBuiltInMaterialTypes)
{
	IVideoDriver* d = createNullDriver(0, core::dimension2d<s32>(480, 320));
	// Valid indices run from 0 to 26, so 27 is both the first index that answers null and the one
	// the next renderer gets.
	EXPECT_EQ(d->getMaterialRendererCount(), 27u);
	EXPECT_STREQ(d->getMaterialRendererName(13), "trans_add");
	EXPECT_STREQ(d->getMaterialRendererName(26), "2d_alpha");
	EXPECT_EQ(d->getMaterialRenderer(27), nullptr);
	EXPECT_EQ(d->getMaterialRendererName(27), nullptr);
	ASSERT_NE(d->getMaterialRenderer(0), nullptr);
	EXPECT_EQ(d->getMaterialRenderer(0)->getVertexAttributeMask(), 0u);
	EXPECT_NE(d->getMaterialRenderer(0), d->getMaterialRenderer(1));

	// Game renderers follow the built-in ones; built-in names stay.
	CountingRenderer* r = new (EMH_DEFAULT) CountingRenderer();
	// The return value is the new renderer's index, which equals the count before the call.
	EXPECT_EQ(d->addMaterialRenderer(r), 27);
	// A renderer added without a name past the built-in range has an empty name, whereas an index
	// out of range gives null.
	EXPECT_STREQ(d->getMaterialRendererName(27), "");
	EXPECT_EQ(d->addMaterialRenderer(r, "BC Font"), 28);
	// One reference from creation and one for each of the two entries: the same object may be
	// registered twice.
	EXPECT_EQ(r->getReferenceCount(), 3);
	// Renaming is ignored for the built-in indices and takes effect from 27 on.
	d->setMaterialRendererName(26, "renamed");
	EXPECT_STREQ(d->getMaterialRendererName(26), "2d_alpha");
	d->setMaterialRendererName(27, "BC vertex alpha trans");
	EXPECT_STREQ(d->getMaterialRendererName(27), "BC vertex alpha trans");
	// A null renderer is refused and takes no index.
	EXPECT_EQ(d->addMaterialRenderer(0, "none"), -1);

	d->drop();
	EXPECT_EQ(r->getReferenceCount(), 1) << "the driver drops its renderers";
	r->drop();
}

TEST(Driver, AddAndDropTakesBuiltInNamesWhileThereAreAny)
{
	TestDriver d;
	for (u32 i = 0; i < 3; ++i)
		d.addAndDropMaterialRenderer(new (EMH_DEFAULT) CountingRenderer());
	// The test driver starts without renderers, so the three take indices 0 to 2. Unnamed
	// renderers at indices below the built-in count get the built-in name of their index.
	EXPECT_STREQ(d.getMaterialRendererName(2), "solid_2layer_decal");
	// The creator's reference has been given up, so the driver's is the only one left and the test
	// must not drop the renderer itself.
	EXPECT_EQ(d.getMaterialRenderer(2)->getReferenceCount(), 1);
	d.deleteMaterialRenders();
	EXPECT_EQ(d.getMaterialRendererCount(), 0u);
}

TEST(Driver, HardwareBufferLinksFollowTheMappingHintsAndAge)
{
	// The mesh buffers outlive the driver, which may still hold links to them at its end.
	TestMeshBuffer never;
	TestMeshBuffer mapped;
	TestMeshBuffer other;
	TestDriver d;
	// A hint for the indices alone is enough to earn a link; the buffer without a hint gets none.
	mapped.setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_INDEX);

	EXPECT_EQ(d.getBufferLink(0), nullptr);
	EXPECT_EQ(d.getBufferLink(&never), nullptr);
	// The first request creates the link, and later ones return the same object while it is kept.
	CNullDriver::SHWBufferLink* link = d.getBufferLink(&mapped);
	ASSERT_NE(link, nullptr);
	EXPECT_EQ(d.getBufferLink(&mapped), link) << "the kept link";
	EXPECT_EQ(mapped.getReferenceCount(), 2) << "the link holds the mesh buffer";

	// Without a link the buffer is drawn as a list: index count / 3 primitives, own type.
	d.drawMeshBuffer(&never);
	ASSERT_EQ(d.Draws.size(), 1u);
	EXPECT_EQ(d.Draws[0].Primitives, 3u);
	EXPECT_EQ(d.Draws[0].End, 4u);
	EXPECT_EQ(d.Draws[0].Type, scene::EPT_TRIANGLE_STRIP);
	// A buffer with a link takes the hardware path, so the list of recorded draws does not grow.
	d.drawMeshBuffer(&mapped);
	EXPECT_EQ(d.HardwareDraws, 1u);
	EXPECT_EQ(d.Draws.size(), 1u);
	d.drawMeshBuffer(0);

	// A link idle for 20000 frames stays; the 20001st idle frame deletes it.
	other.setHardwareMappingHint(scene::EHM_DYNAMIC, scene::EBT_VERTEX);
	d.getBufferLink(&other);
	// Each call ages both links by one frame. After the loop both stand at 20000 idle frames, the
	// last count at which a link is kept.
	for (int i = 0; i < 20000; ++i)
		d.updateAllHardwareBuffers();
	EXPECT_EQ(d.linkCount(), 2u);
	d.drawMeshBuffer(&mapped); // in use again
	// Ending the scene runs the same ageing step: the link of other reaches 20001 and is deleted,
	// releasing its mesh buffer, while the link just drawn was reset and stays.
	d.endScene();
	EXPECT_EQ(d.linkCount(), 1u);
	EXPECT_EQ(other.getReferenceCount(), 1);
	EXPECT_NE(d.getBufferLink(&mapped), nullptr);

	d.removeHardwareBuffer(&never); // none kept: nothing happens
	d.removeHardwareBuffer(&mapped);
	EXPECT_EQ(d.linkCount(), 0u);
	EXPECT_EQ(mapped.getReferenceCount(), 1);

	// Links can be made again after removal, so this starts from two new ones to test removing all
	// at once.
	d.getBufferLink(&mapped);
	d.getBufferLink(&other);
	d.removeAllHardwareBuffers();
	EXPECT_EQ(d.linkCount(), 0u);
	d.deleteHardwareBuffer(0);

	// Links still kept when the driver goes are deleted with it.
	d.getBufferLink(&other);
}

TEST(Driver, DrawingHelpersBreakShapesIntoPrimitives)
{
	RecordingDriver d;
	d.draw3DTriangle(core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)));
	EXPECT_EQ(d.Lines3D.size(), 3u);
	d.Lines3D.clear();
	// Three different side lengths; a box has twelve edges, four along each axis.
	d.draw3DBox(core::aabbox3df(0, 0, 0, 1, 2, 3));
	ASSERT_EQ(d.Lines3D.size(), 12u);
	for (const auto& line : d.Lines3D)
	{
		// Each edge runs along exactly one axis.
		const core::vector3df delta = line.second - line.first;
		// A face diagonal would differ on two axes and a line of no length on none, so both would
		// fail here.
		EXPECT_EQ((delta.X != 0) + (delta.Y != 0) + (delta.Z != 0), 1);
	}

	// A single corner gives no chord, so nothing is drawn.
	d.draw2DPolygon(core::position2d<s32>(50, 50), 10.0f, SColor(255, 255, 255, 255), 1);
	EXPECT_TRUE(d.Lines2D.empty());
	d.draw2DPolygon(core::position2d<s32>(50, 50), 10.0f, SColor(255, 255, 255, 255), 6);
	ASSERT_EQ(d.Lines2D.size(), 6u);
	// Compares two line ends, not an end with a start, so the check depends on the direction in
	// which the helper draws its chords: both the first and the last must end on the starting
	// corner.
	EXPECT_EQ(d.Lines2D.back().second, d.Lines2D.front().second) << "the last chord closes the circle";

	// The one-colour overload passes its colour on to the four-colour call that the recorder
	// overrides.
	d.draw2DRectangle(SColor(255, 1, 2, 3), core::rect<s32>(0, 0, 4, 4));
	ASSERT_EQ(d.Rectangles.size(), 1u);
	EXPECT_EQ(d.Rectangles[0], SColor(255, 1, 2, 3));
}

TEST(Driver, ImageHelpersDrawWholeTexturesAndRectangleRuns)
{
	RecordingDriver d;
	FakeTexture* t = new (EMH_DEFAULT) FakeTexture("t", core::dimension2d<s32>(64, 32));
	// Without a texture there is no size to take the source rectangle from, and no draw is made.
	d.draw2DImage(0, core::position2d<s32>(1, 2));
	EXPECT_TRUE(d.Images.empty());
	// The short form fills in the rest: the whole texture as source, opaque white and no alpha.
	d.draw2DImage(t, core::position2d<s32>(1, 2));
	ASSERT_EQ(d.Images.size(), 1u);
	EXPECT_EQ(d.Images[0].Source, core::rect<s32>(0, 0, 64, 32));
	EXPECT_EQ(d.Images[0].Color, SColor(255, 255, 255, 255));
	EXPECT_FALSE(d.Images[0].UseAlpha);

	// Each indexed rectangle advances by its width plus the kerning; indices outside the list
	// are skipped.
	d.Images.clear();
	core::array<core::rect<s32> > rects;
	rects.push_back(core::rect<s32>(0, 0, 10, 8));
	rects.push_back(core::rect<s32>(10, 0, 14, 8));
	core::array<s32> indices;
	// Rectangle 1 is 4 wide and rectangle 0 is 10 wide. With a kerning of 2 the draws start at
	// 100, then 100 + 4 + 2 = 106, then 106 + 10 + 2 = 118. The indices 5 and -1 draw nothing and
	// do not move the position either.
	for (s32 i : {1, 0, 5, -1, 1})
		indices.push_back(i);
	d.draw2DImage(t, core::position2d<s32>(100, 7), rects, indices, 2, 0, SColor(255, 9, 9, 9), true);
	ASSERT_EQ(d.Images.size(), 3u);
	EXPECT_EQ(d.Images[0].Pos, core::position2d<s32>(100, 7));
	EXPECT_EQ(d.Images[1].Pos, core::position2d<s32>(106, 7));
	EXPECT_EQ(d.Images[2].Pos, core::position2d<s32>(118, 7));
	EXPECT_EQ(d.Images[1].Source, rects[0]);
	EXPECT_TRUE(d.Images[2].UseAlpha);
	t->drop();
}

TEST(Driver, LightsFogFeaturesAndFixedAnswers)
{
	// Has to exist before the driver calls below, since the test later checks the lines they log.
	ScopedGlobalLogger log;
	TestDriver d;
	SLight light;
	light.Radius = 7.0f;
	d.addDynamicLight(light);
	d.addDynamicLight(SLight());
	EXPECT_EQ(d.getDynamicLightCount(), 2u);
	ASSERT_NE(d.getDynamicLight(0), nullptr);
	EXPECT_FLOAT_EQ(d.getDynamicLight(0)->Radius, 7.0f);
	// With two lights the valid indices are 0 and 1; the count itself already answers null.
	EXPECT_EQ(d.getDynamicLight(2), nullptr);
	d.deleteAllDynamicLights();
	EXPECT_EQ(d.getDynamicLightCount(), 0u);

	EXPECT_FALSE(d.queryFeature(EVDF_RENDER_TO_TARGET));
	d.disableFeature(static_cast<E_VIDEO_DRIVER_FEATURE>(500)); // out of range: ignored
	d.setMaxTextureSize(core::dimension2d<s32>(1024, 512));
	EXPECT_EQ(d.getMaxTextureSize(), core::dimension2d<s32>(1024, 512));
	EXPECT_FLOAT_EQ(d.getAmbientLight().a, 1.0f);

	EXPECT_EQ(d.getDriverType(), EDT_NULL);
	EXPECT_EQ(d.getColorFormat(), ECF_R5G6B5);
	EXPECT_STREQ(d.getVendorInfo().c_str(), "Not available on this driver.");
	EXPECT_EQ(d.getClearColor(), SColor(0, 0, 0, 0));
	EXPECT_FLOAT_EQ(d.getClearDepth(), 1.0f);
	// The null driver hands out no process buffer, and callers learn this from the result value.
	EXPECT_EQ(d.getProcessBuffer(0, 4, 1, EPBT_TEMPORARY, 0, 0, true), u32(EPBR_NONE));
	EXPECT_EQ(d.createBinding(), nullptr);
	EXPECT_EQ(d.getGPUProgrammingServices(), nullptr);
	EXPECT_NE(d.getMeshManipulator(), nullptr);
	EXPECT_FALSE(d.setRenderTarget(0));
	EXPECT_FALSE(d.setClipPlane(0, core::plane3df()));
	EXPECT_EQ(d.getOrientation3D(), EOO_NONE);
	// Asked once through the object and once from the base by name, so that both answers are
	// covered.
	EXPECT_EQ(d.CNullDriver::getOrientation3D(), EOO_NONE);
	EXPECT_EQ(d.getOrthoOrientation(), EOO_NONE);

	// -1 stands for no material here, the same answer addMaterialRenderer gives for a null
	// renderer.
	EXPECT_EQ(d.addShaderMaterial("vs", "ps"), -1);
	EXPECT_EQ(d.addHighLevelShaderMaterial("vs"), -1);
	EXPECT_EQ(d.addShaderMaterialFromFiles("/no/such/vertex.vsh", 0), -1);
	EXPECT_TRUE(log.logger.has("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION));
	EXPECT_TRUE(log.logger.has("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION));

	EXPECT_EQ(d.createRenderTargetTexture(core::dimension2d<s32>(8, 8)), nullptr);
	EXPECT_TRUE(log.logger.has("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead",
		ELL_INFORMATION));

	// Even the largest 32-bit count passes, so this driver sets no limit on primitives.
	EXPECT_TRUE(d.checkPrimitiveCount(0xFFFFFFFF));
	d.printVersion();
	EXPECT_EQ(log.logger.lines.size(), 4u) << "the wide version line goes to the logger's wide form";
}

TEST(Driver, DeviceMakesAndDropsTheNullDriver)
{
	ScopedGlobalLogger log;
	SIrrlichtCreationParameters p;
	p.DriverType = EDT_NULL;
	p.WindowSize = core::dimension2d<s32>(320, 480);
	IrrlichtDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	EXPECT_EQ(driver->getDriverType(), EDT_NULL);
	EXPECT_EQ(driver->getScreenSize(), core::dimension2d<s32>(320, 480));
	// The device's null driver comes with the same 27 built-in types as one made by
	// createNullDriver.
	EXPECT_EQ(driver->getMaterialRendererCount(), 27u);
	// Held by the device, its GUI environment and its scene manager.
	EXPECT_EQ(driver->getReferenceCount(), 3);
	// The driver reads textures through the device's file system.
	EXPECT_EQ(static_cast<CNullDriver*>(driver)->getFileSystem(), device->getFileSystem());
	// The test took no reference of its own on the driver, so dropping the device is all the
	// release needed; the driver pointer must not be used afterwards.
	device->drop();
}
