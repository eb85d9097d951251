// The catalogue's small widget layer, drawn through GLES 1.1 over the GL layer in the portrait
// 320 by 480 points of the catalogue (y down): images, labels, buttons, a spinner and a tab bar.
// Widgets hold their state whether or not a GL context is there; only drawing needs one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace igp
{

struct Rect
{
	float x = 0, y = 0, w = 0, h = 0;
	bool Contains(float px, float py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
};

struct Colour
{
	float r = 1, g = 1, b = 1, a = 1;
};
const Colour CatalogueRed{135 / 255.0f, 0, 0, 1};
const Colour TitleGrey{240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1};
const Colour White{1, 1, 1, 1};
const Colour Clear{0, 0, 0, 0};

//! One GL texture made from RGBA pixels; deleted with the object.
class GLPicture
{
public:
	~GLPicture();
	//! Uploads width x height RGBA rows (power-of-two padded); false without pixels.
	bool Upload(const std::vector<unsigned char>& rgba, int width, int height);
	void Draw(const Rect& at, float alpha, const Colour& tint) const;
	bool Valid() const { return m_name != 0; }

private:
	unsigned m_name = 0;
	int m_width = 0, m_height = 0, m_side = 0, m_sideH = 0;
	// What the draw record calls the picture: "picture-" and a checksum of its pixels.
	std::string m_label;
};

//! The size of a text wrapped at maxWidth, as many whole lines as fit in maxHeight (at least
//! one): the widest line's width and the lines' height.
struct TextExtent
{
	float w = 0, h = 0;
};
TextExtent MeasureText(const std::string& text, int size, bool bold, float maxWidth, float maxHeight);

//! The mirrored reflection of an image shown at viewWidth by viewHeight points: the bottom rows
//! of the view turned upside down (the view's bottom edge first), viewWidth by rows pixels, its
//! alpha fading from the image's own at the top row to 0 at the bottom row. Empty for an image
//! that does not decode or a size of 0.
std::vector<unsigned char> ReflectedImage(const std::string& image, int viewWidth, int viewHeight, int rows);

//! Draws a filled rectangle.
void FillRect(const Rect& at, const Colour& colour, float alpha);
//! Sets the 2D projection of the views: portrait points, y down.
void BeginViewDrawing();

class Widget
{
public:
	virtual ~Widget() {}
	//! Draws itself when shown and visible; draw says whether GL may be used.
	virtual void Draw(bool draw) const;
	//! A touch (phase 0 began, 1 moved, 3 ended, 4 cancelled) at a point; true when taken.
	virtual bool Touch(int /*phase*/, float /*x*/, float /*y*/, int /*tapCount*/) { return false; }
	bool Shown() const { return !hidden && alpha > 0.0f; }

	Rect frame;
	bool hidden = false;
	float alpha = 1.0f;
	Colour background = Clear;
};

class ImageView : public Widget
{
public:
	//! PNG bytes; empty shows nothing.
	void SetImage(const std::string& png);
	const std::string& Image() const { return m_png; }
	//! Straight RGBA pixels instead of an encoded image (a made picture such as a reflection).
	void SetPixels(const std::vector<unsigned char>& rgba, int width, int height);
	const std::vector<unsigned char>& Pixels() const { return m_pixels; }
	void Draw(bool draw) const override;

private:
	std::string m_png;
	std::vector<unsigned char> m_pixels;
	int m_pixelWidth = 0, m_pixelHeight = 0;
	mutable std::unique_ptr<GLPicture> m_picture;
	mutable bool m_tried = false;
};

class Label : public Widget
{
public:
	void SetText(const std::string& text);
	const std::string& Text() const { return m_text; }
	void Draw(bool draw) const override;
	//! The pixel size the text is drawn at (shrunk to fit when asked).
	int DrawnSize() const;

	//! The lines drawn: the text wrapped at the frame's width (one line: not wrapped).
	std::vector<std::string> Lines() const;

	int size = 17;
	bool bold = false;
	//! Leant to the right as an italic face (drawn from the upright face, slanted).
	bool italic = false;
	bool centred = true;
	bool shrinkToFit = false;
	//! Lines the text may wrap to: 1 keeps it on one line, 0 takes as many as it needs.
	int lines = 1;
	//! With shrinkToFit: the smallest size the text may shrink to. With more than one line a
	//! text that needs less wraps instead, at the largest size whose lines fit the frame; a
	//! one-line text is cut instead (see truncateTail and keepEnd).
	int readableSize = 0;
	//! Multi-line text starts at the top of the frame (a text view) instead of its middle.
	bool top = false;
	//! A text view's inner margin on the left and right: its lines wrap that much inside the
	//! frame on each side and start that far in.
	float inset = 0;
	//! A text view's inner margin at the top: its first line starts that far down.
	float insetTop = 0;
	//! A one-line text wider than the frame is cut after the last character that fits before an
	//! ellipsis, so it never runs into what stands beside it.
	bool truncateTail = false;
	//! A one-line text wider than the frame shows its end: an ellipsis stands for the characters
	//! cut from its start; a text of more lines than it may take shows its last lines instead of
	//! its first (a field being typed in keeps what is typed in view).
	bool keepEnd = false;
	Colour colour = White;

private:
	std::string m_text;
	mutable float m_renderedWidth = 0;
	mutable std::unique_ptr<GLPicture> m_picture;
	mutable std::string m_rendered;
	mutable int m_renderedSize = 0;
	mutable Colour m_renderedColour;
	mutable int m_textWidth = 0;
	mutable int m_textHeight = 0;
};

//! A button that fires on a touch released inside it while highlighted; a touch that leaves it
//! takes the highlight away for good, so moving back in and releasing does not fire.
class Button : public Widget
{
public:
	void Draw(bool draw) const override;
	bool Touch(int phase, float x, float y, int tapCount) override;

	ImageView image;
	Label caption;
	bool enabled = true;
	bool highlighted = false;
	std::function<void()> action;

private:
	bool m_tracking = false;
};

//! A list of rows of one height in an area: a touch dragged more than 10 points scrolls it, a
//! touch released about where it began picks the row under it.
class ScrollList
{
public:
	ScrollList(const Rect& area, float rowHeight) : area(area), rowHeight(rowHeight) {}
	//! A touch (phases as Widget::Touch) over a list of count rows, content of contentHeight
	//! points (rows x height when negative). Returns the row picked, or -1; taken says whether
	//! the touch was the list's.
	int Touch(int phase, float x, float y, float prevY, int count, bool& taken, float contentHeight = -1);
	float Top(int row) const { return area.y + rowHeight * row - scroll; }

	Rect area;
	float rowHeight;
	float scroll = 0;

private:
	bool m_tracking = false;
	float m_startY = 0;
};

class Spinner : public Widget
{
public:
	void Draw(bool draw) const override;
	bool animating = false;
	double now = 0;
};

//! The tab bar along the bottom (0, 431, 320, 49): an item per tab with icon and title.
class TabBar : public Widget
{
public:
	TabBar();
	void Draw(bool draw) const override;
	bool Touch(int phase, float x, float y, int tapCount) override;
	void SetItems(int count);
	//! An item's title: on one line under the icon at 10 points, or 9 where that fits the item;
	//! a longer title takes two lines at 10, the icon then made smaller to give them the room.
	void SetTitle(int item, const std::string& title);

	struct Item
	{
		ImageView icon;
		Label title;
		Label badge;
		bool enabled = false;
	};
	std::vector<std::unique_ptr<Item>> items;
	int selected = 0;
	//! A touch released on an enabled item other than the selected one.
	std::function<void(int)> onSelect;

private:
	int m_down = -1;
};

} // namespace igp
