/*
 * Keeps a list of drawn items while recording is on, for callers to read back. Items enter through
 * recordDrawnItem, which ignores them while recording is off or a DrawRecordLeftOut scope lives.
 * DrawRecordUnordered sorts the items added during its scope, so draws whose order does not matter
 * give a repeatable record. The list and the switches are shared by the whole program.
 */
#include "DrawRecord.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstddef>

namespace irr
{
namespace video
{

namespace
{
bool s_recording = false;
int s_leftOut = 0; // DrawRecordLeftOut's living scopes

std::vector<SDrawnItem>& items()
{
	static std::vector<SDrawnItem> list;
	return list;
}

std::string factorName(u32 factor)
{
	switch (factor)
	{
	case GL_ZERO: return "zero";
	case GL_ONE: return "one";
	case GL_SRC_COLOR: return "src-colour";
	case GL_ONE_MINUS_SRC_COLOR: return "1-src-colour";
	case GL_SRC_ALPHA: return "src-alpha";
	case GL_ONE_MINUS_SRC_ALPHA: return "1-src-alpha";
	case GL_DST_ALPHA: return "dst-alpha";
	case GL_ONE_MINUS_DST_ALPHA: return "1-dst-alpha";
	case GL_DST_COLOR: return "dst-colour";
	case GL_ONE_MINUS_DST_COLOR: return "1-dst-colour";
	case GL_SRC_ALPHA_SATURATE: return "src-alpha-saturate";
	default: return std::to_string(factor);
	}
}
} // namespace

std::string blendName(bool blending, u32 glSource, u32 glDestination, bool alphaTest)
{
	// The alpha test shows in the name only when blending is off.
	if (!blending)
		return alphaTest ? "alpha-test" : "none";
	if (glSource == GL_SRC_ALPHA && glDestination == GL_ONE_MINUS_SRC_ALPHA)
		return "alpha";
	if (glSource == GL_SRC_ALPHA && glDestination == GL_ONE)
		return "add";
	// Other pairs are spelled out: GL_DST_COLOR with GL_ZERO gives "dst-colour/zero".
	return factorName(glSource) + "/" + factorName(glDestination);
}

std::string currentGLBlend()
{
	// These are GL's initial blend factors. The queries need a current GL context.
	GLint source = GL_ONE, destination = GL_ZERO;
	glGetIntegerv(GL_BLEND_SRC, &source);
	glGetIntegerv(GL_BLEND_DST, &destination);
	return blendName(glIsEnabled(GL_BLEND) == GL_TRUE, static_cast<u32>(source), static_cast<u32>(destination),
		glIsEnabled(GL_ALPHA_TEST) == GL_TRUE);
}

void setDrawRecording(bool on)
{
	s_recording = on;
}

bool isDrawRecording()
{
	return s_recording;
}

void clearDrawRecord()
{
	items().clear();
}

const std::vector<SDrawnItem>& getDrawRecord()
{
	return items();
}

void recordDrawnItem(const SDrawnItem& item)
{
	if (s_recording && s_leftOut == 0)
		items().push_back(item);
}

DrawRecordLeftOut::DrawRecordLeftOut(const char* what)
{
	// The marker must be recorded before the count rises, or it would be left out itself. A nested
	// scope adds no marker, and counting instead of a flag keeps recording shut until the
	// outermost scope ends.
	SDrawnItem item;
	item.Texture = what;
	recordDrawnItem(item);
	++s_leftOut;
}

DrawRecordLeftOut::~DrawRecordLeftOut()
{
	--s_leftOut;
}

DrawRecordUnordered::DrawRecordUnordered() : m_from(items().size()) {}

DrawRecordUnordered::~DrawRecordUnordered()
{
	std::vector<SDrawnItem>& list = items();
	// Nothing was added, or the list was cleared during the scope and has not grown past the old
	// length.
	if (m_from >= list.size())
		return;
	// Being stable, the sort leaves items that agree in all the compared fields in the order they
	// were drawn.
	std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(m_from), list.end(), [](const SDrawnItem& a, const SDrawnItem& b) {
		if (a.Texture != b.Texture)
			return a.Texture < b.Texture;
		if (a.Corners != b.Corners)
			return a.Corners < b.Corners;
		if (!std::equal(a.Screen, a.Screen + 8, b.Screen))
			return std::lexicographical_compare(a.Screen, a.Screen + 8, b.Screen, b.Screen + 8);
		if (!std::equal(a.Source, a.Source + 8, b.Source))
			return std::lexicographical_compare(a.Source, a.Source + 8, b.Source, b.Source + 8);
		return std::lexicographical_compare(a.Colours, a.Colours + 4, b.Colours, b.Colours + 4);
	});
}

} // end namespace video
} // end namespace irr
