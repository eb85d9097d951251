#include "DrawRecord.h"

namespace irr
{
namespace video
{

namespace
{
bool s_recording = false;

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
	if (s_recording)
		items().push_back(item);
}

} // end namespace video
} // end namespace irr
