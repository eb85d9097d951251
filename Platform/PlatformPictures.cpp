/*
 * Lists a folder's pictures, turns their bytes into packed RGBA rows, resamples those and
 * compresses them again. A load reads the file under a byte limit, picks the decoder by signature,
 * checks the size the header states and only then allocates pixels. Both decoders build a picture
 * of their own and move it into out at the end, so a failed decode leaves out as it was. The JPEG
 * functions share an error handler that leaves libjpeg by longjmp, which is why their working data
 * sits on the heap and is deleted on each way out.
 */
#include "PlatformPictures.h"

#include "PlatformFiles.h"
#include "irrPngChunks.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <jpeglib.h>
#include <png.h>

namespace fs = std::filesystem;

namespace
{

// The name must be longer than the extension: "a.PNG" passes, while a file called just ".png" does
// not. The cast to unsigned char is needed because tolower is undefined for negative char values.
bool IsPictureName(const std::string& name)
{
	std::string lower = name;
	for (char& c : lower)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	for (const char* ext : {".png", ".jpg", ".jpeg"})
	{
		const std::size_t n = std::strlen(ext);
		if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0)
			return true;
	}
	return false;
}

// A maxSide above the fixed limit has no effect, and zero or less refuses every picture. The area
// limit bites separately from the side limit: a picture 16384 wide may have 2560 rows, exactly the
// 41943040 pixels allowed, but not 2561.
bool SizeAllowed(long long w, long long h, int maxSide, std::string& error)
{
	const long long side = std::min(maxSide, PLATFORM_PICTURE_MAX_SIDE);
	if (w <= 0 || h <= 0 || w > side || h > side ||
		static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) > PLATFORM_PICTURE_MAX_PIXELS)
	{
		error = "picture size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
		return false;
	}
	return true;
}

bool DecodePNG(const std::uint8_t* data, std::size_t length, PlatformPicture& out, std::string& error, int maxSide)
{
	// A non-null answer is the text of what is wrong, and libpng then never sees the data.
	if (const char* problem = irr::video::pngChunkProblem(data, length))
	{
		error = std::string("damaged PNG: ") + problem;
		return false;
	}
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	// This step reads only the header, so the size can be judged before any pixels are decoded.
	// The struct must be zeroed and carry the version first.
	if (!png_image_begin_read_from_memory(&image, data, length))
	{
		error = std::string("damaged PNG: ") + image.message;
		return false;
	}
	if (!SizeAllowed(image.width, image.height, maxSide, error))
	{
		png_image_free(&image);
		return false;
	}
	// Asks libpng to convert whatever the file holds to 8-bit RGBA. It has to be set before
	// PNG_IMAGE_SIZE, which computes the buffer size from the format.
	image.format = PNG_FORMAT_RGBA;
	PlatformPicture picture;
	picture.width = static_cast<int>(image.width);
	picture.height = static_cast<int>(image.height);
	picture.rgba.resize(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
	{
		error = std::string("damaged PNG: ") + image.message;
		png_image_free(&image);
		return false;
	}
	out = std::move(picture);
	return true;
}

// libjpeg reports errors through a callback that must not return: it jumps back here.
struct JpegError
{
	// Must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the whole
	// JpegError.
	jpeg_error_mgr base;
	std::jmp_buf jump;
	char message[JMSG_LENGTH_MAX];
};

// Formats the message before jumping, since it ends up in the caller's error text. The jump lands
// in the setjmp of the running decode or encode, which must still be on the stack.
void JpegErrorExit(j_common_ptr info)
{
	JpegError* err = reinterpret_cast<JpegError*>(info->err);
	(*info->err->format_message)(info, err->message);
	std::longjmp(err->jump, 1);
}

// Drops warnings and traces, so only what libjpeg treats as an error makes a decode fail.
void JpegSilence(j_common_ptr, int) {}

// What a JPEG pass keeps across libjpeg's jump: on the heap, so no object with a destructor lives in
// the frame the jump leaves.
struct JpegWork
{
	PlatformPicture picture;
	std::vector<std::uint8_t> row;
	unsigned char* target = nullptr;
	unsigned long size = 0;
};

bool DecodeJPEG(const std::uint8_t* data, std::size_t length, PlatformPicture& out, std::string& error, int maxSide)
{
	jpeg_decompress_struct info;
	JpegError err;
	err.message[0] = '\0';
	info.err = jpeg_std_error(&err.base);
	err.base.error_exit = JpegErrorExit;
	err.base.emit_message = JpegSilence;
	// The pointer itself is volatile so that its value can still be relied on after the jump.
	JpegWork* volatile work = new JpegWork();
	// setjmp answers 0 when first called and 1 when JpegErrorExit jumps back, so this block is the
	// clean-up for an error in any libjpeg call below.
	if (setjmp(err.jump))
	{
		error = std::string("damaged JPEG: ") + err.message;
		jpeg_destroy_decompress(&info);
		delete work;
		return false;
	}
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
	jpeg_read_header(&info, TRUE);
	if (!SizeAllowed(info.image_width, info.image_height, maxSide, error))
	{
		jpeg_destroy_decompress(&info);
		delete work;
		return false;
	}
	// Takes effect only between reading the header and starting the decompression. Grey and YCbCr
	// files then arrive as three bytes a pixel, which the row buffer is sized for.
	info.out_color_space = JCS_RGB;
	jpeg_start_decompress(&info);
	const int w = static_cast<int>(info.output_width);
	const int h = static_cast<int>(info.output_height);
	work->picture.width = w;
	work->picture.height = h;
	// Filling with 255 makes the picture opaque: the loop below writes three of each four bytes
	// and leaves alpha alone.
	work->picture.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
	work->row.resize(static_cast<std::size_t>(w) * 3);
	while (info.output_scanline < info.output_height)
	{
		JSAMPROW rows[1] = {work->row.data()};
		// Taken before the read, which moves output_scanline on.
		const int y = static_cast<int>(info.output_scanline);
		jpeg_read_scanlines(&info, rows, 1);
		std::uint8_t* dst = work->picture.rgba.data() + static_cast<std::size_t>(y) * w * 4;
		for (int x = 0; x < w; ++x)
			std::memcpy(dst + x * 4, work->row.data() + x * 3, 3);
	}
	jpeg_finish_decompress(&info);
	jpeg_destroy_decompress(&info);
	out = std::move(work->picture);
	delete work;
	return true;
}

} // namespace

std::string Platform_PicturesFolder()
{
	return Platform_UserFolder("MARROWICK_PICTURES_DIR", "XDG_PICTURES_DIR", "Pictures");
}

std::vector<std::string> Platform_ListPictures(const std::string& folder)
{
	std::vector<std::string> names;
	std::error_code ec;
	fs::directory_iterator it(folder, ec);
	if (ec)
		return names;
	// A folder of many files is read only so far: the listing never holds the game up for long.
	std::size_t looked = 0;
	// Every entry counts towards the limit, picture or not: 2000 * 16 = 32000 are looked at before
	// the listing stops.
	for (; it != fs::directory_iterator() && looked < PLATFORM_PICTURE_MAX_LISTED * 16; it.increment(ec), ++looked)
	{
		if (ec)
			break;
		const std::string name = it->path().filename().string();
		// Kept apart from ec, so one file whose type can't be read is skipped without ending the
		// listing.
		std::error_code typeError;
		if (IsPictureName(name) && it->is_regular_file(typeError) && !typeError)
			names.push_back(name);
	}
	// Sorting comes before the cut, so the names kept are the first in byte order among those
	// found, not the first the folder gave.
	std::sort(names.begin(), names.end());
	if (names.size() > PLATFORM_PICTURE_MAX_LISTED)
		names.resize(PLATFORM_PICTURE_MAX_LISTED);
	return names;
}

bool Platform_DecodePicture(const std::uint8_t* data, std::size_t length, PlatformPicture& out, std::string& error,
	int maxSide)
{
	static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	if (data && length >= 8 && std::memcmp(data, kPng, 8) == 0)
		return DecodePNG(data, length, out, error, maxSide);
	// The start-of-image marker FF D8, then the FF that opens the next marker.
	if (data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
		return DecodeJPEG(data, length, out, error, maxSide);
	error = "not a PNG or JPEG picture";
	return false;
}

bool Platform_LoadPicture(const std::string& path, PlatformPicture& out, std::string& error)
{
	std::string bytes;
	if (!Platform_ReadFile(path, PLATFORM_PICTURE_MAX_FILE_BYTES, bytes, error))
		return false;
	return Platform_DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, error);
}

PlatformPicture Platform_ScalePicture(const PlatformPicture& in, int width, int height)
{
	PlatformPicture out;
	if (in.Empty() || width <= 0 || height <= 0 ||
		in.rgba.size() < static_cast<std::size_t>(in.width) * in.height * 4)
		return out;
	out.width = width;
	out.height = height;
	out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
	for (int y = 0; y < height; ++y)
	{
		// The source rows [y0, y1) this row covers; at least the nearest one when enlarging.
		const int y0 = static_cast<int>(static_cast<long long>(y) * in.height / height);
		const int y1 = std::max(y0 + 1, static_cast<int>((static_cast<long long>(y) + 1) * in.height / height));
		for (int x = 0; x < width; ++x)
		{
			// Worked in long long so the product can't overflow. Shrinking 5 columns to 2 covers
			// [0, 2) and [2, 5), with no gap or overlap; enlarging 2 to 5 reads columns 0, 0, 0,
			// 1, 1.
			const int x0 = static_cast<int>(static_cast<long long>(x) * in.width / width);
			const int x1 = std::max(x0 + 1, static_cast<int>((static_cast<long long>(x) + 1) * in.width / width));
			unsigned long long r = 0, g = 0, b = 0, a = 0, n = 0;
			for (int sy = y0; sy < y1; ++sy)
			{
				const std::uint8_t* p = in.rgba.data() + (static_cast<std::size_t>(sy) * in.width + x0) * 4;
				for (int sx = x0; sx < x1; ++sx, p += 4)
				{
					r += static_cast<unsigned long long>(p[0]) * p[3];
					g += static_cast<unsigned long long>(p[1]) * p[3];
					b += static_cast<unsigned long long>(p[2]) * p[3];
					a += p[3];
					++n;
				}
			}
			std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
			// Colour is divided by the alpha sum, alpha by the pixel count, both rounded to
			// nearest. An opaque red pixel averaged with a fully transparent one stays red 255
			// with alpha (255 + 1) / 2 = 128. Where all alpha is zero the colour becomes 0, which
			// also avoids dividing by zero.
			q[0] = static_cast<std::uint8_t>(a ? (r + a / 2) / a : 0);
			q[1] = static_cast<std::uint8_t>(a ? (g + a / 2) / a : 0);
			q[2] = static_cast<std::uint8_t>(a ? (b + a / 2) / a : 0);
			q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
		}
	}
	return out;
}

bool Platform_EncodePNG(const PlatformPicture& picture, std::vector<std::uint8_t>& out)
{
	if (picture.Empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
		return false;
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = static_cast<png_uint_32>(picture.width);
	image.height = static_cast<png_uint_32>(picture.height);
	image.format = PNG_FORMAT_RGBA;
	png_alloc_size_t size = 0;
	// With no buffer, this call only works out the byte count; the second call writes into a
	// buffer of that size.
	if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr))
		return false;
	out.resize(size);
	if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgba.data(), 0, nullptr))
	{
		out.clear();
		return false;
	}
	out.resize(size);
	return true;
}

bool Platform_EncodeJPEG(const PlatformPicture& picture, int quality, std::vector<std::uint8_t>& out)
{
	if (picture.Empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
		return false;
	jpeg_compress_struct info;
	JpegError err;
	info.err = jpeg_std_error(&err.base);
	err.base.error_exit = JpegErrorExit;
	err.base.emit_message = JpegSilence;
	JpegWork* volatile work = new JpegWork();
	if (setjmp(err.jump))
	{
		jpeg_destroy_compress(&info);
		std::free(work->target);
		delete work;
		return false;
	}
	jpeg_create_compress(&info);
	jpeg_mem_dest(&info, &work->target, &work->size);
	info.image_width = static_cast<JDIMENSION>(picture.width);
	info.image_height = static_cast<JDIMENSION>(picture.height);
	info.input_components = 3;
	info.in_color_space = JCS_RGB;
	// The defaults depend on in_color_space, so that is set first, and they reset the quality, so
	// that is set after.
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
	jpeg_start_compress(&info, TRUE);
	work->row.resize(static_cast<std::size_t>(picture.width) * 3);
	while (info.next_scanline < info.image_height)
	{
		const std::uint8_t* src = picture.rgba.data() + static_cast<std::size_t>(info.next_scanline) * picture.width * 4;
		for (int x = 0; x < picture.width; ++x)
			std::memcpy(work->row.data() + x * 3, src + x * 4, 3);
		JSAMPROW rows[1] = {work->row.data()};
		jpeg_write_scanlines(&info, rows, 1);
	}
	jpeg_finish_compress(&info);
	// Only after jpeg_finish_compress do target and size describe the whole file. The buffer was
	// allocated by libjpeg but is the caller's to free, hence the copy and the free below.
	out.assign(work->target, work->target + work->size);
	jpeg_destroy_compress(&info);
	std::free(work->target);
	delete work;
	return true;
}
