/*
 * Translates between SDL keycodes, engine key codes and the text names of keys. Letters and digits
 * are computed from their ranges; the rest comes from kNamedKeys, searched by SDL code, by name or
 * by engine code. A name given by Platform_KeyName reads back through Platform_KeyFromName as the
 * same key. Keys outside both sets give the count value, false or null, depending on the
 * direction.
 */
#include "PlatformKeys.h"

#include <SDL.h>

#include <strings.h>

namespace
{
// One row serves all three lookups, so a further key needs just a row. The first match wins, so a
// repeated code or name would hide the later row.
struct NamedKey
{
	const char* name;
	SDL_Keycode sdl;
	irr::EKEY_CODE key;
};

// Letters and digits are worked out from their character; everything else is listed.
const NamedKey kNamedKeys[] = {
	{"left", SDLK_LEFT, irr::KEY_LEFT},
	{"right", SDLK_RIGHT, irr::KEY_RIGHT},
	{"up", SDLK_UP, irr::KEY_UP},
	{"down", SDLK_DOWN, irr::KEY_DOWN},
	{"space", SDLK_SPACE, irr::KEY_SPACE},
	{"return", SDLK_RETURN, irr::KEY_RETURN},
	{"escape", SDLK_ESCAPE, irr::KEY_ESCAPE},
	{"tab", SDLK_TAB, irr::KEY_TAB},
	{"backspace", SDLK_BACKSPACE, irr::KEY_BACK},
	{"insert", SDLK_INSERT, irr::KEY_INSERT},
	{"delete", SDLK_DELETE, irr::KEY_DELETE},
	{"home", SDLK_HOME, irr::KEY_HOME},
	{"end", SDLK_END, irr::KEY_END},
	{"pageup", SDLK_PAGEUP, irr::KEY_PRIOR},
	{"pagedown", SDLK_PAGEDOWN, irr::KEY_NEXT},
	{"pause", SDLK_PAUSE, irr::KEY_PAUSE},
	{"lshift", SDLK_LSHIFT, irr::KEY_LSHIFT},
	{"rshift", SDLK_RSHIFT, irr::KEY_RSHIFT},
	{"lctrl", SDLK_LCTRL, irr::KEY_LCONTROL},
	{"rctrl", SDLK_RCTRL, irr::KEY_RCONTROL},
	{"lalt", SDLK_LALT, irr::KEY_LMENU},
	{"ralt", SDLK_RALT, irr::KEY_RMENU},
	{"comma", SDLK_COMMA, irr::KEY_COMMA},
	{"period", SDLK_PERIOD, irr::KEY_PERIOD},
	{"minus", SDLK_MINUS, irr::KEY_MINUS},
	{"plus", SDLK_EQUALS, irr::KEY_PLUS},
	{"f1", SDLK_F1, irr::KEY_F1},
	{"f2", SDLK_F2, irr::KEY_F2},
	{"f3", SDLK_F3, irr::KEY_F3},
	{"f4", SDLK_F4, irr::KEY_F4},
	{"f5", SDLK_F5, irr::KEY_F5},
	{"f6", SDLK_F6, irr::KEY_F6},
	{"f7", SDLK_F7, irr::KEY_F7},
	{"f8", SDLK_F8, irr::KEY_F8},
	{"f9", SDLK_F9, irr::KEY_F9},
	{"f10", SDLK_F10, irr::KEY_F10},
	{"f11", SDLK_F11, irr::KEY_F11},
	{"f12", SDLK_F12, irr::KEY_F12},
	{"kp0", SDLK_KP_0, irr::KEY_NUMPAD0},
	{"kp1", SDLK_KP_1, irr::KEY_NUMPAD1},
	{"kp2", SDLK_KP_2, irr::KEY_NUMPAD2},
	{"kp3", SDLK_KP_3, irr::KEY_NUMPAD3},
	{"kp4", SDLK_KP_4, irr::KEY_NUMPAD4},
	{"kp5", SDLK_KP_5, irr::KEY_NUMPAD5},
	{"kp6", SDLK_KP_6, irr::KEY_NUMPAD6},
	{"kp7", SDLK_KP_7, irr::KEY_NUMPAD7},
	{"kp8", SDLK_KP_8, irr::KEY_NUMPAD8},
	{"kp9", SDLK_KP_9, irr::KEY_NUMPAD9},
};

// The one-character names "0" .. "9" and "a" .. "z", so Platform_KeyName can answer them.
struct CharNames
{
	// A character and its terminating zero, which names() supplies by zeroing the array. Digits
	// take rows 0 to 9, letters 10 to 35.
	char names[36][2];
	constexpr CharNames() : names()
	{
		for (int i = 0; i < 10; ++i)
			names[i][0] = static_cast<char>('0' + i);
		for (int i = 0; i < 26; ++i)
			names[10 + i][0] = static_cast<char>('a' + i);
	}
};
// Has static storage, so pointers into it stay valid for the whole run.
constexpr CharNames kCharNames;

// SDL's letter keycodes are the lower-case characters, whether or not shift is held.
bool IsLetter(SDL_Keycode k)
{
	return k >= 'a' && k <= 'z';
}

bool IsDigit(SDL_Keycode k)
{
	return k >= '0' && k <= '9';
}
} // namespace

irr::EKEY_CODE Platform_EngineKeyOfSDLKey(int sdlKey)
{
	// The engine's letter and digit codes are the upper-case characters themselves.
	if (IsLetter(sdlKey))
		return static_cast<irr::EKEY_CODE>(irr::KEY_KEY_A + (sdlKey - 'a'));
	if (IsDigit(sdlKey))
		return static_cast<irr::EKEY_CODE>(irr::KEY_KEY_0 + (sdlKey - '0'));
	// The "plus" row stands for SDLK_EQUALS, so SDLK_PLUS itself finds no row.
	for (const NamedKey& k : kNamedKeys)
	{
		if (k.sdl == sdlKey)
			return k.key;
	}
	// No real key: callers must test for it before using the result as a key.
	return irr::KEY_KEY_CODES_COUNT;
}

// Writes *key only when it returns true.
bool Platform_KeyFromName(const char* name, irr::EKEY_CODE* key)
{
	if (!name || !*name)
		return false;
	if (name[1] == '\0')
	{
		// Upper case is accepted: "Q" becomes 'q' and then KEY_KEY_A + 16.
		const char c = static_cast<char>(SDL_tolower(static_cast<unsigned char>(name[0])));
		if (IsLetter(c) || IsDigit(c))
		{
			*key = Platform_EngineKeyOfSDLKey(c);
			return true;
		}
	}
	// Listed names have two characters or more, so a lone "," fails here and has to be written
	// "comma".
	for (const NamedKey& k : kNamedKeys)
	{
		if (strcasecmp(k.name, name) == 0)
		{
			*key = k.key;
			return true;
		}
	}
	return false;
}

const char* Platform_KeyName(irr::EKEY_CODE key)
{
	// KEY_KEY_A + 2 reads row 12, "c".
	if (key >= irr::KEY_KEY_A && key <= irr::KEY_KEY_Z)
		return kCharNames.names[10 + (key - irr::KEY_KEY_A)];
	if (key >= irr::KEY_KEY_0 && key <= irr::KEY_KEY_9)
		return kCharNames.names[key - irr::KEY_KEY_0];
	for (const NamedKey& k : kNamedKeys)
	{
		if (k.key == key)
			return k.name;
	}
	// Null means the key has no name, so callers must check before using it as text.
	return nullptr;
}
