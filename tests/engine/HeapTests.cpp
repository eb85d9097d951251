// The process-buffer heap: stack-like allocation, release in any order with merging, overflow
// into the general allocator, resizing rules and the allocation dump.

#include "ProcessBufferHeap.h"

#include "EngineTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace irr;
using enginetest::RecordingLogger;

namespace
{

// Sets up a heap of the given size for one test and frees it after.
class Heap : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(setProcessBufferHeapSize(1024), 0); }
	void TearDown() override { EXPECT_EQ(setProcessBufferHeapSize(0), 0); }

	static int Allocated() { return dumpProcessBufferAllocations(nullptr, ELL_ERROR); }
	static std::intptr_t Distance(void* from, void* to)
	{
		return reinterpret_cast<std::intptr_t>(to) - reinterpret_cast<std::intptr_t>(from);
	}
};

TEST_F(Heap, BlocksAreCutFromTheTopAndGivenBack)
{
	void* a = allocProcessBuffer(10); // 3 payload words + 2 tags
	void* b = allocProcessBuffer(0);  // tags only
	void* c = allocProcessBuffer(4);
	EXPECT_EQ(Distance(a, b), 5 * 4);
	EXPECT_EQ(Distance(b, c), 2 * 4);
	EXPECT_EQ(Allocated(), 3);

	releaseProcessBuffer(a);
	releaseProcessBuffer(b);
	releaseProcessBuffer(c);
	EXPECT_EQ(Allocated(), 0);
	// The top is back at the base: the next block starts where the first did.
	void* again = allocProcessBuffer(100);
	EXPECT_EQ(again, a);
	releaseProcessBuffer(again);
}

TEST_F(Heap, FreeNeighboursMergeBelowAnAllocatedBlock)
{
	void* a = allocProcessBuffer(16);
	void* b = allocProcessBuffer(16);
	void* c = allocProcessBuffer(16);
	void* d = allocProcessBuffer(16);

	releaseProcessBuffer(b);
	releaseProcessBuffer(a); // merges with b below c
	EXPECT_EQ(Allocated(), 2);
	releaseProcessBuffer(c); // d is still on top: c joins the free a+b below it
	EXPECT_EQ(Allocated(), 1);
	releaseProcessBuffer(d); // now everything goes
	EXPECT_EQ(Allocated(), 0);
	EXPECT_EQ(allocProcessBuffer(16), a);
	releaseProcessBuffer(a);

	// Merging upwards: a free block above the released one joins it.
	a = allocProcessBuffer(8);
	b = allocProcessBuffer(8);
	c = allocProcessBuffer(8);
	releaseProcessBuffer(b);
	releaseProcessBuffer(a);
	releaseProcessBuffer(c);
	EXPECT_EQ(Allocated(), 0);
	EXPECT_EQ(allocProcessBuffer(8), a);
	releaseProcessBuffer(a);
}

TEST_F(Heap, RequestsThatDoNotFitUseTheGeneralAllocator)
{
	void* small = allocProcessBuffer(1000); // 252 of 256 words
	void* big = allocProcessBuffer(64);     // does not fit: general memory, zero-filled
	ASSERT_NE(big, nullptr);
	const unsigned char* bytes = static_cast<const unsigned char*>(big);
	for (int i = 0; i < 64; ++i)
		ASSERT_EQ(bytes[i], 0);
	EXPECT_EQ(Allocated(), 1);
	releaseProcessBuffer(big); // the leak check fails the test if this is not freed
	releaseProcessBuffer(small);
	releaseProcessBuffer(nullptr);
	EXPECT_EQ(allocProcessBuffer(-1), nullptr);
}

TEST_F(Heap, ResizingRules)
{
	void* p = allocProcessBuffer(8);
	EXPECT_EQ(setProcessBufferHeapSize(1024), 0);  // same size: nothing to do
	EXPECT_EQ(setProcessBufferHeapSize(1021), 0);  // rounds to the same 256 words
	EXPECT_EQ(setProcessBufferHeapSize(4096), 1);  // blocks allocated: refused
	EXPECT_EQ(setProcessBufferHeapSize(0), 1);
	EXPECT_EQ(Allocated(), 1);
	releaseProcessBuffer(p);
	EXPECT_EQ(setProcessBufferHeapSize(4096), 0);
	void* q = allocProcessBuffer(4000);
	EXPECT_EQ(Allocated(), 1);
	releaseProcessBuffer(q);
}

TEST(HeapAbsent, EverythingGoesToTheGeneralAllocator)
{
	void* p = allocProcessBuffer(32);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(dumpProcessBufferAllocations(nullptr, ELL_ERROR), 0);
	releaseProcessBuffer(p);
	EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

TEST_F(Heap, DumpListsAllocatedBlocksWithFullAddresses)
{
	void* a = allocProcessBuffer(16);
	void* b = allocProcessBuffer(5);
	void* c = allocProcessBuffer(100);
	releaseProcessBuffer(b);

	RecordingLogger logger;
	EXPECT_EQ(dumpProcessBufferAllocations(&logger, ELL_WARNING), 2);
	ASSERT_EQ(logger.lines.size(), 2u);
	char expected[64];
	std::snprintf(expected, sizeof(expected), "0x%016llx: %8d",
		static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(a)), 16);
	EXPECT_EQ(logger.lines[0].first, expected);
	EXPECT_EQ(logger.lines[0].second, ELL_WARNING);
	std::snprintf(expected, sizeof(expected), "0x%016llx: %8d",
		static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(c)), 100);
	EXPECT_EQ(logger.lines[1].first, expected);

	releaseProcessBuffer(a);
	releaseProcessBuffer(c);
}

TEST(HeapAtExit, LeftoverBlocksAreReported)
{
	EXPECT_EXIT(
		{
			setProcessBufferHeapSize(256);
			allocProcessBuffer(24);
			std::exit(0);
		},
		::testing::ExitedWithCode(0),
		"error: Destroying process buffer heap with allocated blocks:\nerror: 0x[0-9a-f]{16}:       24");
}

} // namespace
