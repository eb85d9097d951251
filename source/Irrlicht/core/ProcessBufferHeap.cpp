// The process-buffer heap: a stack-like scratch heap for the driver's short-lived buffers.
//
// The buffer is a run of 32-bit words. Word 0 is a sentinel holding 0; blocks follow from Base
// upwards to Top. A block of n words carries its tag at both ends: n while allocated, -n while
// free. Free neighbours are merged at once, so no two free blocks are ever adjacent, and a free
// block at the top is given back by lowering Top.

#include "ProcessBufferHeap.h"

#include "CLogger.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstdint>
#include <cstdio>

namespace irr
{

namespace
{

class CProcessBufferHeap
{
public:
	~CProcessBufferHeap()
	{
		if (!Base)
			return;
		if (Top > Base)
		{
			// At exit the engine logger is usually gone already; stderr still takes the lines.
			CLogger fallback(0);
			ILogger* logger = os::Printer::Logger ? os::Printer::Logger : &fallback;
			logger->log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
			dump(logger, ELL_ERROR);
		}
		freeBuffer();
	}

	int setSize(int size)
	{
		const s64 words = size > 0 ? (static_cast<s64>(size) + 3) / 4 : 0;
		if (Base)
		{
			if (End - Base == words)
				return 0;
			if (Top > Base)
				return 1;
			freeBuffer();
		}
		if (words == 0)
			return 0;
		return create(words);
	}

	void* alloc(int size)
	{
		if (size < 0)
			return 0;
		if (!Base && DefaultSize > 0)
			create((static_cast<s64>(DefaultSize) + 3) / 4);

		const s64 n = (static_cast<s64>(size) + 3) / 4 + 2;
		if (!Base || n > End - Top)
			return new (EMH_DEFAULT) u8[size];

		const s32 tag = static_cast<s32>(n);
		Top[0] = tag;
		Top[n - 1] = tag;
		s32* payload = Top + 1;
		Top += n;
		return payload;
	}

	void release(void* p)
	{
		s32* word = static_cast<s32*>(p);
		if (!Base || word < Base || word >= End)
		{
			delete[] static_cast<u8*>(p);
			return;
		}

		s32* h = word - 1;
		s32 n = h[0];
		h[0] = -n;
		h[n - 1] = -n;

		if (Top[-1] < 0)
		{
			// The topmost block is free: give it back, and the free block below it too.
			Top += Top[-1];
			if (Top[-1] < 0)
				Top += Top[-1];
			return;
		}

		// A block below an allocated one: merge with the free neighbours. The word below Base is
		// the sentinel 0, so the bottom block never merges downwards.
		if (h[-1] < 0)
		{
			const s32 lower = h[-1];
			h += lower;
			n -= lower;
		}
		if (h[n] < 0)
			n -= h[n];
		h[0] = -n;
		h[n - 1] = -n;
	}

	int dump(ILogger* logger, ELOG_LEVEL level) const
	{
		int count = 0;
		for (const s32* block = Base; block && block < Top;)
		{
			const s32 tag = block[0];
			if (tag > 0)
			{
				++count;
				if (logger)
				{
					char line[64];
					std::snprintf(line, sizeof(line), "0x%016llx: %8d",
						static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block + 1)), tag * 4 - 8);
					logger->log(line, level);
				}
				block += tag;
			}
			else
				block -= tag;
		}
		return count;
	}

	s32* Base = 0;
	s32* End = 0;
	s32* Top = 0;
	s32 DefaultSize = 0;

private:
	int create(s64 words)
	{
		if (words <= 0 || words > 0x3fffffff)
			return 2;
		s32* buffer = new (EMH_DEFAULT) s32[static_cast<size_t>(words) + 1];
		if (!buffer)
			return 2;
		buffer[0] = 0;
		Base = buffer + 1;
		End = Base + words;
		Top = Base;
		return 0;
	}

	void freeBuffer()
	{
		delete[] (Base - 1);
		Base = End = Top = 0;
	}
};

CProcessBufferHeap ProcessBufferHeap;

} // namespace

int setProcessBufferHeapSize(int size)
{
	return ProcessBufferHeap.setSize(size);
}

void* allocProcessBuffer(int size)
{
	return ProcessBufferHeap.alloc(size);
}

void releaseProcessBuffer(void* p)
{
	ProcessBufferHeap.release(p);
}

int dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level)
{
	return ProcessBufferHeap.dump(logger, level);
}

} // end namespace irr
