#pragma once

// Typing a text into a buffer another screen owns. The typing goes to the platform's text entry
// (the window's text input, byte limit, password masking, one or several lines), which the
// controller draws over the client's screen as a white field; OK or Return (one line, and the
// chat's message) copies the text into the buffer, Back or Escape leaves the buffer as it was, and
// both close the screen.

#include "PlatformTextEntry.h"
#include "TSLiveState.h"

namespace tslive
{

class TSLiveViewController
{
public:
	//! Starts typing into text (which holds maxlen + 1 bytes) at most maxlen bytes, one line or
	//! several (isView), hidden as a password (isPwd), a field width pixels wide centred on x
	//! middle of the landscape screen. returnEnds: a view's text is one line all the same, wrapped
	//! in the view, and Return ends the typing as in a one-line field.
	TSLiveViewController(char* text, unsigned maxlen, bool isView, bool isPwd, int width, int middle,
		bool returnEnds = false);
	~TSLiveViewController();
	TSLiveViewController(const TSLiveViewController&) = delete;
	TSLiveViewController& operator=(const TSLiveViewController&) = delete;

	//! Closes the field and copies its text into the buffer: at most maxlen bytes, never ending
	//! inside a character.
	void clickOK();
	//! Closes the field; the buffer is not touched.
	void clickBack();
	//! The field is laid out anew for the way the device is held (it keeps its place on the
	//! landscape screen).
	void onRotateDevice() { ++m_rotations; }
	int GetRotations() const { return m_rotations; }

	PlatformTextEntry& Entry() { return m_entry; }
	//! The field on the landscape screen.
	_TouchRect GetFrame() const;
	void Paint(TSLiveStateHandler* handler);

private:
	PlatformTextEntry m_entry;
	char* m_text;
	unsigned m_maxlen;
	bool m_isView;
	int m_width;
	int m_middle;
	int m_rotations = 0;
	bool m_closed = false;
};

class TSLiveStateEdit : public TSLiveState
{
public:
	TSLiveStateEdit(TSLiveStateHandler* handler, const char* title, char* buffer, bool password, unsigned length,
		bool view);
	//! The chat's form: a message of at most 127 bytes over the screen below, wrapped in a
	//! several-line view; Return sends it, as the form's Send button does.
	TSLiveStateEdit(TSLiveStateHandler* handler, char* buffer, TSLiveState* below);
	~TSLiveStateEdit() override;

	void OnMenuItemClicked(int id) override;
	bool HandleEvent(_event e) override;
	void SwitchState() override {}
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kEdit; }
	bool IsProcess() override { return false; }

	TSLiveViewController* GetController() const { return m_controller.get(); }
	Menu* GetOwnMenu() const { return m_ownMenu.get(); }

private:
	void BuildMenu(bool chat);

	std::unique_ptr<TSLiveViewController> m_controller;
	const char* m_title;
	bool m_password;
	std::unique_ptr<Menu> m_ownMenu;
	bool m_landscapeRight;
	TSLiveState* m_below = nullptr;
};

} // namespace tslive
