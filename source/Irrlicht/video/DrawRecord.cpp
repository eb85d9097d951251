#include "DrawRecord.h"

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

} // end namespace video
} // end namespace irr
