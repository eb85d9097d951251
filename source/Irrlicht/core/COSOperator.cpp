#include "COSOperator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace irr
{

namespace
{

// The clipboard belongs to the process, not to one operator.
std::string& clipboard()
{
	static std::string text;
	return text;
}

// The number after "key" and its colon on the first line of a /proc file that starts with key.
bool readProcValue(const c8* path, const c8* key, double* value)
{
	std::FILE* f = std::fopen(path, "r");
	if (!f)
		return false;
	const size_t keyLen = std::strlen(key);
	char line[512];
	bool found = false;
	while (!found && std::fgets(line, sizeof(line), f))
	{
		if (std::strncmp(line, key, keyLen) != 0)
			continue;
		const char* colon = std::strchr(line + keyLen, ':');
		if (!colon)
			continue;
		char* end = 0;
		const double v = std::strtod(colon + 1, &end);
		if (end != colon + 1)
		{
			*value = v;
			found = true;
		}
	}
	std::fclose(f);
	return found;
}

} // namespace

COSOperator::COSOperator(const c8* osVersion)
{
	setDebugName("COSOperator");
	// The version text is plain ASCII in practice; other bytes are kept as their code units.
	for (const c8* p = osVersion ? osVersion : ""; *p; ++p)
		OperatingSystem.append(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
}

const wchar_t* COSOperator::getOperationSystemVersion() const
{
	return OperatingSystem.c_str();
}

void COSOperator::copyToClipboard(const c8* text) const
{
	clipboard() = text ? text : "";
}

const c8* COSOperator::getTextFromClipboard() const
{
	return clipboard().c_str();
}

bool COSOperator::getProcessorSpeedMHz(u32* MHz) const
{
	double mhz = 0.0;
	if (!MHz || !readProcValue("/proc/cpuinfo", "cpu MHz", &mhz) || mhz <= 0.0)
		return false;
	*MHz = static_cast<u32>(mhz + 0.5);
	return true;
}

bool COSOperator::getSystemMemory(u32* Total, u32* Avail) const
{
	double total = 0.0, avail = 0.0;
	if (!readProcValue("/proc/meminfo", "MemTotal", &total))
		return false;
	if (!readProcValue("/proc/meminfo", "MemAvailable", &avail) &&
		!readProcValue("/proc/meminfo", "MemFree", &avail))
		return false;
	if (Total)
		*Total = static_cast<u32>(total);
	if (Avail)
		*Avail = static_cast<u32>(avail);
	return true;
}

} // end namespace irr
