#pragma once

#include <string>
#include <vector>

namespace bundle
{

//! Builds a pak archive in memory: "PACK", the directory's offset and length, the members'
//! data, then 64-byte directory entries (56-byte name, offset, length), all little-endian.
class PakWriter
{
public:
	//! The longest name an entry holds.
	static constexpr size_t MaxNameLength = 56;

	//! Adds a member; false (nothing added) when the name is empty or longer than 56 bytes.
	bool AddFile(const std::string& name, const std::vector<unsigned char>& data);
	bool AddFile(const std::string& name, const std::string& data);

	//! The archive's bytes.
	std::vector<unsigned char> Build() const;

	//! Writes the archive to a file; false when it cannot be written.
	bool WriteTo(const std::string& path) const;

private:
	struct Member
	{
		std::string name;
		std::vector<unsigned char> data;
	};
	std::vector<Member> m_members;
};

} // namespace bundle
