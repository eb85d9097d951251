#pragma once

#include <string>

//! Writes an 8-bit RGB image (rows top to bottom, 3 bytes a pixel, no padding) as a PNG file,
//! through a temporary file renamed into place, so a reader never sees half a picture. False,
//! with a message, when the file cannot be written.
bool Platform_WritePNG(const std::string& path, const unsigned char* rgb, int width, int height,
	std::string& error);
