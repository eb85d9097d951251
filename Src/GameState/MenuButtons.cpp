/*
 * Runs the two touch controls of the menu pages, a back button and a horizontal slider, each
 * painting frames of a sprite it loads once. A click on the back button is only recorded; the
 * following Update turns it into a PopState on the menu state that exists, so the page has to keep
 * calling Update. The slider is placed in canvas units but holds its value in screen points, and
 * its touch test and scissor convert at 4/9 of a point per unit.
 */
#include "MenuButtons.h"

#include "AnimObject2D.h"
#include "CMenuStateMachine.h"
#include "GSIGMMenu.h"
#include "GSMainMenu.h"
#include "GameGlobals.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "Root.h"

#include "IVideoDriver.h"

namespace
{
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
const char* const kSliderSprite = "data/2d/main_menu2.bsprite";
} // namespace

// ---------------------------------------------------------------------------------------------
// Back button

BackButton::BackButton() : sprite(nullptr), clicked(false)
{
	x = 120;
	y = 580;
}

BackButton::~BackButton()
{
	Release();
}

void BackButton::Initialize()
{
	if (initialised)
		return;
	sprite = std::make_unique<AnimObject2D>();
	sprite->Load(kMenuSprite, true);
	initialised = true;
}

void BackButton::Release()
{
	if (!initialised)
		return;
	sprite.reset();
	initialised = false;
}

void BackButton::OnClick()
{
	if (!enabled)
		return;
	menu::PlaySound("SFX/BROWSE");
	menu::PlaySound("SFX/WORMHOP2");
	clicked = true;
}

void BackButton::Update()
{
	if (!enabled || !clicked || (!g_gsMainMenu && !g_gsIGMMenu))
		return;
	// The page that owns the button leaves at the end of the frame, and the button with it.
	if (g_gsMainMenu)
		g_gsMainMenu->PopState();
	if (g_gsIGMMenu)
		g_gsIGMMenu->PopState();
}

void BackButton::Draw(bool ownPass)
{
	if (!visible || (!g_gsMainMenu && !g_gsIGMMenu) || !sprite)
		return;
	if (ownPass)
		GFX_StartUIRender();
	const int frame = menu::HeldIn(0, 250, 70, 320) ? FRAME_PRESSED : FRAME;
	sprite->PaintFrame(frame, static_cast<float>(x), static_cast<float>(y), 0);
	if (ownPass)
		GFX_EndUIRender();
}

void EnsureBackButton(std::unique_ptr<BackButton>& button)
{
	if (button)
		return;
	button = std::make_unique<BackButton>();
	button->Initialize();
}

void UpdateBackButton(BackButton* button, bool releasedInCorner)
{
	if (!button)
		return;
	// Click before update, so that a release asks for the pop in the same frame.
	if (releasedInCorner)
		button->OnClick();
	button->Update();
}

// ---------------------------------------------------------------------------------------------
// Slider

ScrollBar::ScrollBar() : value(0), x(0), y(0), sprite(nullptr), dragging(false), lastTouchX(0)
{
}

ScrollBar::~ScrollBar()
{
	sprite.reset();
}

bool ScrollBar::Init(int px, int py)
{
	x = px;
	y = py;
	dragging = false;
	lastTouchX = 0;
	if (sprite)
		return true;
	sprite = std::make_unique<AnimObject2D>();
	return sprite->Load(kSliderSprite, true);
}

float ScrollBar::GetBarWidth() const
{
	const int width = sprite ? sprite->GetFrameWidth(FRAME_FILL) : 0;
	// Canvas units to screen points, less 20: a fill frame 450 wide gives 450 / 2.25 - 20 = 180.
	return static_cast<float>(width / 2.25 - 20.0);
}

void ScrollBar::SetValue(int v)
{
	const float width = GetBarWidth();
	if (v < 0)
		value = 0;
	else if (v > width)
		value = static_cast<int>(width);
	else
		value = v;
}

void ScrollBar::Update()
{
	Root* root = Root::GetSingletonPtr();
	if (const Keyboard* keys = root ? root->GetKeyBoard() : nullptr)
	{
		if (keys->IsKeyDown(GAME_KEY_LEFT))
			SetValue(value - 1);
		else if (keys->IsKeyDown(GAME_KEY_RIGHT))
			SetValue(value + 1);
	}

	const Mouse* mouse = menu::GetMouse();
	if (!mouse)
		return;
	if (dragging)
	{
		if (mouse->IsButtonUp(MOUSE_BUTTON_LEFT))
		{
			dragging = false;
			return;
		}
		const int tx = mouse->m_cursorX;
		// The knob moves by the finger's travel since the last frame, so it doesn't jump to the
		// finger. The finger's x is kept even when the value is clamped: at the end of the bar,
		// turning back 5 points moves the knob 5 points at once.
		SetValue(value + tx - lastTouchX);
		lastTouchX = tx;
		return;
	}
	if (mouse->IsButtonDown(MOUSE_BUTTON_LEFT))
	{
		const int tx = mouse->m_cursorX, ty = mouse->m_cursorY;
		// Distance from the knob's grip point, which travels with the value. With x 450, y 180 and
		// value 60 the point is (60 + 200 - 25, 80 + 15) = (235, 95), and a touch within about 14
		// points of it starts the drag.
		const int dx = tx + 25 - value - (4 * x) / 9;
		const int dy = ty - (4 * y) / 9 - 15;
		if (dx * dx + dy * dy <= 199)
			dragging = true;
		lastTouchX = tx;
	}
}

void ScrollBar::Draw() const
{
	if (!sprite)
		return;
	sprite->PaintFrame(FRAME_TRACK, static_cast<float>(x), static_cast<float>(y), 0);

	const int h = sprite->GetFrameHeight(FRAME_FILL);
	const float k = 0.444444f;
	// The scissor takes screen points. Its right edge moves one point per unit of value, so the
	// fill is cut off near the knob.
	const irr::core::rect<irr::s32> clip(static_cast<irr::s32>((x - 100) * k), static_cast<irr::s32>(y * k),
		static_cast<irr::s32>((x + 2.25f * value - 80) * k), static_cast<irr::s32>((y + h) * k));
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_driver : nullptr;
	if (driver)
		driver->setScissor(clip);
	sprite->PaintFrame(FRAME_FILL, static_cast<float>(x), static_cast<float>(y), 0);
	// The knob is painted outside the scissor; under it, the part right of the fill would be cut
	// away.
	if (driver)
		driver->resetScissor();

	sprite->PaintFrame(FRAME_KNOB, x + 2.25f * value, static_cast<float>(y), 0);
}
