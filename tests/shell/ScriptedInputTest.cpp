// The scripted-input reader: the events it accepts, the lines it refuses and the order in which
// a frame's events come out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedInput.h"
#include "TestSupport.h"

namespace
{

// Parses one script holding a line for each of twelve events and checks them by position, so a
// lost or doubled event would show in the count before its fields are read. Waits have their own
// tests below.
TEST(ScriptedInput, ReadsEveryKindOfEvent)
{
	// Fourteen lines for twelve events: the comment and the empty line yield none. The script also
	// mixes tabs with runs of blanks, puts a comment behind an event and ends without a newline,
	// so the last event must be taken at the end of the text too.
	const std::string script = "# a demo\n"
	                           "\n"
	                           "30  touch down 1 400 280    # touch id 1\n"
	                           "32\ttouch move 1 410.5 281\n"
	                           "34  touch up   1 410.5 281\n"
	                           "40  key down right\n"
	                           "90  key up Z\n"
	                           "120 tilt 0.6 0.0 -0.8\n"
	                           "150 mouse down right 200 100\n"
	                           "151 mouse up right 200 100\n"
	                           "160 mouse move 210.5 99\n"
	                           "200 screenshot\n"
	                           "250 game-over\n"
	                           "300 quit";
	ScriptedInput input;
	std::vector<std::string> errors;
	ASSERT_TRUE(input.Parse(script, errors)) << (errors.empty() ? "" : errors[0]);
	const std::vector<ScriptedEvent>& e = input.GetEvents();
	// An ASSERT, as the checks below index up to e[11] and must not run on a shorter list.
	ASSERT_EQ(e.size(), 12u);

	EXPECT_EQ(e[0].frame, 30);
	EXPECT_EQ(e[0].kind, ScriptedEvent::TOUCH_DOWN);
	EXPECT_EQ(e[0].touchId, 1);
	EXPECT_FLOAT_EQ(e[0].x, 400.0f);
	EXPECT_FLOAT_EQ(e[0].y, 280.0f);
	EXPECT_EQ(e[0].line, 3);
	EXPECT_EQ(e[1].kind, ScriptedEvent::TOUCH_MOVE);
	EXPECT_FLOAT_EQ(e[1].x, 410.5f);
	EXPECT_EQ(e[2].kind, ScriptedEvent::TOUCH_UP);
	EXPECT_EQ(e[3].kind, ScriptedEvent::KEY_DOWN);
	EXPECT_EQ(e[3].key, irr::KEY_RIGHT);
	EXPECT_EQ(e[4].kind, ScriptedEvent::KEY_UP);
	EXPECT_EQ(e[4].key, irr::KEY_KEY_Z) << "key names are read without regard to case";
	EXPECT_EQ(e[5].kind, ScriptedEvent::TILT);
	EXPECT_DOUBLE_EQ(e[5].tilt[0], 0.6);
	EXPECT_DOUBLE_EQ(e[5].tilt[2], -0.8);
	EXPECT_EQ(e[6].kind, ScriptedEvent::MOUSE_RIGHT_DOWN);
	EXPECT_FLOAT_EQ(e[6].x, 200.0f);
	EXPECT_EQ(e[7].kind, ScriptedEvent::MOUSE_RIGHT_UP);
	EXPECT_EQ(e[8].kind, ScriptedEvent::MOUSE_HOVER);
	EXPECT_FLOAT_EQ(e[8].x, 210.5f);
	EXPECT_FLOAT_EQ(e[8].y, 99.0f);
	EXPECT_EQ(e[9].kind, ScriptedEvent::SCREENSHOT);
	EXPECT_EQ(e[10].kind, ScriptedEvent::GAME_OVER);
	EXPECT_EQ(e[11].kind, ScriptedEvent::QUIT);
	EXPECT_EQ(e[11].frame, 300);
	EXPECT_TRUE(input.HasScreenshots());
	EXPECT_TRUE(input.HasQuit());
}

// Puts each bad line into an otherwise good script and checks that it gives exactly one error,
// that the error names its line and reason, and that the good event before it is dropped as well.
TEST(ScriptedInput, RefusesBadLinesWithTheirNumbers)
{
	// Each case pairs a line with a part of its message, so the rest of the wording may change.
	// The odd numbers matter: nan is neither below 0 nor above 480, so a range check written as
	// two rejecting comparisons would let it through, and 481 is just one past the width.
	const struct
	{
		const char* line;
		const char* says;
	} cases[] = {
		{"touch down 1 400 280", "is not a frame number"},
		{"-1 quit", "is not a frame number"},
		{"100000001 quit", "is not a frame number"},
		{"12abc quit", "is not a frame number"},
		{"5", "an event must follow"},
		{"5 jump", "is not an event"},
		{"5 touch press 1 10 10", "is not down, move or up"},
		{"5 touch down 1 10", "touch needs"},
		{"5 touch down 1 10 10 10", "touch needs"},
		{"5 touch down -2 10 10", "is not a touch id"},
		{"5 touch down 1 481 10", "480 x 320"},
		{"5 touch down 1 10 -0.5", "480 x 320"},
		{"5 touch down 1 nan 10", "480 x 320"},
		{"5 mouse down left 10 10", "is not down right, up right or move"},
		{"5 mouse move 10", "mouse needs"},
		{"5 mouse up right 10 400", "480 x 320"},
		{"5 key down", "key needs"},
		{"5 key hold right", "is not down or up"},
		{"5 key down meta", "is not a key name"},
		{"5 tilt 0.6 0.0", "tilt needs three"},
		{"5 tilt 0.6 inf 0", "is not a tilt value"},
		{"5 tilt 0.6 0 17", "is not a tilt value"},
		{"5 screenshot now", "takes nothing more"},
		{"5 quit 6", "takes nothing more"},
		{"5 game-over now", "takes nothing more"},
		{"5 wait", "wait needs the words of a trace line"},
	};
	for (const auto& c : cases)
	{
		ScriptedInput input;
		std::vector<std::string> errors;
		const std::string script = "0 quit\n# fine so far\n" + std::string(c.line) + "\n";
		EXPECT_FALSE(input.Parse(script, errors)) << c.line;
		ASSERT_EQ(errors.size(), 1u) << c.line;
		// rfind with position 0 looks only at the start of the string, so this is a prefix test:
		// the message must begin with the line number.
		EXPECT_EQ(errors[0].rfind("line 3: ", 0), 0u) << errors[0];
		EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
		EXPECT_TRUE(input.GetEvents().empty()) << "a refused script keeps nothing";
	}

	// Every bad line is reported, not only the first.
	ScriptedInput input;
	std::vector<std::string> errors;
	EXPECT_FALSE(input.Parse("x quit\n1 quit\n2 bogus\n", errors));
	ASSERT_EQ(errors.size(), 2u);
	EXPECT_EQ(errors[1].rfind("line 3: ", 0), 0u);

	// Nothing but blanks, one more than a line may hold: only its length can be the reason to
	// refuse it. The list still holds the two errors from above, so Parse must replace them for
	// errors[0] to be the new one.
	EXPECT_FALSE(input.Parse("1 quit\n" + std::string(ScriptedInput::MAX_LINE_LENGTH + 1, ' ') + "\n", errors));
	EXPECT_NE(errors[0].find("line 2: the line is too long"), std::string::npos);
}

// A binary file given as a script: a few errors, its bytes shown escaped, then reading stops.
TEST(ScriptedInput, ABinaryScriptShowsEscapedWordsAndStopsEarly)
{
	std::string binary;
	// 131 is odd, so each run of 256 steps yields every byte value once: 7, 138, 13 and so on. The
	// 4000 bytes therefore hold at least fifteen newlines, enough lines to go past the error
	// limit, along with zero bytes and bytes above 0x7F.
	for (int i = 0; i < 4000; ++i)
		binary += static_cast<char>((i * 131 + 7) % 256);
	ScriptedInput input;
	std::vector<std::string> errors;
	EXPECT_FALSE(input.Parse(binary, errors));
	// The errors up to the limit, then one closing line that says reading stopped.
	ASSERT_EQ(errors.size(), ScriptedInput::MAX_ERRORS + 1);
	EXPECT_EQ(errors.back(), "stopped after 5 errors");
	for (const std::string& e : errors)
	{
		EXPECT_LT(e.size(), 200u) << e;
		// Only printable ASCII passes. Where char is signed a byte above 0x7F is negative and
		// fails the first comparison; where it is unsigned it fails the second.
		for (const char c : e)
			EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte in: " << e;
	}

	EXPECT_FALSE(input.Parse(std::string("3 quit\n4 qu\0it\n5 \xC3\xA9t\xE9 \\ x\n", 26), errors));
	EXPECT_EQ(errors, (std::vector<std::string>{"line 2: the line holds a zero byte: a script is text",
						  "line 3: '\\xC3\\xA9t\\xE9' is not an event (touch, mouse, key, text, tilt, screenshot, game-over, wait, quit)"}));
	// A word of 100 letters is quoted by its first 32 and three dots, which keeps the message
	// short however long the word is.
	EXPECT_FALSE(input.Parse("1 " + std::string(100, 'k') + "\n", errors));
	EXPECT_EQ(errors[0], "line 1: '" + std::string(32, 'k') + "...' is not an event (touch, mouse, key, text, tilt, screenshot, game-over, wait, quit)");
}

TEST(ScriptedInput, HandsOutEachFrameInLineOrder)
{
	ScriptedInput input;
	std::vector<std::string> errors;
	// The frames stand as 5, 2, 5, 5, 9: a script need not be sorted by frame, and the lines of
	// one frame need not be neighbours.
	ASSERT_TRUE(input.Parse("5 key down x\n2 tilt 0 0 0\n5 key up x\n5 touch down 3 1 1\n9 quit\n", errors));
	EXPECT_FALSE(input.HasScreenshots());
	// A frame without events gives an empty list and leaves the later frames untouched.
	EXPECT_TRUE(input.TakeEvents(0).empty());
	ASSERT_EQ(input.TakeEvents(2).size(), 1u);
	const std::vector<ScriptedEvent> five = input.TakeEvents(5);
	ASSERT_EQ(five.size(), 3u);
	EXPECT_EQ(five[0].kind, ScriptedEvent::KEY_DOWN);
	EXPECT_EQ(five[1].kind, ScriptedEvent::KEY_UP);
	EXPECT_EQ(five[2].kind, ScriptedEvent::TOUCH_DOWN);
	EXPECT_TRUE(input.TakeEvents(5).empty()) << "a frame's events come out once";
	EXPECT_EQ(input.TakeEvents(9).size(), 1u);
}

// A wait ends its frame's events: the events after it come when the frame is asked for again,
// and the next wait of the same frame ends them again. Its words are kept with single blanks.
TEST(ScriptedInput, AWaitHoldsBackTheEventsAfterIt)
{
	ScriptedInput input;
	std::vector<std::string> errors;
	// Frame 4 has five events, two of them waits, so it is handed out in three parts: key down and
	// wait, screenshot and wait, then key up alone.
	ASSERT_TRUE(input.Parse("4 key down x\n4 wait community:  screen 3\tready # a comment\n4 screenshot\n"
							"4 wait game state 6\n4 key up x\n7 quit\n",
		errors));
	EXPECT_TRUE(input.HasWaits());
	std::vector<ScriptedEvent> four = input.TakeEvents(4);
	ASSERT_EQ(four.size(), 2u);
	EXPECT_EQ(four[0].kind, ScriptedEvent::KEY_DOWN);
	EXPECT_EQ(four[1].kind, ScriptedEvent::WAIT);
	// Two blanks and a tab have each become one blank, and the comment with the blank before it is
	// gone.
	EXPECT_EQ(four[1].text, "community: screen 3 ready");
	four = input.TakeEvents(4);
	ASSERT_EQ(four.size(), 2u);
	EXPECT_EQ(four[0].kind, ScriptedEvent::SCREENSHOT);
	EXPECT_EQ(four[1].text, "game state 6");
	four = input.TakeEvents(4);
	ASSERT_EQ(four.size(), 1u);
	EXPECT_EQ(four[0].kind, ScriptedEvent::KEY_UP);
	EXPECT_TRUE(input.TakeEvents(4).empty());
	EXPECT_EQ(input.TakeEvents(7).size(), 1u);

	// The same reader takes a new script, whose answers replace those of the old one.
	ASSERT_TRUE(input.Parse("1 quit\n", errors));
	EXPECT_FALSE(input.HasWaits());
}

// A wait is met by its words as whole words of a trace line (the lines come with their newline):
// a number does not meet a longer one, nor a word a longer word, at either end.
TEST(ScriptedInput, AWaitIsMetByWholeWordsOnly)
{
	// The words may occur more than once: in "game state 12, then game state 1" the first place
	// fails at the 2, and the search must go on to the second. Digits and the underscore count as
	// parts of a word, and so do the bytes of é, or "café" would be met by "cafés".
	const struct
	{
		const char* words;
		const char* line;
		bool met;
	} cases[] = {
		{"game state 1", "game state 1\n", true},
		{"game state 1", "game state 1", true},
		{"game state 1", "game state 10\n", false},
		{"game state 1", "game state 12, then game state 1\n", true},
		{"game state 1", "endgame state 1\n", false},
		{"game state 1", "[endgame state 1] game state 1.\n", true},
		{"state 1", "game state 1\n", true},
		{"community: screen 6, page 2, depth 3, lines", "community: screen 6, page 2, depth 3, lines 1, ready\n", true},
		{"community: screen 6, page 2, depth 3, lines", "community: screen 6, page 2, depth 3, linesmith\n", false},
		{"community: screen 6", "community: screen 6, page 1, depth 3, lines 2, ready\n", true},
		{"community: screen 6", "community: screen 60, page 1, depth 3, ready\n", false},
		{"community: screen 3, page 0, depth 2, ready", "community: screen 3, page 0, depth 2, ready\n", true},
		{"community: screen 3, page 0, depth 2, ready", "community: screen 3, page 0, depth 2, readying\n", false},
		{"3, page 0", "community: screen 13, page 0, depth 2, ready\n", false},
		{"3, page 0", "community: screen 3, page 0, depth 2, ready\n", true},
		{"level: the hint of actor 100 opens", "level: the hint of actor 1000 opens\n", false},
		{"level: the hint of actor 100 opens", "level: the hint of actor 100 opens\n", true},
		{"lines", "outlines\n", false},
		{"lines", "lines_2\n", false},
		{"menu page MSMain", "menu page MSMainMenu\n", false},
		{"café", "cafés\n", false},
		{"café", "le café.\n", true},
		{"-1", "score -1\n", true}, // '-' is no word byte: only the end is checked
		{"-1", "score -10\n", false},
		{"1:", "level 1: done\n", true}, // nor ':': only the beginning is checked
		{"1:", "level 11: done\n", false},
		{"game state 1", "game state\n", false},
		{"game state 1", "", false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ScriptedInput::WaitIsMet(c.words, c.line), c.met) << "'" << c.words << "' in '" << c.line << "'";
}

TEST(ScriptedInput, LoadsFilesWithinTheLimit)
{
	mwtest::TempDir dir;
	ScriptedInput input;
	std::vector<std::string> errors;
	// The messages are compared whole, including the system's own text for a missing file. A
	// directory is refused for what it is.
	const struct
	{
		std::string path;
		const char* error;
	} unreadable[] = {
		{dir.file("missing.txt"), "the script cannot be read: No such file or directory"},
		{dir.path(), "the script is not a regular file"},
	};
	for (const auto& u : unreadable)
	{
		// Both rounds share one error list, so the single error expected next also shows that Load
		// clears what the round before left.
		EXPECT_FALSE(input.Load(u.path, errors)) << u.path;
		ASSERT_EQ(errors.size(), 1u);
		EXPECT_EQ(errors[0], u.error);
	}

	// One byte over the limit, and the error must speak of the size.
	mwtest::WriteFile(dir.file("big.txt"), std::string(ScriptedInput::MAX_SCRIPT_BYTES + 1, '#'));
	EXPECT_FALSE(input.Load(dir.file("big.txt"), errors));
	EXPECT_NE(errors[0].find("larger than"), std::string::npos);

	mwtest::WriteFile(dir.file("ok.txt"), "3 screenshot\n");
	EXPECT_TRUE(input.Load(dir.file("ok.txt"), errors));
	EXPECT_EQ(input.GetEvents().size(), 1u);
}

} // namespace

// A fixed-step run's frames after a wait for a server keep their steps however many frames the
// wait held: the waits here hold 0 to 7 frames at frame 100 (a server answering sooner or later),
// and every other frame's step equals the one of a run with no wait. 60 frames make a second.
TEST(ScriptedInput, AServerWaitOfAnyLengthLeavesTheStepsOfTheFramesAfterIt)
{
	// Plays 240 frames on a fresh clock and returns their steps. Held frames go only into
	// heldTotal, so runs with different waits give lists of the same length.
	const auto steps = [](int holds, unsigned& heldTotal) {
		FixedStepClock clock;
		std::vector<unsigned> played;
		heldTotal = 0;
		for (long frame = 0; frame < 240; ++frame)
		{
			// The held steps come before frame 100 takes its own, so any trace they leave in the
			// clock would show from that frame on.
			if (frame == 100)
				for (int i = 0; i < holds; ++i)
					heldTotal += clock.Step(true);
			played.push_back(clock.Step(false));
		}
		return played;
	};
	unsigned none = 0;
	const std::vector<unsigned> plain = steps(0, none);
	EXPECT_EQ(none, 0u);
	unsigned second = 0;
	for (int i = 0; i < 60; ++i)
		second += plain[static_cast<std::size_t>(i)];
	// 1000 / 60 is no whole number, so steps of 16 and 17 must mix: twenty of 16 and forty of 17
	// make 320 + 680 = 1000.
	EXPECT_EQ(second, 1000u);
	EXPECT_EQ(std::vector<unsigned>(plain.begin(), plain.begin() + 3), (std::vector<unsigned>{16, 17, 17}));
	// If held frames used up the 16, 17, 17 pattern, one of them would move frame 101 from 17 to
	// 16. Three would hide the fault by shifting a whole round, so the other lengths are needed.
	for (int holds : {1, 2, 3, 4, 5, 7})
	{
		unsigned held = 0;
		EXPECT_EQ(steps(holds, held), plain) << holds << " frames held";
		// The held frames run at 60 a second too: the game's clock goes on while the script waits.
		EXPECT_GE(held, static_cast<unsigned>(holds * 16)) << holds;
		// Each held step is 16 or 17, so five held frames must total between 80 and 85.
		EXPECT_LE(held, static_cast<unsigned>(holds * 17)) << holds;
	}
}
