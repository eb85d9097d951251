// Option files: the reader on arbitrary bytes. The reader brings every value into its range, so a
// record it accepts holds values in range, writes back bytes that read as the same record, and a
// file whose values were all in range already is written back as it was read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Game.h"
#include "LangMgr.h"

namespace
{

bool Same(const OPTION_DATA& a, const OPTION_DATA& b)
{
	return a.m_sfxVolume == b.m_sfxVolume && a.m_bgmVolume == b.m_bgmVolume && a.m_controlMode == b.m_controlMode &&
		a.m_language == b.m_language && a.m_motionSensor == b.m_motionSensor && a.m_reorientation == b.m_reorientation;
}

bool InRange(const OPTION_DATA& r)
{
	return r.m_sfxVolume >= 0 && r.m_sfxVolume <= 1000 && r.m_bgmVolume >= 0 && r.m_bgmVolume <= 1000 &&
		r.m_controlMode >= 0 && r.m_controlMode <= 2 && r.m_language >= 0 && r.m_language < LangMgr::LANG_COUNT &&
		r.m_motionSensor >= 0 && r.m_motionSensor <= 1000 && (r.m_reorientation == 0 || r.m_reorientation == 1);
}

// The six stored values as the file holds them.
OPTION_DATA Stored(const uint8_t* data)
{
	short v[6];
	for (int i = 0; i < 6; ++i)
		v[i] = static_cast<short>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
	OPTION_DATA r = {};
	r.m_sfxVolume = v[0];
	r.m_bgmVolume = v[1];
	r.m_controlMode = v[2];
	r.m_language = v[3];
	r.m_motionSensor = v[4];
	r.m_reorientation = v[5];
	return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 4096)
		return 0;

	OPTION_DATA record = {};
	const int result = Game::ParseOptionData(data, static_cast<unsigned long>(size), record);
	if (result == 1)
	{
		if (size < 13 || !InRange(record))
			std::abort();
		unsigned char written[13];
		Game::BuildOptionData(record, written);
		OPTION_DATA again = {};
		if (Game::ParseOptionData(written, sizeof written, again) != 1 || !Same(again, record))
			std::abort();
		if (InRange(Stored(data)) && std::memcmp(written, data, sizeof written) != 0)
			std::abort();
	}
	else if (result != 0 && result != -1)
	{
		std::abort();
	}
	return 0;
}
