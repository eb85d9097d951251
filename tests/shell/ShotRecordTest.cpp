// The draw lines of a shot record: an upright quad by its rectangle and the texels of its top left
// and bottom right corners, anything else by its corners as drawn; values to a tenth; the blend
// last.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DrawRecord.h"
#include "GameGlobals.h"
#include "ShotRecord.h"

namespace
{

irr::video::SDrawnItem Item(const std::string& texture, std::vector<float> screen, std::vector<float> source,
	std::vector<unsigned> colours, const char* blend = "alpha")
{
	irr::video::SDrawnItem item;
	item.Blend = blend;
	item.Corners = static_cast<unsigned>(colours.size());
	item.Texture = texture;
	for (size_t i = 0; i < screen.size(); ++i)
		item.Screen[i] = screen[i];
	for (size_t i = 0; i < source.size(); ++i)
		item.Source[i] = source[i];
	for (size_t i = 0; i < colours.size(); ++i)
		item.Colours[i] = colours[i];
	return item;
}

} // namespace

TEST(ShotRecord, DrawLinesNameTheQuadTheGameDrew)
{
	char kept[sizeof(appPath)];
	std::memcpy(kept, appPath, sizeof(appPath));
	std::strcpy(appPath, "/tmp/run-4711/app/");
	const std::string dog = std::string(appPath) + "data/2d/dog.png";
	const unsigned white = 0xffffffffu, ink = 0xff112233u;
	// Corners come in the order drawn, whichever it is.
	const struct
	{
		const char* what;
		irr::video::SDrawnItem item;
		std::string line;
	} cases[] = {
		{"upright", Item(dog, {42, 26, 42, 10, 10, 26, 10, 10}, {32, 16, 32, 0, 0, 16, 0, 0}, {ink, ink, ink, ink}),
			"tex=data/2d/dog.png src=0,0,32,16 dst=10,10,42,26 colour=ff112233 blend=alpha"},
		{"mirrored", Item(dog, {42, 26, 42, 10, 10, 26, 10, 10}, {0, 16, 0, 0, 32, 16, 32, 0}, {white, white, white, white}),
			"tex=data/2d/dog.png src=32,0,0,16 dst=10,10,42,26 colour=ffffffff blend=alpha"},
		{"turned, added", Item(dog, {0, 10, 10, 0, 20, 10, 10, 20}, {0, 0, 8, 0, 8, 8, 0, 8}, {white, white, white, white}, "add"),
			"tex=data/2d/dog.png src=0,0,8,0,8,8,0,8 dst=0,10,10,0,20,10,10,20 colour=ffffffff blend=add"},
		{"untextured, shaded, in tenths", Item("", {12.26f, -0.04f, 12.26f, 5.5f, 0, -0.04f, 0, 5.5f}, {},
			{ink, white, ink, white}, "none"), "tex=- dst=0,0,12.3,5.5 colour=ff112233,ffffffff,ff112233,ffffffff blend=none"},
		{"a triangle", Item("dust pic", {0, 0, 10, 0, 0, 10}, {0, 0, 1, 0, 0, 1}, {white, white, white}),
			"shape=triangle tex=dust_pic src=0,0,1,0,0,1 dst=0,0,10,0,0,10 colour=ffffffff blend=alpha"},
		{"a line", Item("", {1, 2, 3, 4}, {}, {ink, ink}), "shape=line tex=- dst=1,2,3,4 colour=ff112233 blend=alpha"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ShotRecord::DrawFields(c.item), c.line) << c.what;
	std::memcpy(appPath, kept, sizeof(appPath));
}
