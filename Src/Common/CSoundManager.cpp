/*
 * Turns sound names into sound engine calls and keeps the tables that say what is loaded and
 * playing. LoadSound maps names to preloaded slots, PlaySound makes an effect from a slot and
 * lists its id, and a stop, a pause or Update takes the id off the list again. Most calls are
 * refused until StartUp has run, and ShutDown undoes it. An audio interruption runs through
 * interruptionListener, which shuts the engine down at its beginning; at its end, retried from
 * Update, it starts the engine again with the stored volumes and the common bank.
 */
#include "CSoundManager.h"
#include "PlatformLog.h"

#include "GameGlobals.h"
#include "LuaScript.h"
#include "SoundEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

// While this is set, Update leaves finished effects listed. ResumeSoundAll, Reset and newly
// started background music clear it.
bool isPausing = false;
// Lets the end of an interruption be handled once, although Update offers it again on later
// frames.
bool audioInterrupted = false;

namespace
{

// Refusals of a manager that has not started are logged, so they show in any build.
void PrintNotStarted(const char* format, ...)
{
	if (!Platform_LogsAt(PlatformLogLevel::Information))
		return;
	// Longer messages are cut to 511 characters, as vsnprintf keeps room for the terminator.
	char text[512];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	Platform_Log(PlatformLogLevel::Information, "%s", text);
}

// The hooks stay null until the game sets them, so each call is preceded by a null test.
SoundManagerHooks s_hooks;

// Other audio keeps an interruption from ending; a session that cannot tell (-1) does not.
bool IsOtherAudioPlaying()
{
	return SoundEngine_isOtherAudioPlaying() == 1;
}

} // namespace

void SetSoundManagerHooks(const SoundManagerHooks& hooks)
{
	s_hooks = hooks;
}

bool IsUserMusicPlaying()
{
	return s_hooks.isUserMusicPlaying && s_hooks.isUserMusicPlaying();
}

// Walks the name part by part, where a part ends at a slash or at the terminator. "SFX/../x" and
// "SFX/.." are refused because one part is exactly "..", while "a..b" passes.
bool IsSafeSoundName(const char* name)
{
	if (!name || !*name || name[0] == '/')
		return false;
	const char* part = name;
	for (const char* p = name;; ++p)
	{
		// Without the unsigned cast, bytes above 0x7F could be negative and be refused as control
		// characters.
		const unsigned char c = static_cast<unsigned char>(*p);
		if (c == '/' || c == '\0')
		{
			if (p - part == 2 && part[0] == '.' && part[1] == '.')
				return false;
			if (c == '\0')
				return true;
			part = p + 1;
		}
		else if (c == '\\' || c < 0x20 || c == 0x7F)
			return false;
	}
}

std::string MakePathName(const std::string& name)
{
	return std::string(appPath) + "data/sounds/" + name + ".wav";
}

CSoundManager::CSoundManager() : m_bEnabled(true), m_bStarted(false)
{
	// The manager passes itself as the userData that interruptionListener casts back.
	SoundEngine_InitAudioSession(&interruptionListener, this);
}

CSoundManager::~CSoundManager()
{
	m_playingSounds.clear();
	m_soloSounds.clear();
	m_soundSlots.clear();
}

bool CSoundManager::StartUp()
{
	if (m_bStarted)
		return true;
	debug_printf("Is other sound playing? %s\n", IsOtherAudioPlaying() ? "YES" : "NO");
	SoundEngine_InitAudioSession_3(this);
	SoundEngine_Initialize(0.0f);
	SoundEngine_SetBackgroundMusicVolume(1.0f);
	SoundEngine_SetEffectsVolume(1.0f);
	m_bStarted = true;
	return true;
}

bool CSoundManager::ShutDown()
{
	if (m_bStarted)
	{
		// Stopping and releasing must come before m_bStarted is cleared, because both refuse to
		// work on a manager that is not started.
		StopSound(0, -1);
		ReleaseSound(-1);
		SoundEngine_Teardown();
		m_bStarted = false;
	}
	return true;
}

void CSoundManager::Reset()
{
	if (!m_bStarted)
	{
		PrintNotStarted("Reset sound manager skipped because NOT started up.");
		return;
	}
	SoundEngine_Teardown();
	SoundEngine_Initialize(0.0f);
	isPausing = false;
}

bool CSoundManager::LoadSound(const char* bank)
{
	if (!m_bStarted)
	{
		PrintNotStarted("Load sound %s skipped because NOT started up.", bank ? bank : "");
		return false;
	}
	if (!bank || !L)
		return false;
	if (!*bank)
		return true;

	const int count = lua_tinker::call<int, const char*>(L, "GetSFXCount", bank);
	// The script's list is counted from 1, so the loop includes count; a count of 0 loads nothing.
	for (int i = 1; i <= count; ++i)
	{
		const char* listed = lua_tinker::call<char*, const char*, int>(L, "GetSFXFileNames", bank, i);
		if (!listed)
			continue;
		const std::string name = listed;
		// A name shared by two banks is preloaded once. Failed names are in the table too, so they
		// are not tried again until ReleaseSound empties it.
		if (m_soundSlots.count(name))
			continue;
		// A name that would leave the sounds folder is never opened; it plays as a failed preload.
		if (!IsSafeSoundName(name.c_str()))
		{
			SoundEngine_LogRefused("Sound effect", name.c_str(), "the name leaves data/sounds/");
			// Storing -1 keeps the name known: a later bank does not log the refusal again, and
			// NoteAsked still lists the name when the game asks for it.
			m_soundSlots[name] = -1;
			continue;
		}
		m_soundSlots[name] = SoundEngine_PreloadSoundFile(MakePathName(name).c_str());
	}
	return true;
}

bool CSoundManager::ReleaseSound(int which)
{
	if (!m_bStarted)
	{
		PrintNotStarted("Release sound %d skipped because NOT started up.", which);
		return true;
	}
	// Does nothing while the manager is disabled, so the music is stopped and unloaded separately
	// below.
	StopSound(0, -1);
	SoundEngine_StopBackgroundMusic(false);
	SoundEngine_UnloadBackgroundMusicTrack();
	m_musicName.clear();
	SoundEngine_ReleaseSoundFile(-1);
	m_soundSlots.clear();
	return true;
}

int CSoundManager::iphoneLoadEffect(int slot)
{
	std::uint32_t id = 0;
	const int status = SoundEngine_LoadEffect(slot, &id);
	// A nonzero status means failure. The answer is then SOUND_INVALID_EFFECT and not a negative
	// number, so callers must compare with that constant.
	if (status)
	{
		debug_printf("Sound engine load effect failed. (%d)\n", status);
		return SOUND_INVALID_EFFECT;
	}
	return static_cast<int>(id);
}

CSoundHandel CSoundManager::PlaySound(const char* name, int, bool allowOverlap)
{
	if (!m_bStarted)
	{
		PrintNotStarted("Play sound %s skipped because NOT started up.", name ? name : "");
		return SOUND_HANDLE_NONE;
	}
	if (g_isInterrupted)
	{
		debug_printf("Play sfx %s failed because game is interrupted.\n", name ? name : "");
		return SOUND_HANDLE_NONE;
	}
	if (!name)
		return SOUND_HANDLE_NONE;
	auto slot = m_soundSlots.find(name);
	if (slot == m_soundSlots.end())
		return SOUND_HANDLE_NONE;
	// PlayNoted raises m_noted because its caller has listed the sound already; listing it here as
	// well would count it twice.
	if (!m_noted)
		NoteAsked(name);

	if (!allowOverlap)
	{
		// The entry lasts until a stop or pause removes it or Update finds the effect over, so a
		// sound that has just ended can still be answered here.
		auto solo = m_soloSounds.find(name);
		if (solo != m_soloSounds.end())
			return solo->second;
	}

	const int id = iphoneLoadEffect(slot->second);
	if (id == SOUND_INVALID_EFFECT)
		return SOUND_HANDLE_NONE;
	// A start error is logged but the loaded effect is still listed, which lets Update unload it
	// once the engine no longer reports it as playing.
	const int status = SoundEngine_StartEffect(static_cast<std::uint32_t>(id));
	if (status)
		debug_printf("Play sound %s error (%d).\n", name, status);

	m_sparePlaying.Put(m_playingSounds, id, name);
	if (!allowOverlap)
		m_spareSolo.Put(m_soloSounds, name, id);
	return id;
}

void CSoundManager::NoteAsked(const char* name)
{
	if (!m_listening || !m_bStarted || g_isInterrupted || !name)
		return;
	auto slot = m_soundSlots.find(name);
	if (slot != m_soundSlots.end())
		m_startedSounds.push_back({slot->first, SFXVolume});
}

void CSoundManager::NoteStopped(const char* what)
{
	// Stops are listed under the same conditions as starts, so the two lists cover the same
	// stretch of play.
	if (m_listening && m_bStarted && !g_isInterrupted && what)
		m_stoppedSounds.emplace_back(what);
}

CSoundHandel CSoundManager::PlayNoted(const char* name, int value, bool allowOverlap)
{
	// The flag is raised for this one call, so sounds played directly afterwards list themselves
	// again.
	m_noted = true;
	const CSoundHandel handle = PlaySound(name, value, allowOverlap);
	m_noted = false;
	return handle;
}

void CSoundManager::StopAndUnload(CSoundHandel handle)
{
	SoundEngine_StopEffect(static_cast<std::uint32_t>(handle), false);
	SoundEngine_UnloadEffect(static_cast<std::uint32_t>(handle));
}

bool CSoundManager::StopSound(CSoundHandel handle)
{
	if (!m_bStarted)
	{
		PrintNotStarted("Stop sound handle skipped because NOT started up.");
		return false;
	}
	if (!m_bEnabled)
		return false;
	// The music's mark and "no sound" are not effects of the engine.
	if (handle >= 0)
		StopAndUnload(handle);

	auto playing = m_playingSounds.find(handle);
	if (playing == m_playingSounds.end())
		return false;
	// The solo entry is looked up first because its key is the name held by the playing entry. The
	// handles are compared since one name can play twice: with solo handle 5 and overlapping
	// handle 6, stopping 6 must leave the entry for 5.
	auto solo = m_soloSounds.find(playing->second);
	if (solo != m_soloSounds.end() && solo->second == handle)
		m_spareSolo.Erase(m_soloSounds, solo);
	m_sparePlaying.Erase(m_playingSounds, playing);
	return true;
}

bool CSoundManager::StopSound(int, int which)
{
	if (!m_bStarted)
	{
		PrintNotStarted("Stop sound %d skipped because NOT started up.", which);
		return false;
	}
	if (which != -1 || !m_bEnabled)
		return false;
	NoteStopped("*");
	// Sounds played without overlap are in this table as well, so one pass reaches them. The
	// music's negative key is skipped; it has its own calls below.
	for (const auto& entry : m_playingSounds)
	{
		if (entry.first >= 0)
			StopAndUnload(entry.first);
	}
	SoundEngine_StopBackgroundMusic(false);
	SoundEngine_UnloadBackgroundMusicTrack();
	m_musicName.clear();
	m_sparePlaying.Clear(m_playingSounds);
	m_spareSolo.Clear(m_soloSounds);
	return true;
}

bool CSoundManager::IsFinishedPlay(CSoundHandel handle) const
{
	// Negative handles count as finished, which is how CMySoundManager drops entries for sounds
	// that did not start.
	if (!m_bStarted || !m_bEnabled || handle < 0)
		return true;
	return m_playingSounds.find(handle) == m_playingSounds.end();
}

void CSoundManager::PlaySoundAsBG(const char* name, int loop)
{
	if (g_isInterrupted)
	{
		debug_printf("Play sound %s as BG failed because game is interrupted.\n", name ? name : "");
		return;
	}
	if (!m_bStarted)
	{
		PrintNotStarted("Play sound %s as BGM skipped because NOT started up.", name ? name : "");
		return;
	}
	if (!m_bEnabled)
		return;
	// A null name is refused here too, which makes the conversions to std::string below possible.
	if (!IsSafeSoundName(name))
	{
		SoundEngine_LogRefused("Music track", name, "the name leaves data/sounds/");
		return;
	}
	// New music ends a pause, so a later ResumeSoundAll finds nothing to resume.
	isPausing = false;
	SoundEngine_LoadBackgroundMusicTrack(MakePathName(name).c_str(), false, false);
	SoundEngine_StartBackgroundMusic(loop == -1);
	m_musicName = name;
	// The music has one fixed key, so the table holds at most one music entry.
	m_sparePlaying.Put(m_playingSounds, SOUND_HANDLE_MUSIC, name);
}

bool CSoundManager::IsBGMPlaying() const
{
	return m_bStarted && SoundEngine_IsBackgroundMusicPlaying();
}

bool CSoundManager::PauseSoundALl()
{
	if (!m_bStarted)
	{
		PrintNotStarted("Pause all sounds skipped because NOT started up.");
		return true;
	}
	if (isPausing)
		return true;
	// Comes after the isPausing test, so pausing twice lists the stop once.
	NoteStopped("*effects");
	SoundEngine_PauseBackgroundMusic();
	for (const auto& entry : m_playingSounds)
	{
		if (entry.first >= 0)
			StopAndUnload(entry.first);
	}
	// Effects are unloaded here, not paused, so ResumeSoundAll brings back the music alone. The
	// music's mark leaves the table as well, but m_musicName keeps its name.
	m_sparePlaying.Clear(m_playingSounds);
	m_spareSolo.Clear(m_soloSounds);
	isPausing = true;
	return true;
}

bool CSoundManager::ResumeSoundAll()
{
	if (!m_bStarted)
	{
		PrintNotStarted("Resume all sounds skipped because NOT started up.");
		return true;
	}
	if (isPausing)
	{
		SoundEngine_ResumeBackgroundMusic();
		isPausing = false;
	}
	return true;
}

bool CSoundManager::SetBGMVolume(float volume)
{
	SoundEngine_SetBackgroundMusicVolume(volume);
	// The stored value is what interruptionListener applies after a restart.
	BGMVolume = volume;
	return true;
}

bool CSoundManager::SetSFXVolume(float volume)
{
	SoundEngine_SetListenerGain(volume);
	SFXVolume = volume;
	return true;
}

float CSoundManager::GetBGMVolume() const
{
	return BGMVolume;
}

float CSoundManager::GetSFXVolume() const
{
	return SFXVolume;
}

bool CSoundManager::IsEffectOver(CSoundHandel handle) const
{
	return !SoundEngine_IsEffectPlaying(static_cast<std::uint32_t>(handle));
}

void CSoundManager::Update()
{
	SoundEngine_Update();

	// Does nothing unless an interruption is pending; then this is the retry that ends it once
	// other audio has fallen silent.
	if (!IsOtherAudioPlaying() && !g_isInterrupted && !IsUserMusicPlaying())
		interruptionListener(this, 0);

	if (!m_bStarted || !m_bEnabled || isPausing)
		return;

	for (auto entry = m_playingSounds.begin(); entry != m_playingSounds.end();)
	{
		// The next position is taken first because erasing an entry invalidates its iterator.
		const auto next = std::next(entry);
		if (entry->first >= 0 && IsEffectOver(entry->first))
		{
			StopAndUnload(entry->first);
			m_sparePlaying.Erase(m_playingSounds, entry);
		}
		entry = next;
	}

	// An effect played without overlap is in both tables; clearing its name here lets PlaySound
	// start it anew.
	for (auto entry = m_soloSounds.begin(); entry != m_soloSounds.end();)
	{
		const auto next = std::next(entry);
		if (IsEffectOver(entry->second))
		{
			StopAndUnload(entry->second);
			m_spareSolo.Erase(m_soloSounds, entry);
		}
		entry = next;
	}
}

void interruptionListener(void* userData, unsigned long state)
{
	CSoundManager* manager = static_cast<CSoundManager*>(userData);
	if (!manager)
		return;

	if (state == 1)
	{
		if (audioInterrupted)
			return;
		debug_printf("Audio session interruption begins.\n");
		manager->StopSound(0, -1);
		manager->ShutDown();
		audioInterrupted = true;
		return;
	}

	// Leaves audioInterrupted set while the game is interrupted or the user's music plays, so a
	// later Update can try again.
	if (state != 0 || !audioInterrupted || g_isInterrupted || IsUserMusicPlaying())
		return;
	audioInterrupted = false;
	debug_printf("Audio session interruption ends.\n");

	manager->StartUp();
	// StartUp sets both volumes to 1.0, so the stored ones must be applied after it.
	manager->SetBGMVolume(BGMVolume);
	manager->SetSFXVolume(SFXVolume);
	manager->LoadSound("ALL_LEVEL");
	// Runs last because banks and music are refused until the engine has started.
	if (s_hooks.restoreGameSound)
		s_hooks.restoreGameSound(*manager);
}
