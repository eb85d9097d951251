/*
 * Holds the state a device needs whatever its platform, and settles who owns it and who sees
 * events. The constructor makes the timer and file system and links the global logger; the derived
 * constructor then fills in operator, cursor control and driver before it calls
 * createGUIAndScene(). Events given to postEventFromUser() pass along a chain until one link
 * absorbs them. setEventReceiver() keeps the logger and the GUI environment on the same receiver
 * as the device.
 */
#include "CIrrDeviceStub.h"

#include "IGUIEnvironment.h"

#include "CIrrFactory.h"
#include "CLogger.h"
#include "CTimer.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IOSOperator.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstring>
#include <string>

namespace irr
{

namespace
{
const c8* const EngineVersion = "1.4.2";

// Drops an engine object held by the device and forgets it.
template <class T>
void dropLink(T*& object)
{
	// Null links are skipped, so a device that got no video driver can still be destroyed.
	if (object)
		object->drop();
	object = 0;
}
} // namespace

CIrrDeviceStub::CIrrDeviceStub(const SIrrlichtCreationParameters& params)
	: VideoDriver(0), GUIEnvironment(0), SceneManager(0), Timer(0), CursorControl(0),
	  UserReceiver(params.EventReceiver), Logger(0), Operator(0), FileSystem(0),
	  InputReceivingSceneManager(0), VideoModeList(0), CreationParams(params)
{
	// The stored parameters are made to carry the engine's own version, so the caller's text is
	// kept apart here; checking the stored one would always match.
	const c8* const requestedVersion = params.SDK_version_do_not_use;
	CreationParams.SDK_version_do_not_use = EngineVersion;

	Timer = new (EMH_DEFAULT) CTimer();

	// The device never makes a logger: it shares the engine's global one when there is one.
	Logger = os::Printer::Logger;
	if (Logger)
	{
		// This reference is the one the destructor drops. Only a CLogger can be given the
		// receiver; another kind of logger is shared without it.
		Logger->grab();
		if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
			logger->setReceiver(UserReceiver);
	}

	FileSystem = CIrrFactory::getInstance()->createFileSystem();

	// Logged after the receiver is linked, so that the user receiver can get this line and a
	// version warning too.
	std::string line = "Irrlicht Engine version ";
	line += getVersion();
	os::Printer::log(line.c_str(), ELL_INFORMATION);

	checkVersion(requestedVersion);
}

CIrrDeviceStub::~CIrrDeviceStub()
{
	dropLink(FileSystem);
	dropLink(GUIEnvironment);
	dropLink(VideoDriver);
	dropLink(SceneManager);
	dropLink(InputReceivingSceneManager);
	dropLink(CursorControl);
	dropLink(Operator);
	dropLink(Timer);

	// The logger goes last, so lines logged while the other objects are dropped still reach it.
	if (Logger)
	{
		// A logger that outlives the device must not call a receiver that may go with it.
		CLogger* logger = dynamic_cast<CLogger*>(Logger);
		// A receiver that someone else has set on the logger since then is left in place.
		if (logger && logger->getReceiver() == UserReceiver)
			logger->setReceiver(0);
		// drop() answers true when the last reference went and the logger is deleted. The global
		// pointer must then be cleared, because ~IrrlichtDevice runs after this and may still log
		// through it. While others hold the logger, the pointer stays.
		if (Logger->drop() && os::Printer::Logger == Logger)
			os::Printer::Logger = 0;
		Logger = 0;
	}
}

// Call this once, after the driver, operator and cursor control are set: they are passed on as
// they stand, and both results overwrite their fields without a drop.
void CIrrDeviceStub::createGUIAndScene()
{
	GUIEnvironment = CIrrFactory::getInstance()->createGUIEnvironment(FileSystem, VideoDriver, Operator);
	SceneManager = CIrrFactory::getInstance()->createSceneManager(VideoDriver, FileSystem, CursorControl,
		GUIEnvironment);
	// The GUI environment did not exist when the constructor stored the receiver, so it is handed
	// over now.
	setEventReceiver(UserReceiver);
}

// A null version counts as a mismatch and shows as empty parentheses in the warning. The
// constructor ignores the answer, so a mismatch does not stop the device from being made.
bool CIrrDeviceStub::checkVersion(const c8* version)
{
	if (version && std::strcmp(getVersion(), version) == 0)
		return true;

	std::string w = "Warning: The library version of the Irrlicht Engine (";
	w += getVersion();
	w += ") does not match the version the application was compiled with (";
	w += version ? version : "";
	w += "). This may cause problems.";
	os::Printer::log(w.c_str(), ELL_WARNING);
	return false;
}

video::IVideoDriver* CIrrDeviceStub::getVideoDriver() { return VideoDriver; }
io::IFileSystem* CIrrDeviceStub::getFileSystem() { return FileSystem; }
gui::IGUIEnvironment* CIrrDeviceStub::getGUIEnvironment() { return GUIEnvironment; }
scene::ISceneManager* CIrrDeviceStub::getSceneManager() { return SceneManager; }
gui::ICursorControl* CIrrDeviceStub::getCursorControl() { return CursorControl; }
ILogger* CIrrDeviceStub::getLogger() { return Logger; }
video::IVideoModeList* CIrrDeviceStub::getVideoModeList() { return VideoModeList; }
IOSOperator* CIrrDeviceStub::getOSOperator() { return Operator; }
ITimer* CIrrDeviceStub::getTimer() { return Timer; }

bool CIrrDeviceStub::isFullscreen() const
{
	return CreationParams.Fullscreen;
}

s32 CIrrDeviceStub::getColorFormat() const
{
	return 1; // 16-bit R5G6B5
}

const c8* CIrrDeviceStub::getVersion() const
{
	return EngineVersion;
}

void CIrrDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
	UserReceiver = receiver;
	// The cast yields null for a null logger as well as for another logger type, so one test
	// covers both.
	if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
		logger->setReceiver(receiver);
	if (GUIEnvironment)
		GUIEnvironment->setUserEventReceiver(receiver);
}

IEventReceiver* CIrrDeviceStub::getEventReceiver()
{
	return UserReceiver;
}

bool CIrrDeviceStub::postEventFromUser(const SEvent& event)
{
	// The user receiver first; then the GUI environment, then the input-receiving scene manager
	// or else the scene manager.
	if (UserReceiver && UserReceiver->OnEvent(event))
		return true;
	if (GUIEnvironment && GUIEnvironment->postEventFromUser(event))
		return true;
	// The manager set for input replaces the device's own instead of preceding it: when it
	// declines an event, SceneManager is not asked.
	scene::ISceneManager* inputManager = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
	return inputManager && inputManager->postEventFromUser(event);
}

void CIrrDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
	// Grabbing before dropping matters when the same manager is set again, since dropping first
	// could delete it. Null returns input to SceneManager.
	if (sceneManager)
		sceneManager->grab();
	if (InputReceivingSceneManager)
		InputReceivingSceneManager->drop();
	InputReceivingSceneManager = sceneManager;
}

} // end namespace irr
