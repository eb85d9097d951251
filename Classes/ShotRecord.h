#pragma once

// The shot record: beside each screenshot frame_NNNNNN.png a text file frame_NNNNNN.txt of what
// that frame holds, one item a line, "LABEL WORDS key=value ...":
//
//   frame 000090
//   screen state=GSLevel level=scrapTown
//   camera x=123.50 y=456.00
//   actor 3 CDog id=12 x=1000.00 y=1852.00 active=1 hp=3 state=CDogHopping anim=2 frame=5
//   draw 0 tex=data/2d/dog.png src=0,0,32,32 dst=10,10,42,42 colour=ffffffff
//   sound 0 name=SFX/DOG_BITE volume=0.80
//   stop 0 name=SFX/SAW
//   music name=MUSIC/m_level1 volume=0.50 playing=1
//
// The game state and the level; the camera and every actor while a level runs; the frame's draw
// list as the game handed it to the driver, each item with its blend; each sound the game asked
// to start or to stop since the previous screenshot; the music. Nothing of the machine goes in (no time, address or folder of the run),
// so a fixed-step scripted run writes the same files every time.

#include "FrameDigest.h"

#include <string>
#include <vector>

namespace irr
{
namespace video
{
struct SDrawnItem;
}
} // namespace irr

class ShotRecord
{
public:
	//! Each frame of a run that saves screenshots or digests, from the first: the sounds are heard
	//! from the moment the sound manager is there.
	void Listen();
	//! A frame that is saved or digested begins: its draws are listed from here.
	void BeginFrame();
	//! Writes the record of the frame just drawn to path and starts the next sound list. False with
	//! the reason when the file cannot be written.
	bool Write(const std::string& path, long frame, std::string& error);
	//! The record's text for the frame just drawn (what Write writes), the sound list kept.
	static std::string Describe(long frame);
	static std::string Describe(const std::string& frame);
	//! The fields of one draw line (what follows "draw N ").
	static std::string DrawFields(const irr::video::SDrawnItem& item);

	//! Digests every frame into path (FrameDigest.h). With pinnedPath, the digests pinned for the
	//! run: at the first frame whose digest differs from its pin, the full records of that frame
	//! and of the one before are written beside path as digest_NAME.txt (a missing pinned file
	//! pins nothing). False with the reason when a file cannot be used.
	bool OpenDigests(const std::string& path, const std::string& pinnedPath, std::string& error);
	bool IsDigesting() const { return m_digests.IsOpen(); }
	//! The frame just drawn, before its screenshot is written. A left-out frame (one a wait for a
	//! server held) is no digest; the left-out frames of one wait, named alike, are one line.
	void DigestFrame(const std::string& name, bool leftOut);
	//! Ends the digests; false with the reason when the file could not be written in full.
	bool CloseDigests(std::string& error);

private:
	static std::string SceneLines();
	static std::string DrawLines();
	//! The sounds started and stopped from those places of the lists on, and the music.
	static std::string SoundLines(size_t startedFrom, size_t stoppedFrom);
	bool WriteText(const std::string& path, const std::string& text, std::string& error) const;

	FrameDigestWriter m_digests;
	std::string m_digestPath;
	std::string m_digestFolder;
	std::vector<FrameDigest> m_pinned;
	bool m_comparing = false; // pins were read and no frame has differed yet
	size_t m_nextPin = 0;
	std::string m_lastName;   // the frame digested last
	std::string m_lastRecord; // its full record, while comparing
	size_t m_startedFrom = 0; // the sounds of the frame being digested begin here in the lists
	size_t m_stoppedFrom = 0;
	std::string m_failure; // the first record of a differing frame that could not be written
};
