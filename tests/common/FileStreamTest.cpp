#include "DeviceFixture.h"
#include "TestSupport.h"

#include "Stream.h"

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

TEST_F(FileStream, WrittenFilesReadBackThroughAnAttachedMemoryStream)
{
	mwtest::TempDir dir;
	const std::string path = dir.file("game.sav");
	mwtest::WriteFile(path, std::string("old content that is longer"));

	char block[1024] = {};
	CMemoryStream out(block, sizeof block);
	out.WriteInt(0x5A5A0102);
	out.WriteShort(static_cast<short>(-7));
	out.WriteUChar(200);
	ASSERT_TRUE(CFileStream::RequestWrite(path.c_str(), block, out.GetPosition()));
	EXPECT_EQ(mwtest::ReadFile(path).size(), 7u); // truncated, never appended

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

TEST_F(FileStream, RequestWriteOfNothingCreatesAnEmptyFile)
{
	mwtest::TempDir dir;
	char byte = 0;
	ASSERT_TRUE(CFileStream::RequestWrite(dir.file("option.sav").c_str(), &byte, 0));
	EXPECT_TRUE(mwtest::FileExists(dir.file("option.sav")));
	EXPECT_EQ(mwtest::ReadFile(dir.file("option.sav")).size(), 0u);

	EXPECT_FALSE(CFileStream::RequestWrite(dir.file("no/such/folder/option.sav").c_str(), &byte, 1));
}

using FileStreamDeathTest = DeviceTest;

TEST_F(FileStreamDeathTest, NullDataIsAProgrammingError)
{
	mwtest::TempDir dir;
	EXPECT_DEATH(CFileStream::RequestWrite(dir.file("x.sav").c_str(), nullptr, 4),
		"Assertion failed: data != __null");
}

} // namespace
