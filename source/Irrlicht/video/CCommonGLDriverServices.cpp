// The GL driver's services around drawing: hardware buffers, process buffers and bindings,
// render targets, dynamic lights, ambient light, fog, user clip planes and screen shots.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "IImage.h"
#include "ITexture.h"
#include "ProcessBufferHeap.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstdint>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// The part of a binding that describes its kept buffer. CCommonGLDriver::releaseProcessBuffer
// casts a void pointer straight to this type, so callers must pass the address of this base.
typedef SProcessBufferBindingBase<CCommonGLDriver::SBinding, IBatchBinding> SBindingBase;

// GL usage by mapping hint. OpenGL ES 1.1 knows no stream usage: streamed data is dynamic.
GLenum usageOf(scene::E_HARDWARE_MAPPING hint)
{
	switch (hint)
	{
	case scene::EHM_STATIC:
		return GL_STATIC_DRAW;
	case scene::EHM_DYNAMIC:
	case scene::EHM_STREAM:
		return GL_DYNAMIC_DRAW;
	// Zero is no GL usage. updateHardwareBuffer never uploads a part whose hint is EHM_NEVER, so
	// it does not reach glBufferData from there.
	default:
		return 0;
	}
}

// Works on integers because the base may point outside any allocation, where pointer arithmetic is
// undefined.
u8* atVertex(u8* base, u32 vertex, u32 stride)
{
	return reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(vertex) * stride);
}

// The inverse of atVertex: moves the block's address back so that absolute vertex numbers can
// index it. For first vertex 100 and stride 24 the result is block - 2400, and vertex 100 lands on
// the block's start. Nothing below the first vertex may be touched through it, and atVertex must
// undo the shift before the block is freed.
u8* beforeVertex(u8* block, u32 vertex, u32 stride)
{
	return reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(block) - static_cast<std::uintptr_t>(vertex) * stride);
}

// Whether every present component of count vertices lies inside the block that starts at the
// positions and spans bytes (all of it is uploaded as one buffer object).
bool insideBlock(const S3DVertexComponentArrays& a, u32 count, u32 bytes)
{
	const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(a.Position.Data);
	auto fits = [&](const S3DVertexComponentArrays::SComponent& c, u32 size) {
		// An absent component has nothing to check, and the test for zero vertices keeps count - 1
		// from wrapping.
		if (!c.Data || !count)
			return true;
		const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(c.Data);
		// Compares the end of the last vertex's component with the block's size. Four vertices of
		// stride 36 with normals at byte 12 end at 12 + 3 * 36 + 12 = 132, inside 144. The test at
		// >= base comes first because the unsigned difference would otherwise wrap.
		return at >= base && at - base + static_cast<u64>(count - 1) * c.Stride + size <= bytes;
	};
	return fits(a.Normal, 12) && fits(a.Color, 4) && fits(a.TexCoord[0], 8) && fits(a.TexCoord[1], 8);
}

// Frees the buffer a binding keeps and clears its range. Base is the shifted address, so the true
// start is worked out from FirstVertex and Stride, which must still be those of the allocation. A
// second call finds Base null and does nothing.
void releaseKeptBuffer(SBindingBase* b)
{
	if (!b->Base)
		return;
	IrrFree(atVertex(b->Base, b->FirstVertex, b->Stride));
	b->Base = 0;
	b->FirstVertex = 0;
	b->EndVertex = 0;
	b->ComponentMask = 0;
	b->Stride = 0;
}
} // namespace

// Hardware buffers

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
	// A mesh buffer with neither vertices nor indices mapped needs no link.
	if (!mb || (mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER &&
		mb->getHardwareMappingHint_Index() == scene::EHM_NEVER))
		return 0;

	SHWBufferLink_opengl* link = new (EMH_DEFAULT) SHWBufferLink_opengl(mb);
	HWBufferMap.insert(mb, link);
	// The change numbers already match after this, so it is the missing buffer names, not a
	// change, that make updateHardwareBuffer upload for the first time.
	link->ChangedID_Vertex = mb->getChangedID_Vertex();
	link->ChangedID_Index = mb->getChangedID_Index();
	link->Mapped_Vertex = mb->getHardwareMappingHint_Vertex();
	link->Mapped_Index = mb->getHardwareMappingHint_Index();
	link->LastUsed = 0;

	// A link whose first upload fails is removed again and the caller gets null.
	if (!updateHardwareBuffer(link))
	{
		deleteHardwareBuffer(link);
		return 0;
	}
	return link;
}

// Sends one half of the mesh buffer, vertices or indices, to its buffer object and creates the
// object on first use. Returns false for empty data, for vertices that do not form one block, and
// when GL reports an error.
bool CCommonGLDriver::uploadHardwareBuffer(SHWBufferLink_opengl* link, bool vertices)
{
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const void* data;
	u32 bytes;
	if (vertices)
	{
		// The whole interleaved vertex block, from the positions on.
		S3DVertexComponentArrays arrays;
		arrays.assign(mb->getVertices(), mb->getVertexType());
		data = arrays.Position.Data;
		bytes = mb->getVertexCount() * arrays.Position.Stride;
		// Component arrays may point into separate allocations, but only the one block from the
		// positions on is uploaded.
		if (!insideBlock(arrays, mb->getVertexCount(), bytes))
			return false;
	}
	else
	{
		data = mb->getIndices();
		bytes = mb->getIndexCount() * (mb->getIndexType() == EIT_16BIT ? 2 : 4);
	}
	if (!data || !bytes)
		return false;

	const GLenum target = vertices ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
	// References, so that a new name and size are stored in the link itself.
	GLuint& name = vertices ? link->vbo_verticesID : link->vbo_indicesID;
	u32& size = vertices ? link->vbo_verticesSize : link->vbo_indicesSize;
	if (!name)
	{
		glGenBuffers(1, &name);
		if (!name)
			return false;
	}

	// Errors left by earlier calls must not count against this upload.
	for (u32 i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
	{
	}
	glBindBuffer(target, name);
	// Storage only grows. After an upload of 4000 bytes, 3000 bytes are written into the same
	// storage, while 5000 bytes make GL allocate anew.
	if (size < bytes)
	{
		glBufferData(target, bytes, data, usageOf(vertices ? link->Mapped_Vertex : link->Mapped_Index));
		size = bytes;
	}
	else
		glBufferSubData(target, 0, bytes, data);
	// With a buffer left bound, GL would read later client memory pointers as offsets into it.
	glBindBuffer(target, 0);
	// Reports errors of this upload only, since older ones were drained above. That drain stops
	// after 16 tries, so a context that keeps returning errors cannot hang it.
	return glGetError() == GL_NO_ERROR;
}

// Uploads only the halves that are mapped and have either changed or have no buffer object yet. A
// failed vertex upload ends the call before the indices are looked at.
bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* hwBuffer)
{
	if (!hwBuffer)
		return false;
	// The cast is unchecked: the link must come from this driver's createHardwareBuffer.
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hwBuffer);
	const scene::IMeshBuffer* mb = link->MeshBuffer;

	if (link->Mapped_Vertex != scene::EHM_NEVER &&
		(link->ChangedID_Vertex != mb->getChangedID_Vertex() || !link->vbo_verticesID))
	{
		link->ChangedID_Vertex = mb->getChangedID_Vertex();
		if (!uploadHardwareBuffer(link, true))
			return false;
	}

	if (link->Mapped_Index == scene::EHM_NEVER)
		return true;
	if (link->ChangedID_Index == mb->getChangedID_Index() && link->vbo_indicesID)
		return true;
	link->ChangedID_Index = mb->getChangedID_Index();
	return uploadHardwareBuffer(link, false);
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* hwBuffer)
{
	if (!hwBuffer)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hwBuffer);
	// Brings changed mesh data to GL before it is drawn.
	updateHardwareBuffer(link);
	link->LastUsed = 0;

	// A hardware buffer is never batched: what the batch holds is drawn first.
	if (getOption(EDO_BATCHING) && !getOption(EDO_NO_FLUSH_ON_UNBATCHABLE))
		flush();

	const scene::IMeshBuffer* mb = link->MeshBuffer;
	// Each half is decided separately: one without a buffer object is drawn from the mesh buffer's
	// own memory.
	const bool vertexBuffer = link->Mapped_Vertex != scene::EHM_NEVER && link->vbo_verticesID;
	const bool indexBuffer = link->Mapped_Index != scene::EHM_NEVER && link->vbo_indicesID;
	if (vertexBuffer)
		glBindBuffer(GL_ARRAY_BUFFER, link->vbo_verticesID);
	if (indexBuffer)
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, link->vbo_indicesID);

	// With an index buffer bound, the index pointer is a byte offset into it, so 0 means its
	// start. The two flags tell the draw call which halves come from buffer objects.
	drawVertexPrimitiveListInternal(mb->getVertices(), indexBuffer ? 0 : mb->getIndices(), 0, mb->getVertexCount(),
		mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(), vertexBuffer,
		indexBuffer);

	// Unbound again so that later draws from client memory are not taken as offsets.
	if (vertexBuffer)
		glBindBuffer(GL_ARRAY_BUFFER, 0);
	if (indexBuffer)
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* hwBuffer)
{
	if (!hwBuffer)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hwBuffer);
	// The GL objects are deleted first, while the link still holds their names; the base class
	// takes over the link last.
	if (link->vbo_verticesID)
	{
		glDeleteBuffers(1, &link->vbo_verticesID);
		link->vbo_verticesID = 0;
	}
	if (link->vbo_indicesID)
	{
		glDeleteBuffers(1, &link->vbo_indicesID);
		link->vbo_indicesID = 0;
	}
	CNullDriver::deleteHardwareBuffer(hwBuffer);
}

// Process buffers and bindings

IDriverBinding* CCommonGLDriver::createBinding()
{
	return new (EMH_DEFAULT) SBinding(this);
}

// Tries three sources: a temporary block, the compiled geometry of a range, or a buffer kept in
// the binding. The pointers put into arrays are shifted so that the caller indexes them with
// absolute vertex numbers, from firstVertex up to but not including endVertex. The result tells
// where the memory comes from or why there is none.
u32 CCommonGLDriver::getProcessBuffer(u32 firstVertex, u32 endVertex, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
	S3DVertexComponentArrays* arrays, IDriverBinding** binding, bool allocate)
{
	if (!arrays)
		return EPBR_NONE;
	const u32 f = firstVertex;
	const u32 e = endVertex;
	const u32 m = componentMask;

	if (type == EPBT_TEMPORARY)
	{
		// A binding that already has its own buffer or compiled geometry gets no temporary block.
		if (binding && *binding)
			if (SBinding* b = dynamic_cast<SBinding*>(*binding))
				if (b->Base || b->CompileRecorder)
					return EPBR_UNAVAILABLE;
		if (e <= f || !m)
			return EPBR_NONE;
		const u32 stride = detail::getStrides(m, *arrays);
		// Multiplied in 64 bits because the allocator takes an int: 60,000,000 vertices of 36
		// bytes are 2,160,000,000 bytes, over the limit, and are refused instead of turning
		// negative.
		const u64 bytes = static_cast<u64>(e - f) * stride;
		u8* block = bytes < 0x7FFFFFFF ? static_cast<u8*>(allocProcessBuffer(static_cast<int>(bytes))) : 0;
		if (!block)
			return EPBR_NONE;
		u8* base = beforeVertex(block, f, stride);
		// The shifted address can come out as null by chance, which would look like no buffer, so
		// the block is given back.
		if (!base)
		{
			::irr::releaseProcessBuffer(block);
			return EPBR_NONE;
		}
		detail::assignPointers(base, stride, m, *arrays);
		return EPBR_MEMORY;
	}

	if (!binding)
		return EPBR_NONE;
	// The binding is made on first use and handed back through the caller's pointer.
	if (!*binding)
		*binding = new (EMH_DEFAULT) SBinding(this);
	// A binding of another type cannot be used here and is refused.
	SBinding* b = dynamic_cast<SBinding*>(*binding);
	if (!b)
		return EPBR_NONE;

	if (b->CompileRecorder)
	{
		// The range's compiled geometry serves as the buffer.
		releaseKeptBuffer(b);
		scene::IMeshBuffer* mb = b->CompileRecorder->getRangeMeshBuffer(b->CompileRange);
		if (!mb)
			return EPBR_NONE;
		u32 subFirst = 0;
		u32 second = 0;
		b->CompileRecorder->getSubRangeVertexStart(b->CompileRange, b->CompileSubRange, subFirst, second);
		S3DVertexComponentArrays q;
		q.assign(mb->getVertices(), mb->getVertexType());
		// Shifts the compiled vertices so that vertex f falls on subFirst. With f = 100, subFirst
		// = 20 and stride 36 the offset is -2880, and vertex 100 lands at 3600 - 2880 = 720 = 20 *
		// 36. The offset is signed because f is often the larger.
		const std::intptr_t offset =
			static_cast<std::intptr_t>(q.Position.Stride) * (static_cast<std::intptr_t>(subFirst) - f);
		auto point = [offset](S3DVertexComponentArrays::SComponent& to, const S3DVertexComponentArrays::SComponent& from) {
			to.Type = from.Type;
			to.Stride = from.Stride;
			// A missing component must stay null; adding the offset would make it look present.
			to.Data = from.Data ? reinterpret_cast<void*>(reinterpret_cast<std::intptr_t>(from.Data) + offset) : 0;
		};
		point(arrays->Position, q.Position);
		// Comes down to any mask that contains EVA_NORMAL. Positions are pointed to whatever the
		// mask says.
		if (m == (EVA_POSITION | EVA_NORMAL) || (m != EVA_POSITION && (m & EVA_NORMAL)))
			point(arrays->Normal, q.Normal);
		if (m != EVA_POSITION && m != (EVA_POSITION | EVA_NORMAL))
		{
			if (m & EVA_COLOR)
				point(arrays->Color, q.Color);
			for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
				if (m & (EVA_TCOORD0 << i))
					point(arrays->TexCoord[i], q.TexCoord[i]);
		}
		return EPBR_COMPILED;
	}

	// The same range and components again: the kept memory is reused with its contents untouched.
	if (b->Base && b->FirstVertex == f && b->EndVertex == e && b->ComponentMask == m)
	{
		if (e > f && m)
			detail::assignPointers(b->Base, detail::getStrides(m, *arrays), m, *arrays);
		return EPBR_MEMORY;
	}

	// A mere query allocates nothing: it tells a buffer held for another range or mask from no
	// buffer at all.
	if (!allocate)
		return b->Base ? EPBR_OTHER_RANGE : EPBR_UNAVAILABLE;

	// A binding keeps one buffer at a time, so the old one and its contents go before the new one
	// is made.
	releaseKeptBuffer(b);
	if (e <= f || !m)
	{
		// An empty request is noted, but Base stays null, so the reuse test above cannot match it.
		b->FirstVertex = f;
		b->EndVertex = e;
		b->ComponentMask = m;
		return EPBR_NONE;
	}
	const u32 stride = detail::getStrides(m, *arrays);
	u8* block = static_cast<u8*>(IrrAlloc(static_cast<std::size_t>(e - f) * stride, EMH_DEFAULT));
	u8* base = beforeVertex(block, f, stride);
	if (!base)
	{
		IrrFree(block);
		return EPBR_NONE;
	}
	// releaseKeptBuffer needs the first vertex and stride together with the base to find the block
	// again.
	b->Base = base;
	b->FirstVertex = f;
	b->EndVertex = e;
	b->ComponentMask = m;
	b->Stride = stride;
	detail::assignPointers(base, stride, m, *arrays);
	return EPBR_MEMORY;
}

// What the pointer means depends on the type. For a temporary block it is the shifted base, and
// firstVertex and stride must be those it was obtained with; otherwise it is the binding, and both
// numbers are ignored.
void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* pointer, u32 firstVertex, u32 stride)
{
	if (!pointer)
		return;
	if (type == EPBT_TEMPORARY)
		::irr::releaseProcessBuffer(atVertex(static_cast<u8*>(pointer), firstVertex, stride));
	else
		releaseKeptBuffer(static_cast<SBindingBase*>(pointer));
}

// Render targets

bool CCommonGLDriver::setRenderTarget(ITexture* texture, s32 clearFlags)
{
	// Batched geometry belongs to the old target and must be drawn before the switch.
	flush();
	IGLDriverTexture* target = 0;
	if (texture)
	{
		// Checked before the targets change, so a foreign texture leaves the current target in
		// place.
		target = getGLTexture(texture);
		if (!target)
		{
			os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
			return false;
		}
	}

	// The new target may be the texture now bound for drawing, and GL does not define sampling a
	// texture while rendering into it.
	setTexture(0, 0);
	ResetRenderStates = true;
	// The old target is unbound before the new one is bound, as unbinding afterwards could undo
	// the new binding.
	if (CurrentRenderTarget)
		if (IGLDriverTexture* current = getGLTexture(CurrentRenderTarget))
			current->unbindRTT();

	if (texture)
	{
		CurrentRenderTarget = texture;
		target->bindRTT();
		texture->setIsRenderTarget(true);
		CurrentRendertargetSize = texture->getSize();
	}
	else
	{
		glViewport(0, 0, ScreenSize.Width, ScreenSize.Height);
		CurrentRenderTarget = 0;
		// A size of 0 by 0 goes with having no target texture, that is, drawing to the screen.
		CurrentRendertargetSize = core::dimension2d<s32>(0, 0);
	}

	// Comes last so that it clears the new target and not the old one.
	if (clearFlags)
		clearBuffers(clearFlags);
	return true;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
	ECOLOR_FORMAT format)
{
	return addRenderTargetTexture(size, name, true, false);
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
	bool flag2)
{
	// Render targets get no mip maps.
	const bool mipMaps = getOption(EDO_MIP_MAPS);
	// The option is switched off only while the texture is created and is put back before
	// returning.
	CNullDriver::setOption(EDO_MIP_MAPS, false);
	if (!name)
		name = "rt";

	ITexture* texture = 0;
	if (queryFeature(EVDF_FRAMEBUFFER_OBJECT))
	{
		texture = createDeviceDependentRTTexture(size, name, flag1, flag2);
		if (texture)
		{
			addTexture(texture);
			// The texture list holds its own reference, so the one from creation is given up.
			texture->drop();
		}
	}
	else
	{
		// Without frame buffer objects the texture is filled by copying the colour buffer.
		texture = addTexture(size, name, ECF_A8R8G8B8);
		if (texture)
		{
			texture->grab();
			texture->setIsRenderTarget(true);
		}
	}

	CNullDriver::setOption(EDO_MIP_MAPS, mipMaps);
	return texture;
}

// Lights, ambient light and fog

void CCommonGLDriver::deleteAllDynamicLights()
{
	// LastSetLight is the index of the last light in use, and -1 means none, in which case the
	// loop does not run.
	for (s32 i = 0; i <= LastSetLight; ++i)
		glDisable(GL_LIGHT0 + i);
	LastSetLight = -1;
	CNullDriver::deleteAllDynamicLights();
}

void CCommonGLDriver::addDynamicLight(const SLight& light)
{
	// With every GL light taken, further lights are ignored. For a MaxLights of 8 the last usable
	// index is 7.
	if (LastSetLight == static_cast<s32>(MaxLights) - 1)
		return;

	// Positions and directions are taken in view space.
	setTransform(ETS_WORLD, core::IdentityMatrix);
	// GL multiplies a light's position by the matrix in force when it is sent, so the view matrix
	// must be loaded by now, without an object's world matrix. The world transform stays the
	// identity afterwards, so drawing code must set its own again.
	applyMatricesChanges(false);

	++LastSetLight;
	CNullDriver::addDynamicLight(light);
	const GLenum id = GL_LIGHT0 + LastSetLight;

	auto send = [id](GLenum pname, f32 a, f32 b, f32 c, f32 d) {
		const GLfloat values[4] = {a, b, c, d};
		glLightfv(id, pname, values);
	};
	switch (light.Type)
	{
	case ELT_SPOT:
		send(GL_SPOT_DIRECTION, light.Direction.X, light.Direction.Y, light.Direction.Z, 0.0f);
		// A fourth value of 1 marks a place in space; the 0 used for directional lights marks a
		// direction, infinitely far away.
		send(GL_POSITION, light.Position.X, light.Position.Y, light.Position.Z, 1.0f);
		glLightf(id, GL_SPOT_EXPONENT, light.Falloff);
		glLightf(id, GL_SPOT_CUTOFF, light.OuterCone);
		break;
	case ELT_POINT:
		send(GL_POSITION, light.Position.X, light.Position.Y, light.Position.Z, 1.0f);
		glLightf(id, GL_SPOT_EXPONENT, 0.0f);
		// A cutoff of 180 degrees means no cone. It is sent each time because the GL light may
		// still hold the values of an earlier spot light.
		glLightf(id, GL_SPOT_CUTOFF, 180.0f);
		break;
	case ELT_DIRECTIONAL:
		send(GL_POSITION, light.Direction.X, light.Direction.Y, light.Direction.Z, 0.0f);
		glLightf(id, GL_SPOT_EXPONENT, 0.0f);
		glLightf(id, GL_SPOT_CUTOFF, 180.0f);
		break;
	default:
		break;
	}

	const SColorf& d = light.DiffuseColor;
	const SColorf& s = light.SpecularColor;
	const SColorf& a = light.AmbientColor;
	send(GL_DIFFUSE, d.r, d.g, d.b, d.a);
	send(GL_SPECULAR, s.r, s.g, s.b, s.a);
	send(GL_AMBIENT, a.r, a.g, a.b, a.a);
	// GL divides the light by X + Y * d + Z * d * d. With (1, 0.1, 0) a point 10 units away gets 1
	// / 2 of it.
	glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
	glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
	glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
	glEnable(id);
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
	AmbientLight = color;
	const GLfloat values[4] = {color.r, color.g, color.b, color.a};
	glLightModelfv(GL_LIGHT_MODEL_AMBIENT, values);
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
	bool rangeFog)
{
	CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
	// Linear fog depends on start and end, exponential fog on density alone, so only the values of
	// the chosen mode are sent. Linear fog from 50 to 150 is half thick at 100.
	glFogf(GL_FOG_MODE, static_cast<GLfloat>(linearFog ? GL_LINEAR : GL_EXP));
	if (linearFog)
	{
		glFogf(GL_FOG_START, start);
		glFogf(GL_FOG_END, end);
	}
	else
		glFogf(GL_FOG_DENSITY, density);
	// Only a hint: GL may ignore the wish for fog per pixel.
	glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
	const SColorf c(color);
	const GLfloat values[4] = {c.r, c.g, c.b, c.a};
	glFogfv(GL_FOG_COLOR, values);
}

// User clip planes

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
	// An index beyond the available planes changes nothing and is reported to the caller.
	if (index >= UserClipPlanes.size())
		return false;
	UserClipPlanes[index] = plane;
	enableClipPlane(index, enable);
	return true;
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
	if (index >= UserClipPlanes.size())
		return;
	// What is already batched must be drawn under the old clip state.
	flush();
	if (enable)
	{
		if (!UserClipPlaneEnabled[index])
		{
			const core::plane3df& p = UserClipPlanes[index];
			// GL keeps the side where normal * point + D is not negative: normal (0, 1, 0) with D
			// = -5 keeps y of 5 and above. The plane is read in the space of the model view matrix
			// in force at this call.
			const GLfloat equation[4] = {p.Normal.X, p.Normal.Y, p.Normal.Z, p.D};
			glClipPlanef(GL_CLIP_PLANE0 + index, equation);
			glEnable(GL_CLIP_PLANE0 + index);
		}
	}
	else
		glDisable(GL_CLIP_PLANE0 + index);
	UserClipPlaneEnabled[index] = enable;
}

// Screen shots

IImage* CCommonGLDriver::createScreenShot()
{
	// Draws what is still batched, or it would be absent from the picture.
	flush();
	IImage* image = createImage(ECF_R8G8B8, ScreenSize);
	if (!image)
		return 0;
	u8* pixels = static_cast<u8*>(image->lock());
	if (!pixels)
	{
		image->drop();
		return 0;
	}

	// Rows packed without padding, as the image stores them.
	GLint alignment = 4;
	// The old alignment is kept and restored for other readers. With GL's usual 4, a row of 5
	// pixels, 15 bytes, would be padded to 16 and each following row would be shifted.
	glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, ScreenSize.Width, ScreenSize.Height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
	glPixelStorei(GL_PACK_ALIGNMENT, alignment);

	// GL rows run bottom-up; the image's top-down.
	const u32 pitch = image->getPitch();
	const s32 height = ScreenSize.Height;
	u8* row = pitch < 0x7FFFFFFF ? static_cast<u8*>(allocProcessBuffer(static_cast<int>(pitch))) : 0;
	if (row)
	{
		// Swaps rows from the outside in through one spare row. With a height of 5, rows 0 and 4
		// and rows 1 and 3 change places, and the middle row stays.
		for (s32 k = 0; k < height / 2; ++k)
		{
			u8* a = pixels + static_cast<std::size_t>(k) * pitch;
			u8* b = pixels + static_cast<std::size_t>(height - 1 - k) * pitch;
			std::memcpy(row, a, pitch);
			std::memcpy(a, b, pitch);
			std::memcpy(b, row, pitch);
		}
		::irr::releaseProcessBuffer(row);
	}
	image->unlock();
	return image;
}

} // end namespace video
} // end namespace irr
