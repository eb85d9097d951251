#include "ShotRecord.h"

#include "CSoundManager.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameState.h"
#include "ActorStateTable.h"

#include "DrawRecord.h"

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
	for (char& c : s)
		if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
			c = '_';
	return s;
}

// A texture by its name below the application folder (which differs from machine to machine).
std::string TextureName(const std::string& name)
{
	const size_t app = std::strlen(appPath);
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
	if (item.Corners == 3)
		fields += "shape=triangle ";
	else if (item.Corners == 2)
		fields += "shape=line ";
	fields += "tex=" + TextureName(item.Texture);
	const unsigned n = item.Corners;
	if (n == 4)
	{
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
			if ((onLeft || onRight) && (onTop || onBottom))
				corners |= 1 << ((onRight ? 1 : 0) + (onBottom ? 2 : 0));
			if (onLeft && onTop)
				topLeft = static_cast<int>(i);
			if (onRight && onBottom)
				bottomRight = static_cast<int>(i);
		}
		if (corners == 15 && l != r && t != b)
		{
			const float src[4] = {item.Source[topLeft * 2], item.Source[topLeft * 2 + 1], item.Source[bottomRight * 2],
				item.Source[bottomRight * 2 + 1]};
			if (!item.Texture.empty())
				fields += " src=" + List(src, 4);
			fields += " dst=" + l + "," + t + "," + r + "," + b;
			return fields + " colour=" + Colours(item);
		}
	}
	if (!item.Texture.empty())
		fields += " src=" + List(item.Source, n * 2);
	fields += " dst=" + List(item.Screen, n * 2);
	return fields + " colour=" + Colours(item);
}

void ShotRecord::Listen()
{
	if (CSoundManager* sound = CSoundManager::GetSingletonPtr())
		sound->SetListening(true);
}

void ShotRecord::BeginFrame()
{
	irr::video::clearDrawRecord();
	irr::video::setDrawRecording(true);
}

std::string ShotRecord::Describe(long frame)
{
	std::string text;
	char line[256];
	std::snprintf(line, sizeof line, "frame %06ld\n", frame);
	text += line;

	const GSManager* states = GSManager::GetSingletonPtr();
	const GameState* state = states ? states->GetCurrentState() : nullptr;
	const GSLevel* level = GSLevel::Current();
	const bool inLevel = level && state == level;
	text += "screen state=" + (state ? Word(ActorStateTypeName(typeid(*state))) : std::string("-"));
	if (inLevel)
		text += " level=" + Word(Narrow(Game::GetLevelName(Game::GetCurLevelId())));
	text += "\n";
	if (inLevel)
		text += level->DescribeState();

	const std::vector<irr::video::SDrawnItem>& draws = irr::video::getDrawRecord();
	for (size_t i = 0; i < draws.size(); ++i)
		text += "draw " + std::to_string(i) + " " + DrawFields(draws[i]) + "\n";

	if (const CSoundManager* sound = CSoundManager::GetSingletonPtr())
	{
		const std::vector<CSoundManager::StartedSound>& sounds = sound->GetStartedSounds();
		for (size_t i = 0; i < sounds.size(); ++i)
		{
			std::snprintf(line, sizeof line, "sound %zu name=%s volume=%.2f\n", i, Word(sounds[i].name).c_str(),
				static_cast<double>(sounds[i].volume));
			text += line;
		}
		const std::string& music = sound->GetMusicName();
		std::snprintf(line, sizeof line, "music name=%s volume=%.2f playing=%d\n", Word(music).c_str(),
			static_cast<double>(sound->GetBGMVolume()), !music.empty() && !isPausing ? 1 : 0);
		text += line;
	}
	else
		text += "music name=- volume=0.00 playing=0\n";
	return text;
}

bool ShotRecord::Write(const std::string& path, long frame, std::string& error)
{
	const std::string text = Describe(frame);
	irr::video::setDrawRecording(false);
	irr::video::clearDrawRecord();
	if (CSoundManager* sound = CSoundManager::GetSingletonPtr())
		sound->ClearStartedSounds();

	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (!file)
	{
		error = std::strerror(errno);
		return false;
	}
	const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
	const bool closed = std::fclose(file) == 0;
	if (!written || !closed)
		error = "the file could not be written in full";
	return written && closed;
}
