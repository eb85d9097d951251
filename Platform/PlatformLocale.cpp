#include "PlatformLocale.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{
// A locale value longer than this is not a locale name; it is refused, never cut.
constexpr std::size_t kMaxLocaleValue = 256;

char s_forced[4];

// The language code at the start of a locale name ("fr_FR.UTF-8" -> "fr", "de:en" -> "de"),
// lower-cased into code (4 bytes); false when the value does not start with 2 or 3 letters.
bool ExtractCode(const char* value, char* code)
{
	if (!value || std::strlen(value) >= kMaxLocaleValue)
		return false;
	std::size_t n = 0;
	while (n < 4 && std::isalpha(static_cast<unsigned char>(value[n])))
		++n;
	const char end = value[n];
	if (n < 2 || n > 3 || (end != '\0' && end != '_' && end != '.' && end != '@' && end != ':' && end != '-'))
		return false;
	for (std::size_t i = 0; i < n; ++i)
		code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(value[i])));
	code[n] = '\0';
	return true;
}

void CopyOut(const char* code, char* out, std::size_t capacity)
{
	if (!out || capacity == 0)
		return;
	std::size_t len = std::strlen(code);
	if (len >= capacity)
		len = 0; // no room for the code: answer an empty string rather than part of it
	std::memcpy(out, code, len);
	out[len] = '\0';
}
} // namespace

bool Platform_ForceLanguage(const char* code)
{
	if (!code || !*code)
	{
		s_forced[0] = '\0';
		return true;
	}
	char parsed[4];
	if (!ExtractCode(code, parsed))
		return false;
	std::memcpy(s_forced, parsed, sizeof(parsed));
	return true;
}

void Platform_GetPreferredLanguage(char* out, std::size_t capacity)
{
	if (s_forced[0])
	{
		CopyOut(s_forced, out, capacity);
		return;
	}
	static const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
	for (const char* name : kVariables)
	{
		char code[4];
		const char* value = std::getenv(name);
		if (value && std::strcmp(value, "C") != 0 && std::strcmp(value, "POSIX") != 0 && ExtractCode(value, code))
		{
			CopyOut(code, out, capacity);
			return;
		}
	}
	CopyOut("en", out, capacity);
}

void Platform_GetCountryCode(char* out, std::size_t capacity)
{
	static const char* const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
	for (const char* name : kVariables)
	{
		const char* value = std::getenv(name);
		char language[4];
		if (!value || !ExtractCode(value, language))
			continue;
		// "ll_CC" followed by the end, an encoding or a modifier.
		const char* territory = value + std::strlen(language);
		if (territory[0] != '_' || !std::isalpha(static_cast<unsigned char>(territory[1])) ||
			!std::isalpha(static_cast<unsigned char>(territory[2])))
			continue;
		const char end = territory[3];
		if (end != '\0' && end != '.' && end != '@')
			continue;
		const char code[3] = {static_cast<char>(std::toupper(static_cast<unsigned char>(territory[1]))),
			static_cast<char>(std::toupper(static_cast<unsigned char>(territory[2]))), '\0'};
		CopyOut(code, out, capacity);
		return;
	}
	CopyOut("", out, capacity);
}
