#pragma once

// The draw record: while it is switched on, every quad, triangle and line handed to the video
// driver (and to the online client's and the catalogue's own GL drawing) is appended to one list,
// in drawing order, with its texture's name, its texel and screen corners and its colours. The
// shell switches it on for the frames it saves as screenshots, clears it when such a frame begins
// and reads it once the frame is drawn. Main thread only.

#include <irrlicht/irrTypes.h>

#include <string>
#include <vector>

namespace irr
{
namespace video
{

//! One drawn item.
struct SDrawnItem
{
	//! 4 for a quad, 3 for a triangle, 2 for a line.
	u32 Corners = 0;
	//! The texture's name; empty for an untextured item.
	std::string Texture;
	//! Texel coordinates of the corners (x, y pairs), in the texture's own pixels.
	f32 Source[8] = {};
	//! Screen points of the corners (x, y pairs): the landscape screen the player sees, y down.
	f32 Screen[8] = {};
	//! Colours of the corners, 0xAARRGGBB.
	u32 Colours[4] = {};
	//! How the item is laid over what is drawn already (blendName).
	std::string Blend = "none";
};

//! A word for a blend: "none" without blending, "alpha" (source alpha over one minus it), "add"
//! (source alpha onto what is there), any other pair of GL blend factors as "SOURCE/DESTINATION"
//! ("one/1-src-alpha"); "alpha-test" for an unblended item whose pixels below an alpha are dropped.
std::string blendName(bool blending, u32 glSource, u32 glDestination, bool alphaTest = false);
//! The blend of the current GL context's state, for code that draws with its own GL calls.
std::string currentGLBlend();

//! Switches the record on or off; the list is kept either way.
void setDrawRecording(bool on);
bool isDrawRecording();
//! Empties the list.
void clearDrawRecord();
//! The items recorded since the last clear, in drawing order.
const std::vector<SDrawnItem>& getDrawRecord();
//! Appends one item while the record is on; nothing otherwise.
void recordDrawnItem(const SDrawnItem& item);

//! While one lives, nothing drawn is recorded, and a single item in its place (no corners, its
//! texture name the word given) says what was left out: for what is drawn differently from machine
//! to machine, such as a folder's path or a picture whose fade follows when a server answered.
class DrawRecordLeftOut
{
public:
	explicit DrawRecordLeftOut(const char* what);
	~DrawRecordLeftOut();
	DrawRecordLeftOut(const DrawRecordLeftOut&) = delete;
	DrawRecordLeftOut& operator=(const DrawRecordLeftOut&) = delete;
};

//! While one lives, the items recorded keep no order of their own: when it ends they are put in a
//! fixed one (by texture, corners, points and colours). For a pass whose drawing order follows
//! where things lie in memory, such as the scene's solid nodes, whose order changes no pixel.
class DrawRecordUnordered
{
public:
	DrawRecordUnordered();
	~DrawRecordUnordered();
	DrawRecordUnordered(const DrawRecordUnordered&) = delete;
	DrawRecordUnordered& operator=(const DrawRecordUnordered&) = delete;

private:
	size_t m_from;
};

} // end namespace video
} // end namespace irr
