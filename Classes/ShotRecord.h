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
//   music name=MUSIC/m_level1 volume=0.50 playing=1
//
// The game state and the level; the camera and every actor while a level runs; the frame's draw
// list as the game handed it to the driver; each sound the game asked for since the previous
// screenshot; the music. Nothing of the machine goes in (no time, address or folder of the run),
// so a fixed-step scripted run writes the same files every time.

#include <string>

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
	//! Each frame of a run that saves screenshots, from the first: the sounds are heard from the
	//! moment the sound manager is there.
	void Listen();
	//! A frame that is saved begins: its draws are listed from here.
	void BeginFrame();
	//! Writes the record of the frame just drawn to path and starts the next sound list. False with
	//! the reason when the file cannot be written.
	bool Write(const std::string& path, long frame, std::string& error);
	//! The record's text for the frame just drawn (what Write writes), the sound list kept.
	static std::string Describe(long frame);
	//! The fields of one draw line (what follows "draw N ").
	static std::string DrawFields(const irr::video::SDrawnItem& item);
};
