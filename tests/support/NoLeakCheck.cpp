// Linked into the suites that draw through Mesa: its driver modules leave blocks that the leak
// checker cannot attribute, so leak detection is off for them (address checks stay on).

extern "C" const char* __asan_default_options()
{
	return "detect_leaks=0";
}
