#pragma once

// The client's string tables in its six languages as the bundle generator writes them, put as
// files into the folder the client reads its resources from (the suites that use it link
// bundlewriters).

#include "CommunityAssets.h"
#include "CommunityFormats.h"
#include "TestSupport.h"

#include <string>

namespace communitytest
{

inline void WriteClientStringTables(const mwtest::TempDir& dir)
{
	for (const char* language : {"EN", "DE", "FR", "IT", "SP", "JA"})
	{
		bundle::Bytes off, bin;
		bundle::WriteStringTable(bundle::ClientStringTexts(language), off, bin);
		mwtest::WriteFile(dir.file(std::string(language) + ".off"), off);
		mwtest::WriteFile(dir.file(std::string(language) + ".bin"), bin);
	}
}

} // namespace communitytest
