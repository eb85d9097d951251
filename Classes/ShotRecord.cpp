/*
 * Turns the frame just drawn into lines of text: the scene, the draw list, then the sounds and
 * music. Write puts that text in a file, while DigestFrame digests the three parts separately and
 * may compare them with pinned digests. BeginFrame has to come before the drawing, and the other
 * calls after it. Both paths read the same draw and sound lists, and Write empties them, so
 * DigestFrame must come first for the same frame. Between writes the sound lists keep growing, and
 * DigestFrame remembers how far it has read.
 */
#include "ShotRecord.h"

#include "CSoundManager.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "ActorStateTable.h"

#include "DrawRecord.h"
#include "FrameDigest.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <typeinfo>

namespace
{

// A value to a tenth, without the decimal where it is whole ("12", "12.5", never "-0").
std::string Tenths(float v)
{
	char text[32];
	std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
	std::string s = text;
	if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
		s.erase(s.size() - 2);
	// A small negative such as -0.04 prints as "-0.0" and loses its ending above, which leaves
	// "-0".
	if (s == "-0")
		s = "0";
	return s;
}

std::string List(const float* values, unsigned count)
{
	std::string out;
	for (unsigned i = 0; i < count; ++i)
		out += (i ? "," : "") + Tenths(values[i]);
	return out;
}

// A word of the record: no blank, "-" when empty.
std::string Word(std::string s)
{
	if (s.empty())
		return "-";
	// Blanks separate the fields of a line, so one inside a name would split it in two.
	for (char& c : s)
		if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
			c = '_';
	return s;
}

// A texture by its name below the application folder (which differs from machine to machine).
std::string TextureName(const std::string& name)
{
	const size_t app = std::strlen(appPath);
	// A name shorter than the folder path simply compares unequal and is kept whole.
	if (app && name.compare(0, app, appPath) == 0)
		return Word(name.substr(app));
	return Word(name);
}

std::string Narrow(const wchar_t* text)
{
	std::string out;
	for (; text && *text; ++text)
		out += *text < 0x80 ? static_cast<char>(*text) : '?';
	return out;
}

std::string Colours(const irr::video::SDrawnItem& item)
{
	char text[48];
	bool same = true;
	// Starting at 1 lets a single corner count as one colour. Corner 0 must exist, which
	// DrawFields ensures by returning early for an item without corners.
	for (unsigned i = 1; i < item.Corners; ++i)
		same = same && item.Colours[i] == item.Colours[0];
	if (same)
	{
		std::snprintf(text, sizeof text, "%08x", item.Colours[0]);
		return text;
	}
	std::string out;
	for (unsigned i = 0; i < item.Corners; ++i)
	{
		std::snprintf(text, sizeof text, "%s%08x", i ? "," : "", item.Colours[i]);
		out += text;
	}
	return out;
}

} // namespace

// A quad standing upright on the screen is written by its rectangle (left, top, right, bottom)
// and the texels at its top left and bottom right corners (a mirrored picture shows as a source
// running backwards); any other item by its corners in the order drawn.
std::string ShotRecord::DrawFields(const irr::video::SDrawnItem& item)
{
	if (item.Corners == 0)
		return "left-out=" + Word(item.Texture); // what differs from machine to machine
	std::string fields;
	// A line's dst has four numbers, as an upright quad's has, so the shape word keeps the two
	// apart.
	if (item.Corners == 3)
		fields += "shape=triangle ";
	else if (item.Corners == 2)
		fields += "shape=line ";
	fields += "tex=" + TextureName(item.Texture);
	const unsigned n = item.Corners;
	if (n == 4)
	{
		// Corners are matched by their rounded text, so 10.02 and 10.04 both read "10" and lie on
		// the same edge.
		std::string x[4], y[4];
		for (unsigned i = 0; i < 4; ++i)
		{
			x[i] = Tenths(item.Screen[i * 2]);
			y[i] = Tenths(item.Screen[i * 2 + 1]);
		}
		float left = item.Screen[0], top = item.Screen[1], right = left, bottom = top;
		for (unsigned i = 1; i < 4; ++i)
		{
			left = std::fmin(left, item.Screen[i * 2]);
			right = std::fmax(right, item.Screen[i * 2]);
			top = std::fmin(top, item.Screen[i * 2 + 1]);
			bottom = std::fmax(bottom, item.Screen[i * 2 + 1]);
		}
		const std::string l = Tenths(left), t = Tenths(top), r = Tenths(right), b = Tenths(bottom);
		int topLeft = -1, bottomRight = -1, corners = 0;
		for (unsigned i = 0; i < 4; ++i)
		{
			const bool onLeft = x[i] == l, onRight = x[i] == r, onTop = y[i] == t, onBottom = y[i] == b;
			// One bit for each corner of the rectangle: top left 1, top right 2, bottom left 4,
			// bottom right 8.
			if ((onLeft || onRight) && (onTop || onBottom))
				corners |= 1 << ((onRight ? 1 : 0) + (onBottom ? 2 : 0));
			if (onLeft && onTop)
				topLeft = static_cast<int>(i);
			if (onRight && onBottom)
				bottomRight = static_cast<int>(i);
		}
		// 15 means that each corner of the rectangle has a vertex, so topLeft and bottomRight are
		// both set. A diamond such as (0,5) (5,0) (10,5) (5,10) touches no corner, gives 0 and is
		// written by its vertices below.
		if (corners == 15 && l != r && t != b)
		{
			// The texels come from the vertices found, whatever the drawing order: a 32 by 32
			// picture mirrored left to right gives src=32,0,0,32.
			const float src[4] = {item.Source[topLeft * 2], item.Source[topLeft * 2 + 1], item.Source[bottomRight * 2],
				item.Source[bottomRight * 2 + 1]};
			if (!item.Texture.empty())
				fields += " src=" + List(src, 4);
			fields += " dst=" + l + "," + t + "," + r + "," + b;
			return fields + " colour=" + Colours(item) + " blend=" + Word(item.Blend);
		}
	}
	if (!item.Texture.empty())
		fields += " src=" + List(item.Source, n * 2);
	fields += " dst=" + List(item.Screen, n * 2);
	return fields + " colour=" + Colours(item) + " blend=" + Word(item.Blend);
}

void ShotRecord::Listen()
{
	// Without a sound manager this does nothing, so it has to be called again once there is one.
	if (CSoundManager* sound = CSoundManager::GetSingletonPtr())
		sound->SetListening(true);
}

void ShotRecord::BeginFrame()
{
	// Draws left from an earlier frame would be listed again and shift the numbers of the new
	// ones.
	irr::video::clearDrawRecord();
	irr::video::setDrawRecording(true);
}

std::string ShotRecord::SceneLines()
{
	std::string text;
	const GSManager* states = GSManager::GetSingletonPtr();
	const GameState* state = states ? states->GetCurrentState() : nullptr;
	const GSLevel* level = GSLevel::Current();
	// The level's name and actors are written only while the level itself is the current state,
	// not merely because a level exists.
	const bool inLevel = level && state == level;
	text += "screen state=" + (state ? Word(ActorStateTypeName(typeid(*state))) : std::string("-"));
	if (inLevel)
		text += " level=" + Word(Narrow(Game::GetLevelName(Game::GetCurLevelId())));
	text += "\n";
	if (inLevel)
		text += level->DescribeState();
	return text;
}

std::string ShotRecord::DrawLines()
{
	std::string text;
	const std::vector<irr::video::SDrawnItem>& draws = irr::video::getDrawRecord();
	for (size_t i = 0; i < draws.size(); ++i)
		text += "draw " + std::to_string(i) + " " + DrawFields(draws[i]) + "\n";
	return text;
}

std::string ShotRecord::SoundLines(size_t startedFrom, size_t stoppedFrom)
{
	const CSoundManager* sound = CSoundManager::GetSingletonPtr();
	if (!sound)
		return "music name=- volume=0.00 playing=0\n";
	std::string text;
	char line[256];
	const std::vector<CSoundManager::StartedSound>& sounds = sound->GetStartedSounds();
	// Numbers count from the starting place: with startedFrom 5 and seven sounds in the list, the
	// last two become sound 0 and sound 1.
	for (size_t i = startedFrom; i < sounds.size(); ++i)
	{
		std::snprintf(line, sizeof line, "sound %zu name=%s volume=%.2f\n", i - startedFrom, Word(sounds[i].name).c_str(),
			static_cast<double>(sounds[i].volume));
		text += line;
	}
	const std::vector<std::string>& stopped = sound->GetStoppedSounds();
	for (size_t i = stoppedFrom; i < stopped.size(); ++i)
		text += "stop " + std::to_string(i - stoppedFrom) + " name=" + Word(stopped[i]) + "\n";
	const std::string& music = sound->GetMusicName();
	std::snprintf(line, sizeof line, "music name=%s volume=%.2f playing=%d\n", Word(music).c_str(),
		static_cast<double>(sound->GetBGMVolume()), !music.empty() && !isPausing ? 1 : 0);
	return text + line;
}

std::string ShotRecord::Describe(long frame)
{
	return Describe(FrameName(frame, 0));
}

std::string ShotRecord::Describe(const std::string& frame)
{
	return "frame " + frame + "\n" + SceneLines() + DrawLines() + SoundLines(0, 0);
}

bool ShotRecord::Write(const std::string& path, long frame, std::string& error)
{
	// The text must be taken before the lists it is made from are cleared.
	const std::string text = Describe(frame);
	irr::video::setDrawRecording(false);
	irr::video::clearDrawRecord();
	if (CSoundManager* sound = CSoundManager::GetSingletonPtr())
		sound->ClearStartedSounds();
	// These places index the lists just cleared. Left at 5, they would make the next digest pass
	// over its first five sounds.
	m_startedFrom = m_stoppedFrom = 0;
	return WriteText(path, text, error);
}

bool ShotRecord::WriteText(const std::string& path, const std::string& text, std::string& error) const
{
	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (!file)
	{
		error = std::strerror(errno);
		return false;
	}
	const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
	// Closing flushes what is still buffered, so a full disk may show only here. The file is
	// closed even after a short write.
	const bool closed = std::fclose(file) == 0;
	if (!written || !closed)
		error = "the file could not be written in full";
	return written && closed;
}

bool ShotRecord::OpenDigests(const std::string& path, const std::string& pinnedPath, std::string& error)
{
	m_pinned.clear();
	m_comparing = false;
	// The pins are read before the output is opened, so unusable pins end the call with the output
	// untouched.
	if (!pinnedPath.empty())
	{
		std::FILE* pins = std::fopen(pinnedPath.c_str(), "rb");
		if (pins)
		{
			std::string text;
			char buffer[65536];
			for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pins)) > 0;)
				text.append(buffer, got);
			std::fclose(pins);
			if (!ParseFrameDigests(text, m_pinned, error))
			{
				error = pinnedPath + ": " + error;
				return false;
			}
			m_comparing = true;
		}
		else if (errno != ENOENT)
		{
			// A missing file is let through with comparing off; any other reason, such as a denied
			// permission, is a failure.
			error = pinnedPath + ": " + std::strerror(errno);
			return false;
		}
	}
	if (!m_digests.Open(path))
	{
		error = path + ": " + std::strerror(errno);
		return false;
	}
	m_digestPath = path;
	// The folder keeps its slash: "out/run.txt" gives "out/". A path without one gives an empty
	// folder, so the records go to the working directory.
	const size_t slash = path.rfind('/');
	m_digestFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
	m_nextPin = 0;
	m_lastName.clear();
	m_lastRecord.clear();
	return true;
}

void ShotRecord::DigestFrame(const std::string& name, bool leftOut)
{
	if (!m_digests.IsOpen())
		return;
	const CSoundManager* sound = CSoundManager::GetSingletonPtr();
	const size_t started = sound ? sound->GetStartedSounds().size() : 0;
	const size_t stopped = sound ? sound->GetStoppedSounds().size() : 0;
	FrameDigest digest;
	digest.name = name;
	std::string record;
	if (leftOut)
		digest.actors = digest.draws = digest.sounds = "~";
	else
	{
		const std::string scene = SceneLines(), draws = DrawLines(), sounds = SoundLines(m_startedFrom, m_stoppedFrom);
		digest.actors = DigestOf(scene);
		digest.draws = DigestOf(draws);
		digest.sounds = DigestOf(sounds);
		// The full text is needed only for writing out a difference, so it is not joined once
		// comparing has ended.
		if (m_comparing)
			record = "frame " + name + "\n" + scene + draws + sounds;
	}
	// The places move on for left-out frames too, before the return below, so sounds heard during
	// a wait are not counted in the next digested frame.
	m_startedFrom = started;
	m_stoppedFrom = stopped;
	if (leftOut && name == m_lastName)
		return;
	m_digests.Add(digest);

	if (m_comparing)
	{
		// Pins are taken by position, one for each digest added; repeated left-out frames returned
		// above and use none. A run longer than its pins finds no pin, which counts as a
		// difference.
		const FrameDigest* pin = m_nextPin < m_pinned.size() ? &m_pinned[m_nextPin] : nullptr;
		++m_nextPin;
		if (!pin || !pin->Agrees(digest))
		{
			// The first frame that differs: its record and the one before it, to be read beside
			// the comparison's message.
			m_comparing = false;
			std::string error;
			// The previous record is empty when this is the first frame or the one before was left
			// out, and then no file is written for it.
			if (!m_lastRecord.empty() && !WriteText(m_digestFolder + "digest_" + m_lastName + ".txt", m_lastRecord, error))
				m_failure = error;
			if (!leftOut && !WriteText(m_digestFolder + "digest_" + name + ".txt", record, error))
				m_failure = error;
		}
	}
	m_lastName = name;
	// Swapping hands the text over without copying it; a left-out frame hands over an empty one.
	m_lastRecord.swap(record);
}

bool ShotRecord::CloseDigests(std::string& error)
{
	if (!m_digests.IsOpen())
		return true;
	if (!m_digests.Close())
	{
		error = m_digestPath + ": the digests could not be written in full";
		return false;
	}
	// DigestFrame returns nothing, so a record it failed to write is kept in m_failure and
	// reported here.
	if (!m_failure.empty())
	{
		error = "the record of the first frame whose digest differs could not be written: " + m_failure;
		return false;
	}
	return true;
}
