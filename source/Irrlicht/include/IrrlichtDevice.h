#pragma once

#include "IReferenceCounted.h"
#include "IEventReceiver.h"

namespace irr
{
class ILogger;
class IOSOperator;
class ITimer;
struct SIrrlichtCreationParameters;

namespace io
{
class IFileSystem;
}
namespace gui
{
class IGUIEnvironment;
class ICursorControl;
}
namespace scene
{
class ISceneManager;
}
namespace video
{
class IVideoDriver;
class IVideoModeList;
}

//! The engine's root object: owns the video driver, file system, scene manager, GUI environment,
//! timer, cursor control and OS operator, and passes events to the user receiver. The platform
//! shell owns the window, context, frame timer and input.
class IrrlichtDevice : public virtual IReferenceCounted
{
public:
	IrrlichtDevice();
	virtual ~IrrlichtDevice();

	//! Ticks the OS timer; false once the device was closed.
	virtual bool run() = 0;
	virtual void yield() = 0;
	//! Sleeps timeMs milliseconds; with pauseTimer the running timer is stopped meanwhile.
	virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual io::IFileSystem* getFileSystem() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
	virtual scene::ISceneManager* getSceneManager() = 0;
	virtual gui::ICursorControl* getCursorControl() = 0;
	virtual ILogger* getLogger() = 0;
	virtual video::IVideoModeList* getVideoModeList() = 0;
	virtual IOSOperator* getOSOperator() = 0;
	virtual ITimer* getTimer() = 0;

	virtual void setWindowCaption(const wchar_t* text) = 0;
	virtual bool isWindowActive() const = 0;
	virtual bool isWindowFocused() const = 0;
	virtual bool isWindowMinimized() const = 0;
	virtual bool isFullscreen() const = 0;
	//! The colour format of the frame buffer, in the engine's colour-format numbering.
	virtual s32 getColorFormat() const = 0;
	virtual void closeDevice() = 0;
	virtual const c8* getVersion() const = 0;

	virtual void setEventReceiver(IEventReceiver* receiver) = 0;
	virtual IEventReceiver* getEventReceiver() = 0;
	//! Offers the event to the user receiver, the GUI environment and the scene manager, in that
	//! order; true as soon as one of them used it.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;
	virtual void setResizeAble(bool resize = false) = 0;
	virtual void setScreenCapture(bool enable) {}
};

//! Creates the device; null when its video driver could not be made. The caller owns the
//! returned reference.
IrrlichtDevice* createDeviceEx(const SIrrlichtCreationParameters& parameters);

} // end namespace irr
