#pragma once

#include <string>
#include <vector>

namespace mwtest
{

//! Makes a fresh folder under the system's temporary folder whose name begins with `prefix`
//! (six random characters follow) and returns its path; aborts the test program when it cannot.
std::string MakeTempFolder(const std::string& prefix);

//! A fresh folder under the system's temporary folder, removed with everything in it when the
//! object goes. Tests run in parallel, so each test makes its own.
class TempDir
{
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

	const std::string& path() const { return m_path; }
	//! path() joined with a relative name.
	std::string file(const std::string& name) const;

private:
	std::string m_path;
};

//! Writes bytes to a file, creating the folders on the way.
void WriteFile(const std::string& path, const std::string& bytes);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
//! The whole content of a file; an empty string when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
//! The names in folder (not below it) that hold `part`, sorted: a file, a link or a folder alike.
std::vector<std::string> NamesHolding(const std::string& folder, const std::string& part);
//! Puts a link to target at `at` in one step, over whatever stands there, as a program racing a
//! write swaps one in; false when it cannot.
bool SwapInLink(const std::string& target, const std::string& at);
void MakeDirs(const std::string& path);

//! While it lives, no file this process (or a program it starts) writes can grow past `bytes`: a
//! write past the limit fails with EFBIG ("File too large"), the way a full disk fails a write
//! with ENOSPC. SIGXFSZ is ignored meanwhile, so the write fails instead of ending the process.
class FileSizeLimit
{
public:
	explicit FileSizeLimit(unsigned long bytes);
	~FileSizeLimit();
	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
	unsigned long m_soft;
	void (*m_handler)(int);
};

//! While it lives, the calling thread can add, remove or rename nothing in folder (made 0555),
//! as in a folder on a read-only disk; its files can still be read and written. For root, whom
//! modes do not stop, the thread lays down its power to override them meanwhile, so a test killed
//! on the way leaves only a folder of mode 0555, which root removes as any other. Made() is false
//! where this cannot be done.
class ReadOnlyFolder
{
public:
	explicit ReadOnlyFolder(const std::string& folder);
	~ReadOnlyFolder();
	ReadOnlyFolder(const ReadOnlyFolder&) = delete;
	ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
	bool Made() const { return m_made; }

private:
	std::string m_folder;
	bool m_dropped = false;
	bool m_made = false;
};

//! Starts a server program for a test: argv[0] is its path (or a name looked up on PATH), its
//! standard input is /dev/null and its output and error streams go to output (appended when
//! append is set, else truncated; /dev/null when empty). The server inherits no descriptor but
//! these three (and keep, when it is not -1: a pipe it reports on), and the system ends it
//! (SIGKILL) when the thread that started it ends, so a test program that dies (an abort, a
//! time-out) never leaves it running. The pid, or -1.
int StartServerProcess(const std::vector<std::string>& argv, const std::string& output = "", bool append = false,
	int keep = -1);

//! The generated bundle (the application folder with "data/..."), with a trailing "/".
std::string BundleDir();
//! The source tree's root, with a trailing "/".
std::string SourceDir();

} // namespace mwtest
