#pragma once

#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

namespace irr
{

//! The shared part of the device: timer, logger link, file system, version check, accessors and
//! the event chain. Driver, GUI environment and scene managers are made by the derived device.
class CIrrDeviceStub : public IrrlichtDevice
{
public:
	CIrrDeviceStub(const SIrrlichtCreationParameters& params);
	~CIrrDeviceStub() override;

	video::IVideoDriver* getVideoDriver() override;
	io::IFileSystem* getFileSystem() override;
	gui::IGUIEnvironment* getGUIEnvironment() override;
	scene::ISceneManager* getSceneManager() override;
	gui::ICursorControl* getCursorControl() override;
	ILogger* getLogger() override;
	video::IVideoModeList* getVideoModeList() override;
	IOSOperator* getOSOperator() override;
	ITimer* getTimer() override;

	bool isFullscreen() const override;
	s32 getColorFormat() const override;
	const c8* getVersion() const override;

	//! Sets the user receiver, which also receives the log lines.
	void setEventReceiver(IEventReceiver* receiver) override;
	IEventReceiver* getEventReceiver() override;
	bool postEventFromUser(const SEvent& event) override;
	void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

protected:
	//! Makes the GUI environment and scene manager and hands the user receiver on again.
	void createGUIAndScene();

	//! Logs a warning when version differs from the engine's; answers whether they match.
	bool checkVersion(const c8* version);

	video::IVideoDriver* VideoDriver;
	gui::IGUIEnvironment* GUIEnvironment;
	scene::ISceneManager* SceneManager;
	ITimer* Timer;
	gui::ICursorControl* CursorControl;
	IEventReceiver* UserReceiver;
	ILogger* Logger;
	IOSOperator* Operator;
	io::IFileSystem* FileSystem;
	scene::ISceneManager* InputReceivingSceneManager;
	video::IVideoModeList* VideoModeList;
	SIrrlichtCreationParameters CreationParams;
};

} // end namespace irr
