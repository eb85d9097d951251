#include "DeviceFixture.h"
#include "TestSupport.h"

#include "Stream.h"

#include "IFileSystem.h"
#include "IReadFile.h"
#include "IrrlichtDevice.h"
#include "PlatformFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using FileStream = DeviceTest;

TEST_F(FileStream, RequestReadLoadsWholeFilesIntoWordPaddedBuffers)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("empty.bin"), std::string());
	mwtest::WriteFile(dir.file("five.bin"), std::string("\x01\x02\x03\x04\x05", 5));

	CFileStream file;
	EXPECT_FALSE(file.RequestRead(dir.file("missing.bin").c_str()));
	EXPECT_EQ(file.GetBuffer(), nullptr);
	EXPECT_EQ(file.GetSize(), 0u);

	EXPECT_FALSE(file.RequestRead(dir.file("empty.bin").c_str()));
	EXPECT_EQ(file.GetSize(), 0u);

	ASSERT_TRUE(file.RequestRead(dir.file("five.bin").c_str()));
	ASSERT_EQ(file.GetSize(), 5u);
	const char* buffer = file.GetBuffer();
	EXPECT_EQ(buffer[4], 5);
	// The buffer holds 8 bytes; the padding reads as zero (and the sanitizer checks the size).
	EXPECT_EQ(buffer[5] | buffer[6] | buffer[7], 0);

	// A failed request leaves a loaded buffer alone.
	EXPECT_FALSE(file.RequestRead(dir.file("missing.bin").c_str()));
	EXPECT_EQ(file.GetBuffer(), buffer);
	EXPECT_EQ(file.GetSize(), 5u);

	file.Clean();
	EXPECT_EQ(file.GetBuffer(), nullptr);
	EXPECT_EQ(file.GetSize(), 0u);
}

// Only regular files are opened, without waiting: a FIFO with no writer, a folder or a device is
// refused at once, whichever reader asks.
TEST_F(FileStream, OnlyRegularFilesAreOpenedAndNoneWaits)
{
	mwtest::TempDir dir;
	const std::string fifo = dir.file("fifo.sav");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	irr::io::IFileSystem* files = m_device->getFileSystem();
	for (const std::string& path : {fifo, dir.path(), std::string("/dev/zero")})
	{
		CFileStream file;
		EXPECT_FALSE(file.RequestRead(path.c_str())) << path;
		EXPECT_FALSE(file.RequestReadDocument(path.c_str())) << path;
		EXPECT_EQ(files->createAndOpenFile(path.c_str()), nullptr) << path;
		EXPECT_FALSE(files->existFile(path.c_str())) << path;
		std::string data, error;
		EXPECT_FALSE(Platform_ReadFile(path, 1024, data, error)) << path;
		EXPECT_EQ(error, "is not a regular file") << path;
	}
}

// A file past 4 GiB is never taken for its size modulo 2^32: its size is kept whole and the
// readers that cannot hold it refuse it. The file is sparse, so it costs no disk.
TEST_F(FileStream, HugeFilesAreRefusedNotCut)
{
	mwtest::TempDir dir;
	const std::string path = dir.file("huge.sav");
	const long long size = (4ll << 30) + 13;
	mwtest::WriteFile(path, std::string(13, '\x01'));
	ASSERT_EQ(truncate(path.c_str(), size), 0);

	irr::io::IReadFile* file = m_device->getFileSystem()->createAndOpenFile(path.c_str());
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->getSize(), size);
	file->drop();

	CFileStream stream;
	EXPECT_FALSE(stream.RequestRead(path.c_str()));
	EXPECT_FALSE(stream.RequestReadDocument(path.c_str()));
	EXPECT_EQ(stream.GetSize(), 0u);
	std::string data, error;
	EXPECT_FALSE(Platform_ReadFile(path, 1 << 20, data, error));
	EXPECT_EQ(error, "is larger than 1048576 bytes");
	EXPECT_TRUE(Platform_ReadFile(path, 16, data, error, true)) << "cut at the limit on request";
	EXPECT_EQ(data.size(), 16u);
}

// The player's files are read where they are, never through the application's archives.
TEST_F(FileStream, DocumentsAreReadFromTheirPathOnly)
{
	mwtest::TempDir app, docs;
	mwtest::WriteFile(app.file("option.sav"), "bundle's");
	mwtest::WriteFile(docs.file("option.sav"), "player's");
	ASSERT_TRUE(m_device->getFileSystem()->addFolderFileArchive((app.path() + "/").c_str(), true, true));
	CFileStream file;
	EXPECT_FALSE(file.RequestReadDocument("option.sav")) << "a relative name is not looked up in the bundle";
	ASSERT_TRUE(file.RequestReadDocument(docs.file("option.sav").c_str()));
	EXPECT_EQ(std::string(file.GetBuffer(), file.GetSize()), "player's");
}

TEST_F(FileStream, WrittenFilesReadBackThroughAnAttachedMemoryStream)
{
	mwtest::TempDir dir;
	const std::string path = dir.file("game.sav");

	char block[1024] = {};
	CMemoryStream out(block, sizeof block);
	out.WriteInt(0x5A5A0102);
	out.WriteShort(static_cast<short>(-7));
	out.WriteUChar(200);
	mwtest::WriteFile(path, std::string(block, out.GetPosition()));

	CFileStream file;
	ASSERT_TRUE(file.RequestRead(path.c_str()));
	CMemoryStream in(nullptr, 0);
	in.Attach(file);
	EXPECT_EQ(file.GetBuffer(), nullptr);
	EXPECT_EQ(file.GetSize(), 0u);
	EXPECT_TRUE(in.m_ownsData);
	EXPECT_EQ(in.GetSize(), 7u);
	EXPECT_EQ(in.ReadInt(), 0x5A5A0102);
	EXPECT_EQ(in.ReadShort(), -7);
	EXPECT_EQ(in.ReadUChar(), 200);
	// The memory stream frees the buffer it took over.
}

} // namespace
