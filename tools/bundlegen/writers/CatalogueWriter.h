#pragma once

// The promotion catalogue's files: "igpdata", the configuration "IGPConfig", the pack "textures"
// with its game records, "window", "demodata" and the string table "strings.bar", in the formats
// the catalogue reads (little-endian integers, UTF-16 texts). The builders return whole files as
// bytes, so tests make their fixtures with them; WriteCatalogueFiles writes a small sample
// catalogue into data/catalogue/.

#include <string>
#include <vector>

namespace bundle
{

class Canvas;

//! One game of a configuration.
struct CatalogueGameDef
{
	std::string code;              //!< 4 characters
	std::string demoCode = "XXXX"; //!< four letters X: no free version
	int priority[4] = {0, 0, 0, 0};
	std::string tables[6];         //!< review counts, ratings, demo review counts, demo ratings, demo prices, prices
	std::string md5;               //!< 32 upper-case hexadecimal digits (or empty)
	std::string url;
	std::string fileName;
};

//! A picture as the bytes of its PNG file.
std::string CataloguePng(const Canvas& canvas);

std::string CatalogueIgpData(const std::string& game, const std::string& version,
	const std::vector<std::string>& languages);
//! Lengths are written as given: tests use it for bad data too.
std::string CatalogueConfig(const std::vector<CatalogueGameDef>& games, const std::string& version = "v1.4.0");
std::string CatalogueImageRecord(const std::string& bytes);
//! An image record that refers to the flag byte of another at the absolute position.
std::string CatalogueImageReference(int position);
std::string CatalogueTextRecord(const std::string& utf8);
std::string CatalogueGameRecord(const std::string& splash, const std::string& icon, const std::string& name,
	const std::string& secondText, const std::string& description, const std::string shots[3]);
//! A pack: the index of (name, record) entries, then the records.
std::string CataloguePack(const std::vector<std::pair<std::string, std::string>>& records);
std::string CatalogueWindow(const std::vector<std::string>& images);
//! "demodata": entries of 13 (name, data) files each.
std::string CatalogueDemoData(const std::vector<std::vector<std::pair<std::string, std::string>>>& entries);
//! A resource library of the entries.
std::string CatalogueResLib(const std::vector<std::string>& entries);
//! "strings.bar": per language (up to six) its strings, as text and offset blocks.
std::string CatalogueStrings(const std::vector<std::vector<std::string>>& languages);
//! A plain PNG picture of one colour with a frame, w x h.
std::string CataloguePicture(int width, int height, unsigned colour);
//! The free/paid switch, w x h: its left half (the side selected; the screen mirrors the picture
//! for the right side) in `selected`, its right half in `other`.
std::string CatalogueSwitchPicture(int width, int height, unsigned selected, unsigned other);
//! The back button, w x h: a round plate with an arrow pointing left.
std::string CatalogueBackPicture(int width, int height);
//! The rows' arrow, side x side: an arrow head pointing right.
std::string CatalogueArrowPicture(int side);
//! The pages' background (the tables, a game's page, the review form): a light ground, darker
//! towards the bottom, under black and red texts.
std::string CatalogueBackgroundPicture(int width, int height);
//! How much of a rating star is gold.
enum class StarFill
{
	Full,
	Half, // its left half gold, the rest grey
	Empty, // grey
};
//! A rating star, side x side.
std::string CatalogueStarPicture(int side, StarFill fill);
//! A screenshot's frame, laid over the screenshot: dark all round a see-through window
//! [x0, x1) x [y0, y1) with a light rim.
std::string CatalogueFramePicture(int width, int height, int x0, int y0, int x1, int y1);

//! The five games of the sample catalogue as its configuration names them.
std::vector<CatalogueGameDef> SampleCatalogueGames();
//! The sample catalogue, its texts from samplesDir/texts/catalogue_<code>.txt (ids 0 to 50 the
//! string table, 51 the games' genre, 52 to 56 their descriptions, 57 the free edition's).
bool WriteCatalogueFiles(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
