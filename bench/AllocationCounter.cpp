/*
 * Takes the place of the C library's malloc family, counting requests in atomics before the
 * __libc_ allocator serves them. While attribution is on, NoteAllocation also walks the stack,
 * passes over frames inside the recorded runtime and allocator ranges, and credits the block to
 * the program if the next frame lies in its code. InitAllocationCounter records those ranges and
 * has to succeed before SetAllocationAttribution(true) has any effect. The calling sites found on
 * the way go into a table that PrintAllocationSites writes out.
 */
#include "AllocationCounter.h"

#include "irrAlloc.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include <cxxabi.h>

#include <malloc.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

// The C library's own allocator, under the names it keeps for programs that stand in for it.
extern "C" void* __libc_malloc(std::size_t size) noexcept;
extern "C" void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
extern "C" void* __libc_realloc(void* block, std::size_t size) noexcept;
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
extern "C" void* __libc_valloc(std::size_t size) noexcept;
extern "C" void* __libc_pvalloc(std::size_t size) noexcept;

namespace bench
{
namespace
{
struct SRange
{
	std::uintptr_t Begin = 0;
	std::uintptr_t End = 0;
};

// Fixed tables: nothing here may allocate.
struct SRanges
{
	SRange Items[32];
	int Count = 0;

	// Ignores empty ranges and whatever comes after the 32nd, so Count never passes the end of
	// Items.
	void Add(std::uintptr_t begin, std::uintptr_t end)
	{
		if (Count < 32 && begin < end)
			Items[Count++] = SRange{begin, end};
	}
	bool Contain(std::uintptr_t address) const
	{
		for (int i = 0; i < Count; ++i)
			if (address >= Items[i].Begin && address < Items[i].End)
				return true;
		return false;
	}
};

std::atomic<std::uint64_t> s_count{0};
std::atomic<std::uint64_t> s_bytes{0};
std::atomic<std::uint64_t> s_oursCount{0};
std::atomic<std::uint64_t> s_oursBytes{0};
std::atomic<bool> s_attributing{false};
bool s_ready = false;
thread_local bool t_inside = false; // this thread is attributing already

SRanges s_executable; // the program's own code

// The game's allocation sites seen while attributing: the first frames of ours, innermost first.
constexpr int kSiteDepth = 4;
struct SSite
{
	std::uintptr_t Frames[kSiteDepth] = {};
	std::uint64_t Count = 0;
};
SSite s_sites[64];
std::atomic<int> s_siteLock{0};

// The first slot with a Count of 0 takes the key, so used slots stay packed at the front and a
// known site is met before a free slot. Once 64 other sites fill the table, a new one is left out
// of it, though NoteAllocation still counts its blocks.
void NoteSite(void* const* frames, int depth)
{
	std::uintptr_t key[kSiteDepth] = {};
	for (int i = 0; i < depth && i < kSiteDepth; ++i)
		key[i] = reinterpret_cast<std::uintptr_t>(frames[i]);
	// A failed exchange writes the value it found into expected. Without the reset to 0 the next
	// try would swap 1 for 1 and let a second thread in.
	int expected = 0;
	while (!s_siteLock.compare_exchange_weak(expected, 1))
		expected = 0;
	for (SSite& site : s_sites)
	{
		if (site.Count == 0)
			std::memcpy(site.Frames, key, sizeof(key));
		if (std::memcmp(site.Frames, key, sizeof(key)) == 0)
		{
			++site.Count;
			break;
		}
	}
	s_siteLock.store(0);
}
SRanges s_runtime;    // the C and C++ runtimes, the unwinder and the dynamic loader
SRanges s_allocators; // the allocation functions of the executable

// Matches part of the path, so a version suffix does not matter: "/usr/lib/libc.so.6" contains
// "/libc.so".
bool IsRuntime(const char* path)
{
	const char* const names[] = {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/ld-linux"};
	for (const char* name : names)
		if (std::strstr(path, name))
			return true;
	return false;
}

// Callback of dl_iterate_phdr, which lists the main program under an empty name. Libraries that
// are neither the program nor a runtime get no range, so a frame in one of them ends the walk as
// not ours. Returning 0 keeps the iteration going.
int NoteObject(dl_phdr_info* info, std::size_t, void*)
{
	const bool executable = !info->dlpi_name || !info->dlpi_name[0];
	SRanges* ranges = executable ? &s_executable : (IsRuntime(info->dlpi_name) ? &s_runtime : nullptr);
	if (!ranges)
		return 0;
	for (int i = 0; i < info->dlpi_phnum; ++i)
	{
		const ElfW(Phdr)& segment = info->dlpi_phdr[i];
		// Return addresses point into code, so only executable segments count. p_vaddr is relative
		// to the load address: base 0x1000, p_vaddr 0x200 and size 0x300 give 0x1200 to 0x1500.
		if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
			ranges->Add(info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
	}
	return 0;
}

// The extent of an exported function; false when the symbol table does not say.
bool NoteFunction(const void* function)
{
	Dl_info info{};
	ElfW(Sym)* symbol = nullptr;
	if (!dladdr1(function, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) || !symbol ||
		!info.dli_saddr || symbol->st_size == 0)
		return false;
	const auto begin = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
	s_allocators.Add(begin, begin + symbol->st_size);
	return true;
}
} // namespace

// Whether the allocation under way was asked for by the game's code. Exported (with the
// functions below) so that the walk knows its own frames.
__attribute__((noinline)) bool AllocationIsOurs()
{
	void* frames[48];
	const int depth = backtrace(frames, 48);
	for (int i = 0; i < depth; ++i)
	{
		// A return address may be one past its call's function.
		const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(frames[i]) - 1;
		// The first frame outside these ranges decides. A std::string growing in game code is
		// therefore the game's, while a block requested by another library is not, even when the
		// game called that library.
		if (s_runtime.Contain(address) || s_allocators.Contain(address))
			continue;
		const bool ours = s_executable.Contain(address);
		// The key begins at the requesting frame; the callers after it are stored without any
		// range test.
		if (ours)
			NoteSite(frames + i, depth - i);
		return ours;
	}
	// No requester turned up within 48 frames, so the block counts only in the totals.
	return false;
}

// Runs before the C library gets the request, so a request that then fails has been counted too.
__attribute__((noinline)) void NoteAllocation(std::size_t bytes)
{
	s_count.fetch_add(1, std::memory_order_relaxed);
	s_bytes.fetch_add(bytes, std::memory_order_relaxed);
	// Should the walk itself allocate, it comes back here on the same thread. t_inside lets that
	// block be counted but not walked, which would otherwise recurse.
	if (!s_attributing.load(std::memory_order_relaxed) || t_inside)
		return;
	t_inside = true;
	if (AllocationIsOurs())
	{
		s_oursCount.fetch_add(1, std::memory_order_relaxed);
		s_oursBytes.fetch_add(bytes, std::memory_order_relaxed);
	}
	t_inside = false;
}

bool InitAllocationCounter()
{
	if (s_ready)
		return true;
	// The first walk loads the unwinder; do it before its library is looked for.
	void* frames[4];
	backtrace(frames, 4);
	dl_iterate_phdr(NoteObject, nullptr);

	using New = void* (*)(std::size_t);
	using NewNoThrow = void* (*)(std::size_t, const std::nothrow_t&) noexcept;
	const void* const functions[] = {
		reinterpret_cast<const void*>(&AllocationIsOurs),
		reinterpret_cast<const void*>(&NoteAllocation),
		reinterpret_cast<const void*>(&IrrAlloc),
		reinterpret_cast<const void*>(static_cast<New>(&::operator new)),
		reinterpret_cast<const void*>(static_cast<New>(&::operator new[])),
		reinterpret_cast<const void*>(static_cast<NewNoThrow>(&::operator new)),
		reinterpret_cast<const void*>(static_cast<NewNoThrow>(&::operator new[])),
		reinterpret_cast<const void*>(&::malloc),
		reinterpret_cast<const void*>(&::calloc),
		reinterpret_cast<const void*>(&::realloc),
		reinterpret_cast<const void*>(&::reallocarray),
		reinterpret_cast<const void*>(&::posix_memalign),
		reinterpret_cast<const void*>(&::aligned_alloc),
		reinterpret_cast<const void*>(&::memalign),
		reinterpret_cast<const void*>(&::valloc),
		reinterpret_cast<const void*>(&::pvalloc),
	};
	// A function without a known extent stops the setup, because its frames lie in the executable
	// and would pass for the game's own request.
	for (const void* function : functions)
		if (!NoteFunction(function))
			return false;
	s_ready = s_executable.Count > 0;
	return s_ready;
}

// The four loads are separate, so figures read while other threads allocate may not belong to the
// same instant.
SAllocations ReadAllocations()
{
	SAllocations a;
	a.Count = s_count.load(std::memory_order_relaxed);
	a.Bytes = s_bytes.load(std::memory_order_relaxed);
	a.OursCount = s_oursCount.load(std::memory_order_relaxed);
	a.OursBytes = s_oursBytes.load(std::memory_order_relaxed);
	return a;
}

void PrintAllocationSites(std::FILE* out)
{
	for (const SSite& site : s_sites)
	{
		// NoteSite fills the slots from the front, so the first unused one ends the list.
		if (site.Count == 0)
			break;
		std::fprintf(out, "%8llu", static_cast<unsigned long long>(site.Count));
		for (std::uintptr_t frame : site.Frames)
		{
			Dl_info info{};
			// Zero frames pad a short stack; addresses without an exported symbol are left out of
			// the line as well.
			if (!frame || !dladdr(reinterpret_cast<void*>(frame), &info) || !info.dli_sname)
				continue;
			int status = 0;
			char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
			std::fprintf(out, " <- %s", status == 0 && name ? name : info.dli_sname);
			// __cxa_demangle returns a malloc block, or null on failure, which free accepts.
			std::free(name);
		}
		std::fprintf(out, "\n");
	}
}

void SetAllocationAttribution(bool on)
{
	s_attributing.store(on && s_ready, std::memory_order_relaxed);
}
} // namespace bench

// The stand-ins. Each counts, then hands the request to the C library.
extern "C" void* malloc(std::size_t size) noexcept
{
	bench::NoteAllocation(size);
	return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept
{
	bench::NoteAllocation(count * size);
	return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) noexcept
{
	// A size of 0 asks for no new block.
	if (size > 0)
		bench::NoteAllocation(size);
	return __libc_realloc(block, size);
}

extern "C" void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept
{
	std::size_t bytes;
	// An overflowing product fails before anything is counted and leaves the old block as it was.
	if (__builtin_mul_overflow(count, size, &bytes))
	{
		errno = ENOMEM;
		return nullptr;
	}
	// Goes through the realloc above, which does the counting; noting it here too would count it
	// twice.
	return realloc(block, bytes);
}

extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
	// The alignment has to be a power of two no smaller than a pointer: 24 & 23 is 16, so 24 is
	// refused, while 16 & 15 is 0.
	if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
		return EINVAL;
	bench::NoteAllocation(size);
	void* block = __libc_memalign(alignment, size);
	if (!block)
		return ENOMEM;
	*out = block;
	return 0;
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
	bench::NoteAllocation(size);
	return __libc_memalign(alignment, size);
}

extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept
{
	bench::NoteAllocation(size);
	return __libc_memalign(alignment, size);
}

extern "C" void* valloc(std::size_t size) noexcept
{
	bench::NoteAllocation(size);
	return __libc_valloc(size);
}

extern "C" void* pvalloc(std::size_t size) noexcept
{
	bench::NoteAllocation(size);
	return __libc_pvalloc(size);
}
