#pragma once

namespace irr
{
namespace io
{
class IFileSystem;
}

//! Makes the managers a device needs. A program may store a derived factory in s_instance before
//! the device is created to supply its own managers.
class CIrrFactory
{
public:
	virtual ~CIrrFactory() {}

	//! The factory in use: s_instance when set, else the built-in one (stored in s_instance).
	static CIrrFactory* getInstance();

	//! A new file system with one reference, owned by the caller.
	virtual io::IFileSystem* createFileSystem();

	static CIrrFactory* s_instance;
};

} // end namespace irr
