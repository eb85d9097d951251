// The catalogue's files: where they are found, and the readers of every format ("igpdata", the
// configuration, the "textures" pack and its game records, "window", "demodata"). Readers work on
// bytes already read, check every count and length against what is left and against the
// catalogue's limits, and report bad data instead of reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace igp
{

//! The largest file or record the catalogue takes (its one scratch buffer's size).
const std::size_t ScratchSize = 524288;
//! The catalogue keeps fixed tables of this many games.
const int MaxGames = 100;
//! The largest "textures" pack read.
const std::size_t MaxPackSize = 64u << 20;

//! Sequential little-endian reader over bytes; every read fails, and keeps failing, once the data
//! runs out.
class ByteReader
{
public:
	ByteReader(const std::string& data, std::size_t position = 0);
	bool Bytes(std::size_t count, std::string& out);
	bool Skip(std::size_t count);
	bool Seek(std::size_t position);
	int8_t I8();
	int16_t I16();
	uint16_t U16();
	int32_t I32();
	std::size_t Position() const { return m_position; }
	std::size_t Left() const { return m_ok ? m_data.size() - m_position : 0; }
	bool Ok() const { return m_ok; }

private:
	const std::string& m_data;
	std::size_t m_position;
	bool m_ok = true;
};

//! The two folders: the application's data (read-only bundle files) and the player's documents
//! folder (downloads and markers). Tests point them at their own folders.
struct CatalogueFolders
{
	std::string bundle;
	std::string documents;
};
void SetCatalogueFolders(const CatalogueFolders& folders);
const CatalogueFolders& GetCatalogueFolders();
//! Path of a name in the bundle or the documents folder.
std::string BundlePath(const std::string& name);
std::string DocumentsPath(const std::string& name);
//! Reads a catalogue file, the bundle's first, then the documents folder's (the application's
//! file wins over a downloaded one of the same name). False when neither can be read whole
//! within maxBytes.
bool ReadCatalogueFile(const std::string& name, std::size_t maxBytes, std::string& out);
bool ReadDocumentsFile(const std::string& name, std::size_t maxBytes, std::string& out);
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out);
//! Whether the name can be opened in either folder.
bool CatalogueFileExists(const std::string& name);
bool DocumentsFileExists(const std::string& name);
//! Whether the name is one the catalogue writes in the documents folder, which it shares with the
//! game's saves and the player: "dateI", "installid", "first_run", "IGPCFG_" and "priceUpdate_"
//! names, a record's "_save" mark, a free edition's "_icon.png", "_gametitle_" and
//! "_gamedescription_" files and a game record's ".IGP", each a safe file name.
bool IsCatalogueFileName(const std::string& name);
//! Writes a documents file through a temporary file (name + ".part." and random letters, created
//! anew, never through a link) renamed into place; false when any byte could not be written (the
//! previous content then stays) or the name is none of the catalogue's. The temporary files an
//! earlier write of the same name left when a kill cut it off go first; no other file is touched.
bool WriteDocumentsFile(const std::string& name, const std::string& bytes);
//! Removes a documents file of the catalogue's, and first the second names and temporary files
//! writes of it left, so that nothing of it stays to take its name back.
bool RemoveDocumentsFile(const std::string& name);
//! Settles the second names writes of the catalogue's documents files left when a kill cut them
//! off (name + ".part.kept." and six letters or digits), as the game's saves are at start: beside
//! a whole file they go; where the file is missing, the newest takes its name back. Second names
//! of any other name (a "game.sav.part.kept." one among them) are not touched. Answers the
//! sentences of what was said.
std::vector<std::string> SettleDocuments();
//! Whether a name that comes from data may name a documents file: 1 to 48 characters of
//! letters, digits, '.', '_' and '-', not starting with '.'.
bool IsSafeFileName(const std::string& name);

//! UTF-16 little-endian bytes to UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16LeToUtf8(const std::string& bytes);

//! "igpdata": which game this is and its languages.
struct IgpData
{
	std::string game;                   //!< 4-character game code
	std::string version;                //!< catalogue data version, e.g. "v1.4.0"
	std::vector<std::string> languages; //!< two-letter codes by the game's language index
};
bool ParseIgpData(const std::string& data, IgpData& out);

//! One region table of the configuration ("US:0.99;GB:0.59;"): the value of the last pair whose
//! key equals the region (ASCII case folded); false when no pair matches. Scanning skips white
//! space before each token and always ends; a pair without ':' or ';' or with an empty key or
//! value is not counted; at most 200 pairs are looked at.
bool RegionValue(const std::string& table, const std::string& region, std::string& value);
int RegionInt(const std::string& table, const std::string& region);

//! What the configuration says about one game.
struct GameConfig
{
	std::string code;
	std::string demoCode;
	int priority[4] = {0, 0, 0, 0};
	int reviewCount = 0;
	int rating = 0;
	int demoReviewCount = 0;
	int demoRating = 0;
	std::string demoPrice;
	std::string price;
	bool noRatings = false;
	std::string md5;
	std::string url;
	std::string fileName;
};

enum class ConfigStatus
{
	Ok,
	BadVersion, //!< not "v1.4.0"
	BadCount,   //!< a game count below 0 or above 100
	BadData,    //!< a length out of range, or the file ends inside a game
};
const char* const ConfigVersion = "v1.4.0";
//! Reads a configuration for the device's region; the largest table taken is 1,022 bytes.
ConfigStatus ParseConfig(const std::string& data, const std::string& region, std::vector<GameConfig>& games);

//! One entry of the "textures" pack index.
struct PackEntry
{
	std::string name;
	uint32_t offset = 0;
};
bool ParsePackIndex(const std::string& data, std::vector<PackEntry>& entries);
//! The first entry whose name is exactly the given one, else -1.
int PackIndexForFile(const std::vector<PackEntry>& entries, const std::string& name);
//! The host game's own record: "<game>_<language>_<country>.IGP", else "<game>_<language>.IGP",
//! else its record in any other language ("<game>_<xx>.IGP", the first in the pack), so its name
//! shows in a language the pack has no record of it for; -1 when the pack has none at all.
int PackIndexForHostGame(const std::vector<PackEntry>& entries, const std::string& game, const std::string& language,
	const std::string& country);

//! Image and text records of a game record. An image record with a non-zero flag refers to
//! the flag byte of another image record of the same file; the reader comes back after it.
bool ReadImageRecord(ByteReader& reader, std::string& bytes);
bool SkipImageRecord(ByteReader& reader);
bool ReadTextRecord(ByteReader& reader, std::string& utf8);
bool SkipTextRecord(ByteReader& reader);

//! What a game record holds.
struct GameRecordData
{
	std::string splash;
	std::string icon;
	std::string name;
	std::string secondText;
	std::string description;
	std::string screenshots[3];
};
enum RecordParts
{
	RecordSplash = 1,
	RecordIconAndTexts = 2,
	RecordScreenshots = 4,
};
//! Reads the record at the offset, the parts asked for (skipped parts are still checked for
//! their length).
bool ParseGameRecord(const std::string& file, std::size_t offset, int parts, GameRecordData& out);

//! "window": 27 interface images, then two images per language; the pair of the language given
//! is kept.
const int WindowImageCount = 27;
const int WindowBackdrop = 11; //!< index of the backdrop texture among the 27
bool ParseWindow(const std::string& data, int languageCount, int language, std::vector<std::string>& images,
	std::string languageImages[2]);

//! One stored file of "demodata".
struct DemoFile
{
	std::string name;
	std::string data;
};
const int DemoFilesPerEntry = 13;
bool ParseDemoData(const std::string& data, std::vector<DemoFile>& files);
//! Unpacks the bundle's "demodata" into the documents folder once ("first_run" marks it done);
//! files with unsafe names are skipped. False when the data could not be read.
bool UnpackDemoFiles();

} // namespace igp
