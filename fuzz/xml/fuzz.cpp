// The XML readers and the attribute list over arbitrary bytes: every node and accessor of both
// readers, then every "attributes" element read into a list, which must write out and read back
// to the same entries.

#include "CFileSystem.h"
#include "IAttributes.h"
#include "IWriteFile.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"
#include "irrAlloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using namespace irr;
using namespace irr::io;

// Collects written output in memory, so that CheckRoundTrip can hand it straight to a reader.
// Writes only append; seeking is refused.
class StringWriteFile : public IWriteFile
{
public:
	s32 write(const void* buffer, u32 size) override
	{
		Bytes.append(static_cast<const char*>(buffer), size);
		return static_cast<s32>(size);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const c8* getFileName() const override { return "fuzz.xml"; }

	std::string Bytes;
};

// The file frees its buffer when dropped, so it gets a copy of its own and the caller may release
// data at once. The extra byte keeps the allocation non-empty for size 0 and is not part of the
// file's length.
IReadFile* MemoryFile(const void* data, size_t size)
{
	c8* copy = new (EMH_DEFAULT) c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	return createMemoryReadFile(copy, static_cast<long>(size), "fuzz.xml", true);
}

// Takes over the reader and drops it at the end; the file under it stays with the caller. A null
// reader aborts, since one is expected whatever the bytes are.
template <class C>
void Walk(IIrrXMLReader<C>* reader)
{
	if (!reader)
		std::abort();
	while (reader->read())
	{
		reader->getNodeType();
		reader->getNodeData();
		reader->isEmptyElement();
		const s32 count = reader->getAttributeCount();
		// Goes one index past both ends of the attribute list, so -1 and count must be tolerated
		// by every accessor.
		for (s32 i = -1; i <= count; ++i)
		{
			reader->getAttributeName(i);
			reader->getAttributeValue(i);
			reader->getAttributeValueAsInt(i);
			reader->getAttributeValueAsFloat(i);
		}
		if (count > 0)
		{
			// A name the reader itself reported must also be found when looked up by that name,
			// even if the element repeats it.
			const C* name = reader->getAttributeName(0);
			if (!reader->getAttributeValue(name))
				std::abort();
			reader->getAttributeValueSafe(name);
			reader->getAttributeValueAsInt(name);
			reader->getAttributeValueAsFloat(name);
		}
	}
	reader->drop();
}

// Asks for each entry as every type, whatever type it was stored as, so the conversions between
// types run too.
void ReadEveryKind(IAttributes* attributes)
{
	u8 buffer[64];
	for (u32 i = 0; i < attributes->getAttributeCount(); ++i)
	{
		const s32 idx = static_cast<s32>(i);
		attributes->getAttributeAsInt(idx);
		attributes->getAttributeAsFloat(idx);
		attributes->getAttributeAsBool(idx);
		attributes->getAttributeAsEnumeration(idx);
		attributes->getAttributeAsColor(idx);
		attributes->getAttributeAsColorf(idx);
		attributes->getAttributeAsVector3d(idx);
		attributes->getAttributeAsRect(idx);
		attributes->getAttributeAsMatrix(idx);
		attributes->getAttributeAsTriangle(idx);
		attributes->getAttributeAsTexture(idx);
		attributes->getAttributeAsArray(idx);
		attributes->getAttributeAsBinaryData(idx, buffer, sizeof(buffer));
	}
}

// Our own output of a list must read back to the same entries.
void CheckRoundTrip(CFileSystem& fs, IAttributes* attributes)
{
	StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile();
	IXMLWriter* writer = fs.createXMLWriter(out);
	if (!attributes->write(writer, true))
		std::abort();
	writer->drop();
	IReadFile* file = MemoryFile(out->Bytes.data(), out->Bytes.size());
	// MemoryFile has already copied the bytes, so the output can go before the parsing starts.
	out->drop();
	IXMLReader* reader = fs.createXMLReader(file);
	file->drop();
	IAttributes* copy = fs.createEmptyAttributes(0);
	// Equal counts are established first, so that each index in the loop below is valid in both
	// lists.
	if (!copy->read(reader, false) || copy->getAttributeCount() != attributes->getAttributeCount())
		std::abort();
	for (u32 i = 0; i < copy->getAttributeCount(); ++i)
	{
		const s32 idx = static_cast<s32>(i);
		if (std::strcmp(copy->getAttributeName(idx), attributes->getAttributeName(idx)) != 0 ||
			copy->getAttributeType(idx) != attributes->getAttributeType(idx) ||
			copy->getAttributeAsStringW(idx) != attributes->getAttributeAsStringW(idx) ||
			copy->getAttributeAsArray(idx).size() != attributes->getAttributeAsArray(idx).size())
			std::abort();
	}
	copy->drop();
	reader->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Scene files are a few kilobytes; nothing is gained by larger inputs.
	if (size > (1u << 20))
		return 0;

	CFileSystem fs;
	IReadFile* file = MemoryFile(data, size);
	Walk(fs.createXMLReader(file));
	// The walk before has consumed the file, so it is rewound for the next reader.
	file->seek(0);
	Walk(fs.createXMLReaderUTF8(file));
	file->seek(0);

	IXMLReader* reader = fs.createXMLReader(file);
	file->drop();
	IAttributes* attributes = fs.createEmptyAttributes(0);
	// The same reader carries on from where the last list ended, so successive elements are taken
	// in turn until none is left. The cap of 64 bounds the work for one input.
	for (int lists = 0; lists < 64 && attributes->read(reader); ++lists)
	{
		ReadEveryKind(attributes);
		CheckRoundTrip(fs, attributes);
	}
	attributes->drop();
	reader->drop();
	return 0;
}
