// The device and the services it is made of: creation by driver type, the heap's lifetime,
// the logger link and event chain, the timer with its virtual real clock, the cursor control,
// the OS operator, the factory and the frame counter.

#include "CFPSCounter.h"
#include "CFileSystem.h"
#include "CIrrFactory.h"
#include "CLogger.h"
#include "ICursorControl.h"
#include "IOSOperator.h"
#include "ITimer.h"
#include "IrrlichtDevice.h"
#include "ProcessBufferHeap.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"
#include "os.h"

#include "EngineTestUtil.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <string>
#include <vector>

using namespace irr;
using enginetest::ScopedGlobalLogger;

namespace
{

// The window size is part of what the cursor test computes with, so changing 320 by 480 changes
// the fractions expected there.
SIrrlichtCreationParameters Params(s32 driverType)
{
	SIrrlichtCreationParameters p;
	p.DriverType = driverType;
	p.WindowSize = core::dimension2d<s32>(320, 480);
	return p;
}

// Collects the events it sees and absorbs them when told to.
class Receiver : public IEventReceiver
{
public:
	explicit Receiver(bool absorb) : m_absorb(absorb) {}
	// The answer is the same for both kinds of event. Log events are kept apart from the count, so
	// lines logged while a device is made or dropped do not disturb checks on others.
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_LOG_TEXT_EVENT)
			logLines.emplace_back(event.LogEvent.Text);
		else
			++others;
		return m_absorb;
	}
	std::vector<std::string> logLines;
	int others = 0;

private:
	bool m_absorb;
};

std::string UnameVersion()
{
	// The result is copied into a string before the local buffer goes away. A failing uname gives
	// an empty text here.
	utsname info;
	return uname(&info) == 0 ? info.version : "";
}

// The system as uname -srv names it: name, release and version.
std::string UnameSystem()
{
	utsname info;
	return uname(&info) == 0 ? std::string(info.sysname) + " " + info.release + " " + info.version : "unknown";
}

// Allocates a block and asks how many blocks the process heap holds. A count of 1 means the block
// came from the heap; without a heap, the allocation still works but is not counted there. The
// caller must have no other heap block alive, or the count would be 2 and the answer false.
bool HeapIsUp()
{
	void* p = allocProcessBuffer(8);
	const bool inHeap = dumpProcessBufferAllocations(nullptr, ELL_ERROR) == 1;
	releaseProcessBuffer(p);
	return inHeap;
}

} // namespace

TEST(Device, NullDriverTypeGivesAWorkingDevice)
{
	// Must be in place before the device is made, because the lines checked below are logged
	// during creation. Being declared first, it also outlives the device.
	ScopedGlobalLogger log;
	IrrlichtDevice* device = createDeviceEx(Params(0));
	ASSERT_NE(device, nullptr);

	EXPECT_NE(device->getFileSystem(), nullptr);
	EXPECT_NE(device->getTimer(), nullptr);
	EXPECT_NE(device->getCursorControl(), nullptr);
	EXPECT_NE(device->getOSOperator(), nullptr);
	EXPECT_EQ(device->getLogger(), &log.logger);
	EXPECT_NE(device->getVideoDriver(), nullptr);
	EXPECT_NE(device->getGUIEnvironment(), nullptr);
	EXPECT_NE(device->getSceneManager(), nullptr);
	EXPECT_EQ(device->getVideoModeList(), nullptr);
	EXPECT_STREQ(device->getVersion(), "1.4.2");
	EXPECT_EQ(device->getColorFormat(), 1);
	EXPECT_TRUE(device->isWindowActive());
	EXPECT_TRUE(device->isWindowFocused());
	EXPECT_FALSE(device->isWindowMinimized());
	EXPECT_FALSE(device->isFullscreen());

	EXPECT_TRUE(device->run());
	EXPECT_TRUE(device->run());
	// Closing takes effect on the next run call, which then returns false. The device object
	// itself stays usable until it is dropped, as the calls below show.
	device->closeDevice();
	EXPECT_FALSE(device->run());

	// The version line, the system named with its release and version, nothing else.
	ASSERT_EQ(log.logger.lines.size(), 2u);
	EXPECT_TRUE(log.logger.has("Irrlicht Engine version 1.4.2", ELL_INFORMATION));
	EXPECT_TRUE(log.logger.has("Operating system: " + UnameSystem(), ELL_INFORMATION));
	// The wide text is narrowed one character at a time, which is enough as long as the system's
	// version text is ASCII.
	std::string version;
	for (const wchar_t* w = device->getOSOperator()->getOperationSystemVersion(); *w; ++w)
		version += static_cast<char>(*w);
	EXPECT_EQ(version, UnameVersion());
	device->drop();
}

TEST(Device, DriverTypesWithoutADriverGiveNoDevice)
{
	struct Case
	{
		s32 type;
		const char* error; // null: no error line
	};
	// Three outcomes share a null result: type 9 fails without an error line, 16 and 24 name the
	// platform, and values outside the known types, negative ones included, get the unknown type
	// message.
	const Case cases[] = {
		{9, nullptr},
		{16, "This driver is not available in OSX. Try OpenGL or Software renderer."},
		{24, "This driver is not available in OSX. Try OpenGL or Software renderer."},
		{5, "Unable to create video driver of unknown type."},
		{-1, "Unable to create video driver of unknown type."},
	};
	for (const Case& c : cases)
	{
		// A new logger per case, so the error lines of one type do not count for the next.
		ScopedGlobalLogger log;
		EXPECT_EQ(createDeviceEx(Params(c.type)), nullptr) << c.type;
		std::vector<std::string> errors;
		// Creation may log information lines before it fails, so only errors are compared.
		for (const auto& l : log.logger.lines)
			if (l.second == ELL_ERROR)
				errors.push_back(l.first);
		if (c.error)
			EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.type;
		else
			EXPECT_TRUE(errors.empty()) << c.type;
		// The dropped device took the heap with it.
		EXPECT_FALSE(HeapIsUp()) << c.type;
	}
}

TEST(Device, OtherSdkVersionWarnsAndStillCreates)
{
	ScopedGlobalLogger log;
	SIrrlichtCreationParameters p = Params(0);
	// Any text other than the library's own "1.4.2" brings the warning. A mismatch does not stop
	// the creation.
	p.SDK_version_do_not_use = "1.3.1";
	IrrlichtDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	EXPECT_TRUE(log.logger.has("Warning: The library version of the Irrlicht Engine (1.4.2) does not match the "
							   "version the application was compiled with (1.3.1). This may cause problems.",
		ELL_WARNING));
	device->drop();
}

TEST(Device, HeapLivesFromTheFirstToTheLastDevice)
{
	// Needs the heap to be down at the start, so earlier tests must have dropped their devices and
	// released their blocks.
	EXPECT_FALSE(HeapIsUp());
	IrrlichtDevice* a = createDeviceEx(Params(0));
	EXPECT_TRUE(HeapIsUp());
	// The shell resizes the heap right after making the device.
	EXPECT_EQ(setProcessBufferHeapSize(0x40000), 0);
	// 0x20000 is 128 KB, half of the 256 KB just set. The count of 1 on the next line shows that
	// the block lies in the heap and was not served from elsewhere.
	void* big = allocProcessBuffer(0x20000); // fits only the resized heap
	EXPECT_EQ(dumpProcessBufferAllocations(nullptr, ELL_ERROR), 1);
	// Released before the second device is made, so that the next count starts from zero again.
	releaseProcessBuffer(big);

	IrrlichtDevice* b = createDeviceEx(Params(0));
	// The second device leaves the resized heap alone.
	big = allocProcessBuffer(0x20000);
	// Had the second device set up the heap again at its first size, this block would not be
	// counted here.
	EXPECT_EQ(dumpProcessBufferAllocations(nullptr, ELL_ERROR), 1);
	releaseProcessBuffer(big);
	// The device that brought the heap up goes first and the heap stays. It belongs to the devices
	// together and goes with the last one, whichever that is.
	a->drop();
	EXPECT_TRUE(HeapIsUp());
	b->drop();
	EXPECT_FALSE(HeapIsUp());
}

TEST(Device, LastDeviceReportsBlocksItCannotFree)
{
	ScopedGlobalLogger log;
	IrrlichtDevice* device = createDeviceEx(Params(0));
	// Left allocated on purpose across the drop: the heap cannot be freed while it holds a block,
	// and the last device has to report that.
	void* p = allocProcessBuffer(40);
	device->drop();

	EXPECT_TRUE(log.logger.has("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR));
	// Stops the test before back() is used on an empty list.
	ASSERT_FALSE(log.logger.lines.empty());
	EXPECT_EQ(log.logger.lines.back().second, ELL_ERROR);
	// The report ends with a line per block, the size padded with spaces; 40 is the size asked for
	// above.
	EXPECT_NE(log.logger.lines.back().first.find(":       40"), std::string::npos);

	// The heap outlived its last device, so the test clears it by hand: first the block, then a
	// size of zero. Otherwise later tests would find a heap already up.
	releaseProcessBuffer(p);
	EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

TEST(Device, EventsGoToTheUserReceiverFirst)
{
	Receiver absorbing(true), passing(false);
	SEvent key = {};
	key.EventType = EET_KEY_INPUT_EVENT;

	IrrlichtDevice* device = createDeviceEx(Params(0));
	// With no receiver set, nothing absorbs the key and the result is false. Later results are
	// what the current receiver returns.
	EXPECT_FALSE(device->postEventFromUser(key));
	device->setEventReceiver(&passing);
	EXPECT_EQ(device->getEventReceiver(), &passing);
	EXPECT_FALSE(device->postEventFromUser(key));
	device->setEventReceiver(&absorbing);
	EXPECT_TRUE(device->postEventFromUser(key));
	// One event each: the receiver that was replaced no longer sees the second key.
	EXPECT_EQ(passing.others, 1);
	EXPECT_EQ(absorbing.others, 1);
	device->drop();
}

TEST(Device, SharesTheGlobalLoggerAndGivesItTheReceiver)
{
	Receiver receiver(true);
	// Made as the shell makes it: the engine logger at information level, no receiver yet.
	CLogger* logger = dynamic_cast<CLogger*>(createLogger(nullptr));
	ASSERT_NE(logger, nullptr);
	EXPECT_EQ(logger->getLogLevel(), ELL_INFORMATION);
	EXPECT_EQ(logger->getReceiver(), nullptr);
	// The global pointer is set by hand and takes no reference of its own. The test holds the one
	// from createLogger, and the device adds another.
	os::Printer::Logger = logger;

	SIrrlichtCreationParameters p = Params(0);
	p.EventReceiver = &receiver;
	IrrlichtDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	// The receiver from the creation parameters is passed on to the shared logger, early enough
	// that the version line already reaches it.
	EXPECT_EQ(logger->getReceiver(), &receiver);
	EXPECT_EQ(receiver.logLines.front(), "Irrlicht Engine version 1.4.2");

	// The logger outlives a device that did not hold its last reference, without the receiver.
	device->drop();
	// The test's reference kept the logger alive. Clearing the receiver matters because the logger
	// can outlive the object the receiver pointed to.
	EXPECT_EQ(os::Printer::Logger, logger);
	EXPECT_EQ(logger->getReceiver(), nullptr);

	// A device holding the last reference clears the global logger with it.
	device = createDeviceEx(p);
	// Now the device's reference is the last one. Its drop deletes the logger and resets the
	// global pointer, so the local pointer must not be used after that.
	logger->drop();
	device->drop();
	EXPECT_EQ(os::Printer::Logger, nullptr);
}

TEST(Device, NoGlobalLoggerMeansNoLogger)
{
	// Relies on earlier tests having reset the global logger; it stops here if one was left
	// installed.
	ASSERT_EQ(os::Printer::Logger, nullptr);
	IrrlichtDevice* device = createDeviceEx(Params(0));
	EXPECT_EQ(device->getLogger(), nullptr);
	EXPECT_EQ(os::Printer::Logger, nullptr);
	device->drop();
}

TEST(Device, SleepWithPauseLeavesTheTimerRunning)
{
	IrrlichtDevice* device = createDeviceEx(Params(0));
	ITimer* timer = device->getTimer();
	// The pause stops the timer for the length of the sleep and starts it again afterwards.
	device->sleep(1, true);
	EXPECT_FALSE(timer->isStopped());
	timer->stop();
	// Stops are counted, so the pause's own stop and start cancel out and the stop made by the
	// test remains. One start is then enough to run the timer again.
	device->sleep(1, true); // a stopped timer stays stopped
	EXPECT_TRUE(timer->isStopped());
	timer->start();
	device->yield();
	device->drop();
}

TEST(EngineLogger, LevelFilterAndReceiver)
{
	struct Case
	{
		ELOG_LEVEL filter;
		ELOG_LEVEL line;
		bool passes;
	};
	// A line passes when its level is at or above the filter. ELL_NONE lies above the error level,
	// so it shuts out errors too.
	const Case cases[] = {
		{ELL_INFORMATION, ELL_INFORMATION, true},
		{ELL_WARNING, ELL_INFORMATION, false},
		{ELL_WARNING, ELL_ERROR, true},
		{ELL_ERROR, ELL_WARNING, false},
		{ELL_NONE, ELL_ERROR, false},
	};
	for (const Case& c : cases)
	{
		// Absorbing, so that lines which pass stay out of the test output.
		Receiver receiver(true);
		CLogger logger(&receiver);
		logger.setLogLevel(c.filter);
		EXPECT_EQ(logger.getLogLevel(), c.filter);
		// The three calls cover the plain, hint and wide forms. A hint is joined with ": ", and
		// wide text arrives as UTF-8: U+00E9 becomes the two bytes C3 A9.
		logger.log("text", c.line);
		logger.log("text", "hint", c.line);
		logger.log(L"wide \u00e9", c.line);
		if (c.passes)
			EXPECT_EQ(receiver.logLines, (std::vector<std::string>{"text", "text: hint", "wide \xc3\xa9"}));
		else
			EXPECT_TRUE(receiver.logLines.empty());
	}
}

TEST(EngineLogger, WritesLinesTheReceiverDoesNotAbsorb)
{
	Receiver passing(false), absorbing(true);
	CLogger logger(&passing);
	// Capturing has to begin before the first line is logged.
	testing::internal::CaptureStderr();
	logger.log("shown", ELL_WARNING);
	logger.setReceiver(&absorbing);
	logger.log("hidden", ELL_ERROR);
	logger.setReceiver(nullptr);
	logger.log(L"wide", L"hint", ELL_ERROR);
	logger.log("info", ELL_INFORMATION);
	// "hidden" is missing because its receiver absorbed it. "shown" appears both here and in the
	// receiver, since a receiver that returns false lets the line through, and without a receiver
	// lines go straight out. The level's name is put in front.
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: shown\nerror: wide: hint\ninformation: info\n");
	EXPECT_EQ(passing.logLines, std::vector<std::string>{"shown"});
	EXPECT_EQ(absorbing.logLines, std::vector<std::string>{"hidden"});
}

TEST(EngineTimer, VirtualRealTimeDrivesTheGameClock)
{
	IrrlichtDevice* device = createDeviceEx(Params(0));
	ITimer* timer = device->getTimer();
	// Puts the engine on a clock that moves by explicit steps, so the times below are exact and do
	// not depend on how fast the test runs.
	os::Timer::setVirtualRealTime(true, 5000);
	EXPECT_TRUE(os::Timer::isVirtualRealTime());
	EXPECT_EQ(timer->getRealTime(), 5000u);
	// Ties game time 100 to real time 5000; later values are this plus the elapsed time multiplied
	// by the speed.
	timer->setTime(100);

	os::Timer::advanceVirtualRealTime(16);
	EXPECT_EQ(timer->getRealTime(), 5016u);
	EXPECT_EQ(timer->getTime(), 100u); // the game clock moves on tick
	// Running the device ticks the timer, so the 16 ms waiting since the advance arrive now: 100 +
	// 16 = 116.
	device->run();
	EXPECT_EQ(timer->getTime(), 116u);

	timer->setSpeed(2.0f);
	EXPECT_EQ(timer->getSpeed(), 2.0f);
	// 10 ms at double speed add 20: 116 + 20 = 136.
	os::Timer::advanceVirtualRealTime(10);
	timer->tick();
	EXPECT_EQ(timer->getTime(), 136u);
	// Negative speeds are clamped to zero, so game time cannot run backwards. The speed goes back
	// to 1 before the clock moves again, which leaves the time at 136.
	timer->setSpeed(-1.0f);
	EXPECT_EQ(timer->getSpeed(), 0.0f);
	timer->setSpeed(1.0f);

	timer->stop();
	timer->stop();
	EXPECT_TRUE(timer->isStopped());
	os::Timer::advanceVirtualRealTime(50);
	timer->tick();
	EXPECT_EQ(timer->getTime(), 136u);
	// Two stops need two starts. After the first start the timer is still held, and the 50 ms in
	// between are lost to the game clock: 136 + 4 = 140.
	timer->start();
	EXPECT_TRUE(timer->isStopped()); // stops nest
	timer->start();
	EXPECT_FALSE(timer->isStopped());
	os::Timer::advanceVirtualRealTime(4);
	timer->tick();
	EXPECT_EQ(timer->getTime(), 140u); // the stopped span does not count

	// Switching clocks keeps the game time where it was.
	os::Timer::setVirtualRealTime(false);
	EXPECT_FALSE(os::Timer::isVirtualRealTime());
	EXPECT_EQ(timer->getTime(), 140u);
	os::Timer::advanceVirtualRealTime(1000); // ignored on the system clock
	// Real time jumps back to 0 here, yet game time stays at 140, so the timer must take a new
	// reference point whenever the clock is switched.
	os::Timer::setVirtualRealTime(true, 0);
	EXPECT_EQ(timer->getRealTime(), 0u);
	EXPECT_EQ(timer->getTime(), 140u);
	device->drop();
}

TEST(CursorControl, PositionsAndReferenceRectangle)
{
	IrrlichtDevice* device = createDeviceEx(Params(0));
	gui::ICursorControl* cursor = device->getCursorControl();
	EXPECT_TRUE(cursor->isVisible());
	cursor->setVisible(false);
	EXPECT_FALSE(cursor->isVisible());

	// The integer form takes pixels and the float form fractions of the window. In a 320 by 480
	// window, 160/320 = 0.5 and 120/480 = 0.25; the other way, 0.25 * 320 = 80 and 0.5 * 480 =
	// 240. The f suffix selects the overload.
	cursor->setPosition(160, 120);
	EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(160, 120));
	EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.5f, 0.25f));
	cursor->setPosition(0.25f, 0.5f);
	EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(80, 240));

	struct Case
	{
		core::rect<s32> rect;
		s32 width;
		s32 height;
	};
	// Width and height are the divisors expected for the rectangle. Odd sizes are rounded up to
	// even, 1 to 2, 3 to 4 and 5 to 6, and a size of 0 becomes 1, which avoids a division by zero.
	const Case cases[] = {
		{core::rect<s32>(0, 0, 100, 50), 100, 50},
		{core::rect<s32>(10, 10, 11, 20), 2, 10},
		{core::rect<s32>(0, 0, 0, 0), 1, 1},
		{core::rect<s32>(5, 5, 8, 10), 4, 6},
	};
	// Taken by value because the engine wants a pointer to a rectangle that is not const, and the
	// table is const.
	for (Case c : cases)
	{
		cursor->setReferenceRect(&c.rect);
		// A position equal to the divisors must come out as exactly 1.0 on both axes.
		cursor->setPosition(c.width, c.height);
		EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(1.0f, 1.0f)) << c.width << "x" << c.height;
	}
	// Null returns to the window size, so 320 by 480 is again the far corner.
	cursor->setReferenceRect(nullptr);
	cursor->setPosition(320, 480);
	EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(1.0f, 1.0f));
	device->drop();
}

TEST(OSOperator, ClipboardAndSystemFigures)
{
	IrrlichtDevice* a = createDeviceEx(Params(0));
	IrrlichtDevice* b = createDeviceEx(Params(0));
	// The clipboard text is shared between devices, as the copy below shows, so this check needs
	// that no earlier test has copied anything.
	EXPECT_STREQ(a->getOSOperator()->getTextFromClipboard(), "");
	a->getOSOperator()->copyToClipboard("copied");
	EXPECT_STREQ(b->getOSOperator()->getTextFromClipboard(), "copied");

	u32 total = 0, avail = 0;
	ASSERT_TRUE(a->getOSOperator()->getSystemMemory(&total, &avail));
	EXPECT_GT(total, 0u);
	EXPECT_LE(avail, total);
	u32 mhz = 0;
	// The speed is optional: a false return is accepted, but a true one must come with a figure
	// above zero.
	if (a->getOSOperator()->getProcessorSpeedMHz(&mhz)) // not every kernel tells
	{
		EXPECT_GT(mhz, 0u);
	}
	a->drop();
	b->drop();
}

namespace
{
// Counts the calls and still lets the base class make the file system, so a device built through
// it works normally.
class CountingFactory : public CIrrFactory
{
public:
	io::IFileSystem* createFileSystem() override
	{
		++made;
		return CIrrFactory::createFileSystem();
	}
	int made = 0;
};
} // namespace

TEST(Factory, BuiltInOrReplaced)
{
	CIrrFactory* builtIn = CIrrFactory::getInstance();
	ASSERT_NE(builtIn, nullptr);
	EXPECT_EQ(CIrrFactory::getInstance(), builtIn);
	// Asking for the instance also stores it in the static pointer, which is the place where a
	// replacement is put.
	EXPECT_EQ(CIrrFactory::s_instance, builtIn);
	io::IFileSystem* fs = builtIn->createFileSystem();
	EXPECT_NE(dynamic_cast<io::CFileSystem*>(fs), nullptr);
	// A count of 1 means the caller holds the only reference and has to drop it.
	EXPECT_EQ(fs->getReferenceCount(), 1);
	fs->drop();

	CountingFactory counting;
	// Has to be set before the device is made, since the file system is created during that call.
	CIrrFactory::s_instance = &counting;
	IrrlichtDevice* device = createDeviceEx(Params(0));
	EXPECT_EQ(counting.made, 1);
	device->drop();
	// The replacement lives on the stack, so the static pointer must be cleared before the test
	// ends. The next request then brings back the same built-in object.
	CIrrFactory::s_instance = nullptr;
	EXPECT_EQ(CIrrFactory::getInstance(), builtIn);
}

TEST(FPSCounter, ReportsSixtyUntilAWindowHasPassed)
{
	video::CFPSCounter fps;
	EXPECT_EQ(fps.getFPS(), 60);
	u32 now = 0;
	// 1496 ms is just short of the 1500 ms window, so the starting value of 60 still stands. The
	// primitive count is the last frame's 100, while the total adds up to 44 * 100 = 4400.
	for (int i = 0; i < 44; ++i) // 44 frames of 34 ms: 1496 ms
		fps.registerFrame(now += 34, 100, 3, 2, 1);
	EXPECT_EQ(fps.getFPS(), 60);
	EXPECT_EQ(fps.getPrimitive(), 100u);
	EXPECT_EQ(fps.getPrimitiveTotal(), 4400u);
	EXPECT_EQ(fps.getDrawCalls(), 3u);
	EXPECT_EQ(fps.getDrawCalls2D(), 2u);
	EXPECT_EQ(fps.getTextureBindings(), 1u);

	// The time reaches 1530 and closes the window. The rate is 45 * 1000 / 1530, and the average
	// uses the sum 4400 + 7 = 4407.
	fps.registerFrame(now += 34, 7, 0, 0, 0); // 45 frames in 1530 ms
	EXPECT_EQ(fps.getFPS(), 30);               // ceil(29.41)
	EXPECT_EQ(fps.getPrimitiveAverage(), 2881u); // ceil(4407000 / 1530)
	EXPECT_EQ(fps.getPrimitive(), 7u);

	// Exactly 1500 ms is enough to close a window. One frame in that time is 0.67 per second,
	// rounded up to 1, which also shows that the earlier 45 frames were cleared.
	fps.registerFrame(now + 1500, 0, 0, 0, 0); // one frame in the next window
	EXPECT_EQ(fps.getFPS(), 1);
}
