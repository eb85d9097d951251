#pragma once

#include "CIrrDeviceStub.h"

namespace irr
{

//! The one device of the game. The platform shell owns the window, context, frame timer and
//! input, so the window operations are fixed answers.
class CIrrDeviceIPhoneOS : public CIrrDeviceStub
{
public:
	CIrrDeviceIPhoneOS(const SIrrlichtCreationParameters& params);

	bool run() override;
	void yield() override;
	void sleep(u32 timeMs, bool pauseTimer = false) override;
	void setWindowCaption(const wchar_t* text) override;
	bool isWindowActive() const override;
	bool isWindowFocused() const override;
	bool isWindowMinimized() const override;
	void closeDevice() override;
	void setResizeAble(bool resize = false) override;

private:
	//! Makes the video driver of the parameters' driver type; the only place drivers are made.
	void createDriver();

	bool IsRunning;
};

} // end namespace irr
