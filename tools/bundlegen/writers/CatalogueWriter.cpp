/*
 * Builds a catalogue's data files in memory and writes them to one folder. Small helpers append
 * little-endian numbers, fixed-width fields and UTF-16 text to byte strings; the record builders
 * join those into records, and the container builders join records into whole files. Pictures are
 * drawn on a canvas, encoded as PNG and carried as plain bytes from then on. WriteCatalogueFiles
 * drives it all: it reads the texts, makes the sample games' records and pictures, and saves six
 * files. The builders share no state, but many fields have no name or tag, so the order of the
 * appends is the format.
 */
#include "CatalogueWriter.h"

#include "CatalogueArt.h"
#include "PngWriter.h"
#include "TextAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sys/stat.h>

namespace bundle
{

namespace
{

// Appends four bytes, lowest first, whatever the machine's own byte order: 593 (0x251) becomes 51
// 02 00 00. Going through uint32_t gives negative values their two's complement bytes.
void PutI32(std::string& out, int32_t value)
{
	uint32_t v = static_cast<uint32_t>(value);
	for (int i = 0; i < 4; ++i)
		out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Lowest byte first, like PutI32. Bits above the sixteenth are dropped, so callers must keep
// counts and offsets within 65535.
void PutU16(std::string& out, unsigned value)
{
	out += static_cast<char>(value & 0xFF);
	out += static_cast<char>((value >> 8) & 0xFF);
}

// Makes a field of exactly `width` bytes: longer text is cut, shorter text is padded with zeros.
// Text that fills the field has no terminating zero, as with "v1.4.0" in a field of 6.
std::string Fixed(const std::string& text, std::size_t width)
{
	std::string out = text.substr(0, width);
	out.resize(width, '\0');
	return out;
}

// Turns UTF-8 into code points. The lead byte gives the number of bytes that follow: C3 A9 has
// one, and (0x03 << 6) | 0x29 gives U+00E9. Continuation bytes are not checked, so the input must
// be well-formed; the size test in the inner loop only stops a sequence cut off at the end from
// reading past the string.
std::u32string Decode(const std::string& utf8)
{
	std::u32string out;
	for (std::size_t i = 0; i < utf8.size();)
	{
		unsigned char c = utf8[i];
		int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
		char32_t v = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
		for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
			v = (v << 6) | (utf8[i + k] & 0x3F);
		out += v;
		i += 1 + extra;
	}
	return out;
}

// Little-endian, with neither a byte order mark nor a terminator; callers add a length or a zero
// themselves.
std::string Utf16(const std::string& utf8)
{
	std::string out;
	for (char32_t c : Decode(utf8))
	{
		if (c >= 0x10000)
		{
			// Code points past 16 bits need a surrogate pair: U+1F600 less 0x10000 is 0xF600,
			// whose top ten bits give D83D and low ten bits DE00.
			c -= 0x10000;
			PutU16(out, 0xD800 + (c >> 10));
			PutU16(out, 0xDC00 + (c & 0x3FF));
		}
		else
			PutU16(out, c);
	}
	return out;
}

} // namespace

std::string CatalogueIgpData(const std::string& game, const std::string& version,
	const std::vector<std::string>& languages)
{
	// The language count is one byte and each code takes two, so six languages make 5 + 6 + 1 + 12
	// = 24 bytes.
	std::string out = Fixed(game, 5) + Fixed(version, 6);
	out += static_cast<char>(languages.size());
	for (const std::string& language : languages)
		out += Fixed(language, 2);
	return out;
}

std::string CatalogueConfig(const std::vector<CatalogueGameDef>& games, const std::string& version)
{
	std::string out = Fixed(version, 6);
	PutI32(out, static_cast<int32_t>(games.size()));
	for (const CatalogueGameDef& game : games)
	{
		out += Fixed(game.code, 4) + Fixed(game.demoCode, 4);
		for (int priority : game.priority)
			PutI32(out, priority);
		// The sizes of all the tables come first and the texts follow in one run, so an empty
		// table still takes its four-byte size and the two loops must go in the same order.
		for (const std::string& table : game.tables)
			PutI32(out, static_cast<int32_t>(table.size()));
		for (const std::string& table : game.tables)
			out += table;
		out += Fixed(game.md5, 32);
		// The length is a single byte, so the address, and likewise the file name below, must be
		// at most 255 bytes long.
		out += static_cast<char>(game.url.size());
		out += game.url;
		out += static_cast<char>(game.fileName.size());
		out += game.fileName;
	}
	return out;
}

// A zero byte, the size, then the picture itself. Empty bytes still give a valid five-byte record
// of size 0, which stands for a picture that is not there.
std::string CatalogueImageRecord(const std::string& bytes)
{
	std::string out(1, '\0');
	PutI32(out, static_cast<int32_t>(bytes.size()));
	return out + bytes;
}

// Leads with 1 where CatalogueImageRecord leads with 0; that byte tells whether the number after
// it is a position or a size.
std::string CatalogueImageReference(int position)
{
	std::string out(1, '\1');
	PutI32(out, position);
	return out;
}

std::string CatalogueTextRecord(const std::string& utf8)
{
	std::string text = Utf16(utf8);
	std::string out;
	// The size counts bytes, not characters: "Hi" is stored as 4.
	PutI32(out, static_cast<int32_t>(text.size()));
	return out + text;
}

// The fields carry only their own sizes, so a reader reaches one by stepping over those before it,
// and their order must stay as it is. `shots` is really a pointer and must lead to at least three
// strings.
std::string CatalogueGameRecord(const std::string& splash, const std::string& icon, const std::string& name,
	const std::string& secondText, const std::string& description, const std::string shots[3])
{
	std::string out = CatalogueImageRecord(splash) + CatalogueImageRecord(icon) + CatalogueTextRecord(name) +
		CatalogueTextRecord(secondText) + CatalogueTextRecord(description);
	for (int i = 0; i < 3; ++i)
		out += CatalogueImageRecord(shots[i]);
	return out;
}

std::string CataloguePack(const std::vector<std::pair<std::string, std::string>>& records)
{
	std::string index;
	PutI32(index, static_cast<int32_t>(records.size()));
	// The index is a four-byte count and 19 bytes per record (15 of name, 4 of offset). Offsets
	// count from the start of the file, so the bodies start after the whole index: with 31 records
	// the first lies at 4 + 19 * 31 = 593.
	std::size_t offset = 4 + 19 * records.size();
	std::string body;
	for (const auto& record : records)
	{
		index += Fixed(record.first, 15);
		PutI32(index, static_cast<int32_t>(offset + body.size()));
		body += record.second;
	}
	return index + body;
}

// No count is stored: a picture is known only by its place, found by stepping from size to size.
std::string CatalogueWindow(const std::vector<std::string>& images)
{
	std::string out;
	for (const std::string& image : images)
	{
		PutI32(out, static_cast<int32_t>(image.size()));
		out += image;
	}
	return out;
}

std::string CatalogueDemoData(const std::vector<std::vector<std::pair<std::string, std::string>>>& entries)
{
	std::string out;
	// Counts the entries, not their files: one entry of 13 files is stored as 1, followed by 13
	// pairs of name and contents.
	PutI32(out, static_cast<int32_t>(entries.size()));
	for (const auto& entry : entries)
		for (const auto& file : entry)
		{
			PutI32(out, static_cast<int32_t>(file.first.size()));
			out += file.first;
			PutI32(out, static_cast<int32_t>(file.second.size()));
			out += file.second;
		}
	return out;
}

std::string CatalogueResLib(const std::vector<std::string>& entries)
{
	std::string out;
	// One more offset than there are entries: a leading 0, then the end of each entry, measured
	// from the end of the offset table. Entries of 3 and 5 bytes give the count 3 and the offsets
	// 0, 3, 8, so entry i runs from offset i to offset i + 1, even when it is empty.
	PutU16(out, static_cast<unsigned>(entries.size() + 1));
	int32_t offset = 0;
	PutI32(out, 0);
	for (const std::string& entry : entries)
	{
		offset += static_cast<int32_t>(entry.size());
		PutI32(out, offset);
	}
	for (const std::string& entry : entries)
		out += entry;
	return out;
}

// Each language becomes two neighbouring entries, its joined texts and then their offsets, so
// language l has entries 2 * l and 2 * l + 1.
std::string CatalogueStrings(const std::vector<std::vector<std::string>>& languages)
{
	std::vector<std::string> entries;
	for (const auto& strings : languages)
	{
		std::string text, offsets;
		PutU16(offsets, static_cast<unsigned>(strings.size()));
		for (std::size_t i = 0; i < strings.size(); ++i)
		{
			text += Utf16(strings[i]);
			PutU16(text, 0);
			// Stores where the string ends, in bytes and with its zero terminator: "Hi" and "A"
			// give 6 and 10. The offsets are 16 bits wide, which limits one language's text to
			// 65535 bytes.
			PutU16(offsets, static_cast<unsigned>(text.size()));
		}
		entries.push_back(text);
		entries.push_back(offsets);
	}
	return CatalogueResLib(entries);
}

std::string CataloguePng(const Canvas& canvas)
{
	std::vector<unsigned char> png = EncodePng(canvas);
	return std::string(png.begin(), png.end());
}

std::string CataloguePicture(int width, int height, unsigned colour)
{
	Canvas canvas(width, height);
	canvas.FillRect(0, 0, width, height, 0xFF202020);
	canvas.FillRect(2, 2, width - 2, height - 2, colour);
	return CataloguePng(canvas);
}

std::string CatalogueBackPicture(int width, int height)
{
	// A blue plate with a white arrow pointing left: the way out, in every language.
	Canvas canvas(width, height);
	// At 62 x 61, r is 28.5: a dark disc with a blue one 3 pixels smaller on it, which leaves the
	// rim.
	const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) / 2.0 - 2.0;
	canvas.FillDisc(cx, cy, r, 0xFF1A2A48);
	canvas.FillDisc(cx, cy, r - 3.0, 0xFF3A6AB8);
	const double head = r * 0.55, shaft = r * 0.22;
	canvas.FillTriangle(cx - r * 0.62, cy, cx - r * 0.62 + head * 1.1, cy - head, cx - r * 0.62 + head * 1.1, cy + head,
		0xFFFFFFFF);
	// The shaft starts one head length from the tip, while the triangle's base lies at 1.1 head
	// lengths; the overlap keeps a gap from showing between them after rounding to whole pixels.
	canvas.FillRect(static_cast<int>(cx - r * 0.62 + head), static_cast<int>(cy - shaft),
		static_cast<int>(cx + r * 0.6), static_cast<int>(cy + shaft), 0xFFFFFFFF);
	return CataloguePng(canvas);
}

std::string CatalogueArrowPicture(int side)
{
	// A grey arrow head pointing right on a clear ground: the row opens its game.
	Canvas canvas(side, side);
	const double s = side;
	canvas.FillTriangle(s * 0.25, s * 0.1, s * 0.8, s * 0.5, s * 0.25, s * 0.9, 0xFF707070);
	return CataloguePng(canvas);
}

std::string CatalogueBackgroundPicture(int width, int height)
{
	// Warm paper white at the top to a light stone at the bottom, row by row.
	const int top[3] = {0xF6, 0xF3, 0xEC}, bottom[3] = {0xD6, 0xCF, 0xC2};
	Canvas canvas(width, height);
	for (int y = 0; y < height; ++y)
	{
		// Runs from 0 in the first row to 1 in the last; a picture one row high takes the top
		// colour instead of dividing by zero.
		const double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
		unsigned colour = 0xFF000000u;
		// Mixes red, green and blue in turn, with 0.5 added to round, and shifts them to bits 16,
		// 8 and 0 below the opaque alpha.
		for (int c = 0; c < 3; ++c)
			colour |= static_cast<unsigned>(top[c] + (bottom[c] - top[c]) * t + 0.5) << (16 - 8 * c);
		canvas.FillRect(0, y, width, y + 1, colour);
	}
	// The pages' header lies 6 points down: above it the title bar's dark edge, so the bar
	// reaches the top of the screen.
	canvas.FillRect(0, 0, width, std::min(height, kCatalogueHeaderTop), kCatalogueHeaderEdge);
	return CataloguePng(canvas);
}

// Fills four bars round the window and never touches the window itself, which stays clear. x1 and
// y1 are one past its last pixel: 32, 2, 288, 172 leaves a window of 256 x 170. The margins must
// be at least one pixel wide on each side to hold the rim.
std::string CatalogueFramePicture(int width, int height, int x0, int y0, int x1, int y1)
{
	Canvas canvas(width, height);
	canvas.FillRect(0, 0, width, y0, 0xFF202020);
	canvas.FillRect(0, y1, width, height, 0xFF202020);
	canvas.FillRect(0, y0, x0, y1, 0xFF202020);
	canvas.FillRect(x1, y0, width, y1, 0xFF202020);
	// The rim: one light pixel just outside the window.
	canvas.FillRect(x0 - 1, y0 - 1, x1 + 1, y0, 0xFFB0B0B0);
	// The rim is drawn over the bars, so it must come after them. The two level strips are a pixel
	// longer at each end and so cover the corners.
	canvas.FillRect(x0 - 1, y1, x1 + 1, y1 + 1, 0xFFB0B0B0);
	canvas.FillRect(x0 - 1, y0, x0, y1, 0xFFB0B0B0);
	canvas.FillRect(x1, y0, x1 + 1, y1, 0xFFB0B0B0);
	return CataloguePng(canvas);
}

namespace
{

// The interface images of "window", by their place in the file.
constexpr int kWindowArrow = 0;
constexpr int kWindowBuy = 1;
constexpr int kWindowBack = 2;
constexpr int kWindowVideo = 3;
constexpr int kWindowSend = 4;
constexpr int kWindowBackground = 5; // the pages' background
constexpr int kWindowBestSellersTab = 6; // then what's new, the table, the review form
constexpr int kWindowWhatsNewTab = 7;
constexpr int kWindowCatalogueTab = 8;
constexpr int kWindowReviewTab = 9;
constexpr int kWindowShotFrame = 10; // the screenshots' frames, wide and narrow: the screenshot
constexpr int kWindowShotFrameP = 25; // shows through their window
constexpr int kWindowBackdrop = 11; // behind the covers
constexpr int kWindowChecked = 12;
constexpr int kWindowUnchecked = 13;
constexpr int kWindowLine = 14;
constexpr int kWindowRankStar = 15;
constexpr int kWindowHeader = 16;
constexpr int kWindowOk = 17;
constexpr int kWindowBox = 18;
constexpr int kWindowForYouTab = 19;
constexpr int kWindowFirstStar = 20; // the rating stars: full, half and empty
constexpr int kWindowIconHolder = 23;
constexpr int kWindowSwitch = 24;
constexpr int kWindowNew = 26;
// Places 0 to 26 are the interface pictures; the languages' banners follow from 27, so adding a
// picture here moves all of them.
constexpr int kWindowInterfaceCount = 27;

// The catalogue's text sources: ids 0 to 50 are "strings.bar", then the sample records' texts.
constexpr int kCatalogueStringCount = 51;
constexpr int kTextGenre = 51;
constexpr int kTextFirstDescription = 52; // one per sample game
constexpr int kTextFreeEdition = 57;
constexpr int kCatalogueTextCount = 58;

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error)
{
	// A failed open leaves the stream in a failed state and the write then does nothing, so the
	// one test below catches both.
	std::ofstream out(path, std::ios::binary);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	if (!out)
	{
		error = "cannot write " + path;
		return false;
	}
	return true;
}

} // namespace

std::vector<std::string> CatalogueWindowPictures(const std::vector<std::string>& languages)
{
	std::vector<std::string> window;
	// Each pass adds exactly one picture, which makes the place in the list equal to the constant,
	// whatever the order of the cases.
	for (int i = 0; i < kWindowInterfaceCount; ++i)
		switch (i)
		{
		case kWindowArrow:
			window.push_back(CatalogueArrowPicture(32));
			break;
		case kWindowBuy:
			window.push_back(CatalogueButtonPicture(103, 51, ButtonMark::PriceTag));
			break;
		case kWindowBack:
			window.push_back(CatalogueBackPicture(62, 61));
			break;
		case kWindowVideo:
			window.push_back(CatalogueButtonPicture(103, 51, ButtonMark::PlayDisc));
			break;
		case kWindowSend:
			window.push_back(CatalogueButtonPicture(130, 54, ButtonMark::Envelope));
			break;
		case kWindowBackground:
			window.push_back(CatalogueBackgroundPicture(320, 480));
			break;
		case kWindowBestSellersTab:
			window.push_back(CatalogueTabIconPicture(30, TabGlyph::Cup));
			break;
		case kWindowWhatsNewTab:
			window.push_back(CatalogueTabIconPicture(30, TabGlyph::Sparkles));
			break;
		case kWindowCatalogueTab:
			window.push_back(CatalogueTabIconPicture(30, TabGlyph::List));
			break;
		case kWindowReviewTab:
			window.push_back(CatalogueTabIconPicture(30, TabGlyph::SpeechBubble));
			break;
		case kWindowForYouTab:
			window.push_back(CatalogueTabIconPicture(30, TabGlyph::Heart));
			break;
		case kWindowShotFrame:
			window.push_back(CatalogueFramePicture(320, 174, 32, 2, 288, 172));
			break;
		case kWindowShotFrameP:
			window.push_back(CatalogueFramePicture(135, 174, 3, 2, 133, 172));
			break;
		case kWindowBackdrop:
			window.push_back(CatalogueBackdropPicture(320, 480));
			break;
		case kWindowChecked:
		case kWindowUnchecked:
			window.push_back(CatalogueCheckPicture(19, i == kWindowChecked));
			break;
		case kWindowLine:
			window.push_back(CatalogueLinePicture(320, 2));
			break;
		case kWindowRankStar:
			window.push_back(CatalogueRankStarPicture(116, 111));
			break;
		case kWindowHeader:
			window.push_back(CatalogueHeaderPicture(320, 43));
			break;
		case kWindowOk:
			window.push_back(CatalogueButtonPicture(67, 54, ButtonMark::None));
			break;
		case kWindowBox:
			window.push_back(CatalogueBoxPicture(291, 224));
			break;
		case kWindowIconHolder:
			window.push_back(CatalogueIconHolderPicture(64));
			break;
		case kWindowSwitch:
			window.push_back(CatalogueSwitchPicture(204, 33, 0xFF35557F, 0xFFD8D8D8));
			break;
		case kWindowNew:
			window.push_back(CatalogueNewPicture(43, 23));
			break;
		default: // the rating stars
		{
			// Places 20 to 22 reach this case and index the fills 0 to 2. A new place needs a case
			// of its own, or it would land here and index past the array.
			const StarFill fills[] = {StarFill::Full, StarFill::Half, StarFill::Empty};
			window.push_back(CatalogueStarPicture(30, fills[i - kWindowFirstStar]));
			break;
		}
		}
	// Each language's pair: banners with the language's code, in its own letters.
	for (const std::string& language : languages)
	{
		// Only a to z are changed: "fr" becomes "FR". Language l gets its narrow banner at place
		// 27 + 2 * l and its wide one right after it.
		std::string code;
		for (char c : language)
			code += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
		window.push_back(CatalogueBannerPicture(64, 32, code));
		window.push_back(CatalogueBannerPicture(128, 32, code));
	}
	return window;
}

std::vector<CatalogueGameDef> SampleCatalogueGames()
{
	const char* codes[5] = {"LANT", "MOSS", "CIND", "TIDE", "QUIL"};
	std::vector<CatalogueGameDef> games;
	for (int g = 0; g < 5; ++g)
	{
		CatalogueGameDef game;
		game.code = codes[g];
		game.demoCode = g == 1 ? "MOSD" : "XXXX";
		// The four orders differ on purpose of the formulas: for the five games they give 1 2 3 4
		// 5, then 1 4 2 5 3, then 5 4 3 2 1, then 1 0 3 0 5.
		game.priority[0] = g + 1;
		game.priority[1] = (g * 3) % 5 + 1;
		game.priority[2] = 5 - g;
		game.priority[3] = g % 2 ? 0 : g + 1;
		game.tables[0] = "US:120;GB:80;XX:10;";
		game.tables[1] = "US:8;GB:7;XX:8;";
		game.tables[5] = "US:2.99;GB:1.99;XX:2.99;";
		games.push_back(game);
	}
	return games;
}

bool WriteCatalogueFiles(const std::string& samplesDir, const std::string& dataDir, std::string& error)
{
	std::vector<std::vector<std::string>> texts;
	// Read before anything is made on disk, so missing texts leave no folder behind.
	if (!ReadLanguageTexts(samplesDir, "catalogue", kCatalogueTextCount, texts, error))
		return false;
	std::string folder = dataDir + "/catalogue";
	// The result is not needed: the folder may already be there, and if it could not be made the
	// first WriteFile reports it. Only the last level is created, so dataDir must exist.
	mkdir(folder.c_str(), 0755);
	// The order must match the tables in `texts`, since both are indexed by the same l.
	const std::vector<std::string> languages = {"en", "fr", "it", "de", "es", "ja"};
	const char* names[5] = {"Lantern Reef", "Moss Runner", "Cinder Keep", "Tidal Forge", "Quill Hollow"};
	const unsigned colours[5] = {0xFF3070C0, 0xFF40A040, 0xFFC04030, 0xFF2090A0, 0xFFA08030};
	const Emblem emblems[5] = {Emblem::Lantern, Emblem::Tree, Emblem::Tower, Emblem::Anvil, Emblem::Quill};
	const std::vector<CatalogueGameDef> games = SampleCatalogueGames();
	std::vector<std::pair<std::string, std::string>> records;
	for (int g = 0; g < 5; ++g)
	{
		const CatalogueGameDef& game = games[g];
		std::string splash = CatalogueGameArt(161, 255, colours[g], names[g], emblems[g], GamePicture::Cover);
		std::string shots[3];
		// The middle screenshot lies on its side, 240 x 160; the other two stand upright at 160 x
		// 240.
		for (int k = 0; k < 3; ++k)
			shots[k] = CatalogueGameArt(k == 1 ? 240 : 160, k == 1 ? 160 : 240, colours[g], names[g], emblems[g],
				GamePicture::Screenshot, k);
		const std::string icon = CatalogueGameArt(57, 57, colours[g], names[g], emblems[g], GamePicture::Icon);
		// The pictures are the same in each language and are stored whole in every record; only
		// the genre and the description change. Game g's description is text 52 + g, so 56 is the
		// last before the free edition's text at 57.
		for (std::size_t l = 0; l < languages.size(); ++l)
			records.emplace_back(game.code + "_" + languages[l] + ".IGP",
				CatalogueGameRecord(splash, icon, names[g], texts[l][kTextGenre], texts[l][kTextFirstDescription + g],
					shots));
	}
	// This record has the same code as the game named in "igpdata", exists in English only and has
	// three empty screenshots. The temporary vector lives until the whole statement ends, so its
	// pointer holds during the call.
	records.emplace_back("MWCK_en.IGP",
		CatalogueGameRecord(CatalogueGameArt(64, 64, 0xFF808080, "Marrowick", Emblem::Quill, GamePicture::Cover),
			CatalogueGameArt(57, 57, 0xFF808080, "Marrowick", Emblem::Quill, GamePicture::Icon), "Marrowick", "", "",
			std::vector<std::string>(3).data()));
	std::vector<std::string> window = CatalogueWindowPictures(languages);
	std::vector<std::vector<std::string>> strings;
	// Keeps ids 0 to 50 for "strings.bar"; the later texts go into the game records and the demo
	// files instead.
	for (const std::vector<std::string>& table : texts)
		strings.emplace_back(table.begin(), table.begin() + kCatalogueStringCount);
	// The MOSD prefix must match the demoCode that SampleCatalogueGames gives Moss Runner. One
	// icon and two texts for each of six languages make 13 files in a single entry.
	std::vector<std::pair<std::string, std::string>> demo = {
		{"MOSD_icon.png", CatalogueGameArt(57, 57, 0xFF40A040, "Moss Runner Lite", Emblem::Tree, GamePicture::Icon)}};
	for (std::size_t l = 0; l < languages.size(); ++l)
	{
		demo.emplace_back("MOSD_gametitle_" + languages[l] + ".txt", "Moss Runner Lite");
		demo.emplace_back("MOSD_gamedescription_" + languages[l] + ".txt", texts[l][kTextFreeEdition]);
	}
	// Stops at the first file that fails, with its path in `error`; files written before it stay
	// on disk.
	return WriteFile(folder + "/igpdata", CatalogueIgpData("MWCK", "v1.4.0", languages), error) &&
		WriteFile(folder + "/IGPConfig", CatalogueConfig(games), error) &&
		WriteFile(folder + "/textures", CataloguePack(records), error) &&
		WriteFile(folder + "/window", CatalogueWindow(window), error) &&
		WriteFile(folder + "/demodata", CatalogueDemoData({demo}), error) &&
		WriteFile(folder + "/strings.bar", CatalogueStrings(strings), error);
}

} // namespace bundle
