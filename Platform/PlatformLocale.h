#pragma once

#include <cstddef>

//! The user's preferred language as a lower-case code ("en", "fr", "ja"), from LANGUAGE (its first
//! entry), LC_ALL, LC_MESSAGES or LANG, the first that names one; "C", "POSIX" and unset variables
//! are skipped and "en" is the answer when none names a language. A forced code (the --lang
//! option) wins over the environment. Values longer than the variables may sensibly hold are
//! refused rather than cut. Writes at most capacity bytes including the terminator.
void Platform_GetPreferredLanguage(char* out, std::size_t capacity);

//! Forces the answer of Platform_GetPreferredLanguage (null or "" goes back to the environment):
//! a language code ("fr") or a locale name that starts with one ("fr_FR.UTF-8", "fr-CA",
//! "de@euro"), whose code is kept. Answers false, changing nothing, for anything else.
bool Platform_ForceLanguage(const char* code);

//! The user's country as two upper-case letters, from the territory of the first of LC_ALL,
//! LC_MESSAGES and LANG that names one ("fr_CA.UTF-8" gives "CA"); empty when none does.
//! Writes at most capacity bytes including the terminator (an empty answer when 3 do not fit).
void Platform_GetCountryCode(char* out, std::size_t capacity);
