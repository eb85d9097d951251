// The GL driver as a whole: start-up, the device and its present callback, texture units, transforms (the
// render-target flip directly and in the batch), the 2D scene mode, view port and scissor, the 2D
// material switches and screen shots.

#include "GLTestUtil.h"

#include "EngineTestUtil.h"
#include "IImage.h"
#include "IrrlichtDevice.h"
#include "PlatformWindow.h"

#include <string>

using namespace gltest;
using enginetest::ScopedGlobalLogger;

namespace
{

// A screen whose rows are not a whole number of 4-byte words long.
class OddScreen : public GLFixture
{
protected:
	// Thirty pixels of three bytes make rows of 90 bytes, which a pack alignment of 4 would pad to
	// 92. A read that ignored this would shift the rows against each other.
	OddScreen() : GLFixture(30, 20) {}
};

// Compares exactly, with no tolerance, so it suits matrices that were stored and handed back
// untouched. Values that went through arithmetic are compared with EXPECT_FLOAT_EQ in the tests
// instead.
bool SameMatrix(const core::matrix4& a, const core::matrix4& b)
{
	// The two matrices are walked as 16 plain elements; the first difference settles the answer.
	for (u32 i = 0; i < 16; ++i)
		if (a[i] != b[i])
			return false;
	return true;
}

// Takes the driver as the fixture hands it over and compares its answers with what GL itself
// reports, then with the table of built-in names. It changes no state.
TEST_F(GLFixture, StartUpReadsGLAndRegistersTheBuiltInRenderers)
{
	// glGetString returns unsigned bytes, hence the cast before the two strings can be compared by
	// content.
	EXPECT_EQ(core::stringc(Driver->getName()), core::stringc(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
	EXPECT_EQ(Driver->getVendorInfo(), core::stringc(reinterpret_cast<const char*>(glGetString(GL_VENDOR))));
	EXPECT_EQ(Driver->getDriverType(), EDT_OPENGLES);
	EXPECT_EQ(Driver->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(Driver->getMaximalPrimitiveCount(), 65535u);
	// Version 1.1 reads as 102 and not 101: the tenths are rounded up, and 1.1 in single precision
	// is slightly more than 1.1.
	EXPECT_EQ(Driver->getGLVersion(), 102u);
	// The limit is the context's own, so the expected value is asked from GL and not written down
	// as a number.
	EXPECT_EQ(Driver->getMaximalDynamicLightAmount(), static_cast<u32>(GetInt(GL_MAX_LIGHTS)));
	EXPECT_TRUE(Driver->queryFeature(EVDF_FRAMEBUFFER_OBJECT)); // Mesa has the OES extension
	EXPECT_FALSE(Driver->queryFeature(static_cast<E_VIDEO_DRIVER_FEATURE>(24)));

	// The count has to be right before the loop below may use the indices, so a mismatch ends the
	// test here.
	ASSERT_EQ(Driver->getMaterialRendererCount(), BUILT_IN_MATERIAL_TYPE_COUNT);
	// A renderer's id is its place in the order of registration. The names must therefore stand in
	// the same order as the table, or a material type would pick another type's renderer.
	for (u32 i = 0; i < BUILT_IN_MATERIAL_TYPE_COUNT; ++i)
		EXPECT_STREQ(Driver->getMaterialRendererName(i), sBuiltInMaterialTypeNames[i]);
	// The shared renderers stand behind several ids.
	for (u32 i = 4; i <= 9; ++i)
		EXPECT_EQ(Driver->getMaterialRenderer(i), Driver->getMaterialRenderer(3));
	// A second group of the same kind: ids 19 to 23 answer with the renderer object registered at
	// 18.
	for (u32 i = 19; i <= 23; ++i)
		EXPECT_EQ(Driver->getMaterialRenderer(i), Driver->getMaterialRenderer(18));
	// Guards against the first group running on too far: id 10 has to have a renderer other than
	// the one shared by 3 to 9.
	EXPECT_NE(Driver->getMaterialRenderer(10), Driver->getMaterialRenderer(3));

	// GL as start-up leaves it.
	EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
	// GL itself starts with counter-clockwise front faces, the vertex array off and an alpha test
	// that lets everything pass, so these values show that start-up has set them.
	EXPECT_EQ(GetInt(GL_FRONT_FACE), GL_CW);
	EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
	EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
	EXPECT_EQ(Driver->getCurrentRenderMode(), CCommonGLDriver::ERM_3D);
}

// The shader calls answer with null, zero or false and leave a line in the log at information
// level, so a caller can try them without an error being raised.
TEST_F(GLFixture, ShaderServicesAnswerThatTheyAreMissing)
{
	// Has to exist before the calls, since it collects the messages they write.
	ScopedGlobalLogger log;
	EXPECT_EQ(Driver->getGPUProgrammingServices(), nullptr);
	EXPECT_EQ(Driver->addShaderMaterial("v", "p"), 0);
	EXPECT_EQ(Driver->addHighLevelShaderMaterial("v"), 0);
	EXPECT_FALSE(Driver->setVertexShaderConstant("c", nullptr, 0));
	EXPECT_TRUE(log.logger.has("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION));
	EXPECT_TRUE(log.logger.has("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION));
	EXPECT_TRUE(log.logger.has("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION));
	// Zero is also the id of the first built-in renderer, so the return values alone do not show
	// that nothing was added. The unchanged count does.
	EXPECT_EQ(Driver->getMaterialRendererCount(), BUILT_IN_MATERIAL_TYPE_COUNT);
}

// Runs the path from the creation parameters to the driver without the fixture. The window comes
// first because the driver is built over the GL context that is current at that moment.
TEST(GLDevice, DriverTypeNineMakesTheOpenGLESDriverOverTheCurrentContext)
{
	PlatformWindowSettings settings;
	// Headless, so the test needs no visible window.
	settings.headless = true;
	std::string error;
	ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
	SIrrlichtCreationParameters params;
	params.DriverType = EDT_OGLES1;
	params.WindowSize = core::dimension2d<s32>(320, 480);
	int presented = 0;
	// A lambda without captures converts to a plain function pointer. The counter therefore cannot
	// be captured and travels as the untyped context pointer, which is cast back here.
	params.PresentFrame = [](void* count) { ++*static_cast<int*>(count); };
	params.PresentContext = &presented;
	IrrlichtDevice* device = createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	ASSERT_NE(device->getVideoDriver(), nullptr);
	// The type asked for and the type reported are different constants: EDT_OGLES1 selects the
	// driver, which then calls itself EDT_OPENGLES.
	EXPECT_EQ(device->getVideoDriver()->getDriverType(), EDT_OPENGLES);
	EXPECT_EQ(device->getVideoDriver()->getScreenSize(), core::dimension2d<s32>(320, 480));
	// An empty scene is enough here: what counts is which of the calls reaches the callback, not
	// what was drawn.
	device->getVideoDriver()->beginScene();
	device->getVideoDriver()->endScene();
	EXPECT_EQ(presented, 0) << "the end of a scene presents nothing";
	EXPECT_TRUE(device->getVideoDriver()->swapBuffers(0));
	EXPECT_EQ(presented, 1) << "a swap hands the frame to the platform's present callback";
	// The device is let go before the window is closed, so that the driver is taken down while its
	// GL context is still there.
	device->drop();
	Platform_CloseWindow();
}

// No window is opened here, so no context is current. Creation must give null and say why in the
// log, instead of returning a driver that cannot draw.
TEST(GLDevice, WithoutAContextThereIsNoDriver)
{
	ScopedGlobalLogger log;
	SIrrlichtCreationParameters params;
	EXPECT_EQ(video::createOpenGLES1Driver(params, nullptr), nullptr);
	EXPECT_TRUE(log.logger.has("OpenGL|ES driver needs a current OpenGL ES context.", ELL_WARNING));
}

// Follows two textures through units 1 and 0, using three witnesses: the driver's count of
// bindings, the texture's count of parameter uploads, and the reference counts that show who holds
// it.
TEST_F(GLFixture, TextureUnitsCacheTheirTextures)
{
	ScopedGlobalLogger log;
	// Units count from zero, so the maximum itself is the first number out of range.
	EXPECT_FALSE(Driver->setTexture(Driver->getMaxTextureUnits(), nullptr));
	EXPECT_TRUE(Driver->disableTextures(0));

	// Each texture starts with one reference, the test's own, which the drops at the end give
	// back.
	TestGLTexture* a = new (EMH_DEFAULT) TestGLTexture("a", {4, 4}, SColor(0xFFFF0000));
	TestGLTexture* b = new (EMH_DEFAULT) TestGLTexture("b", {4, 4}, SColor(0xFF00FF00));
	Driver->beginScene();
	EXPECT_TRUE(Driver->setTexture(1, a));
	EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
	EXPECT_EQ(static_cast<GLuint>(GetInt(GL_TEXTURE_BINDING_2D)), a->Name);
	EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
	// The count tells a real binding from a call answered by the cache; GL's own state looks the
	// same after both.
	EXPECT_EQ(Driver->textureBindings(), 1u);
	EXPECT_EQ(a->ParameterUploads, 1u); // everything is dirty at first

	// The same texture again: no binding, no parameters.
	EXPECT_TRUE(Driver->setTexture(1, a));
	// Both counters stand still, which shows that the unit remembered its texture and that the
	// upload had cleared the dirty mark.
	EXPECT_EQ(Driver->textureBindings(), 1u);
	EXPECT_EQ(a->ParameterUploads, 1u);
	// A changed parameter reaches GL at the next bind, on the texture's own unit.
	a->setMinFilter(ETF_NEAREST);
	// Unit 0 is made active behind the driver's back. GL sets parameters on the texture bound to
	// the active unit, so without switching back to unit 1 the new filter would land on the wrong
	// texture.
	glActiveTexture(GL_TEXTURE0);
	EXPECT_TRUE(Driver->setTexture(1, a));
	EXPECT_EQ(a->ParameterUploads, 2u);
	EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
	// The filter went up without a new binding: the texture was already on its unit.
	EXPECT_EQ(Driver->textureBindings(), 1u);

	// A bound texture is held by its unit until another takes its place.
	EXPECT_EQ(b->getReferenceCount(), 1);
	// Changing places moves the unit's reference: b goes from 1 to 2, and a falls back to 1, the
	// reference held by the test.
	EXPECT_TRUE(Driver->setTexture(1, b));
	EXPECT_EQ(Driver->textureBindings(), 2u);
	EXPECT_EQ(b->getReferenceCount(), 2);
	EXPECT_EQ(a->getReferenceCount(), 1);
	EXPECT_TRUE(Driver->setTexture(1, nullptr));
	EXPECT_EQ(b->getReferenceCount(), 1);
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

	// Textures of another driver, or without a GL side, are refused and leave the unit empty.
	for (E_DRIVER_TYPE type : {EDT_NULL, EDT_OPENGLES})
	{
		// Emptied on each pass, or the message of the first pass would satisfy the check in the
		// second.
		log.logger.lines.clear();
		// The unit is filled first, so that finding it disabled afterwards shows the refusal
		// emptied it.
		Driver->setTexture(0, a);
		// EDT_NULL stands for another driver's texture. With EDT_OPENGLES the driver type fits, so
		// the refusal must come from the missing GL side.
		mwtest::FakeTexture* foreign = NewForeignTexture(type);
		EXPECT_FALSE(Driver->setTexture(0, foreign)) << type;
		EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
		EXPECT_TRUE(log.logger.has("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR));
		EXPECT_TRUE(Driver->setTexture(0, a)); // rebinds: the unit forgot the refused texture
		foreign->drop();
	}
	Driver->endScene();
	// Unit 0 still holds a from the last pass of the loop. It has to be emptied for the drop below
	// to release the last reference.
	Driver->disableTextures(0);
	a->drop();
	b->drop();
}

// Setting a transform changes just the driver's copy. GL gets the matrices when
// applyMatricesChanges runs, so several settings between two draws cost one load.
TEST_F(GLFixture, TransformsAreStoredAtOnceAndLoadedBeforeTheNextDraw)
{
	core::matrix4 view;
	view.setTranslation(core::vector3df(1, 2, 3));
	core::matrix4 world;
	world.setScale(core::vector3df(2, 2, 2));
	Driver->setTransform(ETS_VIEW, view);
	Driver->setTransform(ETS_WORLD, world);
	// ETS_COUNT is one past the last state. Storing under it would write outside the table, and
	// the checks below show that view and world are left as they were.
	Driver->setTransform(static_cast<E_TRANSFORMATION_STATE>(ETS_COUNT), view); // ignored
	EXPECT_TRUE(SameMatrix(Driver->getTransform(ETS_VIEW), view));
	EXPECT_TRUE(SameMatrix(Driver->getTransform(ETS_WORLD), world));

	GLfloat before[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, before);
	// Element 12 is the x translation of a column-major matrix. The view would put 1 there, so 0
	// shows that GL has not seen it.
	EXPECT_EQ(before[12], 0.0f); // nothing sent yet

	Driver->applyMatricesChanges(false);
	GLfloat after[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, after);
	// GL has a single model-view matrix, so world and view go up multiplied, with the world
	// applied first. The x translation stays 1 here; in the opposite order the scale would double
	// it to 2.
	const core::matrix4 product = view * world;
	for (u32 i = 0; i < 16; ++i)
		EXPECT_FLOAT_EQ(after[i], product[i]) << i;
}

// A render target's rows run the other way up, so v has to be turned. This checks both places
// where that happens: the GL texture matrix for a direct draw, and the coordinates themselves for
// a batched one.
TEST_F(GLFixture, TextureMatrixOfARenderTargetFlipsV)
{
	TestGLTexture* target = new (EMH_DEFAULT) TestGLTexture("rt", {8, 8}, SColor(0xFFFFFFFF));
	target->setIsRenderTarget(true);
	SMaterial m = FlatMaterial();
	m.setTexture(0, target);
	// With batching off the draw reaches GL at once and loads the texture matrix that is read back
	// below. A batched draw would leave it identity.
	Driver->setOption(EDO_BATCHING, false);
	Driver->beginScene();
	Driver->setMaterial(m);
	Driver->setTransform(ETS_TEXTURE_0, core::IdentityMatrix);
	const auto v = RectVertices(-1, -1, 1, 1, SColor(0xFFFFFFFF));
	const auto i = RectIndices();
	Driver->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2);

	// The texture matrix belongs to the active unit, so unit 0 has to be selected before it is
	// read.
	glActiveTexture(GL_TEXTURE0);
	glMatrixMode(GL_TEXTURE);
	GLfloat t[16];
	glGetFloatv(GL_TEXTURE_MATRIX, t);
	// The matrix mode is global GL state and is put back, so that later matrix calls do not land
	// on the texture matrix.
	glMatrixMode(GL_MODELVIEW);
	// A scale of -1 with an offset of 1 gives v' = 1 - v: the top edge goes from 0 to 1 and the
	// bottom edge from 1 to 0, while u is left alone.
	EXPECT_FLOAT_EQ(t[5], -1.0f);
	EXPECT_FLOAT_EQ(t[13], 1.0f);
	EXPECT_FLOAT_EQ(t[0], 1.0f);

	// The batch is drawn with identity texture matrices: batched coordinates take the turn
	// themselves, under the material's own texture matrix too (v turned first, then halved).
	// Compile mode records them as given, since its batches are drawn again like mesh buffers.
	scene::CBatchBuffer* batch = Driver->getBatchBuffer();
	// Shows the order of the two steps. Turned, then halved, v = 0 gives 1 and then 0.5, and v = 1
	// gives 0. Halved first, the same corners would give 1 and 0.5.
	core::matrix4 half;
	half.setScale(core::vector3df(1.0f, 0.5f, 1.0f));
	const struct
	{
		const core::matrix4* Matrix;
		bool Compile;
		f32 TopV, BottomV;
	} cases[] = {{nullptr, false, 1.0f, 0.0f}, {&half, false, 0.5f, 0.0f}, {nullptr, true, 0.0f, 1.0f}};
	for (const auto& c : cases)
	{
		// A fresh recorder for each case, declared outside the condition so that it lives until
		// endCompile.
		TestRecorder recorder;
		if (c.Compile)
			Driver->beginCompile(&recorder);
		Driver->setOption(EDO_BATCHING, true);
		SMaterial batched = m;
		if (c.Matrix)
			batched.setTextureMatrix(0, *c.Matrix);
		Driver->setMaterial(batched);
		Driver->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2);
		// Exactly four vertices: the quad of the case before must have left the batch, or the
		// corners read below would be the old ones.
		ASSERT_EQ(batch->getVertexCount(), 4u);
		// Vertex 0 has v = 0 in the source quad and vertex 3 has v = 1, so these two show the turn
		// at both ends. The u of vertex 3 has to come through unchanged.
		EXPECT_FLOAT_EQ(batch->getTCoords(0, 0)->Y, c.TopV) << "compile " << c.Compile;
		EXPECT_FLOAT_EQ(batch->getTCoords(3, 0)->Y, c.BottomV) << "compile " << c.Compile;
		EXPECT_FLOAT_EQ(batch->getTCoords(3, 0)->X, 1.0f);
		if (c.Compile)
			Driver->endCompile();
		Driver->setOption(EDO_BATCHING, false);
	}
	Driver->endScene();
	Driver->disableTextures(0);
	// The driver's current material is replaced by one without the target before the target is
	// dropped, so that it names no released texture.
	m.setTexture(0, nullptr);
	Driver->setMaterial(m);
	target->drop();
}

// Sets 3D transforms that all differ from identity, enters and leaves the 2D mode, and checks what
// the mode replaces, what it gives back and what it leaves changed.
TEST_F(PortraitFixture, TwoDModeProjectsPixelsAndRestoresThe3DTransforms)
{
	core::matrix4 view, world, projection;
	view.setTranslation(core::vector3df(0, 0, 5));
	world.setRotationDegrees(core::vector3df(0, 45, 0));
	projection.buildProjectionMatrixPerspectiveFovLH(1.0f, 0.75f, 1.0f, 100.0f);
	Driver->setTransform(ETS_VIEW, view);
	Driver->setTransform(ETS_WORLD, world);
	Driver->setTransform(ETS_PROJECTION, projection);
	core::matrix4 texture;
	// The same scale goes to stages 0 and 2, because leaving the 2D mode treats the two
	// differently.
	texture.setTextureScale(2, 2);
	Driver->setTransform(ETS_TEXTURE_0, texture);
	Driver->setTransform(ETS_TEXTURE_2, texture);

	// The 2D mode switches batching on whatever it was before, so the old setting is remembered
	// for comparison after the mode ends.
	const bool batching = Driver->getOption(EDO_BATCHING);
	ASSERT_TRUE(Driver->beginScene2D());
	EXPECT_TRUE(Driver->getOption(EDO_BATCHING));
	EXPECT_EQ(Driver->getCurrentRenderMode(), CCommonGLDriver::ERM_2D);
	const core::matrix4& p = Driver->getTransform(ETS_PROJECTION);
	// Pixels are mapped onto GL's range of -1 to 1 with y pointing down. One pixel is 2/320 wide
	// there, so the extra 0.75/320 moves everything 0.375 of a pixel to the right, and 0.75/480
	// does the same downwards. Pixel x = 160 lands at 0.75/320.
	EXPECT_FLOAT_EQ(p[0], 2.0f / 320);
	EXPECT_FLOAT_EQ(p[5], -2.0f / 480);
	EXPECT_FLOAT_EQ(p[12], -1.0f + 0.75f / 320);
	EXPECT_FLOAT_EQ(p[13], 1.0f - 0.75f / 480);
	// Depth becomes 0.5 * z + 0.5, so drawings at z = 0 sit at 0.5.
	EXPECT_FLOAT_EQ(p[10], 0.5f);
	EXPECT_FLOAT_EQ(p[14], 0.5f);
	EXPECT_TRUE(Driver->getTransform(ETS_VIEW).isIdentity());
	EXPECT_TRUE(Driver->getTransform(ETS_TEXTURE_0).isIdentity());
	// The 2D material: no lighting, depth or culling.
	const SMaterial& m = Driver->getBatchBuffer()->getMaterial();
	// The whole flag word is compared, so an additional flag left on fails as much as a missing
	// one.
	EXPECT_EQ(m.Flags, static_cast<u32>(EMF_GOURAUD_SHADING | EMF_DIFFUSE_IS_BATCHABLE));
	EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

	ASSERT_TRUE(Driver->endScene2D());
	EXPECT_EQ(Driver->getOption(EDO_BATCHING), batching);
	EXPECT_EQ(Driver->getCurrentRenderMode(), CCommonGLDriver::ERM_3D);
	EXPECT_TRUE(SameMatrix(Driver->getTransform(ETS_VIEW), view));
	EXPECT_TRUE(SameMatrix(Driver->getTransform(ETS_WORLD), world));
	EXPECT_TRUE(SameMatrix(Driver->getTransform(ETS_PROJECTION), projection));
	// Stages 0 and 1 stay identity; 2 and 3 keep theirs.
	EXPECT_TRUE(Driver->getTransform(ETS_TEXTURE_0).isIdentity());
	EXPECT_TRUE(SameMatrix(Driver->getTransform(ETS_TEXTURE_2), texture));
}

// The rectangle is given in the turned screen's pixels with y down, while GL wants a box on the
// 320 by 480 framebuffer with y up.
TEST_F(PortraitFixture, ScissorFollowsThe3DOrientation)
{
	const core::rect<s32> rect(10, 20, 110, 70);
	// The rectangle is 100 wide and 50 high. Unturned, the box starts at 480 - 70 = 410 from
	// below. At 180 degrees it starts at x = 320 - 110 = 210. At 270 degrees it starts at 320 - 70
	// = 250 and 480 - 110 = 370. The quarter turns swap width and height.
	const struct
	{
		E_ORTHO_ORIENTATION orientation;
		GLint box[4];
	} cases[] = {
		{EOO_NONE, {10, 410, 100, 50}},
		{EOO_ROT90, {20, 10, 50, 100}},
		{EOO_ROT180, {210, 20, 100, 50}},
		{EOO_ROT270, {250, 370, 50, 100}},
	};
	for (const auto& c : cases)
	{
		Driver->setOrientation3D(c.orientation);
		Driver->setScissor(rect);
		EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
		GLint box[4];
		glGetIntegerv(GL_SCISSOR_BOX, box);
		for (u32 i = 0; i < 4; ++i)
			EXPECT_EQ(box[i], c.box[i]) << c.orientation << " " << i;
	}
	Driver->resetScissor();
	EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// The view port is cut to the 64 by 64 target before GL sees it, and its top-down y is turned into
// GL's bottom-up one.
TEST_F(GLFixture, ViewPortIsClippedToTheRenderTarget)
{
	Driver->setViewPort(core::rect<s32>(-10, -10, 30, 20));
	EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, 30, 20));
	GLint vp[4];
	glGetIntegerv(GL_VIEWPORT, vp);
	EXPECT_EQ(vp[0], 0);
	// The clipped rectangle ends at row 20 from the top, so its lower edge is 44 rows above the
	// bottom.
	EXPECT_EQ(vp[1], 64 - 20);
	EXPECT_EQ(vp[2], 30);
	EXPECT_EQ(vp[3], 20);

	// Nothing left: stored, but GL keeps the last one.
	Driver->setViewPort(core::rect<s32>(100, 100, 120, 120));
	EXPECT_EQ(Driver->getViewPort().getArea(), 0);
	glGetIntegerv(GL_VIEWPORT, vp);
	EXPECT_EQ(vp[2], 30);
}

// The blend type of a 2D draw is derived from the texture and vertex alpha flags. The test
// switches them one at a time and watches the batch's material follow.
TEST_F(GLFixture, TwoDMaterialSwitches)
{
	TestGLTexture* t = new (EMH_DEFAULT) TestGLTexture("t", {4, 4}, SColor(0xFFFFFFFF));
	Driver->beginScene();
	Driver->beginScene2D();
	// A reference to the batch's own material, not a copy, so the checks below see the effect of
	// each switch.
	const SMaterial& current = Driver->getBatchBuffer()->getMaterial();

	// Only a 3D material is adapted; its type then follows the 2D alpha flags.
	SMaterial plain = FlatMaterial(EMT_TRANSPARENT_ADD_COLOR);
	// The flag alone would ask for alpha blending. That the type stays additive shows that a flat
	// material is passed through as it is.
	plain.Flags |= EMF_2D_USE_TEXTURE_ALPHA;
	Driver->set2DMaterial(plain);
	EXPECT_EQ(plain.MaterialType, EMT_TRANSPARENT_ADD_COLOR);
	// A default material still has 3D settings such as lighting and depth. The call takes it by
	// reference and rewrites the caller's object, which is why lit itself is checked afterwards.
	SMaterial lit;
	lit.Flags |= EMF_2D_USE_VERTEX_ALPHA;
	Driver->set2DMaterial(lit);
	EXPECT_EQ(lit.MaterialType, EMT_2D_ALPHA);
	EXPECT_EQ(lit.Flags & (EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING), 0u);
	EXPECT_TRUE(lit.Flags & EMF_DIFFUSE_IS_BATCHABLE);
	EXPECT_EQ(current.MaterialType, EMT_2D_ALPHA);

	SMaterial base = FlatMaterial();
	Driver->set2DMaterial(base);
	Driver->set2DTexture(t, true);
	EXPECT_EQ(current.MaterialType, EMT_2D_ALPHA);
	EXPECT_EQ(current.getTexture(0), t);
	// The batch stores texture coordinates just while a texture is set; the component mask tells
	// which parts of a vertex are in use.
	EXPECT_TRUE(Driver->getBatchBuffer()->getComponentMask() & EVA_TCOORD0);
	// Turned on and off again so that the second call has to work the type out from both flags.
	// Resetting it to solid straight away would lose the texture's alpha.
	Driver->set2DUseVertexAlpha(true);
	Driver->set2DUseVertexAlpha(false);
	EXPECT_EQ(current.MaterialType, EMT_2D_ALPHA); // the texture alpha is still on
	// Now neither alpha source is left, so the type falls back to solid and the texture
	// coordinates leave the vertex.
	Driver->set2DTexture(nullptr, false);
	EXPECT_EQ(current.MaterialType, EMT_SOLID);
	EXPECT_FALSE(Driver->getBatchBuffer()->getComponentMask() & EVA_TCOORD0);
	Driver->endScene2D();
	Driver->endScene();
	Driver->disableTextures(0);
	t->drop();
}

// Sets lights, fog and ambient colour through the driver and reads them back from GL, so it checks
// what arrived and not what the driver remembers.
TEST_F(GLFixture, LightsFogAndAmbientReachGL)
{
	// Lights are placed in view space and only as many as GL has.
	core::matrix4 view;
	view.setTranslation(core::vector3df(0, 0, 10));
	Driver->setTransform(ETS_VIEW, view);
	SLight light;
	light.Position.set(1, 2, 3);
	const u32 lights = Driver->getMaximalDynamicLightAmount();
	// Runs one step past the limit on purpose: the surplus light has to be dropped, leaving the
	// count at GL's maximum.
	for (u32 i = 0; i <= lights; ++i)
		Driver->addDynamicLight(light);
	EXPECT_EQ(Driver->getDynamicLightCount(), lights);
	EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + lights - 1));
	GLfloat position[4];
	glGetLightfv(GL_LIGHT0, GL_POSITION, position);
	// GL returns light positions in eye space: z = 3 moved by the view's 10 gives 13. A w of 1
	// marks a light with a place.
	EXPECT_FLOAT_EQ(position[2], 13.0f);
	EXPECT_FLOAT_EQ(position[3], 1.0f);
	Driver->deleteAllDynamicLights();
	EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
	EXPECT_FALSE(glIsEnabled(GL_LIGHT0));

	SLight sun;
	sun.Type = ELT_DIRECTIONAL;
	sun.Direction.set(0, -1, 0);
	// The view is reset so that the direction is read back without a transform in between.
	Driver->setTransform(ETS_VIEW, core::IdentityMatrix);
	Driver->addDynamicLight(sun);
	glGetLightfv(GL_LIGHT0, GL_POSITION, position);
	EXPECT_FLOAT_EQ(position[1], -1.0f);
	// A w of 0 is GL's sign for a light infinitely far away, which has a direction and no place.
	EXPECT_FLOAT_EQ(position[3], 0.0f);

	Driver->setFog(SColor(255, 255, 0, 0), true, 5.0f, 50.0f);
	EXPECT_EQ(GetInt(GL_FOG_MODE), GL_LINEAR);
	GLfloat value = 0;
	glGetFloatv(GL_FOG_END, &value);
	EXPECT_FLOAT_EQ(value, 50.0f);
	GLfloat color[4];
	glGetFloatv(GL_FOG_COLOR, color);
	EXPECT_FLOAT_EQ(color[0], 1.0f);
	// Without the linear switch the density counts in place of the start and end distances, and
	// the last argument asks GL for the nicest fog.
	Driver->setFog(SColor(255, 0, 0, 0), false, 0, 0, 0.25f, true);
	EXPECT_EQ(GetInt(GL_FOG_MODE), GL_EXP);
	glGetFloatv(GL_FOG_DENSITY, &value);
	EXPECT_FLOAT_EQ(value, 0.25f);
	EXPECT_EQ(GetInt(GL_FOG_HINT), GL_NICEST);

	Driver->setAmbientLight(SColorf(0.5f, 0.25f, 0.0f, 1.0f));
	glGetFloatv(GL_LIGHT_MODEL_AMBIENT, color);
	EXPECT_FLOAT_EQ(color[0], 0.5f);
	EXPECT_FLOAT_EQ(color[1], 0.25f);
	EXPECT_FLOAT_EQ(Driver->getAmbientLight().r, 0.5f);

	// OpenGL ES 1.1 as this driver uses it has no user clip planes.
	EXPECT_FALSE(Driver->setClipPlane(0, core::plane3df(), true));
}

// Reads the batch directly to check vertices and coordinates before they are drawn, and later the
// pixels to check colours, clipping and the order of drawing.
TEST_F(GLFixture, ImagesAndRectanglesBecomeQuadsOfTheBatch)
{
	TestGLTexture* texture = new (EMH_DEFAULT) TestGLTexture("t", {64, 64}, SColor(0xFFFFFFFF));
	TestGLTexture* target = new (EMH_DEFAULT) TestGLTexture("rt", {64, 64}, SColor(0xFFFFFFFF));
	target->setIsRenderTarget(true);
	scene::CBatchBuffer* batch = Driver->getBatchBuffer();
	Driver->beginScene();
	Driver->setClearColor(SColor(255, 0, 0, 0));
	Driver->clearBuffers(ECBF_COLOR);
	Driver->beginScene2D();

	// Texture coordinates from the source rectangle; a render target's run upside down. The
	// quad's vertices are lower right, upper right, lower left, upper left.
	const core::rect<s32> source(0, 0, 32, 16);
	Driver->draw2DImage(texture, core::position2d<s32>(0, 0), source);
	EXPECT_EQ(*batch->getTCoords(3, 0), core::vector2df(0.0f, 0.0f));
	// The lower right corner of a 32 by 16 source in a 64 by 64 texture is at 32/64 = 0.5 and
	// 16/64 = 0.25.
	EXPECT_EQ(*batch->getTCoords(0, 0), core::vector2df(0.5f, 0.25f));
	const u32 before = Driver->allDrawCalls();
	Driver->draw2DImage(texture, core::position2d<s32>(32, 0), source);
	EXPECT_EQ(Driver->allDrawCalls(), before); // one texture: still one batch
	// Two quads of two triangles each: 2 * 6 = 12 indices.
	EXPECT_EQ(batch->getIndexCount(), 12u);
	Driver->draw2DImage(target, core::position2d<s32>(0, 0), source);
	// Another texture cannot join the batch, so the waiting quads are drawn first, which adds one
	// draw call.
	EXPECT_EQ(Driver->allDrawCalls(), before + 1);
	EXPECT_EQ(batch->getTCoords(3, 0)->Y, 1.0f);
	// The lower edge at 0.25 becomes 1 - 0.25 = 0.75 when turned.
	EXPECT_EQ(batch->getTCoords(0, 0)->Y, 0.75f);

	// A clip rectangle that misses the image draws nothing.
	const core::rect<s32> clip(100, 100, 120, 120);
	const u32 vertices = batch->getVertexCount();
	Driver->draw2DImage(target, core::position2d<s32>(0, 0), source, &clip);
	EXPECT_EQ(batch->getVertexCount(), vertices);

	// The list form stops at the first rectangle that is not one.
	core::array<core::rect<s32> > rects;
	rects.push_back(core::rect<s32>(0, 0, 4, 4));
	// Its lower right corner lies above and to the left of its upper left one, so it is not a
	// valid rectangle.
	rects.push_back(core::rect<s32>(8, 8, 4, 4));
	core::array<s32> indices;
	indices.push_back(0);
	indices.push_back(0);
	indices.push_back(1);
	indices.push_back(0);
	Driver->draw2DImage(texture, core::position2d<s32>(0, 40), rects, indices, nullptr, SColor(0xFFFFFFFF), false);
	// The indices are 0, 0, 1, 0: two good quads, then the invalid one ends the list. The last
	// index is not reached although its rectangle is good. The change of texture had emptied the
	// batch, so two quads make 8 vertices.
	EXPECT_EQ(batch->getVertexCount(), 8u);
	Driver->flush();
	Driver->set2DTexture(nullptr, false);
	Driver->clearBuffers(ECBF_COLOR);

	// Corner colours: c2 lower left, c3 upper right.
	const SColor c1(0xFFFF0000), c2(0xFF00FF00), c3(0xFF0000FF), c4(0xFFFFFF00);
	Driver->draw2DRectangle(core::rect<s32>(0, 0, 64, 64), c1, c2, c3, c4);
	Driver->flush();
	// Colours are blended across the rectangle and a pixel's centre lies slightly inside the
	// corner, so just the upper four bits of the strongest channel are compared.
	EXPECT_EQ(Pixel(0, 0) & 0xF00000, 0xF00000u);
	EXPECT_EQ(Pixel(0, 63) & 0x00F000, 0x00F000u);
	EXPECT_EQ(Pixel(63, 0) & 0x0000F0, 0x0000F0u);
	// Coloured rectangles are cut to the clip rectangle.
	Driver->clearBuffers(ECBF_COLOR);
	const core::rect<s32> half(0, 0, 32, 64);
	Driver->draw2DRectangle(SColor(0xFFFF0000), core::rect<s32>(0, 0, 64, 64), &half);
	Driver->flush();
	// Half the screen's width over its full height, which also shows that nothing was painted
	// beyond the clip rectangle.
	EXPECT_EQ(CountPixels(0xFF0000), 32u * 64u);

	// A line counts one 2D draw and no primitives, and reaches GL before the batched quads.
	Driver->clearBuffers(ECBF_COLOR);
	// This quad stays in the batch while the line below is drawn, which is what makes the order
	// visible.
	Driver->draw2DRectangle(SColor(0xFF00FF00), core::rect<s32>(0, 0, 64, 8));
	const u32 draws = Driver->drawCalls2D();
	const u32 primitives = Driver->primitives();
	Driver->draw2DLine(core::position2d<s32>(0, 4), core::position2d<s32>(64, 4), SColor(0xFFFF0000));
	EXPECT_EQ(Driver->drawCalls2D(), draws + 1);
	EXPECT_EQ(Driver->primitives(), primitives);
	Driver->flush();
	EXPECT_EQ(CountPixels(0xFF0000), 0u); // painted over by the quad drawn after it
	Driver->endScene2D();
	Driver->endScene();
	// The units let go of the textures before the test gives up its own references.
	Driver->disableTextures(0);
	texture->drop();
	target->drop();
}

// Compares a screen shot with the framebuffer pixel by pixel, on rows whose length would expose
// padding.
TEST_F(OddScreen, ScreenShotsKeepEveryRowTopFirst)
{
	Driver->beginScene();
	ClearBlack();
	Driver->beginScene2D();
	// Four different corner colours make neighbouring rows and columns differ, so shifted or
	// upside-down rows cannot pass unnoticed.
	Driver->draw2DRectangle(core::rect<s32>(0, 0, 30, 20), SColor(0xFFFF0000), SColor(0xFF0000FF), SColor(0xFF00FF00),
		SColor(0xFFFFFFFF));
	// A mark one pixel high in row 1. Read bottom first, it would turn up in row 18 instead.
	Driver->draw2DRectangle(SColor(0xFF00FF00), core::rect<s32>(3, 1, 7, 2));
	Driver->endScene2D();

	// Taken before the scene ends. The caller owns the image and drops it below.
	IImage* shot = Driver->createScreenShot();
	ASSERT_NE(shot, nullptr);
	ASSERT_EQ(shot->getDimension(), core::dimension2d<s32>(30, 20));
	EXPECT_EQ(shot->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(shot->getPixel(4, 1).toARGB(), 0xFF00FF00u) << "row 1 from the top";
	// Differences are counted and checked once, so that a failure gives one number and not up to
	// 600 messages.
	u32 differing = 0;
	for (s32 y = 0; y < 20; ++y)
		for (s32 x = 0; x < 30; ++x)
			if ((shot->getPixel(x, y).toARGB() & 0xFFFFFF) != Pixel(x, y))
				++differing;
	EXPECT_EQ(differing, 0u);
	// The alignment is global GL state; leaving another value behind would change the row layout
	// of later reads.
	EXPECT_EQ(GetInt(GL_PACK_ALIGNMENT), 4) << "the pack alignment is put back";
	shot->drop();
	Driver->endScene();
}

} // namespace
