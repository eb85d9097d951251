#include "IPhonePad.h"

#include "AnimObject2D.h"
#include "CSoundManager.h"
#include "DebugFlags.h"
#include "DeviceServices.h"
#include "GameGlobals.h"
#include "LanguageFrame.h"
#include "Root.h"
#include "TouchPad.h"

#include <cmath>
#include <iterator>

namespace
{
const char* const kPadSprite = "data/2d/stick_buttons.bsprite";

// tan(22.5 degrees): the stick's eight directions are 45-degree sectors around the axes and
// the diagonals.
constexpr double kSectorSlope = 0.4142;
// tan(30 degrees): the action circle is cut into three 120-degree sectors.
constexpr double kActionSlope = 0.57735;

// A game direction is held when its own pad key or one of the two diagonals containing it is.
struct DirectionKeys
{
	unsigned char code;
	int own, diagonalA, diagonalB;
};
constexpr DirectionKeys kDirections[] = {
	{PAD_KEY_UP, PAD_KEY_UP, PAD_KEY_UP_LEFT, PAD_KEY_UP_RIGHT},
	{PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN_LEFT, PAD_KEY_DOWN_RIGHT},
	{PAD_KEY_LEFT, PAD_KEY_LEFT, PAD_KEY_UP_LEFT, PAD_KEY_DOWN_LEFT},
	{PAD_KEY_RIGHT, PAD_KEY_RIGHT, PAD_KEY_UP_RIGHT, PAD_KEY_DOWN_RIGHT},
};
constexpr unsigned char kButtons[] = {PAD_KEY_SHOOT, PAD_KEY_JUMP, PAD_KEY_WHIP, PAD_KEY_MENU};

// Stick base frames, in the order the directions are looked for, then the neutral frame.
constexpr int kStickDirectionOrder[] = {PAD_KEY_UP, PAD_KEY_UP_RIGHT, PAD_KEY_RIGHT, PAD_KEY_DOWN_RIGHT,
	PAD_KEY_DOWN, PAD_KEY_DOWN_LEFT, PAD_KEY_LEFT, PAD_KEY_UP_LEFT};
constexpr int kTouchStickFrames[] = {35, 36, 37, 38, 39, 40, 41, 42, 32};
constexpr int kButtonStickFrames[] = {7, 8, 9, 10, 11, 12, 13, 14, 6};
constexpr int kKnobTouchedFrame = 34;
constexpr int kKnobFrame = 33;
constexpr int kMenuPressedFrame = 21;
constexpr int kMenuFrame = 22;
// The action buttons' frames carry English words; each has the same button worded in French,
// Italian, German, Spanish and Japanese in a row of five frames, the rows in this order from
// kFirstWordedFrame.
constexpr int kWordedFrames[] = {0, 1, 2, 3, 4, 5, 23, 24, 25, 26, 30, 31};
constexpr int kFirstWordedFrame = 50;
constexpr int kOtherLanguages = 5;

// The keys the pad hands the keyboard, by name, for the trace.
const char* PadKeyName(unsigned char code)
{
	switch (code)
	{
		case PAD_KEY_UP: return "up";
		case PAD_KEY_DOWN: return "down";
		case PAD_KEY_LEFT: return "left";
		case PAD_KEY_RIGHT: return "right";
		case PAD_KEY_SHOOT: return "shoot";
		case PAD_KEY_JUMP: return "jump";
		case PAD_KEY_WHIP: return "whip";
		default: return "menu";
	}
}

// Presses or releases one key on the keyboard and names it in the trace.
void PassKey(Keyboard* keyboard, unsigned char code, bool down)
{
	if (down)
		keyboard->PressKey(code);
	else
		keyboard->ReleaseKey(code);
	level_trace("level: pad %s %s\n", down ? "presses" : "releases", PadKeyName(code));
}

Keyboard* PadKeyboard()
{
	return Root::GetSingletonPtr()->GetKeyBoard();
}

TouchPad* PadTouchPad()
{
	return Root::GetSingletonPtr()->GetTouchPad();
}

void ResetTouchPad()
{
	if (TouchPad* touchPad = PadTouchPad())
		touchPad->reset();
}

void ClearKeyboard()
{
	if (Keyboard* keyboard = PadKeyboard())
		keyboard->ClearAllKeys();
}

bool ModeHidesStick(BUTTON_MODE mode)
{
	return mode == BUTTON_MODE_TILT || mode == BUTTON_MODE_SPACE_RACE || mode == BUTTON_MODE_RAT;
}
} // namespace

IPhonePad::IPhonePad()
	: m_prevKeys(), m_curKeys(), m_initialised(false), m_stickOffsetX(0), m_stickOffsetY(0), m_sprite(nullptr),
	  m_buttonMode(BUTTON_MODE_NORMAL)
{
	Init();
}

IPhonePad::~IPhonePad()
{
	Release();
}

void IPhonePad::Init()
{
	if (m_initialised)
		return;
	m_initialised = true;
	m_sprite = std::make_unique<AnimObject2D>();
	m_sprite->Load(kPadSprite, true);
	for (int i = 0; i < PAD_KEY_COUNT; ++i)
		m_prevKeys[i] = m_curKeys[i] = false;
	m_buttonMode = BUTTON_MODE_NORMAL;
	ResetTouchPad();
	ClearKeyboard();
	EnableAccelerometer(false);
	m_stickOffsetX = 0;
	m_stickOffsetY = 0;
}

void IPhonePad::Release()
{
	if (!m_initialised)
		return;
	m_initialised = false;
	m_sprite.reset();
	ResetTouchPad();
	ClearKeyboard();
}

void IPhonePad::ClearAllKeys()
{
	for (int i = 0; i < PAD_KEY_COUNT; ++i)
		m_prevKeys[i] = m_curKeys[i] = false;
	ClearKeyboard();
	ResetTouchPad();
}

void IPhonePad::SetButtonMode(BUTTON_MODE mode)
{
	m_buttonMode = mode;
	EnableAccelerometer(mode == BUTTON_MODE_TILT || mode == BUTTON_MODE_SPACE_RACE);
}

bool IPhonePad::pointInCircleArea(const irr::core::vector2d<float>& point, const irr::core::vector2d<float>& centre,
	float radius)
{
	const float dx = point.X - centre.X;
	const float dy = point.Y - centre.Y;
	return dx * dx + dy * dy < radius * radius;
}

void IPhonePad::Update()
{
	if (m_buttonMode == BUTTON_MODE_FROZEN)
		return;

	for (int i = 0; i < PAD_KEY_COUNT; ++i)
	{
		m_prevKeys[i] = m_curKeys[i];
		m_curKeys[i] = false;
	}

	irr::core::vector2d<float> points[2];
	TouchPad* touchPad = PadTouchPad();
	const int count = touchPad ? touchPad->getAllTouchedPosition(points, 2) : 0;
	for (int i = 0; i < count; ++i)
		HandleTouch(points[i]);

	if (m_buttonMode == BUTTON_MODE_TILT || m_buttonMode == BUTTON_MODE_SPACE_RACE)
	{
		for (int code = PAD_KEY_UP; code <= PAD_KEY_DOWN_RIGHT; ++code)
			m_curKeys[code] = false;
	}
	else if (m_buttonMode == BUTTON_MODE_RAT || m_buttonMode == BUTTON_MODE_SUBMARINE ||
			 m_buttonMode == BUTTON_MODE_JUMP_ONLY)
	{
		m_curKeys[PAD_KEY_SHOOT] = false;
		m_curKeys[PAD_KEY_WHIP] = false;
	}

	SendKeysToKeyboard();
}

// The first area that contains the point takes it: action buttons, menu button, stick.
void IPhonePad::HandleTouch(const irr::core::vector2d<float>& point)
{
	if (pointInCircleArea(point, irr::core::vector2d<float>(ACTION_X, ACTION_Y), ACTION_RADIUS))
	{
		// y grows downwards: shoot is the left sector, jump the lower right, whip the upper right.
		const double f = static_cast<double>(point.X) - ACTION_X;
		const double g = static_cast<double>(point.Y) - ACTION_Y;
		if (g > 0 && f > -kActionSlope * g)
			m_curKeys[PAD_KEY_JUMP] = true;
		else if (g < 0 && f > kActionSlope * g)
			m_curKeys[PAD_KEY_WHIP] = true;
		else if (f < 0)
			m_curKeys[PAD_KEY_SHOOT] = true;
		return;
	}

	if (pointInCircleArea(point, irr::core::vector2d<float>(MENU_X, MENU_Y), MENU_RADIUS))
	{
		m_curKeys[PAD_KEY_MENU] = true;
		if (!m_prevKeys[PAD_KEY_MENU])
			Singleton<CSoundManager>::GetSingletonPtr()->PlaySound("SFX/BROWSE", 0, true);
		return;
	}

	const irr::core::vector2d<float> stick(STICK_X, STICK_Y);
	if (!pointInCircleArea(point, stick, STICK_RADIUS) || pointInCircleArea(point, stick, STICK_DEAD_RADIUS))
		return;

	m_curKeys[PAD_KEY_STICK] = true;
	const double dx = static_cast<double>(point.X) - STICK_X;
	const double dy = static_cast<double>(point.Y) - STICK_Y;
	m_stickOffsetX = static_cast<int>(dx);
	m_stickOffsetY = static_cast<int>(dy);

	int key;
	if (std::fabs(dy) < std::fabs(dx) * kSectorSlope)
		key = dx > 0 ? PAD_KEY_RIGHT : PAD_KEY_LEFT;
	else if (std::fabs(dx) < std::fabs(dy) * kSectorSlope)
		key = dy > 0 ? PAD_KEY_DOWN : PAD_KEY_UP;
	else if (dx > 0 && dy > 0)
		key = PAD_KEY_DOWN_RIGHT;
	else if (dx >= 0)
		key = PAD_KEY_UP_RIGHT;
	else if (dy < 0)
		key = PAD_KEY_UP_LEFT;
	else
		key = PAD_KEY_DOWN_LEFT;
	m_curKeys[key] = true;
}

// The keyboard gets only the four base directions (a diagonal as two of them) and the buttons;
// the stick-touched key never leaves the pad.
void IPhonePad::SendKeysToKeyboard()
{
	Keyboard* keyboard = PadKeyboard();
	if (!keyboard)
		return;

	for (const DirectionKeys& direction : kDirections)
	{
		const bool before = m_prevKeys[direction.own] || m_prevKeys[direction.diagonalA] ||
			m_prevKeys[direction.diagonalB];
		const bool now = m_curKeys[direction.own] || m_curKeys[direction.diagonalA] || m_curKeys[direction.diagonalB];
		if (before != now)
			PassKey(keyboard, direction.code, now);
	}

	for (unsigned char code : kButtons)
	{
		if (m_prevKeys[code] != m_curKeys[code])
			PassKey(keyboard, code, m_curKeys[code]);
	}
}

int IPhonePad::ButtonFrame(const AnimObject2D* sprite, int englishFrame)
{
	for (std::size_t i = 0; i < std::size(kWordedFrames); ++i)
		if (kWordedFrames[i] == englishFrame)
			return menu::LanguageFrame(sprite, englishFrame, kFirstWordedFrame + static_cast<int>(i) * kOtherLanguages);
	return englishFrame;
}

void IPhonePad::DrawFrame(int frame, float x, float y)
{
	if (m_sprite)
		m_sprite->PaintFrame(frame, x, y, 0);
}

void IPhonePad::Draw()
{
	if (m_buttonMode == BUTTON_MODE_FROZEN)
		return;

	const bool touchStick = touchpad_mode != 0;
	if (!ModeHidesStick(m_buttonMode))
	{
		const int* frames = touchStick ? kTouchStickFrames : kButtonStickFrames;
		int frame = frames[8];
		for (int i = 0; i < 8; ++i)
		{
			if (m_curKeys[kStickDirectionOrder[i]])
			{
				frame = frames[i];
				break;
			}
		}
		DrawFrame(frame);

		if (touchStick)
		{
			if (m_curKeys[PAD_KEY_STICK])
				DrawFrame(kKnobTouchedFrame, 96.0f + m_stickOffsetX, static_cast<float>(m_stickOffsetY));
			else
				DrawFrame(kKnobFrame);
		}
	}

	DrawFrame(m_curKeys[PAD_KEY_MENU] ? kMenuPressedFrame : kMenuFrame);

	auto button = [this](int code, int pressedFrame, int releasedFrame) {
		DrawFrame(ButtonFrame(m_sprite.get(), m_curKeys[code] ? pressedFrame : releasedFrame));
	};
	switch (m_buttonMode)
	{
	case BUTTON_MODE_TILT:
	case BUTTON_MODE_SPACE_RACE: break;
	case BUTTON_MODE_RAT: button(PAD_KEY_JUMP, 24, 23); break;
	case BUTTON_MODE_SUBMARINE: button(PAD_KEY_JUMP, 31, 30); break;
	case BUTTON_MODE_JUMP_ONLY: button(PAD_KEY_JUMP, 26, 25); break;
	case BUTTON_MODE_BARE: button(PAD_KEY_JUMP, 5, 4); break;
	default:
		button(PAD_KEY_SHOOT, 3, 2);
		button(PAD_KEY_JUMP, 5, 4);
		button(PAD_KEY_WHIP, 1, 0);
		break;
	}
}
