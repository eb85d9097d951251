#pragma once

// WAV files and the synthesised sounds of the bundle: every effect and music track is made from
// its name alone, so each sounds different and two runs write the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

//! How EncodeWav stores samples.
struct WavFormat
{
	int sampleRate = 22050;
	int channels = 1;
	int bits = 16;          // 8 (unsigned) or 16 (signed)
	bool bigEndian = false; // "RIFX": 16-bit samples stored big-endian
};

//! A whole WAV file of interleaved 16-bit samples, stored as `format` says (8-bit keeps the top
//! byte of each sample).
std::vector<unsigned char> EncodeWav(const std::vector<short>& samples, const WavFormat& format);

//! Writes bytes to a file, creating its folders; false on failure.
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

//! A short mono effect (0.12 to 0.5 seconds) whose tone, noise and envelope follow from the name.
std::vector<short> SynthesizeEffect(const std::string& name, int sampleRate);

//! A stereo tune of `steps` notes of `stepSeconds` each, drawn from the name, that loops without a
//! click: every note fades to silence by the end of its step.
std::vector<short> SynthesizeMusic(const std::string& name, int sampleRate, int steps, double stepSeconds);

//! Every sound name a sound script lists as a text ("SFX/..." and "MUSIC/..."), and "MUSIC/" plus
//! every bg_sound of a level script, each once, in the order found.
std::vector<std::string> ListSoundNames(const std::string& soundScript, const std::string& levelScript);

//! Writes dataDir/sounds/<name>.wav for every sound the scripts in samplesDir/scripts name: music
//! ("MUSIC/...") as 6-second stereo loops, jingles ("SFX/m_...") as short stereo tunes, the rest
//! as mono effects. False with a message in `error` on the first problem.
bool WriteSounds(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
