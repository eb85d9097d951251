#include "utf8.h"

#include "irrUtf8.h"

#include <cstring>
#include <cwchar>

namespace irr
{
namespace io
{

static_assert(sizeof(wchar_t) == 4, "wide strings hold UTF-32");

namespace
{
const u32 Replacement = 0xFFFD;

bool isEncodable(u32 cp)
{
	return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

} // namespace

std::wstring utf8ToWideString(const c8* text, size_t length)
{
	std::wstring out;
	out.reserve(length);
	const u8* s = reinterpret_cast<const u8*>(text);
	size_t i = 0;
	while (i < length)
	{
		const u8 lead = s[i];
		u32 cp;
		size_t extra;
		u32 minimum;
		if (lead < 0x80)
		{
			out += static_cast<wchar_t>(lead);
			++i;
			continue;
		}
		else if ((lead & 0xE0) == 0xC0)
			cp = lead & 0x1F, extra = 1, minimum = 0x80;
		else if ((lead & 0xF0) == 0xE0)
			cp = lead & 0x0F, extra = 2, minimum = 0x800;
		else if ((lead & 0xF8) == 0xF0)
			cp = lead & 0x07, extra = 3, minimum = 0x10000;
		else
		{
			out += static_cast<wchar_t>(Replacement);
			++i;
			continue;
		}

		size_t n = 0;
		while (n < extra && i + 1 + n < length && (s[i + 1 + n] & 0xC0) == 0x80)
		{
			cp = (cp << 6) | (s[i + 1 + n] & 0x3F);
			++n;
		}
		// A cut or overlong sequence gives one replacement for the bytes read so far.
		if (n < extra || cp < minimum || !isEncodable(cp))
			cp = Replacement;
		out += static_cast<wchar_t>(cp);
		i += 1 + n;
	}
	return out;
}

std::string wideToUtf8String(const wchar_t* text, size_t length)
{
	std::string out;
	out.reserve(length);
	for (size_t i = 0; i < length; ++i)
		core::appendUtf8(out, static_cast<u32>(text[i]));
	return out;
}

core::stringw utf8ToWide(const c8* text)
{
	if (!text)
		return core::stringw();
	const std::wstring w = utf8ToWideString(text, std::strlen(text));
	return core::stringw(w.c_str(), static_cast<u32>(w.size()));
}

core::stringc wideToUtf8(const wchar_t* text)
{
	if (!text)
		return core::stringc();
	const std::string s = wideToUtf8String(text, std::wcslen(text));
	return core::stringc(s.c_str(), static_cast<u32>(s.size()));
}

} // end namespace io
} // end namespace irr
