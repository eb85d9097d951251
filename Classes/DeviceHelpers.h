#pragma once

//! Copies the user's preferred language code ("en", "ja" ...) into out, zero-terminated. The
//! caller's buffer holds 32 characters.
void GetDeviceLanguage(char* out);
