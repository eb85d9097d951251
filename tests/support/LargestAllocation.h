#pragma once

// The largest single block taken from the heap while a LargestAllocation lives, on any thread.
// The sanitizer build's allocator reports every block to a hook; a build without it sees nothing
// (Available() is false, and a test skips what it cannot see).

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define MW_TEST_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MW_TEST_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef MW_TEST_ALLOCATION_HOOKS
// The sanitizer runtime's own entry (its header comes with some compilers only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
	void (*onFree)(const volatile void*));
#endif

namespace mwtest
{

class LargestAllocation
{
public:
	LargestAllocation()
	{
		Largest().store(0);
		Recording().store(true);
	}
	~LargestAllocation() { Recording().store(false); }
	LargestAllocation(const LargestAllocation&) = delete;
	LargestAllocation& operator=(const LargestAllocation&) = delete;

	static bool Available()
	{
#ifdef MW_TEST_ALLOCATION_HOOKS
		static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
		return installed;
#else
		return false;
#endif
	}
	std::size_t Bytes() const { return Largest().load(); }

private:
	static std::atomic<std::size_t>& Largest()
	{
		static std::atomic<std::size_t> largest{0};
		return largest;
	}
	static std::atomic<bool>& Recording()
	{
		static std::atomic<bool> recording{false};
		return recording;
	}
	static void OnMalloc(const volatile void*, std::size_t size)
	{
		if (!Recording().load(std::memory_order_relaxed))
			return;
		std::size_t seen = Largest().load(std::memory_order_relaxed);
		while (size > seen && !Largest().compare_exchange_weak(seen, size))
		{
		}
	}
	static void OnFree(const volatile void*) {}
};

} // namespace mwtest
