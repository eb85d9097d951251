#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

class IAttributes;

//! Flags of SAttributeReadWriteOptions.
enum E_ATTRIBUTE_READ_WRITE_FLAGS
{
	//! The attributes are written to or read from a file.
	EARWF_FOR_FILE = 0x1,
	//! The attributes are shown in an editor (objects may add entries an editor needs).
	EARWF_FOR_EDITOR = 0x2,
	//! File names are kept relative to Filename.
	EARWF_USE_RELATIVE_PATHS = 0x4
};

//! How an object writes or reads its attributes.
struct SAttributeReadWriteOptions
{
	SAttributeReadWriteOptions() : Flags(0), Filename(0) {}

	//! E_ATTRIBUTE_READ_WRITE_FLAGS bits.
	s32 Flags;
	//! The file the attributes belong to, when there is one.
	const c8* Filename;
};

//! An object that can write its state into an attribute list and read it back; scene nodes,
//! animators and particle emitters and affectors use it for the scene files.
class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
	//! Appends the object's attributes to out.
	virtual void serializeAttributes(IAttributes* /*out*/, SAttributeReadWriteOptions* /*options*/ = 0) const {}

	//! Takes over the attributes of in that the object knows.
	virtual void deserializeAttributes(IAttributes* /*in*/, SAttributeReadWriteOptions* /*options*/ = 0) {}
};

} // end namespace io
} // end namespace irr
