#pragma once

// Shared by the community client's fuzz targets: one private folder per process that the
// client's resource and documents folders point at, and a file of bytes written into it. The
// folder is in memory when the machine has a memory file system: the client's saves flush every
// file to disk, which would bound a run to a few hundred inputs a second.

#include "TSLPlatform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace clientfuzz
{

inline const std::string& Folder()
{
	// Never destroyed, so the exit handler that removes the folder can still read its name.
	static const std::string* folder = [] {
		std::error_code ec;
		std::string pattern = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
		pattern += "/mw-clientfuzz-XXXXXX";
		const char* made = mkdtemp(&pattern[0]);
		auto* path = new std::string(made ? made : "/tmp");
		tslive::TSLSetResourcePath(*path);
		tslive::TSLSetDocumentsPath(*path);
		if (made)
			std::atexit([] {
				std::error_code ec;
				std::filesystem::remove_all(Folder(), ec);
			});
		return path;
	}();
	return *folder;
}

inline void Write(const char* name, const uint8_t* data, size_t size)
{
	const std::string path = Folder() + "/" + name;
	if (std::FILE* f = std::fopen(path.c_str(), "wb"))
	{
		if (size)
			std::fwrite(data, 1, size, f);
		std::fclose(f);
	}
}

} // namespace clientfuzz
