// Stands in for the binary package manager until its subsystem exists.
#pragma once

#include "Singleton.h"

//! The process-wide manager of binary packages; it holds none yet.
class BinaryPackageManager : public Singleton<BinaryPackageManager>
{
public:
	virtual ~BinaryPackageManager() {}
};
