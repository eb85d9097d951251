#pragma once

#include "IReferenceCounted.h"

namespace irr
{
class IEventReceiver;

enum ELOG_LEVEL
{
	ELL_INFORMATION = 0,
	ELL_WARNING,
	ELL_ERROR,
	ELL_NONE
};

//! The engine's logger: lines at or above the log level are written.
class ILogger : public virtual IReferenceCounted
{
public:
	virtual ELOG_LEVEL getLogLevel() const = 0;
	virtual void setLogLevel(ELOG_LEVEL ll) = 0;

	virtual void log(const c8* text, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
	virtual void log(const c8* text, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
	virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
	virtual void log(const wchar_t* text, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
};

//! A new engine logger at information level, with one reference for the caller. Every line at or
//! above its level is first offered to the receiver (may be null) as a log event; when the
//! receiver does not absorb it, "level: text" goes to stderr. The platform shell makes one and
//! stores it in os::Printer::Logger before creating the device.
ILogger* createLogger(IEventReceiver* receiver);

} // end namespace irr
