// What the draw record leaves out: a scope's draws give way to one item that names them, and the
// record goes on after it; a pass drawn in memory's order is recorded in an order of its own.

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

// A pass whose order follows memory is recorded in an order of the items' own; what comes before
// and after it keeps the order drawn.
TEST(DrawRecord, AnUnorderedPassIsRecordedInAFixedOrder)
{
	irr::video::clearDrawRecord();
	irr::video::setDrawRecording(true);
	irr::video::recordDrawnItem(Quad("z-first"));
	{
		const irr::video::DrawRecordUnordered unordered;
		irr::video::SDrawnItem right = Quad("card"), left = Quad("card");
		right.Screen[0] = 300;
		left.Screen[0] = 100;
		irr::video::recordDrawnItem(Quad("lava"));
		irr::video::recordDrawnItem(right);
		irr::video::recordDrawnItem(left);
	}
	irr::video::recordDrawnItem(Quad("a-last"));
	const std::vector<irr::video::SDrawnItem>& items = irr::video::getDrawRecord();
	EXPECT_EQ(Recorded(), (std::vector<std::string>{"4:z-first", "4:card", "4:card", "4:lava", "4:a-last"}));
	ASSERT_EQ(items.size(), 5u);
	EXPECT_EQ(items[1].Screen[0], 100.0f);
	EXPECT_EQ(items[2].Screen[0], 300.0f);
	irr::video::setDrawRecording(false);
	irr::video::clearDrawRecord();
}

} // namespace
