// Community client packs: the header and index checks on arbitrary bytes, then every record the
// client looks for read through the resource manager and a memory stream, in the pack's mode.

#include "../ClientFuzz.h"

#include "TSLiveClient.h"
#include "TSLiveResFile.h"
#include "TSLiveStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	clientfuzz::Write("f.pak", data, size);
	tslive::CTSLiveResFile pack;
	if (!pack.Open("f.pak"))
		return 0;
	tslive::CTSLiveResourceManager manager;
	manager.AddResFile(&pack);
	static const char* const kNames[] = {"font1.bsprite", "font.gtx", "BG1.bsprite", "menu.gtx", "EN.off", "EN.bin",
		"a", "b", "one", "two"};
	for (const char* name : kNames)
	{
		tslive::CTSLiveMemoryStream stream(name, &manager);
		unsigned sum = 0;
		for (int i = 0; i < stream.GetLength(); ++i)
			sum += static_cast<unsigned>(stream.ReadUByte());
		(void)sum;
		if (const auto* entry = pack.FindRecord(name))
		{
			std::vector<unsigned char> small(7);
			pack.ReadRecord(entry, small.data(), static_cast<unsigned>(small.size()));
		}
	}
	return 0;
}
