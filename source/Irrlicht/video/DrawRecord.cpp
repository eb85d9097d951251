#include "DrawRecord.h"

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
} // namespace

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
	if (m_from >= list.size())
		return;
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
