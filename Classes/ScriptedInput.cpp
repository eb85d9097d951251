/*
 * Turns a script's text into a frame-ordered list of events and hands them out frame by frame.
 * Load reads a file and passes its text to Parse, which checks lines through ParseLine and keeps
 * the events only when none failed. TakeEvents then moves the cursor m_next forward over the
 * sorted list; only another Parse sets it back. WaitIsMet does the text match for a wait, and
 * FixedStepClock counts its frames independently of the script.
 */
#include "ScriptedInput.h"

#include "PlatformFiles.h"
#include "PlatformKeys.h"
#include "TextEscape.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
constexpr float kLandscapeWidth = 480.0f;
constexpr float kLandscapeHeight = 320.0f;
constexpr double kMaxTilt = 16.0; // g; far beyond any real reading

// Accepts a token only when strtol uses all of it and the value lies within low and high, both
// included; "12x" stops at the x and fails. On failure out keeps its old value.
bool ParseWhole(const std::string& token, long low, long high, long& out)
{
	if (token.empty())
		return false;
	char* end = nullptr;
	// strtol does not clear errno on success, so an error left by an earlier call would make a
	// good number fail.
	errno = 0;
	const long v = std::strtol(token.c_str(), &end, 10);
	if (errno != 0 || *end != '\0' || v < low || v > high)
		return false;
	out = v;
	return true;
}

bool ParseReal(const std::string& token, double low, double high, double& out)
{
	if (token.empty())
		return false;
	char* end = nullptr;
	errno = 0;
	const double v = std::strtod(token.c_str(), &end);
	// strtod also reads "nan", which compares false with both limits, so isfinite is what keeps it
	// out.
	if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < low || v > high)
		return false;
	out = v;
	return true;
}

// A token of the script as an error shows it: quoted, escaped and short, whatever bytes it holds.
std::string Quoted(const std::string& token)
{
	return "'" + EscapeText(token, 32) + "'";
}

// One line without its comment, split at blanks; answers the error text, empty when the line
// is good (or blank).
std::string ParseLine(const std::vector<std::string>& t, ScriptedEvent& event, bool& hasEvent)
{
	hasEvent = false;
	if (t.empty())
		return std::string();
	if (!ParseWhole(t[0], 0, ScriptedInput::MAX_FRAME, event.frame))
		return Quoted(t[0]) + " is not a frame number (0 to " + std::to_string(ScriptedInput::MAX_FRAME) + ")";
	if (t.size() < 2)
		return "an event must follow the frame number";

	const std::string& what = t[1];
	// The count includes the frame and the event word: "30 touch down 1 400 280" is six. Each form
	// checks it before reading the later words, so a short line gives an error text, not an index
	// past the end.
	auto expectCount = [&](std::size_t n) { return t.size() == n; };
	if (what == "touch")
	{
		if (!expectCount(6))
			return "touch needs down, move or up, an id and a point: touch down 1 400 280";
		if (t[2] == "down")
			event.kind = ScriptedEvent::TOUCH_DOWN;
		else if (t[2] == "move")
			event.kind = ScriptedEvent::TOUCH_MOVE;
		else if (t[2] == "up")
			event.kind = ScriptedEvent::TOUCH_UP;
		else
			return Quoted(t[2]) + " is not down, move or up";
		if (!ParseWhole(t[3], 0, ScriptedInput::MAX_TOUCH_ID, event.touchId))
			return Quoted(t[3]) + " is not a touch id (0 to " + std::to_string(ScriptedInput::MAX_TOUCH_ID) + ")";
		double x, y;
		if (!ParseReal(t[4], 0.0, kLandscapeWidth, x) || !ParseReal(t[5], 0.0, kLandscapeHeight, y))
			return "the point must lie on the 480 x 320 screen";
		event.x = static_cast<float>(x);
		event.y = static_cast<float>(y);
	}
	else if (what == "mouse")
	{
		// A move names no button, so it has five words with its point at index 3, against six
		// words and index 4 for a button. The size test comes first because a bare "mouse" has no
		// t[2].
		const bool move = t.size() >= 3 && t[2] == "move";
		if (!expectCount(move ? 5 : 6))
			return "mouse needs down or up right and a point, or move and a point: mouse down right 200 100";
		if (move)
			event.kind = ScriptedEvent::MOUSE_HOVER;
		else if (t[2] == "down" && t[3] == "right")
			event.kind = ScriptedEvent::MOUSE_RIGHT_DOWN;
		else if (t[2] == "up" && t[3] == "right")
			event.kind = ScriptedEvent::MOUSE_RIGHT_UP;
		else
			return Quoted(t[2] + " " + t[3]) + " is not down right, up right or move";
		double x, y;
		const size_t at = move ? 3 : 4;
		if (!ParseReal(t[at], 0.0, kLandscapeWidth, x) || !ParseReal(t[at + 1], 0.0, kLandscapeHeight, y))
			return "the point must lie on the 480 x 320 screen";
		event.touchId = 1;
		event.x = static_cast<float>(x);
		event.y = static_cast<float>(y);
	}
	else if (what == "key")
	{
		if (!expectCount(4))
			return "key needs down or up and a key name: key down right";
		if (t[2] == "down")
			event.kind = ScriptedEvent::KEY_DOWN;
		else if (t[2] == "up")
			event.kind = ScriptedEvent::KEY_UP;
		else
			return Quoted(t[2]) + " is not down or up";
		if (!Platform_KeyFromName(t[3].c_str(), &event.key))
			return Quoted(t[3]) + " is not a key name";
	}
	else if (what == "tilt")
	{
		if (!expectCount(5))
			return "tilt needs three values: tilt 0.6 0.0 -0.8";
		for (int i = 0; i < 3; ++i)
		{
			if (!ParseReal(t[2 + i], -kMaxTilt, kMaxTilt, event.tilt[i]))
				return Quoted(t[2 + i]) + " is not a tilt value (-16 to 16)";
		}
		event.kind = ScriptedEvent::TILT;
	}
	else if (what == "text")
	{
		if (!expectCount(3))
			return "text needs one word to type: text Ann";
		event.kind = ScriptedEvent::TEXT;
		event.text = t[2];
	}
	else if (what == "wait")
	{
		if (t.size() < 3)
			return "wait needs the words of a trace line: wait game state 6";
		event.kind = ScriptedEvent::WAIT;
		// Joined with single blanks, however many the script had between the words, so the trace
		// line must have single blanks there too.
		for (std::size_t i = 2; i < t.size(); ++i)
			event.text += (i > 2 ? " " : "") + t[i];
	}
	else if (what == "screenshot" || what == "quit" || what == "game-over")
	{
		if (!expectCount(2))
			return what + " takes nothing more";
		event.kind = what == "quit" ? ScriptedEvent::QUIT
									: (what == "game-over" ? ScriptedEvent::GAME_OVER : ScriptedEvent::SCREENSHOT);
	}
	else
		return Quoted(what) + " is not an event (touch, mouse, key, text, tilt, screenshot, game-over, wait, quit)";
	// Set only after the checks have passed, so a half-filled event is not stored.
	hasEvent = true;
	return std::string();
}
} // namespace

bool ScriptedInput::Parse(const std::string& text, std::vector<std::string>& errors)
{
	errors.clear();
	// The old events go before the first line is read: a failed Parse leaves an empty script, not
	// the former one.
	m_events.clear();
	m_next = 0;
	std::vector<ScriptedEvent> events;
	std::istringstream in(text);
	std::string line;
	int number = 0;
	while (std::getline(in, line))
	{
		++number;
		// A binary file would fill the screen with errors: the first few say enough.
		if (errors.size() >= MAX_ERRORS)
		{
			// Reached only when another line follows the fifth error, so the list holds six
			// entries at most.
			errors.push_back("stopped after " + std::to_string(MAX_ERRORS) + " errors");
			break;
		}
		std::string error;
		// Measured before the comment is cut off, so a long comment counts as well.
		if (line.size() > MAX_LINE_LENGTH)
			error = "the line is too long";
		else if (line.find('\0') != std::string::npos)
			error = "the line holds a zero byte: a script is text";
		else
		{
			// A '#' cuts the line even inside a word: "5 text a#b" types just "a".
			const std::string::size_type hash = line.find('#');
			if (hash != std::string::npos)
				line.erase(hash);
			std::istringstream words(line);
			std::vector<std::string> tokens;
			std::string word;
			while (words >> word)
				tokens.push_back(word);

			ScriptedEvent event;
			event.line = number;
			bool hasEvent = false;
			error = ParseLine(tokens, event, hasEvent);
			if (error.empty() && hasEvent)
				events.push_back(event);
		}
		if (!error.empty())
			errors.push_back("line " + std::to_string(number) + ": " + error);
	}
	if (!errors.empty())
		return false;
	std::stable_sort(events.begin(), events.end(),
		[](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
	m_events = std::move(events);
	return true;
}

bool ScriptedInput::Load(const std::string& path, std::vector<std::string>& errors)
{
	errors.clear();
	std::string text, error;
	if (!Platform_ReadFile(path, MAX_SCRIPT_BYTES, text, error))
	{
		errors.push_back("the script " + error);
		return false;
	}
	return Parse(text, errors);
}

std::vector<ScriptedEvent> ScriptedInput::TakeEvents(long frame)
{
	std::vector<ScriptedEvent> due;
	// Events of frames that were skipped are passed over and lost: asking for 28 and then 30 drops
	// an event at 29. So after a wait the same frame must be asked for again before a later one,
	// or the rest of its events are dropped.
	while (m_next < m_events.size() && m_events[m_next].frame <= frame)
	{
		const ScriptedEvent& e = m_events[m_next++];
		if (e.frame != frame)
			continue;
		due.push_back(e);
		if (e.kind == ScriptedEvent::WAIT)
			break;
	}
	return due;
}

namespace
{
bool IsWordByte(char c)
{
	// Where char is signed, bytes from 0x80 up would be negative and fail the last test without
	// this cast.
	const unsigned char b = static_cast<unsigned char>(c);
	return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80;
}
} // namespace

bool ScriptedInput::WaitIsMet(const std::string& words, const std::string& line)
{
	// Must come before front() and back(), which need a non-empty string.
	if (words.empty())
		return false;
	const bool wordFirst = IsWordByte(words.front());
	const bool wordLast = IsWordByte(words.back());
	// A hit inside a longer word does not end the search, which goes on one byte later. For
	// "lines" in "outlines lines", the hit at 3 fails because of the 't' before it, and the one at
	// 9 meets the wait.
	for (std::string::size_type at = line.find(words); at != std::string::npos; at = line.find(words, at + 1))
	{
		const std::string::size_type end = at + words.size();
		if (wordFirst && at > 0 && IsWordByte(line[at - 1]))
			continue;
		if (wordLast && end < line.size() && IsWordByte(line[end]))
			continue;
		return true;
	}
	return false;
}

bool ScriptedInput::HasScreenshots() const
{
	// Looks at the whole script, including events already taken, since TakeEvents moves only the
	// cursor.
	return std::any_of(m_events.begin(), m_events.end(),
		[](const ScriptedEvent& e) { return e.kind == ScriptedEvent::SCREENSHOT; });
}

bool ScriptedInput::HasWaits() const
{
	return std::any_of(m_events.begin(), m_events.end(),
		[](const ScriptedEvent& e) { return e.kind == ScriptedEvent::WAIT; });
}

bool ScriptedInput::HasQuit() const
{
	return std::any_of(m_events.begin(), m_events.end(),
		[](const ScriptedEvent& e) { return e.kind == ScriptedEvent::QUIT; });
}

unsigned FixedStepClock::Step(bool serverWait)
{
	// Only the chosen counter advances, so held frames leave the other sequence untouched. The
	// step is the difference of two rounded-down end times, which keeps the remainder from being
	// lost: n = 0, 1, 2 give 16, 17, 17, together 50 ms, and 60 frames give exactly 1000.
	const long n = serverWait ? m_held++ : m_frames++;
	return static_cast<unsigned>((n + 1) * 1000 / 60 - n * 1000 / 60);
}
