// The process-wide binary package manager. The game keeps its data in the bundle's own files, so it
// holds no packages; it exists so the process singletons are released in their fixed order.
#pragma once

#include "Singleton.h"

class BinaryPackageManager : public Singleton<BinaryPackageManager>
{
public:
	virtual ~BinaryPackageManager() {}
};
