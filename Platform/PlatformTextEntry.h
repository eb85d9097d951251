#pragma once

// Typing a text, in place of the phone's native text field and text view: an entry holds the
// typed text within a byte limit while the window's text input (SDL) feeds it. Return confirms a
// one-line entry (a several-line one takes it as a line break), Escape cancels, Backspace takes
// back one whole character. A password entry shows one '*' per character.

#include <cstddef>
#include <string>

class PlatformTextEntry
{
public:
	enum class State
	{
		Editing,
		Confirmed,
		Cancelled
	};

	PlatformTextEntry() = default;
	~PlatformTextEntry();
	PlatformTextEntry(const PlatformTextEntry&) = delete;
	PlatformTextEntry& operator=(const PlatformTextEntry&) = delete;

	//! Starts editing initial (cut to the limit on a character boundary) and makes this the
	//! entry the window's typing goes to.
	void Begin(const std::string& initial, std::size_t maxBytes, bool multiLine, bool password);
	//! Stops editing: the window's typing goes nowhere again.
	void End();
	bool IsEditing() const { return m_state == State::Editing && Active() == this; }
	State GetState() const { return m_state; }

	//! Adds typed or pasted text. Refused whole (false) when the result would pass the byte limit,
	//! when the text is not valid UTF-8 or holds control characters (a line break only in a
	//! several-line entry).
	bool Insert(const std::string& utf8);
	//! Removes the last whole character; always allowed.
	void DeleteBack();
	//! Return: a one-line entry is confirmed, a several-line one gets a line break.
	void Return();
	//! Escape: cancelled; the text is not handed out.
	void Escape();

	const std::string& Text() const { return m_text; }
	//! What the field shows: the text, or one '*' per character for a password.
	std::string Shown() const;
	bool IsPassword() const { return m_password; }
	bool IsMultiLine() const { return m_multiLine; }
	std::size_t MaxBytes() const { return m_maxBytes; }

	//! Copies at most maxBytes bytes of text into buffer (which holds maxBytes + 1), never ending
	//! inside a character, zero-terminated, the rest of the maxBytes + 1 bytes zeroed. The bytes
	//! copied.
	static std::size_t CopyOut(const std::string& text, char* buffer, std::size_t maxBytes);
	//! The length of the longest prefix of text, at most maxBytes, that is whole UTF-8.
	static std::size_t WholeCharacters(const std::string& text, std::size_t maxBytes);
	static bool IsValidUtf8(const std::string& text);

	//! The entry that takes the window's typing, or null.
	static PlatformTextEntry* Active();

private:
	std::string m_text;
	std::size_t m_maxBytes = 0;
	bool m_multiLine = false;
	bool m_password = false;
	State m_state = State::Cancelled;
};

//! Hands a window event to the active entry: typed text, Return, Escape and Backspace. True when
//! an entry took it (the game does not see it then).
bool Platform_TextEntryTakesText(const char* utf8);
enum class PlatformTextKey
{
	Return,
	Escape,
	Backspace,
	Other // a key the entry has no use for (swallowed while it is typed in)
};
bool Platform_TextEntryTakesKey(PlatformTextKey key);
//! A key press or release of the window (or of a script), `key` the caller's code for it and
//! `what` what it means to an entry. True when the active entry takes it, the game does not see
//! it then: every key while an entry is being typed in, and the release and repeats of a press it
//! took. Once the entry stops editing (Return confirmed it, Escape cancelled it) and before its
//! screen ends it on its next update, a new press goes on to the game: an Escape that comes in
//! the same poll as the Return that sent a line is the game's.
bool Platform_TextEntryTakesKeyEvent(int key, PlatformTextKey what, bool down, bool repeat);
