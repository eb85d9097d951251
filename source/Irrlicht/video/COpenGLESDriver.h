#pragma once

#include "CCommonGLDriver.h"

namespace irr
{
namespace video
{

//! The OpenGL ES 1.1 driver the device makes for driver type 9. It reports driver type 10, makes
//! textures of its own texture class, registers the built-in material renderers in the order
//! that numbers the material types, and draws stencil shadows with state queries in place of
//! attribute stacks. Presenting the frame is the platform's work: swapBuffers hands it to the
//! creation parameters' present callback, and the game's shell, which has none, presents by
//! itself after the frame.
class COpenGLESDriver : public CCommonGLDriver
{
public:
	COpenGLESDriver(const SIrrlichtCreationParameters& params, io::IFileSystem* io);

	//! Presents the frame through the present callback, when there is one, and clears
	//! clearFlags after.
	bool swapBuffers(s32 clearFlags) override;
	void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
	void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
		SColor rightUpEdge = SColor(0, 0, 0, 0), SColor leftDownEdge = SColor(0, 0, 0, 0),
		SColor rightDownEdge = SColor(0, 0, 0, 0)) override;
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES; }
	~COpenGLESDriver() override;

	ITexture* createDeviceDependentTexture(IImage* surface, const c8* name) override;
	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override;
	ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
		bool flag2) override;
	void createMaterialRenderers() override;
};

//! Makes the OpenGL ES 1 driver over the current GL context; null (nothing left behind) when it
//! cannot start.
IVideoDriver* createOpenGLES1Driver(const SIrrlichtCreationParameters& params, io::IFileSystem* io);

} // end namespace video
} // end namespace irr
