#include "DeviceHelpers.h"

#include "PlatformLocale.h"

void GetDeviceLanguage(char* out)
{
	Platform_GetPreferredLanguage(out, 32);
}
