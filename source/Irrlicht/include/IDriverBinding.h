#pragma once

#include "EDriverTypes.h"

namespace irr
{
namespace video
{

//! A handle by which a caller keeps driver-side data for its geometry between draws (a compiled
//! range, a kept process buffer). Not reference counted: a mesh buffer owns at most one and
//! deletes it; the driver's bindings give back what they hold in their destructors.
class IDriverBinding
{
public:
	virtual ~IDriverBinding() {}

	//! The type of the driver that made the binding.
	virtual E_DRIVER_TYPE getDriverType() const = 0;

	//! Called when the owning mesh buffer is about to be destroyed; does nothing by default.
	virtual void onDelete() {}
};

} // end namespace video
} // end namespace irr
