/*
 * Encodes the picture into a temporary file beside the target and renames it only after both the
 * encoding and the close succeeded, so a failure leaves an existing target as it was. libpng's
 * errors come back through OnPngError, which stores the text and jumps into EncodePNG's cleanup.
 */
#include "PlatformImage.h"

#include "PlatformFiles.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace
{
// libpng does not allow this handler to return, so it must end in the jump. The message is stored
// first because the cleanup reads it.
void OnPngError(png_structp png, png_const_charp message)
{
	auto* error = static_cast<std::string*>(png_get_error_ptr(png));
	if (error)
		*error = message ? message : "PNG error";
	png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
}

// The libpng part, apart from everything with a destructor: libpng reports errors by jumping
// back here.
bool EncodePNG(FILE* file, int width, int height, const png_bytep* rows, std::string& error)
{
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
	if (!png)
	{
		error = "out of memory";
		return false;
	}
	png_infop info = png_create_info_struct(png);
	// setjmp gives 0 on the way in; a later libpng error returns here with 1 and enters this
	// branch.
	if (!info || setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, info ? &info : nullptr);
		if (error.empty())
			error = "out of memory";
		return false;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
		PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	png_write_image(png, const_cast<png_bytepp>(rows));
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return true;
}
} // namespace

bool Platform_WritePNG(const std::string& path, const unsigned char* rgb, int width, int height,
	std::string& error)
{
	error.clear();
	if (!rgb || width <= 0 || height <= 0)
	{
		error = "empty image";
		return false;
	}
	std::vector<png_bytep> rows(static_cast<size_t>(height));
	for (int y = 0; y < height; ++y)
		rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3);

	// The temporary file is made anew, never opened through a link left at its name.
	const std::string temp = path + ".tmp";
	const int fd = Platform_CreateTemporary(temp.c_str());
	FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
	if (!file)
	{
		// Read before close and remove, which may change errno.
		error = std::strerror(errno);
		if (fd >= 0)
		{
			::close(fd);
			std::remove(temp.c_str());
		}
		return false;
	}
	bool ok = EncodePNG(file, width, height, rows.data(), error);
	// Closing flushes the buffered bytes, so a full disk may show only here. An earlier encoder
	// error keeps its own message.
	if (std::fclose(file) != 0 && ok)
	{
		error = std::strerror(errno);
		ok = false;
	}
	if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
	{
		error = std::strerror(errno);
		ok = false;
	}
	if (!ok)
		std::remove(temp.c_str());
	return ok;
}
