#pragma once

#include <string>
#include <vector>

namespace bundle
{

//! Builds a zip archive in memory: stored or deflated members, a central directory, fixed
//! timestamps (the output depends only on the members and their order).
class ZipWriter
{
public:
	enum class Method
	{
		Stored,
		Deflated
	};

	//! Adds a member; names use "/" between folders.
	void AddFile(const std::string& name, const std::vector<unsigned char>& data, Method method = Method::Deflated);
	void AddFile(const std::string& name, const std::string& data, Method method = Method::Deflated);

	//! The archive's bytes.
	std::vector<unsigned char> Build() const;

	//! Writes the archive to a file; false when it cannot be written.
	bool WriteTo(const std::string& path) const;

private:
	struct Member
	{
		std::string name;
		std::vector<unsigned char> data;
		Method method;
	};
	std::vector<Member> m_members;
};

} // namespace bundle
