/*
 * Builds the concrete device on top of CIrrDeviceStub and answers the platform calls the shared
 * part leaves open. The constructor works in a fixed order, because createGUIAndScene() passes on
 * the operator, cursor control and driver stored before it. createDeviceEx() judges the finished
 * object and gives back either a usable device or null. After that, run() advances the clock and
 * reports the flag that closeDevice() clears.
 */
#include "CIrrDeviceIPhoneOS.h"

#include "CCursorControl.h"
#include "CNullDriver.h"
#include "COSOperator.h"
#include "COpenGLESDriver.h"
#include "ITimer.h"
#include "irrAlloc.h"
#include "os.h"

#include <sched.h>
#include <sys/utsname.h>

#include <cerrno>
#include <ctime>

namespace irr
{

CIrrDeviceIPhoneOS::CIrrDeviceIPhoneOS(const SIrrlichtCreationParameters& params)
	: CIrrDeviceStub(params), IsRunning(true)
{
	setDebugName("CIrrDeviceIPhoneOS");

	// info holds text only when uname succeeds, so known guards each read of it. On failure the
	// operator gets an empty version and the log line ends in "unknown".
	utsname info;
	const bool known = uname(&info) == 0;
	Operator = new (EMH_DEFAULT) COSOperator(known ? info.version : "");
	// The kernel's build text alone ("#1 SMP ...") says nothing: the line names the system and
	// its release first, as uname -srv does.
	core::stringc system = "Operating system: ";
	if (known)
	{
		system += info.sysname;
		system += " ";
		system += info.release;
		system += " ";
		system += info.version;
	}
	else
		system += "unknown";
	os::Printer::log(system.c_str(), ELL_INFORMATION);

	CursorControl = new (EMH_DEFAULT) gui::CCursorControl(CreationParams.WindowSize);

	createDriver();
	createGUIAndScene();
}

// A case that makes no driver only logs, leaving VideoDriver at the null set by the base
// constructor; createDeviceEx() tests for that.
void CIrrDeviceIPhoneOS::createDriver()
{
	switch (CreationParams.DriverType)
	{
	case video::EDT_NULL:
		VideoDriver = video::createNullDriver(FileSystem, CreationParams.WindowSize);
		break;
	case video::EDT_OGLES1:
		VideoDriver = video::createOpenGLES1Driver(CreationParams, FileSystem);
		break;
	case 16:
	case 24:
		os::Printer::log("This driver is not available in OSX. Try OpenGL or Software renderer.", ELL_ERROR);
		break;
	default:
		os::Printer::log("Unable to create video driver of unknown type.", ELL_ERROR);
		break;
	}
}

bool CIrrDeviceIPhoneOS::run()
{
	os::Timer::tick();
	return IsRunning;
}

void CIrrDeviceIPhoneOS::yield()
{
	sched_yield();
}

void CIrrDeviceIPhoneOS::sleep(u32 timeMs, bool pauseTimer)
{
	// A timer that is already stopped is left alone, and the same flag decides the restart, so
	// stop and start stay paired.
	const bool pause = pauseTimer && !Timer->isStopped();
	if (pause)
		Timer->stop();

	timespec ts;
	ts.tv_sec = static_cast<time_t>(timeMs / 1000);
	// nanosleep requires tv_nsec below one billion, hence the split: 1500 ms becomes 1 s and
	// 500000000 ns.
	ts.tv_nsec = static_cast<long>(timeMs % 1000) * 1000000L;
	// A signal ends nanosleep early with EINTR and the unslept time written to ts, so the loop
	// sleeps only the remainder.
	while (nanosleep(&ts, &ts) == -1 && errno == EINTR)
	{
	}

	if (pause)
		Timer->start();
}

void CIrrDeviceIPhoneOS::setWindowCaption(const wchar_t* text) {}
bool CIrrDeviceIPhoneOS::isWindowActive() const { return true; }
bool CIrrDeviceIPhoneOS::isWindowFocused() const { return true; }
bool CIrrDeviceIPhoneOS::isWindowMinimized() const { return false; }
void CIrrDeviceIPhoneOS::setResizeAble(bool resize) {}

void CIrrDeviceIPhoneOS::closeDevice()
{
	IsRunning = false;
}

IrrlichtDevice* createDeviceEx(const SIrrlichtCreationParameters& parameters)
{
	CIrrDeviceIPhoneOS* device = new (EMH_DEFAULT) CIrrDeviceIPhoneOS(parameters);
	// A null driver type is the one request for which a device without a driver is still returned.
	if (!device->getVideoDriver() && parameters.DriverType != video::EDT_NULL)
	{
		device->drop();
		return 0;
	}
	return device;
}

} // end namespace irr
