// Zip, pak and folder archives: reading members back, name folding, mount order, archives
// inside archives and folders, and damaged or crafted archives.

#include "CFileSystem.h"
#include "IArchiveReader.h"
#include "PakWriter.h"
#include "ZipWriter.h"
#include "irrAlloc.h"

#include "EngineTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::io;
using bundle::PakWriter;
using bundle::ZipWriter;
using Bytes = std::vector<unsigned char>;
using enginetest::ReadAll;

namespace
{

// Text that compresses, and bytes that do not.
std::string Prose(size_t n)
{
	std::string s;
	// Whole copies of the 42-character sentence are added until the length is reached. The resize
	// then cuts the overshoot: for n = 2000, 48 copies make 2016 characters and the last 16 go.
	while (s.size() < n)
		s += "the quick hero jumps over the lazy slime; ";
	s.resize(n);
	return s;
}

// Deterministic: the same n and seed give the same bytes, so a test can call this again to get the
// expected content instead of keeping a copy.
std::string Noise(size_t n, uint32_t seed)
{
	std::string s(n, '\0');
	for (char& c : s)
	{
		// Unsigned arithmetic wraps modulo 2^32, which a generator of this kind relies on. The
		// byte is taken from bits 16 to 23 because the low bits repeat after a short period.
		seed = seed * 1103515245u + 12345u;
		c = static_cast<char>(seed >> 16);
	}
	return s;
}

// Reads a whole member through the file system; "<none>" when it does not open.
std::string Slurp(IFileSystem& fs, const char* name)
{
	IReadFile* f = fs.createAndOpenFile(name);
	if (!f)
		return "<none>";
	std::string s = ReadAll(f);
	f->drop();
	return s;
}

// Asks one reader directly, so neither the mount order nor a file on the disk can supply the
// answer.
std::string Slurp(IArchiveReader* reader, const char* name)
{
	IReadFile* f = reader->openFile(name);
	if (!f)
		return "<none>";
	std::string s = ReadAll(f);
	f->drop();
	return s;
}

// An archive's bytes as a memory file (copied, owned by the file).
IReadFile* MemoryFile(const Bytes& bytes)
{
	// The block must come from the engine's own array new, because the file made below frees it.
	// The extra byte keeps the allocation non-empty for an empty archive and is not counted in the
	// file's size.
	c8* copy = new (EMH_DEFAULT) c8[bytes.size() + 1];
	// An empty vector may return a null data pointer, which memcpy must not be given even for zero
	// bytes.
	if (!bytes.empty())
		std::memcpy(copy, bytes.data(), bytes.size());
	return createMemoryReadFile(copy, static_cast<long>(bytes.size()), "archive", true);
}

// Returns null when the bytes are refused; otherwise the caller drops the reader. The file
// reference made here is given up before returning, so the reader lives on the reference it took
// itself.
IArchiveReader* ZipFromBytes(const Bytes& bytes, bool ignoreCase = true, bool ignorePaths = true)
{
	IReadFile* f = MemoryFile(bytes);
	IArchiveReader* r = createZipReader(f, ignoreCase, ignorePaths);
	f->drop();
	return r;
}

// Overwrites four bytes in little-endian order whatever the host's order is: 0x00080001 is stored
// as 01 00 08 00. There is no bounds check, so at + 3 must lie inside the vector.
void Put32(Bytes& b, size_t at, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t Get32(const Bytes& b, size_t at)
{
	// The bytes are promoted to int before shifting. The first three fit, but a top byte of 0x80
	// or more shifted by 24 would not, so that one is widened to an unsigned type first.
	return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

} // namespace

TEST(ZipArchive, StoredAndDeflatedMembersReadBack)
{
	const std::string big = Prose(100000);
	const std::string noise = Noise(5000, 7);
	ZipWriter zip;
	zip.AddFile("data/text.txt", big, ZipWriter::Method::Deflated);
	zip.AddFile("data/noise.bin", noise, ZipWriter::Method::Stored);
	zip.AddFile("empty.bin", std::string(), ZipWriter::Method::Deflated);
	zip.AddFile("empty_stored.bin", std::string(), ZipWriter::Method::Stored);
	// A name ending in a slash is a folder entry. It must not show up as a member, so the five
	// entries added here give a listing of four.
	zip.AddFile("folder/", std::string(), ZipWriter::Method::Stored);

	mwtest::TempDir dir;
	ASSERT_TRUE(zip.WriteTo(dir.file("a.zip")));
	CFileSystem fs;
	ASSERT_TRUE(fs.addZipFileArchive(dir.file("a.zip").c_str()));

	// The member was added as "data/text.txt" but is found by its base name: mounting with the
	// default flags ignores paths.
	EXPECT_EQ(Slurp(fs, "text.txt"), big);
	EXPECT_EQ(Slurp(fs, "noise.bin"), noise);
	EXPECT_EQ(Slurp(fs, "empty.bin"), "");
	EXPECT_EQ(Slurp(fs, "empty_stored.bin"), "");
	EXPECT_TRUE(fs.existFile("text.txt"));
	EXPECT_FALSE(fs.existFile("folder"));

	// Deflated members live in memory, stored ones are windows onto the archive.
	IReadFile* text = fs.createAndOpenFile("text.txt");
	IReadFile* raw = fs.createAndOpenFile("noise.bin");
	ASSERT_TRUE(text && raw);
	EXPECT_TRUE(text->isAllInMemory());
	EXPECT_FALSE(raw->isAllInMemory());
	EXPECT_EQ(raw->getSize(), 5000);
	text->drop();
	raw->drop();

	// The same archive from memory gives the same members; the listing is sorted.
	IArchiveReader* r = ZipFromBytes(zip.Build());
	ASSERT_NE(r, nullptr);
	// The names in order are empty.bin, empty_stored.bin, noise.bin and text.txt; '.' sorts before
	// '_'. Indexes outside 0 to 3 give null on both sides, as the checks on 4 and -1 show.
	ASSERT_EQ(r->getFileCount(), 4);
	EXPECT_STREQ(r->getFileName(0), "empty.bin");
	EXPECT_STREQ(r->getFileName(3), "text.txt");
	EXPECT_EQ(r->getFileName(4), nullptr);
	EXPECT_EQ(r->openFileByIndex(-1), nullptr);
	EXPECT_EQ(Slurp(r, "noise.bin"), noise);
	EXPECT_EQ(Slurp(r, "text.txt"), big);
	r->drop();
}

// Both members are windows onto the same archive file. If they shared its read position,
// alternating reads would mix their bytes, so each has to keep a position of its own.
TEST(ZipArchive, StoredMembersReadInAnyInterleaving)
{
	const std::string a = Noise(3000, 1), b = Noise(3000, 2);
	ZipWriter zip;
	zip.AddFile("a", a, ZipWriter::Method::Stored);
	zip.AddFile("b", b, ZipWriter::Method::Stored);
	mwtest::TempDir dir;
	ASSERT_TRUE(zip.WriteTo(dir.file("x.zip")));
	CFileSystem fs;
	ASSERT_TRUE(fs.addZipFileArchive(dir.file("x.zip").c_str()));

	IReadFile* fa = fs.createAndOpenFile("a");
	IReadFile* fb = fs.createAndOpenFile("b");
	ASSERT_TRUE(fa && fb);
	std::string ra, rb;
	char buf[700];
	// Five rounds of 700 bytes ask for 3500 of the 3000: four full reads make 2800 and the fifth
	// returns the remaining 200. Appending the returned count, not the buffer size, keeps stale
	// bytes out.
	for (int i = 0; i < 5; ++i)
	{
		ra.append(buf, static_cast<size_t>(fa->read(buf, sizeof(buf))));
		rb.append(buf, static_cast<size_t>(fb->read(buf, sizeof(buf))));
	}
	EXPECT_EQ(ra, a);
	EXPECT_EQ(rb, b);
	fa->drop();
	fb->drop();
}

TEST(ZipArchive, NameFoldingByFlags)
{
	ZipWriter zip;
	zip.AddFile("Data/Sub/File.TXT", std::string("x"));
	const Bytes bytes = zip.Build();

	// For one pair of flags: the name the reader lists, a name that must find the member and a
	// name that must not.
	struct Case
	{
		bool ignoreCase;
		bool ignorePaths;
		const char* listed;
		const char* finds;
		const char* misses;
	};
	// The requested name is folded the same way as the stored one. With paths ignored,
	// "other/FILE.txt" becomes "file.txt" and matches although no such folder exists, and a
	// backslash separates folders too. With paths kept, the base name alone misses.
	const Case cases[] = {
		{true, true, "file.txt", "other/FILE.txt", "Data/Sub/Nope.txt"},
		{true, false, "data/sub/file.txt", "DATA/sub/file.TXT", "File.TXT"},
		{false, true, "File.TXT", "x\\File.TXT", "file.txt"},
		{false, false, "Data/Sub/File.TXT", "Data/Sub/File.TXT", "data/sub/file.txt"},
	};
	for (const Case& c : cases)
	{
		IArchiveReader* r = ZipFromBytes(bytes, c.ignoreCase, c.ignorePaths);
		ASSERT_NE(r, nullptr);
		EXPECT_STREQ(r->getFileName(0), c.listed);
		EXPECT_TRUE(r->existFile(c.finds)) << c.finds;
		EXPECT_EQ(Slurp(r, c.finds), "x") << c.finds;
		EXPECT_FALSE(r->existFile(c.misses)) << c.misses;
		r->drop();
	}
}

TEST(ZipArchive, DamagedOrCraftedArchives)
{
	ZipWriter zip;
	zip.AddFile("one.txt", Prose(2000), ZipWriter::Method::Deflated);
	zip.AddFile("two.bin", Noise(300, 3), ZipWriter::Method::Stored);
	const Bytes good = zip.Build();
	// The end record is 22 bytes when it carries no comment, and it closes the archive. Offset 16
	// in it holds the start of the directory.
	const size_t eocd = good.size() - 22;
	const size_t cd = Get32(good, eocd + 16);
	// A directory entry has 46 fixed bytes followed by its name, here the 7 characters of
	// "one.txt". Changing the first member's name, or giving it an extra field, moves this offset.
	const size_t cd2 = cd + 46 + 7; // the second directory entry

	// mounts tells whether a reader is made at all. For a refused archive the listed text is not
	// looked at.
	struct Case
	{
		const char* what;
		Bytes bytes;
		bool mounts;
		const char* listed; // the members listed, joined by ","
	};
	// Works on a copy, so the damage of one case does not reach the next. The write covers four
	// bytes and may span two 16-bit fields: 0x00030003 at eocd + 8 sets both entry counts to 3.
	auto patched = [&](size_t at, uint32_t v) {
		Bytes b = good;
		Put32(b, at, v);
		return b;
	};
	// Damage to the end record refuses the whole archive, while a bad directory entry costs only
	// that member and the other stays listed. At cd + 8 the low half is the flags and the high
	// half the method, so 0x00080001 keeps deflate and sets the encryption bit. Deflate gains at
	// most about 1032 to 1, so 20000000 bytes would need over 19000 packed ones, far more than the
	// 2000 characters of text could have produced.
	const Case cases[] = {
		{"intact", good, true, "one.txt,two.bin"},
		{"empty file", Bytes(), false, ""},
		{"not a zip", Bytes(4000, 'z'), false, ""},
		{"truncated", Bytes(good.begin(), good.begin() + good.size() / 2), false, ""},
		{"directory past the end", patched(eocd + 16, 0x7ffffff0), false, ""},
		{"directory size past the end", patched(eocd + 12, 0x7ffffff0), false, ""},
		{"more entries than the directory holds", patched(eocd + 8, 0x00030003), false, ""},
		{"member longer than the archive", patched(cd + 20, 0x7fffffff), true, "two.bin"},
		{"local header offset past the end", patched(cd2 + 42, 0xfffffff0), true, "one.txt"},
		{"inflated size beyond the cap", patched(cd + 24, 0x7fffffff), true, "two.bin"},
		{"inflated size beyond any deflate ratio", patched(cd + 24, 20000000), true, "two.bin"},
		{"unknown method", patched(cd + 8, 0x000e0000), true, "two.bin"},
		{"encrypted", patched(cd + 8, 0x00080001), true, "two.bin"},
	};
	for (const Case& c : cases)
	{
		IArchiveReader* r = ZipFromBytes(c.bytes);
		// This check does not stop the test, so the remaining cases still run after a failure. The
		// null test that follows keeps a refused archive from being used.
		EXPECT_EQ(r != nullptr, c.mounts) << c.what;
		if (!r)
			continue;
		std::string listed;
		for (s32 i = 0; i < r->getFileCount(); ++i)
		{
			listed += (i ? "," : "") + std::string(r->getFileName(i));
			// A listed member must also open. That is what makes leaving bad entries out of the
			// listing worthwhile for callers that walk it by index.
			IReadFile* f = r->openFileByIndex(i);
			EXPECT_NE(f, nullptr) << c.what << " " << r->getFileName(i);
			if (f)
				f->drop();
		}
		EXPECT_EQ(listed, c.listed) << c.what;
		r->drop();
	}
}

TEST(ZipArchive, CorruptDeflateDataDoesNotOpen)
{
	ZipWriter zip;
	zip.AddFile("one.txt", Prose(5000), ZipWriter::Method::Deflated);
	// The local header of one.txt comes first, 30 bytes and then the 7-byte name, so byte 37
	// starts the deflate stream. Bits 1 and 2 of that byte hold the block type; 0xff sets both,
	// which is type 3.
	Bytes bytes = zip.Build();
	// The first block's header now names the reserved block type.
	bytes[30 + 7] = 0xff;
	IArchiveReader* r = ZipFromBytes(bytes);
	ASSERT_NE(r, nullptr);
	// The directory is intact, so the archive mounts and lists the member. The damage is found
	// when openFile inflates the data, and the caller gets null rather than partial content.
	EXPECT_TRUE(r->existFile("one.txt"));
	EXPECT_EQ(r->openFile("one.txt"), nullptr);

	// A member that inflates to less than its directory size is refused as well.
	Bytes shorter = zip.Build();
	const size_t cd = Get32(shorter, shorter.size() - 22 + 16);
	// Offset 24 of the directory entry is the inflated size. The stream yields 5000 bytes, one
	// short of the 5001 claimed here, so the sizes disagree by the smallest step.
	Put32(shorter, cd + 24, 5001);
	IArchiveReader* s = ZipFromBytes(shorter);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->openFile("one.txt"), nullptr);
	s->drop();
	r->drop();
}

TEST(ZipArchive, PrependedDataAndComments)
{
	ZipWriter zip;
	zip.AddFile("m.txt", std::string("member"), ZipWriter::Method::Stored);
	// The offsets stored in the archive count from its own first byte, so after this prefix they
	// are 1000 too small. The reader has to work out the shift to reach the member.
	Bytes bytes(1000, 'P');
	const Bytes archive = zip.Build();
	bytes.insert(bytes.end(), archive.begin(), archive.end());
	// A comment after the end record.
	bytes[bytes.size() - 2] = 5;
	// The five bytes match the comment length just written into the end record's last field. The
	// length has to be set first, because its position is counted from the end of the vector.
	bytes.insert(bytes.end(), {'h', 'e', 'l', 'l', 'o'});

	IArchiveReader* r = ZipFromBytes(bytes);
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(Slurp(r, "m.txt"), "member");
	r->drop();
}

TEST(PakArchive, MembersNamesAndBounds)
{
	PakWriter pak;
	const std::string longName(56, 'n'); // fills the field, no terminating zero
	ASSERT_TRUE(pak.AddFile("maps/Level1.bsp", std::string("level one")));
	ASSERT_TRUE(pak.AddFile(longName, Noise(100, 5)));
	ASSERT_TRUE(pak.AddFile("empty", std::string()));
	// The name field holds 56 bytes, so 57 characters are refused rather than cut, and so is an
	// empty name. Neither attempt leaves an entry behind: the count further down starts from
	// three.
	EXPECT_FALSE(pak.AddFile(longName + "x", std::string("too long")));
	EXPECT_FALSE(pak.AddFile("", std::string("no name")));
	const Bytes bytes = pak.Build();

	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("a.pak"), std::string(bytes.begin(), bytes.end()));
	CFileSystem fs;
	// Mounted caseless but with paths kept, so "maps/level1.bsp" finds "maps/Level1.bsp" while the
	// bare "level1.bsp" does not.
	ASSERT_TRUE(fs.addPakFileArchive(dir.file("a.pak").c_str(), true, false));
	EXPECT_EQ(Slurp(fs, "maps/level1.bsp"), "level one");
	EXPECT_EQ(Slurp(fs, longName.c_str()), Noise(100, 5));
	EXPECT_EQ(Slurp(fs, "empty"), "");
	EXPECT_EQ(Slurp(fs, "level1.bsp"), "<none>");

	// A damaged entry is left out, a damaged header refuses the archive.
	Bytes damaged = bytes;
	// The pak header holds the magic at 0, the directory offset at 4 and its length at 8. An entry
	// is a 56-byte name, then the member's offset and length, so directory + 56 is the offset of
	// the first member.
	const uint32_t directory = Get32(bytes, 4);
	Put32(damaged, directory + 56, 0x7fff0000);
	IReadFile* f = MemoryFile(damaged);
	// Paths are ignored this time, so "level1.bsp" would match if the damaged entry were still
	// listed. Its absence shows the entry was dropped, leaving two of three.
	IArchiveReader* r = createPakReader(f, true, true);
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(r->getFileCount(), 2);
	EXPECT_FALSE(r->existFile("level1.bsp"));
	EXPECT_EQ(Slurp(r, "empty"), "");
	r->drop();
	f->drop();

	struct Case
	{
		const char* what;
		size_t at;
		uint32_t value;
	};
	// Read as little-endian text the magic is "PACK"; adding 1 turns its first letter into 'Q'.
	// The other two values place the directory past the end of the file.
	const Case refused[] = {
		{"magic", 0, 0x4b434150 + 1},
		{"directory offset", 4, 0xfffffff0},
		{"directory length", 8, 0x7fffffff},
	};
	for (const Case& c : refused)
	{
		Bytes b = bytes;
		Put32(b, c.at, c.value);
		IReadFile* mf = MemoryFile(b);
		EXPECT_EQ(createPakReader(mf, true, true), nullptr) << c.what;
		mf->drop();
	}
	// The magic is right but the 12-byte header is cut short, so the reader must check the size
	// before it uses the directory fields.
	IReadFile* tiny = MemoryFile(Bytes{'P', 'A', 'C', 'K'});
	EXPECT_EQ(createPakReader(tiny, true, true), nullptr);
	tiny->drop();
}

TEST(FolderArchive, CaseAndPaths)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("app/data/2D/Hero.PNG"), std::string("hero"));
	// On a case-sensitive disk this makes "2d" a second folder beside "2D". Asking for
	// "data/2d/hero.png" then needs more than an exact folder match, because the file is in the
	// other one.
	mwtest::WriteFile(dir.file("app/data/2d/plain.txt"), std::string("plain"));
	mwtest::WriteFile(dir.file("elsewhere.txt"), std::string("abs"));

	CFileSystem caseless;
	ASSERT_TRUE(caseless.addFolderFileArchive(dir.file("app").c_str(), true, true));
	EXPECT_EQ(Slurp(caseless, "data/2d/hero.png"), "hero");
	EXPECT_EQ(Slurp(caseless, "data/2D/Hero.PNG"), "hero");
	EXPECT_EQ(Slurp(caseless, "data/2d/plain.txt"), "plain");
	EXPECT_EQ(Slurp(caseless, "./data/2d/../2d/plain.txt"), "plain");
	EXPECT_TRUE(caseless.existFile("DATA/2d/HERO.png"));
	EXPECT_FALSE(caseless.existFile("data/2d/villain.png"));
	// Paths are kept: the base name alone is not in the folder's top.
	EXPECT_EQ(Slurp(caseless, "hero.png"), "<none>");
	// An absolute name misses the folder and opens from the disk.
	EXPECT_EQ(Slurp(caseless, dir.file("elsewhere.txt").c_str()), "abs");

	CFileSystem exact;
	// The trailing slash must not change how names are joined to the folder. With case respected,
	// only the spelling on the disk is found.
	ASSERT_TRUE(exact.addFolderFileArchive((dir.file("app") + "/").c_str(), false, false));
	EXPECT_EQ(Slurp(exact, "data/2D/Hero.PNG"), "hero");
	EXPECT_EQ(Slurp(exact, "data/2d/hero.png"), "<none>");
	EXPECT_FALSE(exact.existFile("data/2d/hero.png"));
}

TEST(FileSystem, MountOrder)
{
	mwtest::TempDir dir;
	// ASSERT_TRUE returns from the lambda, not from the test. A failed write is recorded, and the
	// test then runs on into the mounts.
	auto zipWith = [&](const char* file, const char* text) {
		ZipWriter z;
		z.AddFile("same.txt", std::string(text));
		ASSERT_TRUE(z.WriteTo(dir.file(file)));
	};
	zipWith("first.zip", "zip 1");
	zipWith("second.zip", "zip 2");
	PakWriter p;
	p.AddFile("same.txt", std::string("pak"));
	p.AddFile("pakonly.txt", std::string("pak only"));
	ASSERT_TRUE(p.WriteTo(dir.file("a.pak")));
	mwtest::WriteFile(dir.file("f1/same.txt"), std::string("folder 1"));
	mwtest::WriteFile(dir.file("f2/same.txt"), std::string("folder 2"));
	mwtest::WriteFile(dir.file("f2/folderonly.txt"), std::string("folder only"));

	CFileSystem fs;
	ASSERT_TRUE(fs.addFolderFileArchive(dir.file("f1").c_str()));
	ASSERT_TRUE(fs.addFolderFileArchive(dir.file("f2").c_str()));
	EXPECT_EQ(Slurp(fs, "same.txt"), "folder 1");
	// The pak is mounted after both folders and still answers first. Zips come before paks and
	// paks before folders; within one kind the archive mounted first wins, so "zip 1" beats "zip
	// 2".
	ASSERT_TRUE(fs.addPakFileArchive(dir.file("a.pak").c_str()));
	EXPECT_EQ(Slurp(fs, "same.txt"), "pak");
	ASSERT_TRUE(fs.addZipFileArchive(dir.file("first.zip").c_str()));
	ASSERT_TRUE(fs.addZipFileArchive(dir.file("second.zip").c_str()));
	EXPECT_EQ(Slurp(fs, "same.txt"), "zip 1");
	// A name missing from the earlier archives falls through to the later ones, so the lower kinds
	// stay reachable.
	EXPECT_EQ(Slurp(fs, "pakonly.txt"), "pak only");
	EXPECT_EQ(Slurp(fs, "folderonly.txt"), "folder only");

	// Failed mounts change nothing.
	EXPECT_FALSE(fs.addZipFileArchive(dir.file("missing.zip").c_str()));
	// The first file is plain text and the second a pak offered as a zip, so the content has to be
	// checked, not just whether the file opens.
	EXPECT_FALSE(fs.addPakFileArchive(dir.file("f1/same.txt").c_str()));
	EXPECT_FALSE(fs.addZipFileArchive(dir.file("a.pak").c_str()));
	EXPECT_EQ(Slurp(fs, "same.txt"), "zip 1");
}

TEST(FileSystem, ArchivesInsideFoldersAndArchives)
{
	const std::string deep = Prose(4000);
	ZipWriter inner;
	inner.AddFile("deep/stored.txt", std::string("inner stored"), ZipWriter::Method::Stored);
	inner.AddFile("deep/packed.txt", deep, ZipWriter::Method::Deflated);
	PakWriter innerPak;
	innerPak.AddFile("pak/member.txt", std::string("pak in zip"));

	ZipWriter outer;
	outer.AddFile("packs/inner_deflated.zip", inner.Build(), ZipWriter::Method::Deflated);
	outer.AddFile("packs/inner_stored.zip", inner.Build(), ZipWriter::Method::Stored);
	outer.AddFile("packs/inner.pak", innerPak.Build(), ZipWriter::Method::Deflated);

	mwtest::TempDir dir;
	mwtest::MakeDirs(dir.file("app/data/update"));
	ASSERT_TRUE(outer.WriteTo(dir.file("app/data/update/outer.zip")));

	// The two inner zips differ in how they are held: the deflated one is unpacked into memory,
	// the stored one is read through a window onto the outer zip, whose own stored members are
	// windows again.
	for (const char* innerName : {"packs/inner_deflated.zip", "packs/inner_stored.zip"})
	{
		// A new file system per round, so the inner zip of the first round cannot answer for the
		// second.
		CFileSystem fs;
		ASSERT_TRUE(fs.addFolderFileArchive(dir.file("app").c_str(), true, true));
		// The order of mounts matters: the folder supplies outer.zip, and outer.zip supplies the
		// inner archives. No path here leads to a file from the working directory.
		ASSERT_TRUE(fs.addZipFileArchive("data/update/outer.zip", true, false));
		ASSERT_TRUE(fs.addZipFileArchive(innerName, true, false)) << innerName;
		EXPECT_EQ(Slurp(fs, "deep/stored.txt"), "inner stored") << innerName;
		EXPECT_EQ(Slurp(fs, "deep/packed.txt"), deep) << innerName;
		ASSERT_TRUE(fs.addPakFileArchive("packs/inner.pak", true, false));
		EXPECT_EQ(Slurp(fs, "pak/member.txt"), "pak in zip");
	}
}
