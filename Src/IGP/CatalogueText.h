// Text for the catalogue's views: UTF-8 strings rasterised by FreeType from the system's
// fonts (a Latin face, its bold face, and a Japanese face for the glyphs the Latin one lacks).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace igp
{

//! Code points of a UTF-8 string; bad bytes give U+FFFD as irr::core::decodeUtf8 takes them.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

//! A line of text as coverage values (0 to 255), width by height, baseline at ascent.
struct TextBitmap
{
	int width = 0;
	int height = 0;
	std::vector<uint8_t> coverage;
};

//! The line leant to the right as an italic face leans: each row moved right by slope times
//! its height over the bottom row (fractions shared between two columns), the bitmap widened
//! to hold the top row's shift.
TextBitmap Slanted(const TextBitmap& line, float slope);

class TextRenderer
{
public:
	//! Font files tried in order for each role; the first that opens is used.
	struct FontFiles
	{
		std::vector<std::string> regular;
		std::vector<std::string> bold;
		std::vector<std::string> fallback; // the Japanese face
	};

	//! The process's renderer, on the system's fonts; its faces are opened on first use.
	static TextRenderer& Get();
	//! A renderer on the given files, opened on first use. A missing Latin face is stood in
	//! for: bold by regular, regular by bold, and both by the Japanese face when neither opens.
	explicit TextRenderer(FontFiles files);
	~TextRenderer();
	TextRenderer(const TextRenderer&) = delete;
	TextRenderer& operator=(const TextRenderer&) = delete;

	//! Whether a face could be opened.
	bool Ready();
	//! Width in pixels of the text at the pixel size.
	int Measure(const std::string& text, int pixelSize, bool bold);
	//! Rasterises one line; false when no face is open or the text is empty.
	bool Render(const std::string& text, int pixelSize, bool bold, TextBitmap& out);
	//! The largest size from pixelSize down to minSize at which the text fits the width.
	int FitSize(const std::string& text, int pixelSize, int minSize, int width, bool bold);
	//! Height in pixels of one line at the pixel size (ascent plus descent).
	int LineHeight(int pixelSize, bool bold);
	//! The text broken into lines no wider than width: at line breaks, else after the last space
	//! that fits or, in Japanese, between the last two phrases that fit (MayBreakBefore), else (a
	//! word longer than the line) after the last character that fits; every line holds at least
	//! one character.
	std::vector<std::string> Wrap(const std::string& text, int pixelSize, bool bold, int width);

	//! The system's files: DejaVu Sans and its bold face, then IPA Gothic.
	static FontFiles DefaultFontFiles();

private:
	void Open();
	struct Faces;
	FontFiles m_files;
	std::mutex m_mutex;
	Faces* m_faces = nullptr;
	bool m_opened = false;
};

} // namespace igp
