// The sanitizer runtime's settings for the program itself, when it is built with the sanitizers
// and run end to end. Linked into the marrowick binary only (not into the game library), so the
// test programs keep the runtime's defaults. ASAN_OPTIONS and LSAN_OPTIONS still override them.

#if defined(MW_SANITIZED)

// In a windowed run SDL talks to the desktop's message bus, whose library keeps a buffer until
// the process ends; it is not ours to free, so the leak checker is told to let it be.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libdbus-1.so\n";
}

// The runtime records every dynamic TLS block (those of libraries loaded at run time: audio
// backends, GL drivers) and guesses its extent from the 16 bytes before it. A block that starts
// 16 bytes into a page gets an extent read from the allocator's own header, which the leak check
// at exit then scans and dies on: a clean run ends with a fatal error and exit code 1. Without
// the interception those blocks are ordinary heap blocks, reachable through the thread's TLS
// vector, so neither they nor what they point to are reported, and real leaks still are.
extern "C" const char* __asan_default_options()
{
	return "intercept_tls_get_addr=0";
}

#endif
