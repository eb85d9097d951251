/*
 * Takes a snapshot of the working folder in the constructor; the other methods only read it. Each
 * entry gets its name, full path, size and folder flag, and the sorted order then stays fixed, so
 * an index keeps its meaning.
 */
#include "CFileList.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace irr
{
namespace io
{

CFileList::CFileList()
{
	setDebugName("CFileList");

	std::string cwd(4096, '\0');
	if (getcwd(&cwd[0], cwd.size()))
		Path = cwd.c_str();

	DIR* dir = opendir(".");
	if (!dir)
		return;
	while (dirent* e = readdir(dir))
	{
		SFileEntry entry;
		entry.Name = e->d_name;
		entry.Size = 0;
		entry.IsDirectory = false;
		struct stat info;
		// stat follows links, so a link to a folder counts as a folder. Where it fails, as for a
		// dangling link, the size stays 0 and d_type decides.
		if (stat(e->d_name, &info) == 0)
		{
			entry.Size = static_cast<long>(info.st_size);
			entry.IsDirectory = S_ISDIR(info.st_mode);
		}
		else
			entry.IsDirectory = e->d_type == DT_DIR;

		entry.FullName = Path;
		// In the root folder Path already ends in "/", giving "/etc" rather than "//etc".
		if (Path.size() == 0 || Path[Path.size() - 1] != '/')
			entry.FullName += "/";
		entry.FullName += entry.Name;
		Files.push_back(entry);
	}
	closedir(dir);

	// readdir promises no particular order.
	std::sort(Files.begin(), Files.end(),
		[](const SFileEntry& a, const SFileEntry& b) { return std::strcmp(a.Name.c_str(), b.Name.c_str()) < 0; });
}

s32 CFileList::getFileCount() const
{
	return static_cast<s32>(Files.size());
}

const c8* CFileList::getFileName(s32 index) const
{
	if (index < 0 || index >= getFileCount())
		return 0;
	return Files[index].Name.c_str();
}

const c8* CFileList::getFullFileName(s32 index)
{
	if (index < 0 || index >= getFileCount())
		return 0;
	return Files[index].FullName.c_str();
}

bool CFileList::isDirectory(s32 index) const
{
	if (index < 0 || index >= getFileCount())
		return false;
	return Files[index].IsDirectory;
}

} // end namespace io
} // end namespace irr
