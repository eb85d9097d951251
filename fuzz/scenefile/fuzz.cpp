// The scene-file reader over arbitrary bytes: whatever a file holds is read into a scene, which
// then runs and draws a few frames on the null driver. A scene that was read must save and read
// back again.

#include "CFileSystem.h"
#include "CIrrFactory.h"
#include "CNullDriver.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IWriteFile.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using namespace irr;

class StringWriteFile : public io::IWriteFile
{
public:
	s32 write(const void* buffer, u32 size) override
	{
		Bytes.append(static_cast<const char*>(buffer), size);
		return static_cast<s32>(size);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const c8* getFileName() const override { return "saved.irr"; }

	std::string Bytes;
};

io::IReadFile* MemoryFile(io::IFileSystem& fs, const void* data, size_t size, const c8* name)
{
	c8* copy = new (EMH_DEFAULT) c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	return fs.createMemoryReadFile(copy, static_cast<s32>(size), name, true);
}

// Reads a scene file into a new scene over driver; optionally runs it for a few frames and
// saves it. Returns the manager (the caller drops it) and whether the file was read.
scene::ISceneManager* Load(io::CFileSystem& fs, video::IVideoDriver* driver, const void* data, size_t size,
	bool& read)
{
	scene::ISceneManager* manager = CIrrFactory::getInstance()->createSceneManager(driver, &fs, 0, 0);
	io::IReadFile* file = MemoryFile(fs, data, size, "fuzz.irr");
	read = manager->loadScene(file);
	file->drop();
	return manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Scene files are a few kilobytes; nothing is gained by larger inputs.
	if (size > (1u << 20))
		return 0;

	os::Timer::setVirtualRealTime(true, 0);
	os::Timer::setTime(1000);
	os::Randomizer::reset();

	io::CFileSystem fs;
	video::IVideoDriver* driver = video::createNullDriver(&fs, core::dimension2d<s32>(320, 480));
	bool read = false;
	scene::ISceneManager* manager = Load(fs, driver, data, size, read);

	// Whatever was made runs: animators, particles, registration and drawing.
	for (u32 frame = 1; frame <= 3; ++frame)
	{
		os::Timer::setTime(1000 + frame * 16);
		manager->update();
		manager->drawAll();
	}

	if (read)
	{
		StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile();
		if (!manager->saveScene(out))
			std::abort();
		bool readBack = false;
		scene::ISceneManager* copy = Load(fs, driver, out->Bytes.data(), out->Bytes.size(), readBack);
		if (!readBack)
			std::abort();
		copy->drop();
		out->drop();
	}

	manager->drop();
	driver->drop();
	os::Timer::setVirtualRealTime(false);
	return 0;
}
