#pragma once

// Scripted input: a file of timed events that drives the game as a player would, for tests,
// demo recordings and repeatable runs. One event a line, frames counted from 0, '#' starts a
// comment:
//
//   30  touch down 1 400 280    # touch 1 at the landscape point (400, 280)
//   34  touch up   1 400 280
//   40  key down right          # a desktop key, by its name, mapped as in play
//   90  key up right
//   120 tilt 0.6 0.0 -0.8       # an accelerometer reading, in g
//   150 mouse down right 200 100  # the mouse's right button at a point (also: up)
//   160 mouse move 210 100      # the mouse moves with no button held
//   170 game-over               # the running level's hero loses every life at once
//   200 screenshot              # the picture of frame 200, once it is drawn
//   210 wait game state 6       # the script waits for a trace line holding "game state 6"
//   300 quit                    # the run ends before frame 300
//
// The events of a frame happen before that frame runs, in the order of their lines. Frames are
// the script's own: a wait holds them (and the events after it) while the game runs on, until a
// trace line written since the last wait ended holds its words as whole words (see WaitIsMet).

#include <irrlicht/Keycodes.h>

#include <string>
#include <vector>

struct ScriptedEvent
{
	enum Kind
	{
		TOUCH_DOWN,
		TOUCH_MOVE,
		TOUCH_UP,
		KEY_DOWN,
		KEY_UP,
		TILT,
		MOUSE_RIGHT_DOWN,
		MOUSE_RIGHT_UP,
		MOUSE_HOVER,
		SCREENSHOT,
		GAME_OVER,
		QUIT,
		TEXT, // typed into the open text entry
		WAIT  // for a trace line holding text
	};

	long frame = 0;
	Kind kind = QUIT;
	int line = 0;        // where it was written
	long touchId = 0;
	float x = 0.0f;      // landscape point, 0 .. 480 and 0 .. 320
	float y = 0.0f;
	irr::EKEY_CODE key = irr::KEY_KEY_CODES_COUNT;
	double tilt[3] = {0.0, 0.0, 0.0};
	std::string text;
};

class ScriptedInput
{
public:
	//! The largest frame number and touch id a script may name.
	static constexpr long MAX_FRAME = 100000000;
	static constexpr long MAX_TOUCH_ID = 1000000;
	//! The largest script read, and the longest line.
	static constexpr std::size_t MAX_SCRIPT_BYTES = 1024 * 1024;
	static constexpr std::size_t MAX_LINE_LENGTH = 1024;
	//! The most bad lines reported; reading stops after them.
	static constexpr std::size_t MAX_ERRORS = 5;

	//! Reads a script. Every bad line is reported ("line 3: ..."), up to MAX_ERRORS of them and a
	//! last error saying that reading stopped; its words are quoted escaped, so a binary file
	//! shows no raw bytes. With any error nothing is kept and the answer is false.
	bool Parse(const std::string& text, std::vector<std::string>& errors);
	//! The same for a file; a file that cannot be read, is not a regular file (a FIFO is refused
	//! at once) or is too large is one error.
	bool Load(const std::string& path, std::vector<std::string>& errors);

	//! The events of one frame, in line order, up to and including the first wait: asked again
	//! for the same frame, the events after that wait. Frames must be asked for in increasing order.
	std::vector<ScriptedEvent> TakeEvents(long frame);
	const std::vector<ScriptedEvent>& GetEvents() const { return m_events; }
	//! Whether a trace line meets a wait for words: the line holds them where they begin and end
	//! at word edges. A word is a run of letters, digits, '_' and bytes of multi-byte characters;
	//! where the words begin or end with such a byte, the line's byte next to them must not be one
	//! (or the line begins or ends there). So "game state 1" is met by "game state 1" and
	//! "game state 1, ready" but not by "game state 10"; "lines" is not met by "outlines".
	static bool WaitIsMet(const std::string& words, const std::string& line);
	//! Whether some event is a screenshot, a quit or a wait.
	bool HasScreenshots() const;
	bool HasWaits() const;
	bool HasQuit() const;

private:
	std::vector<ScriptedEvent> m_events; // in frame order, line order within a frame
	std::size_t m_next = 0;
};

//! The clock of a fixed-step run: 60 frames a second in whole milliseconds without drift, the
//! n-th frame ending at (n + 1) * 1000 / 60, so the steps are 16 and 17 ms in turn. The frames a
//! wait for a server's answer holds the script count apart: how many there are depends on when
//! the server answers, and it never moves the steps of the frames after them, so every timing the
//! game makes from those steps (a fade, an animation) is the same from run to run. A wait for the
//! game's own line holds the same frames every run and counts as any frame.
class FixedStepClock
{
public:
	//! The milliseconds of the next frame: one a wait for a server holds, or any other.
	unsigned Step(bool serverWait);

private:
	long m_frames = 0; // the frames so far but those server waits held
	long m_held = 0;   // the frames server waits held
};
