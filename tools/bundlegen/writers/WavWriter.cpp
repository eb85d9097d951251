/*
 * Turns the sound names found in the Lua scripts into WAV files. WriteSounds drives it: it reads
 * the scripts, takes the names from ListSoundNames, synthesises samples for each, and passes them
 * through EncodeWav to WriteBytes. The synthesisers take pitch, length and noise from a hash of
 * the name and keep no state between calls, so neither the order of the sounds nor the clock
 * affects a file. Samples are 16-bit and, for stereo, interleaved until EncodeWav stores them.
 */
#include "WavWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

void Put16(std::vector<unsigned char>& out, unsigned v, bool big)
{
	const unsigned char lo = static_cast<unsigned char>(v & 0xFF), hi = static_cast<unsigned char>((v >> 8) & 0xFF);
	out.push_back(big ? hi : lo);
	out.push_back(big ? lo : hi);
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v, bool big)
{
	// The half that goes first depends on the byte order: 0x01020304 becomes 01 02 03 04 when big
	// and 04 03 02 01 when little.
	if (big)
	{
		Put16(out, v >> 16, true);
		Put16(out, v & 0xFFFF, true);
	}
	else
	{
		Put16(out, v & 0xFFFF, false);
		Put16(out, v >> 16, false);
	}
}

// FNV-1a with 32-bit wraparound. It is spelled out because std::hash may differ between standard
// libraries; a change here changes every sound.
std::uint32_t Hash(const std::string& text)
{
	std::uint32_t h = 2166136261u;
	for (unsigned char c : text)
		h = (h ^ c) * 16777619u;
	return h;
}

// A small deterministic generator for noise.
struct Random
{
	// Must not start at zero, because the shifts and xors would then give zero for ever; the
	// callers seed it with h | 1.
	std::uint32_t state;
	std::uint32_t Next()
	{
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		return state;
	}
	// Uses the low 24 bits: 0 gives -1.0 and 0xFFFFFF gives just under 1.0.
	double Unit() { return (Next() & 0xFFFFFF) / double(0x800000) - 1.0; }
};

// Clamps first, since a value past full scale would not fit a short. -1.0 becomes -32767, so both
// signs scale alike.
short ToSample(double v)
{
	if (v > 1.0)
		v = 1.0;
	if (v < -1.0)
		v = -1.0;
	return static_cast<short>(std::lround(v * 32767.0));
}

bool ReadText(const std::string& path, std::string& text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream all;
	all << in.rdbuf();
	text = all.str();
	return true;
}

} // namespace

std::vector<unsigned char> EncodeWav(const std::vector<short>& samples, const WavFormat& format)
{
	const bool big = format.bigEndian;
	const int bytesPerSample = format.bits == 8 ? 1 : 2;
	const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * static_cast<std::uint32_t>(bytesPerSample);
	std::vector<unsigned char> out;
	out.reserve(44 + dataBytes + 1);
	const char* riff = big ? "RIFX" : "RIFF";
	out.insert(out.end(), riff, riff + 4);
	// The RIFF size leaves out the first 8 bytes but counts the pad byte. Three 8-bit mono samples
	// give 36 + 3 + 1 = 40 in a file of 48 bytes.
	Put32(out, 36 + dataBytes + (dataBytes & 1), big);
	out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
	Put32(out, 16, big);
	Put16(out, 1, big); // PCM
	Put16(out, static_cast<unsigned>(format.channels), big);
	Put32(out, static_cast<std::uint32_t>(format.sampleRate), big);
	Put32(out, static_cast<std::uint32_t>(format.sampleRate * format.channels * bytesPerSample), big);
	Put16(out, static_cast<unsigned>(format.channels * bytesPerSample), big);
	Put16(out, static_cast<unsigned>(format.bits), big);
	out.insert(out.end(), {'d', 'a', 't', 'a'});
	Put32(out, dataBytes, big);
	for (short s : samples)
	{
		// 8-bit WAV is unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and 32767
		// becomes 255.
		if (bytesPerSample == 1)
			out.push_back(static_cast<unsigned char>((s >> 8) + 128));
		else
			Put16(out, static_cast<std::uint16_t>(s), big);
	}
	// RIFF chunks are padded to an even length; the data size written above does not count this
	// byte.
	if (dataBytes & 1)
		out.push_back(0);
	return out;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
	std::error_code ec;
	// The error code is ignored: a path without a folder has nothing to create, and a folder that
	// could not be made shows up as a failed open below.
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

std::vector<short> SynthesizeEffect(const std::string& name, int sampleRate)
{
	const std::uint32_t h = Hash(name);
	Random random{h | 1u};
	// From 0.12 seconds up to 0.51, when h % 40 is 39.
	const double seconds = 0.12 + (h % 40) / 100.0;
	const int kind = static_cast<int>((h >> 8) % 4);
	const double f0 = 180.0 + (h >> 12) % 900;
	// The end pitch is 0.4 to 2.275 times the start, so a sound may fall or rise: a start of 200
	// Hz with 4 in these bits ends at 200 * 0.9 = 180 Hz.
	const double f1 = f0 * (0.4 + ((h >> 20) % 16) / 8.0);
	const double decay = 3.0 + (h >> 24) % 12;
	const size_t count = static_cast<size_t>(seconds * sampleRate);

	std::vector<short> samples(count);
	double phase = 0.0, low = 0.0;
	for (size_t i = 0; i < count; ++i)
	{
		const double t = static_cast<double>(i) / sampleRate;
		const double u = t / seconds;
		const double attack = std::fmin(1.0, t / 0.005);
		const double envelope = attack * std::exp(-decay * u) * (1.0 - u); // silent at the end
		const double freq = f0 + (f1 - f0) * u;
		// The phase is summed sample by sample because the frequency moves; sin(2 * pi * freq * t)
		// would sweep too far.
		phase += 2.0 * kPi * freq / sampleRate;
		double v = 0.0;
		switch (kind)
		{
		case 0: v = std::sin(phase); break;                                            // a sweep
		case 1: v = std::sin(phase + 0.3 * std::sin(2.0 * kPi * 7.0 * t)) > 0 ? 0.6 : -0.6; break; // a buzz
		// low follows the noise by a fraction of 0.05 to 0.65 per sample, a simple low-pass
		// filter: the smaller the fraction, the duller the hiss.
		case 2: low += (random.Unit() - low) * (0.05 + (h % 7) / 10.0); v = 1.5 * low; break; // a hiss
		default: v = std::sin(phase + 2.0 * std::sin(phase * 1.5)); break;             // a clang
		}
		samples[i] = ToSample(0.6 * envelope * v);
	}
	return samples;
}

std::vector<short> SynthesizeMusic(const std::string& name, int sampleRate, int steps, double stepSeconds)
{
	// Semitones above the root, a major pentatonic scale running past the octave. The bass draws
	// from the first four only.
	static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
	const std::uint32_t h = Hash(name);
	Random random{h | 1u};
	const double root = 110.0 * std::pow(2.0, static_cast<double>(h % 12) / 12.0);
	// Truncated to whole frames: 0.375 s at 22050 Hz gives 8268, so 16 steps last just under 6
	// seconds.
	const size_t stepFrames = static_cast<size_t>(stepSeconds * sampleRate);
	std::vector<short> samples(static_cast<size_t>(steps) * stepFrames * 2);
	int bassNote = 0;
	for (int step = 0; step < steps; ++step)
	{
		// The melody draws on every step and the bass on every fourth, from one generator, so an
		// added or reordered draw changes the rest of the tune.
		const int note = kScale[random.Next() % 8];
		if (step % 4 == 0)
			bassNote = kScale[random.Next() % 4];
		const double melody = root * 2.0 * std::pow(2.0, note / 12.0);
		const double bass = root * std::pow(2.0, bassNote / 12.0) / 2.0;
		for (size_t i = 0; i < stepFrames; ++i)
		{
			const double t = static_cast<double>(i) / sampleRate;
			const double u = static_cast<double>(i) / stepFrames;
			const double envelope = std::fmin(1.0, t / 0.004) * (1.0 - u) * (1.0 - u);
			const double m = std::sin(2.0 * kPi * melody * t) * envelope;
			const double b = std::sin(2.0 * kPi * bass * t) * (1.0 - u);
			const size_t at = (static_cast<size_t>(step) * stepFrames + i) * 2;
			// Left leans to the melody and right to the bass. The weights add up to 0.6 on each
			// side, so the mix stays below the clamp.
			samples[at] = ToSample(0.35 * m + 0.25 * b);
			samples[at + 1] = ToSample(0.25 * m + 0.35 * b);
		}
	}
	return samples;
}

std::vector<std::string> ListSoundNames(const std::string& soundScript, const std::string& levelScript)
{
	std::vector<std::string> names;
	auto add = [&names](const std::string& name) {
		for (const std::string& known : names)
		{
			if (known == name)
				return;
		}
		names.push_back(name);
	};
	// The closing quote must follow the name directly, so a text with a dot or a further slash is
	// not listed.
	const std::regex listed("\"((SFX|MUSIC)/[A-Za-z0-9_]+)\"");
	for (std::sregex_iterator it(soundScript.begin(), soundScript.end(), listed), end; it != end; ++it)
		add((*it)[1]);
	// Level scripts give the bare track name, so "MUSIC/" is put in front to let it match a name
	// from the sound script.
	const std::regex levelMusic("bg_sound\\s*=\\s*\"([A-Za-z0-9_]+)\"");
	for (std::sregex_iterator it(levelScript.begin(), levelScript.end(), levelMusic), end; it != end; ++it)
		add("MUSIC/" + (*it)[1].str());
	return names;
}

bool WriteSounds(const std::string& samplesDir, const std::string& dataDir, std::string& error)
{
	std::string soundScript, levelScript;
	if (!ReadText(samplesDir + "/scripts/sound_config.lua", soundScript))
	{
		error = "cannot read scripts/sound_config.lua";
		return false;
	}
	// The result is not checked: without this script levelScript stays empty and only the names it
	// would add are absent.
	ReadText(samplesDir + "/scripts/level_config.lua", levelScript);

	const int rate = 22050;
	for (const std::string& name : ListSoundNames(soundScript, levelScript))
	{
		WavFormat format;
		format.sampleRate = rate;
		std::vector<short> samples;
		if (name.compare(0, 6, "MUSIC/") == 0)
		{
			// Must agree with the interleaved pairs SynthesizeMusic returns; as mono they would
			// play at half speed.
			format.channels = 2;
			samples = SynthesizeMusic(name, rate, 16, 0.375);
		}
		else if (name.compare(0, 6, "SFX/m_") == 0)
		{
			format.channels = 2;
			samples = SynthesizeMusic(name, rate, 8, 0.15);
		}
		else
			samples = SynthesizeEffect(name, rate);
		const std::string path = dataDir + "/sounds/" + name + ".wav";
		if (!WriteBytes(path, EncodeWav(samples, format)))
		{
			error = "cannot write " + path;
			return false;
		}
	}
	return true;
}

} // namespace bundle
