#pragma once

#include "ILogger.h"
#include "IEventReceiver.h"

namespace irr
{

//! The engine logger. Every line at or above the log level is first offered to the receiver as
//! an EET_LOG_TEXT_EVENT; when the receiver does not absorb it, "level: text" goes to stderr.
//! The platform shell makes one (createLogger, ILogger.h) and stores it in os::Printer::Logger
//! before creating the device;
//! the device grabs it, and when the device drops the last reference it clears that pointer.
class CLogger : public ILogger
{
public:
	CLogger(IEventReceiver* r);

	ELOG_LEVEL getLogLevel() const override;
	void setLogLevel(ELOG_LEVEL ll) override;

	void log(const c8* text, ELOG_LEVEL ll = ELL_INFORMATION) override;
	//! Logs "text: hint".
	void log(const c8* text, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION) override;
	void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION) override;
	void log(const wchar_t* text, ELOG_LEVEL ll = ELL_INFORMATION) override;

	void setReceiver(IEventReceiver* r);
	IEventReceiver* getReceiver() const;

private:
	ELOG_LEVEL LogLevel;
	IEventReceiver* Receiver;
};

} // end namespace irr
