/*
 * Gives the GL tests real textures, a compile-mode recorder, rectangle geometry and a fixture that
 * runs the driver over the GL surface. These share s_framebuffer: GLFixture::SetUp stores the
 * surface's framebuffer there, and a texture with its own framebuffer binds it again when it is
 * done. Such textures therefore have to be created after SetUp and dropped before TearDown takes
 * the surface away. The recorder stores what it is handed under plain running numbers, so a test
 * can compare it afterwards.
 */
#include "GLTestUtil.h"

namespace gltest
{

namespace
{
// The framebuffer the fixture draws into; render-target textures return to it.
GLuint s_framebuffer = 0;
} // namespace

TestGLTexture::TestGLTexture(const c8* name, core::dimension2d<s32> size, SColor color, bool withFramebuffer)
	: ITexture(name), Size(size)
{
	// The active unit's binding is put back after the upload, so creating a texture in mid-test
	// leaves it as it was.
	GLint previous = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
	std::vector<u32> pixels(static_cast<size_t>(size.Width) * size.Height, color.Value);
	glGenTextures(1, &Name);
	glBindTexture(GL_TEXTURE_2D, Name);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.Width, size.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
	if (withFramebuffer)
	{
		oes::glGenFramebuffersOES(1, &Framebuffer);
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, Framebuffer);
		oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, Name, 0);
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, s_framebuffer);
	}
}

TestGLTexture::~TestGLTexture()
{
	if (Framebuffer)
		oes::glDeleteFramebuffersOES(1, &Framebuffer);
	glDeleteTextures(1, &Name);
}

// Acts on the texture bound to the active unit, so this one must be bound first. The remainders
// keep both indices inside the table. GL has no mipmap modes for magnification, so % 2 limits it
// to the first two entries: 5 gives 5 % 2 = 1, GL_LINEAR.
void TestGLTexture::updateParameters() const
{
	++ParameterUploads;
	static const GLint Filters[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
		GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filters[getMinFilter() % 6]);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filters[getMagFilter() % 2]);
	clearDirtyParameters();
}

void TestGLTexture::bindRTT()
{
	++Binds;
	glViewport(0, 0, Size.Width, Size.Height);
	if (Framebuffer)
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, Framebuffer);
}

void TestGLTexture::unbindRTT()
{
	// Only the framebuffer is switched back; the viewport set by bindRTT stays.
	++Unbinds;
	if (Framebuffer)
		oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, s_framebuffer);
}

TestRecorder::~TestRecorder()
{
	for (scene::IMeshBuffer* mb : Committed)
		mb->drop();
}

s32 TestRecorder::openRange(s32 previousRange)
{
	return Ranges++;
}

s32 TestRecorder::addSubRange(s32 range, u16 firstVertex, u16 endVertex, const u16* firstIndex, const u16* endIndex)
{
	SubRanges.push_back({range, firstVertex, endVertex, std::vector<u16>(firstIndex, endIndex)});
	// The number counts across ranges: after two sub-ranges of range 0, the first one of range 1
	// gets 2. getSubRangeVertexStart looks up by this number alone.
	return static_cast<s32>(SubRanges.size()) - 1;
}

void TestRecorder::commitRange(s32 range, scene::IMeshBuffer* batch)
{
	batch->grab();
	// Kept in commit order without the range number, so getRangeMeshBuffer matches when ranges are
	// committed in the order they were opened.
	Committed.push_back(batch);
}

scene::IMeshBuffer* TestRecorder::getRangeMeshBuffer(s32 range)
{
	return range >= 0 && static_cast<size_t>(range) < Committed.size() ? Committed[range] : nullptr;
}

bool TestRecorder::hasContent(s32 range)
{
	for (const SSubRange& s : SubRanges)
		if (s.Range == range)
			return true;
	return false;
}

void TestRecorder::getSubRangeVertexStart(s32 range, s32 subRange, u32& firstVertex, u32& second)
{
	firstVertex = subRange >= 0 && static_cast<size_t>(subRange) < SubRanges.size() ? SubRanges[subRange].FirstVertex : 0;
	second = 0;
}

void TestRecorder::registerMeshBuffer(s32 range, s32 subRange, scene::IMeshBuffer* meshBuffer)
{
	Registered.push_back(meshBuffer);
}

std::vector<S3DVertex> RectVertices(f32 left, f32 top, f32 right, f32 bottom, SColor color)
{
	return {S3DVertex(left, top, 0, 0, 0, -1, color, 0, 0), S3DVertex(right, top, 0, 0, 0, -1, color, 1, 0),
		S3DVertex(left, bottom, 0, 0, 0, -1, color, 0, 1), S3DVertex(right, bottom, 0, 0, 0, -1, color, 1, 1)};
}

std::vector<u16> RectIndices(u16 first)
{
	// With first = 4 this gives 4, 5, 6 and 6, 5, 7, two triangles sharing the edge 5-6.
	return {first, static_cast<u16>(first + 1), static_cast<u16>(first + 2), static_cast<u16>(first + 2),
		static_cast<u16>(first + 1), static_cast<u16>(first + 3)};
}

SMaterial FlatMaterial(E_MATERIAL_TYPE type)
{
	SMaterial m;
	m.setMaterialType(type);
	m.setFlag(EMF_LIGHTING, false);
	m.setFlag(EMF_ZBUFFER, false);
	m.setFlag(EMF_ZWRITE_ENABLE, false);
	m.setFlag(EMF_BACK_FACE_CULLING, false);
	return m;
}

void GLFixture::SetUp()
{
	GLSurfaceTest::SetUp();
	// A fatal assertion in the base ends only the base's own function, so it is checked for here.
	// Driver then stays null, which TearDown allows for.
	if (HasFatalFailure())
		return;
	s_framebuffer = Target.framebuffer;

	SIrrlichtCreationParameters params;
	params.WindowSize = core::dimension2d<s32>(Width, Height);
	Driver = new (EMH_DEFAULT) TestGLDriver(params);
	ASSERT_TRUE(Driver->initDriver(params.WindowSize, false, Stencil));
}

void GLFixture::TearDown()
{
	if (Driver)
		Driver->drop();
	Driver = nullptr;
	s_framebuffer = 0;
	GLSurfaceTest::TearDown();
}

void GLFixture::ClearBlack()
{
	Driver->setClearColor(SColor(255, 0, 0, 0));
	Driver->clearBuffers(ECBF_COLOR | ECBF_DEPTH);
}

GLint GetInt(GLenum name)
{
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

GLint TexEnv(u32 unit, GLenum name)
{
	glActiveTexture(GL_TEXTURE0 + unit);
	GLint value = 0;
	glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
	return value;
}

} // namespace gltest
