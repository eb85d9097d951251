// A sanitizer-built program with the marrowick binary's sanitizer settings that places a dynamic
// TLS block where the runtime misjudges its extent (16 bytes into a page) and ends. It prints
// where the block went and exits 0, unless the leak check fails; with "leak" it also loses a
// block, which the leak check must report.
//   usage: tls_probe MODULE [leak]

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The module's thread-local block: the C library asks the allocator for this many bytes.
constexpr std::size_t kBlockSize = 100;
constexpr std::size_t kMaxBlocks = 4096;
void* s_kept[kMaxBlocks];
void* volatile s_lost;
} // namespace

int main(int argc, char** argv)
{
	if (argc < 2)
		return 2;
	void* module = dlopen(argv[1], RTLD_NOW);
	auto block = module ? reinterpret_cast<char* (*)()>(dlsym(module, "mw_tls_probe_block")) : nullptr;
	if (!block)
	{
		std::printf("cannot load %s\n", argv[1]);
		return 2;
	}

	// Blocks of one size come from one run of equal slots: take slots until the next one starts
	// 16 bytes into a page, then let the C library take that one for the TLS block.
	s_kept[0] = std::malloc(kBlockSize);
	s_kept[1] = std::malloc(kBlockSize);
	const std::uintptr_t stride = reinterpret_cast<std::uintptr_t>(s_kept[1]) - reinterpret_cast<std::uintptr_t>(s_kept[0]);
	for (std::size_t i = 2; i < kMaxBlocks; ++i)
	{
		s_kept[i] = std::malloc(kBlockSize);
		if ((reinterpret_cast<std::uintptr_t>(s_kept[i]) + stride) % 4096 == 16)
			break;
	}
	const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block());
	std::printf("dynamic TLS block at page offset %u\n", static_cast<unsigned>(at % 4096));
	std::fflush(stdout); // the leak check may end the process without flushing

	if (argc > 2 && std::strcmp(argv[2], "leak") == 0)
	{
		s_lost = std::malloc(40);
		s_lost = nullptr;
	}
	return 0;
}
