// What every device does for its whole lifetime: the process-buffer heap lives from the first
// device's construction to the last device's destruction.

#include "IrrlichtDevice.h"

#include "ProcessBufferHeap.h"
#include "os.h"

namespace irr
{

namespace
{
s32 LiveDevices = 0;
}

IrrlichtDevice::IrrlichtDevice()
{
	if (LiveDevices == 0)
		setProcessBufferHeapSize(0x10000);
	++LiveDevices;
}

IrrlichtDevice::~IrrlichtDevice()
{
	--LiveDevices;
	if (LiveDevices == 0 && setProcessBufferHeapSize(0) == 1)
	{
		os::Printer::log("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR);
		dumpProcessBufferAllocations(os::Printer::Logger, ELL_ERROR);
	}
}

} // end namespace irr
