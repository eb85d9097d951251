#pragma once

namespace irr
{
namespace video
{

//! Platform handles a driver may expose to its callers; all null in this engine, where the
//! platform shell owns the window and the context.
struct SExposedVideoData
{
	SExposedVideoData() : Display(0), Context(0), Window(0) {}

	void* Display;
	void* Context;
	void* Window;
};

} // end namespace video
} // end namespace irr
