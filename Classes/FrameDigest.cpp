/*
 * Names, compares, reads and writes one short digest line per frame. Reader and writer mirror each
 * other: Add gathers consecutive alike frames into a pending run, Flush writes that run leaving
 * out digests unchanged since the last line that had any, and ParseFrameDigests expands runs and
 * fills those digests back in. ParseName serves both sides, so a change to the name format or to
 * what counts as a run must be made in both. Writing goes Open, Add in frame order, then Close,
 * which puts out the last run.
 */
#include "FrameDigest.h"

#include <sstream>

namespace
{

// A frame's name taken apart: the script's frame, and the held frame after it (-1 for none, 0 for
// the "+" of a left-out wait).
struct SName
{
	long frame = -1;
	long held = -1;
	// Set for "000412+3" as well as "000518+"; held tells the two apart.
	bool plus = false;
};

bool ParseName(const std::string& name, SName& out)
{
	size_t i = 0;
	long frame = 0;
	for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
		frame = frame * 10 + (name[i] - '0');
	if (i == 0 || i > 9)
		return false;
	out = SName();
	out.frame = frame;
	if (i == name.size())
		return true;
	if (name[i] != '+')
		return false;
	out.plus = true;
	const size_t from = ++i;
	long held = 0;
	for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
		held = held * 10 + (name[i] - '0');
	if (i != name.size() || i - from > 9)
		return false;
	// "000518+" gives 0, while a written-out "+0" is refused, so held 0 means left-out frames
	// alone.
	out.held = i == from ? 0 : held;
	return i == from || held > 0;
}

bool IsHex(const std::string& s)
{
	if (s.size() != 8)
		return false;
	for (char c : s)
		if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
			return false;
	return true;
}

} // namespace

bool FrameDigest::Agrees(const FrameDigest& other) const
{
	if (name != other.name)
		return false;
	return LeftOut() || other.LeftOut() || (actors == other.actors && draws == other.draws && sounds == other.sounds);
}

std::string FrameDigest::Differences(const FrameDigest& other) const
{
	if (LeftOut() || other.LeftOut())
		return "";
	std::vector<std::string> parts;
	if (actors != other.actors)
		parts.push_back("the actors and camera");
	if (draws != other.draws)
		parts.push_back("the draw list");
	if (sounds != other.sounds)
		parts.push_back("the sounds");
	std::string text;
	// Three parts read "the actors and camera, the draw list and the sounds".
	for (size_t i = 0; i < parts.size(); ++i)
		text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
	return text;
}

std::string DigestOf(const std::string& text)
{
	std::uint32_t hash = 2166136261u;
	// Bytes are taken unsigned: a negative char would be sign-extended and change the upper bits
	// of the hash.
	for (unsigned char c : text)
	{
		hash ^= c;
		hash *= 16777619u;
	}
	char out[16];
	std::snprintf(out, sizeof out, "%08x", static_cast<unsigned>(hash));
	return out;
}

std::string FrameName(long frame, long held)
{
	char out[40];
	if (held > 0)
		std::snprintf(out, sizeof out, "%06ld+%ld", frame, held);
	else
		std::snprintf(out, sizeof out, "%06ld", frame);
	return out;
}

bool ParseFrameDigests(const std::string& text, std::vector<FrameDigest>& frames, std::string& error)
{
	frames.clear();
	std::istringstream lines(text);
	int number = 0;
	FrameDigest carried; // a digest a line leaves out is the one of the line before
	for (std::string line; std::getline(lines, line);)
	{
		++number;
		if (line.empty())
			continue;
		auto fail = [&](const std::string& why) {
			error = "line " + std::to_string(number) + " '" + line.substr(0, 80) + "': " + why;
			return false;
		};
		std::istringstream words(line);
		std::string names, word;
		words >> names;
		// Starting from the carried digests means a line need only overwrite what it names;
		// "000292" alone repeats all three.
		FrameDigest frame = carried;
		bool leftOut = false, any = false;
		while (words >> word)
		{
			std::string* field = word.compare(0, 2, "a=") == 0 ? &frame.actors
				: word.compare(0, 2, "d=") == 0               ? &frame.draws
				: word.compare(0, 2, "s=") == 0               ? &frame.sounds
															  : nullptr;
			// "~" must be the line's only word after the name; anything before or after it fails.
			if (word == "~" && !any)
				leftOut = true;
			else if (!field || leftOut || !IsHex(word.substr(2)))
				return fail("not the digests a= d= s= of eight hex digits, nor ~");
			else
				*field = word.substr(2);
			any = true;
		}
		// A left-out line leaves carried alone, so the next line still builds on the last real
		// digests.
		if (leftOut)
			frame.actors = frame.draws = frame.sounds = "~";
		else if (frame.actors.empty() || frame.draws.empty() || frame.sounds.empty())
			return fail("a digest left out with none before it");
		else
			carried = frame;
		const size_t dash = names.find('-');
		SName first, last;
		if (!ParseName(names.substr(0, dash), first) ||
			(dash != std::string::npos && !ParseName(names.substr(dash + 1), last)))
			return fail("not a frame's name");
		if (first.plus && first.held == 0 && !frame.LeftOut())
			return fail("a wait's left-out frames have no digests");
		if (dash == std::string::npos)
		{
			frame.name = names;
			frames.push_back(frame);
			continue;
		}
		// A run: frame to frame, or held frame to held frame at one script frame.
		const bool held = first.held > 0;
		// "000412+3-000412+5" is a run at one script frame; "000412-000412+1" mixes the two kinds
		// and is refused.
		const bool run = held ? last.held > first.held && last.frame == first.frame
							  : !first.plus && !last.plus && last.frame > first.frame;
		if (!run)
			return fail("not a run of frames");
		for (long k = held ? first.held : first.frame; k <= (held ? last.held : last.frame); ++k)
		{
			frame.name = held ? FrameName(first.frame, k) : FrameName(k, 0);
			frames.push_back(frame);
		}
	}
	return true;
}

FrameDigestWriter::~FrameDigestWriter()
{
	Close();
}

bool FrameDigestWriter::Open(const std::string& path)
{
	Close();
	m_file = std::fopen(path.c_str(), "wb");
	// A failed open is remembered, so a later Close also returns false.
	m_failed = m_file == nullptr;
	return m_file != nullptr;
}

void FrameDigestWriter::Add(const FrameDigest& frame)
{
	if (!m_file)
		return;
	const bool alike = frame.LeftOut() == m_first.LeftOut() && frame.actors == m_first.actors &&
		frame.draws == m_first.draws && frame.sounds == m_first.sounds;
	if (m_pending && alike)
	{
		SName last, next;
		ParseName(m_last, last);
		ParseName(frame.name, next);
		// 000290 is followed by 000291, and 000412+3 by 000412+4. 000412 and 000412+1 stay on
		// separate lines, since the reader accepts no such run.
		const bool follows = last.held > 0 || next.held > 0
			? next.frame == last.frame && next.held == last.held + 1 && last.held >= 0
			: next.held < 0 && last.held < 0 && next.frame == last.frame + 1;
		if (follows && !(last.plus && last.held == 0))
		{
			// Only the end of the run moves; m_first keeps its start and the digests.
			m_last = frame.name;
			return;
		}
	}
	Flush();
	m_first = frame;
	m_last = frame.name;
	m_pending = true;
}

void FrameDigestWriter::Flush()
{
	if (!m_pending || !m_file)
		return;
	m_pending = false;
	std::string line = m_first.name;
	if (m_last != m_first.name)
		line += "-" + m_last;
	if (m_first.LeftOut())
		line += " ~";
	else
	{
		// Each digest where it differs from the line before.
		if (m_first.actors != m_written.actors)
			line += " a=" + m_first.actors;
		if (m_first.draws != m_written.draws)
			line += " d=" + m_first.draws;
		if (m_first.sounds != m_written.sounds)
			line += " s=" + m_first.sounds;
		// Skipped for "~" lines, matching what the reader carries forward.
		m_written = m_first;
	}
	line += "\n";
	if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size())
		m_failed = true;
}

bool FrameDigestWriter::Close()
{
	if (!m_file)
		return !m_failed;
	Flush();
	// Buffered data may reach the disk only here, so a full disk can first show as a failed
	// fclose.
	if (std::fclose(m_file) != 0)
		m_failed = true;
	m_file = nullptr;
	return !m_failed;
}
