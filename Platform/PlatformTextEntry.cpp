/*
 * Feeds the window's typing to one text entry at a time. Begin makes an entry the active one and
 * End lets go of it; in between, typed text reaches Insert, while key presses and releases pass
 * through Platform_TextEntryTakesKeyEvent, which decides whether they are kept from the game.
 * Confirming and cancelling only change the state, so the entry stays active until End or another
 * entry's Begin.
 */
#include "PlatformTextEntry.h"

#include "irrUtf8.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace
{
PlatformTextEntry* s_active = nullptr;
// Keys whose press an entry took and whose release has not come yet.
std::vector<int> s_entryKeys;

void StartWindowTyping(bool on)
{
	if (!SDL_WasInit(SDL_INIT_VIDEO))
		return;
	if (on)
		SDL_StartTextInput();
	else
		SDL_StopTextInput();
}
} // namespace

PlatformTextEntry::~PlatformTextEntry()
{
	// s_active must not outlive the entry it points to.
	End();
}

std::size_t PlatformTextEntry::WholeCharacters(const std::string& text, std::size_t maxBytes)
{
	return irr::core::wellFormedUtf8Prefix(text.data(), text.size(), maxBytes);
}

bool PlatformTextEntry::IsValidUtf8(const std::string& text)
{
	return irr::core::isWellFormedUtf8(text.data(), text.size());
}

std::size_t PlatformTextEntry::CopyOut(const std::string& text, char* buffer, std::size_t maxBytes)
{
	if (!buffer)
		return 0;
	// The copy below adds no terminator; the zero after the text comes from this loop.
	for (std::size_t i = 0; i <= maxBytes; ++i)
		buffer[i] = '\0';
	const std::size_t n = WholeCharacters(text, maxBytes);
	text.copy(buffer, n);
	return n;
}

void PlatformTextEntry::Begin(const std::string& initial, std::size_t maxBytes, bool multiLine, bool password)
{
	m_maxBytes = maxBytes;
	m_multiLine = multiLine;
	m_password = password;
	m_text = initial.substr(0, WholeCharacters(initial, maxBytes));
	m_state = State::Editing;
	// Taking over from another entry needs no End on it: its later End finds s_active changed and
	// leaves the typing on.
	if (s_active != this)
	{
		s_active = this;
		StartWindowTyping(true);
	}
}

void PlatformTextEntry::End()
{
	if (s_active == this)
	{
		s_active = nullptr;
		StartWindowTyping(false);
	}
}

bool PlatformTextEntry::Insert(const std::string& utf8)
{
	if (m_state != State::Editing || !IsValidUtf8(utf8))
		return false;
	for (unsigned char c : utf8)
	{
		// Bytes of multi-byte characters are 0x80 and above, so testing single bytes cannot hit
		// part of one.
		if ((c < 0x20 && !(c == '\n' && m_multiLine)) || c == 0x7F)
			return false;
	}
	// With a limit of 5 and "abcd" held, a two-byte character would make 6 and is refused whole.
	if (m_text.size() + utf8.size() > m_maxBytes)
		return false;
	m_text += utf8;
	return true;
}

void PlatformTextEntry::DeleteBack()
{
	if (m_state != State::Editing || m_text.empty())
		return;
	// The text holds whole characters only: the last one starts where the decoding last began.
	std::size_t last = 0;
	for (std::size_t i = 0; i < m_text.size();)
	{
		last = i;
		irr::core::decodeUtf8(m_text.data(), m_text.size(), i);
	}
	// For a one-byte character followed by a two-byte one, decoding begins at 0 and 1, so both
	// bytes from 1 on go.
	m_text.erase(last);
}

void PlatformTextEntry::Return()
{
	if (m_state != State::Editing)
		return;
	if (m_multiLine)
		Insert("\n");
	else
		m_state = State::Confirmed;
}

void PlatformTextEntry::Escape()
{
	if (m_state == State::Editing)
		m_state = State::Cancelled;
}

std::string PlatformTextEntry::Shown() const
{
	if (!m_password)
		return m_text;
	std::string stars;
	for (std::size_t i = 0; i < m_text.size(); stars += '*')
		irr::core::decodeUtf8(m_text.data(), m_text.size(), i);
	return stars;
}

PlatformTextEntry* PlatformTextEntry::Active()
{
	return s_active;
}

bool Platform_TextEntryTakesText(const char* utf8)
{
	PlatformTextEntry* entry = PlatformTextEntry::Active();
	if (!entry || !utf8)
		return false;
	// The text counts as taken even when Insert refuses it.
	entry->Insert(utf8);
	return true;
}

bool Platform_TextEntryTakesKey(PlatformTextKey key)
{
	PlatformTextEntry* entry = PlatformTextEntry::Active();
	if (!entry)
		return false;
	switch (key)
	{
	case PlatformTextKey::Return: entry->Return(); break;
	case PlatformTextKey::Escape: entry->Escape(); break;
	case PlatformTextKey::Backspace: entry->DeleteBack(); break;
	case PlatformTextKey::Other: break;
	}
	return true;
}

bool Platform_TextEntryTakesKeyEvent(int key, PlatformTextKey what, bool down, bool repeat)
{
	// Looked up by key, not by entry, so a release is still taken after the entry that took its
	// press has stopped editing or ended.
	const auto held = std::find(s_entryKeys.begin(), s_entryKeys.end(), key);
	if (!down)
	{
		if (held == s_entryKeys.end())
			return false;
		s_entryKeys.erase(held);
		return true;
	}
	const PlatformTextEntry* entry = PlatformTextEntry::Active();
	if (entry && entry->IsEditing())
	{
		// Repeats arrive as further presses; listing the key once lets a single release clear it.
		if (held == s_entryKeys.end())
			s_entryKeys.push_back(key);
		Platform_TextEntryTakesKey(what);
		return true;
	}
	if (held == s_entryKeys.end())
		return false;
	if (repeat)
		return true;
	// A new press of a key whose release never came (the window lost the focus meanwhile).
	s_entryKeys.erase(held);
	return false;
}
