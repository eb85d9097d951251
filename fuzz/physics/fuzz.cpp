// Physics files: the reader's checks on arbitrary bytes, then the world built from what passed
// (convexity test, the library's polygons, the properties store) and one step of it.

#include <cstddef>
#include <cstdint>

#include "Physics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	Physics* physics = Singleton<Physics>::GetSingletonPtr();
	if (physics->CreateFromData(data, static_cast<unsigned long>(size)))
		physics->Update();
	physics->Destroy();
	return 0;
}
