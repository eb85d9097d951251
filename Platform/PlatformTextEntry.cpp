#include "PlatformTextEntry.h"

#include <SDL.h>

namespace
{
PlatformTextEntry* s_active = nullptr;

// The byte count of the character that starts with lead, 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead)
{
	if (lead < 0x80)
		return 1;
	if (lead >= 0xC2 && lead <= 0xDF)
		return 2;
	if (lead >= 0xE0 && lead <= 0xEF)
		return 3;
	if (lead >= 0xF0 && lead <= 0xF4)
		return 4;
	return 0;
}

// The length of the whole character at text[i], 0 when it is not whole valid UTF-8 within end.
std::size_t CharacterAt(const std::string& text, std::size_t i, std::size_t end)
{
	const unsigned char lead = static_cast<unsigned char>(text[i]);
	const std::size_t n = SequenceLength(lead);
	if (n == 0 || i + n > end)
		return 0;
	for (std::size_t k = 1; k < n; ++k)
	{
		if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
			return 0;
	}
	if (n >= 3)
	{
		const unsigned char second = static_cast<unsigned char>(text[i + 1]);
		if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
			(lead == 0xF4 && second > 0x8F))
			return 0; // overlong forms, surrogates, beyond U+10FFFF
	}
	return n;
}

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
	End();
}

std::size_t PlatformTextEntry::WholeCharacters(const std::string& text, std::size_t maxBytes)
{
	const std::size_t end = text.size() < maxBytes ? text.size() : maxBytes;
	std::size_t i = 0;
	while (i < end)
	{
		const std::size_t n = CharacterAt(text, i, end);
		if (n == 0)
			break;
		i += n;
	}
	return i;
}

bool PlatformTextEntry::IsValidUtf8(const std::string& text)
{
	return WholeCharacters(text, text.size()) == text.size();
}

std::size_t PlatformTextEntry::CopyOut(const std::string& text, char* buffer, std::size_t maxBytes)
{
	if (!buffer)
		return 0;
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
		if ((c < 0x20 && !(c == '\n' && m_multiLine)) || c == 0x7F)
			return false;
	}
	if (m_text.size() + utf8.size() > m_maxBytes)
		return false;
	m_text += utf8;
	return true;
}

void PlatformTextEntry::DeleteBack()
{
	if (m_state != State::Editing || m_text.empty())
		return;
	std::size_t i = m_text.size() - 1;
	while (i > 0 && (static_cast<unsigned char>(m_text[i]) & 0xC0) == 0x80)
		--i;
	m_text.erase(i);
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
	for (unsigned char c : m_text)
	{
		if ((c & 0xC0) != 0x80)
			stars += '*';
	}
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
	}
	return true;
}
