#pragma once

// The frame digests: one short line for each frame a run plays, beside the full shot records of
// its screenshot frames. A line names the frame and gives three checksums of what the frame's shot
// record would hold (ShotRecord.h): a= the screen, the camera and every actor, d= the draw list,
// s= the sounds started and stopped in that frame and the music:
//
//   000290 a=1f3a9c02 d=77b0e415 s=5d0c9e31
//   000291 a=0c11f2aa d=9e0b71c3                 a digest left out is the one of the line before
//   000292-000340 d=5a0e2c11                     frames alike in all three, one line
//   000412+3 a=...                               the 3rd frame a script's wait held at 412
//   000518+ ~                                    the frames a wait for a server held: left out
//
// A frame is named as its screenshot would be: the script's frame, with "+N" for the N-th frame
// after it that a wait held the script at the same frame. Plain C++ (no game code), so that the
// tests that compare a run's digests with the pinned ones read them as the game writes them.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct FrameDigest
{
	std::string name; // "000290", "000412+3", "000518+"
	std::string actors, draws, sounds; // eight hex digits each; all three "~" for a left-out frame

	bool LeftOut() const { return actors == "~"; }
	//! The same frame with the same digests; a left-out frame agrees with any of its name.
	bool Agrees(const FrameDigest& other) const;
	//! Which of the three differ, in words ("the draw list", "the actors and camera and the
	//! sounds"); "" when none does.
	std::string Differences(const FrameDigest& other) const;
};

//! The checksum of a text as the digests write it: eight hex digits (FNV-1a, 32 bits).
std::string DigestOf(const std::string& text);

//! The name of a frame: the script's frame to six digits, "+held" after it when held > 0.
std::string FrameName(long frame, long held);

//! The digest lines of a file's text, runs of alike frames written out one a frame and the digests
//! a line leaves out taken from the line before. False with the line's number and the reason for
//! a line that is no digest line.
bool ParseFrameDigests(const std::string& text, std::vector<FrameDigest>& frames, std::string& error);

//! Writes digest lines to a file, a run of frames alike in all three digests as one line, each
//! digest only where it differs from the line before.
class FrameDigestWriter
{
public:
	~FrameDigestWriter();
	bool Open(const std::string& path);
	bool IsOpen() const { return m_file != nullptr; }
	void Add(const FrameDigest& frame);
	//! Writes the last run out; false when the file could not be written in full.
	bool Close();

private:
	void Flush();
	std::FILE* m_file = nullptr;
	bool m_failed = false;
	bool m_pending = false;
	FrameDigest m_first;   // the run's first frame
	std::string m_last;    // the run's last frame's name
	FrameDigest m_written; // the digests of the last line written
};
