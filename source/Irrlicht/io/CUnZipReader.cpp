/*
 * Opens disk files below a base folder by joining the folder and the name. The plain path is tried
 * first; only when that fails and case is to be ignored is the name split at its slashes and
 * handed to a recursive search through the folders. Existence is tested by really opening the
 * file, so both answers agree.
 */
#include "CUnZipReader.h"

#include "irrAlloc.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

namespace irr
{
namespace io
{

CUnZipReader::CUnZipReader(const c8* baseFolder, bool ignoreCase, bool ignorePaths)
	: Base(baseFolder ? baseFolder : ""), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths)
{
	setDebugName("CUnZipReader");
	// An empty base stays empty: names are then relative to the working folder.
	if (!Base.empty() && Base.back() != '/')
		Base += '/';
}

IReadFile* CUnZipReader::openFile(const c8* filename)
{
	if (!filename)
		return 0;
	const std::string name(filename);
	IReadFile* file = createReadFile((Base + name).c_str());
	if (file || !IgnoreCase || name.empty())
		return file;

	// "Data/Maps/a.map" becomes "Data", "Maps" and "a.map". At least one part comes out, which
	// openIgnoringCase needs, as it reads parts[index] at once.
	std::vector<std::string> parts;
	for (size_t start = 0;;)
	{
		const size_t stop = name.find('/', start);
		parts.push_back(name.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
		if (stop == std::string::npos)
			break;
		start = stop + 1;
	}
	return openIgnoringCase(std::string(), parts, 0);
}

bool CUnZipReader::existFile(const c8* filename)
{
	IReadFile* file = openFile(filename);
	if (!file)
		return false;
	file->drop();
	return true;
}

// The folder's content is not listed, so the index-based methods have nothing to give.
s32 CUnZipReader::getFileCount() const
{
	return 0;
}

const c8* CUnZipReader::getFileName(s32 index) const
{
	return 0;
}

IReadFile* CUnZipReader::openFileByIndex(s32 index)
{
	return 0;
}

IReadFile* CUnZipReader::openIgnoringCase(const std::string& resolved, const std::vector<std::string>& parts,
	size_t index) const
{
	const std::string& part = parts[index];
	const bool last = index + 1 == parts.size();

	// Spellings of this component to try: as given first, then the folder's other entries that
	// match it without regard to case, in byte order.
	std::vector<std::string> spellings(1, part);
	if (!part.empty() && part != "." && part != "..")
	{
		const std::string folder = Base + resolved;
		if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str()))
		{
			std::vector<std::string> others;
			while (dirent* e = readdir(dir))
				if (std::strcmp(e->d_name, part.c_str()) != 0 && strcasecmp(e->d_name, part.c_str()) == 0)
					others.push_back(e->d_name);
			// Closed before the recursion below, so only one folder is open at a time however deep
			// the name goes.
			closedir(dir);
			std::sort(others.begin(), others.end());
			spellings.insert(spellings.end(), others.begin(), others.end());
		}
	}

	for (const std::string& spelling : spellings)
	{
		const std::string path = resolved + spelling;
		// A spelling that leads nowhere further down gives null, and the next is tried: with
		// "Maps" and "maps" both present, a file missing in one is still found in the other.
		IReadFile* file = last ? createReadFile((Base + path).c_str()) : openIgnoringCase(path + "/", parts, index + 1);
		if (file)
			return file;
	}
	return 0;
}

IArchiveReader* createFolderReader(const c8* baseFolder, bool ignoreCase, bool ignorePaths)
{
	return new (EMH_DEFAULT) CUnZipReader(baseFolder, ignoreCase, ignorePaths);
}

} // end namespace io
} // end namespace irr
