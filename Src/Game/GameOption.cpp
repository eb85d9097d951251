// The option file "option.sav": the player's settings, applied at start-up and written by the
// settings menus and when the application terminates.

#include "Game.h"

#include "CApplication.h"
#include "CSoundManager.h"
#include "DebugFlags.h"
#include "DeviceServices.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "SaveFileGuard.h"
#include "SignIn.h"
#include "Stream.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{

constexpr unsigned char kOptionVersion = 1;
constexpr unsigned long kOptionFileBytes = 13;
constexpr short kWholeScale = 1000;
constexpr short kLastControlScheme = 2;

// The six values in file order.
void ToValues(const OPTION_DATA& data, short (&values)[6])
{
	values[0] = data.m_sfxVolume;
	values[1] = data.m_bgmVolume;
	values[2] = data.m_controlMode;
	values[3] = data.m_language;
	values[4] = data.m_motionSensor;
	values[5] = data.m_reorientation;
}

short Clamp(short value, short low, short high)
{
	return value < low ? low : (value > high ? high : value);
}

// The values of a file, each brought into its range: volumes and tilt 0 to 1000, the control
// scheme 0 to 2, re-orientation 0 or 1. A language id outside the six keeps the language in use.
void FromValues(const short (&values)[6], OPTION_DATA& data)
{
	data.m_sfxVolume = Clamp(values[0], 0, kWholeScale);
	data.m_bgmVolume = Clamp(values[1], 0, kWholeScale);
	data.m_controlMode = Clamp(values[2], 0, kLastControlScheme);
	data.m_language = values[3] >= 0 && values[3] < LangMgr::LANG_COUNT ? values[3]
																		 : static_cast<short>(LangMgr::GetLangId());
	data.m_motionSensor = Clamp(values[4], 0, kWholeScale);
	data.m_reorientation = values[5] != 0 ? 1 : 0;
}

// Whether the six values as this format stores them lie in the ranges this format gives them.
bool ValuesInRange(const std::string& bytes)
{
	CMemoryStream stream(const_cast<char*>(bytes.data()), kOptionFileBytes);
	stream.ReadUChar();
	short values[6];
	for (short& value : values)
		value = stream.ReadShort();
	OPTION_DATA brought{};
	FromValues(values, brought);
	short again[6];
	ToValues(brought, again);
	// The language is the one value FromValues replaces rather than clamps.
	again[3] = values[3];
	return std::equal(std::begin(values), std::end(values), std::begin(again)) && values[3] >= 0 &&
		values[3] < LangMgr::LANG_COUNT;
}

// What an "option.sav" is to this version. A format byte ahead of this version is taken as a
// newer game's file only when the rest could be one: later formats keep the six values of this
// one (in their ranges) and add theirs after them. Other bytes are damage.
savefile::Verdict CheckOptionFile(const std::string& bytes, std::string* why)
{
	const unsigned char version = static_cast<unsigned char>(bytes[0]);
	if (version == kOptionVersion)
	{
		if (bytes.size() < kOptionFileBytes)
		{
			*why = "it is damaged: it holds " + std::to_string(bytes.size()) + " of its " +
				std::to_string(kOptionFileBytes) + " bytes";
			return savefile::Verdict::Damaged;
		}
		// Bytes after the 13 or values out of their ranges were never written by this version:
		// the values are read as ever (brought into their ranges), and the file is kept aside.
		if (bytes.size() > kOptionFileBytes)
		{
			const std::size_t rest = bytes.size() - kOptionFileBytes;
			*why = "it is damaged: it holds " + std::to_string(rest) + (rest == 1 ? " byte" : " bytes") + " after its " +
				std::to_string(kOptionFileBytes);
			return savefile::Verdict::Flawed;
		}
		if (!ValuesInRange(bytes))
		{
			*why = "it is damaged: its values are not all in their ranges";
			return savefile::Verdict::Flawed;
		}
		return savefile::Verdict::Readable;
	}
	if (version == 0)
	{
		*why = "it is damaged: its format byte is 0";
		return savefile::Verdict::Damaged;
	}
	if (savefile::IsLaterFormat(version, kOptionVersion) && bytes.size() >= kOptionFileBytes &&
		ValuesInRange(bytes))
	{
		*why = "it was written by a newer version of the game (option format " + std::to_string(version) + ")";
		return savefile::Verdict::Newer;
	}
	*why = "it is damaged: it starts with the format byte " + std::to_string(version) +
		", but the rest is not laid out as the game's options";
	return savefile::Verdict::Damaged;
}

} // namespace

OPTION_DATA& Game::GetOptionData()
{
	return m_saveData[0].m_options;
}

short Game::OptionThousandths(float setting)
{
	return static_cast<short>(std::lround(static_cast<double>(setting) * kWholeScale));
}

void Game::BuildOptionData(const OPTION_DATA& data, unsigned char out[13])
{
	CMemoryStream stream(reinterpret_cast<char*>(out), kOptionFileBytes);
	short values[6];
	ToValues(data, values);
	stream.WriteUChar(kOptionVersion);
	for (short value : values)
		stream.WriteShort(value);
}

int Game::ParseOptionData(const void* data, unsigned long size, OPTION_DATA& out)
{
	if (!data || size == 0)
		return -1;
	CMemoryStream stream(static_cast<char*>(const_cast<void*>(data)), size);
	if (stream.ReadUChar() != kOptionVersion)
		return 0;
	// A record cut short would read its missing values as 0 (silence, the lowest tilt): such a
	// file counts as unreadable instead.
	if (size < kOptionFileBytes)
		return -1;
	short values[6];
	for (short& value : values)
		value = stream.ReadShort();
	FromValues(values, out);
	return 1;
}

void Game::SaveOptionData(const OPTION_DATA& data)
{
	if (!signin::open_content_write(0, "save", nullptr, false))
	{
		SaveError("[save]option:content_write");
		return;
	}

	GetOptionData() = data;
	unsigned char bytes[kOptionFileBytes];
	BuildOptionData(data, bytes);
	// A file there that this version cannot read is kept aside first, never written over.
	std::string why;
	if (!savefile::MayReplace(SAVE_OPTION_FILE_NAME, CheckOptionFile, &why) ||
		!WriteDocumentFile(SAVE_OPTION_FILE_NAME, bytes, kOptionFileBytes, &why))
		SaveError("[save]option:write", why);

	signin::close_content("save", nullptr);
}

void Game::ReadOptionData()
{
	if (!signin::open_content_read(0, "save", nullptr))
		return;

	OPTION_DATA& options = GetOptionData();
	savefile::RemoveStaleTemporary(SAVE_OPTION_FILE_NAME);
	// A file this version cannot read is reported and kept aside; what it holds is still judged
	// as ever: a wrong format byte changes nothing, a file cut short gives the defaults.
	std::string bytes;
	savefile::Read(SAVE_OPTION_FILE_NAME, CheckOptionFile, bytes);
	int result = -1;
	if (!bytes.empty())
	{
		OPTION_DATA read = options;
		result = ParseOptionData(bytes.data(), static_cast<unsigned long>(bytes.size()), read);
		if (result == 1)
			options = read;
	}

	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	if (result == 1)
	{
		level_trace("game: option.sav read: effects %d, music %d, controls %d, language %d, tilt %d, turning %d\n",
			options.m_sfxVolume, options.m_bgmVolume, options.m_controlMode, options.m_language, options.m_motionSensor,
			options.m_reorientation);
		touchpad_mode = options.m_controlMode;
		LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(options.m_language));
		LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::GetLangId()), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT);
		SetMotionSensor(static_cast<float>(options.m_motionSensor) / 1000.0f - 0.5f);
		SetReorientationEnabled(options.m_reorientation != 0);
		if (sound->m_bStarted)
		{
			sound->SetSFXVolume(static_cast<float>(options.m_sfxVolume) / 1000.0f);
			sound->SetBGMVolume(static_cast<float>(options.m_bgmVolume) / 1000.0f);
		}
	}
	else if (result < 0)
	{
		// No usable file: default settings; the language, tilt and re-orientation in use stay.
		options.m_sfxVolume = 1000;
		options.m_bgmVolume = 1000;
		options.m_controlMode = 0;
		options.m_motionSensor = 500;
		options.m_reorientation = 1;
		touchpad_mode = 0;
		sound->SetSFXVolume(1.0f);
		sound->SetBGMVolume(1.0f);
	}

	signin::close_content("save", nullptr);
}

void SaveGameOptions()
{
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	OPTION_DATA data = Game::GetOptionData();
	data.m_sfxVolume = Game::OptionThousandths(sound->GetSFXVolume());
	data.m_bgmVolume = Game::OptionThousandths(sound->GetBGMVolume());
	data.m_controlMode = static_cast<short>(touchpad_mode);
	data.m_language = static_cast<short>(LangMgr::GetLangId());
	data.m_motionSensor = Game::OptionThousandths(GetMotionSensor() + 0.5f);
	data.m_reorientation = IsReorientationEnabled() ? 1 : 0;
	Game::SaveOptionData(data);
}
