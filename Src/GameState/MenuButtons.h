// The on-screen controls of the menu pages: the back button in the bottom-left corner and the
// horizontal slider of the settings pages.
#pragma once

#include <memory>

class AnimObject2D;

//! Base of the menu pages' on-screen buttons.
class Button
{
public:
	Button() : x(0), y(0), initialised(false), visible(true), enabled(true) {}
	virtual ~Button() {}
	virtual void Initialize() = 0;
	virtual void Release() = 0;
	virtual void Update() = 0;
	//! ownPass: open and close the interface pass around the drawing.
	virtual void Draw(bool ownPass) = 0;
	virtual void OnClick() = 0;

	int x, y; // canvas units
	bool initialised;
	bool visible;
	bool enabled;
};

//! The back button: a tap in its corner pops the page that owns it, at the end of the frame.
//! The owning page forwards a release in its back rectangle to OnClick and calls Update every
//! frame.
class BackButton : public Button
{
public:
	static constexpr int FRAME = 0, FRAME_PRESSED = 1;

	BackButton();
	~BackButton() override;
	//! Loads the menu sprite once.
	void Initialize() override;
	void Release() override;
	//! Once clicked, asks the menu states' page stacks for a pop.
	void Update() override;
	//! The pressed frame while a finger rests in the corner (x 0 to 70, y 250 to 320).
	void Draw(bool ownPass) override;
	//! Plays the confirmation sounds and marks the click (nothing while disabled).
	void OnClick() override;

	std::unique_ptr<AnimObject2D> sprite;
	bool clicked;
};

//! Makes and initialises the page's back button unless it has one.
void EnsureBackButton(std::unique_ptr<BackButton>& button);
//! The owning page's share of the back-button contract: a release in the page's back rectangle
//! clicks the button, then the button's update.
void UpdateBackButton(BackButton* button, bool releasedInCorner);

//! A horizontal slider. Its value is the knob's offset in screen points from the start of the
//! track, 0 to the bar width; a finger drags the knob, the left and right game keys nudge it.
class ScrollBar
{
public:
	static constexpr int FRAME_TRACK = 11, FRAME_FILL = 12, FRAME_KNOB = 24;

	ScrollBar();
	~ScrollBar();
	//! Places the slider (canvas units) and loads its sprite on the first call; false when the
	//! sprite cannot be loaded. The value is kept.
	bool Init(int x, int y);
	//! Width the knob moves over, in screen points.
	float GetBarWidth() const;
	//! Clamps v to 0 .. bar width.
	void SetValue(int v);
	int GetValue() const { return value; }
	bool IsDragging() const { return dragging; }
	void Update();
	//! Inside the interface pass, with the pass's batching off so the fill's scissor applies.
	void Draw() const;

	int value;
	int x, y;
	std::unique_ptr<AnimObject2D> sprite;
	bool dragging;
	int lastTouchX;
};
