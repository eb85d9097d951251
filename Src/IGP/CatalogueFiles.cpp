/*
 * Finds, reads, writes and removes the catalogue's files in two folders, and parses their binary
 * formats. A path is built from the shared folder setting, which has to be set before the first
 * path is asked for, else both folders are the current directory. File bytes are read whole under
 * a size limit, then go to a parser that walks them with a ByteReader, whose failure sticks, so
 * several reads can be followed by one check. Writes and removals go only to the documents folder,
 * and only for names that pass the catalogue's name check.
 */
#include "CatalogueFiles.h"

#include "CatalogueHelpers.h"
#include "PlatformFiles.h"
#include "irrUtf8.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace igp
{

// The reader keeps a reference, so the data must outlive it. A start past the end makes it fail
// from the outset; a start exactly at the end is allowed, and only the first read of a byte then
// fails.
ByteReader::ByteReader(const std::string& data, std::size_t position) : m_data(data), m_position(position)
{
	m_ok = position <= data.size();
}

bool ByteReader::Bytes(std::size_t count, std::string& out)
{
	// While the reader is good, the position is at most the data's size, so the subtraction cannot
	// wrap. Comparing the count with what is left, rather than adding it to the position, keeps a
	// huge count from overflowing. A failed reader refuses even a count of 0, which the parsers
	// rely on.
	if (!m_ok || count > m_data.size() - m_position)
		return m_ok = false;
	out.assign(m_data, m_position, count);
	m_position += count;
	return true;
}

bool ByteReader::Skip(std::size_t count)
{
	if (!m_ok || count > m_data.size() - m_position)
		return m_ok = false;
	m_position += count;
	return true;
}

bool ByteReader::Seek(std::size_t position)
{
	if (!m_ok || position > m_data.size())
		return m_ok = false;
	m_position = position;
	return true;
}

int8_t ByteReader::I8()
{
	// The 0 returned on failure looks like a stored 0, so a caller must ask Ok() wherever 0 is a
	// valid value.
	if (!m_ok || m_position >= m_data.size())
		return m_ok = false, 0;
	return static_cast<int8_t>(m_data[m_position++]);
}

uint16_t ByteReader::U16()
{
	if (!m_ok || m_data.size() - m_position < 2)
		return m_ok = false, 0;
	const unsigned char* p = reinterpret_cast<const unsigned char*>(m_data.data()) + m_position;
	m_position += 2;
	// Bytes 34 12 give 0x1234. Going through unsigned char keeps a byte of 0x80 or more from being
	// sign-extended over the other one.
	return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t ByteReader::I16()
{
	return static_cast<int16_t>(U16());
}

int32_t ByteReader::I32()
{
	if (!m_ok || m_data.size() - m_position < 4)
		return m_ok = false, 0;
	const unsigned char* p = reinterpret_cast<const unsigned char*>(m_data.data()) + m_position;
	m_position += 4;
	// The bytes are joined as unsigned values, because shifting a high byte into the sign bit of
	// an int is not portable. Four FF bytes come out as -1, which is why the callers test counts
	// and lengths for being negative.
	return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
		(static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

namespace
{

CatalogueFolders s_folders{".", "."};

std::string Join(const std::string& folder, const std::string& name)
{
	// An absolute name is taken as it is and leaves the folder out of account.
	if (!name.empty() && name[0] == '/')
		return name;
	// Without this, an empty folder would turn "dateI" into "/dateI", a path at the root.
	if (folder.empty())
		return name;
	return folder + "/" + name;
}

} // namespace

void SetCatalogueFolders(const CatalogueFolders& folders)
{
	s_folders = folders;
}

const CatalogueFolders& GetCatalogueFolders()
{
	// This is a reference to the shared setting, so a later SetCatalogueFolders shows through it.
	return s_folders;
}

std::string BundlePath(const std::string& name)
{
	return Join(s_folders.bundle, name);
}

std::string DocumentsPath(const std::string& name)
{
	return Join(s_folders.documents, name);
}

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out)
{
	out.clear();
	struct stat info;
	// Only a regular file is opened, since opening a pipe, for one, could block. An empty file is
	// a success with empty output.
	if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
		return false;
	if (static_cast<unsigned long long>(info.st_size) > maxBytes)
		return false;
	FILE* file = std::fopen(path.c_str(), "rb");
	if (!file)
		return false;
	char block[65536];
	std::size_t got;
	while ((got = std::fread(block, 1, sizeof(block), file)) > 0)
	{
		// The size is checked again while reading, because the file may have grown since stat was
		// asked.
		if (out.size() + got > maxBytes)
		{
			std::fclose(file);
			out.clear();
			return false;
		}
		out.append(block, got);
	}
	// A read of 0 bytes means either the end or an error, and only ferror tells them apart.
	// Partial bytes are not handed out.
	bool ok = !std::ferror(file);
	std::fclose(file);
	if (!ok)
		out.clear();
	return ok;
}

bool ReadCatalogueFile(const std::string& name, std::size_t maxBytes, std::string& out)
{
	// The documents folder is tried after any failure of the bundle's file, so also when that one
	// is too large, not just when it is missing.
	return ReadWholeFile(BundlePath(name), maxBytes, out) || ReadWholeFile(DocumentsPath(name), maxBytes, out);
}

bool ReadDocumentsFile(const std::string& name, std::size_t maxBytes, std::string& out)
{
	return ReadWholeFile(DocumentsPath(name), maxBytes, out);
}

namespace
{

bool IsReadable(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

} // namespace

bool CatalogueFileExists(const std::string& name)
{
	return IsReadable(BundlePath(name)) || IsReadable(DocumentsPath(name));
}

bool DocumentsFileExists(const std::string& name)
{
	return IsReadable(DocumentsPath(name));
}

namespace
{

// What a documents file is written through, beside it (then "." and random letters follow).
const char* const kPartSuffix = ".part";

} // namespace

// This is the gate for WriteDocumentsFile and RemoveDocumentsFile, and the filter SettleDocuments
// passes on. A new kind of documents file needs its shape added to the list, or its writes are
// refused.
bool IsCatalogueFileName(const std::string& name)
{
	// The documents folder is the game's save folder, and may be one the player uses too.
	static const std::vector<const char*> ours = {"dateI", "installid", "first_run", "IGPCFG_?*", "priceUpdate_?*",
		"?*_save", "?*_icon.png", "?*_gametitle_?*.txt", "?*_gamedescription_?*.txt", "?*.IGP"};
	return IsSafeFileName(name) && Platform_NameHasShape(name, ours);
}

bool WriteDocumentsFile(const std::string& name, const std::string& bytes)
{
	// The check comes before the path is built: a safe name holds no '/', so Join cannot take it
	// for an absolute path and leave the documents folder.
	if (!IsCatalogueFileName(name))
		return false;
	const std::string target = DocumentsPath(name);
	const std::string temp = target + kPartSuffix;
	// What an earlier write of this very file left when a kill cut it off goes first.
	Platform_RemoveTemporaries(temp.c_str());
	// The catalogue's files can be fetched again: they are not flushed to the disk one by one.
	return Platform_ReplaceFile(temp.c_str(), target.c_str(), bytes.data(), bytes.size(), nullptr, false);
}

bool RemoveDocumentsFile(const std::string& name)
{
	if (!IsCatalogueFileName(name))
		return false;
	const std::string target = DocumentsPath(name);
	const std::string temp = target + kPartSuffix;
	// The leftovers go before the file itself. If the file went first and a kill followed,
	// SettleDocuments would find it missing and could give its name back to a second name. The
	// result tells only whether the file itself was removed, so it is false when there was none.
	Platform_RemoveSecondNames(temp.c_str());
	Platform_RemoveTemporaries(temp.c_str());
	return std::remove(target.c_str()) == 0;
}

std::vector<std::string> SettleDocuments()
{
	if (s_folders.documents.empty())
		return {};
	return Platform_SettleSecondNamesIn(s_folders.documents, kPartSuffix, IsCatalogueFileName);
}

bool IsSafeFileName(const std::string& name)
{
	// Refusing a leading '.' rules out "." and ".." as well as hidden files.
	if (name.empty() || name.size() > 48 || name[0] == '.')
		return false;
	// The cast is needed because isalnum is undefined for a negative char, which bytes above 0x7F
	// may be.
	for (char c : name)
		if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
			return false;
	return true;
}

std::string Utf16LeToUtf8(const std::string& bytes)
{
	std::string out;
	// An odd last byte is no whole unit and is dropped.
	std::size_t units = bytes.size() / 2;
	auto unit = [&bytes](std::size_t i) {
		return static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * i]) |
			(static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
	};
	for (std::size_t i = 0; i < units; ++i)
	{
		uint32_t c = unit(i);
		// A high and a low surrogate make one character, and the inner ++i consumes the second
		// unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The test of i + 1 keeps
		// a high surrogate at the very end from reading past the bytes.
		if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF)
			c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
		irr::core::appendUtf8(out, c);
	}
	return out;
}

namespace
{

// A fixed-width text field up to its first NUL.
std::string FieldText(const std::string& field)
{
	// A field filled to its last byte has no NUL; find then gives npos and substr takes the whole
	// field.
	return field.substr(0, field.find('\0'));
}

} // namespace

// The layout is a 5-byte game code, a 6-byte version, a signed count byte and 2 bytes per
// language. When the data ends among the languages, the result is false but the output already
// holds what was read before.
bool ParseIgpData(const std::string& data, IgpData& out)
{
	ByteReader reader(data);
	std::string game, version;
	if (!reader.Bytes(5, game) || !reader.Bytes(6, version))
		return false;
	int count = reader.I8();
	if (!reader.Ok() || count < 0)
		return false;
	out.game = FieldText(game).substr(0, 4);
	out.version = FieldText(version);
	out.languages.clear();
	for (int i = 0; i < count; ++i)
	{
		std::string code;
		if (!reader.Bytes(2, code))
			return false;
		out.languages.push_back(FieldText(code));
	}
	return true;
}

namespace
{

bool SameRegion(const std::string& a, const std::string& b)
{
	if (a.size() != b.size())
		return false;
	for (std::size_t i = 0; i < a.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
			return false;
	return true;
}

std::string Trim(const std::string& text)
{
	std::size_t begin = 0, end = text.size();
	while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
		++begin;
	while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
		--end;
	return text.substr(begin, end - begin);
}

} // namespace

// The value is left untouched when no pair matches, so a caller's default survives. With
// "US:0.99;GB:0.59;US:1.49;" and region "us" the scan goes on past the first match and gives
// "1.49".
bool RegionValue(const std::string& table, const std::string& region, std::string& value)
{
	bool found = false;
	std::size_t position = 0;
	std::size_t end = table.find('\0');
	if (end == std::string::npos)
		end = table.size();
	for (int pairs = 0; position < end && pairs < 200;)
	{
		std::size_t colon = table.find(':', position);
		if (colon == std::string::npos || colon >= end)
			break;
		// A last pair without its closing ';' ends the scan and is not taken.
		std::size_t semicolon = table.find(';', colon + 1);
		if (semicolon == std::string::npos || semicolon >= end)
			break;
		std::string key = Trim(table.substr(position, colon - position));
		std::string text = Trim(table.substr(colon + 1, semicolon - colon - 1));
		// Moving on before the checks below is what makes the loop end: a skipped run does not
		// raise the pair count, but it is still passed.
		position = semicolon + 1;
		// A key may not hold the separators of the next pair: such a run is no pair.
		if (key.empty() || text.empty() || key.find(';') != std::string::npos)
			continue;
		++pairs;
		if (SameRegion(key, region))
		{
			value = text;
			found = true;
		}
	}
	return found;
}

int RegionInt(const std::string& table, const std::string& region)
{
	std::string value;
	if (!RegionValue(table, region, value))
		return 0;
	// Reading stops at the first character that is no digit, so "12x" gives 12 and text without a
	// leading number gives 0, the same as a missing region.
	return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

namespace
{

ConfigStatus ReadConfigGames(const std::string& data, const std::string& region, std::vector<GameConfig>& games)
{
	ByteReader reader(data);
	std::string version;
	// Data shorter than the six version bytes is reported as a bad version too, not as bad data.
	if (!reader.Bytes(6, version) || version != ConfigVersion)
		return ConfigStatus::BadVersion;
	int32_t count = reader.I32();
	if (!reader.Ok())
		return ConfigStatus::BadData;
	if (count < 0 || count > MaxGames)
		return ConfigStatus::BadCount;
	for (int i = 0; i < count; ++i)
	{
		GameConfig game;
		std::string code, demoCode;
		if (!reader.Bytes(4, code) || !reader.Bytes(4, demoCode))
			return ConfigStatus::BadData;
		game.code = FieldText(code);
		game.demoCode = FieldText(demoCode);
		// These reads need no check of their own. If the data ends here, the lengths below read as
		// 0, and the first table's Bytes call then fails even for 0 bytes.
		for (int& priority : game.priority)
			priority = reader.I32();
		// All six lengths stand together before the six tables, so they have to be read first.
		int32_t lengths[6];
		for (int32_t& length : lengths)
		{
			length = reader.I32();
			if (length < 0 || length > 1022)
				return ConfigStatus::BadData;
		}
		std::string tables[6];
		for (int t = 0; t < 6; ++t)
			if (!reader.Bytes(static_cast<std::size_t>(lengths[t]), tables[t]))
				return ConfigStatus::BadData;
		// This looks at the table lengths, not at the region's values: a game rated only in other
		// regions has zeros here but does not count as having no ratings.
		game.noRatings = lengths[0] == 0 && lengths[1] == 0 && lengths[2] == 0 && lengths[3] == 0;
		game.reviewCount = RegionInt(tables[0], region);
		game.rating = RegionInt(tables[1], region);
		game.demoReviewCount = RegionInt(tables[2], region);
		game.demoRating = RegionInt(tables[3], region);
		RegionValue(tables[4], region, game.demoPrice);
		RegionValue(tables[5], region, game.price);
		std::string md5, url, fileName;
		if (!reader.Bytes(32, md5))
			return ConfigStatus::BadData;
		game.md5 = FieldText(md5);
		// The length is a signed byte, so a URL has at most 127 bytes and a byte of 0x80 or more
		// is refused as negative.
		int urlLength = reader.I8();
		if (urlLength < 0 || !reader.Bytes(static_cast<std::size_t>(urlLength), url))
			return ConfigStatus::BadData;
		int nameLength = reader.I8();
		if (nameLength < 0 || nameLength > 14 || !reader.Bytes(static_cast<std::size_t>(nameLength), fileName))
			return ConfigStatus::BadData;
		game.url = FieldText(url);
		game.fileName = FieldText(fileName);
		games.push_back(game);
	}
	return ConfigStatus::Ok;
}

} // namespace

ConfigStatus ParseConfig(const std::string& data, const std::string& region, std::vector<GameConfig>& games)
{
	// Games are gathered in a local list and swapped in only on success, so the caller gets a
	// whole list or an empty one, never the games before an error.
	std::vector<GameConfig> read;
	ConfigStatus status = ReadConfigGames(data, region, read);
	games.clear();
	if (status == ConfigStatus::Ok)
		games.swap(read);
	return status;
}

bool ParsePackIndex(const std::string& data, std::vector<PackEntry>& entries)
{
	entries.clear();
	ByteReader reader(data);
	int32_t count = reader.I32();
	// An entry takes 19 bytes, 15 of name and 4 of offset, so 40 bytes left allow a count of at
	// most 2. Dividing avoids an overflow, and a false count is refused before the loop starts.
	if (!reader.Ok() || count < 0 || static_cast<std::size_t>(count) > reader.Left() / 19)
		return false;
	for (int32_t i = 0; i < count; ++i)
	{
		std::string name;
		reader.Bytes(15, name);
		PackEntry entry;
		entry.name = FieldText(name);
		// The offset is not checked against the file here; ParseGameRecord refuses one past the
		// end.
		entry.offset = static_cast<uint32_t>(reader.I32());
		if (!reader.Ok())
			return false;
		entries.push_back(entry);
	}
	return true;
}

int PackIndexForFile(const std::vector<PackEntry>& entries, const std::string& name)
{
	for (std::size_t i = 0; i < entries.size(); ++i)
		if (entries[i].name == name)
			return static_cast<int>(i);
	return -1;
}

int PackIndexForHostGame(const std::vector<PackEntry>& entries, const std::string& game, const std::string& language,
	const std::string& country)
{
	int entry = PackIndexForFile(entries, game + "_" + language + "_" + country + ".IGP");
	if (entry == -1)
		entry = PackIndexForFile(entries, game + "_" + language + ".IGP");
	// For game "ABCD" a fallback name has 5 + 2 + 4 = 11 characters. The length is compared first,
	// so the suffix position cannot wrap. The loop's own condition skips the search when an
	// earlier name matched and stops it at the first hit.
	const std::string prefix = game + "_", suffix = ".IGP";
	for (std::size_t i = 0; entry == -1 && i < entries.size(); ++i)
	{
		const std::string& name = entries[i].name;
		// "<game>_xx.IGP": a two-letter language code between the prefix and the suffix.
		if (name.size() == prefix.size() + 2 + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
			name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
			entry = static_cast<int>(i);
	}
	return entry;
}

namespace
{

bool ReadSizedBytes(ByteReader& reader, std::string& bytes)
{
	int32_t length = reader.I32();
	// The sign is tested before the cast, as a negative length would turn into a huge size.
	if (!reader.Ok() || length < 0 || static_cast<std::size_t>(length) > ScratchSize)
		return false;
	return reader.Bytes(static_cast<std::size_t>(length), bytes);
}

} // namespace

// A zero flag is followed by a length and the bytes; any other flag by a 4-byte position counted
// from the start of the file. Images shared by records can thus be stored once.
bool ReadImageRecord(ByteReader& reader, std::string& bytes)
{
	int flag = reader.I8();
	if (!reader.Ok())
		return false;
	if (flag == 0)
		return ReadSizedBytes(reader, bytes);
	int32_t position = reader.I32();
	if (!reader.Ok() || position < 0)
		return false;
	// This is the place just after the reference: with the flag at 100 and the position at 101 to
	// 104, reading resumes at 105.
	std::size_t back = reader.Position();
	// The referenced record must be a plain one: a chain of references is refused, so no
	// record can send the reader round in a loop.
	if (!reader.Seek(static_cast<std::size_t>(position)) || reader.I8() != 0 || !reader.Ok())
		return false;
	if (!ReadSizedBytes(reader, bytes))
		return false;
	return reader.Seek(back);
}

bool SkipImageRecord(ByteReader& reader)
{
	int flag = reader.I8();
	if (!reader.Ok())
		return false;
	// A reference is passed over without following it, so its target is not checked here.
	if (flag != 0)
		return reader.Skip(4);
	int32_t length = reader.I32();
	if (!reader.Ok() || length < 0 || static_cast<std::size_t>(length) > ScratchSize)
		return false;
	return reader.Skip(static_cast<std::size_t>(length));
}

// The length counts bytes, not characters: "Hi" is stored as length 4 and four bytes.
bool ReadTextRecord(ByteReader& reader, std::string& utf8)
{
	std::string bytes;
	if (!ReadSizedBytes(reader, bytes))
		return false;
	utf8 = Utf16LeToUtf8(bytes);
	return true;
}

bool SkipTextRecord(ByteReader& reader)
{
	int32_t length = reader.I32();
	if (!reader.Ok() || length < 0 || static_cast<std::size_t>(length) > ScratchSize)
		return false;
	return reader.Skip(static_cast<std::size_t>(length));
}

// A record has no table of its parts, so those before a wanted one must be walked in their stored
// order: splash, icon, three texts, screenshots. The parts are bits, so 5 asks for splash and
// screenshots. On failure the output may already hold some of them.
bool ParseGameRecord(const std::string& file, std::size_t offset, int parts, GameRecordData& out)
{
	ByteReader reader(file, offset);
	if (!reader.Ok())
		return false;
	bool ok = (parts & RecordSplash) ? ReadImageRecord(reader, out.splash) : SkipImageRecord(reader);
	if (!ok)
		return false;
	if (parts & RecordIconAndTexts)
	{
		if (!ReadImageRecord(reader, out.icon) || !ReadTextRecord(reader, out.name) ||
			!ReadTextRecord(reader, out.secondText) || !ReadTextRecord(reader, out.description))
			return false;
	}
	else if (!SkipImageRecord(reader) || !SkipTextRecord(reader) || !SkipTextRecord(reader) ||
		!SkipTextRecord(reader))
		return false;
	// Nothing is read after the screenshots, so they need no skipping when not asked for.
	if (parts & RecordScreenshots)
		for (std::string& shot : out.screenshots)
			if (!ReadImageRecord(reader, shot))
				return false;
	return true;
}

bool ParseWindow(const std::string& data, int languageCount, int language, std::vector<std::string>& images,
	std::string languageImages[2])
{
	images.assign(WindowImageCount, std::string());
	languageImages[0].clear();
	languageImages[1].clear();
	ByteReader reader(data);
	for (int i = 0; i < WindowImageCount; ++i)
		if (!ReadSizedBytes(reader, images[i]))
			return false;
	// Each pair has to be read to find the next, as the sizes stand in the data. Language 1 gets
	// images 29 and 30, counted from 0. A language outside the count leaves both images empty and
	// is no error.
	for (int l = 0; l < languageCount; ++l)
		for (int k = 0; k < 2; ++k)
		{
			std::string image;
			if (!ReadSizedBytes(reader, image))
				return false;
			if (l == language)
				languageImages[k] = image;
		}
	return true;
}

bool ParseDemoData(const std::string& data, std::vector<DemoFile>& files)
{
	files.clear();
	ByteReader reader(data);
	int32_t count = reader.I32();
	// Each stored file takes at least its two lengths.
	if (!reader.Ok() || count < 0 || static_cast<std::size_t>(count) > reader.Left() / (DemoFilesPerEntry * 8))
		return false;
	for (int32_t e = 0; e < count; ++e)
		for (int f = 0; f < DemoFilesPerEntry; ++f)
		{
			DemoFile file;
			int32_t nameLength = reader.I32();
			if (!reader.Ok() || nameLength < 0 || nameLength > 48 || !reader.Bytes(nameLength, file.name))
				return false;
			// The name is cut at its NUL here, so UnpackDemoFiles judges the same name it writes.
			file.name = FieldText(file.name);
			if (!ReadSizedBytes(reader, file.data))
				return false;
			files.push_back(std::move(file));
		}
	return true;
}

bool UnpackDemoFiles()
{
	if (DocumentsFileExists("first_run"))
		return true;
	std::string data;
	std::vector<DemoFile> files;
	// The whole pack is parsed before the first write, so damaged data unpacks nothing and leaves
	// no marker.
	if (!ReadWholeFile(BundlePath("demodata"), MaxPackSize, data) || !ParseDemoData(data, files))
		return false;
	for (const DemoFile& file : files)
		if (IsSafeFileName(file.name))
			WriteDocumentsFile(file.name, file.data);
	// The marker is written last: a kill during the unpacking leaves it missing, and the next call
	// starts over. Only its existence is tested above, not its content.
	return WriteDocumentsFile("first_run", "peace");
}

} // namespace igp
