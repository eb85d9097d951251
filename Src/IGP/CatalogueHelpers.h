// Small helpers shared by the catalogue and its views: the easing curves behind every animation,
// the triangle tests of the cover hit test, a general e-mail syntax check and the
// catalogue's diagnostic trace.
#pragma once

#include <string>

namespace igp
{

//! Straight line from a to b over [0, d]; t is limited to [0, d].
float lineal(float t, float d, float a, float b);
//! Easing-out curve from a to b over [0, d]: a + (b - a)(2dt - t^2)/d^2; t below 0 counts as 0,
//! from d on the result is b.
float parabolic(float t, float d, float a, float b);
//! A third of the way from v to target, limited to [-100, 100]; 100 for a value that is not a
//! number. Subtracting it each frame eases v towards target.
float blendDif(float v, float target);
//! Area of the triangle (x1, y1), (x2, y2), (x3, y3).
float Triangle_Area(float x1, float y1, float x2, float y2, float x3, float y3);
//! Whether (px, py) lies in the triangle: the three partial areas exceed the whole by less than
//! 0.1, so a point on an edge counts as inside.
bool pointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
//! Syntax check of an e-mail address: local part (plain or quoted runs), "@", a domain with at
//! least one dot. A null text is invalid.
bool spc_email_isvalid(const char* address);

//! Trace categories: 1 updater and downloads, 2 textures, 4 link grabber, 8 loading steps,
//! 16 game records and links, 32 configuration reading, 64 record release, 128 link grabber
//! release, 256 activation notices.
enum TraceCategory
{
	TraceDownload = 1,
	TraceTexture = 2,
	TraceLinkGrabber = 4,
	TraceLoading = 8,
	TraceRecords = 16,
	TraceConfig = 32,
	TraceRelease = 64,
	TraceGrabberRelease = 128,
	TraceActivation = 256,
};
//! The categories that print: everything but textures, link grabber and loading steps.
const int TraceEnabled = 497;

//! Prints "[Debug n]" (category = 2^(n-1)) and the formatted message to standard output when
//! the category is enabled; nothing otherwise.
void trace(int category, const char* format, ...) __attribute__((format(printf, 2, 3)));
//! Writes the formatted message to the system log (standard error).
void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
//! Free memory in bytes: free pages times the page size (0 when the host does not say).
long long FreeMemoryBytes();
//! The text trace would print for the message, empty for a silent category (what trace writes).
std::string TraceLine(int category, const std::string& message);

} // namespace igp
