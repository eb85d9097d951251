// What the draw record leaves out: a scope's draws give way to one item that names them, and the
// record goes on after it.

#include <gtest/gtest.h>

#include "DrawRecord.h"

#include <string>
#include <vector>

namespace
{

irr::video::SDrawnItem Quad(const char* texture)
{
	irr::video::SDrawnItem item;
	item.Corners = 4;
	item.Texture = texture;
	return item;
}

std::vector<std::string> Recorded()
{
	std::vector<std::string> names;
	for (const irr::video::SDrawnItem& item : irr::video::getDrawRecord())
		names.push_back(std::to_string(item.Corners) + ":" + item.Texture);
	return names;
}

TEST(DrawRecord, ALeftOutScopeIsOneItemNamingIt)
{
	irr::video::clearDrawRecord();
	irr::video::setDrawRecording(true);
	irr::video::recordDrawnItem(Quad("before"));
	{
		const irr::video::DrawRecordLeftOut leftOut("folder-path");
		irr::video::recordDrawnItem(Quad("glyph"));
		{
			const irr::video::DrawRecordLeftOut inner("nested");
			irr::video::recordDrawnItem(Quad("glyph"));
		}
		irr::video::recordDrawnItem(Quad("glyph"));
	}
	irr::video::recordDrawnItem(Quad("after"));
	EXPECT_EQ(Recorded(), (std::vector<std::string>{"4:before", "0:folder-path", "4:after"}));

	// With the record off, a scope adds nothing either.
	irr::video::setDrawRecording(false);
	irr::video::clearDrawRecord();
	{
		const irr::video::DrawRecordLeftOut leftOut("folder-path");
	}
	irr::video::setDrawRecording(true);
	irr::video::recordDrawnItem(Quad("after"));
	EXPECT_EQ(Recorded(), (std::vector<std::string>{"4:after"}));
	irr::video::setDrawRecording(false);
	irr::video::clearDrawRecord();
}

} // namespace
