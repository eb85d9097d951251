// A whole scene drawn by the OpenGL ES driver through drawAll: a camera, a light, a lit cube and
// an unlit arrow turned by rotation animators, and a particle system, after a second of fixed
// frames. The picture read back must match the stored one within a small tolerance; run with
// MW_REGENERATE_GOLDEN=1 to store a new picture after a deliberate change.

#include "CIrrFactory.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNodeAnimator.h"
#include "os.h"

#include "GLTestUtil.h"
#include "PlatformImage.h"
#include "TestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace gltest;
using namespace irr::scene;

namespace
{
// Appended to SourceDir() without a separator, so that folder name has to end with one.
const char* const GoldenName = "tests/scene/golden/scene.png";
// A pixel counts as different when a channel differs by more than this.
const int ChannelTolerance = 24;
// The share of pixels that may differ (edges rasterised a little differently by another Mesa).
const double DifferingShare = 0.01;

// Sets up a scene manager on a small GL surface with a clock and a random sequence that are the
// same in each run; without both, the picture could not be compared with a stored one.
class SceneGolden : public GLFixture
{
protected:
	// The stored picture must have exactly this size, so changing it calls for a new picture.
	SceneGolden() : GLFixture(160, 120) {}

	void SetUp() override
	{
		// The base goes first because the manager below is built from its Driver.
		GLFixture::SetUp();
		// The clock is set by hand from here on, so angles and particle ages follow the frame
		// number and not the speed of the machine.
		os::Timer::setVirtualRealTime(true, 0);
		os::Timer::setTime(1000);
		// The emitter scatters its particles with random numbers; a fixed seed makes them repeat.
		os::Randomizer::reset(1234);
		FileSystem = CIrrFactory::getInstance()->createFileSystem();
		Manager = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, 0);
	}

	void TearDown() override
	{
		// gtest calls TearDown after a failed SetUp too, so either pointer may still be null. The
		// manager goes before the file system and the driver it works with.
		if (Manager)
			Manager->drop();
		if (FileSystem)
			FileSystem->drop();
		// The clock is global, so it is put back for the tests that follow in the same process.
		os::Timer::setVirtualRealTime(false);
		GLFixture::TearDown();
	}

	// The node keeps the animator, so the reference from creation is released here and callers
	// have nothing to clean up.
	void Turn(ISceneNode* node, const core::vector3df& perTenMs)
	{
		ISceneNodeAnimator* animator = Manager->createRotationAnimator(perTenMs);
		node->addAnimator(animator);
		animator->drop();
	}

	//! The framebuffer as RGB rows from the top.
	std::vector<unsigned char> ReadRGB() const
	{
		std::vector<unsigned char> rgba(static_cast<size_t>(Width) * Height * 4);
		// RGBA bytes are the combination that OpenGL ES accepts for any framebuffer of this kind.
		// Four bytes a pixel also fit the default row alignment, so the rows have no padding.
		glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
		std::vector<unsigned char> rgb(static_cast<size_t>(Width) * Height * 3);
		// GL delivers the bottom row first, so the rows are turned over: with a height of 120, row
		// 0 is taken from row 119. Alpha is left out.
		for (s32 y = 0; y < Height; ++y)
			for (s32 x = 0; x < Width; ++x)
				for (s32 c = 0; c < 3; ++c)
					rgb[(static_cast<size_t>(y) * Width + x) * 3 + c] =
						rgba[(static_cast<size_t>(Height - 1 - y) * Width + x) * 4 + c];
		return rgb;
	}

	io::IFileSystem* FileSystem = nullptr;
	CSceneManager* Manager = nullptr;
};

TEST_F(SceneGolden, DrawAllDrawsTheSceneInPassOrderAsStored)
{
	Manager->addCameraSceneNode(0, core::vector3df(0, 6, -40), core::vector3df(0, 0, 0));
	Manager->addLightSceneNode(0, core::vector3df(-20, 30, -30), video::SColorf(1.0f, 0.9f, 0.7f), 200.0f);
	Manager->setAmbientLight(video::SColorf(0.2f, 0.2f, 0.3f));

	IMeshSceneNode* cube = Manager->addCubeSceneNode(10.0f, 0, -1, core::vector3df(-11, 0, 0));
	cube->getMaterial(0).DiffuseColor = video::SColor(255, 90, 160, 255);
	cube->getMaterial(0).AmbientColor = video::SColor(255, 90, 160, 255);
	Turn(cube, core::vector3df(0.004f, 0.007f, 0));

	IAnimatedMesh* arrow = Manager->addArrowMesh("arrow", video::SColor(255, 255, 60, 40),
		video::SColor(255, 255, 220, 0), 8, 16, 14.0f, 8.0f, 1.2f, 3.0f);
	IMeshSceneNode* pointer = Manager->addMeshSceneNode(arrow->getMesh(0), 0, -1, core::vector3df(12, -6, 0));
	pointer->setMaterialFlag(video::EMF_LIGHTING, false);
	Turn(pointer, core::vector3df(0, 0, -0.01f));

	IParticleSystemSceneNode* particles = Manager->addParticleSystemSceneNode(false, 0, -1, core::vector3df(0, -12, 0));
	IParticleEmitter* emitter = particles->createBoxEmitter(core::aabbox3df(-3, 0, -3, 3, 1, 3),
		core::vector3df(0, 0.02f, 0), 40, 60, video::SColor(255, 0, 120, 0), video::SColor(255, 80, 255, 120), 900, 1200, 20);
	particles->setEmitter(emitter);
	emitter->drop();
	IParticleAffector* fade = particles->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 400);
	particles->addAffector(fade);
	fade->drop();
	particles->setParticleSize(core::dimension2d<f32>(1.5f, 1.5f));
	particles->setMaterialFlag(video::EMF_LIGHTING, false);
	particles->getMaterial(0).setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	// The particles blend with what lies behind them. If they wrote depth, one drawn early could
	// hide another that comes later.
	particles->getMaterial(0).setFlag(video::EMF_ZWRITE_ENABLE, false);

	// Both ends are included, which makes 61 frames. The clock runs from 1000 to 1000 + 60 * 16 =
	// 1960.
	for (u32 frame = 0; frame <= 60; ++frame)
	{
		os::Timer::setTime(1000 + frame * 16);
		Manager->update();
		Driver->beginScene();
		ClearBlack();
		Manager->drawAll();
		Driver->endScene();
	}
	// At 40 to 60 a second, roughly 38 to 58 particles are born in 960 ms, and they live 900 ms or
	// longer, so 20 is a low bar. It is checked before the storing branch, so a picture without
	// particles cannot become the reference.
	ASSERT_GT(particles->getNumberOfParticles(), 20u);
	const std::vector<unsigned char> actual = ReadRGB();

	const std::string golden = mwtest::SourceDir() + GoldenName;
	const char* regenerate = std::getenv("MW_REGENERATE_GOLDEN");
	// An unset variable gives null, from which no string may be built, so that is tested first.
	// Only the exact value 1 counts.
	if (regenerate && std::string(regenerate) == "1")
	{
		std::string error;
		ASSERT_TRUE(Platform_WritePNG(golden, actual.data(), Width, Height, error)) << error;
		// Nothing was compared in this run, so it ends as skipped and not as passed.
		GTEST_SKIP() << "stored a new " << golden;
	}

	io::IReadFile* file = FileSystem->createAndOpenFile(golden.c_str());
	ASSERT_NE(file, nullptr) << golden << " is missing; run with MW_REGENERATE_GOLDEN=1";
	video::IImage* expected = Driver->createImageFromFile(file);
	file->drop();
	ASSERT_NE(expected, nullptr) << golden << " is no picture";
	ASSERT_EQ(expected->getDimension(), core::dimension2d<s32>(Width, Height));
	u32 differing = 0;
	u32 lit = 0;
	for (s32 y = 0; y < Height; ++y)
		for (s32 x = 0; x < Width; ++x)
		{
			const video::SColor e = expected->getPixel(x, y);
			const unsigned char* a = &actual[(static_cast<size_t>(y) * Width + x) * 3];
			// The largest of the three channel differences decides: 20 in every channel is
			// accepted, 25 in a single one is not. The casts keep the subtraction signed.
			const int d = std::max({std::abs(int(a[0]) - int(e.getRed())), std::abs(int(a[1]) - int(e.getGreen())),
				std::abs(int(a[2]) - int(e.getBlue()))});
			if (d > ChannelTolerance)
				++differing;
			if (a[0] + a[1] + a[2] > 0)
				++lit;
		}
	expected->drop();

	// A twentieth of 160 * 120 is 960 pixels. Without this check a black picture would pass
	// against a black reference.
	EXPECT_GT(lit, static_cast<u32>(Width * Height / 20)) << "the scene drew something";
	// One per cent of 19200 pixels is 192, so 193 differing pixels fail.
	if (differing > DifferingShare * Width * Height)
	{
		// The picture goes to the temporary folder, so the stored one stays as it is.
		const std::string saved = std::string(::testing::TempDir()) + "scene_actual.png";
		std::string error;
		Platform_WritePNG(saved, actual.data(), Width, Height, error);
		ADD_FAILURE() << differing << " pixels differ from " << golden << "; this run's picture is " << saved;
	}
}

} // namespace
