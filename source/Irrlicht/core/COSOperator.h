#pragma once

#include "IOSOperator.h"

#include <irrlicht/irrString.h>

namespace irr
{

//! The OS operator of a Linux host: the version text it was made with, a process-local
//! clipboard, and processor speed and memory from /proc.
class COSOperator : public IOSOperator
{
public:
	COSOperator(const c8* osVersion);

	const wchar_t* getOperationSystemVersion() const override;
	void copyToClipboard(const c8* text) const override;
	const c8* getTextFromClipboard() const override;
	bool getProcessorSpeedMHz(u32* MHz) const override;
	bool getSystemMemory(u32* Total, u32* Avail) const override;

private:
	core::stringw OperatingSystem;
};

} // end namespace irr
