/*
 * Drives CMemoryStream over small caller-owned blocks and compares values, returned counts and the
 * position after each step. All calls share one position, so the expectations depend on the order
 * of the calls before them. Typed access is little-endian, and both reading and writing stop at
 * the end of the block. A null buffer ends the process with an assertion instead of returning an
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stream.h"

namespace
{

TEST(MemoryStream, TypedReadsAreLittleEndian)
{
	unsigned char bytes[] = {0xFF, 0x7F, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0xFE,
		0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
	CMemoryStream s(reinterpret_cast<char*>(bytes), sizeof bytes);
	EXPECT_EQ(s.ReadShort(), 32767);
	EXPECT_EQ(s.ReadShort(), -32768);
	EXPECT_EQ(s.ReadInt(), 1);
	EXPECT_EQ(s.ReadFloat(), 1.0f);
	EXPECT_EQ(s.ReadUChar(), 0xFE);
	EXPECT_EQ(s.ReadInt(), 0x12345678);
	EXPECT_EQ(s.ReadInt(), -1);
	EXPECT_EQ(s.GetPosition(), s.GetSize());
}

TEST(MemoryStream, TypedReadNearTheEndZeroFillsTheMissingBytes)
{
	// The missing high bytes count as zero, so a short value is not sign-extended: three 0xFF
	// bytes read as an int give 0x00FFFFFF, not -1, and one 0xFF read as a short gives 255.
	struct Case
	{
		std::vector<unsigned char> bytes;
		int expected;
		int width;
	};
	const Case cases[] = {
		{{0x34, 0x12}, 0x1234, 4},
		{{0xFF, 0xFF, 0xFF}, 0x00FFFFFF, 4},
		{{0xFF}, 0x00FF, 2},
		{{}, 0, 2},
		{{}, 0, 1},
	};
	for (const Case& c : cases)
	{
		// One spare byte in front keeps the block non-empty; the read starts after it.
		std::vector<char> data(1);
		data.insert(data.end(), c.bytes.begin(), c.bytes.end());
		CMemoryStream s(data.data(), data.size());
		s.ReadUChar();
		const int value = c.width == 4 ? s.ReadInt() : c.width == 2 ? s.ReadShort() : s.ReadUChar();
		EXPECT_EQ(value, c.expected) << c.bytes.size() << " bytes left for a " << c.width << "-byte read";
		EXPECT_EQ(s.GetPosition(), s.GetSize());
	}
}

TEST(MemoryStream, TypedWritesAreLittleEndian)
{
	// Exactly the sum of the writes below: 2 + 2 + 4 + 1 + 2 bytes.
	char block[11] = {};
	CMemoryStream s(block, sizeof block);
	short minusTwo = -2;
	s.WriteShort(static_cast<short>(0x1234));
	s.WriteShort(&minusTwo);
	s.WriteInt(static_cast<int>(0x89ABCDEF));
	s.WriteUChar(0x7F);
	s.WriteShort(static_cast<short>(-32768));
	EXPECT_EQ(s.GetPosition(), 11u);

	const unsigned char expected[11] = {0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x7F, 0x00, 0x80};
	for (int i = 0; i < 11; ++i)
		EXPECT_EQ(static_cast<unsigned char>(block[i]), expected[i]) << "byte " << i;
}

TEST(MemoryStream, PositionMovesOnlyInsideTheBlock)
{
	char block[8] = {};
	CMemoryStream s(block, sizeof block);

	EXPECT_EQ(s.SetPosition(8), 0u); // the size itself is refused
	EXPECT_EQ(s.GetPosition(), 0u);
	EXPECT_EQ(s.SetPosition(7), 7u);
	EXPECT_EQ(s.GetPosition(), 7u);
	// Successful moves return new minus old position as unsigned: 2 - 7 = -5, which is 0xFFFFFFFB.
	// A return of 0 can therefore mean a refusal or no movement.
	EXPECT_EQ(s.SetPosition(2), 0xFFFFFFFBul); // moving back: the difference modulo 2^32
	// Without an origin the offset counts from the start: 2 to 5 returns 3.
	EXPECT_EQ(s.Seek(5), 3u);

	// Seek from the start: a refused offset still rewinds.
	EXPECT_EQ(s.Seek(8, 0), 0u);
	EXPECT_EQ(s.GetPosition(), 0u);
	EXPECT_EQ(s.Seek(3, 0), 3u);
	// From the current position.
	EXPECT_EQ(s.Seek(2, 1), 2u);
	EXPECT_EQ(s.GetPosition(), 5u);
	// 5 + 3 = 8 is the size, so the move is refused and, unlike a refused seek from the start, the
	// position stays.
	EXPECT_EQ(s.Seek(3, 1), 0u);
	EXPECT_EQ(s.GetPosition(), 5u);
	// Back from the end.
	EXPECT_EQ(s.Seek(1, 2), 2u);
	// 8 - 1 = 7, and the move from 5 returned 2. Offset 0 would land on the size and offset 9
	// before the start, so both are refused.
	EXPECT_EQ(s.GetPosition(), 7u);
	EXPECT_EQ(s.Seek(0, 2), 0u);
	EXPECT_EQ(s.Seek(9, 2), 0u);
	EXPECT_EQ(s.GetPosition(), 7u);
	// Unknown origins change nothing.
	EXPECT_EQ(s.Seek(1, 3), 0u);
	EXPECT_EQ(s.Seek(1, -1), 0u);
	EXPECT_EQ(s.GetPosition(), 7u);
	// The rewind every reader uses.
	EXPECT_EQ(s.Seek(0, 0), 0u);
	EXPECT_EQ(s.GetPosition(), 0u);
}

TEST(MemoryStream, ReadIsCutAtTheEnd)
{
	char block[6] = {1, 2, 3, 4, 5, 6};
	CMemoryStream s(block, sizeof block);
	s.SetPosition(2);
	char out[10] = {};
	// Only 6 - 2 = 4 bytes remain; out[4] keeps its initial zero.
	EXPECT_EQ(s.Read(out, 10), 4u);
	EXPECT_EQ(out[0], 3);
	EXPECT_EQ(out[3], 6);
	EXPECT_EQ(out[4], 0);
	EXPECT_EQ(s.GetPosition(), 6u);
	EXPECT_EQ(s.Read(out, 10), 0u);
	EXPECT_EQ(s.Read(out, 0), 0u);
}

TEST(MemoryStream, WriteNeverPassesTheEndOfTheBlock)
{
	// The stream sees the first four bytes; the rest must stay untouched.
	char backing[8] = {0, 0, 0, 0, 'g', 'u', 'a', 'r'};
	CMemoryStream s(backing, 4);
	s.SetPosition(1);
	const char bytes[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
	EXPECT_EQ(s.Write(bytes, 6), 3u);
	EXPECT_EQ(s.GetPosition(), 4u);
	EXPECT_EQ(s.Write(bytes, 1), 0u);
	// The stream is already full, so nothing may be stored; an unchecked write would turn the
	// guard letters into 0xFF.
	s.WriteInt(-1);
	// The explicit length of 8 is needed because the text begins with a zero byte, which would
	// otherwise end it at once.
	EXPECT_EQ(std::string(backing, 8), std::string("\0abcguar", 8));
}

TEST(MemoryStreamDeathTest, MissingBuffersAreProgrammingErrors)
{
	char block[4] = {};
	char out[4];
	// The stream is built inside the statement, so all of it runs in the child process, and the
	// text is matched against what that process prints to stderr.
	EXPECT_DEATH(CMemoryStream(nullptr, 4).Read(out, 1), "Assertion failed: mpData");
	EXPECT_DEATH(CMemoryStream(nullptr, 4).Write(out, 1), "Assertion failed: mpData");
	EXPECT_DEATH(CMemoryStream(nullptr, 4).SetPosition(1), "Assertion failed: mpData");
	EXPECT_DEATH(CMemoryStream(nullptr, 4).Seek(0, 0), "Assertion failed: mpData");
	EXPECT_DEATH(CMemoryStream(block, 4).Read(nullptr, 1), "Assertion failed: out");
	EXPECT_DEATH(CMemoryStream(block, 4).Write(nullptr, 1), "Assertion failed: in");
}

} // namespace
