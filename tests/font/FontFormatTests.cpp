// The fonts' wide formatter: the classic conversions against the C library's wide formatter,
// wide strings, pointers, counts, characters that are no conversion, and the bound of the
// caller's buffer.

#include "Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <string>

namespace
{

// Formats with the font's formatter and with the C library's; both must agree.
template <typename... Args>
void ExpectLikeC(const wchar_t* format, Args... args)
{
	wchar_t ours[128];
	wchar_t theirs[128];
	const int n = Font::Vswprintf(ours, 128, format, args...);
	const int m = std::swprintf(theirs, 128, format, args...);
	EXPECT_EQ(std::wstring(ours), std::wstring(theirs)) << std::wstring(format);
	EXPECT_EQ(n, m);
}

std::wstring Format(const wchar_t* format, ...)
{
	wchar_t buffer[128];
	va_list args;
	va_start(args, format);
	TS_vsprintf(buffer, 128, format, args);
	va_end(args);
	return buffer;
}

TEST(FontFormat, IntegersAreFormattedLikeTheCLibrary)
{
	ExpectLikeC(L"%d|%d|%d", 0, -42, INT_MIN);
	ExpectLikeC(L"%5d|%-5d|%05d|%-05d|", 42, 42, -42, 42);
	ExpectLikeC(L"%+d|% d|%+ d|% d", 7, 7, 7, -7);
	ExpectLikeC(L"%.3d|%.0d|%8.3d|%08.3d|%.0d", 7, 0, -7, 7, 5);
	ExpectLikeC(L"%*d|%-*d|%*d|", 6, 42, 6, 42, -6, 42);
	ExpectLikeC(L"%.*d|%.*d", 4, 3, -1, 3);
	ExpectLikeC(L"%i|%u|%u", -3, 4000000000u, 0u);
	ExpectLikeC(L"%x|%X|%#x|%#X|%#x", 255u, 255u, 255u, 255u, 0u);
	ExpectLikeC(L"%o|%#o|%#o|%#.3o|%#5o", 8u, 8u, 0u, 8u, 8u);
	ExpectLikeC(L"%#8x|%#08x|%-#8x|", 255u, 255u, 255u);
	ExpectLikeC(L"%hd|%hu|%hx", 70000, 70000u, 0x12345u);
	ExpectLikeC(L"%ld|%lu|%lx", LONG_MIN, ULONG_MAX, 0xDEADBEEFul);
	ExpectLikeC(L"%Ld|%Lu", LLONG_MIN, ULLONG_MAX);
	ExpectLikeC(L"%c|%3c|%-3c|", L'Z', L'Z', L'Z');
	ExpectLikeC(L"100%% sure %d%%", 5);
}

TEST(FontFormat, WideStringsPointersAndOtherCharacters)
{
	const struct
	{
		std::wstring got;
		std::wstring want;
	} cases[] = {
		{Format(L"[%s]", L"hi"), L"[hi]"},
		{Format(L"[%5s][%-5s]", L"hi", L"hi"), L"[   hi][hi   ]"},
		{Format(L"[%.1s][%.*s]", L"hi", 0, L"hi"), L"[h][]"},
		{Format(L"[%s]", static_cast<const wchar_t*>(nullptr)), L"[(null)]"},
		{Format(L"%q%d", 3), L"%q3"},   // not a conversion: written with its '%'
		{Format(L"50%"), L"50%"},
		{Format(L"%p", reinterpret_cast<void*>(0x1234)), std::wstring(sizeof(void*) * 2 - 4, L'0') + L"1234"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.got, c.want);

	int count = -1;
	wchar_t buffer[32];
	EXPECT_EQ(Font::Vswprintf(buffer, 32, L"abc%n def", &count), 7);
	EXPECT_EQ(count, 3);
}

TEST(FontFormat, NothingIsWrittenPastTheCallersBuffer)
{
	wchar_t buffer[10];
	const auto fill = [&] { std::wmemset(buffer, L'@', 10); };

	fill();
	EXPECT_EQ(Font::Vswprintf(buffer, 5, L"%d", 1234567), 4);
	EXPECT_EQ(std::wstring(buffer), L"1234");
	for (int i = 5; i < 10; ++i)
		EXPECT_EQ(buffer[i], L'@') << i;

	// Padding and strings are cut the same way.
	fill();
	EXPECT_EQ(Font::Vswprintf(buffer, 4, L"%20s", L"x"), 3);
	EXPECT_EQ(std::wstring(buffer), L"   ");
	EXPECT_EQ(buffer[4], L'@');

	fill();
	EXPECT_EQ(Font::Vswprintf(buffer, 1, L"abc"), 0);
	EXPECT_EQ(buffer[0], L'\0');
	EXPECT_EQ(buffer[1], L'@');

	fill();
	EXPECT_EQ(Font::Vswprintf(buffer, 0, L"abc"), 0);
	EXPECT_EQ(buffer[0], L'@') << "a buffer of no size is not touched";

	// A width far beyond the buffer stops with it.
	fill();
	EXPECT_EQ(Font::Vswprintf(buffer, 8, L"%*d", INT_MAX, 1), 7);
	EXPECT_EQ(std::wstring(buffer), L"       ");

	// A count after the cut tells what was stored.
	int count = -1;
	fill();
	Font::Vswprintf(buffer, 3, L"abcdef%n", &count);
	EXPECT_EQ(count, 2);
}

} // namespace
