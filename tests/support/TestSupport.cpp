#include "TestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace mwtest
{

TempDir::TempDir()
{
	std::string pattern = (fs::temp_directory_path() / "mwtest-XXXXXX").string();
	std::vector<char> buf(pattern.begin(), pattern.end());
	buf.push_back('\0');
	if (!mkdtemp(buf.data()))
	{
		std::perror("mkdtemp");
		std::abort();
	}
	m_path = buf.data();
}

TempDir::~TempDir()
{
	std::error_code ec;
	fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const
{
	return m_path + "/" + name;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) : m_soft(RLIM_INFINITY), m_handler(std::signal(SIGXFSZ, SIG_IGN))
{
	struct rlimit limit;
	if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
		return;
	m_soft = limit.rlim_cur;
	limit.rlim_cur = bytes;
	setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
	struct rlimit limit;
	if (getrlimit(RLIMIT_FSIZE, &limit) == 0)
	{
		limit.rlim_cur = m_soft;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	std::signal(SIGXFSZ, m_handler);
}

void MakeDirs(const std::string& path)
{
	std::error_code ec;
	fs::create_directories(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
	fs::path p(path);
	if (p.has_parent_path())
		MakeDirs(p.parent_path().string());
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
	WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

std::vector<std::string> NamesHolding(const std::string& folder, const std::string& part)
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
	{
		const std::string name = entry.path().filename().string();
		if (name.find(part) != std::string::npos)
			names.push_back(name);
	}
	std::sort(names.begin(), names.end());
	return names;
}

bool FileExists(const std::string& path)
{
	std::error_code ec;
	return fs::exists(path, ec);
}

static std::string WithSlash(std::string s)
{
	if (!s.empty() && s.back() != '/')
		s += '/';
	return s;
}

std::string BundleDir()
{
	if (const char* env = std::getenv("MW_BUNDLE_DIR"))
		return WithSlash(env);
	return WithSlash(MW_BUNDLE_DIR);
}

std::string SourceDir()
{
	if (const char* env = std::getenv("MW_SOURCE_DIR"))
		return WithSlash(env);
	return WithSlash(MW_SOURCE_DIR);
}

} // namespace mwtest
