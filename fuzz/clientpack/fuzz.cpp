// Community client packs: the header and index checks on arbitrary bytes, then every record the
// client looks for read through the resource manager and a memory stream, in the pack's mode.
// A record's size is the pack's own claim: a few bytes may claim up to the 16 MB a stream takes,
// so records claiming more than 64 KB (and no more than that limit) are read with the small
// buffer only, which keeps each input to a fraction of a millisecond.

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
		void* found = nullptr;
		tslive::CTSLiveResFile* from = nullptr;
		int claimed = 0;
		manager.FindRecord(name, &found, &from, claimed);
		if (claimed <= (64 << 10) || claimed > tslive::CTSLiveMemoryStream::kMaxResourceBytes)
		{
			tslive::CTSLiveMemoryStream stream(name, &manager);
			unsigned sum = 0;
			for (int i = 0; i < stream.GetLength(); ++i)
				sum += static_cast<unsigned>(stream.ReadUByte());
			(void)sum;
		}
		if (const auto* entry = pack.FindRecord(name))
		{
			std::vector<unsigned char> small(7);
			pack.ReadRecord(entry, small.data(), static_cast<unsigned>(small.size()));
		}
	}
	return 0;
}
