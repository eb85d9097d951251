#pragma once

// The desktop keys the game knows, by engine key code, SDL key and name. The names are the ones
// scripted input and the help text use ("left", "space", "z", "f1" ...), always lower case.

#include <irrlicht/Keycodes.h>

//! The engine key code of an SDL key code; KEY_KEY_CODES_COUNT for a key the game does not know.
irr::EKEY_CODE Platform_EngineKeyOfSDLKey(int sdlKey);
//! The engine key code of a key name, compared without regard to case; false for an unknown name.
bool Platform_KeyFromName(const char* name, irr::EKEY_CODE* key);
//! The name of an engine key code; null for a key without one.
const char* Platform_KeyName(irr::EKEY_CODE key);
