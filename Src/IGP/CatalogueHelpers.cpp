/*
 * Supplies stateless arithmetic for animation and hit tests, an address syntax check and the
 * diagnostic output. Trace messages are filtered by category bit, formatted into a fixed buffer,
 * given their prefix and passed to the platform log.
 */
#include "CatalogueHelpers.h"
#include "PlatformLog.h"

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace igp
{

float lineal(float t, float d, float a, float b)
{
	if (t < 0.0f)
		t = 0.0f;
	if (t > d)
		t = d;
	// Catches 0 / 0: with d = 0 the limits above have already forced t to 0.
	if (d == 0.0f)
		return b;
	return (b - a) * t / d + a;
}

float parabolic(float t, float d, float a, float b)
{
	if (t < 0.0f)
		t = 0.0f;
	// Also covers d = 0, since t is at least 0 here, so the division below never sees zero.
	// Halfway, t = 5 of d = 10 from 0 to 100, gives 75.
	if (t >= d)
		return b;
	return (b - a) * t * (t - 2.0f * d) / (-d * d) + a;
}

float blendDif(float v, float target)
{
	float dif = (v - target) / 3.0f;
	// Must come before the limits, because every comparison with NaN is false and would let it
	// through.
	if (std::isnan(dif))
		return 100.0f;
	if (dif > 100.0f)
		return 100.0f;
	if (dif < -100.0f)
		return -100.0f;
	return dif;
}

float Triangle_Area(float x1, float y1, float x2, float y2, float x3, float y3)
{
	// Half the cross product of two edges; the absolute value makes the corner order irrelevant.
	return std::fabs((x1 - x3) * (y2 - y3) - (y1 - y3) * (x2 - x3)) * 0.5f;
}

bool pointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
	// Outside, the parts add up to more than the whole. For (0,0), (10,0), (0,10) and the point
	// (6,6) they give 30 + 10 + 30 = 70 against 50.
	float parts = Triangle_Area(px, py, x1, y1, x3, y3) + Triangle_Area(px, py, x2, y2, x3, y3) +
		Triangle_Area(px, py, x1, y1, x2, y2);
	return 10.0f * parts - 10.0f * Triangle_Area(x1, y1, x2, y2, x3, y3) < 1.0f;
}

namespace
{

bool IsSpecial(char c)
{
	// strchr also finds the terminator, hence the test for 0.
	return c != 0 && std::strchr("()<>@,;:\\\"[]", c) != nullptr;
}

bool IsPrintable(unsigned char c, bool spaceAllowed)
{
	return c >= (spaceAllowed ? 32 : 33) && c <= 126;
}

} // namespace

bool spc_email_isvalid(const char* address)
{
	if (!address)
		return false;
	const char* c = address;
	// Local part, up to the first "@" outside quotes.
	for (; *c; ++c)
	{
		// A quote opens a run only at the start, after a dot or after another quote; elsewhere
		// IsSpecial rejects it.
		if (*c == '"' && (c == address || c[-1] == '.' || c[-1] == '"'))
		{
			while (*++c)
			{
				if (*c == '"')
					break;
				if (*c == '\\' && *++c == 0)
					return false;
				if (!IsPrintable(static_cast<unsigned char>(*c), true))
					return false;
			}
			// Tests for a missing closing quote and steps past it in one go. Only "@" or a dot may
			// follow, and the loop's own ++c skips that dot.
			if (!*c++)
				return false;
			if (*c == '@')
				break;
			if (*c != '.')
				return false;
			continue;
		}
		if (*c == '@')
			break;
		if (!IsPrintable(static_cast<unsigned char>(*c), false) || IsSpecial(*c))
			return false;
	}
	if (*c != '@' || c == address || c[-1] == '.')
		return false;
	const char* domain = ++c;
	if (!*domain)
		return false;
	int dots = 0;
	for (; *c; ++c)
	{
		if (*c == '.')
		{
			if (c == domain || c[-1] == '.')
				return false;
			++dots;
		}
		if (!IsPrintable(static_cast<unsigned char>(*c), false) || IsSpecial(*c))
			return false;
	}
	return dots > 0;
}

std::string TraceLine(int category, const std::string& message)
{
	if ((category & TraceEnabled) == 0)
		return std::string();
	int n = 1;
	// Finds the highest set bit: category 16 gives 5.
	while (n < 32 && (category >> (n - 1)) != 1)
		++n;
	return "[Debug " + std::to_string(n) + "]" + message;
}

void trace(int category, const char* format, ...)
{
	if ((category & TraceEnabled) == 0)
		return;
	char buffer[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	const std::string line = TraceLine(category, buffer);
	// Passed as an argument, so percent signs in the message are not read as a format.
	Platform_Log(PlatformLogLevel::Information, "%s", line.c_str());
}

void systemLog(const char* format, ...)
{
	char buffer[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	Platform_Log(PlatformLogLevel::Information, "%s", buffer);
}

long long FreeMemoryBytes()
{
	long pages = sysconf(_SC_AVPHYS_PAGES);
	long size = sysconf(_SC_PAGESIZE);
	return pages > 0 && size > 0 ? static_cast<long long>(pages) * size : 0;
}

} // namespace igp
