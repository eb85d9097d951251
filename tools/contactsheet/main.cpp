// contactsheet: many screenshots on one PNG picture, in rows, each with its label below it.
//
//   contactsheet --out SHEET.png [--columns N] [--half] [--title TEXT] LIST
//
// LIST has one screenshot a line: its path, a tab, and its label (the path alone labels it with
// its file name). Blank lines and lines starting with '#' are skipped. --half shows every
// screenshot at half its size. A screenshot that cannot be read gets a grey tile with its label,
// so a missing screen shows on the sheet; the program then ends with code 2 after writing it.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace
{

struct Entry
{
	std::string path;
	std::string label;
};

struct Picture
{
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgba;
};

bool ReadPng(const std::string& path, Picture& out)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGBA;
	out.width = static_cast<int>(image.width);
	out.height = static_cast<int>(image.height);
	out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
	if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
	{
		png_image_free(&image);
		return false;
	}
	return true;
}

std::u32string Ascii(const std::string& text)
{
	std::u32string out;
	for (unsigned char c : text)
		out.push_back(c >= 0x20 && c < 0x7F ? c : U'?');
	return out;
}

// The label cut to the tile's width, with a trailing ".." when it was longer.
std::u32string FitLabel(const std::string& label, int scale, int width)
{
	std::u32string text = Ascii(label);
	if (bundle::Canvas::TextWidth(scale, text) <= width)
		return text;
	while (!text.empty() && bundle::Canvas::TextWidth(scale, text + U"..") > width)
		text.pop_back();
	return text + U"..";
}

int Usage()
{
	std::fprintf(stderr, "usage: contactsheet --out SHEET.png [--columns N] [--half] [--title TEXT] LIST\n");
	return 1;
}

} // namespace

int main(int argc, char** argv)
{
	std::string out, title, list;
	int columns = 6;
	bool half = false;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		if (arg == "--out" && i + 1 < argc)
			out = argv[++i];
		else if (arg == "--columns" && i + 1 < argc)
			columns = std::atoi(argv[++i]);
		else if (arg == "--title" && i + 1 < argc)
			title = argv[++i];
		else if (arg == "--half")
			half = true;
		else if (!arg.empty() && arg[0] != '-' && list.empty())
			list = arg;
		else
			return Usage();
	}
	if (out.empty() || list.empty() || columns < 1 || columns > 64)
		return Usage();

	std::ifstream in(list);
	if (!in)
	{
		std::fprintf(stderr, "contactsheet: cannot read %s\n", list.c_str());
		return 1;
	}
	std::vector<Entry> entries;
	for (std::string line; std::getline(in, line);)
	{
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (line.empty() || line[0] == '#')
			continue;
		const size_t tab = line.find('\t');
		Entry e;
		e.path = line.substr(0, tab);
		e.label = tab == std::string::npos ? e.path.substr(e.path.find_last_of('/') + 1) : line.substr(tab + 1);
		entries.push_back(e);
	}
	if (entries.empty())
	{
		std::fprintf(stderr, "contactsheet: %s names no screenshot\n", list.c_str());
		return 1;
	}

	// Every tile is as big as the largest screenshot (landscape 480 x 320, the catalogue's upright
	// pictures 320 x 480), each screenshot centred in its tile.
	std::vector<Picture> pictures(entries.size());
	std::vector<bool> read(entries.size(), false);
	int tileW = 0, tileH = 0;
	for (size_t i = 0; i < entries.size(); ++i)
	{
		read[i] = ReadPng(entries[i].path, pictures[i]);
		if (!read[i])
			std::fprintf(stderr, "contactsheet: cannot read %s\n", entries[i].path.c_str());
		tileW = std::max(tileW, pictures[i].width);
		tileH = std::max(tileH, pictures[i].height);
	}
	if (tileW == 0)
		tileW = 480, tileH = 320;
	const int shrink = half ? 2 : 1;
	tileW /= shrink;
	tileH /= shrink;
	const int gap = 8, labelScale = 2, labelH = 8 * labelScale + 6;
	const int titleH = title.empty() ? 0 : 8 * 3 + 12;
	const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
	const int sheetW = gap + columns * (tileW + gap);
	const int sheetH = gap + titleH + rows * (tileH + labelH + gap);
	bundle::Canvas sheet(sheetW, sheetH);
	sheet.FillRect(0, 0, sheetW, sheetH, 0xFF303030);
	if (!title.empty())
		sheet.DrawText(gap, gap, 3, Ascii(title), 0xFFFFFFFF);

	for (size_t i = 0; i < entries.size(); ++i)
	{
		const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
		const int x0 = gap + col * (tileW + gap), y0 = gap + titleH + row * (tileH + labelH + gap);
		sheet.FillRect(x0, y0, x0 + tileW, y0 + tileH, 0xFF606060);
		const Picture& p = pictures[i];
		if (read[i])
		{
			const int w = p.width / shrink, h = p.height / shrink;
			const int ox = x0 + (tileW - w) / 2, oy = y0 + (tileH - h) / 2;
			for (int y = 0; y < h; ++y)
				for (int x = 0; x < w; ++x)
				{
					// A box filter over the shrink x shrink source pixels.
					unsigned sum[3] = {0, 0, 0};
					for (int sy = 0; sy < shrink; ++sy)
						for (int sx = 0; sx < shrink; ++sx)
						{
							const unsigned char* s =
								&p.rgba[(static_cast<size_t>(y * shrink + sy) * p.width + (x * shrink + sx)) * 4];
							for (int c = 0; c < 3; ++c)
								sum[c] += s[c];
						}
					const unsigned n = static_cast<unsigned>(shrink * shrink);
					sheet.FillRect(ox + x, oy + y, ox + x + 1, oy + y + 1,
						0xFF000000u | ((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n));
				}
		}
		sheet.DrawText(x0, y0 + tileH + 4, labelScale, FitLabel(entries[i].label, labelScale, tileW),
			read[i] ? 0xFFE0E0E0 : 0xFFFF6060);
	}

	const std::vector<unsigned char> png = bundle::EncodePng(sheet);
	FILE* f = png.empty() ? nullptr : std::fopen(out.c_str(), "wb");
	bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
	if (f)
		written = std::fclose(f) == 0 && written;
	if (!written)
	{
		std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
		return 1;
	}
	const bool allRead = std::all_of(read.begin(), read.end(), [](bool b) { return b; });
	return allRead ? 0 : 2;
}
