/*
 * Declares the environment that owns the GUI's element tree and stands between it and the video
 * driver. Input enters through postEventFromUser(), which scales pointer positions and hands them
 * to routePointer(); drawing starts in drawAll(), and the draw methods convert back with
 * toTarget(). Both directions depend on ScreenSize and TargetSize, so a change to either affects
 * hit testing and drawing together.
 */
#pragma once

#include "IGUIEnvironment.h"

namespace irr
{
namespace gui
{

//! The GUI environment: the root element, focus, the pointer capture, an overlay (an open combo
//! list or menu, drawn last and asked first), modal dialogs, and the built-in pixel font.
class CGUIEnvironment : public IGUIEnvironment
{
public:
	CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
	~CGUIEnvironment() override;

	void drawAll() override;
	bool postEventFromUser(const SEvent& event) override;
	void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }
	IEventReceiver* getUserEventReceiver() const override { return UserReceiver; }
	video::IVideoDriver* getVideoDriver() const override { return Driver; }
	io::IFileSystem* getFileSystem() const override { return FileSystem; }
	IGUIElement* getRootGUIElement() override { return Root; }

	void setScreenSize(const core::dimension2d<s32>& size) override;
	const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
	// In driver pixels, and the elements keep their layout. Zero or a negative size makes the next
	// drawAll() take the driver's screen size.
	void setTargetSize(const core::dimension2d<s32>& size) override { TargetSize = size; }
	void setFileDialogFolders(const std::vector<std::string>& folders) override { Folders = folders; }
	const std::vector<std::string>& getFileDialogFolders() const override { return Folders; }

	void setFocus(IGUIElement* element) override;
	IGUIElement* getFocus() const override { return Focus; }
	void removeFocus(IGUIElement* element) override;
	void clear() override;

	IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text, IGUIElement* parent,
		s32 id) override;
	IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id, const wchar_t* text) override;
	IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
		const wchar_t* text) override;
	IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border, bool wordWrap,
		IGUIElement* parent, s32 id) override;
	IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border, IGUIElement* parent,
		s32 id) override;
	IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
	IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent, bool fillBackground,
		bool border, s32 id) override;
	IGUIContextMenu* addMenu(IGUIElement* parent, s32 id) override;
	IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id) override;

	s32 getTextWidth(const wchar_t* text) const override;
	void drawRectangle(video::SColor color, const core::rect<s32>& r, const core::rect<s32>* clip) override;
	void drawFrame(video::SColor color, const core::rect<s32>& r, const core::rect<s32>* clip) override;
	void drawText(const wchar_t* text, const core::rect<s32>& r, video::SColor color, bool centred,
		const core::rect<s32>* clip) override;

	//! The element drawn after all others and asked first for the pointer (null: none).
	void setOverlay(IGUIElement* element) { Overlay = element; }
	IGUIElement* getOverlay() const { return Overlay; }

private:
	IGUIElement* parentOrRoot(IGUIElement* parent) { return parent ? parent : Root; }
	// Gives up the creator's reference, so it must be called once, after the parent has taken its
	// own; otherwise the element would be destroyed here.
	template <class T>
	T* adopt(T* element)
	{
		element->drop(); // the parent holds it
		return element;
	}
	// Takes a point already in screen units. The order is capture, overlay, modal element, then
	// the tree; true means the GUI used the event, so the caller should not act on it.
	bool routePointer(const SEvent& event, const core::position2d<s32>& point);
	//! The topmost visible modal element, null when none.
	IGUIElement* findModal() const;
	core::rect<s32> toTarget(const core::rect<s32>& r) const;
	s32 dotSize() const;

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	IEventReceiver* UserReceiver;
	// Holds the one counted reference to an element in this class; it is released in the
	// destructor, and clear() empties the root without replacing it.
	IGUIElement* Root;
	// Not counted, like Captured and Overlay: removeFocus() resets them when their element or an
	// ancestor goes. Null means no element takes the keys.
	IGUIElement* Focus;
	// Set by a press on an enabled element and kept until the release, so moves reach that element
	// even outside its bounds.
	IGUIElement* Captured;
	IGUIElement* Overlay;
	// The units of element rectangles, whatever the number of pixels behind them.
	core::dimension2d<s32> ScreenSize;
	core::dimension2d<s32> TargetSize;
	std::vector<std::string> Folders;
};

} // end namespace gui
} // end namespace irr
