// The catalogue's own textures for its GL layer: a PNG or JPEG picture from a catalogue file stretched
// into a square power-of-two bitmap, uploaded to GLES 1.1 and painted as a quad in 3D with an
// optional mirrored reflection. Each paint projects a fixed collision box to window coordinates
// so touches can be tested against what is on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace igp
{

//! Decodes PNG or JPEG bytes to 8-bit RGBA rows (a JPEG is opaque); false for bytes that are
//! neither, or a picture above 2048 pixels a side.
bool DecodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba);

//! The standard GLU projection of a point through column-major model-view and projection
//! matrices and a viewport; false when the transformed w is 0.
bool gluProject(float x, float y, float z, const float modelView[16], const float projection[16],
	const int viewport[4], float& winX, float& winY, float& winZ);

class Texture
{
public:
	//! Decodes and, with upload set (a GL context is current), uploads the picture in format 0
	//! (RGBA), 2 (RGB) or 3 (RGBA 5-5-5-1). Bytes that do not decode give a texture with no GL
	//! name and no bytes.
	Texture(const std::string& bytes, bool landscape, int format, bool upload = true);
	~Texture();
	Texture(const Texture&) = delete;
	Texture& operator=(const Texture&) = delete;

	//! Draws at (x, y, z) scaled and turned by angle degrees about the vertical axis, with the
	//! given alpha and brightness, and the reflection under it; then refreshes the collision box.
	void paint(float x, float y, float z, float scale, float angle, float alpha, float brightness,
		bool reflection);
	//! Whether a window point lies in the last projected collision box; always false while the
	//! catalogue closes (SetHitTestsEnabled) or without a picture.
	bool pointInRect(float x, float y) const;
	//! Projects the collision box with the given matrices (paint passes the current GL ones).
	void calcCollisionBox(const float modelView[16], const float projection[16], const int viewport[4]);

	float Width() const { return m_width; }
	float Height() const { return m_height; }
	int Side() const { return m_side; }
	unsigned GLName() const { return m_texture; }
	int Bytes() const { return m_bytes; }
	bool Decoded() const { return m_decoded; }
	const float* Corner(int i) const { return m_corners[i]; }

	//! The square's side: 64 doubled while below the width or the height.
	static int SideFor(float width, float height);
	//! Converts side x side RGBA pixels in place to the format code; gives the GL internal
	//! format, format and type and returns the bytes to upload (0 for an unknown code).
	static int ConvertToFormat(std::vector<uint8_t>& pixels, int side, int format, int& internalFormat,
		int& glFormat, int& glType);
	//! Stretches RGBA rows into a side x side square (nearest sample) with premultiplied alpha.
	static std::vector<uint8_t> StretchToSquare(const std::vector<uint8_t>& rgba, int width, int height, int side);

	static int TotalUsedMemory();
	static void SetHitTestsEnabled(bool enabled);

private:
	float m_width = 0;
	float m_height = 0;
	bool m_landscape = false;
	bool m_decoded = false;
	unsigned m_texture = 0;
	// What the draw record calls the picture: "cover-" and a checksum of its bytes.
	std::string m_name;
	int m_side = 64;
	int m_bytes = 0;
	float m_corners[4][4] = {};
};

} // namespace igp
