/*
 * Builds picture files in memory, either field by field or through libpng and libjpeg, and runs
 * them through an engine loader. The BMP, TGA and BTEX builders append little-endian fields with
 * the put helpers and do not check that the fields agree, so a test can describe a damaged
 * picture. The PNG builders return empty Bytes when libpng reports an error. load wraps a copy of
 * the bytes in a memory file, hands it to the loader and releases the file; argb then reads single
 * pixels of the image.
 */
#include "TextureTestUtil.h"

#include "irrAlloc.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace texturetest
{

// Low byte first; bits above the sixteenth are dropped, so 0x12345 is stored as 45 23.
void put16(Bytes& out, u32 v)
{
	out.push_back(static_cast<u8>(v));
	out.push_back(static_cast<u8>(v >> 8));
}

void put32(Bytes& out, u32 v)
{
	put16(out, v & 0xFFFF);
	put16(out, v >> 16);
}

// The count is explicit so that a caller can include the terminating zero of a literal.
void putText(Bytes& out, const char* text, size_t count)
{
	out.insert(out.end(), text, text + count);
}

io::IReadFile* memoryFile(const Bytes& bytes, const char* name)
{
	// The spare byte keeps the allocation non-empty for an empty picture; the final true below
	// makes the memory file free this copy when it is dropped.
	c8* copy = new (EMH_DEFAULT) c8[bytes.size() + 1];
	if (!bytes.empty())
		std::memcpy(copy, bytes.data(), bytes.size());
	return io::createMemoryReadFile(copy, static_cast<long>(bytes.size()), name, true);
}

video::IImage* load(const video::IImageLoader* loader, const Bytes& bytes, const char* name)
{
	io::IReadFile* file = memoryFile(bytes, name);
	video::IImage* image = loader->loadImage(file);
	file->drop();
	return image;
}

u32 argb(video::IImage* image, u32 x, u32 y)
{
	return image->getPixel(x, y).toARGB();
}

Bytes makeBmp(const SBmp& bmp)
{
	Bytes info;
	// The 12-byte header stores 16-bit sizes, so only the low halves of width and height are kept.
	if (bmp.HeaderSize == 12)
	{
		put32(info, 12);
		put16(info, static_cast<u32>(bmp.Width));
		put16(info, static_cast<u32>(bmp.Height));
		put16(info, 1);
		put16(info, bmp.Bits);
	}
	else
	{
		put32(info, bmp.HeaderSize);
		put32(info, static_cast<u32>(bmp.Width));
		put32(info, static_cast<u32>(bmp.Height));
		put16(info, 1);
		put16(info, bmp.Bits);
		put32(info, bmp.Compression);
		put32(info, static_cast<u32>(bmp.Pixels.size()));
		put32(info, 2835);
		put32(info, 2835);
		put32(info, static_cast<u32>(bmp.Palette.size()));
		put32(info, 0);
		// Larger headers carry the masks inside; fill the rest with zeros.
		for (size_t i = 0; info.size() < bmp.HeaderSize; ++i)
			put32(info, i < bmp.Masks.size() ? bmp.Masks[i] : 0);
		// The fields above already fill 40 bytes, so the loop added nothing and the masks follow
		// the header.
		if (bmp.HeaderSize == 40)
			for (u32 m : bmp.Masks)
				put32(info, m);
	}
	// Entries are stored blue, green, red, with a fourth zero byte except after the 12-byte
	// header.
	for (u32 c : bmp.Palette)
	{
		info.push_back(static_cast<u8>(c));
		info.push_back(static_cast<u8>(c >> 8));
		info.push_back(static_cast<u8>(c >> 16));
		if (bmp.HeaderSize != 12)
			info.push_back(0);
	}

	Bytes out = {'B', 'M'};
	// The file header takes 14 bytes: with a 40-byte info header and two palette entries the rows
	// start at 14 + 40 + 8 = 62.
	const u32 offset = static_cast<u32>(14 + info.size());
	put32(out, static_cast<u32>(offset + bmp.Pixels.size()));
	put32(out, 0);
	put32(out, bmp.OffsetOverride >= 0 ? static_cast<u32>(bmp.OffsetOverride) : offset);
	out.insert(out.end(), info.begin(), info.end());
	out.insert(out.end(), bmp.Pixels.begin(), bmp.Pixels.end());
	return out;
}

Bytes makeTga(const STga& tga)
{
	Bytes out;
	// The length field is a single byte, so an id can have at most 255 characters.
	out.push_back(static_cast<u8>(tga.Id.size()));
	out.push_back(tga.ColorMapType);
	out.push_back(tga.Type);
	put16(out, tga.MapFirst);
	put16(out, tga.MapLength);
	out.push_back(tga.MapEntryBits);
	put16(out, 0);
	put16(out, 0);
	put16(out, tga.Width);
	put16(out, tga.Height);
	out.push_back(tga.Depth);
	out.push_back(tga.Descriptor);
	putText(out, tga.Id.data(), tga.Id.size());
	out.insert(out.end(), tga.Map.begin(), tga.Map.end());
	out.insert(out.end(), tga.Pixels.begin(), tga.Pixels.end());
	if (tga.Footer)
	{
		put32(out, 0);
		put32(out, 0);
		// The count of 18 takes in the terminating zero after the 17 characters, which makes the
		// footer 26 bytes long.
		putText(out, "TRUEVISION-XFILE.", 18);
	}
	return out;
}

Bytes makePng(u32 format, u32 width, u32 height, const Bytes& pixels, const Bytes& colorMap)
{
	png_image image;
	std::memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = width;
	image.height = height;
	image.format = format;
	image.colormap_entries = static_cast<png_uint_32>(colorMap.size() / 4);
	png_alloc_size_t size = 0;
	// Without a buffer this call only reports the size needed; the second call writes the file.
	if (!png_image_write_to_memory(&image, 0, &size, 0, pixels.data(), 0, colorMap.empty() ? 0 : colorMap.data()))
		return Bytes();
	Bytes out(size);
	if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0,
			colorMap.empty() ? 0 : colorMap.data()))
		return Bytes();
	out.resize(size);
	return out;
}

namespace
{
void appendPng(png_structp png, png_bytep data, size_t length)
{
	Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + length);
}

// The bytes go straight into the vector, so nothing is left to flush. With a null callback libpng
// would fall back to its stdio flush, which takes the Bytes pointer for a FILE.
void flushPng(png_structp)
{
}

// libpng's part, apart from everything with a destructor: its errors jump back here.
bool writePng(const SPng& p, png_bytepp rows, Bytes* out)
{
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
	png_infop info = png ? png_create_info_struct(png) : 0;
	// A libpng error in any later call returns to this setjmp with a non-zero value, so the
	// clean-up here serves both failed creation and failed writing.
	if (!info || setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, info ? &info : 0);
		return false;
	}
	png_set_write_fn(png, out, appendPng, flushPng);
	png_set_IHDR(png, info, p.Width, p.Height, p.BitDepth, p.ColorType,
		p.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_color palette[256];
	const int entries = static_cast<int>(p.Palette.size() / 3);
	for (int i = 0; i < entries && i < 256; ++i)
		palette[i] = {p.Palette[3 * i], p.Palette[3 * i + 1], p.Palette[3 * i + 2]};
	if (entries > 0)
		png_set_PLTE(png, info, palette, entries);
	png_byte alpha[256];
	png_color_16 key = {};
	if (p.ColorType == PNG_COLOR_TYPE_PALETTE && !p.Transparency.empty())
	{
		for (size_t i = 0; i < p.Transparency.size() && i < 256; ++i)
			alpha[i] = static_cast<png_byte>(p.Transparency[i]);
		png_set_tRNS(png, info, alpha, static_cast<int>(p.Transparency.size()), 0);
	}
	else if (!p.Transparency.empty())
	{
		// Both the grey and the colour fields may be set, because libpng writes the ones that fit
		// the colour type.
		key.gray = p.Transparency[0];
		if (p.Transparency.size() == 3)
		{
			key.red = p.Transparency[0];
			key.green = p.Transparency[1];
			key.blue = p.Transparency[2];
		}
		png_set_tRNS(png, info, 0, 0, &key);
	}
	if (p.Gamma > 0.0)
		png_set_gAMA(png, info, p.Gamma);
	if (p.Srgb)
		png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
	png_write_info(png, info);
	png_set_interlace_handling(png);
	png_write_image(png, rows);
	png_write_end(png, 0);
	png_destroy_write_struct(&png, &info);
	return true;
}
} // namespace

Bytes makePng(const SPng& p)
{
	// The samples packed as the file stores them: big-endian 16-bit values, or several small
	// ones to a byte from the high bits down.
	static const int channelsOf[7] = {1, 0, 3, 1, 2, 0, 4};
	// Indexed by the PNG colour type, which must be 0 to 6; 1 and 5 are not PNG types and have no
	// channels.
	const u32 channels = static_cast<u32>(channelsOf[p.ColorType]);
	// Rows are rounded up to whole bytes: 3 samples of 4 bits are 12 bits and take 2 bytes.
	const size_t rowBytes = (static_cast<size_t>(p.Width) * channels * p.BitDepth + 7) / 8;
	Bytes packed(rowBytes * p.Height, 0);
	for (u32 y = 0; y < p.Height; ++y)
		for (u32 i = 0; i < p.Width * channels; ++i)
		{
			const u32 v = p.Samples.at(static_cast<size_t>(y) * p.Width * channels + i);
			u8* row = packed.data() + y * rowBytes;
			if (p.BitDepth == 16)
			{
				row[2 * i] = static_cast<u8>(v >> 8);
				row[2 * i + 1] = static_cast<u8>(v);
			}
			else
			{
				const size_t bit = static_cast<size_t>(i) * p.BitDepth;
				// With 2 bits per sample, sample 1 starts at bit 2 and is shifted by 8 - 2 - 2 =
				// 4, so the value 3 becomes 0x30. Values must fit the depth, or they spill into
				// the sample before.
				row[bit / 8] |= static_cast<u8>(v << (8 - p.BitDepth - bit % 8));
			}
		}
	// libpng takes the picture as row pointers because Adam7 goes over the rows in several passes.
	std::vector<png_bytep> rows(p.Height);
	for (u32 y = 0; y < p.Height; ++y)
		rows[y] = packed.data() + y * rowBytes;
	Bytes out;
	if (!writePng(p, rows.data(), &out))
		return Bytes();
	return out;
}

Bytes makeJpeg(u32 width, u32 height, u32 components, const Bytes& pixels, int quality)
{
	jpeg_compress_struct cinfo;
	jpeg_error_mgr error;
	cinfo.err = jpeg_std_error(&error);
	jpeg_create_compress(&cinfo);
	unsigned char* buffer = 0;
	unsigned long size = 0;
	jpeg_mem_dest(&cinfo, &buffer, &size);
	cinfo.image_width = width;
	cinfo.image_height = height;
	cinfo.input_components = static_cast<int>(components);
	cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
	// The defaults depend on the input colour space, so that is set first; they also reset the
	// quality, so that is set afterwards.
	jpeg_set_defaults(&cinfo);
	jpeg_set_quality(&cinfo, quality, TRUE);
	jpeg_start_compress(&cinfo, TRUE);
	while (cinfo.next_scanline < height)
	{
		JSAMPROW row = const_cast<u8*>(pixels.data()) + cinfo.next_scanline * width * components;
		jpeg_write_scanlines(&cinfo, &row, 1);
	}
	jpeg_finish_compress(&cinfo);
	jpeg_destroy_compress(&cinfo);
	// libjpeg allocates the buffer and may replace it while it grows, so pointer and size are
	// final only after jpeg_finish_compress. The caller of libjpeg has to free it.
	Bytes out(buffer, buffer + size);
	std::free(buffer);
	return out;
}

Bytes makeBtex(const SBtex& btex)
{
	Bytes out;
	putText(out, "BTEX", 4);
	putText(out, "pvr", 4);
	// 52 counts the header from this field up to the data: 13 words of 4 bytes, without the two
	// tags before it.
	put32(out, btex.HeaderSizeOverride >= 0 ? static_cast<u32>(btex.HeaderSizeOverride) : 52);
	put32(out, btex.Height);
	put32(out, btex.Width);
	put32(out, btex.MipMaps);
	put32(out, btex.Flags);
	put32(out, btex.DataSizeOverride >= 0 ? static_cast<u32>(btex.DataSizeOverride)
										  : static_cast<u32>(btex.Data.size()));
	put32(out, btex.BitsPerPixel);
	for (int i = 0; i < 4; ++i)
		put32(out, 0);
	putText(out, btex.Magic, 4);
	put32(out, 1);
	out.insert(out.end(), btex.Data.begin(), btex.Data.end());
	return out;
}

} // namespace texturetest
