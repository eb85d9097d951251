// The one UTF-8 decoder every text of the program goes through: well-formed characters as they
// are, and bad bytes as U+FFFD, one for each maximal part of a character that could have been.

#include <gtest/gtest.h>

#include "irrUtf8.h"
#include "utf8.h"

#include <string>
#include <vector>

namespace
{

std::vector<std::uint32_t> Decode(const std::string& text, bool* wellFormed = nullptr)
{
	std::vector<std::uint32_t> out;
	for (std::size_t i = 0; i < text.size();)
		out.push_back(irr::core::decodeUtf8(text.data(), text.size(), i, wellFormed));
	return out;
}

constexpr std::uint32_t R = 0xFFFD;

TEST(Utf8, BadBytesGiveOneReplacementForEachMaximalPart)
{
	const struct
	{
		const char* what;
		std::string text;
		std::vector<std::uint32_t> code;
		bool wellFormed;
	} cases[] = {
		{"ASCII, 2, 3 and 4 bytes", "A\xC3\xA9\xE3\x82\xB2\xF0\x9F\x8E\xAE", {'A', 0xE9, 0x30B2, 0x1F3AE}, true},
		{"the highest character", "\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
		{"a replacement character as such", "\xEF\xBF\xBD", {R}, true},
		{"cut by the end", "a\xE3\x82", {'a', R}, false},
		{"cut by a byte that cannot follow, which starts the next", "\xE3\x82" "b\xF0\x9F\x8E" "c", {R, 'b', R, 'c'},
			false},
		{"stray continuation bytes, one each", "\x80\xBF", {R, R}, false},
		{"leads that start nothing", "\xC0\xAF\xC1\xBF\xF5\x80\xFF", {R, R, R, R, R, R, R}, false},
		{"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, false},
		{"a surrogate", "\xED\xA0\x80", {R, R, R}, false},
		{"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, false},
	};
	for (const auto& c : cases)
	{
		bool wellFormed = true;
		EXPECT_EQ(Decode(c.text, &wellFormed), c.code) << c.what;
		EXPECT_EQ(wellFormed, c.wellFormed) << c.what;
		// The engine's wide strings take the same characters.
		const std::wstring wide = irr::io::utf8ToWideString(c.text.data(), c.text.size());
		EXPECT_EQ(std::vector<std::uint32_t>(wide.begin(), wide.end()), c.code) << c.what;
	}
}

TEST(Utf8, ATextIsCutWithoutEndingInsideACharacter)
{
	const std::string text = "a\xC3\xA9\xE3\x82\xB2z"; // 1 + 2 + 3 + 1 bytes
	const struct
	{
		std::size_t max;
		std::size_t kept;
	} cuts[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {7, 7}, {100, 7}};
	for (const auto& c : cuts)
		EXPECT_EQ(irr::core::wellFormedUtf8Prefix(text.data(), text.size(), c.max), c.kept) << c.max;
	// A bad byte ends the well-formed start wherever it is.
	EXPECT_EQ(irr::core::wellFormedUtf8Prefix("ab\xFF" "cd", 5, 5), 2u);
	EXPECT_TRUE(irr::core::isWellFormedUtf8(text.data(), text.size()));
	EXPECT_FALSE(irr::core::isWellFormedUtf8("\xC3", 1));
	EXPECT_TRUE(irr::core::isWellFormedUtf8("", 0));
}

} // namespace
