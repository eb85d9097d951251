// The level background file: what the reader takes from a file the writer made (the bundle's
// sample included), the file that ends after its bounds, and the checks that refuse broken or
// hostile files (every early end, bad counts and indexes, texture names outside the application
// folder, block sizes that would divide by zero, blocks too busy for 16-bit indices).

#include "BackgroundTestUtil.h"

#include "BCLevelBackgroundFile.h"
#include "DeviceFixture.h"
#include "Game.h"
#include "LevelBackgroundAssets.h"
#include "LuaScript.h"
#include "Stream.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace irr;
using namespace bgtest;

namespace
{

bool ReadBytes(BCLevelBackgroundFile& file, const Bytes& bytes)
{
	return file.Read(bytes.data(), static_cast<u32>(bytes.size()));
}

// Everything the writer put in is read back: names, layers with their vertices (the z dropped),
// values and groups by their low byte, bounds, grid and block lists.
void ExpectMatches(const BCLevelBackgroundFile& file, const bundle::LevelBackgroundDef& def)
{
	// An ASSERT in this helper ends the helper and not the calling test. The sizes are asserted
	// before the loops so that no index runs past a shorter list.
	EXPECT_EQ(file.m_header, def.header);
	ASSERT_EQ(file.m_textureNames.size(), def.textures.size());
	for (size_t i = 0; i < def.textures.size(); ++i)
		EXPECT_STREQ(file.m_textureNames[i].c_str(), def.textures[i].c_str());
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(file.m_bounds[i], def.bounds[i]);
	EXPECT_EQ(file.m_columns, def.columns);
	EXPECT_EQ(file.m_rows, def.rows);
	EXPECT_EQ(file.m_blockWidth, def.blockWidth);
	EXPECT_EQ(file.m_blockHeight, def.blockHeight);
	ASSERT_EQ(file.m_layers.size(), def.layers.size());
	u32 maxQuads = 0;
	// Sums each block's quads over all layers, since the reader's m_maxQuads is the largest total
	// of one block and not the longest single list.
	std::vector<u32> perBlock(static_cast<size_t>(def.columns * def.rows), 0);
	for (size_t l = 0; l < def.layers.size(); ++l)
	{
		const BCLevelBackgroundFile::Layer& layer = file.m_layers[l];
		const bundle::BackgroundLayerDef& expected = def.layers[l];
		EXPECT_EQ(layer.textureIndex, expected.textureIndex);
		EXPECT_EQ(layer.group, static_cast<u8>(expected.group));
		// The writer is given 0x100 + l for the small background, so the reader must return just
		// l.
		EXPECT_EQ(layer.value, static_cast<u8>(expected.value));
		ASSERT_EQ(layer.GetQuadCount(), expected.quads.size());
		for (size_t q = 0; q < expected.quads.size(); ++q)
			for (int k = 0; k < 4; ++k)
			{
				// The vertices of a layer lie in one flat list, so corner k of quad q is at q * 4
				// + k; quad 2 starts at vertex 8.
				const BCLevelBackgroundFile::VertexData& v = layer.vertices[q * 4 + k];
				const bundle::BackgroundVertex& e = expected.quads[q].v[k];
				EXPECT_EQ(v.x, e.x);
				EXPECT_EQ(v.y, e.y);
				EXPECT_EQ(v.u, e.u);
				EXPECT_EQ(v.v, e.v);
			}
		for (size_t b = 0; b < perBlock.size(); ++b)
		{
			const std::vector<int>& list = expected.blocks[b];
			ASSERT_EQ(layer.GetBlockQuadCount(static_cast<s32>(b)), list.size());
			// The order within a list counts too, not just which quads it names.
			for (size_t i = 0; i < list.size(); ++i)
				EXPECT_EQ(layer.GetBlockQuads(static_cast<s32>(b))[i], list[i]);
			perBlock[b] += static_cast<u32>(list.size());
			maxQuads = std::max(maxQuads, perBlock[b]);
		}
	}
	EXPECT_EQ(file.m_maxQuads, maxQuads);
}

} // namespace

TEST(LevelBackgroundFile, ReadsBackWhatTheWriterWrote)
{
	const bundle::LevelBackgroundDef def = SmallBackground();
	BCLevelBackgroundFile file;
	ASSERT_TRUE(ReadBytes(file, bundle::EncodeLevelBackground(def))) << file.GetError();
	EXPECT_STREQ(file.GetError(), "");
	EXPECT_TRUE(file.m_hasGrid);
	ExpectMatches(file, def);
	EXPECT_EQ(file.m_maxQuads, 5u) << "block 0 lists quad 0 of all five layers";
}

TEST(LevelBackgroundFile, TheBundlesSampleReadsBackWithItsBlocksAndThreeGroups)
{
	const bundle::LevelBackgroundAsset asset = bundle::MakeScrapTownBackground();
	EXPECT_EQ(asset.path, "data/levels/scrapTown/scrapTown_bg.bin");
	BCLevelBackgroundFile file;
	ASSERT_TRUE(ReadBytes(file, bundle::EncodeLevelBackground(asset.background))) << file.GetError();
	ExpectMatches(file, asset.background);
	EXPECT_EQ(file.m_layers.back().group, 2);
	// The start of the level, where the first sign stands, lists the first board.
	const s32 block = file.GetScreenBlockIndex(bundle::kScrapTownFirstSignX, bundle::kScrapTownGroundTop - 200.0f);
	// A point outside the grid gives -1, which must not reach the block lookup below.
	ASSERT_GE(block, 0);
	EXPECT_GT(file.m_layers.back().GetBlockQuadCount(block), 0u);
}

// The bundle's level table names the sample as the scrapTown level's background, and the bundle
// holds it.
using LevelTable = DeviceTest;

TEST_F(LevelTable, NamesTheBundlesSampleBackground)
{
	// Each step leans on the one before: the bundle is mounted for the files, Lua runs before the
	// level table is set up, and the table is needed to look up the name. EnterNextLevel then goes
	// by m_nextLevelId, so that is set first.
	Mount(mwtest::BundleDir());
	ASSERT_TRUE(InitLua());
	Game::InitLevelInfo();
	Game::m_nextLevelId = Game::GetLevelIdxByName(L"scrapTown");
	Game::EnterNextLevel();
	// Entering the level is what fills in this path; the stream below opens it from the mounted
	// bundle.
	EXPECT_STREQ(Game::m_curLevelSceneNodeFile.c_str(), bundle::MakeScrapTownBackground().path.c_str());
	CFileStream stream;
	ASSERT_TRUE(stream.RequestRead(Game::m_curLevelSceneNodeFile.c_str()));
	BCLevelBackgroundFile file;
	EXPECT_TRUE(file.Read(stream.GetBuffer(), stream.GetSize())) << file.GetError();
	Game::ExitCurLevel();
	Game::ReleaseLevelInfo();
	ReleaseLua();
}

TEST(LevelBackgroundFile, AFileEndingAfterItsBoundsHasOneGroupAndNoGrid)
{
	bundle::LevelBackgroundDef def = SmallBackground();
	// The writer then stops after the bounds, leaving out the layer values and groups as well as
	// the grid. The groups 0, 0, 1, 1, 2 of the definition are therefore lost and every layer
	// reads as group 0.
	def.withGrid = false;
	BCLevelBackgroundFile file;
	ASSERT_TRUE(ReadBytes(file, bundle::EncodeLevelBackground(def))) << file.GetError();
	EXPECT_FALSE(file.m_hasGrid);
	for (const BCLevelBackgroundFile::Layer& layer : file.m_layers)
	{
		EXPECT_EQ(layer.group, 0);
		EXPECT_EQ(layer.value, 0);
	}
	// The count comes from the block lists, so without a grid it stays 0 even though the layers
	// have quads.
	EXPECT_EQ(file.m_maxQuads, 0u);
	EXPECT_EQ(file.GetScreenBlockIndex(10.0f, 10.0f), -1);
	EXPECT_EQ(file.m_layers[2].GetQuadCount(), 3u);
}

TEST(LevelBackgroundFile, EveryOtherEarlyEndIsRefused)
{
	const bundle::LevelBackgroundDef def = SmallBackground();
	const Bytes whole = bundle::EncodeLevelBackground(def);
	// The one early end that is a complete file, being the form without a grid.
	const size_t throughBounds = BytesThroughBounds(def);
	// Cuts the file at every length from 0 to one byte short of the whole, so an end inside each
	// field is met, and the empty input too.
	for (size_t size = 0; size < whole.size(); ++size)
	{
		BCLevelBackgroundFile file;
		const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
		EXPECT_EQ(file.Read(part.data(), static_cast<u32>(size)), size == throughBounds) << size << " bytes";
		if (size != throughBounds)
		{
			EXPECT_STRNE(file.GetError(), "") << size;
			// Even when names and layers were read before the data ran out, a failed Read has to
			// clear them, so a caller cannot pick up half a background.
			EXPECT_TRUE(file.m_layers.empty() && file.m_textureNames.empty()) << "a refused file leaves nothing";
		}
	}
	// Bytes after the block lists are not the file's business.
	Bytes longer = whole;
	longer.push_back(0xAB);
	BCLevelBackgroundFile file;
	EXPECT_TRUE(ReadBytes(file, longer));
}

TEST(LevelBackgroundFile, BrokenAndHostileFilesAreRefused)
{
	using Def = bundle::LevelBackgroundDef;
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	// Each case breaks one thing in a background that otherwise reads well, so the refusal can be
	// put down to that change. A quad takes 20 floats, 4 vertices of x, y, z, u and v: 30 is one
	// and a half quads, while -20 and 20000 are whole quads and must fail for their sign and for
	// the file's length.
	const struct
	{
		const char* what;
		std::function<void(Def&)> change;
	} cases[] = {
		{"a texture index below the list", [](Def& d) { d.layers[1].textureIndex = -1; }},
		{"a texture index past the list", [](Def& d) { d.layers[1].textureIndex = 2; }},
		{"a texture index past the list on a layer without quads",
			[](Def& d) {
				d.layers[4].quads.clear();
				// The lists are emptied along with the quads. A list still naming quad 0 would
				// have the file refused for that, and the texture index would go untested.
				d.layers[4].blocks.assign(6, {});
				d.layers[4].textureIndex = 9;
			}},
		{"a float count that is not whole quads", [](Def& d) { d.layers[0].floatCountOverride = 30; }},
		{"a negative float count", [](Def& d) { d.layers[0].floatCountOverride = -20; }},
		{"a float count past the end of the file", [](Def& d) { d.layers[4].floatCountOverride = 20 * 1000; }},
		{"a block list naming a quad past the layer's", [](Def& d) { d.layers[2].blocks[5] = {3}; }},
		{"a block list naming a quad of another layer's size", [](Def& d) { d.layers[1].blocks[0] = {1}; }},
		{"an absolute texture name", [](Def& d) { d.textures[0] = "/etc/passwd"; }},
		{"a texture name with a drive", [](Def& d) { d.textures[1] = "C:\\bg\\a.png"; }},
		{"a texture name leaving the folder", [](Def& d) { d.textures[0] = "data/../../secret.png"; }},
		{"a texture name leaving the folder with backslashes", [](Def& d) { d.textures[0] = "..\\a.png"; }},
		{"a texture name of 2048 characters", [](Def& d) { d.textures[0] = std::string(2048, 'a'); }},
		{"a texture name with a zero character", [](Def& d) { d.textures[0] = std::string("data/a\0b.png", 12); }},
		{"a block width of 0", [](Def& d) { d.blockWidth = 0.0f; }},
		{"a negative block height", [](Def& d) { d.blockHeight = -100.0f; }},
		{"a block width that is not a number", [nan](Def& d) { d.blockWidth = nan; }},
		{"an infinite block height", [inf](Def& d) { d.blockHeight = inf; }},
		{"an origin that is not a number", [nan](Def& d) { d.originY = nan; }},
		{"a negative column count", [](Def& d) { d.columns = -3; }},
		{"a block listing more quads than 16-bit indices reach",
			[](Def& d) { d.layers[0].blocks[1] = std::vector<int>(16385, 0); }},
		{"blocks of several layers together past 16-bit indices",
			[](Def& d) {
				// Layers 0 and 2 both have a quad 1, so the entries themselves are valid and
				// neither list is too long alone. Together they make 16385 quads, one more than
				// the 16384 whose 65536 vertices 16-bit indices can reach.
				d.layers[0].blocks[1] = std::vector<int>(8192, 1);
				d.layers[2].blocks[1] = std::vector<int>(8193, 1);
			}},
	};
	for (const auto& c : cases)
	{
		// A fresh definition for each case, so that changes do not add up.
		Def def = SmallBackground();
		c.change(def);
		BCLevelBackgroundFile file;
		EXPECT_FALSE(ReadBytes(file, bundle::EncodeLevelBackground(def))) << c.what;
		EXPECT_STRNE(file.GetError(), "") << c.what;
	}
}

TEST(LevelBackgroundFile, CountsThatCannotFitTheFileAreRefusedBeforeAnythingIsMade)
{
	const Bytes whole = bundle::EncodeLevelBackground(SmallBackground());
	// The grid follows the bounds and the five layer values and groups.
	const size_t columns = BytesThroughBounds(SmallBackground()) + 5 * 8;
	// Offsets into the encoded file: the header is at 0, the texture count at 4, the layer count
	// at 8 and the first name's length at 12. Each layer's value and group take 8 bytes after the
	// bounds, which puts the column count 40 bytes past them. The name length of 2000 is below the
	// 2048 refused elsewhere, so it is the end of the file that stops it. 100000 columns with the
	// 2 rows left in place ask for 200000 blocks.
	const struct
	{
		const char* what;
		size_t at;
		u32 value;
	} cases[] = {
		{"a negative texture count", 4, 0xFFFFFFFFu},
		{"a texture count of two thousand million", 4, 0x7FFFFFFFu},
		{"a negative layer count", 8, 0x80000000u},
		{"a layer count of two thousand million", 8, 0x7FFFFFFFu},
		{"a negative name length", 12, 0xFFFFFFF0u},
		{"a name length past the end", 12, 2000},
		{"a grid of more blocks than the file has bytes", columns, 100000},
	};
	for (const auto& c : cases)
	{
		// Patching the finished bytes leaves the rest of the file as it was, so the false count no
		// longer agrees with the data behind it.
		Bytes bytes = whole;
		Poke32(bytes, c.at, c.value);
		BCLevelBackgroundFile file;
		EXPECT_FALSE(ReadBytes(file, bytes)) << c.what;
	}
	BCLevelBackgroundFile file;
	// With no data at all the reader must refuse before it touches the pointer.
	EXPECT_FALSE(file.Read(nullptr, 0));
}

TEST(LevelBackgroundFile, TextureNamesKeepTheirLowBytesAndLoseALeadingCapitalD)
{
	bundle::LevelBackgroundDef def = SmallBackground();
	// Only a capital D in first place is lowered: the second name keeps both of its own, one after
	// the x and one after the slash.
	def.textures = {"Data/bg/a.png", "xData/D.png"};
	// Characters take two bytes, low byte first. The first name's length is at 12 and its
	// characters start at 16, so byte 17 is the high byte of the first one.
	Bytes bytes = bundle::EncodeLevelBackground(def);
	// The high byte of a character is dropped: 0x4144 reads as 'D', which then becomes 'd'.
	bytes[12 + 4 + 1] = 0x41;
	BCLevelBackgroundFile file;
	ASSERT_TRUE(ReadBytes(file, bytes)) << file.GetError();
	EXPECT_STREQ(file.m_textureNames[0].c_str(), "data/bg/a.png");
	EXPECT_STREQ(file.m_textureNames[1].c_str(), "xData/D.png");
}

TEST(LevelBackgroundFile, PointsFindTheirBlockByTruncation)
{
	// Columns cover x from 100 to 250 in steps of 50 and rows y from 200 to 280 in steps of 40. A
	// block's index is row * columns + column: (249, 279) gives column 2 and row 1, so 1 * 3 + 2 =
	// 5.
	bundle::LevelBackgroundDef def = SmallBackground();
	def.originX = 100.0f;
	def.originY = 200.0f;
	def.blockWidth = 50.0f;
	def.blockHeight = 40.0f;
	BCLevelBackgroundFile file;
	ASSERT_TRUE(ReadBytes(file, bundle::EncodeLevelBackground(def))) << file.GetError();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// At x = 60 the quotient is -0.8, which truncates to 0, where rounding down would give -1; at
	// x = 50 it is exactly -1 and outside. Values that are not numbers or are huge have to be
	// caught before the conversion, because turning a float into an integer that cannot hold it is
	// undefined in C++.
	const struct
	{
		float x, y;
		s32 block;
	} cases[] = {
		{100.0f, 200.0f, 0},
		{149.9f, 239.9f, 0},
		{150.0f, 200.0f, 1},
		{249.0f, 279.0f, 2 + 3},
		// Up to one block left of or above the origin still truncates to column or row 0.
		{60.0f, 170.0f, 0},
		{50.0f, 200.0f, -1},
		{100.0f, 160.0f, -1},
		{40.0f, 250.0f, -1},
		// The right and bottom edges belong to no block.
		{250.0f, 210.0f, -1},
		{110.0f, 280.0f, -1},
		{nan, 210.0f, -1},
		{110.0f, 1e30f, -1},
		{-1e30f, 210.0f, -1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(file.GetScreenBlockIndex(c.x, c.y), c.block) << c.x << ", " << c.y;

	// A file object that has read nothing has no block size to divide by, so it must answer -1
	// without calculating.
	BCLevelBackgroundFile empty;
	EXPECT_EQ(empty.GetScreenBlockIndex(0.0f, 0.0f), -1) << "nothing read";
}
