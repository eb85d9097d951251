// Disk, memory and window files, and the file system's own operations (paths, folders,
// file lists). Archives are in ArchiveTests.cpp.

#include "CFileSystem.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "irrAlloc.h"

#include "EngineTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

using namespace irr;
using namespace irr::io;
using enginetest::ReadAll;

namespace
{

// The byte at offset i is the last digit of i, so what a read returns tells where it started, up
// to multiples of ten.
std::string Digits(size_t n)
{
	std::string s;
	for (size_t i = 0; i < n; ++i)
		s += static_cast<char>('0' + i % 10);
	return s;
}

// Restores the working directory a test changes.
class ScopedCwd
{
public:
	// With a null buffer getcwd allocates the result itself, which is why the destructor frees it.
	ScopedCwd() { m_saved = getcwd(nullptr, 0); }
	~ScopedCwd()
	{
		// If the directory cannot be restored, later tests would work in the wrong place, so the
		// run is ended.
		if (chdir(m_saved) != 0)
			std::abort();
		std::free(m_saved);
	}

private:
	char* m_saved;
};

} // namespace

TEST(ReadFile, OpensOnlyExistingNamedFiles)
{
	mwtest::TempDir dir;
	EXPECT_EQ(createReadFile(""), nullptr);
	EXPECT_EQ(createReadFile(dir.file("missing").c_str()), nullptr);

	mwtest::WriteFile(dir.file("a.bin"), Digits(20));
	IReadFile* f = createReadFile(dir.file("a.bin").c_str());
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(f->getSize(), 20);
	EXPECT_STREQ(f->getFileName(), dir.file("a.bin").c_str());
	EXPECT_FALSE(f->isAllInMemory());
	// A disk file has no block to point at, so callers have to be ready for null and use read
	// instead.
	EXPECT_EQ(f->getBuffer(), nullptr);
	f->drop();
}

TEST(ReadFile, PositionalReadLeavesThePositionAlone)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("a.bin"), Digits(20));
	IReadFile* f = createReadFile(dir.file("a.bin").c_str());
	ASSERT_NE(f, nullptr);

	ASSERT_TRUE(f->seek(3));
	char buf[8] = {};
	// The third argument is an offset from the start of the file. Offset 10 of the digits reads
	// "0123", and the position stays at the 3 set before.
	EXPECT_EQ(f->read(buf, 4, 10), 4);
	EXPECT_EQ(std::string(buf, 4), "0123");
	EXPECT_EQ(f->getPos(), 3);

	// Short reads at the end, and the current-position read continues from 3.
	EXPECT_EQ(f->read(buf, 8, 17), 3);
	// Continues from 3 and gets "34", which moves the position to 5; the relative seek of -2
	// brings it back to 3.
	EXPECT_EQ(f->read(buf, 2), 2);
	EXPECT_EQ(std::string(buf, 2), "34");
	EXPECT_TRUE(f->seek(-2, true));
	EXPECT_EQ(f->getPos(), 3);
	// A negative offset reads nothing and leaves the position as it was.
	EXPECT_EQ(f->read(buf, 4, -1), 0);
	EXPECT_EQ(f->getPos(), 3);
	f->drop();
}

TEST(MemoryReadFile, SeekBoundsAndReads)
{
	char data[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
	// The last argument is false because the block is a local array that the file must not free.
	IReadFile* f = createMemoryReadFile(data, 8, "mem", false);

	// The seek starts at from, and pos is where the file must stand afterwards, whether the seek
	// worked or not.
	struct Case
	{
		long from;
		long to;
		bool relative;
		bool ok;
		long pos;
	};
	// Position 8, just past the last byte, is allowed; 9 and -1 are not. A refused seek moves
	// nothing: 5 + 4 = 9 is out of range, so the position stays at 5.
	const Case cases[] = {
		{0, 8, false, true, 8},
		{0, 9, false, false, 0},
		{0, -1, false, false, 0},
		{2, 3, true, true, 5},
		{5, -5, true, true, 0},
		{5, 4, true, false, 5},
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(f->seek(c.from));
		EXPECT_EQ(f->seek(c.to, c.relative), c.ok) << c.from << " " << c.to;
		EXPECT_EQ(f->getPos(), c.pos) << c.from << " " << c.to;
	}

	char buf[16];
	ASSERT_TRUE(f->seek(8));
	EXPECT_EQ(f->read(buf, 1), 0);
	ASSERT_TRUE(f->seek(6));
	EXPECT_EQ(f->read(buf, 16), 2);
	EXPECT_EQ(std::string(buf, 2), "gh");
	EXPECT_EQ(f->read(buf, 4, 0), 0); // memory files have no positional read

	// Starts at -1 so that the 8 checked below must have been written by getBuffer. It is the
	// position left by the read that ran to the end.
	long pos = -1;
	EXPECT_EQ(f->getBuffer(&pos), data);
	EXPECT_EQ(pos, 8);
	EXPECT_TRUE(f->isAllInMemory());
	f->drop();
}

TEST(MemoryReadFile, FreesItsBlockWhenAsked)
{
	// The sanitizer's leak check fails the test when the block is not freed with the file.
	c8* block = new (EMH_DEFAULT) c8[64];
	// Fills just the first six bytes of the 64, the closing zero included, which is why the
	// comparison looks at the first five and ignores the rest.
	std::strcpy(block, "owned");
	IReadFile* f = createMemoryReadFile(block, 64, "owned", true);
	EXPECT_EQ(ReadAll(f).substr(0, 5), "owned");
	f->drop();
}

TEST(LimitReadFile, WindowOntoAnotherFile)
{
	const std::string data = Digits(200);
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("a.bin"), data);
	IReadFile* below = createReadFile(dir.file("a.bin").c_str());
	ASSERT_NE(below, nullptr);

	// A window begins at the position the file below has when the window is made, so the seek must
	// come first. Moving the file to 50 afterwards does not shift this window.
	ASSERT_TRUE(below->seek(100));
	IReadFile* w = createLimitReadFile("w", below, 4);
	ASSERT_TRUE(below->seek(50));
	IReadFile* v = createLimitReadFile("v", below, 10);
	below->drop(); // the windows hold it

	char buf[16] = {};
	// Ten bytes are asked for, but the window ends after four; further reads return 0 although the
	// file goes on.
	EXPECT_EQ(w->read(buf, 10), 4);
	EXPECT_EQ(std::string(buf, 4), data.substr(100, 4));
	EXPECT_EQ(w->getPos(), 4);
	EXPECT_EQ(w->read(buf, 10), 0);

	// Interleaved windows do not disturb each other.
	EXPECT_EQ(v->read(buf, 3), 3);
	EXPECT_EQ(std::string(buf, 3), data.substr(50, 3));
	// Seeks are clamped to the window, unlike those of a memory file, which refuses them. From 4,
	// a step of -5 stops at 0, and the seek to 99 further down stops at 4.
	EXPECT_TRUE(w->seek(-5, true));
	EXPECT_EQ(w->getPos(), 0);
	EXPECT_EQ(w->read(buf, 2), 2);
	EXPECT_EQ(std::string(buf, 2), data.substr(100, 2));
	EXPECT_EQ(v->read(buf, 3), 3);
	EXPECT_EQ(std::string(buf, 3), data.substr(53, 3));

	EXPECT_TRUE(w->seek(99));
	EXPECT_EQ(w->getPos(), 4);
	EXPECT_EQ(w->getSize(), 4);
	EXPECT_STREQ(w->getFileName(), "w");

	// The positional read is cut at the window's end and keeps the own position.
	EXPECT_EQ(v->read(buf, 16, 8), 2);
	// Offset 8 counts from the window's start, so the bytes are 58 and 59 of the file, the last
	// two of the ten. The position stays at 6 from the two earlier reads of three.
	EXPECT_EQ(std::string(buf, 2), data.substr(58, 2));
	EXPECT_EQ(v->read(buf, 1, 10), 0);
	EXPECT_EQ(v->getPos(), 6);

	w->drop();
	v->drop();
}

TEST(WriteFile, CreatesTruncatesAndAppends)
{
	mwtest::TempDir dir;
	const std::string path = dir.file("out.bin");
	EXPECT_EQ(createWriteFile("", false), nullptr);
	// Missing folders are not created on the way to the file.
	EXPECT_EQ(createWriteFile(dir.file("no/such/dir/x").c_str(), false), nullptr);

	mwtest::WriteFile(path, std::string("0123456789ab"));
	IWriteFile* a = createWriteFile(path.c_str(), true);
	ASSERT_NE(a, nullptr);
	// The position is still 0 when appending starts, although the file holds 12 bytes, yet the
	// write lands at the end.
	EXPECT_EQ(a->getPos(), 0);
	EXPECT_EQ(a->write("XY", 2), 2);
	EXPECT_STREQ(a->getFileName(), path.c_str());
	// The file is dropped before it is read back, so that what was written has reached the disk.
	a->drop();
	EXPECT_EQ(mwtest::ReadFile(path), "0123456789abXY");

	IWriteFile* w = createWriteFile(path.c_str(), false);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->write("hello", 5), 5);
	// Going back and writing replaces the byte in place: "hello" becomes "hEllo", and the position
	// ends at 2.
	EXPECT_TRUE(w->seek(1));
	EXPECT_EQ(w->write("E", 1), 1);
	EXPECT_EQ(w->getPos(), 2);
	w->drop();
	EXPECT_EQ(mwtest::ReadFile(path), "hEllo");
}

TEST(FileSystem, DiskFilesWithoutArchives)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("a.txt"), std::string("disk"));
	// Nothing is mounted, so names are looked up on the disk directly.
	CFileSystem fs;

	IReadFile* f = fs.createAndOpenFile(dir.file("a.txt").c_str());
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(ReadAll(f), "disk");
	f->drop();
	EXPECT_EQ(fs.createAndOpenFile(dir.file("b.txt").c_str()), nullptr);
	EXPECT_TRUE(fs.existFile(dir.file("a.txt").c_str()));
	EXPECT_TRUE(fs.existFile(core::stringc(dir.file("a.txt").c_str())));
	EXPECT_FALSE(fs.existFile(dir.file("b.txt").c_str()));

	EXPECT_EQ(fs.createMemoryReadFile(nullptr, 4, "m"), nullptr);

	IWriteFile* w = fs.createAndWriteFile(dir.file("c.txt").c_str());
	ASSERT_NE(w, nullptr);
	w->write("new", 3);
	w->drop();
	EXPECT_EQ(mwtest::ReadFile(dir.file("c.txt")), "new");
}

TEST(FileSystem, PathOperations)
{
	CFileSystem fs;
	struct Case
	{
		const char* name;
		const char* dir;
		const char* base;
		const char* baseNoExt;
	};
	// Both kinds of slash separate folders. A name without one gets "." as its folder, and "/file"
	// gets an empty text. The extension starts at the last dot of the base name, so "d.tar.gz"
	// leaves "d.tar", the dot in "data.v2" plays no part, and ".hidden" leaves nothing.
	const Case cases[] = {
		{"dir/sub/file.ext", "dir/sub", "file.ext", "file"},
		{"file.ext", ".", "file.ext", "file"},
		{"/file", "", "file", "file"},
		{"name", ".", "name", "name"},
		{"a\\b/c\\d.tar.gz", "a\\b/c", "d.tar.gz", "d.tar"},
		{"data.v2/readme", "data.v2", "readme", "readme"},
		{"dir/", "dir", "", ""},
		{".hidden", ".", ".hidden", ""},
	};
	for (const Case& c : cases)
	{
		const core::stringc name(c.name);
		EXPECT_STREQ(fs.getFileDir(name).c_str(), c.dir) << c.name;
		EXPECT_STREQ(fs.getFileBasename(name).c_str(), c.base) << c.name;
		EXPECT_STREQ(fs.getFileBasename(name, false).c_str(), c.baseNoExt) << c.name;
	}

	mwtest::TempDir dir;
	mwtest::MakeDirs(dir.file("x/y"));
	const core::stringc missing((dir.path() + "/x/../nothing/here").c_str());
	// A path that does not exist comes back unchanged, with its ".." still in it.
	EXPECT_EQ(fs.getAbsolutePath(missing), missing);
	// The temporary folder may be reached through a symbolic link, so the expected text is built
	// from the resolved path. The result is allocated by realpath and freed below.
	char* real = realpath(dir.path().c_str(), nullptr);
	EXPECT_STREQ(fs.getAbsolutePath(core::stringc((dir.path() + "/x/y/..").c_str())).c_str(),
		(std::string(real) + "/x").c_str());
	std::free(real);
}

TEST(FileSystem, WorkingDirectoryAndFileList)
{
	// The test moves the whole process to another directory; without this, later tests would run
	// from there.
	ScopedCwd restore;
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("b.zip"), std::string("z"));
	mwtest::WriteFile(dir.file("a.txt"), std::string("t"));
	mwtest::MakeDirs(dir.file("C"));

	CFileSystem fs;
	EXPECT_FALSE(fs.changeWorkingDirectoryTo(dir.file("missing").c_str()));
	// The list below is made from the working directory, so there is no point in going on if the
	// change fails.
	ASSERT_TRUE(fs.changeWorkingDirectoryTo(dir.path().c_str()));
	char* real = realpath(dir.path().c_str(), nullptr);
	const std::string cwd = real;
	std::free(real);
	EXPECT_EQ(std::string(fs.getWorkingDirectory()), cwd);

	IFileList* list = fs.createFileList();
	// Two files and one folder were made; "." and ".." bring the count to five.
	ASSERT_EQ(list->getFileCount(), 5);
	// The order is part of the check: a sort that ignored case would put "C" last.
	const char* names[] = {".", "..", "C", "a.txt", "b.zip"};
	const bool dirs[] = {true, true, true, false, false};
	for (s32 i = 0; i < 5; ++i)
	{
		EXPECT_STREQ(list->getFileName(i), names[i]);
		EXPECT_EQ(list->isDirectory(i), dirs[i]) << names[i];
		EXPECT_EQ(std::string(list->getFullFileName(i)), cwd + "/" + names[i]);
	}
	EXPECT_EQ(list->getFileName(5), nullptr);
	list->drop();
}
