#pragma once

#include "IReferenceCounted.h"

namespace irr
{

//! Questions about the operating system the engine runs on, and a clipboard.
class IOSOperator : public virtual IReferenceCounted
{
public:
	//! The operating system's version text.
	virtual const wchar_t* getOperationSystemVersion() const = 0;

	//! Keeps a copy of the text as the clipboard's content (a process-local clipboard).
	virtual void copyToClipboard(const c8* text) const = 0;

	//! The clipboard's content; an empty text when nothing was copied.
	virtual const c8* getTextFromClipboard() const = 0;

	//! The processor's clock in MHz; false when the system does not tell.
	virtual bool getProcessorSpeedMHz(u32* MHz) const = 0;

	//! Total and available memory in KB; false when the system does not tell.
	virtual bool getSystemMemory(u32* Total, u32* Avail) const = 0;
};

} // end namespace irr
