#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "irrAlloc.h"

#if defined(MW_SANITIZED)
// An impossible request must reach the game's allocator as a null answer, not as a sanitizer
// report, so that the allocator's own assertion can be seen.
extern "C" const char* __asan_default_options()
{
	return "allocator_may_return_null=1";
}
#endif

namespace
{

// A record whose constructor sets nothing: whatever it reads comes from the allocator.
struct Unset
{
	Unset() {}
	int number;
	double real;
	void* pointer;
	char text[40];
};

bool AllZero(const void* p, std::size_t size)
{
	const unsigned char* bytes = static_cast<const unsigned char*>(p);
	for (std::size_t i = 0; i < size; ++i)
	{
		if (bytes[i] != 0)
			return false;
	}
	return true;
}

TEST(MemoryHooks, EveryBlockComesBackZeroEvenAfterReuse)
{
	// Dirty a few blocks and free them so the next requests are likely to reuse that memory.
	for (int i = 0; i < 8; ++i)
	{
		char* dirty = new char[sizeof(Unset)];
		std::memset(dirty, 0xAB, sizeof(Unset));
		delete[] dirty;
	}

	Unset* object = new Unset;
	EXPECT_TRUE(AllZero(object, sizeof(Unset)));
	EXPECT_EQ(object->number, 0);
	EXPECT_EQ(object->pointer, nullptr);
	delete object;

	int* array = new int[100];
	EXPECT_TRUE(AllZero(array, 100 * sizeof(int)));
	delete[] array;

	void* engineBlock = IrrAlloc(300, irr::EMH_DEFAULT);
	EXPECT_TRUE(AllZero(engineBlock, 300));
	IrrFree(engineBlock);

	int* hinted = new (irr::EMH_DEFAULT) int[16];
	EXPECT_TRUE(AllZero(hinted, 16 * sizeof(int)));
	delete[] hinted;
}

TEST(MemoryHooks, ZeroByteRequestsGetDistinctNonNullBlocks)
{
	void* a = ::operator new(0);
	void* b = ::operator new(0);
	char* c = new char[0];
	char* d = new char[0];
	void* e = IrrAlloc(0, irr::EMH_DEFAULT);
	void* f = IrrAlloc(0, irr::EMH_DEFAULT);

	const void* blocks[] = {a, b, c, d, e, f};
	for (std::size_t i = 0; i < 6; ++i)
	{
		EXPECT_NE(blocks[i], nullptr) << "block " << i;
		for (std::size_t j = i + 1; j < 6; ++j)
			EXPECT_NE(blocks[i], blocks[j]) << "blocks " << i << " and " << j;
	}

	::operator delete(a);
	::operator delete(b);
	delete[] c;
	delete[] d;
	IrrFree(e);
	IrrFree(f);
	// Null is ignored by every release.
	IrrFree(nullptr);
	::operator delete(nullptr);
}

void* volatile g_sink;

TEST(MemoryHooksDeathTest, ExhaustionStopsTheProgram)
{
	const std::size_t impossible = SIZE_MAX / 2;
	EXPECT_DEATH(g_sink = ::operator new(impossible), "Assertion failed: mm");
	EXPECT_DEATH(g_sink = IrrAlloc(impossible, irr::EMH_DEFAULT), "Assertion failed: mm");
	EXPECT_DEATH(g_sink = ::operator new(impossible, std::nothrow), "Assertion failed: mm");
}

} // namespace
