/*
 * Filters log lines by level and delivers them to one place. The wide and hinted overloads turn
 * their arguments into a single UTF-8 line and end in log(const c8*, ELOG_LEVEL), which alone
 * talks to the receiver and stderr.
 */
#include "CLogger.h"

#include "irrAlloc.h"
#include "irrUtf8.h"

#include <cstdio>
#include <string>

namespace irr
{

namespace
{

// Wide text on Linux is UTF-32; the log is UTF-8.
std::string toUtf8(const wchar_t* text)
{
	std::string out;
	if (!text)
		return out;
	for (; *text; ++text)
		core::appendUtf8(out, static_cast<u32>(*text));
	return out;
}

const c8* levelName(ELOG_LEVEL ll)
{
	switch (ll)
	{
	case ELL_INFORMATION: return "information";
	case ELL_WARNING: return "warning";
	case ELL_ERROR: return "error";
	default: return "none";
	}
}

} // namespace

CLogger::CLogger(IEventReceiver* r) : LogLevel(ELL_INFORMATION), Receiver(r)
{
	setDebugName("CLogger");
}

ELOG_LEVEL CLogger::getLogLevel() const
{
	return LogLevel;
}

void CLogger::setLogLevel(ELOG_LEVEL ll)
{
	LogLevel = ll;
}

void CLogger::log(const c8* text, ELOG_LEVEL ll)
{
	// Levels are compared by their order, so a LogLevel of ELL_WARNING drops information lines and
	// keeps warnings and errors.
	if (ll < LogLevel)
		return;
	if (!text)
		text = "";

	if (Receiver)
	{
		SEvent event;
		event.EventType = EET_LOG_TEXT_EVENT;
		// The text may belong to a temporary string of another overload, so a receiver that wants
		// to keep it must copy it.
		event.LogEvent.Text = text;
		event.LogEvent.Level = ll;
		if (Receiver->OnEvent(event))
			return;
	}

	std::fprintf(stderr, "%s: %s\n", levelName(ll), text);
	std::fflush(stderr);
}

void CLogger::log(const c8* text, const c8* hint, ELOG_LEVEL ll)
{
	// Testing here already spares a filtered line the cost of building its string.
	if (ll < LogLevel)
		return;
	// Null parts become empty: "Loaded" with a null hint gives "Loaded: ".
	std::string line = text ? text : "";
	line += ": ";
	line += hint ? hint : "";
	log(line.c_str(), ll);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll)
{
	if (ll < LogLevel)
		return;
	const std::string t = toUtf8(text);
	const std::string h = toUtf8(hint);
	log(t.c_str(), h.c_str(), ll);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL ll)
{
	if (ll < LogLevel)
		return;
	log(toUtf8(text).c_str(), ll);
}

void CLogger::setReceiver(IEventReceiver* r)
{
	// The receiver is not owned, so it must be unset before it is destroyed; the device's
	// destructor does this for its own.
	Receiver = r;
}

IEventReceiver* CLogger::getReceiver() const
{
	return Receiver;
}

ILogger* createLogger(IEventReceiver* receiver)
{
	return new (EMH_DEFAULT) CLogger(receiver);
}

} // end namespace irr
