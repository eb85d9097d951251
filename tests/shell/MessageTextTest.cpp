// The text of a message box over the window, wrapped to lines the screen holds: long save paths
// included.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlatformWindow.h"

namespace
{

// The longest line of the text, in characters (UTF-8 characters counted once).
size_t WidestLine(const std::string& text)
{
	size_t widest = 0, current = 0;
	for (unsigned char c : text)
	{
		if (c == '\n')
			current = 0;
		else if ((c & 0xC0) != 0x80)
			widest = std::max(widest, ++current);
	}
	return widest;
}

} // namespace

TEST(MessageText, LinesAreWrappedAtSpacesAndLongPathsAfterASlash)
{
	const struct
	{
		const char* what;
		std::string text;
		size_t columns;
		std::string wrapped;
	} cases[] = {
		{"short enough", "all fits", 20, "all fits"},
		{"at spaces", "one two three four", 9, "one two\nthree\nfour"},
		{"line breaks kept", "a\n\nb c", 3, "a\n\nb c"},
		{"a path after its slashes", "kept as /home/player/.local/share/marrowick/game.sav.damaged, and", 24,
			"kept as /home/player/\n.local/share/marrowick/\ngame.sav.damaged, and"},
		{"a path with no slash in the line's room", "kept as /home/player/x", 10, "kept as\n/home/\nplayer/x"},
		{"a word without a slash at the width", "abcdefghij", 4, "abcd\nefgh\nij"},
		{"a slash near the start is no place to cut", "/abcdefghij", 6, "/abcde\nfghij"},
		{"characters, not bytes", "éééé ééé", 4, "éééé\nééé"},
		{"empty", "", 10, ""},
		{"one column", "a/b c", 1, "a\n/\nb\nc"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Platform_WrapText(c.text, c.columns), c.wrapped) << c.what;
}

// The start-up notice of files kept aside: every line of it fits, and nothing is lost but the
// spaces where lines were broken.
TEST(MessageText, TheNoticeOfKeptFilesFitsItsWidth)
{
	const std::string path = "/home/a-player-with-a-long-name/.local/share/marrowick/game.sav";
	const std::string notice = "Saved files that are not as this version writes them:\n\ngame.sav: it is "
							   "damaged: it ends before its data does, or its lists do not fit its size; it is kept as " +
		path + ".damaged, and the game goes on without it";
	for (size_t columns : {24u, 40u, 64u})
	{
		const std::string wrapped = Platform_WrapText(notice, columns);
		EXPECT_LE(WidestLine(wrapped), columns) << wrapped;
		std::string joined;
		for (char c : wrapped)
			if (c != '\n' && c != ' ')
				joined += c;
		std::string expected;
		for (char c : notice)
			if (c != '\n' && c != ' ')
				expected += c;
		EXPECT_EQ(joined, expected);
	}
}
