#include "CommunityFrameArt.h"

#include "PixelFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bundle
{

namespace
{

using S = FrameShape;

// Pixel (x, y) of a w x h box lies inside its rounded corners of radius r.
bool InRounded(int x, int y, int w, int h, int r)
{
	const int cx = x < r ? r - 1 - x : x >= w - r ? x - (w - r) : -1;
	const int cy = y < r ? r - 1 - y : y >= h - r ? y - (h - r) : -1;
	return cx < 0 || cy < 0 || cx * cx + cy * cy < r * r;
}

void DrawShape(IndexedPicture& p, int ox, int oy, const FrameArt& a)
{
	constexpr unsigned char kInk = 4; // the dark outline of both sprites' palettes
	const int w = a.w, h = a.h;
	const int r = std::max(1, std::min({6, w / 3, h / 3}));
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			unsigned char c = 0;
			switch (a.shape)
			{
			case S::Plate:
				if (InRounded(x, y, w, h, r))
					c = InRounded(x - 2, y - 2, w - 4, h - 4, std::max(1, r - 2)) && x >= 2 && y >= 2 && x < w - 2 &&
							y < h - 2
						? a.colour
						: kInk;
				break;
			case S::Outline:
				if (InRounded(x, y, w, h, r) &&
					!(x >= 3 && y >= 3 && x < w - 3 && y < h - 3 && InRounded(x - 3, y - 3, w - 6, h - 6, std::max(1, r - 3))))
					c = a.colour;
				break;
			case S::Bar: c = a.colour; break;
			case S::ArrowLeft:
			case S::ArrowRight:
			{
				const int from = a.shape == S::ArrowLeft ? w - 1 - x : x; // 0 at the base
				const int half = (h / 2) * (w - from) / w;
				if (std::abs(2 * y - (h - 1)) <= 2 * half)
					c = a.colour;
				break;
			}
			case S::Dot:
			{
				const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
				if (dx * dx * h * h + dy * dy * w * w <= w * w * h * h)
					c = a.colour;
				break;
			}
			case S::Tick:
			{
				// A box with a thick tick from the left middle down to the bottom third and up.
				const int elbow = w / 3;
				const int line = x <= elbow ? h / 2 + (x * (h / 3)) / std::max(1, elbow)
											: h * 5 / 6 - ((x - elbow) * (h * 2 / 3)) / std::max(1, w - elbow);
				if (std::abs(y - line) <= std::max(1, h / 8))
					c = a.colour;
				break;
			}
			case S::Lock:
			{
				// A shackle over a body with a keyhole, centred in the box.
				const int bw = std::min(w, h) * 2 / 3, bx = (w - bw) / 2, by = h / 2;
				const bool body = x >= bx && x < bx + bw && y >= by && y < h - 2;
				const bool hole = std::abs(2 * x - (w - 1)) <= 2 && y >= by + (h - by) / 4 && y < h - (h - by) / 3;
				const int sx = 2 * x - (w - 1), sy = 2 * (y - by);
				const int outer = bw - 2, inner = bw - 8;
				const bool shackle = y < by && sx * sx + sy * sy <= outer * outer && sx * sx + sy * sy > inner * inner;
				if (body)
					c = hole ? kInk : a.colour;
				else if (shackle)
					c = a.colour;
				break;
			}
			case S::Star:
			{
				// A five-pointed star: the inside of the pentagram's outline by angle.
				const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
				const double rr = dx * dx + dy * dy;
				double angle = std::atan2(dx, -dy);
				const double step = 2 * 3.14159265358979 / 5;
				while (angle < 0)
					angle += step;
				while (angle >= step)
					angle -= step;
				const double t = std::abs(angle - step / 2) / (step / 2); // 1 at a point, 0 between
				const double reach = 0.45 + 0.55 * t;
				if (rr <= reach * reach)
					c = a.colour;
				break;
			}
			}
			if (c)
				p.Set(ox + x, oy + y, c);
		}
}

} // namespace

bool AddFrameArt(IndexedPicture& picture, ClientSpriteDef& sprite, int top, std::vector<FrameArt> arts)
{
	// A large outline is four bars of its own, which keeps the picture small.
	std::vector<FrameArt> split;
	for (const FrameArt& a : arts)
	{
		if (a.shape != S::Outline || a.w * a.h < 20000)
		{
			split.push_back(a);
			continue;
		}
		constexpr int t = 3;
		split.push_back({a.frame, a.x, a.y, a.w, t, S::Bar, a.colour});
		split.push_back({a.frame, a.x, a.y + a.h - t, a.w, t, S::Bar, a.colour});
		split.push_back({a.frame, a.x, a.y + t, t, a.h - 2 * t, S::Bar, a.colour});
		split.push_back({a.frame, a.x + a.w - t, a.y + t, t, a.h - 2 * t, S::Bar, a.colour});
	}
	arts.swap(split);
	std::stable_sort(arts.begin(), arts.end(), [](const FrameArt& a, const FrameArt& b) { return a.frame < b.frame; });
	// Places the modules tallest first in rows across the picture.
	std::vector<std::size_t> order(arts.size());
	for (std::size_t i = 0; i < order.size(); ++i)
		order[i] = i;
	std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return arts[a].h > arts[b].h; });
	std::vector<std::pair<int, int>> at(arts.size());
	int x = 0, y = top, rowHeight = 0;
	for (std::size_t i : order)
	{
		const FrameArt& a = arts[i];
		if (x + a.w > picture.width)
			x = 0, y += rowHeight + 1, rowHeight = 0;
		if (a.w > picture.width || y + a.h > picture.height)
			return false;
		at[i] = {x, y};
		x += a.w + 1;
		rowHeight = std::max(rowHeight, a.h);
	}
	for (std::size_t i = 0; i < arts.size(); ++i)
	{
		const FrameArt& a = arts[i];
		const int frames = static_cast<int>(sprite.frames.size());
		const bool joins = i > 0 && arts[i - 1].frame == a.frame;
		if (a.frame < frames && !joins)
			return false;
		DrawShape(picture, at[i].first, at[i].second, a);
		const int module = static_cast<int>(sprite.modules.size());
		sprite.modules.push_back({at[i].first, at[i].second, a.w, a.h});
		while (static_cast<int>(sprite.frames.size()) <= a.frame)
			sprite.frames.push_back({static_cast<int>(sprite.frameModules.size()), 0});
		sprite.frameModules.push_back({module, a.x, a.y, 0});
		++sprite.frames.back().count;
	}
	return true;
}

namespace
{

// Palette entries of the "menu" art (1 to 4 are the sprite's first: blue, light blue, white, ink).
enum : unsigned char
{
	kBlue = 1,
	kLight = 2,
	kWhite = 3,
	kGold = 5,
	kPanel = 6,
	kRow = 7,
	kRed = 8,
	kGreen = 9,
	kGrey = 10,
	kHighlight = 11,
	kOrange = 12,
};

// Palette entries of the "textbox" art (1 white, 2 grey, 3 green are the sprite's first; 5 to 12
// are the eight chat colours).
enum : unsigned char
{
	kBoxWhite = 1,
	kBoxGrey = 2,
	kBoxGreen = 3,
	kChatColour0 = 5,
	kBoxDark = 13,
	kBoxYellow = 14,
	kBoxBlue = 15,
};

// One frame per column of the picture languages (five) at one rectangle.
void AddLanguageColumns(std::vector<FrameArt>& arts, int first, int x, int y, int w, int h, unsigned char colour)
{
	for (int k = 0; k < 5; ++k)
		arts.push_back({first + k, x, y, w, h, S::Plate, colour});
}

} // namespace

void SetMenuArtPalette(IndexedPicture& p)
{
	p.palette[4] = Rgb565(30, 40, 60);
	p.palette[kGold] = Rgb565(230, 180, 40);
	p.palette[kPanel] = Rgb565(24, 36, 66);
	p.palette[kRow] = Rgb565(80, 110, 160);
	p.palette[kRed] = Rgb565(200, 50, 50);
	p.palette[kGreen] = Rgb565(60, 170, 80);
	p.palette[kGrey] = Rgb565(130, 130, 140);
	p.palette[kHighlight] = Rgb565(255, 220, 80);
	p.palette[kOrange] = Rgb565(240, 140, 40);
}

std::vector<FrameArt> MenuFrameArt()
{
	std::vector<FrameArt> a = {
		// Rows of the friends and messages lists, two tones.
		{4, 0, 0, 413, 47, S::Bar, kRow},
		{5, 0, 0, 413, 47, S::Bar, kBlue},
		// The trophies screen's cover of a game, the login panel and the reading panel.
		{7, 0, 0, 80, 80, S::Plate, kGold},
		{8, 60, 60, 360, 210, S::Plate, kPanel},
		{9, 70, 60, 340, 200, S::Outline, kLight},
		// The login screen's register, forgotten password and sign-in buttons.
		{12, 107, 256, 127, 36, S::Plate, kBlue},
		{13, 246, 256, 127, 36, S::Plate, kBlue},
		{14, 107, 203, 267, 36, S::Plate, kGreen},
		// The back and next buttons of the bottom corners.
		{15, 0, 0, 72, 32, S::Plate, kBlue},
		{16, 0, 0, 72, 32, S::Plate, kBlue},
		{17, 380, 36, 40, 36, S::Plate, kGreen},
		// The friend detail's play, chat, write and compare buttons and its delete button.
		{64, 68, 135, 157, 56, S::Plate, kBlue},
		{65, 256, 135, 157, 56, S::Plate, kBlue},
		{66, 68, 212, 157, 56, S::Plate, kBlue},
		{67, 256, 212, 157, 56, S::Plate, kBlue},
		{71, 379, 38, 36, 36, S::Plate, kRed},
		// The box buttons no / yes (left, right) and the chat colour page's ok.
		{60, 136, 181, 79, 32, S::Plate, kRed},
		{61, 263, 181, 79, 32, S::Plate, kGreen},
		{62, 202, 198, 79, 32, S::Plate, kGreen},
		{63, 100, 30, 280, 30, S::Plate, kLight},
		// Scroll tracks and their thumb piece.
		{68, 0, 0, 10, 190, S::Bar, kPanel},
		{183, 0, 0, 10, 10, S::Plate, kLight},
		{69, 0, 0, 120, 30, S::Plate, kLight},
		// Friend status marks, rating stars, reputation pieces.
		{72, 0, 0, 14, 14, S::Dot, kGreen},
		{73, 0, 0, 14, 14, S::Dot, kGrey},
		{74, 0, 0, 18, 18, S::Star, kGold},
		{76, 0, 0, 18, 18, S::Star, kGrey},
		{98, 0, 0, 10, 8, S::Bar, kGrey},
		{99, 0, 0, 10, 8, S::Bar, kGreen},
		// A player without an avatar.
		{113, 0, 0, 64, 64, S::Plate, kGrey},
		// The country and profile pages, their page dots.
		{120, 10, 30, 460, 250, S::Plate, kPanel},
		{124, 0, 0, 10, 10, S::Dot, kHighlight},
		{125, 0, 0, 10, 10, S::Dot, kGrey},
		// Login panels, the text field, the tick box and its tick, the points mark.
		{127, 40, 40, 400, 220, S::Outline, kLight},
		{128, 40, 40, 400, 220, S::Outline, kBlue},
		{129, 107, 100, 267, 30, S::Outline, kGreen},
		{130, 0, 0, 266, 30, S::Plate, kWhite},
		{131, 0, 0, 20, 20, S::Plate, kWhite},
		{132, 0, 0, 20, 20, S::Tick, kGreen},
		{133, 0, 0, 16, 16, S::Star, kGold},
		{134, 107, 248, 247, 36, S::Plate, kGreen},
		// The loading box.
		{136, 200, 120, 80, 80, S::Plate, kPanel},
		// Pressed pictures.
		{149, 0, 0, 72, 32, S::Outline, kHighlight},
		{150, 0, 0, 72, 32, S::Outline, kHighlight},
		{151, 0, 0, 40, 30, S::Outline, kHighlight},
		{152, 380, 36, 40, 36, S::Outline, kHighlight},
		{153, 0, 0, 60, 35, S::Outline, kHighlight},
		{154, 0, 0, 50, 48, S::Outline, kHighlight},
		{155, 0, 0, 50, 48, S::Outline, kHighlight},
		{157, 0, 0, 50, 48, S::Outline, kHighlight},
		{158, 0, 0, 50, 48, S::Outline, kHighlight},
		{159, 0, 0, 50, 48, S::Outline, kHighlight},
		{160, 0, 0, 50, 48, S::Outline, kHighlight},
		{161, 136, 181, 79, 32, S::Outline, kHighlight},
		{162, 263, 181, 79, 32, S::Outline, kHighlight},
		{163, 202, 198, 79, 32, S::Outline, kHighlight},
		{164, 68, 135, 157, 56, S::Outline, kHighlight},
		{165, 256, 135, 157, 56, S::Outline, kHighlight},
		{166, 68, 212, 157, 56, S::Outline, kHighlight},
		{167, 256, 212, 157, 56, S::Outline, kHighlight},
		{168, 379, 38, 36, 36, S::Outline, kHighlight},
		{174, 196, 221, 50, 48, S::Outline, kHighlight},
		{175, 287, 221, 50, 48, S::Outline, kHighlight},
		{176, 377, 221, 50, 48, S::Outline, kHighlight},
		{178, 107, 248, 247, 36, S::Outline, kHighlight},
		{179, 246, 256, 127, 36, S::Outline, kHighlight},
		{180, 107, 203, 267, 36, S::Outline, kHighlight},
		{181, 107, 256, 127, 36, S::Outline, kHighlight},
		// The profile panel, login tabs, highlighted field, tick box held, field held.
		{182, 20, 40, 440, 240, S::Plate, kPanel},
		{184, 60, 60, 180, 30, S::Outline, kHighlight},
		{185, 240, 60, 180, 30, S::Outline, kHighlight},
		{186, 107, 100, 267, 30, S::Outline, kHighlight},
		{192, 0, 0, 278, 42, S::Outline, kHighlight},
		{194, 0, 0, 34, 34, S::Outline, kHighlight},
		{195, 107, 100, 267, 30, S::Outline, kOrange},
		{198, 0, 0, 60, 35, S::Plate, kLight},
		// The profile's change buttons and the held one.
		{208, 0, 0, 79, 26, S::Plate, kBlue},
		{209, 0, 0, 97, 44, S::Outline, kHighlight},
		// The comparison: panel, track, held / missing trophy marks, rows, frame.
		{210, 20, 40, 440, 250, S::Plate, kPanel},
		{211, 0, 0, 10, 160, S::Bar, kPanel},
		{212, 0, 0, 16, 16, S::Tick, kGreen},
		{213, 0, 0, 16, 16, S::Outline, kGrey},
		{214, 0, 0, 396, 40, S::Bar, kRow},
		{215, 0, 0, 396, 40, S::Bar, kBlue},
		{216, 20, 40, 440, 250, S::Outline, kLight},
		{217, 30, 50, 420, 200, S::Outline, kLight},
		// Message kinds: a notice and a player's message.
		{221, 0, 0, 24, 24, S::Dot, kGold},
		{222, 0, 0, 24, 24, S::Dot, kGreen},
		// The locked trophy.
		{223, 0, 0, 54, 48, S::Lock, kGrey},
		// The e-mail tick box without an e-mail, the message text bars.
		{230, 0, 0, 20, 20, S::Plate, kGrey},
		{231, 394, 100, 10, 115, S::Bar, kPanel},
		{232, 394, 100, 10, 162, S::Bar, kPanel},
		// The vote buttons, the chat screen's invite / leave room / leave chat buttons and the held one.
		{233, 0, 0, 164, 40, S::Plate, kBlue},
		{234, 0, 0, 164, 40, S::Outline, kHighlight},
		{235, 0, 0, 69, 28, S::Plate, kGreen},
		{236, 0, 0, 69, 28, S::Plate, kRed},
		{237, 0, 0, 69, 28, S::Plate, kOrange},
		{238, 0, 0, 69, 28, S::Outline, kHighlight},
		// The terms page: continue held, the terms panel.
		{239, 0, 0, 145, 54, S::Outline, kHighlight},
		{250, 0, 0, 380, 190, S::Plate, kPanel},
		// The avatar page: the delete badge, the marks of a photo waiting and approved, the new
		// photo cell, the replace page's panel.
		{255, 0, 0, 18, 18, S::Dot, kRed},
		{256, 0, 0, 64, 64, S::Outline, kLight},
		{257, 0, 0, 64, 64, S::Outline, kGreen},
		{258, 0, 0, 64, 64, S::Plate, kGrey},
		{259, 0, 0, 424, 200, S::Plate, kPanel},
		// The profile pages' arrows, held and at rest, centred in their touch areas (53, 150, 39, 60)
		// and (389, 150, 39, 60): the country page draws them 5 pixels outwards and the arrows at
		// rest nudge 3 more, still inside.
		{253, 61, 156, 24, 48, S::ArrowLeft, kHighlight},
		{254, 395, 156, 24, 48, S::ArrowRight, kHighlight},
		{251, 61, 156, 24, 48, S::ArrowLeft, kWhite},
		{252, 395, 156, 24, 48, S::ArrowRight, kWhite},
		{265, 285, 281, 190, 28, S::Outline, kHighlight},
		// The hub's log-out button and the held one, the frame of its news text.
		{196, 362, 20, 67, 26, S::Plate, kBlue},
		{197, 362, 20, 67, 26, S::Outline, kHighlight},
		{78, 190, 181, 240, 70, S::Outline, kLight},
		// The hub's messages entry (drawn 10 up): still, three press steps, the new-mail blink (7 up).
		// Each icon stands in its entry's area, left of the count the hub writes from x 345 on.
		{199, 300, 94, 40, 30, S::Plate, kBlue},
		{200, 300, 94, 40, 30, S::Plate, kRow},
		{201, 300, 94, 40, 30, S::Plate, kLight},
		{202, 300, 94, 40, 30, S::Plate, kHighlight},
		{218, 300, 91, 40, 30, S::Plate, kGold},
		// The hub's friends entry (drawn 10 up): still and three press steps.
		{204, 300, 55, 40, 30, S::Plate, kGreen},
		{205, 300, 55, 40, 30, S::Plate, kRow},
		{206, 300, 55, 40, 30, S::Plate, kLight},
		{207, 300, 55, 40, 30, S::Plate, kHighlight},
	};
	// The spinner: twelve dots around the loading box's centre (240, 160).
	const int ring[12][2] = {{0, -28}, {14, -24}, {24, -14}, {28, 0}, {24, 14}, {14, 24}, {0, 28}, {-14, 24},
		{-24, 14}, {-28, 0}, {-24, -14}, {-14, -24}};
	for (int k = 0; k < 12; ++k)
		a.push_back({137 + k, 240 + ring[k][0] - 5, 160 + ring[k][1] - 5, 10, 10, S::Dot, kWhite});
	// Buttons with one picture per language column.
	AddLanguageColumns(a, 18, 0, 0, 50, 48, kBlue);   // write
	AddLanguageColumns(a, 24, 0, 0, 50, 48, kRed);    // delete
	AddLanguageColumns(a, 42, 0, 0, 50, 48, kBlue);   // reply
	AddLanguageColumns(a, 48, 0, 0, 50, 48, kRed);    // delete the read message
	AddLanguageColumns(a, 54, 0, 0, 50, 48, kGreen);  // add the writer as a friend
	AddLanguageColumns(a, 79, 196, 221, 50, 48, kGold); // the hub's trophies, profile and chat
	AddLanguageColumns(a, 85, 287, 221, 50, 48, kBlue);
	AddLanguageColumns(a, 91, 377, 221, 50, 48, kGreen);
	AddLanguageColumns(a, 101, 0, 0, 120, 24, kLight); // the inbox and sent box titles
	AddLanguageColumns(a, 107, 0, 0, 120, 24, kGold);
	AddLanguageColumns(a, 114, 0, 0, 24, 16, kLight); // the hub's language badge
	AddLanguageColumns(a, 224, 0, 0, 50, 48, kGold);  // the sent box
	AddLanguageColumns(a, 260, 285, 281, 190, 28, kGold); // the leaderboard
	for (int k = 0; k < 5; ++k)
	{
		a.push_back({240 + 2 * k, 0, 0, 127, 36, S::Plate, kGreen}); // continue, terms accepted
		a.push_back({241 + 2 * k, 0, 0, 127, 36, S::Plate, kGrey});  // continue, not yet
	}
	return a;
}

void SetTextBoxArtPalette(IndexedPicture& p)
{
	p.palette[4] = Rgb565(30, 40, 60);
	// The chat colours 0 to 7 of the bubbles and the colour page, dark enough for white text.
	const std::uint16_t chat[8] = {Rgb565(70, 90, 120), Rgb565(160, 50, 50), Rgb565(180, 100, 30),
		Rgb565(140, 130, 30), Rgb565(50, 130, 60), Rgb565(30, 120, 150), Rgb565(70, 80, 180),
		Rgb565(130, 60, 150)};
	for (int c = 0; c < 8; ++c)
		p.palette[static_cast<std::size_t>(kChatColour0 + c)] = chat[c];
	p.palette[kBoxDark] = Rgb565(24, 36, 66);
	p.palette[kBoxYellow] = Rgb565(255, 220, 80);
	p.palette[kBoxBlue] = Rgb565(60, 90, 140);
}

std::vector<FrameArt> TextBoxFrameArt()
{
	std::vector<FrameArt> a = {
		// The panel of the colour page, the votes, the reputation and the invitation to play (it
		// holds the vote counts at y 220, the colour page's OK and the invitation panel's touch
		// area (69, 59, 344, 194)), the message box, the profile's divider line.
		{12, 68, 58, 346, 197, S::Plate, kBoxDark},
		{13, 100, 76, 288, 160, S::Plate, kBoxDark},
		{14, 0, 0, 396, 2, S::Bar, kBoxGrey},
		// The chat's name tag, send button / other buttons and held ones, the colour button.
		{23, 0, 0, 78, 26, S::Plate, kBoxGrey},
		{40, 0, 0, 72, 32, S::Plate, kBoxBlue},
		{41, 0, 0, 72, 32, S::Plate, kBoxBlue},
		{50, 0, 0, 60, 22, S::Plate, kBoxBlue},
		{52, 0, 0, 60, 22, S::Plate, kBoxGrey},
		{60, 0, 0, 88, 48, S::Outline, kBoxYellow},
		{61, 0, 0, 88, 48, S::Outline, kBoxYellow},
		{63, 0, 0, 39, 28, S::Plate, kBoxGrey},
		// The chat's scroll track top, middle piece and bottom, and the not-a-friend mark.
		{73, 0, 0, 8, 6, S::Bar, kBoxGrey},
		{74, 0, 0, 8, 1, S::Bar, kBoxWhite},
		{75, 0, 0, 8, 6, S::Bar, kBoxGrey},
		{76, 0, 0, 20, 20, S::Dot, kChatColour0 + 1},
	};
	// The avatar loading animation: a box with a dot going round (frames 3 to 10), and the small
	// loading animation (frames 15 to 22).
	const int ring[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
	for (int k = 0; k < 8; ++k)
	{
		a.push_back({3 + k, 0, 0, 64, 64, S::Outline, kBoxGrey});
		a.push_back({3 + k, 26 + 18 * ring[k][0], 26 + 18 * ring[k][1], 12, 12, S::Dot, kBoxWhite});
		a.push_back({15 + k, 12 + 12 * ring[k][0], 12 + 12 * ring[k][1], 8, 8, S::Dot, kBoxWhite});
	}
	// Per chat colour: the bubble body (276 x 104, scaled), its tail, the colour page's swatch
	// and its selection frame.
	for (int c = 0; c < 8; ++c)
	{
		const auto colour = static_cast<unsigned char>(kChatColour0 + c);
		a.push_back({24 + c, 0, 0, 276, 104, S::Plate, colour});
		a.push_back({32 + c, 0, 8, 10, 16, S::ArrowRight, colour});
		a.push_back({42 + c, 0, 0, 58, 33, S::Plate, colour});
		a.push_back({64 + c, 0, 0, 78, 53, S::Outline, kBoxYellow});
	}
	return a;
}

const std::vector<const char*>& ClientCountryCodes()
{
	static const std::vector<const char*> codes = {"US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA",
		"CL", "CO", "HR", "CZ", "DK", "DO", "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK",
		"HU", "IN", "ID", "IE", "IT", "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY",
		"ML", "MT", "MU", "MX", "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR",
		"RO", "RU", "AS", "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE"};
	return codes;
}

void MakeCountryFlags(IndexedPicture& p, ClientSpriteDef& s)
{
	constexpr int kW = 30, kH = 20, kPerRow = 17;
	// Stripe colours (1 to 12), 13 the code's box, 14 its letters, 15 the border.
	const std::uint16_t colours[12] = {Rgb565(200, 16, 46), Rgb565(0, 56, 168), Rgb565(0, 140, 70),
		Rgb565(255, 206, 0), Rgb565(0, 0, 0), Rgb565(255, 255, 255), Rgb565(120, 190, 240), Rgb565(230, 110, 20),
		Rgb565(120, 20, 60), Rgb565(0, 110, 120), Rgb565(150, 150, 150), Rgb565(90, 50, 160)};
	for (int i = 0; i < 12; ++i)
		p.palette[static_cast<std::size_t>(i + 1)] = colours[i];
	p.palette[13] = Rgb565(255, 255, 255);
	p.palette[14] = Rgb565(20, 20, 20);
	p.palette[15] = Rgb565(60, 60, 60);

	std::vector<const char*> codes = {"?"};
	codes.insert(codes.end(), ClientCountryCodes().begin(), ClientCountryCodes().end());
	for (std::size_t f = 0; f < codes.size(); ++f)
	{
		const int x = static_cast<int>(f % kPerRow) * kW, y = static_cast<int>(f / kPerRow) * kH;
		const char* code = codes[f];
		// Stripes picked from the code: country i gets its own pattern and colours, the letters
		// tell any two apart for certain.
		const unsigned seed = f == 0 ? 0 : static_cast<unsigned>(code[0] - 'A') * 26u + static_cast<unsigned>(code[1] - 'A');
		const bool vertical = (seed / 7) % 2 == 1;
		const int bands = 2 + static_cast<int>((seed / 3) % 2);
		unsigned char band[3];
		for (int k = 0; k < 3; ++k)
			band[k] = static_cast<unsigned char>(1 + (seed * (k + 3) + 5 * k) % 12);
		if (band[1] == band[0])
			band[1] = static_cast<unsigned char>(1 + band[0] % 12);
		if (band[2] == band[1])
			band[2] = static_cast<unsigned char>(1 + band[1] % 12);
		if (f == 0)
			band[0] = band[1] = band[2] = 11;
		for (int k = 0; k < bands; ++k)
		{
			if (vertical)
				p.Fill(x + k * kW / bands, y, x + (k + 1) * kW / bands, y + kH, band[k]);
			else
				p.Fill(x, y + k * kH / bands, x + kW, y + (k + 1) * kH / bands, band[k]);
		}
		for (int i = 0; i < kW; ++i)
			p.Set(x + i, y, 15), p.Set(x + i, y + kH - 1, 15);
		for (int j = 0; j < kH; ++j)
			p.Set(x, y + j, 15), p.Set(x + kW - 1, y + j, 15);
		// The code in a white box in the middle.
		int width = 0;
		for (const char* c = code; *c; ++c)
			if (const PixelGlyph* g = FindPixelGlyph(static_cast<char32_t>(*c)))
				width += g->width + 1;
		const int bx = x + (kW - width - 2) / 2, by = y + (kH - 9) / 2;
		p.Fill(bx, by, bx + width + 2, by + 9, 13);
		int cx = bx + 2;
		for (const char* c = code; *c; ++c)
			if (const PixelGlyph* g = FindPixelGlyph(static_cast<char32_t>(*c)))
			{
				for (int row = kGlyphCapRow; row <= kGlyphBaseRow; ++row)
					for (int col = 0; col < g->width; ++col)
						if (GlyphPixel(*g, g->left + col, row))
							p.Set(cx + col, by + 1 + row - kGlyphCapRow, 14);
				cx += g->width + 1;
			}
		s.AddModuleFrame(x, y, kW, kH);
	}
}

} // namespace bundle
