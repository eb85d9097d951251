// The shared sprites of the bundle ("BG1", "menu", "flag", "textbox", "evaluate" in tsl_res.pak)
// hold every frame the screens paint, each with modules that lie in the sprite's picture and
// show pixels: a frame the bundle lacks draws nothing in the game.

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CommunityTestUtil.h"
#include "TSLiveResFile.h"
#include "TSLiveStream.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tslive;

namespace
{

std::vector<char> ReadRecord(CTSLiveResFile& pack, const std::string& name)
{
	const CTSLiveResFile::Entry* entry = pack.FindRecord(name.c_str());
	const int size = entry ? pack.GetRecordSize(entry) : 0;
	std::vector<char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
	if (size > 0)
		pack.ReadRecord(entry, bytes.data(), static_cast<unsigned>(size));
	return bytes;
}

struct LoadedSprite
{
	CTSLiveASprite sprite;
	std::vector<unsigned char> rgba;
	int width = 0, height = 0;

	// The count of opaque pixels of module m.
	int OpaquePixels(int m) const
	{
		return OpaqueIn(sprite.GetModuleX(m), sprite.GetModuleY(m), sprite.GetModuleWidth(m), sprite.GetModuleHeight(m));
	}
	// The count of opaque pixels of the picture's w x h rectangle at (x, y).
	int OpaqueIn(int x0, int y0, int w, int h) const
	{
		int count = 0;
		for (int y = y0; y < y0 + h; ++y)
			for (int x = x0; x < x0 + w; ++x)
				count += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0;
		return count;
	}
};

// The pictures are read with their rows turned top row first, as the modules address them.
void Load(CTSLiveResFile& pack, const std::string& name, LoadedSprite& out)
{
	const std::vector<char> sprite = ReadRecord(pack, name + ".bsprite");
	ASSERT_FALSE(sprite.empty()) << name;
	ASSERT_TRUE(out.sprite.Load(sprite.data(), static_cast<int>(sprite.size()), 0)) << name;
	const std::vector<char> gtx = ReadRecord(pack, name + ".gtx");
	CTSLiveMemoryStream stream(reinterpret_cast<const unsigned char*>(gtx.data()), static_cast<int>(gtx.size()));
	GtxPicture picture;
	ASSERT_TRUE(ReadGtx(stream, true, picture)) << name;
	out.width = picture.width;
	out.height = picture.height;
	out.rgba = ExpandPalettedGtx(picture);
}

// The bundle's shared sprite of that name.
void LoadBundled(const std::string& name, LoadedSprite& out)
{
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_res.pak").c_str()));
	Load(pack, name, out);
}

struct Painted
{
	const char* screen;
	int sprite; // 0 BG1, 1 menu, 2 flag, 3 textbox, 4 evaluate
	std::vector<int> frames;
};

std::vector<int> Range(int first, int last)
{
	std::vector<int> r;
	for (int f = first; f <= last; ++f)
		r.push_back(f);
	return r;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

} // namespace

TEST(CommunitySpriteFrames, EveryFrameTheScreensPaintHasPixels)
{
	const char* const names[5] = {"BG1", "menu", "flag", "textbox", "evaluate"};
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_res.pak").c_str()));
	LoadedSprite sprites[5];
	for (int s = 0; s < 5; ++s)
	{
		Load(pack, names[s], sprites[s]);
		if (HasFatalFailure())
			return;
	}

	// Frames with one picture per language column span five frames from their base.
	const std::vector<Painted> painted = {
		{"every screen (back / next, loading, avatar, box buttons)", 1,
			Join({15, 16, 149, 150, 113, 136, 60, 61, 161, 162}, Join(Range(137, 148), Range(114, 118)))},
		{"every screen (avatar loading, message box)", 3, Join(Range(3, 10), {13})},
		{"hub", 1,
			Join(Join(Join(Range(79, 83), Range(85, 89)), Join(Range(91, 95), Range(260, 265))),
				Join({0, 74, 76, 78, 133, 174, 175, 176, 196, 197, 218}, Join(Range(199, 202), Range(204, 207))))},
		{"hub", 3, {12}},
		{"hub", 4, {0, 1}},
		{"login", 0, {0}},
		{"login", 1,
			Join({0, 8, 12, 13, 14, 63, 68, 127, 128, 129, 130, 131, 132, 134, 178, 179, 180, 181, 183, 184, 185, 186, 194,
					 195, 230, 239, 250},
				Range(240, 249))},
		{"chat", 0, {1, 2}},
		{"chat", 1, {62, 163, 235, 236, 237, 238}},
		{"chat", 3,
			Join(Join({12, 23, 41, 50, 52, 60, 61, 63, 73, 74, 75, 76}, Range(24, 39)), Join(Range(42, 49), Range(64, 71)))},
		{"messages", 1,
			Join(Join({1, 2, 3, 4, 5, 9, 69, 151, 153, 154, 155, 157, 158, 159, 160, 183, 198, 221, 222, 231, 232},
					 Join(Range(18, 22), Range(24, 28))),
				Join(Join(Range(42, 46), Range(48, 52)), Join(Range(54, 58), Join(Join(Range(101, 105), Range(107, 111)), Range(224, 228)))))},
		{"messages", 3, {1, 2}},
		{"profile", 1, {14, 120, 124, 125, 130, 131, 132, 180, 182, 192, 194, 208, 209, 230, 253, 254}},
		{"profile", 2, Range(0, 83)},
		{"profile", 3, {14}},
		{"profile avatars", 1, Range(255, 259)},
		{"friends", 1,
			{0, 1, 4, 5, 17, 64, 65, 66, 67, 71, 72, 73, 74, 76, 98, 99, 133, 152, 164, 165, 166, 167, 168, 183, 211, 217,
				233, 234}},
		{"friends", 3, {12}},
		{"trophies", 1, {7, 68, 133, 183, 223}},
		{"trophies", 3, Range(15, 22)},
		{"compare", 1, Join(Range(210, 216), {133, 183})},
		{"compare", 3, Range(15, 22)},
	};
	for (const Painted& p : painted)
	{
		const LoadedSprite& s = sprites[p.sprite];
		for (int f : p.frames)
		{
			SCOPED_TRACE(std::string(p.screen) + ": " + names[p.sprite] + " frame " + std::to_string(f));
			ASSERT_LT(f, s.sprite.GetFrameCount());
			ASSERT_GT(s.sprite.GetFrameModuleCount(f), 0);
			int opaque = 0;
			for (int i = 0; i < s.sprite.GetFrameModuleCount(f); ++i)
			{
				const int m = s.sprite.GetFrameModuleIndex(f, i);
				ASSERT_GT(s.sprite.GetModuleWidth(m), 0);
				ASSERT_GT(s.sprite.GetModuleHeight(m), 0);
				ASSERT_LE(s.sprite.GetModuleX(m) + s.sprite.GetModuleWidth(m), s.width);
				ASSERT_LE(s.sprite.GetModuleY(m) + s.sprite.GetModuleHeight(m), s.height);
				opaque += s.OpaquePixels(m);
			}
			EXPECT_GT(opaque, 0);
		}
	}
}

// The animations the screens paint: every frame of them draws pixels, wherever the picture ends.
// The profile pages' arrows at rest (menu 0 and 1, six frames), the vote marks at rest (evaluate 0
// and 1, five frames) and held (2 and 3, four frames).
TEST(CommunitySpriteFrames, EveryAnimationTheScreensPaintHasItsFramesWithPixels)
{
	const struct
	{
		const char* sprite;
		int anim, frames;
	} painted[] = {{"menu", 0, 6}, {"menu", 1, 6}, {"evaluate", 0, 5}, {"evaluate", 1, 5}, {"evaluate", 2, 4},
		{"evaluate", 3, 4}};
	for (const auto& p : painted)
	{
		LoadedSprite s;
		LoadBundled(p.sprite, s);
		if (HasFatalFailure())
			return;
		for (int f = 0; f < p.frames; ++f)
		{
			SCOPED_TRACE(std::string(p.sprite) + " animation " + std::to_string(p.anim) + " frame " + std::to_string(f));
			communitytest::NullGraphics g;
			s.sprite.PaintAFrame(&g, p.anim, f, 0, 0, 0, 0, 0);
			ASSERT_FALSE(g.drawn.empty());
			int opaque = 0;
			for (const communitytest::NullGraphics::Drawn& d : g.drawn)
			{
				ASSERT_LE(d.srcX + d.w, s.width);
				ASSERT_LE(d.srcY + d.h, s.height);
				opaque += s.OpaqueIn(d.srcX, d.srcY, d.w, d.h);
			}
			EXPECT_GT(opaque, 0);
		}
	}
}

// The profile pages' arrows, held (menu frames 253 and 254) and at rest (every frame of menu
// animations 0 and 1), lie inside the touch areas that turn the page, (53, 150, 39, 60) on the left
// and (389, 150, 39, 60) on the right: as the country page draws them, 5 pixels outwards, and as
// the avatar page draws them, where they stand.
TEST(CommunitySpriteFrames, TheProfilePagesArrowsLieOnTheirTouchAreas)
{
	LoadedSprite menu;
	LoadBundled("menu", menu);
	if (HasFatalFailure())
		return;
	for (int side = 0; side < 2; ++side)
	{
		const int left = side == 0 ? 53 : 389, top = 150, right = left + 39, bottom = top + 60;
		for (int outwards : {5, 0})
		{
			const int dx = side == 0 ? -outwards : outwards;
			// The held arrow, then the six frames at rest.
			for (int f = -1; f < 6; ++f)
			{
				SCOPED_TRACE((side == 0 ? "left" : "right") + std::string(" arrow ") +
					(f < 0 ? "held" : "at rest, frame " + std::to_string(f)) + ", drawn at x " + std::to_string(dx));
				communitytest::NullGraphics g;
				if (f < 0)
					menu.sprite.PaintFrame(&g, 253 + side, dx, 0, 0);
				else
					menu.sprite.PaintAFrame(&g, side, f, dx, 0, 0, 0, 0);
				ASSERT_FALSE(g.drawn.empty());
				for (const communitytest::NullGraphics::Drawn& d : g.drawn)
				{
					EXPECT_GE(d.x, left);
					EXPECT_GE(d.y, top);
					EXPECT_LE(d.x + d.w, right);
					EXPECT_LE(d.y + d.h, bottom);
				}
			}
		}
	}
}

TEST(CommunitySpriteFrames, CountryFlagsDifferFromEachOther)
{
	// The profile's country page shows all 83 flags at once: no two may look the same.
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_res.pak").c_str()));
	LoadedSprite flags;
	Load(pack, "flag", flags);
	if (HasFatalFailure())
		return;
	ASSERT_EQ(flags.sprite.GetFrameCount(), 84);
	std::vector<std::vector<unsigned char>> seen;
	for (int f = 0; f < 84; ++f)
	{
		const int m = flags.sprite.GetFrameModuleIndex(f, 0);
		std::vector<unsigned char> pixels;
		for (int y = 0; y < flags.sprite.GetModuleHeight(m); ++y)
		{
			const auto row = flags.rgba.begin() +
				static_cast<std::ptrdiff_t>(((flags.sprite.GetModuleY(m) + y) * flags.width + flags.sprite.GetModuleX(m)) * 4);
			pixels.insert(pixels.end(), row, row + flags.sprite.GetModuleWidth(m) * 4);
		}
		for (std::size_t k = 0; k < seen.size(); ++k)
			EXPECT_NE(seen[k], pixels) << "flags " << k << " and " << f;
		seen.push_back(pixels);
	}
}

// The hub's messages and friends entries: each icon, in every look the hub draws (still, the
// press steps, the new-mail blink, at their drawing offsets), lies inside its entry's touch
// rectangle and ends before x 345, where the entry's count ("Mail 3", "Friends 12") starts, so
// no word of the count in any language is drawn under the icon.
TEST(CommunitySpriteFrames, TheHubsEntryIconsStandLeftOfTheirCounts)
{
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_res.pak").c_str()));
	LoadedSprite menu;
	Load(pack, "menu", menu);
	if (HasFatalFailure())
		return;
	constexpr int kCountsStart = 345;
	const struct
	{
		int frame, dy;
		int x, y, w, h; // the entry's touch rectangle
	} looks[] = {
		{199, -10, 286, 84, 134, 39}, {200, -10, 286, 84, 134, 39}, {201, -10, 286, 84, 134, 39},
		{202, -10, 286, 84, 134, 39}, {218, -7, 286, 84, 134, 39}, {204, -10, 286, 45, 134, 39},
		{205, -10, 286, 45, 134, 39}, {206, -10, 286, 45, 134, 39}, {207, -10, 286, 45, 134, 39},
	};
	for (const auto& l : looks)
	{
		SCOPED_TRACE("menu frame " + std::to_string(l.frame));
		ASSERT_GT(menu.sprite.GetFrameModuleCount(l.frame), 0);
		for (int i = 0; i < menu.sprite.GetFrameModuleCount(l.frame); ++i)
		{
			const int x = menu.sprite.GetFrameModuleX(l.frame, i);
			const int y = menu.sprite.GetFrameModuleY(l.frame, i) + l.dy;
			const int w = menu.sprite.GetFrameModuleWidth(l.frame, i);
			const int h = menu.sprite.GetFrameModuleHeight(l.frame, i);
			EXPECT_LE(x + w, kCountsStart);
			EXPECT_GE(x, l.x);
			EXPECT_GE(y, l.y);
			EXPECT_LE(y + h, l.y + l.h);
		}
	}
}
