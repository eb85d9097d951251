#pragma once

#include <irrlicht/irrTypes.h>
#include <irrlicht/Keycodes.h>

#include "ILogger.h"

namespace irr
{

enum EEVENT_TYPE
{
	EET_GUI_EVENT = 0,
	EET_MOUSE_INPUT_EVENT,
	EET_KEY_INPUT_EVENT,
	EET_LOG_TEXT_EVENT,
	EET_USER_EVENT
};

enum EMOUSE_INPUT_EVENT
{
	EMIE_LMOUSE_PRESSED_DOWN = 0,
	EMIE_RMOUSE_PRESSED_DOWN,
	EMIE_MMOUSE_PRESSED_DOWN,
	EMIE_LMOUSE_LEFT_UP,
	EMIE_RMOUSE_LEFT_UP,
	EMIE_MMOUSE_LEFT_UP,
	EMIE_MOUSE_MOVED,
	EMIE_MOUSE_WHEEL,
	EMIE_COUNT
};

namespace gui
{
class IGUIElement;

enum EGUI_EVENT_TYPE
{
	EGET_ELEMENT_FOCUS_LOST = 0,
	EGET_ELEMENT_FOCUSED,
	EGET_ELEMENT_HOVERED,
	EGET_ELEMENT_LEFT,
	EGET_ELEMENT_CLOSED,
	EGET_BUTTON_CLICKED,
	EGET_SCROLL_BAR_CHANGED,
	EGET_CHECKBOX_CHANGED,
	EGET_LISTBOX_CHANGED,
	EGET_LISTBOX_SELECTED_AGAIN,
	EGET_FILE_SELECTED,
	EGET_FILE_CHOOSE_DIALOG_CANCELLED,
	EGET_MESSAGEBOX_YES,
	EGET_MESSAGEBOX_NO,
	EGET_MESSAGEBOX_OK,
	EGET_MESSAGEBOX_CANCEL,
	EGET_EDITBOX_ENTER,
	EGET_TAB_CHANGED,
	EGET_MENU_ITEM_SELECTED,
	EGET_COMBO_BOX_CHANGED,
	EGET_SPINBOX_CHANGED,
	EGET_COUNT
};
} // end namespace gui

//! One engine event: a GUI notification, a pointer action, a key, a log line or a user value.
struct SEvent
{
	struct SGUIEvent
	{
		gui::IGUIElement* Caller;
		gui::EGUI_EVENT_TYPE EventType;
	};

	struct SMouseInput
	{
		s32 X;
		s32 Y;
		f32 Wheel;
		EMOUSE_INPUT_EVENT Event;
	};

	struct SKeyInput
	{
		wchar_t Char;
		EKEY_CODE Key;
		bool PressedDown;
		bool Shift;
		bool Control;
	};

	struct SLogEvent
	{
		const c8* Text;
		ELOG_LEVEL Level;
	};

	struct SUserEvent
	{
		s32 UserData1;
		s32 UserData2;
	};

	EEVENT_TYPE EventType;
	union
	{
		SGUIEvent GUIEvent;
		SMouseInput MouseInput;
		SKeyInput KeyInput;
		SLogEvent LogEvent;
		SUserEvent UserEvent;
	};
};

//! Receives engine events; answers true when it used the event, which ends its journey.
class IEventReceiver
{
public:
	virtual ~IEventReceiver() {}
	virtual bool OnEvent(const SEvent& event) = 0;
};

} // end namespace irr
