#pragma once

#include "IReadFile.h"
#include "IXMLReader.h"

namespace irr
{
namespace io
{

//! XML readers over the rest of an open file (read whole at once; the file is not kept). Null
//! for a null file. A document the parser rejects gives a reader without nodes (logged at error
//! level, the reason kept in getParseError()); so does one larger than 64 MB.
IXMLReader* createIXMLReader(IReadFile* file);
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);

} // end namespace io
} // end namespace irr
