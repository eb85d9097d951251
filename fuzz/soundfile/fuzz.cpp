// Sound files: arbitrary bytes through the sound engine's preload and effect loading, as a file
// of the sounds folder. Whatever the bytes, a preload either refuses them or yields 8- or 16-bit
// PCM of one or two channels that an effect can be made from.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "SoundEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Effects are short: a few hundred kilobytes at most.
	if (size > (1u << 20))
		return 0;

	static const std::string path = "/tmp/mw_fuzz_soundfile_" + std::to_string(getpid()) + ".wav";
	static bool started = false;
	if (!started)
	{
		setenv("ALSOFT_DRIVERS", "null", 0);
		SoundEngine_Initialize(0.0f);
		std::atexit([] { SoundEngine_Teardown(); });
		started = true;
	}

	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (!file)
		return 0;
	if (size > 0)
		std::fwrite(data, 1, size, file);
	std::fclose(file);

	const int slot = SoundEngine_PreloadSoundFile(path.c_str());
	if (slot >= 0)
	{
		const PreloadedSound& info = allinfos[slot];
		const SAudioFormat& f = info.format;
		if (!info.data || info.size == 0 || f.channelsPerFrame < 1 || f.channelsPerFrame > 2 ||
			(f.bitsPerChannel != 8 && f.bitsPerChannel != 16) || info.size % f.bytesPerFrame != 0)
			std::abort();
		std::uint32_t effect = 0;
		if (SoundEngine_LoadEffect(slot, &effect) == 0)
			SoundEngine_UnloadEffect(effect);
		SoundEngine_ReleaseSoundFile(slot);
	}
	std::remove(path.c_str());
	return 0;
}
