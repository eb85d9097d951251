// The sprite file as read: header counts, records and descriptions, image names and the design
// size, the path helpers, and every way a damaged or hostile file is refused.

#include "ProcessSingletons.h"
#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "GameGlobals.h"
#include "Root.h"

#include <cstring>
#include <functional>
#include <string>

using namespace spritetest;
using irr::core::rect;

namespace
{

// The default name matters beyond labelling: image names are resolved against its folder, so a
// test on names has to pass its own. The result is that of the load itself, and the caller reads
// GetLoadError for the reason.
bool LoadBytes(ASprite& sprite, const Bytes& bytes, const char* name = "data/2d/sample.bsprite")
{
	return sprite.LoadFromMemory(name, bytes.data(), static_cast<irr::u32>(bytes.size()));
}

// A caller that wants to poke bytes passes a layout to learn where the tables lie in the encoded
// file; the others leave it null.
Bytes Encode(const bundle::SpriteDef& def, bundle::SpriteFileLayout* layout = nullptr)
{
	return bundle::EncodeSprite(def, layout);
}

// The expected numbers mirror SampleSprite, so a change to that sample has to be carried over here
// and to the tests that poke its records by offset.
TEST(SpriteFile, ReadsCountsRecordsAndDescriptions)
{
	ASprite sprite;
	ASSERT_TRUE(LoadBytes(sprite, Encode(SampleSprite()))) << sprite.GetLoadError();
	// A good load leaves an empty error string, not a null one: EXPECT_STREQ tells the two apart.
	EXPECT_STREQ(sprite.GetLoadError(), "");
	EXPECT_STREQ(sprite.GetSpriteName(), "data/2d/sample.bsprite");
	EXPECT_EQ(sprite.GetNumberOfImages(), 2);
	EXPECT_EQ(sprite.GetNumberOfModules(), 3);
	EXPECT_EQ(sprite.GetNumberOfFrames(), 3);
	EXPECT_EQ(sprite.GetNumberOfAnims(), 3);

	const ASprite::Module m = sprite.GetModule(1);
	EXPECT_EQ(m.image, 1);
	EXPECT_EQ(m.sizeX, 8);
	EXPECT_EQ(sprite.GetModuleHeight(1), 6);
	EXPECT_FLOAT_EQ(m.uLeft, 0.5f);
	EXPECT_FLOAT_EQ(m.vBottom, 1.0f);

	// The box is stored left, right, top, bottom and handed out as left, top, right, bottom.
	const ASprite::Frame f = sprite.GetFrame(0);
	EXPECT_EQ(f.numFModules, 1);
	EXPECT_EQ(f.numRects, 2);
	EXPECT_EQ(sprite.GetFrameBoundingRect(0, 0), rect<irr::s32>(10, 5, 30, 15));

	// Descriptions come back as wide strings, wherever they lie in the area.
	EXPECT_STREQ(sprite.GetModuleDesc(0), L"first");
	// A module without text must still give a valid empty string, so callers need no null check.
	EXPECT_STREQ(sprite.GetModuleDesc(1), L"");
	EXPECT_STREQ(sprite.GetModuleDesc(2), L"marker");
	EXPECT_STREQ(sprite.GetFrameDesc(0), L"frame zero");
	EXPECT_STREQ(sprite.GetAnimDesc(0), L"walk");

	EXPECT_EQ(sprite.GetNumberOfAFrames(0), 3);
	EXPECT_EQ(sprite.GetFrameFromAFrame(0, 2), 2);
	EXPECT_EQ(sprite.GetAFrameTime(0, 1), 2);
	EXPECT_EQ(sprite.GetAnimDuration(0), 6);
	EXPECT_EQ(sprite.GetAnimDuration(1), 2);
}

TEST(SpriteFile, DescriptionsKeepCharactersBeyondAscii)
{
	bundle::SpriteDef def = SampleSprite();
	// One character lies below 0x100 and one above it, so a reader that kept only the low byte of
	// each unit would pass the first check and fail the second.
	def.frames[1].desc = u"\u00e9\u3042";
	ASprite sprite;
	ASSERT_TRUE(LoadBytes(sprite, Encode(def)));
	EXPECT_EQ(sprite.GetFrameDesc(1)[0], static_cast<wchar_t>(0xE9));
	EXPECT_EQ(sprite.GetFrameDesc(1)[1], static_cast<wchar_t>(0x3042));
	EXPECT_EQ(sprite.GetFrameDesc(1)[2], 0);
}

// Each case loads a sprite under its own file name, since the folder part of that name, separators
// included, is what gets put before each image name.
TEST(SpriteFile, ImageNamesAreResolvedAgainstTheSpriteFolder)
{
	const struct
	{
		const char* spriteName;
		std::u16string list;
		int imageCount;
		std::vector<std::string> names;
	} cases[] = {
		{"data/2d/s.bsprite", u"a.png;b.png;", 2, {"data/2d/a.png", "data/2d/b.png"}},
		// Only names ended by ';' count; the second image keeps an empty name.
		{"data/2d/s.bsprite", u"a.png;b.png", 2, {"data/2d/a.png", ""}},
		{"s.bsprite", u"img/a.png;", 1, {"img/a.png"}},
		{"data\\2d\\s.bsprite", u"x.png;", 1, {"data\\2d\\x.png"}},
		// Dots inside a name are no way out of the folder.
		{"data/2d/s.bsprite", u"a..b.png;.hidden;", 2, {"data/2d/a..b.png", "data/2d/.hidden"}},
	};
	for (const auto& c : cases)
	{
		bundle::SpriteDef def = SampleSprite();
		// The list is given as raw text so that a case can leave out the last ';', and the image
		// count is set apart from it so that the two can disagree.
		def.rawImageList = c.list;
		def.imageCountOverride = c.imageCount;
		// The sample's module 1 uses image 1. In the cases with a single image that would be
		// refused as out of range before a name could be looked at, so all modules are moved to
		// image 0.
		for (auto& m : def.modules)
			m.image = 0;
		ASprite sprite;
		ASSERT_TRUE(LoadBytes(sprite, Encode(def), c.spriteName)) << sprite.GetLoadError();
		ASSERT_EQ(sprite.GetNumberOfImages(), c.imageCount);
		for (int i = 0; i < c.imageCount; ++i)
			EXPECT_EQ(std::string(sprite.GetTexNameById(i).c_str()), c.names[i]) << c.spriteName << " image " << i;
		// Looking up the full resolved name has to lead back to the index it came from.
		EXPECT_EQ(sprite.GetTexIdByName(c.names[0].c_str()), 0);
	}

	ASprite sprite;
	ASSERT_TRUE(LoadBytes(sprite, Encode(SampleSprite())));
	EXPECT_EQ(sprite.GetTexIdByName("a.png"), -1) << "names compare in full";
	EXPECT_EQ(sprite.GetTexIdByName(nullptr), -1);
	// Index 2 is one past the sample's two images. Unlike modules and frames, where a bad index is
	// fatal, a bad image index gives an empty name or a null texture.
	EXPECT_EQ(std::string(sprite.GetTexNameById(2).c_str()), "");
	EXPECT_EQ(sprite.GetTex(-1), nullptr);
	EXPECT_EQ(sprite.GetTex(0), nullptr) << "textures wait for the manager";
}

// Both scales come from the height alone: DIM_480_320 gives 720 / 320 = 2.25 on X as well,
// although 1280 / 480 would be about 2.67. A description that doesn't match the whole pattern
// leaves the 1280 by 720 default, even if it starts with DIM.
TEST(SpriteFile, ModuleZeroMayGiveTheDesignSize)
{
	const struct
	{
		std::u16string desc;
		int width, height;
		float scale;
	} cases[] = {
		{u"DIM_480_320", 480, 320, 720.0f / 320.0f},
		{u"DIM_1280_720", 1280, 720, 1.0f},
		{u"first", 1280, 720, 1.0f},
		{u"", 1280, 720, 1.0f},
		{u"DIMENSION", 1280, 720, 1.0f},
		// A design without height would scale everything to infinity; it counts as none.
		{u"DIM_480_0", 480, 0, 1.0f},
	};
	for (const auto& c : cases)
	{
		bundle::SpriteDef def = SampleSprite();
		def.modules[0].desc = c.desc;
		ASprite sprite;
		ASSERT_TRUE(LoadBytes(sprite, Encode(def)));
		EXPECT_EQ(sprite.GetDim().Width, c.width);
		EXPECT_EQ(sprite.GetDim().Height, c.height);
		EXPECT_FLOAT_EQ(sprite.GetDimScaleX(), c.scale);
		EXPECT_FLOAT_EQ(sprite.GetDimScaleY(), c.scale);
	}
}

TEST(SpriteFile, PathHelpers)
{
	// The length includes the last separator: "data/2d/" is 8 characters, and "data\" is 5.
	// Without a separator, or for null, it is 0.
	EXPECT_EQ(ASprite::GetPathLength("data/2d/x.bsprite"), 8);
	EXPECT_EQ(ASprite::GetPathLength("data\\x"), 5);
	EXPECT_EQ(ASprite::GetPathLength("x.bsprite"), 0);
	EXPECT_EQ(ASprite::GetPathLength(nullptr), 0);

	char folder[64], file[64];
	ASprite::SeperateFileName("data/2d/x.bsprite", folder, file);
	EXPECT_STREQ(folder, "data/2d/");
	EXPECT_STREQ(file, "x.bsprite");
	// Either separator-free input or a null output is allowed: the folder becomes empty and the
	// file part is simply not written.
	ASprite::SeperateFileName("x.bsprite", folder, nullptr);
	EXPECT_STREQ(folder, "");

	// A separator is added only if the folder is not empty and doesn't end in one of either kind.
	// A name that starts with a separator, or with a drive letter, colon and separator, replaces
	// the folder; "C:x.png" lacks that separator and is joined like a relative name.
	const struct
	{
		const char* folder;
		const char* name;
		const char* merged;
	} cases[] = {
		{"data/2d", "x.png", "data/2d/x.png"},
		{"data/2d/", "x.png", "data/2d/x.png"},
		{"data\\", "x.png", "data\\x.png"},
		{"", "x.png", "x.png"},
		{"data", "/abs/x.png", "/abs/x.png"},
		{"data", "\\abs\\x.png", "\\abs\\x.png"},
		{"data", "C:\\x.png", "C:\\x.png"},
		{"data", "c:/x.png", "c:/x.png"},
		{"data", "C:x.png", "data/C:x.png"},
	};
	for (const auto& c : cases)
	{
		char merged[64];
		ASprite::MergeFileName(c.folder, c.name, merged, sizeof(merged));
		EXPECT_STREQ(merged, c.merged) << c.folder << " + " << c.name;
	}
	// Six bytes hold five characters and the terminator, so "data/x.png" is cut after "data/" and
	// still ends properly.
	char small[6];
	ASprite::MergeFileName("data", "x.png", small, sizeof(small));
	EXPECT_STREQ(small, "data/") << "cut to the buffer";

	int w = 0, h = 0;
	// A limit of -1 reads the whole string. The result counts the values converted, as with
	// swscanf.
	EXPECT_EQ(simple_wscanf(L"DIM_12_34", -1, L"DIM_%d_%d", &w, &h), 2);
	EXPECT_EQ(w, 12);
	EXPECT_EQ(h, 34);
	// Six characters are "DIM_56": the first number is complete, but the underscore before the
	// second is cut off, so just one value is converted.
	EXPECT_EQ(simple_wscanf(L"DIM_56_78", 6, L"DIM_%d_%d", &w, &h), 1) << "only the first six characters";
	EXPECT_EQ(w, 56);
}

// Damaged files: each case breaks one thing in a valid file and names the reason expected.
TEST(SpriteFile, RefusesDamagedFiles)
{
	using Damage = std::function<void(Bytes&, const bundle::SpriteFileLayout&)>;
	// Overwrites one 32-bit word of the header, counted in words: index 15 is byte 60, the offset
	// of the description area. The inner lambda copies index and value because it runs long after
	// this call has returned.
	auto word = [](int index, std::uint32_t value) { return Damage([=](Bytes& b, const auto&) { Poke32(b, index * 4, value); }); };
	// Used as a description offset that lies inside the file but before the description area. It
	// has to stay a const integer with a constant initialiser, because a lambda without captures
	// reads it.
	const std::uint32_t header = bundle::kSpriteHeaderSize;
	// The added numbers are field positions. A module record is 32 bytes, with its image at 4 and
	// description offset at 28. A frame has its two counts at 0 and 2, its box from 4, its first
	// frame-module at 20 and its description offset at 24. An animation is 12 bytes, with its
	// frame count at 0, first frame at 2 and description offset at 8. A change of the format must
	// be followed here.
	const struct
	{
		const char* what;
		Damage damage;
		// Compared word for word, so the order of the loader's checks matters too. An odd
		// description length also moves the end of the area away from the end of the file, yet the
		// length must be the fault reported.
		const char* reason;
	} cases[] = {
		{"shorter than the header", [](Bytes& b, const auto&) { b.resize(63); }, "shorter than its header"},
		{"empty", [](Bytes& b, const auto&) { b.clear(); }, "shorter than its header"},
		{"odd description length", [](Bytes& b, const auto& l) { Poke32(b, 0, l.descLen - 1); }, "bad description length"},
		{"no description area", word(0, 0), "bad description length"},
		{"a byte after the descriptions", [](Bytes& b, const auto&) { b.push_back(0); },
			"the description area is not the end of the file"},
		{"description area in the header", word(15, 8), "the description area is not the end of the file"},
		{"description area past the end", [](Bytes& b, const auto& l) { Poke32(b, 60, l.descOffset + 4); },
			"the description area is not the end of the file"},
		{"last string unterminated", [](Bytes& b, const auto&) { Poke16(b, static_cast<std::uint32_t>(b.size()) - 2, 'x'); },
			"unterminated description"},
		{"negative image count", word(1, 0xFFFFFFFF), "bad counts"},
		{"image count beyond the file", word(1, 0x7FFFFFFF), "bad counts"},
		{"no module", word(2, 0), "bad counts"},
		{"negative frame count", word(4, 0x80000000), "bad counts"},
		{"negative animation count", word(6, 0xFFFFFFFF), "bad counts"},
		{"module table too long", word(2, 0x7FFFFFFF), "a table lies outside the file"},
		{"frame table in the descriptions", [](Bytes& b, const auto& l) { Poke32(b, 44, l.descOffset - 8); },
			"a table lies outside the file"},
		{"animation table in the header", word(13, 4), "a table lies outside the file"},
		{"negative module table", word(9, 0xFFFFFF00), "a table lies outside the file"},
		{"module image out of range", [](Bytes& b, const auto& l) { Poke32(b, l.moduleOffset + 32 + 4, 2); },
			"a module's image is out of range"},
		{"negative module image", [](Bytes& b, const auto& l) { Poke32(b, l.moduleOffset + 4, 0xFFFFFFFF); },
			"a module's image is out of range"},
		{"odd description offset", [](Bytes& b, const auto& l) { Poke32(b, l.moduleOffset + 28, l.descOffset + 1); },
			"a description offset is out of range"},
		{"description before the area", [](Bytes& b, const auto& l) { Poke32(b, l.frameOffset + 24, header); },
			"a description offset is out of range"},
		{"description past the area", [](Bytes& b, const auto& l) { Poke32(b, l.animOffset + 8, l.descOffset + l.descLen); },
			"a description offset is out of range"},
		{"negative frame-module count", [](Bytes& b, const auto& l) { Poke16(b, l.frameOffset, 0xFFFF); },
			"a frame's modules or rectangles lie outside the file"},
		{"frame-modules past the table", [](Bytes& b, const auto& l) { Poke16(b, l.frameOffset + 20, 0x7000); },
			"a frame's modules or rectangles lie outside the file"},
		{"negative first frame-module", [](Bytes& b, const auto& l) { Poke16(b, l.frameOffset + 20, 0xFFFF); },
			"a frame's modules or rectangles lie outside the file"},
		{"rectangles past the table", [](Bytes& b, const auto& l) { Poke16(b, l.frameOffset + 2, 0x7FFF); },
			"a frame's modules or rectangles lie outside the file"},
		{"module index out of range", [](Bytes& b, const auto& l) { Poke16(b, l.fmoduleOffset, 3); },
			"a frame-module index is out of range"},
		{"nested frame out of range", [](Bytes& b, const auto& l) { Poke16(b, l.fmoduleOffset + 3 * 8, 3); },
			"a frame-module index is out of range"},
		{"animation without frames", [](Bytes& b, const auto& l) { Poke16(b, l.animOffset, 0); },
			"an animation's frames lie outside the file"},
		{"animation frames past the table", [](Bytes& b, const auto& l) { Poke16(b, l.animOffset + 12 * 2 + 2, 100); },
			"an animation's frames lie outside the file"},
		{"animation frame's frame out of range", [](Bytes& b, const auto& l) { Poke16(b, l.aframeOffset + 12, 3); },
			"an animation frame's frame is out of range"},
		// Boxes and rectangles are mirrored and moved: the most negative int cannot be mirrored.
		{"frame box at the most negative int", [](Bytes& b, const auto& l) { Poke32(b, l.frameOffset + 4, 0x80000000); },
			"a frame's box or rectangle lies too far out"},
		{"frame box just past the bound", [](Bytes& b, const auto& l) { Poke32(b, l.frameOffset + 16, (1u << 24) + 1); },
			"a frame's box or rectangle lies too far out"},
		{"rectangle at the largest int", [](Bytes& b, const auto& l) { Poke32(b, l.rectOffset + 16 + 8, 0x7FFFFFFF); },
			"a frame's box or rectangle lies too far out"},
	};
	bundle::SpriteFileLayout layout;
	// The undamaged bytes and their layout are made once; the offsets hold for each case because
	// the damage is done to a copy.
	const Bytes good = Encode(SampleSprite(), &layout);
	for (const auto& c : cases)
	{
		// A fresh copy keeps one case's damage out of the next, so the reason found belongs to
		// that case alone.
		Bytes bad = good;
		c.damage(bad, layout);
		ASprite sprite;
		EXPECT_FALSE(LoadBytes(sprite, bad)) << c.what;
		EXPECT_STREQ(sprite.GetLoadError(), c.reason) << c.what;
		EXPECT_EQ(sprite.GetNumberOfFrames(), 0) << c.what << ": a refused file leaves the sprite empty";
		EXPECT_EQ(sprite.GetNumberOfImages(), 0) << c.what;
	}
	ASprite sprite;
	// A null buffer is refused even though the length claims 100 bytes, so the pointer has to be
	// checked apart from the size.
	EXPECT_FALSE(sprite.LoadFromMemory("x", nullptr, 100));
}

TEST(SpriteFile, RefusesNestingThatCouldNotBePainted)
{
	const char* const reason = "frames nest in a cycle, too deep or with too many modules";
	// Builds a frame-module whose index means a frame instead of a module, because of the flag,
	// placed at 0, 0.
	auto nested = [](int frame) { return bundle::SpriteFModuleDef{frame, 0, 0, bundle::SPRITE_NESTED_FRAME}; };

	bundle::SpriteDef cycle = SampleSprite();
	cycle.frames[0].fmodules.push_back(nested(2)); // frame 2 holds frame 0 already
	bundle::SpriteDef self = SampleSprite();
	self.frames[1].fmodules.push_back(nested(1));

	// A chain of nested frames 17 deep, and one 16 deep that is still fine.
	auto chain = [&](int depth) {
		bundle::SpriteDef def = SampleSprite();
		def.frames.resize(3 + depth);
		for (int i = 0; i < depth; ++i)
			def.frames[3 + i].fmodules = {nested(i == 0 ? 0 : 2 + i)};
		return def;
	};
	// Sixteen copies of the frame below, five levels up: 16^5 modules for one frame.
	auto fan = [&](int levels) {
		bundle::SpriteDef def = SampleSprite();
		def.frames.resize(3 + levels);
		for (int i = 0; i < levels; ++i)
			def.frames[3 + i].fmodules.assign(16, nested(i == 0 ? 0 : 2 + i));
		return def;
	};

	const struct
	{
		const char* what;
		bundle::SpriteDef def;
		bool loads;
	} cases[] = {
		{"cycle", cycle, false},
		{"frame holding itself", self, false},
		{"17 levels", chain(17), false},
		{"16 levels", chain(16), true},
		{"16^4 modules", fan(4), true},
		{"16^5 modules", fan(5), false},
	};
	for (const auto& c : cases)
	{
		ASprite sprite;
		EXPECT_EQ(LoadBytes(sprite, Encode(c.def)), c.loads) << c.what;
		if (!c.loads)
		{
			EXPECT_STREQ(sprite.GetLoadError(), reason) << c.what;
		}
	}
}

TEST(SpriteFile, ImageNamesStayInsideTheApplicationFolder)
{
	const std::u16string longName(254, u'n');
	const struct
	{
		std::u16string list;
		const char* reason; // null: loads
	} cases[] = {
		{u"/etc/passwd;", "an image name leaves the application folder"},
		{u"\\\\server\\x.png;", "an image name leaves the application folder"},
		{u"C:\\x.png;", "an image name leaves the application folder"},
		{u"d:/x.png;", "an image name leaves the application folder"},
		{u"../x.png;", "an image name leaves the application folder"},
		{u"a/../../x.png;", "an image name leaves the application folder"},
		{u"a\\..\\x.png;", "an image name leaves the application folder"},
		{u"ok.png;..;", "an image name leaves the application folder"},
		{u"a.png;b.png;c.png;", "more image names than images"},
		{u"\u0101.png;", "an image name has a character beyond 255"},
		{u"ok.png;\u4e00", "an image name has a character beyond 255"},
		{longName + u"x;", "an image name is longer than 254 characters"},
		{longName + u";", nullptr},
		{u"\u00e9t\u00e9.png;", nullptr},
	};
	for (const auto& c : cases)
	{
		bundle::SpriteDef def = SampleSprite();
		def.rawImageList = c.list;
		ASprite sprite;
		const bool loaded = LoadBytes(sprite, Encode(def));
		EXPECT_EQ(loaded, c.reason == nullptr) << std::string(c.list.begin(), c.list.end());
		if (c.reason)
		{
			EXPECT_STREQ(sprite.GetLoadError(), c.reason);
		}
	}
}

TEST(SpriteFile, LoadingReportsAFileThatCannotBeRead)
{
	// No engine device: nothing to read from.
	ASprite alone;
	EXPECT_FALSE(alone.Load("data/2d/none.bsprite"));
	EXPECT_STREQ(alone.GetLoadError(), "no file system to read it from");
	ReleaseAllSingleton();
}

TEST_F(SpriteScene, LoadReadsThroughTheFileSystem)
{
	WriteSprite("data/2d/sample.bsprite", SampleSprite());
	ASprite sprite;
	ASSERT_TRUE(sprite.Load("data/2d/sample.bsprite")) << sprite.GetLoadError();
	EXPECT_EQ(sprite.GetNumberOfFrames(), 3);

	ASprite missing;
	EXPECT_FALSE(missing.Load("data/2d/missing.bsprite"));
	EXPECT_STREQ(missing.GetLoadError(), "the file cannot be read");
}

TEST(SpriteFileDeath, ProgrammingErrorsAreFatal)
{
	const Bytes bytes = Encode(SampleSprite());
	ASprite sprite;
	ASSERT_TRUE(LoadBytes(sprite, bytes));
	EXPECT_DEATH(sprite.GetModule(3), "Assertion failed: module >= 0 && module < m_data->m_moduleCount");
	EXPECT_DEATH(sprite.GetFrame(-1), "Assertion failed: frame >= 0 && frame < m_data->m_frameCount");
	EXPECT_DEATH(sprite.GetFrameBoundingRect(3, 0), "Assertion failed: false");
	EXPECT_DEATH(sprite.GetAnimFrameBoundingRect(0, 3, 0), "Assertion failed: false");
	EXPECT_DEATH(sprite.GetFrameDesc(3), "Assertion failed: frameIdx >= 0 && frameIdx < m_data->m_frameCount");
	EXPECT_DEATH(sprite.GetModuleDesc(-1), "Assertion failed: moduleIdx >= 0 && moduleIdx < m_data->m_moduleCount");
	int x, y;
	EXPECT_DEATH(sprite.GetModulePosInFrame(x, y, 0, 1, 0, 0, 0), "Assertion failed: curFrame.numFModules > fmod");
	EXPECT_DEATH(sprite.PaintAFrame(0, 3, 0, 0, 0), "Assertion failed: aframe-a.startFrame < a.numFrames");
	// A module of no size is painted only by mistake.
	EXPECT_DEATH(sprite.PaintModule(2, 0, 0, 0), "Assertion failed: sizeX >0 && sizeY >0");
	EXPECT_DEATH(LoadBytes(sprite, bytes), "Assertion failed: m_data == __null");
	const std::string longName(300, 'x');
	ASprite other;
	EXPECT_DEATH(LoadBytes(other, bytes, longName.c_str()), "Assertion failed: strlen\\(fileName\\) < BUFFER_SIZE");
}

} // namespace
