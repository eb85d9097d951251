// The material path's render states read back from GL: what each material sends, what the
// state cache leaves alone, the depth-write rule and the client arrays.

#include "GLTestUtil.h"

#include <functional>

using namespace gltest;

namespace
{
class RenderStates : public GLFixture
{
protected:
	void SetUp() override
	{
		GLFixture::SetUp();
		Driver->setOption(EDO_BATCHING, false);
		Driver->beginScene();
	}
	void TearDown() override
	{
		if (Driver)
			Driver->endScene();
		GLFixture::TearDown();
	}

	// Makes the material current and draws a small triangle list, so the material switch runs.
	void Draw(const SMaterial& m)
	{
		Driver->setMaterial(m);
		const auto v = RectVertices(-0.5f, -0.5f, 0.5f, 0.5f, SColor(0xFFFFFFFF));
		const auto i = RectIndices();
		Driver->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2);
	}
};

bool Enabled(GLenum capability)
{
	return glIsEnabled(capability) == GL_TRUE;
}

bool DepthWrites()
{
	GLboolean mask = GL_FALSE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
	return mask == GL_TRUE;
}

TEST_F(RenderStates, EachMaterialFieldReachesGL)
{
	const struct
	{
		const char* field;
		std::function<void(SMaterial&)> change;
		std::function<bool()> check;
	} cases[] = {
		{"default", [](SMaterial&) {},
			[] {
				return Enabled(GL_LIGHTING) && Enabled(GL_DEPTH_TEST) && Enabled(GL_CULL_FACE) &&
					GetInt(GL_CULL_FACE_MODE) == GL_BACK && GetInt(GL_DEPTH_FUNC) == GL_LEQUAL && DepthWrites() &&
					GetInt(GL_SHADE_MODEL) == GL_SMOOTH && !Enabled(GL_FOG) && !Enabled(GL_NORMALIZE) &&
					Enabled(GL_COLOR_MATERIAL);
			}},
		{"lighting", [](SMaterial& m) { m.setFlag(EMF_LIGHTING, false); }, [] { return !Enabled(GL_LIGHTING); }},
		{"depth test", [](SMaterial& m) { m.setFlag(EMF_ZBUFFER, false); }, [] { return !Enabled(GL_DEPTH_TEST); }},
		{"depth function", [](SMaterial& m) { m.setZBufferFunc(6); }, [] { return GetInt(GL_DEPTH_FUNC) == GL_GEQUAL; }},
		{"depth writes", [](SMaterial& m) { m.setFlag(EMF_ZWRITE_ENABLE, false); }, [] { return !DepthWrites(); }},
		{"flat shading", [](SMaterial& m) { m.setFlag(EMF_GOURAUD_SHADING, false); },
			[] { return GetInt(GL_SHADE_MODEL) == GL_FLAT; }},
		{"front faces", [](SMaterial& m) {
			 m.setFlag(EMF_BACK_FACE_CULLING, false);
			 m.setFlag(EMF_FRONT_FACE_CULLING, true);
		 },
			[] { return Enabled(GL_CULL_FACE) && GetInt(GL_CULL_FACE_MODE) == GL_FRONT; }},
		{"both faces", [](SMaterial& m) { m.setFlag(EMF_FRONT_FACE_CULLING, true); },
			[] { return Enabled(GL_CULL_FACE) && GetInt(GL_CULL_FACE_MODE) == GL_FRONT_AND_BACK; }},
		{"no culling", [](SMaterial& m) { m.setFlag(EMF_BACK_FACE_CULLING, false); }, [] { return !Enabled(GL_CULL_FACE); }},
		{"fog", [](SMaterial& m) { m.setFlag(EMF_FOG_ENABLE, true); }, [] { return Enabled(GL_FOG); }},
		{"normalise", [](SMaterial& m) { m.setFlag(EMF_NORMALIZE_NORMALS, true); }, [] { return Enabled(GL_NORMALIZE); }},
		{"thickness", [](SMaterial& m) { m.setThickness(3.0f); },
			[] { return GetInt(GL_POINT_SIZE) == 3 && GetInt(GL_LINE_WIDTH) == 3; }},
		{"diffuse of its own", [](SMaterial& m) {
			 m.setFlag(EMF_COLOR_MATERIAL, false);
			 m.DiffuseColor = SColor(255, 0, 255, 0);
			 m.checkIfDiffuseIsBatchable();
		 },
			[] {
				GLfloat diffuse[4];
				glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
				return !Enabled(GL_COLOR_MATERIAL) && diffuse[0] == 0.0f && diffuse[1] == 1.0f;
			}},
		{"emissive", [](SMaterial& m) { m.setEmissiveColor(SColor(255, 255, 0, 0)); },
			[] {
				GLfloat emission[4];
				glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
				return emission[0] == 1.0f && emission[1] == 0.0f;
			}},
	};
	for (const auto& c : cases)
	{
		SMaterial m;
		c.change(m);
		Draw(m);
		EXPECT_TRUE(c.check()) << c.field;
		Draw(SMaterial());
		EXPECT_TRUE(cases[0].check()) << "back from " << c.field;
	}
}

TEST_F(RenderStates, UnchangedStatesAreNotSentAgain)
{
	SMaterial m;
	Draw(m);
	ASSERT_TRUE(Enabled(GL_DEPTH_TEST));
	// Behind the driver's back: the cache still believes depth testing is on.
	glDisable(GL_DEPTH_TEST);
	glShadeModel(GL_FLAT);
	Draw(m);
	EXPECT_FALSE(Enabled(GL_DEPTH_TEST));

	// A material that differs only in its depth function sends only that.
	SMaterial other = m;
	other.setZBufferFunc(1);
	Draw(other);
	EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LESS);
	EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
	EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_FLAT);

	// Leaving 3D mode and coming back resends everything.
	Driver->beginScene2D();
	Driver->endScene2D();
	Draw(other);
	EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
	EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
	EXPECT_EQ(Driver->getLastMaterial(), other);
}

TEST_F(RenderStates, DepthWritesFollowTransparencyAndClearing)
{
	SMaterial transparent;
	transparent.setMaterialType(EMT_TRANSPARENT_ADD_COLOR);
	Draw(transparent);
	EXPECT_FALSE(DepthWrites());
	Driver->setOption(EDO_ZWRITE_ON_TRANSPARENT, true);
	Draw(SMaterial());
	Draw(transparent);
	EXPECT_TRUE(DepthWrites());
	Driver->setOption(EDO_ZWRITE_ON_TRANSPARENT, false);
	// "trans_alphach_ref" counts as solid.
	SMaterial cutOut;
	cutOut.setMaterialType(EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	Draw(cutOut);
	EXPECT_TRUE(DepthWrites());

	// Clearing the depth turns writes on; the cache learns it, so the next material without
	// depth writes turns them off again.
	SMaterial noWrites;
	noWrites.setFlag(EMF_ZWRITE_ENABLE, false);
	Draw(noWrites);
	EXPECT_FALSE(DepthWrites());
	Driver->clearBuffers(ECBF_DEPTH);
	EXPECT_TRUE(DepthWrites());
	EXPECT_TRUE(Driver->getLastMaterial().Flags & EMF_ZWRITE_ENABLE);
	Draw(noWrites);
	EXPECT_FALSE(DepthWrites());
}

TEST_F(RenderStates, ClientArraysFollowTheMaterialsVertexNeeds)
{
	TestGLTexture* t = new (EMH_DEFAULT) TestGLTexture("t", {4, 4}, SColor(0xFFFFFFFF));
	auto arrayOn = [](GLenum array, u32 unit) {
		glClientActiveTexture(GL_TEXTURE0 + unit);
		return glIsEnabled(array) == GL_TRUE;
	};

	// Lit: normals, colours (colour material), no texture coordinates without a texture.
	SMaterial lit;
	Draw(lit);
	EXPECT_TRUE(arrayOn(GL_NORMAL_ARRAY, 0));
	EXPECT_TRUE(arrayOn(GL_COLOR_ARRAY, 0));
	EXPECT_FALSE(arrayOn(GL_TEXTURE_COORD_ARRAY, 0));

	// Unlit and textured: coordinates of unit 0, no normals.
	SMaterial textured = FlatMaterial();
	textured.setTexture(0, t);
	Draw(textured);
	EXPECT_FALSE(arrayOn(GL_NORMAL_ARRAY, 0));
	EXPECT_TRUE(arrayOn(GL_COLOR_ARRAY, 0));
	EXPECT_TRUE(arrayOn(GL_TEXTURE_COORD_ARRAY, 0));
	EXPECT_FALSE(arrayOn(GL_TEXTURE_COORD_ARRAY, 1));

	// Lit with a diffuse colour of its own: the colour array gives way to the diffuse colour.
	SMaterial own;
	own.setFlag(EMF_COLOR_MATERIAL, false);
	own.DiffuseColor = SColor(255, 1, 2, 3);
	own.checkIfDiffuseIsBatchable();
	Draw(own);
	EXPECT_FALSE(arrayOn(GL_COLOR_ARRAY, 0));
	EXPECT_FALSE(arrayOn(GL_TEXTURE_COORD_ARRAY, 0));
	Driver->disableTextures(0);
	textured.setTexture(0, nullptr);
	Draw(textured);
	t->drop();
}

} // namespace
