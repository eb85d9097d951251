// A library loaded at run time with one thread-local block of its own: the first use in a thread
// makes the C library allocate that thread's copy (a dynamic TLS block of kTlsProbeBlockSize
// bytes) through the sanitizer's allocator.

alignas(16) static thread_local char s_block[100];

extern "C" char* mw_tls_probe_block()
{
	return s_block;
}
